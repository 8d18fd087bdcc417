#include "RootTestSupport.h"

#include "model/CEditFloat.h"
#include "model/CEditKaiPage.h"
#include "model/CEditKimeiran.h"
#include "model/CEditSentence.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace root_test;

namespace {

// ---------------------------------------------------------------- figures

TEST(CEditPrintFigures, OnePageA4CanvasAndDefaults)
{
    CEditPrint root;
    EXPECT_EQ(root.m_nKind, kKindEditPrint);
    EXPECT_EQ(root.m_bCaretStop, 0);
    EXPECT_EQ(root.GetPageSize().cx, 21000);
    EXPECT_EQ(root.GetPageSize().cy, 29700);
    EXPECT_EQ(root.GetPageCount(), 1);
    const SIZE canvas = root.GetCanvasSize();
    EXPECT_EQ(canvas.cx, 21000 + 500 + 3000);
    EXPECT_EQ(canvas.cy, 29700 + 500 + 3000);
    EXPECT_EQ(canvas.cx, 24500);
    EXPECT_EQ(canvas.cy, 33200);
    EXPECT_EQ(root.GetArrangementMode(), 0);
    EXPECT_EQ(root.m_nIdHeaderForm, 1);
    EXPECT_EQ(root.GetPageNameBoxCount(), 0);
    EXPECT_EQ(root.GetNameBox().m_nKind, kKindEditKimeiran);
}

TEST(CEditPrintFigures, BodyColumnsAndPageRects)
{
    struct Case {
        LONG columns, gap, expectedColumnWidth;
    };
    const Case cases[] = {
        {0, 500, 17000},              // a column count of 0 counts as 1
        {1, 500, 17000},
        {2, 500, (17000 - 500) / 2},  // 8250
        {3, 500, (17000 - 1000) / 3}, // truncates: 5333
    };
    CEditPrint root;
    root.SetMargins(2000, 1500, 2000, 1500);
    EXPECT_EQ(root.GetBodySize().cx, 17000);
    EXPECT_EQ(root.GetBodySize().cy, 26700);
    for (const Case& c : cases) {
        root.SetColumns(c.columns, c.gap);
        EXPECT_EQ(root.GetColumnWidth(), c.expectedColumnWidth) << "columns " << c.columns;
    }
    const RECT page2 = root.GetPageRect(2);
    EXPECT_EQ(page2.left, 500);
    EXPECT_EQ(page2.top, 29700 + 2 * 500);
    EXPECT_EQ(page2.right, 500 + 21000);
    EXPECT_EQ(page2.bottom, page2.top + 29700);
}

// ---------------------------------------------------------------- place

struct PlaceTest : RootLayout, ::testing::Test {};

TEST_F(PlaceTest, TwoColumnsDealBoxesColumnByColumnBelowTheNameBox)
{
    root.SetColumns(2, 1000); // column width 4500
    root.SetPageNameBoxFlag(1, TRUE);
    FixedBlock* nameBox = AddNameBox(root, 2000);
    std::vector<FixedBlock*> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.push_back(AddBlock(root, {SIZE{0, 4000}}));
    Layout();

    // The paragraphs are measured in the column width, the name box in the
    // body width.
    EXPECT_EQ(blocks[0]->measured.back().m_nAvailWidth, 4500);
    EXPECT_EQ(blocks[0]->measured.back().m_nReserved6, 10000);
    EXPECT_EQ(nameBox->measured.back().m_nAvailWidth, 10000);

    const LONG column2 = BodyLeft() + 4500 + 1000;
    struct Expect {
        int block;
        LONG penX, lineTop, page;
    };
    const Expect expected[] = {
        {0, BodyLeft(), PageTop(1) + 2000, 1}, // below the name box
        {1, BodyLeft(), PageTop(1) + 6000, 1},
        {2, column2, PageTop(1) + 2000, 1},    // column 2 also starts below it
        {3, column2, PageTop(1) + 6000, 1},
        {4, BodyLeft(), PageTop(2), 2},        // page 2 has no name box
    };
    for (const Expect& e : expected) {
        const CEditLayoutParams* record = blocks[e.block]->PlacedBox(0);
        ASSERT_NE(record, nullptr) << "block " << e.block;
        EXPECT_EQ(record->m_nPenX, e.penX) << "block " << e.block;
        EXPECT_EQ(record->m_nLineTop, e.lineTop) << "block " << e.block;
        EXPECT_EQ(record->m_nPage, e.page) << "block " << e.block;
        EXPECT_EQ(blocks[e.block]->GetBox(0)->m_nPage, e.page) << "block " << e.block;
    }
    const CEditLayoutParams* nameRecord = nameBox->PlacedBox(0);
    ASSERT_NE(nameRecord, nullptr);
    EXPECT_EQ(nameRecord->m_nPenX, BodyLeft());
    EXPECT_EQ(nameRecord->m_nLineTop, PageTop(1));
    EXPECT_EQ(nameRecord->m_nAvailWidth, 10000);
    EXPECT_EQ(nameBox->m_nPage, 1);
    EXPECT_EQ(root.GetPageCount(), 2);
    EXPECT_EQ(root.GetCanvasSize().cy, (500 + 10000) * 2 + 3000);
}

TEST_F(PlaceTest, PageBreakStartsANewPageEvenInAnEmptyColumn)
{
    root.SetColumns(2, 1000);
    FixedBlock* first = AddBlock(root, {SIZE{0, 1000}});
    AddBlock(root, {SIZE{0, 300}}, kKindEditKaiPage);
    FixedBlock* second = AddBlock(root, {SIZE{0, 1000}});
    AddBlock(root, {SIZE{0, 300}}, kKindEditKaiPage);
    FixedBlock* third = AddBlock(root, {SIZE{0, 1000}});
    Layout();
    EXPECT_EQ(first->PlacedBox(0)->m_nPage, 1);
    EXPECT_EQ(second->PlacedBox(0)->m_nPage, 2);
    EXPECT_EQ(second->PlacedBox(0)->m_nLineTop, PageTop(2));
    EXPECT_EQ(second->PlacedBox(0)->m_nPenX, BodyLeft());
    EXPECT_EQ(third->PlacedBox(0)->m_nPage, 3);
    EXPECT_EQ(root.GetPageCount(), 3);
}

// A page break closes a page only when something besides page breaks
// stands on it and something follows: a break at a page's top (the page
// before it filled exactly), one opening the worksheet, one after another,
// around rows all hidden or last leaves no page empty. The page name box is no text of the
// page.
TEST_F(PlaceTest, APageBreakClosesOnlyAPageThatHoldsText)
{
    struct Case {
        const char* name;
        const char* rows;        // T text 1000 high, F text a full page high, B page break, H hidden text
        std::vector<LONG> pages; // the page of each shown text, in order
        bool nameBoxOnPage2 = false;
    };
    const Case cases[] = {
        {"after the text of a page", "T B T", {1, 2}},
        {"at the top of the page after a full one", "F B T", {1, 2}},
        {"at the top of a page with its name box", "F B T", {1, 2}, true},
        {"opening the worksheet", "B T", {1}},
        {"one after another", "T B B T", {1, 2}},
        {"around rows all hidden", "T B H H B T", {1, 2}},
        {"after the last text", "T B", {1}},
        {"two after the last text, rows hidden between", "T B H B H", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditPrint& sheet = root;
        while (sheet.GetChildCount() > 0) {
            CQVXMLNode* child = sheet.GetChildAt(0);
            child->Detach();
            delete child;
        }
        while (sheet.GetNameBoxLayer().GetChildCount() > 0) {
            CQVXMLNode* box = sheet.GetNameBoxLayer().GetChildAt(0);
            box->Detach();
            delete box;
        }
        sheet.SetPageNameBoxFlag(2, c.nameBoxOnPage2);
        if (c.nameBoxOnPage2)
            AddNameBox(sheet, 2000);
        std::vector<FixedBlock*> texts;
        for (const char* row = c.rows; *row; ++row) {
            switch (*row) {
            case 'T': texts.push_back(AddBlock(sheet, {SIZE{0, 1000}})); break;
            case 'F': texts.push_back(AddBlock(sheet, {SIZE{0, 10000}})); break;
            case 'H': AddBlock(sheet, {SIZE{0, 1000}})->m_bHidden = 2; break;
            case 'B': AddBlock(sheet, {SIZE{0, 300}}, kKindEditKaiPage); break;
            default: break;
            }
        }
        sheet.SetDirtyAll(TRUE);
        Layout();
        std::vector<LONG> pages;
        for (FixedBlock* text : texts)
            pages.push_back(text->GetBox(0)->m_nPage);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(sheet.GetPageCount(), c.pages.back());
    }
}

TEST_F(PlaceTest, HiddenPageBreakDoesNotBreak)
{
    AddBlock(root, {SIZE{0, 1000}});
    FixedBlock* pageBreak = AddBlock(root, {SIZE{0, 300}}, kKindEditKaiPage);
    FixedBlock* next = AddBlock(root, {SIZE{0, 1000}});
    pageBreak->m_bHidden = 2;
    Layout();
    EXPECT_EQ(next->PlacedBox(0)->m_nPage, 1);
    EXPECT_EQ(next->PlacedBox(0)->m_nLineTop, PageTop(1) + 1000);
}

TEST_F(PlaceTest, BoxTallerThanTheBodyMovesOnceAndStays)
{
    FixedBlock* small = AddBlock(root, {SIZE{0, 3000}});
    FixedBlock* tall = AddBlock(root, {SIZE{0, 15000}});
    FixedBlock* after = AddBlock(root, {SIZE{0, 1000}});
    Layout();
    EXPECT_EQ(small->PlacedBox(0)->m_nPage, 1);
    EXPECT_EQ(tall->PlacedBox(0)->m_nPage, 2);
    EXPECT_EQ(tall->PlacedBox(0)->m_nLineTop, PageTop(2));
    EXPECT_EQ(after->PlacedBox(0)->m_nPage, 3);
    EXPECT_EQ(root.GetPageCount(), 3);
}

TEST_F(PlaceTest, BoxTooTallBelowANameBoxDoesNotRunThroughThePageTable)
{
    // Every page carries a name box: a box that does not fit below one
    // stays on the page it was moved to instead of moving on page after
    // page.
    for (LONG page = 1; page <= 10; ++page) {
        root.SetPageNameBoxFlag(page, TRUE);
        AddNameBox(root, 2000);
    }
    AddBlock(root, {SIZE{0, 3000}});
    FixedBlock* tall = AddBlock(root, {SIZE{0, 9000}});
    FixedBlock* after = AddBlock(root, {SIZE{0, 1000}});
    Layout();
    EXPECT_EQ(tall->PlacedBox(0)->m_nPage, 2);
    EXPECT_EQ(tall->PlacedBox(0)->m_nLineTop, PageTop(2) + 2000);
    EXPECT_EQ(after->PlacedBox(0)->m_nPage, 3);
    EXPECT_EQ(root.GetPageCount(), 3);
}

TEST_F(PlaceTest, NarrowBoxesShareARowAsHighAsItsHighestBox)
{
    root.SetColumns(2, 1000); // column width 4500
    FixedBlock* left = AddBlock(root, {SIZE{2000, 1000}});
    FixedBlock* right = AddBlock(root, {SIZE{2000, 3000}});
    FixedBlock* below = AddBlock(root, {SIZE{0, 1000}});
    Layout();
    EXPECT_EQ(left->PlacedBox(0)->m_nPenX, BodyLeft());
    EXPECT_EQ(right->PlacedBox(0)->m_nPenX, BodyLeft() + 2000);
    EXPECT_EQ(right->PlacedBox(0)->m_nLineTop, PageTop(1));
    EXPECT_EQ(right->PlacedBox(0)->m_nAvailWidth, 4500 - 2000);
    EXPECT_EQ(below->PlacedBox(0)->m_nPenX, BodyLeft());
    EXPECT_EQ(below->PlacedBox(0)->m_nLineTop, PageTop(1) + 3000);
}

TEST_F(PlaceTest, NarrowBoxMovedToTheNextColumnStartsAtItsLeftEdge)
{
    root.SetColumns(2, 1000);
    AddBlock(root, {SIZE{2000, 9000}});
    FixedBlock* moved = AddBlock(root, {SIZE{2000, 3000}});
    Layout();
    EXPECT_EQ(moved->PlacedBox(0)->m_nPenX, BodyLeft() + 4500 + 1000);
    EXPECT_EQ(moved->PlacedBox(0)->m_nLineTop, PageTop(1));
}

TEST_F(PlaceTest, ColumnCountZeroLaysOutOneColumn)
{
    root.SetColumns(0, 1000);
    FixedBlock* a = AddBlock(root, {SIZE{0, 6000}});
    FixedBlock* b = AddBlock(root, {SIZE{0, 6000}});
    Layout();
    EXPECT_EQ(a->measured.back().m_nAvailWidth, 10000);
    EXPECT_EQ(b->PlacedBox(0)->m_nPage, 2);
    EXPECT_EQ(b->PlacedBox(0)->m_nPenX, BodyLeft());
}

TEST_F(PlaceTest, MultiBoxParagraphGoesOnWithItsNextBox)
{
    FixedBlock* block = AddBlock(root, {SIZE{0, 4000}, SIZE{0, 4000}, SIZE{0, 4000}, SIZE{0, 4000}});
    Layout();
    const LONG expectedPages[] = {1, 1, 2, 2};
    for (LONG i = 0; i < 4; ++i)
        EXPECT_EQ(block->GetBox(i)->m_nPage, expectedPages[i]) << "box " << i;
    EXPECT_EQ(block->PlacedBox(2)->m_nLineTop, PageTop(2));
    EXPECT_EQ(block->PlacedBox(3)->m_nLineTop, PageTop(2) + 4000);
}

// ---------------------------------------------------------------- name boxes

TEST_F(PlaceTest, NameBoxesBeyondThePagesReachedAreHiddenAndComeBack)
{
    for (LONG page = 1; page <= 3; ++page) {
        root.SetPageNameBoxFlag(page, TRUE);
        AddNameBox(root, 1000);
    }
    AddBlock(root, {SIZE{0, 9000}});
    FixedBlock* second = AddBlock(root, {SIZE{0, 5000}}); // two pages
    Measure();
    EXPECT_EQ(root.GetPageNameBox(0)->m_bHidden, 0);
    EXPECT_EQ(root.GetPageNameBox(1)->m_bHidden, 0);
    EXPECT_EQ(root.GetPageNameBox(2)->m_bHidden, 2);

    // The document grows to three pages: the third box is shown again and
    // the document measured once more.
    AddBlock(root, {SIZE{0, 9000}});
    const size_t before = second->measured.size();
    Measure();
    EXPECT_EQ(root.GetPageNameBox(2)->m_bHidden, 0);
    EXPECT_EQ(second->measured.size(), before + 2);
    Place();
    EXPECT_EQ(root.GetPageCount(), 3);
    EXPECT_EQ(static_cast<FixedBlock*>(root.GetPageNameBox(2))->m_nPage, 3);
}

// The worksheet's own name box is never placed or drawn: its text is read
// from the fonts only while a page shows a copy of it, and then it is
// measured as its copy is.
TEST(CEditPrintNameBox, MasterIsMeasuredOnlyBesideItsPageCopies)
{
    edit_test::ExtentLoggingDC device;
    CEditMapper mapper;
    mapper.SetResolution(2540, 2540, 100);
    CEditPrint root;
    root.SetPageSize(10000, 10000);
    root.SetMargins(0, 0, 0, 0);
    root.GetNameBox().BuildDefault();
    const auto measure = [&] {
        CEditLayoutParams record;
        root.Measure(device.dc.get(), &mapper, &record);
    };
    measure();
    EXPECT_TRUE(device.backend->measured.empty());

    auto* copy = new CEditKimeiran;
    copy->BuildDefault();
    root.GetNameBoxLayer().AppendChild(copy);
    root.SetPageNameBoxFlag(1, TRUE);
    root.SetDirtyAll(TRUE);
    measure();
    EXPECT_FALSE(device.backend->measured.empty());
    EXPECT_GT(copy->m_nHeight, 0);
    EXPECT_EQ(root.GetNameBox().m_nHeight, copy->m_nHeight);
    EXPECT_EQ(root.GetNameBox().m_nWidth, copy->m_nWidth);
}

TEST_F(PlaceTest, HiddenNameBoxOfAReachedPageIsPassedOver)
{
    root.SetPageNameBoxFlag(1, TRUE);
    root.SetPageNameBoxFlag(2, TRUE);
    AddNameBox(root, 1000);
    AddNameBox(root, 1000);
    AddBlock(root, {SIZE{0, 8500}}); // below page 1's name box
    FixedBlock* onPage2 = AddBlock(root, {SIZE{0, 2000}});
    FixedBlock* onPage3 = AddBlock(root, {SIZE{0, 9000}});
    Measure();
    root.GetPageNameBox(1)->m_bHidden = 2; // as a measure that saw fewer pages leaves it
    Place();
    EXPECT_EQ(onPage2->PlacedBox(0)->m_nPage, 2);
    EXPECT_EQ(onPage2->PlacedBox(0)->m_nLineTop, PageTop(2));
    EXPECT_EQ(onPage3->PlacedBox(0)->m_nPage, 3);
    EXPECT_EQ(static_cast<FixedBlock*>(root.GetPageNameBox(1))->placed.size(), 0u);
}

TEST_F(PlaceTest, FlaggedPageWithoutANameBoxStopsPlacing)
{
    FixedBlock* first = AddBlock(root, {SIZE{0, 9000}});
    FixedBlock* second = AddBlock(root, {SIZE{0, 9000}});
    FixedBlock* third = AddBlock(root, {SIZE{0, 9000}});
    Layout();
    ASSERT_EQ(root.GetPageCount(), 3);

    root.SetPageNameBoxFlag(1, TRUE);
    root.SetPageNameBoxFlag(2, TRUE);
    AddNameBox(root, 500); // only page 1's
    first->placed.clear();
    second->placed.clear();
    third->placed.clear();
    Layout();
    EXPECT_EQ(first->placed.size(), 1u);
    EXPECT_TRUE(second->placed.empty());
    EXPECT_TRUE(third->placed.empty());
    EXPECT_EQ(root.GetPageCount(), 3); // keeps its previous value
}

TEST(CEditPrintPageTable, PagesOutsideTheTableAreRefused)
{
    CEditPrint root;
    struct Case {
        LONG page;
        BOOL accepted;
    };
    const Case cases[] = {{0, FALSE}, {-3, FALSE}, {1, TRUE}, {1024, TRUE}, {1025, FALSE}, {100000, FALSE}};
    for (const Case& c : cases) {
        EXPECT_EQ(root.SetPageNameBoxFlag(c.page, TRUE), c.accepted) << "page " << c.page;
        EXPECT_EQ(root.GetPageNameBoxFlag(c.page), c.accepted) << "page " << c.page;
        EXPECT_EQ(root.GetPageEntry(c.page) != nullptr, c.accepted != FALSE) << "page " << c.page;
    }
}

TEST_F(PlaceTest, DocumentRunningPastThePageTableStopsAtItsLastPage)
{
    root.SetPageNameBoxFlag(CEditPrint::kMaxPages, TRUE);
    FixedBlock* lastPageBox = nullptr;
    std::vector<FixedBlock*> blocks;
    for (int i = 0; i < CEditPrint::kMaxPages + 20; ++i)
        blocks.push_back(AddBlock(root, {SIZE{0, 6000}}));
    lastPageBox = AddNameBox(root, 1000);
    // The name box of page 1024 is the first of the layer only when the
    // other pages have none; flag it alone.
    Layout();
    EXPECT_EQ(root.GetPageCount(), CEditPrint::kMaxPages);
    EXPECT_EQ(blocks[CEditPrint::kMaxPages - 1]->PlacedBox(0)->m_nPage, CEditPrint::kMaxPages);
    EXPECT_EQ(lastPageBox->m_nPage, CEditPrint::kMaxPages);
    for (size_t i = CEditPrint::kMaxPages; i < blocks.size(); ++i)
        EXPECT_TRUE(blocks[i]->placed.empty()) << "block " << i;
}

// ---------------------------------------------------------------- one page

TEST_F(PlaceTest, PlacePageAndDrawPageWorkAtThePageOrigin)
{
    root.SetMargins(1000, 800, 1000, 800); // body 8000 x 8400
    root.SetColumns(2, 1000);              // column width 3500
    root.SetPageNameBoxFlag(2, TRUE);
    FixedBlock* nameBox = AddNameBox(root, 1000);
    FixedBlock* block = AddBlock(root, {SIZE{0, 4000}, SIZE{0, 4000}, SIZE{0, 4000}, SIZE{0, 4000},
                                        SIZE{0, 4000}, SIZE{0, 4000}});
    Layout();
    // Page 1: boxes 0 to 3 in two columns; page 2: the name box, boxes 4, 5.
    ASSERT_EQ(root.GetPageCount(), 2);
    ASSERT_EQ(block->GetBox(4)->m_nPage, 2);
    ASSERT_EQ(block->GetBox(5)->m_nPage, 2);

    block->placed.clear();
    CEditLayoutParams record;
    record.m_nPage = 2;
    root.PlacePage(&record, FALSE);
    ASSERT_EQ(block->placed.size(), 2u);
    EXPECT_EQ(nameBox->placed.back().m_nPenX, 1000);
    EXPECT_EQ(nameBox->placed.back().m_nLineTop, 800);
    EXPECT_EQ(block->placed[0].m_nBoxIndex, 4);
    EXPECT_EQ(block->placed[0].m_nPenX, 1000);
    EXPECT_EQ(block->placed[0].m_nLineTop, 800 + 1000);
    EXPECT_EQ(block->placed[1].m_nBoxIndex, 5);
    EXPECT_EQ(block->placed[1].m_nPenX, 1000 + 3500 + 1000); // second column, below the name box
    EXPECT_EQ(block->placed[1].m_nLineTop, 800 + 1000);

    nameBox->drawn.clear();
    block->drawn.clear();
    CEditLayoutParams drawRecord;
    drawRecord.m_nPage = 2;
    root.DrawPage(device.dc.get(), &mapper, &drawRecord);
    EXPECT_EQ(nameBox->drawn.size(), 1u);
    EXPECT_EQ(block->drawn, (std::vector<LONG>{4, 5}));

    nameBox->drawn.clear();
    block->drawn.clear();
    drawRecord.m_nPage = 1;
    root.DrawPage(device.dc.get(), &mapper, &drawRecord);
    EXPECT_TRUE(nameBox->drawn.empty());
    EXPECT_EQ(block->drawn, (std::vector<LONG>{0, 1, 2, 3}));
}

// ---------------------------------------------------------------- hit tests

TEST_F(PlaceTest, ClicksBesideALineFindItsFirstAndLastNode)
{
    FixedBlock* a = AddBlock(root, {SIZE{6000, 1000}});
    FixedBlock* b = AddBlock(root, {SIZE{6000, 1000}});
    Layout();
    const RECT boxB = b->GetBox(0)->BoxRect();
    const int y = (boxB.top + boxB.bottom) / 2;
    int side = -1;

    EXPECT_EQ(root.HitTest(boxB.left + 10, y, side), b); // inside
    b->asked.clear();
    EXPECT_EQ(root.HitTest(boxB.left - 200, y, side), b);
    EXPECT_EQ(b->asked.back().x, boxB.left + 1);
    b->asked.clear();
    EXPECT_EQ(root.HitTest(boxB.right + 200, y, side), b);
    EXPECT_EQ(b->asked.back().x, boxB.right - 1);
    EXPECT_EQ(root.HitTest(boxB.left + 10, PageTop(1) + 5000, side), nullptr); // below the text
    (void)a;
}

TEST_F(PlaceTest, ChildFromPointAnswersTheBoxAndItsHalf)
{
    AddBlock(root, {SIZE{4000, 1000}});
    FixedBlock* b = AddBlock(root, {SIZE{0, 1000}});
    Layout();
    const RECT r = b->BoxRect();
    int side = -1;
    EXPECT_EQ(root.ChildFromPoint(r.left + 10, r.top + 10, side), b);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(root.ChildFromPoint(r.right - 10, r.top + 10, side), b);
    EXPECT_EQ(side, 1);
    b->m_bHidden = 1;
    EXPECT_EQ(root.ChildFromPoint(r.left + 10, r.top + 10, side), nullptr);
}

TEST_F(PlaceTest, HitTestPageNameBoxesAnswersTheBoxItself)
{
    root.SetPageNameBoxFlag(1, TRUE);
    FixedBlock* nameBox = AddNameBox(root, 1000);
    Layout();
    int side = -1;
    EXPECT_EQ(root.HitTestPageNameBoxes(BodyLeft() + 10, PageTop(1) + 10, side), nameBox);
    EXPECT_EQ(root.HitTestPageNameBoxes(BodyLeft() + 10, PageTop(1) + 5000, side), nullptr);
}

TEST(CEditPrintSearch, FindEmptyFloatTakesTheLastParagraphWithOne)
{
    CEditPrint root;
    auto addParagraph = [&](DWORD kind, std::vector<int> floatChildren) {
        auto* paragraph = kind == kKindEditSentence ? new CEditSentence : new CEditContainer(kind);
        std::vector<CEditFloat*> floats;
        for (int count : floatChildren) {
            auto* block = new CEditFloat(CEditFloat::kSideRight);
            for (int i = 0; i < count; ++i)
                block->AppendChild(new CEditChar(u'x'));
            paragraph->AppendChild(block);
            floats.push_back(block);
        }
        root.AppendChild(paragraph);
        return floats;
    };
    EXPECT_EQ(root.FindEmptyFloat(), nullptr);
    auto first = addParagraph(kKindEditSentence, {0});
    EXPECT_EQ(root.FindEmptyFloat(), first[0]);
    addParagraph(kKindEditSentence, {2});             // none empty enough
    auto third = addParagraph(kKindEditSentence, {3, 1, 0}); // the first with at most one child
    addParagraph(kKindEditGai, {0});                  // not a question paragraph
    EXPECT_EQ(root.FindEmptyFloat(), third[1]);
}

// ---------------------------------------------------------------- dirty flags

TEST(CEditPrintDirty, SetDirtyAllReachesPageNameBoxesAndChildren)
{
    CEditPrint root;
    FixedBlock* nameBox = AddNameBox(root, 100);
    auto* inner = new CEditChar(u'a');
    nameBox->AppendChild(inner);
    FixedBlock* child = AddBlock(root, {SIZE{0, 100}});
    for (CEditNode* node : std::initializer_list<CEditNode*>{&root, nameBox, inner, child})
        node->m_bDirty = 0;
    root.SetDirtyAll(TRUE);
    for (CEditNode* node : std::initializer_list<CEditNode*>{&root, nameBox, inner, child})
        EXPECT_EQ(node->m_bDirty, 1);
}

// ---------------------------------------------------------------- files

TEST(CEditPrintFiles, SetFilePathSplitsThePath)
{
    struct Case {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
    };
    // "表" is 0x95 0x5C in Shift-JIS: its trail byte is no separator.
    const Case cases[] = {
        {"C:\\tests\\week1\\print.prt", "C:", "\\tests\\week1\\", "print", ".prt"},
        {"/home/sensei/print.v1.cab", "", "/home/sensei/", "print.v1", ".cab"},
        {"noext", "", "", "noext", ""},
        {"C:\\表\\表.prt", "C:", "\\表\\", "表", ".prt"},
    };
    CEditPrint root;
    for (const Case& c : cases) {
        root.SetFilePath(c.path);
        EXPECT_STREQ(root.GetFilePath(), c.path);
        EXPECT_STREQ(root.GetDrive(), c.drive) << c.path;
        EXPECT_STREQ(root.GetDirectory(), c.directory) << c.path;
        EXPECT_STREQ(root.GetFileTitle(), c.name) << c.path;
        EXPECT_STREQ(root.GetExtension(), c.extension) << c.path;
    }
}

TEST(CEditPrintFiles, DeletingListedFilesKeepsTheListsAndPassesOverMissingFiles)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("vako-root-files-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    auto touch = [&](const char* name) {
        const fs::path path = folder / name;
        std::ofstream(path) << "x";
        return path;
    };
    const fs::path loaded = touch("picture.png");
    const fs::path side = touch("object.ole");
    const fs::path missing = folder / "gone.png";

    CEditPrint root;
    root.AddLoadedTempFile(loaded.string().c_str());
    root.AddLoadedTempFile(missing.string().c_str());
    root.AddSavedSideFile(side.string().c_str());
    root.DeleteLoadedTempFiles();
    EXPECT_FALSE(fs::exists(loaded));
    EXPECT_TRUE(fs::exists(side));
    EXPECT_EQ(root.GetLoadedTempFiles().size(), 2u);
    root.DeleteSavedSideFiles();
    EXPECT_FALSE(fs::exists(side));
    EXPECT_EQ(root.GetSavedSideFiles().size(), 1u);
    root.ClearSavedSideFiles();
    EXPECT_TRUE(root.GetSavedSideFiles().empty());
    fs::remove_all(folder);
}

} // namespace
