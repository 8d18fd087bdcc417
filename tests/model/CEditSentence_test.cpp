#include "LayoutTestSupport.h"

#include "model/AnswerSheetArrangement.h"
#include "model/CDrawingResources.h"
#include "model/CEditHaiten.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/ColumnRooms.h"
#include "elements/CFoNode.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace sentence_tests {

using namespace layout_test;

namespace {

constexpr LONG kLine = kCell; // line height of the default font, no spacing

// A document root as the paragraphs see it: its kind and arrangement mode.
class TestRoot : public CEditContainer, public CAnswerSheetArrangement {
public:
    explicit TestRoot(LONG mode = 0) : CEditContainer(kKindEditPrint), m_mode(mode) {}
    LONG GetArrangementMode() const override { return m_mode; }
    LONG m_mode;
};

// A paragraph that shows whether its last measure broke its lines again.
class OpenSentence : public CEditSentence {
public:
    using CEditContainer::ChangedInLastMeasure;
};

CEditSentence* MakeParagraph(std::u16string_view text, LONG partKind = CEditSentence::kPartNone,
                             LONG mainNo = 0, LONG subNo = 0)
{
    auto* p = new OpenSentence;
    p->m_nPartKind = partKind;
    p->m_nMainQuestionNo = mainNo;
    p->m_nSubQuestionNo = subNo;
    AppendText(*p, text);
    return p;
}

// The blanks from first on frame one answer field.
void FrameField(CEditContainer& p, int first, int blanks)
{
    for (int i = 0; i < blanks; ++i) {
        CEditNode* blank = p.GetEditChild(first + i);
        blank->ChangeFormat()->m_nBorderKind = 1;
        blank->ChangeFormat()->m_nBorderWidth = 1;
    }
}

// A paragraph of before, an answer field of blanks framed blanks, after
// and a line end.
CEditSentence* MakeFieldRow(const std::u16string& before, int blanks, const std::u16string& after,
                            LONG partKind = CEditSentence::kPartNone, LONG mainNo = 0, LONG subNo = 0)
{
    CEditSentence* p = MakeParagraph(before + std::u16string(static_cast<size_t>(blanks), u'\u3000') + after + u"\n",
                                     partKind, mainNo, subNo);
    FrameField(*p, static_cast<int>(before.size()), blanks);
    return p;
}

void SetAlignment(CEditContainer& p, LONG alignment)
{
    for (int i = 0; i < p.GetChildCount(); ++i) {
        if (auto* lineEnd = dynamic_cast<CEditCR*>(p.GetChildAt(i)))
            lineEnd->m_nTextAlign = alignment;
    }
}

struct ParagraphLayout : LayoutDevice {
    // Measures as the root does: bodyHeight is the column height, startY
    // where the paragraph is expected to start.
    void MeasureIn(CEditNode& p, LONG avail, LONG bodyHeight = kTallColumn, LONG startY = 0, LONG spacing = 0,
                   const ColumnRooms* rooms = nullptr)
    {
        CEditLayoutParams record;
        record.m_pColumnRooms = rooms;
        record.m_nAvailWidth = avail;
        record.m_nChildAvailWidth = avail;
        record.m_nPassThrough = bodyHeight;
        record.m_nReserved6 = bodyHeight;
        record.m_nLineTop = startY;
        record.m_nLineSpacing = spacing;
        p.Measure(device.dc.get(), &mapper, &record);
    }

    void PlaceBox(CEditNode& p, LONG box, LONG x, LONG y, LONG spacing = 0)
    {
        CEditLayoutParams record;
        record.m_nPenX = x;
        record.m_nLineTop = y;
        record.m_nBoxIndex = box;
        record.m_nLineSpacing = spacing;
        record.m_nPage = 1;
        p.Place(&record, mapper.IsVertical());
    }
};

struct LineShape {
    LONG first, last, broken, moved;
    bool operator==(const LineShape&) const = default;
};

std::vector<LineShape> Shapes(const CEditContainer& p, int boxIndex = 0)
{
    std::vector<LineShape> shapes;
    const CEditBox* box = p.GetBox(boxIndex);
    for (int i = 0; box && i < box->GetLineCount(); ++i) {
        const CEditLine* line = box->GetLine(i);
        shapes.push_back({line->m_nFirstChild, line->m_nLastChild, line->m_bBrokenByWidth,
                          line->m_bMovedToWordBoundary});
    }
    return shapes;
}

std::string Describe(const std::vector<LineShape>& shapes)
{
    std::string text;
    for (const LineShape& s : shapes)
        text += "[" + std::to_string(s.first) + ".." + std::to_string(s.last) + " b" + std::to_string(s.broken) +
                " m" + std::to_string(s.moved) + "]";
    return text;
}

// Everything a layout leaves in a paragraph: boxes with their line
// records, extents, and each child's place.
std::string LayoutDump(const CEditContainer& p)
{
    std::string dump = "w" + std::to_string(p.m_nWidth) + " h" + std::to_string(p.m_nHeight) + " indent" +
                       std::to_string(p.m_nMarginLeft) + "\n";
    for (int b = 0; b < p.GetBoxCount(); ++b) {
        const CEditBox* box = p.GetBox(b);
        dump += "box " + std::to_string(box->Index()) + " w" + std::to_string(box->m_nWidth) + " h" +
                std::to_string(box->m_nHeight) + "\n";
        for (int l = 0; l < box->GetLineCount(); ++l) {
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            box->GetLine(l)->Store(ar);
            ar.Close();
            for (BYTE byte : file.Detach())
                dump += std::to_string(byte) + ",";
            dump += "\n";
        }
    }
    for (int i = 0; i < p.GetChildCount(); ++i) {
        const CEditNode* c = p.GetEditChild(i);
        dump += std::to_string(i) + ": box" + std::to_string(c->BoxIndex()) + " line" +
                std::to_string(c->DisplayLine()) + " at" + std::to_string(c->IndexInLine()) + " w" +
                std::to_string(c->m_nWidth) + " (" + std::to_string(c->CanvasBox().left) + "," +
                std::to_string(c->CanvasBox().top) + ")\n";
    }
    return dump;
}

std::vector<LONG> ChildLefts(const CEditContainer& p)
{
    std::vector<LONG> lefts;
    for (int i = 0; i < p.GetChildCount(); ++i)
        lefts.push_back(p.GetEditChild(i)->CanvasBox().left);
    return lefts;
}

} // namespace

