// Gai paragraphs, page breaks and floating blocks, and the root's whole
// flow of real paragraphs over pages, on screen and on paper.
#include "RootTestSupport.h"
#include "UndoTestSupport.h"

#include "model/CEditCaret.h"
#include "model/CEditFloat.h"
#include "model/CEditGai.h"
#include "model/CEditHaiten.h"
#include "model/CEditKaiPage.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoHistory.h"
#include "elements/CFoNode.h"
#include "model/WorksheetPrinting.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace page_block_tests {

using namespace layout_test;
using namespace root_test;
using edit_test::RecordingDC;

namespace {

// ---------------------------------------------------------------- content

TEST(PageBlockContent, GaiAndPageBreakStartWithTheirLineEnd)
{
    CEditGai gai;
    gai.InitContent();
    EXPECT_EQ(gai.m_nKind, kKindEditGai);
    ASSERT_EQ(gai.GetChildCount(), 1);
    EXPECT_EQ(gai.GetChildAt(0)->m_nKind, kKindEditCR);

    CEditKaiPage pageBreak;
    pageBreak.InitContent();
    EXPECT_EQ(pageBreak.m_nKind, kKindEditKaiPage);
    ASSERT_EQ(pageBreak.GetChildCount(), 1);
    auto* label = dynamic_cast<CEditCR*>(pageBreak.GetChildAt(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), CStringW(u"----- 改ページ -----"));
    EXPECT_EQ(label->Format().m_crColor, 0x808080u);
    EXPECT_EQ(label->Format().m_logFont.lfHeight, -282);
}

// ---------------------------------------------------------------- floats

CEditFloat* RoundTrip(CEditFloat& block)
{
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        out.WriteObject(&block);
        out.Close();
    }
    const std::vector<BYTE> bytes = file.Detach();
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive load(&in, CArchive::load);
    return dynamic_cast<CEditFloat*>(load.ReadOwnedObject(RUNTIME_CLASS(CEditFloat)));
}

TEST(CEditFloatArchive, KeepsSideAndTheOtherInteger)
{
    CEditFloat block(CEditFloat::kSideLeft);
    block.m_nFloatReserved = 77;
    block.AppendChild(new CEditChar(u'x'));
    std::unique_ptr<CEditFloat> copy(RoundTrip(block));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nKind, kKindEditFloat);
    EXPECT_EQ(copy->m_nFloatSide, CEditFloat::kSideLeft);
    EXPECT_EQ(copy->m_nFloatReserved, 77);
    EXPECT_EQ(copy->GetChildCount(), 1);
    EXPECT_EQ(CEditContainer::FloatSideOf(*copy), CEditFloat::kSideLeft);
}

TEST(CEditFloatArchive, RefusesASideRecordOfAnotherSize)
{
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        out << DWORD(12) << LONG(0) << LONG(2) << LONG(0);
        out.Close();
    }
    const std::vector<BYTE> bytes = file.Detach();
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive load(&in, CArchive::load);
    CEditFloat block(CEditFloat::kSideRight);
    EXPECT_THROW(block.Serialize(load), CArchiveException);
    EXPECT_EQ(block.m_nFloatSide, CEditFloat::kSideRight);
}

TEST(CEditFloatElement, SideTravelsOnlyThroughFoFloat)
{
    CEditFloat block;
    CFoFloat element;
    element.m_nFloatSide = 2;
    block.LoadFloatProperties(&element);
    EXPECT_EQ(block.m_nFloatSide, 2);
    CFoBlock other;
    block.m_nFloatSide = 1;
    block.LoadFloatProperties(&other); // not an fo:float: nothing changes
    EXPECT_EQ(block.m_nFloatSide, 1);
    block.StoreFloatProperties(&element);
    EXPECT_EQ(element.m_nFloatSide, 1);
}

TEST(CEditFloatHitTest, AnswersTheFirstChildThatIsHit)
{
    CEditFloat block;
    auto* a = new CEditChar(u'a');
    auto* b = new CEditChar(u'b');
    block.AppendChild(a);
    block.AppendChild(b);
    a->SetHitRect(RECT{0, 0, 100, 100});
    b->SetHitRect(RECT{50, 0, 200, 100});
    int side = 0;
    EXPECT_EQ(block.HitTest(60, 50, side), a);
    EXPECT_EQ(block.HitTest(150, 50, side), b);
    EXPECT_EQ(block.HitTest(300, 50, side), nullptr);
}

// ---------------------------------------------------------------- real flows

CEditSentence* AddParagraph(CEditPrint& root, std::u16string_view text)
{
    auto* paragraph = new CEditSentence;
    AppendText(*paragraph, text);
    root.AppendChild(paragraph);
    return paragraph;
}

