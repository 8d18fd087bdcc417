// The control's counting, sizing and moving, without a window: window calls
// do nothing before Create.
#include "grid/CQVCtrl.h"
#include "grid/CQVScrollBars.h"
#include "platform/qt/GuiApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the hooks in order, and can refuse moves or add rows.
class RecordingGrid : public CQVCtrl {
public:
    std::vector<std::string> log;
    int allowMove = 1;
    int allowScroll = 1;
    int rowsToAdd = 0;

    void Note(const std::string& what) { log.push_back(what); }
    static std::string Args(std::initializer_list<int> values)
    {
        std::string text;
        for (int v : values)
            text += (text.empty() ? "" : ",") + std::to_string(v);
        return text;
    }
    int CanMoveCurrentCell(int oc, int orow, int nc, int nr) override
    {
        Note("CanMove " + Args({oc, orow, nc, nr}));
        return allowMove;
    }
    int CanScrollView(int ol, int ot, int nl, int nt) override
    {
        Note("CanScroll " + Args({ol, ot, nl, nt}));
        return allowScroll;
    }
    void OnNeedMoreRows(int count, int missing, int reserved) override
    {
        Note("NeedMoreRows " + Args({count, missing, reserved}));
        if (rowsToAdd > 0)
            SetRowCount(count + rowsToAdd, 0);
    }
    void OnCurrentColChanged(int o, int n) override { Note("ColChanged " + Args({o, n})); }
    void OnCurrentRowChanged(int o, int n) override { Note("RowChanged " + Args({o, n})); }
    void OnCurrentCellChanged(int oc, int nc, int orow, int nr) override
    {
        Note("CellChanged " + Args({oc, nc, orow, nr}));
    }
    void OnLeftColChanged(int o, int n) override { Note("LeftChanged " + Args({o, n})); }
    void OnTopRowChanged(int o, int n) override { Note("TopChanged " + Args({o, n})); }
};

class GridControl : public ::testing::Test {
protected:
    void SetUp() override { vako::qt::EnsureWidgetApplication(); }
    // A sheet of cols × rows with a cell area of the given size.
    void Shape(int cols, int rows, int width, int height)
    {
        grid.SetColCount(cols, 0);
        grid.SetRowCount(rows, 0);
        grid.GetSheetInfo()->m_nGridWidth = width;
        grid.GetSheetInfo()->m_nGridHeight = height;
        grid.CalcMaxTopRow();
        grid.CalcMaxLeftCol();
        grid.log.clear();
    }
    RecordingGrid grid;
};

TEST_F(GridControl, NewSheetStartsEmptyWithItsDefaults)
{
    const CQVGridInfo& info = *grid.GetSheetInfo();
    EXPECT_EQ(grid.GetColCount(), 0);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(info.m_nDefColWidth, 75);
    EXPECT_EQ(info.m_nDefRowHeight, 20);
    EXPECT_EQ(info.m_nTopHdgHeight, 20);
    EXPECT_EQ(info.m_nSideHdgWidth, 40);
    EXPECT_EQ(info.SideHdgColWidth(-1), 25);
    EXPECT_EQ(grid.GetCurrentCol(), -1);
    EXPECT_EQ(grid.GetCurrentRow(), -1);
    EXPECT_EQ(grid.GetCellType(1)->GetName(), std::string("Standard CheckBox Type"));
    EXPECT_EQ(grid.GetCellType(0)->GetName(), std::string("Normal Cell Type (default)"));
    EXPECT_EQ(grid.GetCellType(7), grid.GetCellType(0));
}

