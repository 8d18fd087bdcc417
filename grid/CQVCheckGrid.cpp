#include "grid/CQVCheckGrid.h"

#include "grid/CQVCell.h"

namespace {
constexpr int kCheckBoxType = 1;
}

BOOL CQVCheckGrid::IsChecked(int col, int row)
{
    CQVCell cell;
    GetCell(col, row, cell);
    return cell.GetBool();
}

void CQVCheckGrid::SetChecked(int col, int row, BOOL on)
{
    CQVCell cell;
    GetCell(col, row, cell);
    cell.SetText(on ? "1" : "0");
    SetCell(col, row, cell);
    RedrawCell(col, row);
}

void CQVCheckGrid::SetCheckCell(int col, int row, BOOL on)
{
    CQVCell cell;
    GetCell(col, row, cell);
    cell.SetCellType(kCheckBoxType);
    cell.SetText(on ? "1" : "0");
    SetCell(col, row, cell);
}

void CQVCheckGrid::ToggleColumn(int col)
{
    if (col < 0 || col >= GetColCount())
        return;
    bool all = true;
    for (int row = 0; row < GetRowCount(); ++row)
        all = all && IsChecked(col, row);
    for (int row = 0; row < GetRowCount(); ++row)
        SetChecked(col, row, all ? FALSE : TRUE);
}

void CQVCheckGrid::ToggleRow(int row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    bool all = true;
    for (int col = 0; col < GetColCount(); ++col)
        all = all && IsChecked(col, row);
    for (int col = 0; col < GetColCount(); ++col)
        SetChecked(col, row, all ? FALSE : TRUE);
}

void CQVCheckGrid::SetHeadings(CFont* font, const char* corner, const std::vector<const char*>& columns, int width)
{
    CQVCell cell;
    GetCell(-1, -1, cell);
    cell.SetText(corner);
    cell.SetFont(font);
    SetCell(-1, -1, cell);
    for (int col = 0; col < int(columns.size()); ++col) {
        GetCell(col, -1, cell);
        cell.SetText(columns[size_t(col)]);
        SetCell(col, -1, cell);
        SetColWidth(col, width);
    }
}