TEST(CEditSentenceBreaking, BreaksByWidthWordsAndLineStartRules)
{
    struct Case {
        const char* name;
        const char16_t* text;
        LONG avail;
        std::vector<LineShape> lines;
    } cases[] = {
        // "hello world" overflows at the r of world: the whole word moves.
        {"English word moves whole", u"hello world\n", 1600, {{0, 5, 1, 1}, {6, 11, 0, 0}}},
        {"a word longer than the line breaks where it overflows", u"abcdefgh\n", 605,
         {{0, 2, 1, 0}, {3, 5, 1, 0}, {6, 8, 0, 0}}},
        {"a non-ASCII character is a word boundary", u"xあabc\n", 925, {{0, 1, 1, 1}, {2, 5, 0, 0}}},
        {"ideographic full stop hangs past the edge", u"ああ。\n", 740, {{0, 3, 0, 0}}},
        {"closing parenthesis hangs past the edge", u"ab)\n", 370, {{0, 3, 0, 0}}},
        {"a second prohibited character wraps", u"ああ。」\n", 740, {{0, 2, 1, 0}, {3, 4, 0, 0}}},
        // A child wider than the line takes an empty line whole: no empty
        // line is left before it.
        {"wide first child", u"あ\n", 300, {{0, 1, 0, 0}}},
        {"wide child after text", u"Aあ\n", 300, {{0, 0, 1, 0}, {1, 2, 0, 0}}},
        {"line ends end lines", u"a\nb\n", 5000, {{0, 1, 0, 0}, {2, 3, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEditSentence> p(MakeParagraph(c.text));
        ParagraphLayout layout;
        layout.MeasureIn(*p, c.avail);
        ASSERT_EQ(p->GetBoxCount(), 1);
        EXPECT_EQ(Shapes(*p), c.lines) << Describe(Shapes(*p));
    }
}

// A question read from a file has a hidden points label before its first
// line end, where the screen may have had none: the label (one unit wide)
// never opens a line of its own, at a full line or after a full stop that
// hangs past the edge.
TEST(CEditSentenceBreaking, AHiddenPointsLabelNeverOpensALine)
{
    struct Case {
        const char* name;
        const char16_t* text;
        LONG avail;
    } cases[] = {
        {"the text fills the line", u"ああ\n", 2 * kFull},
        {"a full stop hangs past the edge", u"ああ。\n", 2 * kFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEditSentence> plain(MakeParagraph(c.text));
        std::unique_ptr<CEditSentence> labelled(MakeParagraph(c.text));
        auto label = std::make_unique<CEditHaiten>();
        label->m_bHidden = 2;
        label->m_bCaretStop = FALSE;
        labelled->InsertChildAt(labelled->GetChildCount() - 1, label.release());
        ParagraphLayout layout;
        layout.MeasureIn(*plain, c.avail);
        layout.MeasureIn(*labelled, c.avail);
        ASSERT_EQ(labelled->GetBoxCount(), 1);
        EXPECT_EQ(labelled->GetBox(0)->GetLineCount(), plain->GetBox(0)->GetLineCount())
            << Describe(Shapes(*labelled));
        EXPECT_EQ(labelled->m_nHeight, plain->m_nHeight);
    }
}

// A hidden points label inside an English word (where typing after the
// label left it) does not end the word: the word wraps as it does without
// the label, which a file read back puts elsewhere.
TEST(CEditSentenceBreaking, AHiddenPointsLabelInsideAWordDoesNotEndIt)
{
    const struct {
        const char* name;
        int labelAt; // the label before the child at this index
        LONG avail;
    } cases[] = {
        {"in the word that wraps", 8, 1600},
        {"just before the letter that does not fit", 9, 1600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEditSentence> plain(MakeParagraph(u"hello world\n"));
        std::unique_ptr<CEditSentence> labelled(MakeParagraph(u"hello world\n"));
        auto label = std::make_unique<CEditHaiten>();
        label->m_bHidden = 2;
        label->m_bCaretStop = FALSE;
        labelled->InsertChildAt(c.labelAt, label.release());
        ParagraphLayout layout;
        layout.MeasureIn(*plain, c.avail);
        layout.MeasureIn(*labelled, c.avail);
        std::vector<std::u16string> plainLines, labelledLines;
        for (auto [paragraph, lines] : {std::pair{plain.get(), &plainLines}, std::pair{labelled.get(), &labelledLines}}) {
            const CEditBox* box = paragraph->GetBox(0);
            for (int l = 0; l < box->GetLineCount(); ++l) {
                std::u16string text;
                for (int k = box->GetLine(l)->m_nFirstChild; k <= box->GetLine(l)->m_nLastChild; ++k)
                    text += paragraph->GetEditChild(k)->m_nKind == kKindEditChar ? paragraph->GetEditChild(k)->TextView()
                                                                              : std::u16string_view();
                lines->push_back(text);
            }
        }
        EXPECT_EQ(labelledLines, plainLines) << Describe(Shapes(*labelled));
    }
}

// A hidden points label makes no line higher, in whatever font: the reader
// puts it before the first line end, which may be another line than the one it
// stood on on screen (a line broken ahead of it).
TEST(CEditSentenceBreaking, AHiddenPointsLabelGivesItsLineNoHeight)
{
    const int firstLineEnd = 1;
    for (int at : {firstLineEnd, firstLineEnd + 1}) {
        SCOPED_TRACE(at);
        std::unique_ptr<CEditSentence> plain(MakeParagraph(u"a\nb\n"));
        std::unique_ptr<CEditSentence> labelled(MakeParagraph(u"a\nb\n"));
        auto label = std::make_unique<CEditHaiten>();
        label->m_bHidden = 2;
        label->m_bCaretStop = FALSE;
        label->ChangeFormat()->m_logFont.lfHeight = -4 * kFull;
        labelled->InsertChildAt(at, label.release());
        ParagraphLayout layout;
        layout.MeasureIn(*plain, 10 * kFull);
        layout.MeasureIn(*labelled, 10 * kFull);
        ASSERT_EQ(labelled->GetBoxCount(), 1);
        ASSERT_EQ(labelled->GetBox(0)->GetLineCount(), 2);
        for (int line = 0; line < 2; ++line)
            EXPECT_EQ(labelled->GetBox(0)->GetLine(line)->m_nHeight, plain->GetBox(0)->GetLine(line)->m_nHeight) << line;
        EXPECT_EQ(labelled->m_nHeight, plain->m_nHeight);
    }
}

TEST(CEditSentenceBreaking, LineRecordsOfAWordWrap)
{
    std::unique_ptr<CEditSentence> p(MakeParagraph(u"hello world\n"));
    ParagraphLayout layout;
    layout.MeasureIn(*p, 1600);
    const CEditBox* box = p->GetBox(0);
    ASSERT_EQ(box->GetLineCount(), 2);
    const CEditLine* first = box->GetLine(0);
    EXPECT_EQ(first->m_nChildCount, 6);
    EXPECT_EQ(first->m_nContentCount, 6);
    EXPECT_EQ(first->m_nWidth, 6 * kHalf);
    EXPECT_EQ(first->m_nFreeWidth, 1600 - 6 * kHalf);
    EXPECT_EQ(first->m_nBlankCount, 0) << "the blank ending the line is not counted";
    EXPECT_EQ(first->m_nHeight, kLine);
    const CEditLine* second = box->GetLine(1);
    EXPECT_EQ(second->m_nChildCount, 6);
    EXPECT_EQ(second->m_nContentCount, 5);
    EXPECT_EQ(box->m_nHeight, 2 * kLine);
    EXPECT_EQ(p->m_nHeight, 2 * kLine);
    EXPECT_EQ(p->m_nWidth, 1600);

    layout.PlaceBox(*p, 0, 100, 200);
    const CEditNode* w = p->GetEditChild(6);
    EXPECT_EQ(w->CanvasBox().left, 100);
    EXPECT_EQ(w->CanvasBox().top, 200 + kLine);
    EXPECT_EQ(w->DisplayLine(), 1);
    EXPECT_EQ(w->IndexInLine(), 0);
    EXPECT_EQ(p->GetEditChild(4)->CanvasBox().left, 100 + 4 * kHalf);
}

TEST(CEditSentenceBreaking, LineSpacingWidensEveryLine)
{
    std::unique_ptr<CEditSentence> p(MakeParagraph(u"ab\ncd\n"));
    ParagraphLayout layout;
    layout.MeasureIn(*p, 5000, kTallColumn, 0, 50);
    ASSERT_EQ(p->GetBox(0)->GetLineCount(), 2);
    EXPECT_EQ(p->GetBox(0)->GetLine(0)->m_nHeight, kLine + 100);
    EXPECT_EQ(p->m_nHeight, 2 * (kLine + 100));
    layout.PlaceBox(*p, 0, 0, 0, 50);
    EXPECT_EQ(p->GetEditChild(3)->CanvasBox().top, kLine + 100 + 50);
}

// An answer field is a run of framed blanks. One wider than its line stays
// on the line it starts on as one box that ends at the line's edge (its
// blanks stand narrower); what follows it starts the next line. A field
// that fits keeps its width.
TEST(CEditSentenceBreaking, AnswerFieldWiderThanItsLineIsOneBoxToTheEdge)
{
    constexpr LONG kAvail = 5000; // 13 full-width blanks and a little
    constexpr LONG kLeft = 100;
    struct Case {
        const char* name;
        std::u16string before;
        int blanks;
        std::u16string after;
        LONG fieldRight; // from the line's left
    } cases[] = {
        {"a field alone", u"", 20, u"", kAvail},
        {"after two blanks", u"　　", 20, u"", kAvail},
        {"text after the field", u"　　", 20, u"ab", kAvail},
        {"a field that fits", u"　　", 6, u"", 8 * kFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEditSentence> p(MakeFieldRow(c.before, c.blanks, c.after));
        const int first = static_cast<int>(c.before.size());
        const int last = first + c.blanks - 1;
        ParagraphLayout layout;
        layout.MeasureIn(*p, kAvail);
        layout.PlaceBox(*p, 0, kLeft, 0);

        const RECT start = p->GetEditChild(first)->CanvasBox();
        const RECT end = p->GetEditChild(last)->CanvasBox();
        EXPECT_EQ(start.left, kLeft + first * kFull);
        EXPECT_EQ(end.top, start.top) << "one line";
        EXPECT_EQ(end.right, kLeft + c.fieldRight);
        if (!c.after.empty()) {
            EXPECT_EQ(p->GetEditChild(last + 1)->CanvasBox().top, start.top + kLine);
        }
        layout.Draw(*p);
        // The field's frames, apart from the outline of the layout box.
        std::vector<RECT> frames;
        for (const auto& call : layout.CallsOf("Rectangle")) {
            if (call.rect.bottom != p->GetBox(0)->BoxRect().bottom + 1)
                frames.push_back(call.rect);
        }
        EXPECT_EQ(frames, (std::vector<RECT>{RECT{start.left, start.top, end.right, start.bottom}}));
    }
}

// The blanks from first to last of the placed and drawn paragraph p stand
// on one line as one framed box from where.left to where.right, its top at
// where.top; no other frame is drawn but the outline of the layout box (a
// sub-question's margin label has none).
void ExpectOneFieldBox(ParagraphLayout& layout, CEditSentence& p, int first, int last, RECT where)
{
    const RECT start = p.GetEditChild(first)->CanvasBox();
    const RECT end = p.GetEditChild(last)->CanvasBox();
    EXPECT_EQ(start.top, where.top);
    EXPECT_EQ(end.top, start.top) << "one line";
    EXPECT_EQ(start.left, where.left);
    EXPECT_EQ(end.right, where.right);
    layout.Draw(p);
    RECT outline = p.GetBox(0)->BoxRect();
    layout.mapper.LRectToDRect(&outline);
    std::vector<RECT> frames;
    for (const auto& call : layout.CallsOf("Rectangle")) {
        if (!(call.rect == RECT{outline.left, outline.top, outline.right + 1, outline.bottom + 1}))
            frames.push_back(call.rect);
    }
    RECT field{start.left, start.top, end.right, start.bottom};
    layout.mapper.LRectToDRect(&field);
    EXPECT_EQ(frames, std::vector<RECT>{field});
}

// An answer row of a narrow column: the lines hang at the question's
// indent, the field follows the row's own blanks or some words. The field
// is one box in both writing directions: after the row's blanks it stays
// and ends at the line's edge when it runs past it; after words it starts
// the next line when it does not fit, narrowed there only when it is wider
// than a line.
TEST(CEditSentenceBreaking, AnswerFieldIsOneBoxOnItsLineOrTheNext)
{
    constexpr LONG kAvail = 5000;
    constexpr LONG kIndent = 600; // a line's room: 4400, 11 blanks and a little
    constexpr LONG kLeft = 100;
    struct Case {
        const char* name;
        std::u16string before;
        int blanks;
        std::u16string after;
        int line;          // of the field
        LONG fieldLeft;    // from the paragraph's left
        LONG fieldRight;
    } cases[] = {
        {"after the row's blanks, wider than what is left", u"　　", 11, u"", 0, kIndent + 2 * kFull, kAvail},
        {"after the row's blanks, wider than a line", u"　　", 14, u"", 0, kIndent + 2 * kFull, kAvail},
        {"after the row's blanks, fitting", u"　　", 6, u"", 0, kIndent + 2 * kFull, kIndent + 8 * kFull},
        {"after words, wider than what is left", u"ab", 11, u"", 1, kIndent, kIndent + 11 * kFull},
        {"after words, wider than a line", u"ab", 14, u"", 1, kIndent, kAvail},
        {"a closing mark past the edge after it", u"　　", 14, u"）", 0, kIndent + 2 * kFull, kAvail},
    };
    for (const BOOL vertical : {FALSE, TRUE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? ", vertical" : ", horizontal"));
            std::unique_ptr<CEditSentence> p(
                MakeFieldRow(c.before, c.blanks, c.after, CEditSentence::kPartAnswerField, 1, 1));
            p->m_nInheritedIndent = kIndent;
            const int first = static_cast<int>(c.before.size());
            const int last = first + c.blanks - 1;
            ParagraphLayout layout;
            layout.mapper.SetVertical(vertical);
            layout.MeasureIn(*p, kAvail);
            layout.PlaceBox(*p, 0, kLeft, 0);

            ExpectOneFieldBox(layout, *p, first, last, RECT{kLeft + c.fieldLeft, c.line * kLine, kLeft + c.fieldRight});
        }
    }
}

// The same row beside a block floating at its side, two characters wide
// and three lines high, that shortens its first lines: the field is one box
// that ends at the block's edge where the block stands at the right, at the
// paragraph's edge where it stands at the left, and starts the next line
// when it does not fit in what the block leaves of its own.
TEST(CEditSentenceBreaking, AnswerFieldBesideAFloatingBlockIsOneBox)
{
    constexpr LONG kAvail = 5000;
    constexpr LONG kIndent = 600; // room beside the block: 3660, 9 blanks and a little
    constexpr LONG kLeft = 100;
    constexpr LONG kBlock = 2 * kFull;
    constexpr LONG kOnLeft = CEditContainer::kFloatSideLeft;
    constexpr LONG kOnRight = CEditContainer::kFloatSideRight;
    struct Case {
        const char* name;
        LONG side;
        std::u16string before;
        int blanks;
        int line;       // of the field
        LONG fieldLeft; // from the paragraph's left
        LONG fieldRight;
    } cases[] = {
        {"left, after the row's blanks", kOnLeft, u"　　", 11, 0, kBlock + kIndent + 2 * kFull, kAvail},
        {"right, after the row's blanks", kOnRight, u"　　", 11, 0, kIndent + 2 * kFull, kAvail - kBlock},
        {"left, after words, wider than the room", kOnLeft, u"ab", 11, 1, kBlock + kIndent, kAvail},
        {"right, after words, wider than the room", kOnRight, u"ab", 11, 1, kIndent, kAvail - kBlock},
        // Fits after the words on a whole line, not beside the block.
        {"right, after words, fitting the room", kOnRight, u"ab", 9, 1, kIndent, kIndent + 9 * kFull},
        {"left, after words, fitting the room", kOnLeft, u"ab", 9, 1, kBlock + kIndent, kBlock + kIndent + 9 * kFull},
    };
    for (const BOOL vertical : {FALSE, TRUE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? ", vertical" : ", horizontal"));
            auto block = std::make_unique<TestFloat>(c.side);
            AppendText(*block, u"ああ\nああ\nああ\n");
            TestFloat* floating = block.get();
            std::unique_ptr<CEditSentence> p(MakeParagraph(u"", CEditSentence::kPartAnswerField, 1, 1));
            p->AppendChild(block.release());
            AppendText(*p, c.before + std::u16string(static_cast<size_t>(c.blanks), u'\u3000') + u"\n");
            const int first = 1 + static_cast<int>(c.before.size());
            const int last = first + c.blanks - 1;
            FrameField(*p, first, c.blanks);
            p->m_nInheritedIndent = kIndent;
            ParagraphLayout layout;
            layout.mapper.SetVertical(vertical);
            layout.MeasureIn(*p, kAvail);
            layout.PlaceBox(*p, 0, kLeft, 0);

            const RECT blockBox = floating->CanvasBox();
            ASSERT_EQ(blockBox.right - blockBox.left, kBlock);
            EXPECT_LT(c.line * kLine, blockBox.bottom) << "beside the block";
            ExpectOneFieldBox(layout, *p, first, last, RECT{kLeft + c.fieldLeft, c.line * kLine, kLeft + c.fieldRight});
        }
    }
}

TEST(CEditSentenceIndent, LinesHangUnderTheQuestionNumber)
{
    // [1] is three half-width characters of the number font.
    const LONG number = 3 * kHalf;
    TestRoot root;
    auto* question = MakeParagraph(u"", CEditSentence::kPartQuestion, 1);
    question->AppendChild(new CEditDmonno(0));
    AppendText(*question, u"あああああ\n");
    auto* answer = MakeParagraph(u"ああああ\n", CEditSentence::kPartAnswer, 1);
    auto* other = MakeParagraph(u"ああああ\n", CEditSentence::kPartAnswer, 2);
    root.AppendChild(question);
    root.AppendChild(answer);
    root.AppendChild(other);

    ParagraphLayout layout;
    const LONG avail = number + 3 * kFull;
    for (CEditSentence* p : {question, answer, other})
        layout.MeasureIn(*p, avail);

    EXPECT_EQ(question->GetEditChild(0)->m_nWidth, number);
    EXPECT_EQ(Shapes(*question), (std::vector<LineShape>{{0, 3, 1, 0}, {4, 6, 0, 0}}));
    EXPECT_EQ(question->GetBox(0)->GetLine(0)->m_nStartX, 0) << "the first line carries the number";
    EXPECT_EQ(question->GetBox(0)->GetLine(1)->m_nStartX, number);
    EXPECT_EQ(question->m_nMarginLeft, number);
    EXPECT_EQ(question->m_nInheritedIndent, number);

    // The answer of the same question lines up after the number, first
    // line included; another question's answer does not.
    EXPECT_EQ(answer->m_nInheritedIndent, number);
    EXPECT_EQ(Shapes(*answer), (std::vector<LineShape>{{0, 2, 1, 0}, {3, 4, 0, 0}}));
    EXPECT_EQ(answer->GetBox(0)->GetLine(0)->m_nStartX, number);
    EXPECT_EQ(answer->GetBox(0)->GetLine(1)->m_nStartX, number);
    EXPECT_EQ(other->m_nInheritedIndent, 0);
    EXPECT_EQ(Shapes(*other), (std::vector<LineShape>{{0, 4, 0, 0}}));

    layout.PlaceBox(*question, 0, 1000, 0);
    EXPECT_EQ(question->GetEditChild(1)->CanvasBox().left, 1000 + number);
    EXPECT_EQ(question->GetEditChild(4)->CanvasBox().left, 1000 + number) << "second line";
    layout.PlaceBox(*answer, 0, 1000, 0);
    EXPECT_EQ(answer->GetEditChild(0)->CanvasBox().left, 1000 + number);
    EXPECT_EQ(answer->GetEditChild(3)->CanvasBox().left, 1000 + number);

    // Renumbered away from its question text, the answer hangs from
    // nothing, as it does in a document read anew.
    answer->m_nMainQuestionNo = 3;
    answer->NoteChangeOnAncestors();
    layout.MeasureIn(*answer, avail);
    EXPECT_EQ(answer->m_nInheritedIndent, 0);
    EXPECT_EQ(Shapes(*answer), (std::vector<LineShape>{{0, 4, 0, 0}}));
}

TEST(CEditSentenceIndent, QuestionNumbersShowOnAnswersOnlyWithASeparateSheet)
{
    struct Case {
        LONG mode;
        LONG partKind;
        bool underRoot;
        LONG hidden;
    } cases[] = {
        {0, CEditSentence::kPartAnswerField, true, 2}, {1, CEditSentence::kPartAnswerField, true, 0},
        {2, CEditSentence::kPartAnswer, true, 0},      {3, CEditSentence::kPartExplanation, true, 0},
        {0, CEditSentence::kPartQuestion, true, 0},    {0, CEditSentence::kPartAnswerField, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " part " << c.partKind << " root " << c.underRoot);
        TestRoot root(c.mode);
        std::unique_ptr<CEditSentence> owned(MakeParagraph(u"", c.partKind, 1));
        CEditSentence* p = owned.get();
        if (c.underRoot)
            root.AppendChild(owned.release());
        auto* number = new CEditMonno(0);
        number->m_bHidden = 1;
        p->AppendChild(number);
        AppendText(*p, u"a\n");
        ParagraphLayout layout;
        layout.MeasureIn(*p, 5000);
        EXPECT_EQ(number->m_bHidden, c.hidden);
        // A hidden number keeps its place on the line.
        EXPECT_EQ(p->GetBox(0)->GetLine(0)->m_nWidth, number->m_nWidth + kHalf);
        auto calls = layout.Draw(*p);
        bool numberDrawn = false;
        for (const RecordedDrawCall& call : calls)
            numberDrawn |= call.op == "TextOut" && call.text == number->TextView();
        EXPECT_EQ(numberDrawn, c.hidden == 0);
    }
}

TEST(CEditSentenceBoxes, SplitsAtTheHeightLeftInTheColumn)
{
    // Four lines of two full-width characters.
    std::unique_ptr<CEditSentence> p(MakeParagraph(u"ああああああああ\n"));
    ParagraphLayout layout;
    layout.MeasureIn(*p, 2 * kFull, 1000, 500);

    ASSERT_EQ(p->GetBoxCount(), 3);
    const LONG lines[] = {1, 2, 1};
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(p->GetBox(b)->Index(), b);
        EXPECT_EQ(p->GetBox(b)->GetLineCount(), lines[b]) << b;
        EXPECT_EQ(p->GetBox(b)->m_nHeight, lines[b] * kLine) << b;
        EXPECT_EQ(p->GetBox(b)->m_nWidth, 2 * kFull);
    }
    EXPECT_EQ(p->m_nHeight, kLine) << "the height of the first box";
    const struct {
        int child;
        LONG box, line;
    } places[] = {{0, 0, 0}, {2, 1, 0}, {5, 1, 1}, {6, 2, 0}, {8, 2, 0}};
    for (const auto& place : places) {
        EXPECT_EQ(p->GetEditChild(place.child)->BoxIndex(), place.box) << place.child;
        EXPECT_EQ(p->GetEditChild(place.child)->DisplayLine(), place.line) << place.child;
    }

    layout.PlaceBox(*p, 1, 300, 5000);
    EXPECT_EQ(p->GetEditChild(2)->CanvasBox().left, 300);
    EXPECT_EQ(p->GetEditChild(2)->CanvasBox().top, 5000);
    EXPECT_EQ(p->GetEditChild(5)->CanvasBox().left, 300 + kFull);
    EXPECT_EQ(p->GetEditChild(5)->CanvasBox().top, 5000 + kLine);
    EXPECT_EQ(p->GetBox(1)->BoxRect().bottom, 5000 + 2 * kLine);
    EXPECT_EQ(p->GetEditChild(6)->CanvasBox().top, 0) << "a later box is not placed with this one";
}

TEST(CEditSentenceBoxes, AMovedStartDealsTheKeptLinesAnew)
{
    ParagraphLayout layout;
    std::unique_ptr<CEditSentence> p(MakeParagraph(u"ああああああああ\n"));
    layout.MeasureIn(*p, 2 * kFull, 1000, 500);
    ASSERT_EQ(p->GetBoxCount(), 3);
    for (LONG startY : {0, 700, 100}) {
        SCOPED_TRACE(startY);
        layout.MeasureIn(*p, 2 * kFull, 1000, startY);
        std::unique_ptr<CEditSentence> fresh(MakeParagraph(u"ああああああああ\n"));
        layout.MeasureIn(*fresh, 2 * kFull, 1000, startY);
        for (int b = 0; b < fresh->GetBoxCount(); ++b) {
            layout.PlaceBox(*p, b, 0, 10000 * b);
            layout.PlaceBox(*fresh, b, 0, 10000 * b);
        }
        EXPECT_EQ(LayoutDump(*p), LayoutDump(*fresh));
    }
}

// The heights the columns after the first leave, the last repeated.
class FixedColumnRooms final : public ColumnRooms {
public:
    explicit FixedColumnRooms(std::vector<LONG> rooms) : m_rooms(std::move(rooms)) {}
    LONG RoomOfLaterColumn(int later) const override
    {
        return m_rooms[std::min(static_cast<size_t>(later - 1), m_rooms.size() - 1)];
    }

private:
    std::vector<LONG> m_rooms;
};

// A paragraph that runs on into later columns fills each with the lines
// its room holds (a column below a name box holds fewer), measured afresh
// or after a measure for other rooms, from the same start or another.
TEST(CEditSentenceBoxes, LaterBoxesFitTheColumnsTheyGoTo)
{
    const FixedColumnRooms fullColumns({1000});
    const FixedColumnRooms belowANameBox({kLine, 1000});
    const struct {
        const char* name;
        const ColumnRooms* rooms;
        LONG startY;
        std::vector<int> lines; // per box
    } measures[] = {
        {"full columns", &fullColumns, 500, {1, 2, 1}},
        {"the next column below a name box", &belowANameBox, 500, {1, 1, 2}},
        {"full columns again", &fullColumns, 500, {1, 2, 1}},
        {"below a name box from another start", &belowANameBox, 100, {2, 1, 1}},
    };
    ParagraphLayout layout;
    std::unique_ptr<CEditSentence> p(MakeParagraph(u"ああああああああ\n"));
    for (const auto& m : measures) {
        SCOPED_TRACE(m.name);
        layout.MeasureIn(*p, 2 * kFull, 1000, m.startY, 0, m.rooms);
        std::unique_ptr<CEditSentence> fresh(MakeParagraph(u"ああああああああ\n"));
        layout.MeasureIn(*fresh, 2 * kFull, 1000, m.startY, 0, m.rooms);
        std::vector<int> lines;
        for (int b = 0; b < fresh->GetBoxCount(); ++b)
            lines.push_back(fresh->GetBox(b)->GetLineCount());
        EXPECT_EQ(lines, m.lines);
        for (int b = 0; b < fresh->GetBoxCount(); ++b) {
            layout.PlaceBox(*p, b, 0, 10000 * b);
            layout.PlaceBox(*fresh, b, 0, 10000 * b);
        }
        EXPECT_EQ(LayoutDump(*p), LayoutDump(*fresh));
    }
}

// A box placed again elsewhere with nothing else changed is moved, not
// placed anew: every node must then stand, be hit and be archived where a
// paragraph placed there from the start has it.
TEST(CEditSentenceBoxes, AMovedBoxStandsWhereAFreshPlacingPutsIt)
{
    struct Move {
        const char* name;
        LONG x, y, page;
    };
    const Move moves[] = {
        {"down the page", 1000, 2500, 1},
        {"onto the next page", 1000, 30000, 2},
        {"left and up", 300, 100, 1},
    };
    const std::u16string_view text = u"ab cdefg\nhi\n";
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        ParagraphLayout layout;
        std::unique_ptr<CEditSentence> moved(MakeParagraph(text));
        std::unique_ptr<CEditSentence> fresh(MakeParagraph(text));
        layout.MeasureIn(*moved, 4 * kHalf);
        layout.MeasureIn(*fresh, 4 * kHalf);
        layout.PlaceBox(*moved, 0, 1000, 500);
        const RECT before = moved->GetEditChild(1)->BoxRect();
        CEditLayoutParams record;
        record.m_nPenX = move.x;
        record.m_nLineTop = move.y;
        record.m_nPage = move.page;
        moved->Place(&record, FALSE);
        fresh->Place(&record, FALSE);
        // Moved as one origin: a character's own fields are not written.
        EXPECT_EQ(moved->GetEditChild(1)->BoxRect().top, before.top);
        ASSERT_EQ(moved->GetChildCount(), fresh->GetChildCount());
        for (int i = 0; i < moved->GetChildCount(); ++i) {
            SCOPED_TRACE(i);
            const CEditNode& node = *moved->GetEditChild(i);
            const CEditNode& expected = *fresh->GetEditChild(i);
            const RECT box = node.CanvasBox(), expectedBox = expected.CanvasBox();
            const RECT hit = node.CanvasHit(), expectedHit = expected.CanvasHit();
            EXPECT_EQ(std::vector<LONG>({box.left, box.top, box.right, box.bottom, hit.left, hit.top, hit.right,
                                         hit.bottom, node.CanvasTextOrigin().x, node.CanvasTextOrigin().y,
                                         node.PlacedPage()}),
                      std::vector<LONG>({expectedBox.left, expectedBox.top, expectedBox.right, expectedBox.bottom,
                                         expectedHit.left, expectedHit.top, expectedHit.right,
                                         expectedHit.bottom, expected.CanvasTextOrigin().x,
                                         expected.CanvasTextOrigin().y, move.page}));
            int side = -1;
            EXPECT_EQ(moved->HitTest(hit.left + 1, hit.top + 1, side), &node) << "hit where it stands";

            // The archive form holds canvas coordinates: a node loaded from
            // it, outside any paragraph, stands where the moved one does.
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                ar.WriteObject(moved->GetChildAt(i));
                ar.Close();
            }
            const std::vector<BYTE> bytes = file.Detach();
            CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
            CArchive load(&in, CArchive::load);
            std::unique_ptr<CQVXMLNode> copy(
                static_cast<CQVXMLNode*>(load.ReadOwnedObject(RUNTIME_CLASS(CQVXMLNode))));
            const CEditNode* loaded = copy ? copy->AsEditNode() : nullptr;
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->BoxRect().left, box.left);
            EXPECT_EQ(loaded->BoxRect().top, box.top);
            EXPECT_EQ(loaded->TextOrigin().y, node.CanvasTextOrigin().y);
        }
        EXPECT_EQ(LayoutDump(*moved), LayoutDump(*fresh));
    }
}