TEST_F(GridControl, LimitsOfCountsAndSizes)
{
    EXPECT_EQ(grid.SetColCount(32001), 1);
    EXPECT_EQ(grid.SetColCount(-1), 1);
    EXPECT_EQ(grid.SetRowCount(-1), 1);
    EXPECT_EQ(grid.SetDefRowHeight(0), 1);
    EXPECT_EQ(grid.SetDefRowHeight(1025), 1);
    EXPECT_EQ(grid.SetDefColWidth(-1), 1);
    EXPECT_EQ(grid.SetDefColWidth(0), 0);
    EXPECT_EQ(grid.SetTopHdgHeight(1025), 1);
    EXPECT_EQ(grid.SetSideHdgWidth(-1), 1);
    EXPECT_EQ(grid.SetTopHdgRowHeight(0, 10), 1);
    EXPECT_EQ(grid.SetTopHdgRowHeight(-2, 10), 1);
    EXPECT_EQ(grid.SetTopHdgRowHeight(-1, 1025), 2);
    EXPECT_EQ(grid.SetDefFont(nullptr), 1);
    EXPECT_EQ(grid.SetSheetCount(0), 1);
    EXPECT_EQ(grid.SetSheetCount(1025), 1);
    grid.SetColCount(3, 0);
    EXPECT_EQ(grid.LockColumns(4), 1);
    EXPECT_EQ(grid.LockColumns(-1), 1);
    EXPECT_EQ(grid.SetColWidth(-1, 30), 1);
    EXPECT_EQ(grid.GetSheetInfo()->SideHdgColWidth(-1), 30);
    EXPECT_EQ(grid.SetColWidth(3, 10), 1);
    EXPECT_EQ(grid.GetColWidth(3), 1);
    EXPECT_EQ(grid.SetColWidth(2, 10), 0);
    EXPECT_EQ(grid.GetColWidth(2), 10);
}

TEST_F(GridControl, FirstCountsMoveToTheFirstCellTellingMinusOne)
{
    grid.SetColCount(3, 0);
    grid.SetRowCount(2, 0);
    EXPECT_EQ(grid.GetCurrentCol(), 0);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    const std::vector<std::string> expected = {
        "CanMove -1,-1,0,-1", "ColChanged -1,0",   "CellChanged -1,0,-1,-1",
        "CanMove 0,-1,0,0",   "RowChanged -1,0",   "CellChanged 0,0,-1,0",
    };
    EXPECT_EQ(grid.log, expected);
}

TEST_F(GridControl, ApplyMovesTellsTheOwnerInOrder)
{
    Shape(10, 10, 300, 100);
    EXPECT_EQ(grid.GotoCell(9, 9), 0);
    const std::vector<std::string> expected = {
        "CanMove 0,0,9,9",      "ColChanged 0,9",  "RowChanged 0,9",
        "CellChanged 0,9,0,9", "LeftChanged 0,6", "TopChanged 0,5",
    };
    EXPECT_EQ(grid.log, expected);
    EXPECT_EQ(grid.GetLeftCol(), 6);
    EXPECT_EQ(grid.GetTopRow(), 5);
}

TEST_F(GridControl, RefusedMoveKeepsTheCurrentCellAndTellsNobody)
{
    Shape(4, 4, 300, 100);
    grid.allowMove = 0;
    EXPECT_EQ(grid.GotoCell(2, 2), 2);
    EXPECT_EQ(grid.GetCurrentCol(), 0);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    EXPECT_EQ(grid.log, std::vector<std::string>{"CanMove 0,0,2,2"});
    grid.allowMove = 1;
    grid.allowScroll = 0;
    Shape(4, 40, 300, 100);
    EXPECT_EQ(grid.SetTopRow(10), 2);
    EXPECT_EQ(grid.GetTopRow(), 0);
}

TEST_F(GridControl, MovingPastTheLastRowAsksForRows)
{
    Shape(2, 10, 300, 100);
    grid.GotoRow(9);
    grid.log.clear();
    // Already on the last row: refused, and nobody but the row hook hears.
    EXPECT_EQ(grid.GotoRow(15), 1);
    EXPECT_EQ(grid.log, std::vector<std::string>{"NeedMoreRows 10,6,0"});

    grid.GotoRow(0);
    grid.log.clear();
    EXPECT_EQ(grid.GotoRow(15), 0);
    EXPECT_EQ(grid.log.front(), "NeedMoreRows 10,6,0");
    EXPECT_EQ(grid.GetCurrentRow(), 9);

    // Rows the owner adds let the move reach the new last row.
    grid.GotoRow(0);
    grid.rowsToAdd = 3;
    EXPECT_EQ(grid.GotoRow(15), 0);
    EXPECT_EQ(grid.GetRowCount(), 13);
    EXPECT_EQ(grid.GetCurrentRow(), 12);
}

