#include "EditTestSupport.h"
#include "LayoutTestSupport.h"

#include "model/CDrawingResources.h"
#include "model/CEditCR.h"
#include "model/CEditKimeiran.h"
#include "model/CEditPrint.h"
#include "model/CEditTable.h"
#include "model/CFontDefaults.h"
#include "model/ProgramFlags.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The cell's children as text: a line end as '\n', a character as itself.
std::u16string CellContent(const CEditNode& cell)
{
    std::u16string text;
    for (int i = 0; i < cell.GetChildCount(); ++i) {
        const CQVXMLNode* child = cell.GetChildAt(i);
        if (child->m_nKind == kKindEditCR)
            text += u'\n';
        else
            text += child->TextView();
    }
    return text;
}

std::u16string Sp(int count)
{
    return std::u16string(static_cast<size_t>(count), u'\u3000');
}

struct WritingDirection {
    explicit WritingDirection(BOOL vertical) { SetVerticalWriting(vertical); }
    ~WritingDirection() { SetVerticalWriting(FALSE); }
};

} // namespace

TEST(CEditKimeiran, IsAnEmptyParagraphOfItsOwnKind)
{
    CEditKimeiran box;
    EXPECT_EQ(box.m_nKind, kKindEditKimeiran);
    EXPECT_EQ(box.GetChildCount(), 0);
    EXPECT_EQ(box.m_bCaretStop, 0);
    EXPECT_NE(dynamic_cast<CEditSentence*>(&box), nullptr);
}

TEST(CEditKimeiran, DefaultContentFollowsTheWritingDirection)
{
    struct Case {
        BOOL vertical;
        std::u16string cells[3];
        int counts[3];
    } cases[] = {
        {FALSE,
         {u"\n\n" + Sp(6) + u"テスト" + Sp(4) + u"\n",
          u"\n\n" + Sp(6) + u"年" + Sp(6) + u"組" + Sp(6) + u"番（名前）" + Sp(27) + u"\n",
          u"得点" + Sp(7) + u"\n\n" + Sp(7) + u"／１００\n"},
         {16, 55, 23}},
        {TRUE,
         {u"\n\n" + Sp(3) + u"テスト" + Sp(2) + u"\n",
          u"\n\n" + Sp(3) + u"年" + Sp(3) + u"組" + Sp(3) + u"番（名前）" + Sp(19) + u"\n",
          u"得点" + Sp(4) + u"\n\n" + Sp(4) + u"／１００\n"},
         {11, 38, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        WritingDirection direction(c.vertical);
        CEditKimeiran box;
        box.BuildDefault();

        ASSERT_EQ(box.GetChildCount(), 3);
        EXPECT_EQ(box.GetChildAt(1)->m_nKind, kKindEditCR);
        EXPECT_EQ(box.GetChildAt(2)->m_nKind, kKindEditCR);
        const auto* table = dynamic_cast<const CEditTable*>(box.GetChildAt(0));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->m_nRows, 1);
        EXPECT_EQ(table->m_nColumns, 3);
        EXPECT_EQ(table->Format().m_nBorderKind, 1);
        EXPECT_EQ(table->Format().m_nBorderWidth, 18);

        const LOGFONTA expectedFont = GetDefaultTextFont(c.vertical);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const CEditCell* cell = table->GetCell(0, i);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->GetChildCount(), c.counts[i]);
            EXPECT_EQ(CellContent(*cell), c.cells[i]);
            for (int k = 0; k < cell->GetChildCount(); ++k) {
                const CEditNode* node = cell->GetEditChild(k);
                EXPECT_STREQ(node->Format().m_logFont.lfFaceName, expectedFont.lfFaceName);
                EXPECT_EQ(node->Format().m_logFont.lfHeight, expectedFont.lfHeight);
                if (node->m_nKind == kKindEditChar) {
                    EXPECT_EQ(node->GetText().GetLength(), 1);
                }
            }
        }
    }
}

TEST(CEditKimeiran, ArchivesAsAContainerAndComesBackWhole)
{
    CEditKimeiran box;
    box.BuildDefault();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&box);
        ar.Close();
    }
    std::vector<BYTE> bytes = file.Detach();
    CMemFile input(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&input, CArchive::load);
    std::unique_ptr<CObject> loaded(ar.ReadOwnedObject(RUNTIME_CLASS(CEditKimeiran)));
    auto* copy = dynamic_cast<CEditKimeiran*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nKind, kKindEditKimeiran);
    ASSERT_EQ(copy->GetChildCount(), 3);
    const auto* table = dynamic_cast<const CEditTable*>(copy->GetChildAt(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CellContent(*table->GetCell(0, 1)), CellContent(*dynamic_cast<const CEditTable*>(box.GetChildAt(0))->GetCell(0, 1)));
}

