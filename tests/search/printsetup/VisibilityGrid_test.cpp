// The visibility grid on the layout sheet's visibility page: its headings
// and sizes, the three whole-print patterns, the headings' double clicks
// and the rows handed back to the print-format manager.
#include "SheetFixture.h"

#include "grid/CQVCell.h"
#include "grid/CQVHeadings.h"
#include "search/printsetup/CPropSheetFieldConfig.h"

using namespace ruko;

namespace {

class VisibilityGrid : public SheetTest {
protected:
    // Runs the sheet on rows with the visibility page shown; then OK.
    void RunOnRows(std::vector<PartViewRow>& rows, const std::function<void(CPropPageFieldViewPart&)>& act)
    {
        CPropSheetFieldConfig sheet(nullptr);
        sheet.SetShowLayoutPage(FALSE);
        sheet.SetViewRows(rows.data(), int(rows.size()));
        sheet.BuildPages();
        m_dialogs.QueueStep([&](CDialog&) {
            act(dynamic_cast<CPropPageFieldViewPart&>(ShowPage(sheet, 1)));
            vako::ui::ClickDlgItem(sheet, IDOK);
        });
        ASSERT_EQ(sheet.DoModal(), IDOK);
        sheet.GetViewRows(rows.data());
    }
    static std::string CellText(CVisibleGrid& grid, int col, int row)
    {
        CQVCell cell;
        grid.GetCell(col, row, cell);
        return std::string(cell.GetText());
    }
    // The ticks of the grid, row by row: "110 011 ...".
    static std::string Ticks(CVisibleGrid& grid)
    {
        std::string out;
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            for (int col = 0; col < 3; ++col)
                out += grid.IsChecked(col, row) ? "1" : "0";
            out += " ";
        }
        return out;
    }
};

// One main question with two sub-questions, then one alone.
std::vector<PartViewRow> SampleRows()
{
    return {{1, 0, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 0}, {1, 2, 1, 1, 0, 1}, {2, 0, 1, 1, 1, 1}};
}

TEST_F(VisibilityGrid, HeadingsSizesAndTicksComeFromTheRows)
{
    std::vector<PartViewRow> rows = SampleRows();
    RunOnRows(rows, [](CPropPageFieldViewPart& page) {
        CVisibleGrid& grid = page.m_gridHost.Grid();
        ASSERT_TRUE(page.m_gridHost.HasGrid());
        EXPECT_EQ(grid.GetDlgCtrlID(), 1);
        EXPECT_EQ(grid.GetRowCount(), 4);
        EXPECT_EQ(grid.GetColCount(), 3);
        EXPECT_EQ(CellText(grid, -1, -1), "問題");
        EXPECT_EQ(CellText(grid, 0, -1) + "/" + CellText(grid, 1, -1) + "/" + CellText(grid, 2, -1), "解答欄/解答/解説");
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(grid.GetColWidth(col), 48);
        EXPECT_EQ(grid.GetSheetInfo()->m_nSideHdgWidth, 72);
        EXPECT_EQ(CellText(grid, -1, 0), "  大問 1");
        EXPECT_EQ(CellText(grid, -1, 1), "    小問 1");
        EXPECT_EQ(CellText(grid, -1, 2), "    小問 2");
        EXPECT_EQ(CellText(grid, -1, 3), "  大問 2");
        EXPECT_EQ(Ticks(grid), "000 110 101 111 ");
    });
    // Handed back as they were, the question always shown.
    const std::vector<PartViewRow> expected = SampleRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].mainNo, expected[i].mainNo);
        EXPECT_EQ(rows[i].subNo, expected[i].subNo);
        EXPECT_EQ(rows[i].showAnswerField, expected[i].showAnswerField) << i;
        EXPECT_EQ(rows[i].showAnswer, expected[i].showAnswer) << i;
        EXPECT_EQ(rows[i].showExplanation, expected[i].showExplanation) << i;
    }
}

TEST_F(VisibilityGrid, EachButtonAppliesItsPatternToEveryRow)
{
    struct Case {
        UINT button;
        const char* ticks;
    };
    // A main row with sub-questions stays empty; the lone main question
    // shows what the pattern shows.
    const Case cases[] = {
        {IDC_VIEW_FIELDS, "000 100 100 100 "},
        {IDC_VIEW_ANSWERS, "000 010 010 010 "},
        {IDC_VIEW_EXPLANATIONS, "000 011 011 011 "},
    };
    for (const Case& c : cases) {
        std::vector<PartViewRow> rows = SampleRows();
        RunOnRows(rows, [&](CPropPageFieldViewPart& page) {
            vako::ui::ClickDlgItem(page, c.button);
            EXPECT_EQ(Ticks(page.m_gridHost.Grid()), c.ticks) << c.button;
        });
        EXPECT_EQ(rows[1].showAnswerField + rows[1].showAnswer * 10 + rows[1].showExplanation * 100,
                  (c.ticks[4] - '0') + (c.ticks[5] - '0') * 10 + (c.ticks[6] - '0') * 100);
    }
}

TEST_F(VisibilityGrid, DoubleClickingAHeadingTicksItsBoxesThenClearsThem)
{
    std::vector<PartViewRow> rows = SampleRows();
    RunOnRows(rows, [](CPropPageFieldViewPart& page) {
        CVisibleGrid& grid = page.m_gridHost.Grid();
        // "解説": the third column of the top heading.
        auto* top = grid.GetTopHdgWnd();
        top->OnLButtonDblClk(0, CPoint(48 * 2 + 24, 5));
        EXPECT_EQ(Ticks(grid), "001 111 101 111 ");
        top->OnLButtonDblClk(0, CPoint(48 * 2 + 24, 5));
        EXPECT_EQ(Ticks(grid), "000 110 100 110 ");
        // The row heading of 小問 2: its three boxes.
        grid.OnSideHdgDblClick(-1, 2, RECT{}, CPoint(), 0);
        EXPECT_EQ(Ticks(grid), "000 110 111 110 ");
        grid.OnSideHdgDblClick(-1, 2, RECT{}, CPoint(), 0);
        EXPECT_EQ(Ticks(grid), "000 110 000 110 ");
    });
    EXPECT_EQ(rows[2].showAnswerField + rows[2].showAnswer + rows[2].showExplanation, 0);
    EXPECT_EQ(rows[2].showQuestion, 1);
}

TEST_F(VisibilityGrid, RowsOfAPageNeverOpenedStayAsTheCallerHasThem)
{
    CPropSheetFieldConfig sheet(nullptr);
    std::vector<PartViewRow> given = SampleRows();
    sheet.SetViewRows(given.data(), int(given.size()));
    sheet.BuildPages();
    m_dialogs.QueueStep([&](CDialog&) { vako::ui::ClickDlgItem(sheet, IDOK); });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    std::vector<PartViewRow> out(4, PartViewRow{9, 9, 9, 9, 9, 9});
    sheet.GetViewRows(out.data());
    EXPECT_EQ(out[0].mainNo, 9);
    EXPECT_EQ(sheet.GetViewRowCount(), 4);
}

} // namespace
