// The current cell and the view origin of the grid control: moves, their
// range checks and vetoes, scrolling, and the one place that tells the
// owner what changed.
#include "grid/CQVCtrl.h"

#include "grid/CQVGrid.h"
#include "grid/CQVHeadings.h"
#include "grid/CQVScrollBars.h"

#include <algorithm>

int CQVCtrl::DisplayColCount() const
{
    const CQVGridInfo& info = *m_pInfo;
    return info.m_nLockedCols + std::max(0, info.m_nColCount - info.m_nLeftCol);
}

int CQVCtrl::DisplayRowCount() const
{
    const CQVGridInfo& info = *m_pInfo;
    return info.m_nLockedRows + std::max(0, info.m_nRowCount - info.m_nTopRow);
}

int CQVCtrl::DisplayCol(int position) const
{
    const CQVGridInfo& info = *m_pInfo;
    return position < info.m_nLockedCols ? position : info.m_nLeftCol + position - info.m_nLockedCols;
}

int CQVCtrl::DisplayRow(int position) const
{
    const CQVGridInfo& info = *m_pInfo;
    return position < info.m_nLockedRows ? position : info.m_nTopRow + position - info.m_nLockedRows;
}

int CQVCtrl::PageRowHeight(int row) const
{
    if (row < 0 || row >= m_pInfo->m_nRowCount)
        return m_pInfo->m_nDefRowHeight;
    return m_pInfo->RowHeight(row);
}

int CQVCtrl::PageColWidth(int col) const
{
    if (col < 0 || col >= m_pInfo->m_nColCount)
        return m_pInfo->m_nDefColWidth;
    return m_pInfo->ColWidth(col);
}

// ---- range checks -------------------------------------------------------------

int CQVCtrl::ColumnTarget(int col, int* target)
{
    const CQVGridInfo& info = *m_pInfo;
    if (col >= info.m_nColCount) {
        if (info.m_nCurCol == info.m_nColCount - 1)
            return 1;
        col = info.m_nColCount - 1;
    }
    *target = std::max(col, 0);
    return 0;
}

int CQVCtrl::RowTarget(int row, int* target)
{
    CQVGridInfo& info = *m_pInfo;
    if (row >= info.m_nRowCount) {
        OnNeedMoreRows(info.m_nRowCount, row - info.m_nRowCount + 1, 0);
        if (row >= m_pInfo->m_nRowCount) {
            if (m_pInfo->m_nCurRow == m_pInfo->m_nRowCount - 1)
                return 1;
            row = m_pInfo->m_nRowCount - 1;
        }
    }
    *target = std::max(row, 0);
    return 0;
}

// ---- moves of the current cell ------------------------------------------------

int CQVCtrl::GotoCol(int col)
{
    CQVGridInfo& info = *m_pInfo;
    if (col == info.m_nCurCol)
        return 0;
    int target = 0;
    if (ColumnTarget(col, &target))
        return 1;
    if (info.m_store->CanMove(info.m_nCurCol, info.m_nCurRow, target, info.m_nCurRow) != 1)
        return 2;
    if (!CanMoveCurrentCell(info.m_nCurCol, info.m_nCurRow, target, info.m_nCurRow))
        return 2;
    info.m_nCurCol = target;
    EnsureCurrentColVisible();
    ApplyMoves();
    return 0;
}

int CQVCtrl::GotoRow(int row)
{
    if (row == m_pInfo->m_nCurRow)
        return 0;
    int target = 0;
    if (RowTarget(row, &target))
        return 1;
    CQVGridInfo& info = *m_pInfo;
    if (!CanMoveCurrentCell(info.m_nCurCol, info.m_nCurRow, info.m_nCurCol, target))
        return 2;
    info.m_nCurRow = target;
    EnsureCurrentRowVisible();
    ApplyMoves();
    return 0;
}

int CQVCtrl::GotoCell(int col, int row)
{
    if (col == m_pInfo->m_nCurCol && row == m_pInfo->m_nCurRow)
        return 0;
    int target = 0;
    if (RowTarget(row, &target))
        return 1;
    CQVGridInfo& info = *m_pInfo;
    if (info.m_store->CanMove(info.m_nCurCol, info.m_nCurRow, col, target) != 1)
        return 2;
    if (!CanMoveCurrentCell(info.m_nCurCol, info.m_nCurRow, col, target))
        return 2;
    info.m_nCurCol = col;
    info.m_nCurRow = target;
    EnsureCurrentColVisible();
    EnsureCurrentRowVisible();
    ApplyMoves();
    return 0;
}