namespace name_box_tests {

struct Paper {
    const char* name;
    LONG width, height; // portrait, hundredths of a millimetre
};

struct Variant {
    const char* name;
    std::u16string label; // put in the second cell before its blanks
    LONG letterSpacing;
};

// A page's name box laid out as the root lays it out, on a page of the
// paper given with 10 mm margins.
struct NameBoxPage : layout_test::LayoutDevice {
    NameBoxPage(LONG width, LONG height, LONG columns, const Variant& variant)
    {
        root.SetPageSize(width, height);
        root.SetMargins(1000, 1000, 1000, 1000);
        root.SetColumns(columns, 500);
        root.ChangeFormat()->m_nLetterSpacing = variant.letterSpacing;
        box = new CEditKimeiran;
        box->BuildDefault();
        CEditNode* names = Table().GetCell(0, 1);
        for (size_t i = 0; i < variant.label.size(); ++i)
            names->InsertChildAt(static_cast<int>(2 + i), new CEditChar(static_cast<WCHAR>(variant.label[i])));
        root.GetNameBoxLayer().AppendChild(box);
        root.SetPageNameBoxFlag(1, TRUE);
        CEditLayoutParams measure;
        root.Measure(device.dc.get(), &mapper, &measure);
        CEditLayoutParams place;
        root.Place(&place, FALSE);
    }
    CEditTable& Table() const { return *dynamic_cast<CEditTable*>(box->GetEditChild(0)); }
    LONG TextRight() const { return root.m_nHorizontalPageGap + root.m_nMarginLeft + root.GetBodySize().cx; }

    CEditPrint root;
    CEditKimeiran* box = nullptr;
};

} // namespace name_box_tests