// Moved up or down its column, a paragraph deals its kept lines into boxes
// anew (a line more or less before the column's end) and moves each line
// from where it stood: every node must then stand, be hit, be on the page
// and be archived as in a paragraph dealt and placed there from the start.
TEST(CEditSentenceBoxes, KeptLinesDealtAnewStandWhereAFreshPlacingPutsThem)
{
    const std::u16string_view text = u"ああああああああ\nab cd\n";
    struct Start {
        LONG y;
        LONG firstPage;
    };
    // From 500 onto page 1, then each start in turn, the boxes on pages
    // firstPage, firstPage + 1, ...
    const Start starts[] = {{0, 1}, {700, 1}, {100, 2}, {850, 3}, {500, 1}};
    ParagraphLayout layout;
    std::unique_ptr<CEditSentence> moved(MakeParagraph(text));
    auto placeAll = [&layout](CEditSentence& p, LONG firstPage) {
        for (int b = 0; b < p.GetBoxCount(); ++b) {
            CEditLayoutParams record;
            record.m_nPenX = 300 + 100 * b;
            record.m_nLineTop = 10000 * b + (b == 0 ? 40 : 0);
            record.m_nBoxIndex = b;
            record.m_nPage = firstPage + b;
            p.Place(&record, layout.mapper.IsVertical());
        }
    };
    layout.MeasureIn(*moved, 2 * kFull, 1000, 500);
    placeAll(*moved, 1);
    for (const Start& start : starts) {
        SCOPED_TRACE(start.y);
        layout.MeasureIn(*moved, 2 * kFull, 1000, start.y);
        placeAll(*moved, start.firstPage);
        std::unique_ptr<CEditSentence> fresh(MakeParagraph(text));
        layout.MeasureIn(*fresh, 2 * kFull, 1000, start.y);
        placeAll(*fresh, start.firstPage);
        EXPECT_EQ(LayoutDump(*moved), LayoutDump(*fresh));
        ASSERT_EQ(moved->GetChildCount(), fresh->GetChildCount());
        for (int i = 0; i < moved->GetChildCount(); ++i) {
            SCOPED_TRACE(i);
            const CEditNode& node = *moved->GetEditChild(i);
            const CEditNode& expected = *fresh->GetEditChild(i);
            const CEditProperties got = node.PlacedProperties(), want = expected.PlacedProperties();
            const RECT hit = got.HitRect();
            EXPECT_EQ(std::vector<LONG>({got.BoxRect().left, got.BoxRect().top, got.BoxRect().right, got.BoxRect().bottom,
                                         hit.left, hit.top, hit.right, hit.bottom, got.TextOrigin().x,
                                         got.TextOrigin().y, got.m_nPage, got.m_nBoxIndex, got.StoredDisplayLine(),
                                         got.IndexInLine()}),
                      std::vector<LONG>({want.BoxRect().left, want.BoxRect().top, want.BoxRect().right,
                                         want.BoxRect().bottom, want.HitRect().left, want.HitRect().top,
                                         want.HitRect().right, want.HitRect().bottom, want.TextOrigin().x,
                                         want.TextOrigin().y, want.m_nPage, want.m_nBoxIndex,
                                         want.StoredDisplayLine(), want.IndexInLine()}));
            EXPECT_EQ(got.m_nPage, start.firstPage + got.m_nBoxIndex) << "on its box's page";
            int side = -1;
            if (hit.right - hit.left > 1) { // a line end after text has no width
                EXPECT_EQ(moved->HitTest(hit.left + 1, hit.top + 1, side), &node) << "hit where it stands";
            }
        }
    }
}