CEditKaiPage* AddPageBreak(CEditPrint& root)
{
    auto* pageBreak = new CEditKaiPage;
    pageBreak->InitContent();
    root.AppendChild(pageBreak);
    return pageBreak;
}

std::u16string Repeat(std::u16string_view piece, int times)
{
    std::u16string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The texts of the TextOut calls, joined.
std::u16string DrawnText(const std::vector<RecordedDrawCall>& calls)
{
    std::u16string text;
    for (const RecordedDrawCall& call : calls) {
        if (call.op == "TextOut")
            text += call.text;
    }
    return text;
}

struct FlowTest : RootLayout, ::testing::Test {
    FlowTest()
    {
        root.SetPageSize(8000, 6000);
        root.SetMargins(500, 500, 500, 500); // body 7000 x 5000
        root.SetColumns(2, 400);             // columns 3300 wide
    }
};

TEST_F(FlowTest, ParagraphBoxesStayInsideTheirColumnsAndPages)
{
    for (int i = 0; i < 6; ++i)
        AddParagraph(root, Repeat(u"あいうえおかきくけこ", 4) + u"\n");
    Layout();
    ASSERT_GE(root.GetPageCount(), 2);
    const SIZE body = root.GetBodySize();
    const LONG columnWidth = root.GetColumnWidth();
    int boxes = 0;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        auto* paragraph = static_cast<CEditContainer*>(root.GetChildAt(i));
        for (int b = 0; b < paragraph->GetBoxCount(); ++b) {
            const CEditBox* box = paragraph->GetBox(b);
            const LONG top = PageTop(box->m_nPage);
            const RECT& r = box->BoxRect();
            EXPECT_GE(r.top, top) << "paragraph " << i << " box " << b;
            EXPECT_LE(r.bottom, top + body.cy) << "paragraph " << i << " box " << b;
            const LONG column = (r.left - BodyLeft()) / (columnWidth + root.m_nColumnGap);
            EXPECT_LE(r.right, BodyLeft() + column * (columnWidth + root.m_nColumnGap) + columnWidth);
            ++boxes;
        }
    }
    EXPECT_GT(boxes, root.GetChildCount()); // some paragraph was split
}

TEST_F(FlowTest, PagesDrawnOneByOneShowEveryCharacterOnceWithinThePage)
{
    for (int i = 0; i < 6; ++i)
        AddParagraph(root, Repeat(u"あいうえおかきくけこ", 3) + u"abc def\n");
    AddPageBreak(root);
    AddParagraph(root, u"おわり\n");
    Layout();
    const LONG pages = root.GetPageCount();
    ASSERT_GE(pages, 3);

    std::u16string printed;
    for (LONG page = 1; page <= pages; ++page) {
        auto owned = std::make_unique<RecordingDCBackend>();
        RecordingDCBackend* backend = owned.get();
        CDC printer(std::move(owned), TRUE);
        DrawWorksheetPage(root, &printer, &mapper, page);
        for (const RecordedDrawCall& call : backend->CallsOf("TextOut")) {
            ASSERT_FALSE(call.points.empty());
            EXPECT_GE(call.points[0].x, 0);
            EXPECT_LE(call.points[0].x, root.m_nPageWidth);
            EXPECT_GE(call.points[0].y, 0);
            EXPECT_LE(call.points[0].y, root.m_nPageHeight);
        }
        printed += DrawnText(backend->Calls());
    }
    // The page break's label is not printed; everything else once, in order.
    std::u16string expected;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        if (root.GetChildAt(i)->m_nKind == kKindEditKaiPage)
            continue;
        for (int c = 0; c < root.GetChildAt(i)->GetChildCount(); ++c)
            expected += root.GetChildAt(i)->GetChildAt(c)->GetText().GetString();
    }
    EXPECT_EQ(printed, expected);
}

TEST_F(FlowTest, PageBreakLabelShowsOnScreenOnly)
{
    AddParagraph(root, u"abc\n");
    AddPageBreak(root);
    AddParagraph(root, u"def\n");
    Layout();
    EXPECT_EQ(root.GetPageCount(), 2);
    const std::u16string screen = DrawnText(Draw(root));
    EXPECT_NE(screen.find(u"改ページ"), std::u16string::npos);

    RecordingDC paper(TRUE);
    CEditLayoutParams record;
    root.Draw(paper.dc.get(), &mapper, &record);
    const std::u16string printed = DrawnText(paper.backend->Calls());
    EXPECT_EQ(printed.find(u"改ページ"), std::u16string::npos);
    EXPECT_NE(printed.find(u"abc"), std::u16string::npos);
}

// ---------------------------------------------------------------- faults mended