TEST_F(GridControl, LastOriginAndPageScrolls)
{
    // 10 rows of 20 in 100 pixels; 10 columns of 75 in 300 pixels.
    Shape(10, 10, 300, 100);
    EXPECT_EQ(grid.GetSheetInfo()->m_nLastTopRow, 5);
    EXPECT_EQ(grid.GetSheetInfo()->m_nLastLeftCol, 6);
    EXPECT_EQ(grid.ScrollRows(QVMOVE_PAGEFORWARD), 0);
    EXPECT_EQ(grid.GetTopRow(), 5);
    EXPECT_EQ(grid.ScrollCols(QVMOVE_PAGEFORWARD), 0);
    EXPECT_EQ(grid.GetLeftCol(), 5);
    EXPECT_EQ(grid.ScrollCols(QVMOVE_LAST), 0);
    EXPECT_EQ(grid.GetLeftCol(), 6);
    EXPECT_EQ(grid.ScrollRows(QVMOVE_FIRST), 0);
    EXPECT_EQ(grid.GetTopRow(), 0);
    // Page Down moves the current row by the rows that fit wholly.
    EXPECT_EQ(grid.MoveCurrentRow(QVMOVE_PAGEFORWARD), 0);
    EXPECT_EQ(grid.GetCurrentRow(), 5);
    EXPECT_EQ(grid.MoveCurrentRow(9), 0);  // unknown code: nothing
    EXPECT_EQ(grid.GetCurrentRow(), 5);
}

TEST_F(GridControl, CellFromPointFollowsDisplayOrder)
{
    Shape(10, 10, 300, 100);
    grid.LockColumns(1);
    grid.SetLeftCol(3);
    int col = 0, row = 0;
    RECT rect{};
    ASSERT_EQ(grid.CellFromPoint(80, 25, &col, &row, &rect), 0);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(rect.left, 75);
    EXPECT_EQ(rect.right, 150);
    EXPECT_EQ(rect.top, 20);
    ASSERT_EQ(grid.CellFromPoint(10, 5, &col, &row, &rect), 0);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(grid.CellFromPoint(-1, 5, &col, &row, &rect), 1);
    EXPECT_EQ(grid.CellFromPoint(301, 5, &col, &row, &rect), 1);
    // Past the last column, inside the cell area: no cell.
    RecordingGrid narrow;
    narrow.SetColCount(2, 0);
    narrow.SetRowCount(2, 0);
    narrow.GetSheetInfo()->m_nGridWidth = 300;
    narrow.GetSheetInfo()->m_nGridHeight = 100;
    EXPECT_EQ(narrow.CellFromPoint(200, 5, &col, &row, &rect), 1);
    EXPECT_EQ(col, -1);
}

TEST_F(GridControl, LockingKeepsColumnsAndReducingTheCountUnlocksFirst)
{
    Shape(5, 5, 300, 100);
    EXPECT_EQ(grid.LockColumns(3), 0);
    EXPECT_EQ(grid.GetSheetInfo()->m_nLockedWidth, 225);
    EXPECT_EQ(grid.GetLeftCol(), 3);
    grid.SetColCount(2, 0);
    EXPECT_EQ(grid.GetSheetInfo()->m_nLockedCols, 1);
    EXPECT_EQ(grid.GetSheetInfo()->m_nLockedWidth, 75);
    // Emptied: nothing stays locked, nothing is summed past the table.
    grid.LockRows(2);
    grid.SetColCount(0, 0);
    grid.SetRowCount(0, 0);
    EXPECT_EQ(grid.GetSheetInfo()->m_nLockedCols, 0);
    EXPECT_EQ(grid.GetSheetInfo()->m_nLockedWidth, 0);
    EXPECT_EQ(grid.GetSheetInfo()->m_nLockedRows, 0);
    EXPECT_EQ(grid.GetSheetInfo()->m_nLockedHeight, 0);
    EXPECT_EQ(grid.GetCurrentCol(), -1);
    EXPECT_EQ(grid.GetCurrentRow(), -1);
}

TEST_F(GridControl, ManyRowsMakeHeightsUniform)
{
    grid.SetColCount(1, 0);
    grid.SetRowCount(10, 0);
    grid.SetRowHeight(3, 40);
    EXPECT_EQ(grid.GetRowHeight(3), 40);
    grid.SetRowCount(64001, 0);
    EXPECT_EQ(grid.GetSheetInfo()->m_bUniformRowHeight, 1);
    EXPECT_EQ(grid.GetRowHeight(3), 20);
    grid.SetRowHeight(5, 30);
    EXPECT_EQ(grid.GetRowHeight(0), 30);
    EXPECT_EQ(grid.GetRowHeight(64000), 30);
    EXPECT_EQ(grid.GetRowHeight(64001), 0);
}