TEST(CEditSentenceBoxes, EmptyHiddenAndHeightlessParagraphs)
{
    ParagraphLayout layout;
    std::unique_ptr<CEditSentence> empty(MakeParagraph(u""));
    layout.MeasureIn(*empty, 1000, 1000, 0);
    ASSERT_EQ(empty->GetBoxCount(), 1);
    EXPECT_EQ(empty->GetBox(0)->GetLineCount(), 0);
    EXPECT_EQ(empty->m_nHeight, 0);

    std::unique_ptr<CEditSentence> hidden(MakeParagraph(u"ab\n"));
    layout.MeasureIn(*hidden, 1000);
    hidden->m_bHidden = 2;
    layout.MeasureIn(*hidden, 1000);
    EXPECT_EQ(hidden->GetBoxCount(), 0);
    EXPECT_EQ(hidden->m_nHeight, 0);
    EXPECT_TRUE(layout.Draw(*hidden).empty());

    // A column of height 0 holds no line: each line takes a box of its own.
    std::unique_ptr<CEditSentence> tall(MakeParagraph(u"a\nb\nc\nd\n"));
    layout.MeasureIn(*tall, 1000, 0, 90000);
    ASSERT_EQ(tall->GetBoxCount(), 4);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(tall->GetBox(b)->GetLineCount(), 1) << b;
}