// The name box is a table as wide as its text. On every paper, either way
// round, in one or two columns, with a label added or letter spacing, it
// keeps within the page's text width: the blanks of the cell with the most
// of them give way, the other cells (テスト, 得点 and ／１００) keep their
// width, and every word keeps the width it measures to.
TEST(CEditKimeiranLayout, KeepsWithinTheTextWidthWithItsWordsWhole)
{
    using namespace name_box_tests;
    const Paper papers[] = {{"A4", 21000, 29700}, {"B5", 18200, 25700}, {"B4", 25700, 36400}, {"A3", 29700, 42000}};
    const Variant variants[] = {
        {"default box", u"", 0},
        {"a label added", u"（ふりがな）", 0},
        {"letter spacing 1.5 pt", u"", 53},
    };
    int narrowed = 0;
    for (const Paper& paper : papers) {
        for (const bool across : {false, true}) {
            for (const LONG columns : {1L, 2L}) {
                for (const Variant& variant : variants) {
                    SCOPED_TRACE(std::string(paper.name) + (across ? " across, " : " upright, ") +
                                 std::to_string(columns) + " column(s), " + variant.name);
                    NameBoxPage page(across ? paper.height : paper.width, across ? paper.width : paper.height,
                                     columns, variant);
                    const CEditTable& table = page.Table();
                    const LONG textRight = page.TextRight();
                    EXPECT_LE(table.BoxRect().right, textRight);
                    for (const LONG column : {0L, 2L}) {
                        const CEditCell* cell = table.GetCell(0, column);
                        EXPECT_EQ(cell->ColumnWidth(), cell->m_nWidth) << "column " << column;
                    }
                    for (LONG column = 0; column < table.GetColumnCount(); ++column) {
                        const CEditCell* cell = table.GetCell(0, column);
                        EXPECT_LE(cell->BoxRect().left + cell->ColumnWidth(), textRight) << "frame " << column;
                        for (int i = 0; i < cell->GetChildCount(); ++i) {
                            const CEditNode* node = cell->GetEditChild(i);
                            if (CEditContainer::IsLineEnd(*node))
                                continue;
                            const RECT placed = node->CanvasBox();
                            EXPECT_LE(placed.right, textRight) << "cell " << column << " child " << i;
                            if (!CEditContainer::IsBlank(*node)) {
                                EXPECT_EQ(placed.right - placed.left, node->m_nWidth)
                                    << "cell " << column << " child " << i;
                            } else if (placed.right - placed.left < node->m_nWidth) {
                                ++narrowed;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(narrowed, 0) << "some paper is narrower than the box";
}

// A box that fits stands as it measures; where a label makes the words
// alone wider than the text width, the cells break their lines at
// narrower widths and the box still keeps within it.
TEST(CEditKimeiranLayout, FitsAsMeasuredOrBreaksWordsOnlyWhenTheyAloneAreTooWide)
{
    using namespace name_box_tests;
    {
        SCOPED_TRACE("A3 across");
        NameBoxPage page(42000, 29700, 1, Variant{"default", u"", 0});
        const CEditTable& table = page.Table();
        LONG natural = 0;
        for (LONG column = 0; column < table.GetColumnCount(); ++column) {
            const CEditCell* cell = table.GetCell(0, column);
            EXPECT_EQ(cell->ColumnWidth(), cell->m_nWidth);
            natural += cell->m_nWidth;
            for (int i = 0; i < cell->GetChildCount(); ++i) {
                const CEditNode* node = cell->GetEditChild(i);
                // Blanks may give the room a word keeps inside its frame.
                if (!CEditContainer::IsLineEnd(*node) && !CEditContainer::IsBlank(*node)) {
                    EXPECT_EQ(node->CanvasBox().right - node->CanvasBox().left, node->m_nWidth);
                }
            }
        }
        EXPECT_EQ(table.m_nWidth, natural);
    }
    {
        SCOPED_TRACE("B5 upright, a label wider than the page");
        NameBoxPage page(18200, 25700, 1, Variant{"long label", std::u16string(50, u'氏'), 0});
        const CEditTable& table = page.Table();
        EXPECT_LE(table.BoxRect().right, page.TextRight());
        const CEditCell* names = table.GetCell(0, 1);
        const CEditNode* lastWord = names->GetEditChild(2 + 49);
        EXPECT_LE(lastWord->CanvasBox().right, page.TextRight());
        EXPECT_GT(lastWord->CanvasBox().top, names->GetEditChild(2)->CanvasBox().top) << "the words wrap";
    }
}

// The words of the box keep a room inside their frames (／１００ stands at
// the end of its cell's line after blanks), on every paper, in one or two
// columns, in both writing directions: the blanks before them give it.
TEST(CEditKimeiranLayout, EveryWordKeepsRoomInsideItsFrame)
{
    using namespace name_box_tests;
    const Paper papers[] = {{"A4", 21000, 29700}, {"B5", 18200, 25700}, {"B4", 25700, 36400}, {"A3", 29700, 42000}};
    for (const BOOL vertical : {FALSE, TRUE}) {
        WritingDirection direction(vertical);
        for (const Paper& paper : papers) {
            for (const bool across : {false, true}) {
                for (const LONG columns : {1L, 2L}) {
                    SCOPED_TRACE(std::string(paper.name) + (across ? " across, " : " upright, ") +
                                 std::to_string(columns) + " column(s)" + (vertical ? ", vertical" : ""));
                    NameBoxPage page(across ? paper.height : paper.width, across ? paper.width : paper.height,
                                     columns, Variant{"default box", u"", 0});
                    const CEditTable& table = page.Table();
                    for (LONG column = 0; column < table.GetColumnCount(); ++column) {
                        const CEditCell* cell = table.GetCell(0, column);
                        const LONG frameRight = cell->BoxRect().left + cell->ColumnWidth();
                        for (int i = 0; i < cell->GetChildCount(); ++i) {
                            const CEditNode* node = cell->GetEditChild(i);
                            if (!CEditContainer::IsLineEnd(*node) && !CEditContainer::IsBlank(*node)) {
                                EXPECT_LE(node->CanvasBox().right, frameRight - CEditCell::kInnerRoom)
                                    << "cell " << column << " child " << i;
                            }
                        }
                    }
                }
            }
        }
    }
}

// On screen a paragraph's layout box is outlined in light grey. A name box
// as wide as the text has its last frame on that outline's edge: the black
// frame is what shows there, as on paper.
TEST(CEditKimeiranLayout, OnScreenTheFrameAtTheTextsEdgeShowsOverTheOutline)
{
    using namespace name_box_tests;
    InitDrawingResources();
    NameBoxPage page(21000, 29700, 1, Variant{"default box", u"", 0});
    const CEditTable& table = page.Table();
    const CEditCell* last = table.GetCell(0, table.GetColumnCount() - 1);
    ASSERT_EQ(last->BoxRect().left + last->ColumnWidth(), page.box->GetBox(0)->BoxRect().right) << "fills the text width";
    const auto calls = page.Draw(*page.box);
    RECT edge{0, 0, page.box->GetBox(0)->BoxRect().right, 0};
    page.mapper.LRectToDRect(&edge);
    const RecordedDrawCall* top = nullptr;
    for (const RecordedDrawCall& call : calls) {
        if (call.op == "Rectangle" && call.rect.right == edge.right + 1)
            top = &call;
    }
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->state.pen.lopnColor, 0x000000u) << top->ToString();
}