TEST_F(FlowTest, TextTypedIntoAPageBreakGoesToTheDeferredList)
{
    undo_test::CountedChar::live = 0;
    CEditUndoHistory history;
    root.SetUndoHistory(&history);
    CEditKaiPage* pageBreak = AddPageBreak(root);
    AddParagraph(root, u"x\n");
    auto step = std::make_unique<CEditUndoRecord>();
    auto* typed = undo_test::InsertLetter(pageBreak->GetEditChild(0), 'q', *step);
    ASSERT_TRUE(history.PushUndoRecord(step.release()));
    ASSERT_EQ(pageBreak->GetChildCount(), 2);

    Layout();
    ASSERT_EQ(pageBreak->GetChildCount(), 1);
    EXPECT_EQ(pageBreak->GetChildAt(0)->m_nKind, kKindEditCR);
    // The step still names the typed character: it is alive and deferred.
    EXPECT_EQ(undo_test::CountedChar::live, 1);
    EXPECT_TRUE(history.IsDeferred(typed));
    EXPECT_EQ(typed->GetParent(), nullptr);

    history.ClearUndoHistory(&root, &root.GetNameBoxLayer());
    EXPECT_EQ(undo_test::CountedChar::live, 0);
}

TEST_F(FlowTest, TextTypedIntoAPageBreakWithoutHistoryIsDeleted)
{
    undo_test::CountedChar::live = 0;
    CEditKaiPage* pageBreak = AddPageBreak(root);
    pageBreak->InsertChildAt(0, new undo_test::CountedChar(WCHAR('q')));
    Layout();
    EXPECT_EQ(pageBreak->GetChildCount(), 1);
    EXPECT_EQ(undo_test::CountedChar::live, 0);
}

TEST_F(FlowTest, DrawingNeverChangesTheSavedColourOfNumbersAndPointsLabels)
{
    CEditSentence* paragraph = AddParagraph(root, u"question\n");
    paragraph->m_nPartKind = CEditSentence::kPartQuestion;
    paragraph->m_nMainQuestionNo = 1;
    auto* number = new CEditDmonno;
    paragraph->InsertChildAt(0, number);
    auto* points = new CEditHaiten;
    paragraph->InsertChildAt(paragraph->GetChildCount() - 1, points);
    const COLORREF numberColor = number->Format().m_crColor;
    const COLORREF pointsColor = points->Format().m_crColor;
    Layout();

    Draw(root);
    EXPECT_EQ(number->Format().m_crColor, numberColor);
    EXPECT_EQ(points->Format().m_crColor, pointsColor);
    RecordingDC paper(TRUE);
    CEditLayoutParams record;
    root.Draw(paper.dc.get(), &mapper, &record);
    EXPECT_EQ(number->Format().m_crColor, numberColor);
    EXPECT_EQ(points->Format().m_crColor, pointsColor);
}

// ---------------------------------------------------------------- print jobs

class PageCountingBackend : public RecordingDCBackend {
public:
    bool StartDoc(const std::string&) override { return acceptDoc; }
    bool StartPage() override
    {
        ++pagesStarted;
        return true;
    }
    bool EndPage() override
    {
        ++pagesEnded;
        return true;
    }
    bool acceptDoc = true;
    int pagesStarted = 0;
    int pagesEnded = 0;
};

TEST_F(FlowTest, PrintWorksheetPrintsEveryPageOrRefuses)
{
    AddParagraph(root, u"first\n");
    AddPageBreak(root);
    AddParagraph(root, u"second\n");

    auto owned = std::make_unique<PageCountingBackend>();
    PageCountingBackend* backend = owned.get();
    CDC printer(std::move(owned), TRUE);
    EXPECT_EQ(PrintWorksheet(root, &printer, "test"), 2);
    EXPECT_EQ(backend->pagesStarted, 2);
    EXPECT_EQ(backend->pagesEnded, 2);
    const std::u16string printed = DrawnText(backend->Calls());
    EXPECT_NE(printed.find(u"first"), std::u16string::npos);
    EXPECT_NE(printed.find(u"second"), std::u16string::npos);

    backend->acceptDoc = false;
    backend->pagesStarted = 0;
    EXPECT_EQ(PrintWorksheet(root, &printer, "test"), -1);
    EXPECT_EQ(backend->pagesStarted, 0);

    RecordingDC screen(FALSE);
    EXPECT_EQ(PrintWorksheet(root, screen.dc.get(), "test"), -1);
}

} // namespace