TEST(CEditSentencePlace, AlignmentJustifyAndDistribute)
{
    // "aa bb cc dd" in 1300: the first line "aa bb " is broken by width
    // with 190 free and one blank inside; the last line is not.
    struct Case {
        const char* name;
        const char16_t* text;
        LONG avail;
        LONG alignment;
        std::vector<LONG> lefts;
    } cases[] = {
        {"left", u"aa bb cc dd\n", 1300, 0, {0, 185, 370, 555, 740, 925, 0, 185, 370, 555, 740, 925}},
        {"justify spreads the blanks of broken lines",
         u"aa bb cc dd\n",
         1300,
         3,
         {0, 185, 370, 745, 930, 1115, 0, 185, 370, 555, 740, 925}},
        // 190 over 5 gaps on the first line; 375 over 4 on the last.
        {"distribute spreads every gap, last line too",
         u"aa bb cc dd\n",
         1300,
         4,
         {0, 223, 446, 669, 892, 1115, 0, 278, 556, 834, 1112, 1297}},
        {"centre", u"ab\n", 1000, 1, {315, 500, 685}},
        {"right", u"ab\n", 1000, 2, {630, 815, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEditSentence> p(MakeParagraph(c.text));
        SetAlignment(*p, c.alignment);
        ParagraphLayout layout;
        layout.MeasureIn(*p, c.avail);
        layout.PlaceBox(*p, 0, 0, 0);
        EXPECT_EQ(ChildLefts(*p), c.lefts);
    }
}

TEST(CEditSentencePlace, FloatingBlockEndsTheLineItInterrupts)
{
    // a b [float, left, one character wide, two lines high] c d
    auto block = std::make_unique<TestFloat>(CEditContainer::kFloatSideLeft);
    AppendText(*block, u"あ\nあ\n");
    std::unique_ptr<CEditSentence> p(MakeParagraph(u"ab"));
    TestFloat* floating = block.get();
    p->AppendChild(block.release());
    AppendText(*p, u"cd\n");

    ParagraphLayout layout;
    layout.MeasureIn(*p, 2000);
    EXPECT_EQ(Shapes(*p), (std::vector<LineShape>{{0, 1, 0, 0}, {3, 5, 0, 0}}));
    layout.PlaceBox(*p, 0, 0, 0);
    EXPECT_EQ(floating->CanvasBox().left, 0);
    EXPECT_EQ(floating->CanvasBox().top, kLine);
    EXPECT_EQ(ChildLefts(*p), (std::vector<LONG>{0, kHalf, 0, kFull, kFull + kHalf, kFull + 2 * kHalf}));
    EXPECT_EQ(p->GetEditChild(4)->CanvasBox().top, kLine) << "the text after the block stands beside it";
    EXPECT_EQ(p->GetEditChild(5)->CanvasBox().top, kLine);
}

// A block two characters wide and three lines high beside the lines of a
// paragraph 2000 wide, on either side, in both writing directions (the
// layout is the same; only the mapper turns it). Three characters fit
// beside it; the full stop after them would hang past that edge. It may
// hang into the margin beside a block on the left, not onto a block on the
// right: there it starts the next line. The paragraph reaches the block's
// bottom, and nothing stands on the block.
TEST(CEditSentencePlace, TextBesideABlockKeepsOffIt)
{
    struct Case {
        const char* name;
        LONG side;
        BOOL vertical;
        bool stopHangs;
    } cases[] = {
        {"left", CEditContainer::kFloatSideLeft, FALSE, true},
        {"right", CEditContainer::kFloatSideRight, FALSE, false},
        {"above, vertical", CEditContainer::kFloatSideLeft, TRUE, true},
        {"below, vertical", CEditContainer::kFloatSideRight, TRUE, false},
    };
    constexpr LONG kAvail = 2000;
    constexpr int kStop = 6; // a b [block] あ あ あ 。
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = std::make_unique<TestFloat>(c.side);
        AppendText(*block, u"ああ\nああ\nああ\n");
        std::unique_ptr<CEditSentence> p(MakeParagraph(u"ab"));
        TestFloat* floating = block.get();
        p->AppendChild(block.release());
        AppendText(*p, u"あああ。あああああああ\n");
        ASSERT_EQ(std::u16string(p->GetEditChild(kStop)->TextView()), u"。");

        ParagraphLayout layout;
        layout.mapper.SetVertical(c.vertical);
        layout.MeasureIn(*p, kAvail);
        layout.PlaceBox(*p, 0, 0, 0);
        const RECT blockBox = floating->CanvasBox();
        EXPECT_EQ(blockBox.right - blockBox.left, 2 * kFull);
        EXPECT_EQ(blockBox.top, kLine) << "below the line it interrupts";
        EXPECT_EQ(blockBox.left, c.side == CEditContainer::kFloatSideLeft ? 0 : kAvail - 2 * kFull);
        EXPECT_GE(p->m_nHeight, blockBox.bottom) << "the paragraph reaches the block's bottom";

        int beside = 0;
        for (int i = 0; i < p->GetChildCount(); ++i) {
            const CEditNode* child = p->GetEditChild(i);
            if (child == floating || child->m_nWidth == 0)
                continue;
            const RECT box = child->CanvasBox();
            const bool overlaps = box.left < blockBox.right && blockBox.left < box.right &&
                                  box.top < blockBox.bottom && blockBox.top < box.bottom;
            EXPECT_FALSE(overlaps) << "child " << i << " at (" << box.left << "," << box.top << ")";
            beside += box.top < blockBox.bottom && blockBox.top < box.bottom;
        }
        EXPECT_GE(beside, 6) << "the lines beside the block are shortened, not moved below it";
        const CEditNode* stop = p->GetEditChild(kStop);
        if (c.stopHangs) {
            EXPECT_EQ(stop->CanvasBox().right, 2 * kFull + 4 * kFull) << "past the edge of the paragraph";
        } else {
            EXPECT_EQ(stop->IndexInLine(), 0) << "the full stop starts the next line";
        }
    }
}

TEST(CEditSentenceIncremental, UntouchedParagraphsKeepTheirBreaking)
{
    // The second paragraph ends in an empty line after a large character.
    const char16_t* texts[] = {u"hello world again\n", u"ああああ。\nabcW\n\n", u"the end of it all\n"};
    auto build = [&](TestRoot& root) {
        for (const char16_t* text : texts)
            root.AppendChild(MakeParagraph(text, CEditSentence::kPartNone));
        auto* second = static_cast<CEditSentence*>(root.GetChildAt(1));
        second->GetEditChild(second->GetChildCount() - 3)->SetFontSize(SIZE{0, 800}, nullptr);
    };
    auto layOut = [](TestRoot& root, ParagraphLayout& layout, LONG body) {
        LONG y = 0;
        for (int i = 0; i < root.GetChildCount(); ++i) {
            auto* p = static_cast<CEditSentence*>(root.GetChildAt(i));
            layout.MeasureIn(*p, 1500, body, y % body);
            for (int b = 0; b < p->GetBoxCount(); ++b)
                layout.PlaceBox(*p, b, 0, y + b * 100000);
            y += p->m_nHeight;
        }
    };
    auto edit = [](TestRoot& root) {
        auto* p = static_cast<CEditSentence*>(root.GetChildAt(1));
        p->InsertChildAt(0, new CEditChar(u'x'));
        p->InsertChildAt(0, new CEditChar(u'y'));
        p->InsertChildAt(0, new CEditChar(u'z'));
    };
    for (LONG body : {kTallColumn, 2 * kLine + 100}) {
        SCOPED_TRACE(body);
        ParagraphLayout layout;
        TestRoot incremental;
        build(incremental);
        layOut(incremental, layout, body);
        layOut(incremental, layout, body);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(static_cast<OpenSentence*>(incremental.GetChildAt(i))->ChangedInLastMeasure()) << i;

        edit(incremental);
        layOut(incremental, layout, body);
        EXPECT_FALSE(static_cast<OpenSentence*>(incremental.GetChildAt(0))->ChangedInLastMeasure());
        EXPECT_TRUE(static_cast<OpenSentence*>(incremental.GetChildAt(1))->ChangedInLastMeasure());
        if (body == 0) {
            EXPECT_FALSE(static_cast<OpenSentence*>(incremental.GetChildAt(2))->ChangedInLastMeasure());
        }

        TestRoot fresh;
        build(fresh);
        edit(fresh);
        layOut(fresh, layout, body);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(LayoutDump(*static_cast<CEditContainer*>(incremental.GetChildAt(i))),
                      LayoutDump(*static_cast<CEditContainer*>(fresh.GetChildAt(i))))
                << "paragraph " << i;
        }
    }
}