TEST_F(GridControl, HeadingBandsScaleAndAnEmptyBandGoesToTheLeadingOne)
{
    EXPECT_EQ(grid.SetSideHdgWidth(80), 0);
    EXPECT_EQ(grid.GetSheetInfo()->SideHdgColWidth(-1), 80);  // the only column takes the band
    EXPECT_EQ(grid.SetSideHdgColWidth(-1, 0), 0);             // one column: the band follows
    EXPECT_EQ(grid.GetSheetInfo()->m_nSideHdgWidth, 0);
    EXPECT_EQ(grid.SetSideHdgWidth(60), 0);
    EXPECT_EQ(grid.GetSheetInfo()->SideHdgColWidth(-1), 60);
    grid.SetTopHdgRowHeight(-1, 0);
    EXPECT_EQ(grid.SetTopHdgHeight(30), 0);
    EXPECT_EQ(grid.GetSheetInfo()->TopHdgRowHeight(-1), 30);
}

TEST_F(GridControl, CellsReadWithDefaultsAndStayBeyondTheCount)
{
    grid.SetColCount(2, 0);
    grid.SetRowCount(2, 0);
    CQVCell cell;
    cell.SetText("x");
    EXPECT_EQ(grid.SetCell(1, 1, cell), 0);
    EXPECT_EQ(grid.SetCell(2, 0, cell), 1);  // beyond the columns: nothing stored
    CQVCell read;
    EXPECT_EQ(grid.GetCell(2, 0, read), 1);
    EXPECT_EQ(grid.GetCell(1, 0, read), 1);
    EXPECT_EQ(grid.GetCell(1, 1, read), 0);
    EXPECT_STREQ(read.GetText(), "x");

    CQVCell heading;
    heading.SetText("head");
    grid.SetCell(-1, -1, heading);
    grid.GetCellWithDefaults(-1, -1, read);
    EXPECT_STREQ(read.GetText(), "head");
    EXPECT_EQ(read.GetBorder(), QVBORDER_RAISED);
    EXPECT_EQ(read.GetAlignment(), 0x24);

    // Rows beyond the count read only the defaults; shrinking keeps cells.
    grid.SetRowCount(1, 0);
    grid.GetCellWithDefaults(1, 1, read);
    EXPECT_EQ(read.HasAttribute(QVCELL_TEXT), 0);
    grid.SetRowCount(2, 0);
    grid.GetCellWithDefaults(1, 1, read);
    EXPECT_STREQ(read.GetText(), "x");
}

TEST_F(GridControl, SheetsKeepTheirOwnCountsAndSwitchBeforeDeleting)
{
    grid.SetColCount(3, 0);
    EXPECT_EQ(grid.SetSheetCount(3), 0);
    EXPECT_EQ(grid.SetSheet(2, 0), 0);
    EXPECT_EQ(grid.GetColCount(), 0);
    grid.SetColCount(7, 0);
    EXPECT_EQ(grid.SetSheetCount(2), 0);
    EXPECT_EQ(grid.GetSheet(), 1);
    EXPECT_EQ(grid.GetColCount(), 0);
    EXPECT_EQ(grid.SetSheet(0), 0);
    EXPECT_EQ(grid.GetColCount(), 3);
    EXPECT_EQ(grid.SetSheet(2), 1);
}

TEST_F(GridControl, VerticalBarOfFiftyThousandRowsHasFractionalFactors)
{
    Shape(2, 50000, 300, 100);
    auto* bar = grid.GetVScrollWnd();
    bar->UpdateBar();
    const int lastTop = grid.GetSheetInfo()->m_nLastTopRow;
    EXPECT_EQ(lastTop, 49995);
    EXPECT_EQ(bar->m_nMin, 0);
    EXPECT_EQ(bar->m_nMax, 1000);
    EXPECT_EQ(bar->m_nPage, 1);
    EXPECT_DOUBLE_EQ(bar->m_dPosPerRow, 1000.0 / 49995);
    EXPECT_DOUBLE_EQ(bar->m_dRowsPerPos, 49.995);
    bar->OnScroll(SB_THUMBPOSITION, 500);
    EXPECT_EQ(grid.GetTopRow(), 24997);
    EXPECT_EQ(bar->m_nPos, int(24997 * (1000.0 / 49995)));
}

TEST_F(GridControl, HorizontalBarPageSurvivesAZeroDefaultWidth)
{
    grid.SetDefColWidth(0);
    Shape(10, 2, 300, 100);
    auto* bar = grid.GetHScrollWnd();
    bar->UpdateBar();
    EXPECT_EQ(bar->m_nPage, 1);
}

} // namespace