namespace {

TEST(CEditFloatCaret, LeavesTheBlockForTheSiblingBeforeIt)
{
    CEditSentence paragraph;
    auto* before = new CEditChar(u'a');
    before->m_bCaretStop = 0; // no stop the common step could take
    paragraph.AppendChild(before);
    auto* block = new CEditFloat(CEditFloat::kSideRight);
    block->m_bCaretStop = 0;
    auto* inside = new CEditChar(u'x');
    block->AppendChild(inside);
    paragraph.AppendChild(block);
    paragraph.AppendChild(new CEditCR);

    CEditCaret caret;
    caret.PutBefore(inside);
    EXPECT_EQ(block->CaretLeft(&caret, FALSE), before);
    EXPECT_EQ(caret.GetNode(), before);

    // With nothing before the block the caret stays.
    CEditSentence alone;
    auto* lonely = new CEditFloat(CEditFloat::kSideLeft);
    lonely->m_bCaretStop = 0;
    auto* only = new CEditChar(u'y');
    lonely->AppendChild(only);
    alone.AppendChild(lonely);
    caret.PutBefore(only);
    EXPECT_EQ(lonely->CaretLeft(&caret, FALSE), nullptr);
    EXPECT_EQ(caret.GetNode(), only);
}

// ---------------------------------------------------------------- shown area

struct ShownAreaDrawing : RootLayout, ::testing::Test {
    // The text calls of one draw of paragraph, with the shown area or none.
    std::vector<std::string> TextCalls(CEditSentence& paragraph, const RECT* shown)
    {
        RecordingDC screen(FALSE);
        CEditLayoutParams record;
        record.m_pShownArea = shown;
        paragraph.Draw(screen.dc.get(), &mapper, &record);
        std::vector<std::string> calls;
        for (const RecordedDrawCall& call : screen.backend->CallsOf("TextOut"))
            calls.push_back(call.ToString());
        return calls;
    }
};

// A paragraph of many lines drawn for a stretch of them: exactly the text
// calls the whole draw makes for the characters there, and only those.
TEST_F(ShownAreaDrawing, ALongParagraphDrawsOnlyTheCharactersOfTheShownLines)
{
    std::u16string text;
    for (int i = 0; i < 400; ++i)
        text += u"line " + std::u16string(1, char16_t(u'A' + i % 26)) + u"\n";
    root.SetPageSize(10000, 200000);
    CEditSentence* paragraph = AddParagraph(root, text);
    Layout();
    const RECT first = paragraph->GetEditChild(0)->CanvasBox();
    const RECT middle = paragraph->GetEditChild(200 * 7)->CanvasBox();
    ASSERT_GT(middle.top, first.bottom) << "the lines were not laid out one below the other";
    const RECT shown{0, middle.top, 10000, middle.bottom + 5 * (middle.bottom - middle.top)};

    const std::vector<std::string> whole = TextCalls(*paragraph, nullptr);
    const std::vector<std::string> part = TextCalls(*paragraph, &shown);
    std::vector<std::string> expected;
    size_t call = 0;
    for (int i = 0; i < paragraph->GetChildCount(); ++i) {
        const CEditNode* child = paragraph->GetEditChild(i);
        if (child->m_nKind & kKindFlagLineEnd || child->TextView().empty())
            continue;
        ASSERT_LT(call, whole.size());
        const RECT box = child->CanvasBox();
        if (box.bottom >= shown.top && box.top <= shown.bottom)
            expected.push_back(whole[call]);
        ++call;
    }
    EXPECT_EQ(call, whole.size()) << "one text call for each character";
    EXPECT_EQ(part, expected);
    EXPECT_GE(part.size(), 5u * 6);
    EXPECT_LE(part.size(), 8u * 7);
}

// A character whose box was never placed stands nowhere yet: a draw for a
// shown stretch leaves it out, whether the whole paragraph is measured and
// waits for its placing or the character came in after it was placed.
TEST_F(ShownAreaDrawing, ACharacterNotYetPlacedIsNeverDrawn)
{
    root.SetPageSize(10000, 200000);
    const RECT everything{-100000, -100000, 100000, 300000};
    struct Case {
        const char* what;
        bool placed;  // measured and placed, or only measured
        int inserted; // characters put in after that, at the paragraph's start
    };
    const Case cases[] = {
        {"a paragraph measured, not placed", false, 0},
        {"characters put in after the layout", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEditSentence* paragraph = AddParagraph(root, u"placed text\nsecond line\n");
        Measure();
        ASSERT_GT(paragraph->GetBoxCount(), 0);
        if (c.placed)
            Place();
        const std::vector<std::string> placed = c.placed ? TextCalls(*paragraph, nullptr) : std::vector<std::string>{};
        for (int i = 0; i < c.inserted; ++i) {
            auto* late = new CEditChar;
            late->SetText(CStringW(u"Z"));
            paragraph->InsertChildAt(0, late);
            const RECT box = late->CanvasBox();
            ASSERT_TRUE(box.right <= box.left && box.bottom <= box.top) << "a new character has no place yet";
        }
        // What the shown stretch draws is exactly what was placed.
        EXPECT_EQ(TextCalls(*paragraph, &everything), placed);
        if (c.placed) {
            EXPECT_FALSE(placed.empty());
        }
        root.DeleteAllChildren();
    }
}

} // namespace

} // namespace page_block_tests