TEST(CEditSentenceIncremental, ChangedWidthFontOrIndentBreaksAgain)
{
    ParagraphLayout layout;
    std::unique_ptr<CEditSentence> p(MakeParagraph(u"hello world\n", CEditSentence::kPartAnswer));
    auto* open = static_cast<OpenSentence*>(p.get());
    layout.MeasureIn(*p, 1600);
    layout.MeasureIn(*p, 1600);
    EXPECT_FALSE(open->ChangedInLastMeasure());

    layout.MeasureIn(*p, 1200);
    EXPECT_TRUE(open->ChangedInLastMeasure());
    EXPECT_EQ(Shapes(*p).size(), 2u);

    p->m_nInheritedIndent = 600;
    layout.MeasureIn(*p, 1200);
    EXPECT_TRUE(open->ChangedInLastMeasure());
    EXPECT_EQ(p->GetBox(0)->GetLine(0)->m_nStartX, 600);

    // A character changed in place marks its paragraph.
    p->GetEditChild(0)->SetFontSize(SIZE{0, 800}, nullptr);
    CEditContainer::MarkLayoutDirty(p->GetEditChild(0));
    layout.MeasureIn(*p, 1200);
    EXPECT_TRUE(open->ChangedInLastMeasure());
    EXPECT_EQ(p->GetEditChild(0)->m_nWidth, 400);
}