// ---- scrolling ---------------------------------------------------------------

int CQVCtrl::SetTopRow(int row)
{
    CQVGridInfo& info = *m_pInfo;
    if (row == info.m_nTopRow)
        return 0;
    row = std::max(info.m_nLockedRows, std::min(row, info.m_nLastTopRow));
    if (!CanScrollView(info.m_nLeftCol, info.m_nTopRow, info.m_nLeftCol, row))
        return 2;
    info.m_nTopRow = row;
    ApplyMoves();
    return 0;
}

int CQVCtrl::SetLeftCol(int col)
{
    CQVGridInfo& info = *m_pInfo;
    if (col == info.m_nLeftCol)
        return 0;
    col = std::max(info.m_nLockedCols, std::min(col, info.m_nLastLeftCol));
    if (!CanScrollView(info.m_nLeftCol, info.m_nTopRow, col, info.m_nTopRow))
        return 2;
    if (col != info.m_nLeftCol) {
        info.m_nLeftCol = col;
        ApplyMoves();
    }
    return 0;
}

// ---- relative moves -------------------------------------------------------------

int CQVCtrl::PageBackRows(int start) const
{
    int space = m_pInfo->m_nGridHeight - m_pInfo->m_nLockedHeight;
    int n = start;
    while (space >= 0) {
        space -= PageRowHeight(n);
        n -= 1;
        if (space < PageRowHeight(n))
            break;
    }
    return n;
}

int CQVCtrl::PageForwardRows(int start) const
{
    int space = m_pInfo->m_nGridHeight - m_pInfo->m_nLockedHeight;
    int i = start;
    while (space >= 0) {
        space -= PageRowHeight(i);
        i += 1;
        if (space < PageRowHeight(i))
            break;
    }
    return i;
}

int CQVCtrl::PageBackCols(int start) const
{
    int space = m_pInfo->m_nGridWidth - m_pInfo->m_nLockedWidth;
    int n = start;
    while (space >= 0) {
        space -= PageColWidth(n);
        n -= 1;
    }
    return n;
}

int CQVCtrl::PageForwardCols(int start) const
{
    int space = m_pInfo->m_nGridWidth - m_pInfo->m_nLockedWidth;
    int i = start;
    while (space >= 0) {
        space -= PageColWidth(i);
        i += 1;
    }
    return i;
}

int CQVCtrl::MoveCurrentRow(int how)
{
    const CQVGridInfo& info = *m_pInfo;
    switch (how) {
    case QVMOVE_BACK: return GotoRow(info.m_nCurRow - 1);
    case QVMOVE_FORWARD: return GotoRow(info.m_nCurRow + 1);
    case QVMOVE_PAGEBACK: return GotoRow(PageBackRows(info.m_nCurRow));
    case QVMOVE_PAGEFORWARD: return GotoRow(PageForwardRows(info.m_nCurRow));
    case QVMOVE_FIRST: return GotoRow(0);
    case QVMOVE_LAST: return GotoRow(info.m_nRowCount - 1);
    default: return 0;
    }
}

int CQVCtrl::MoveCurrentCol(int how)
{
    const CQVGridInfo& info = *m_pInfo;
    switch (how) {
    case QVMOVE_BACK: return GotoCol(info.m_nCurCol - 1);
    case QVMOVE_FORWARD: return GotoCol(info.m_nCurCol + 1);
    case QVMOVE_PAGEBACK: return GotoCol(PageBackCols(info.m_nCurCol));
    case QVMOVE_PAGEFORWARD: return GotoCol(PageForwardCols(info.m_nCurCol));
    case QVMOVE_FIRST: return GotoCol(0);
    case QVMOVE_LAST: return GotoCol(info.m_nColCount - 1);
    default: return 0;
    }
}

int CQVCtrl::ScrollRows(int how)
{
    const CQVGridInfo& info = *m_pInfo;
    switch (how) {
    case QVMOVE_BACK: return SetTopRow(info.m_nTopRow - 1);
    case QVMOVE_FORWARD: return SetTopRow(info.m_nTopRow + 1);
    case QVMOVE_PAGEBACK: return SetTopRow(PageBackRows(info.m_nTopRow));
    case QVMOVE_PAGEFORWARD: return SetTopRow(PageForwardRows(info.m_nTopRow));
    case QVMOVE_FIRST: return SetTopRow(0);
    case QVMOVE_LAST: return SetTopRow(info.m_nRowCount - 1);
    default: return 0;
    }
}

