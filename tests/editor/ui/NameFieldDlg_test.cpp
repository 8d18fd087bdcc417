// The name field dialog's grid: headings, toggles, pictures and the flags
// it gives back.
#include "DialogFixture.h"

#include "editor/ui/CNameFieldDlg.h"
#include "grid/CQVCell.h"

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace name_field_dlg_tests {

namespace {

std::vector<int> Boxes(CNameFieldGrid& grid)
{
    std::vector<int> on;
    for (int i = 0; i < grid.GetRowCount(); ++i) {
        CQVCell cell;
        grid.GetCell(0, i, cell);
        on.push_back(cell.GetBool());
    }
    return on;
}

CBitmap* Picture(CNameFieldGrid& grid, int row)
{
    CQVCell cell;
    grid.GetCell(1, row, cell);
    return cell.GetBitmap();
}

} // namespace

TEST_F(DialogTest, NameFieldGridTogglesPagesWithTheirPictures)
{
    CNameFieldDlg dialog;
    dialog.m_grid.m_nPageCount = 3;
    dialog.m_grid.m_flags = {7, 0, 0};  // any non-zero flag comes back as 1
    std::vector<std::vector<int>> seen;
    int result = Run<CNameFieldDlg>(dialog, [&](CNameFieldDlg& d) {
        CNameFieldGrid& grid = d.m_grid;
        EXPECT_EQ(grid.GetColWidth(1), 99);
        EXPECT_EQ(grid.GetRowHeight(0), 113);
        CQVCell corner;
        grid.GetCell(-1, -1, corner);
        EXPECT_EQ(corner.GetText(), CString("ページ"));
        seen.push_back(Boxes(grid));
        grid.OnTopHdgDblClick(0, -1, RECT{}, CPoint(), 0);  // some on: all on
        seen.push_back(Boxes(grid));
        grid.OnTopHdgDblClick(0, -1, RECT{}, CPoint(), 0);  // all on: all off
        seen.push_back(Boxes(grid));
        grid.OnTopHdgDblClick(1, -1, RECT{}, CPoint(), 0);  // the picture column does nothing
        seen.push_back(Boxes(grid));
        grid.OnSideHdgDblClick(-1, 0, RECT{}, CPoint(), 0);
        grid.OnSideHdgDblClick(-1, 2, RECT{}, CPoint(), 0);
        seen.push_back(Boxes(grid));
        // The pictures follow: pages 1 and 3 show the box, page 2 not.
        EXPECT_NE(Picture(grid, 0), nullptr);
        EXPECT_EQ(Picture(grid, 0), Picture(grid, 2));
        EXPECT_NE(Picture(grid, 0), Picture(grid, 1));
        vako::ui::ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{
                        {1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1, 0, 1}}));
    EXPECT_EQ(dialog.m_grid.m_flags, (std::vector<int>{1, 0, 1}));

    CNameFieldDlg cancelled;
    cancelled.m_grid.m_nPageCount = 1;
    cancelled.m_grid.m_flags = {5};
    Run<CNameFieldDlg>(cancelled, [](CNameFieldDlg& d) {
        d.m_grid.OnSideHdgDblClick(-1, 0, RECT{}, CPoint(), 0);
        vako::ui::ClickDlgItem(d, IDCANCEL);
    });
    EXPECT_EQ(cancelled.m_grid.m_flags, std::vector<int>{5});
}

TEST_F(DialogTest, NameFieldPictureFollowsAClickedBox)
{
    CNameFieldDlg dialog;
    dialog.m_grid.m_nPageCount = 2;
    dialog.m_grid.m_flags = {0, 0};
    CBitmap* before = nullptr;
    CBitmap* after = nullptr;
    Run<CNameFieldDlg>(dialog, [&](CNameFieldDlg& d) {
        CNameFieldGrid& grid = d.m_grid;
        CQVCell cell;
        grid.GetCell(1, 0, cell);
        before = cell.GetBitmap();
        grid.GetCell(0, 0, cell);
        cell.SetText("1");  // the box toggled, as the release does
        grid.SetCell(0, 0, cell);
        grid.OnCellLButton(0, 0, 0, RECT{}, CPoint(), 1);
        grid.GetCell(1, 0, cell);
        after = cell.GetBitmap();
        vako::ui::ClickDlgItem(d, IDOK);
    });
    EXPECT_NE(before, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(dialog.m_grid.m_flags, (std::vector<int>{1, 0}));
}

} // namespace name_field_dlg_tests