TEST(CEditSentenceDraw, PartLabelInTheMarginOnScreenOnly)
{
    InitDrawingResources();
    struct Case {
        LONG partKind;
        LONG subNo;
        const char16_t* label;
        COLORREF color;
        bool framed;
    } cases[] = {
        {CEditSentence::kPartQuestion, 0, u"問題", 0xFF0000, true},
        {CEditSentence::kPartAnswerField, 0, u"解答欄", 0x808080, true},
        {CEditSentence::kPartAnswer, 0, u"解答", 0x0000FF, true},
        {CEditSentence::kPartExplanation, 2, u"解説", 0x808080, false},
        {CEditSentence::kPartNone, 0, u"", 0x808080, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partKind);
        std::unique_ptr<CEditSentence> p(MakeParagraph(u"a\n", c.partKind, 1, c.subNo));
        ParagraphLayout layout;
        layout.MeasureIn(*p, 3000);
        layout.PlaceBox(*p, 0, 2000, 500);
        EXPECT_TRUE(p->PlacedLabel().GetText() == c.label);
        EXPECT_EQ(p->PlacedLabel().BoxRect().left, 1000) << "1000 left of the paragraph";
        EXPECT_EQ(p->PlacedLabel().BoxRect().top, 500);
        EXPECT_EQ(p->PlacedLabel().Format().m_logFont.lfHeight, -282);

        const auto calls = layout.Draw(*p);
        std::vector<RecordedDrawCall> labels, frames, outlines;
        for (const RecordedDrawCall& call : calls) {
            if (call.op == "TextOut" && call.text == std::u16string(c.label) && *c.label)
                labels.push_back(call);
            if (call.op == "Rectangle" && call.state.pen.lopnColor == c.color &&
                call.rect.right == p->PlacedLabel().BoxRect().right)
                frames.push_back(call);
            if (call.op == "Rectangle" && call.state.pen.lopnColor == 0xC0C0C0)
                outlines.push_back(call);
        }
        EXPECT_EQ(labels.size(), *c.label ? 1u : 0u);
        if (!labels.empty()) {
            EXPECT_EQ(labels[0].state.textColor, c.color);
            EXPECT_EQ(labels[0].points[0].x, 1000);
        }
        ASSERT_EQ(frames.size(), c.framed ? 1u : 0u);
        if (c.framed) {
            EXPECT_EQ(frames[0].rect.left, 999) << "one pixel wider to the left";
            EXPECT_EQ(frames[0].rect.top, 499);
        }
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_EQ(outlines[0].rect.left, 2000);
        EXPECT_EQ(outlines[0].rect.right, 2000 + 3000 + 1);
        EXPECT_EQ(outlines[0].rect.bottom, 500 + kLine + 1);

        RecordingDCBackend* printer = nullptr;
        edit_test::RecordingDC printing(TRUE);
        printer = printing.backend;
        CEditLayoutParams record;
        p->Draw(printing.dc.get(), &layout.mapper, &record);
        for (const RecordedDrawCall& call : printer->Calls()) {
            EXPECT_NE(call.op, "Rectangle");
            if (call.op == "TextOut") {
                EXPECT_TRUE(call.text == u"a") << "only the text is printed";
            }
        }
    }
}

// Paragraphs of one part kind share their label's text, font and measure,
// but each draws it beside itself, and one without a label beside one with
// it draws none, whatever was placed or drawn in between.
TEST(CEditSentenceDraw, EachParagraphDrawsItsLabelAtItsOwnPlace)
{
    InitDrawingResources();
    std::unique_ptr<CEditSentence> upper(MakeParagraph(u"a\n", CEditSentence::kPartAnswer, 1));
    std::unique_ptr<CEditSentence> lower(MakeParagraph(u"b\n", CEditSentence::kPartAnswer, 2));
    std::unique_ptr<CEditSentence> plain(MakeParagraph(u"c\n", CEditSentence::kPartNone));
    ParagraphLayout layout;
    layout.MeasureIn(*upper, 3000);
    layout.MeasureIn(*lower, 3000);
    layout.MeasureIn(*plain, 3000);
    layout.PlaceBox(*upper, 0, 2000, 500);
    layout.PlaceBox(*lower, 0, 2400, 4000);
    layout.PlaceBox(*plain, 0, 2000, 8000);
    auto labelOrigins = [&](CEditSentence& p) {
        std::vector<POINT> origins;
        for (const RecordedDrawCall& call : layout.Draw(p))
            if (call.op == "TextOut" && call.text == std::u16string(u"解答"))
                origins.push_back(call.points[0]);
        return origins;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::vector<POINT> upperLabel = labelOrigins(*upper);
        const std::vector<POINT> plainLabel = labelOrigins(*plain);
        const std::vector<POINT> lowerLabel = labelOrigins(*lower);
        ASSERT_EQ(upperLabel.size(), 1u);
        ASSERT_EQ(lowerLabel.size(), 1u);
        EXPECT_TRUE(plainLabel.empty());
        EXPECT_EQ(upperLabel[0].x, 1000);
        EXPECT_EQ(lowerLabel[0].x, 1400);
        EXPECT_EQ(lowerLabel[0].y - upperLabel[0].y, 3500);
        EXPECT_EQ(upper->PlacedLabel().BoxRect().top, 500);
        EXPECT_EQ(lower->PlacedLabel().BoxRect().top, 4000);
        EXPECT_EQ(lower->PlacedLabel().BoxRect().right - lower->PlacedLabel().BoxRect().left,
                  upper->PlacedLabel().BoxRect().right - upper->PlacedLabel().BoxRect().left);
        EXPECT_TRUE(plain->PlacedLabel().GetText().IsEmpty());
    }
}