int CQVCtrl::ScrollCols(int how)
{
    const CQVGridInfo& info = *m_pInfo;
    switch (how) {
    case QVMOVE_BACK: return SetLeftCol(info.m_nLeftCol - 1);
    case QVMOVE_FORWARD: return SetLeftCol(info.m_nLeftCol + 1);
    case QVMOVE_PAGEBACK: return SetLeftCol(PageBackCols(info.m_nLeftCol));
    case QVMOVE_PAGEFORWARD: return SetLeftCol(PageForwardCols(info.m_nLeftCol));
    case QVMOVE_FIRST: return SetLeftCol(0);
    case QVMOVE_LAST: return SetLeftCol(info.m_nColCount - 1);
    default: return 0;
    }
}

// ---- the largest origin and keeping the current cell in view ------------------

void CQVCtrl::CalcMaxTopRow()
{
    CQVGridInfo& info = *m_pInfo;
    const int oldLast = info.m_nLastTopRow;
    int space = info.m_nGridHeight - info.m_nLockedHeight;
    int last = info.m_nLockedRows;
    // Uniform heights make the walk a division (sheets of many rows).
    if (info.m_bUniformRowHeight && info.m_nDefRowHeight > 0) {
        const int fit = space / info.m_nDefRowHeight;
        if (static_cast<long long>(info.m_nRowCount) * info.m_nDefRowHeight > space)
            last = std::min(info.m_nRowCount - fit, info.m_nRowCount - 1);
    } else {
        for (int n = info.m_nRowCount; n >= 0;) {
            space -= n == info.m_nRowCount ? 0 : info.RowHeight(n);
            n -= 1;
            if (space < 0) {
                last = std::min(n + 2, info.m_nRowCount - 1);
                break;
            }
        }
    }
    info.m_nLastTopRow = std::max(last, info.m_nLockedRows);
    info.m_nTopRow = std::min(std::max(info.m_nTopRow, info.m_nLockedRows), info.m_nLastTopRow);
    if ((oldLast == 0) != (info.m_nLastTopRow == 0))
        AdjustLayout();
}

void CQVCtrl::CalcMaxLeftCol()
{
    CQVGridInfo& info = *m_pInfo;
    int space = info.m_nGridWidth - info.m_nLockedWidth;
    int last = info.m_nLockedCols;
    for (int n = info.m_nColCount; n >= 0;) {
        space -= n == info.m_nColCount ? 0 : info.ColWidth(n);
        n -= 1;
        if (space < 0) {
            last = std::min(n + 2, info.m_nColCount - 1);
            break;
        }
    }
    info.m_nLastLeftCol = std::max(last, info.m_nLockedCols);
    info.m_nLeftCol = std::min(std::max(info.m_nLeftCol, info.m_nLockedCols), info.m_nLastLeftCol);
}

void CQVCtrl::EnsureCurrentRowVisible()
{
    CQVGridInfo& info = *m_pInfo;
    const int current = info.m_nCurRow;
    if (current < info.m_nTopRow) {
        info.m_nTopRow = std::max(current, info.m_nLockedRows);
        return;
    }
    if (info.m_nTopRow == current)
        return;
    int space = info.m_nGridHeight - info.m_nLockedHeight;
    if (info.m_bUniformRowHeight && info.m_nDefRowHeight > 0) {
        // A row taller than the area still shows itself, not the next one.
        info.m_nTopRow = std::max(info.m_nTopRow, std::min(current, current - space / info.m_nDefRowHeight + 1));
        return;
    }
    for (int i = current; i >= info.m_nTopRow; --i) {
        space -= info.RowHeight(i);
        if (space < 0) {
            info.m_nTopRow = std::min(i + 1, current);
            return;
        }
    }
}