TEST(CEditSentenceDraw, LabelFaceTurnsWithTheWritingDirection)
{
    InitDrawingResources();
    edit_test::InstalledFonts fonts;
    std::unique_ptr<CEditSentence> p(MakeParagraph(u"a\n", CEditSentence::kPartAnswer, 1));
    ParagraphLayout layout;
    layout.mapper.SetVertical(TRUE);
    layout.MeasureIn(*p, 3000);
    EXPECT_STREQ(p->PlacedLabel().Format().m_logFont.lfFaceName, "@ＭＳ Ｐゴシック");
    EXPECT_EQ(p->PlacedLabel().Format().m_logFont.lfCharSet, SHIFTJIS_CHARSET);
    layout.mapper.SetVertical(FALSE);
    layout.MeasureIn(*p, 3000);
    EXPECT_STREQ(p->PlacedLabel().Format().m_logFont.lfFaceName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(p->PlacedLabel().Format().m_logFont.lfHeight, -282);
    p->m_nPartKind = CEditSentence::kPartQuestion;
    layout.MeasureIn(*p, 3000);
    EXPECT_TRUE(p->PlacedLabel().GetText() == u"問題");
}

TEST(CEditSentenceHitTest, MarginsAnswerTheLineEndsAndLinesAboveBelow)
{
    std::unique_ptr<CEditSentence> p(MakeParagraph(u"abc\nde\n"));
    ParagraphLayout layout;
    layout.MeasureIn(*p, 3000);
    layout.PlaceBox(*p, 0, 1000, 0);
    int side = -1;
    EXPECT_EQ(p->HitTest(1000 + kHalf + 10, 10, side), p->GetEditChild(1));

    // Left of the first character (inside the box only when the line
    // starts right of its left edge) and right of the line end.
    RECT firstBox = p->GetBox(0)->BoxRect();
    firstBox.left = 900;
    p->GetBox(0)->SetBoxRect(firstBox);
    side = -1;
    EXPECT_EQ(p->HitTest(950, kLine + 10, side), p->GetEditChild(4));
    EXPECT_EQ(side, 0);
    side = -1;
    EXPECT_EQ(p->HitTest(2500, 10, side), p->GetEditChild(3));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(p->HitTest(2500, 5000, side), nullptr);

    CEditNode* c = p->GetEditChild(2);
    CEditNode* e = p->GetEditChild(5);
    EXPECT_EQ(p->LineNodeBelow(p->GetEditChild(1), TRUE), e) << "same column";
    EXPECT_EQ(p->LineNodeBelow(c, TRUE), p->GetEditChild(6)) << "past the line: its last node";
    EXPECT_EQ(p->LineNodeBelow(p->GetEditChild(0), FALSE), p->GetEditChild(6));
    EXPECT_EQ(p->LineNodeBelow(e, TRUE), e) << "last line";
    EXPECT_EQ(p->LineNodeAbove(e, TRUE), p->GetEditChild(1));
    EXPECT_EQ(p->LineNodeAbove(c, TRUE), c) << "first line";
}

TEST(CEditSentenceContent, HasContentAndInitContent)
{
    struct Case {
        const char* name;
        int numbers;
        const char16_t* text;
        BOOL content;
    } cases[] = {
        {"empty", 0, u"", 0},
        {"one line end", 0, u"\n", 0},
        {"number and line end", 1, u"\n", 0},
        {"one character", 0, u"a", 0},
        {"two line ends", 0, u"\n\n", 1},
        {"text", 1, u"a\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditSentence p;
        for (int i = 0; i < c.numbers; ++i)
            p.AppendChild(new CEditDmonno(0));
        AppendText(p, c.text);
        EXPECT_EQ(p.HasContent(), c.content);
    }

    CEditSentence p;
    EXPECT_EQ(p.m_nKind, kKindEditSentence);
    EXPECT_EQ(p.m_bCaretStop, 0);
    p.InitContent();
    ASSERT_EQ(p.GetChildCount(), 1);
    EXPECT_EQ(p.GetChildAt(0)->m_nKind, kKindEditCR);
    EXPECT_EQ(p.Format().m_logFont.lfHeight, -371);
}

TEST(CEditSentenceContent, BlockContainerPropertiesBothWays)
{
    CFoBlockContainer element;
    element.m_nVisibility = 2;
    element.m_nWidth = 4200;
    CEditSentence p;
    p.LoadContainerProperties(&element);
    EXPECT_EQ(p.m_bHidden, 2);
    EXPECT_EQ(p.Format().m_nAreaWidth, 4200);

    CFoBlock notAContainer;
    p.LoadContainerProperties(&notAContainer);
    EXPECT_EQ(p.Format().m_nAreaWidth, 4200);

    CFoBlockContainer written;
    p.StoreContainerProperties(&written);
    EXPECT_EQ(written.m_nVisibility, 2);
    EXPECT_EQ(written.m_nWidth, 4200);

    // The fixed width is the width the lines break in.
    std::unique_ptr<CEditSentence> fixed(MakeParagraph(u"abcdef\n"));
    fixed->ChangeFormat()->m_nAreaWidth = 3 * kHalf;
    ParagraphLayout layout;
    layout.MeasureIn(*fixed, 10000);
    EXPECT_EQ(fixed->m_nWidth, 3 * kHalf);
    EXPECT_EQ(Shapes(*fixed).size(), 2u);
}

TEST(CEditSentenceNumbering, KasenRunsAreNumberedAndMarked)
{
    std::unique_ptr<CEditSentence> p(MakeParagraph(u"ab c\n"));
    for (int i : {0, 1, 3}) {
        CEditNode* c = p->GetEditChild(i);
        c->ChangeFormat()->m_nKasenStyle = 1;
        c->ChangeFormat()->m_nUnderlineKind = 1;
        c->ChangeFormat()->m_nUnderlineWidth = 1;
    }
    ParagraphLayout layout;
    layout.MeasureIn(*p, 5000);
    EXPECT_EQ(p->GetEditChild(0)->KasenNumber(), 1);
    EXPECT_EQ(p->GetEditChild(3)->KasenNumber(), 2);
    const LONG marks[] = {CEditSentence::kRunStart, CEditSentence::kRunEnd, 0,
                          CEditSentence::kRunStart | CEditSentence::kRunEnd, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p->GetEditChild(i)->m_nEditReserved, marks[i]) << i;
}

TEST(CEditSentenceArchive, ContainerFormRoundTripsByteExact)
{
    std::unique_ptr<CEditSentence> p(MakeParagraph(u"", CEditSentence::kPartQuestion, 1));
    p->AppendChild(new CEditDmonno(4));
    AppendText(*p, u"ああああ\n");
    ParagraphLayout layout;
    // The number is wider than the line; each character then hangs on a
    // line of its own under it: five lines, three boxes.
    layout.MeasureIn(*p, 2 * kFull, 1000, 600);
    ASSERT_EQ(p->GetBoxCount(), 3);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(p.get());
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.Detach();

    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive load(&in, CArchive::load);
    std::unique_ptr<CQVXMLNode> copy(static_cast<CQVXMLNode*>(load.ReadOwnedObject(RUNTIME_CLASS(CQVXMLNode))));
    auto* loaded = dynamic_cast<CEditSentence*>(copy.get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetBoxCount(), 3);
    EXPECT_EQ(Shapes(*loaded, 1), Shapes(*p, 1));
    auto* number = dynamic_cast<CEditDmonno*>(loaded->GetChildAt(0));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->m_nStyle, 4);
    EXPECT_EQ(loaded->m_nPartKind, 0) << "the question fields are not archived";

    CMemFile again;
    {
        CArchive ar(&again, CArchive::store);
        ar.WriteObject(loaded);
        ar.Close();
    }
    EXPECT_EQ(again.Detach(), bytes);

    // A cut form is refused and leaves the paragraph as it was.
    CMemFile form;
    {
        CArchive ar(&form, CArchive::store);
        p->Serialize(ar);
        ar.Close();
    }
    const std::vector<BYTE> formBytes = form.Detach();
    CEditSentence target;
    AppendText(target, u"k\n");
    for (size_t size : {size_t(20), size_t(40), formBytes.size() / 2, formBytes.size() - 1}) {
        CMemFile cut(formBytes.data(), static_cast<UINT>(size));
        CArchive cutLoad(&cut, CArchive::load);
        EXPECT_ANY_THROW(target.Serialize(cutLoad)) << size;
        EXPECT_EQ(target.GetChildCount(), 2);
        EXPECT_EQ(target.GetBoxCount(), 0);
    }
}

} // namespace sentence_tests