void CQVCtrl::EnsureCurrentColVisible()
{
    CQVGridInfo& info = *m_pInfo;
    const int current = info.m_nCurCol;
    if (current < info.m_nLeftCol) {
        info.m_nLeftCol = std::max(current, info.m_nLockedCols);
        return;
    }
    if (info.m_nLeftCol == current)
        return;
    int space = info.m_nGridWidth - info.m_nLockedWidth;
    for (int i = current; i >= info.m_nLeftCol; --i) {
        space -= info.ColWidth(i);
        if (space < 0 && i < info.m_nLastLeftCol) {
            info.m_nLeftCol = std::min(i + 1, current);
            return;
        }
    }
}

int CQVCtrl::CellFromPoint(int x, int y, int* col, int* row, RECT* rect) const
{
    const CQVGridInfo& info = *m_pInfo;
    *col = -1;
    *row = -1;
    if (x < 0 || x > info.m_nGridWidth || y < 0 || y > info.m_nGridHeight)
        return 1;
    RECT cell{};
    int left = 0;
    for (int p = 0, n = DisplayColCount(); p < n; ++p) {
        const int c = DisplayCol(p), right = left + info.ColWidth(c);
        if (right > x) {
            *col = c;
            cell.left = left;
            cell.right = right;
            break;
        }
        left = right;
    }
    int top = 0;
    for (int p = 0, n = DisplayRowCount(); p < n && top <= y; ++p) {
        const int r = DisplayRow(p), bottom = top + info.RowHeight(r);
        if (bottom > y) {
            *row = r;
            cell.top = top;
            cell.bottom = bottom;
            break;
        }
        top = bottom;
    }
    if (*col < 0 || *row < 0) {
        *col = *row = -1;
        return 1;
    }
    if (rect)
        *rect = cell;
    return 0;
}

void CQVCtrl::ApplyMoves()
{
    CQVGridInfo& info = *m_pInfo;
    info.m_nNotifiedCol = info.m_nCurCol;
    info.m_nNotifiedRow = info.m_nCurRow;
    const bool colChanged = info.m_nNotifiedCol != info.m_nNotifiedColPrev;
    const bool rowChanged = info.m_nNotifiedRow != info.m_nNotifiedRowPrev;
    if (colChanged) {
        info.m_store->OnColChanged(info.m_nNotifiedColPrev, info.m_nNotifiedCol);
        OnCurrentColChanged(info.m_nNotifiedColPrev, info.m_nNotifiedCol);
    }
    if (rowChanged) {
        info.m_store->OnRowChanged(info.m_nNotifiedRowPrev, info.m_nNotifiedRow);
        OnCurrentRowChanged(info.m_nNotifiedRowPrev, info.m_nNotifiedRow);
    }
    if (colChanged || rowChanged)
        OnCurrentCellChanged(info.m_nNotifiedColPrev, info.m_nNotifiedCol, info.m_nNotifiedRowPrev,
                             info.m_nNotifiedRow);
    if (info.m_nLeftCol != info.m_nLeftColPrev)
        OnLeftColChanged(info.m_nLeftColPrev, info.m_nLeftCol);
    if (info.m_nTopRow != info.m_nTopRowPrev)
        OnTopRowChanged(info.m_nTopRowPrev, info.m_nTopRow);

    GetCellWithDefaults(info.m_nNotifiedColPrev, info.m_nNotifiedRowPrev, m_scratch);
    CQVCellType* type = m_scratch.HasAttribute(QVCELL_CELLTYPE) ? GetCellType(m_scratch.GetCellTypeIndex())
                                                                : &m_normalType;
    type->OnLoseCurrent(info.m_nNotifiedColPrev, info.m_nNotifiedRowPrev, m_scratch);
    GetCellWithDefaults(info.m_nNotifiedCol, info.m_nNotifiedRow, m_scratch);
    type = m_scratch.HasAttribute(QVCELL_CELLTYPE) ? GetCellType(m_scratch.GetCellTypeIndex()) : &m_normalType;
    type->OnBecomeCurrent(info.m_nNotifiedCol, info.m_nNotifiedRow, m_scratch);

    m_pGrid->UpdateAfterMoves();
    m_pSideHdg->UpdateAfterMoves();
    m_pTopHdg->UpdateAfterMoves();
    UpdateBars();

    info.m_nTopRowPrev = info.m_nTopRow;
    info.m_nNotifiedRowPrev = info.m_nNotifiedRow;
    info.m_nLeftColPrev = info.m_nLeftCol;
    info.m_nNotifiedColPrev = info.m_nNotifiedCol;
}
