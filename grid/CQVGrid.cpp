#include "grid/CQVGrid.h"

#include "grid/CQVCtrl.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/WinUser.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CQVGrid, CWnd)

namespace {
constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragInterval = 50;  // milliseconds between steps while held outside

struct Span {
    int index;
    int from;
    int to;
};

} // namespace

BOOL CQVGrid::CreateArea(CWnd* parent)
{
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, RECT{0, 0, 1, 1},
                parent, 1))
        return FALSE;
    // Every pixel is painted: scrolling then moves the picture.
    vako::ui::SetOpaquePainting(this, TRUE);
    return TRUE;
}

BOOL CQVGrid::GetCellRect(int col, int row, RECT* rect) const
{
    const CQVGridInfo& info = *m_pInfo;
    int left = 0, top = 0;
    bool found = false;
    for (int p = 0, n = m_pCtrl->DisplayColCount(); p < n && left <= info.m_nGridWidth; ++p) {
        const int c = m_pCtrl->DisplayCol(p);
        if (c == col) {
            rect->left = left;
            rect->right = left + info.ColWidth(c);
            found = true;
            break;
        }
        left += info.ColWidth(c);
    }
    if (!found)
        return FALSE;
    for (int p = 0, n = m_pCtrl->DisplayRowCount(); p < n && top <= info.m_nGridHeight; ++p) {
        const int r = m_pCtrl->DisplayRow(p);
        if (r == row) {
            rect->top = top;
            rect->bottom = top + info.RowHeight(r);
            return TRUE;
        }
        top += info.RowHeight(r);
    }
    return FALSE;
}

void CQVGrid::InvalidateCell(int col, int row)
{
    m_repaint.AddCell(col, row);
    UpdateAfterMoves();
}

void CQVGrid::InvalidateAndUpdate()
{
    if (!GetSafeHwnd())
        return;
    Invalidate();
    UpdateWindow();
}

void CQVGrid::MarkCellsIn(const RECT& box)
{
    const CQVGridInfo& info = *m_pInfo;
    // Shown columns and rows crossing the box, the locked ones apart from
    // the scrolled ones (their indices are not contiguous).
    int lockedCols[2] = {INT32_MAX, -1}, cols[2] = {INT32_MAX, -1};
    int x = 0;
    for (int p = 0, n = m_pCtrl->DisplayColCount(); p < n && x < info.m_nGridWidth; ++p) {
        const int c = m_pCtrl->DisplayCol(p), w = info.ColWidth(c);
        if (x < box.right && box.left < x + w) {
            int* range = c < info.m_nLockedCols ? lockedCols : cols;
            range[0] = std::min(range[0], c);
            range[1] = std::max(range[1], c);
        }
        x += w;
    }
    int lockedRows[2] = {INT32_MAX, -1}, rows[2] = {INT32_MAX, -1};
    int y = 0;
    for (int p = 0, n = m_pCtrl->DisplayRowCount(); p < n && y < info.m_nGridHeight; ++p) {
        const int r = m_pCtrl->DisplayRow(p), h = info.RowHeight(r);
        if (y < box.bottom && box.top < y + h) {
            int* range = r < info.m_nLockedRows ? lockedRows : rows;
            range[0] = std::min(range[0], r);
            range[1] = std::max(range[1], r);
        }
        y += h;
    }
    for (const int* c : {lockedCols, cols})
        for (const int* r : {lockedRows, rows})
            if (c[1] >= 0 && r[1] >= 0)
                m_repaint.AddRange(c[0], r[0], c[1], r[1]);
}

void CQVGrid::InvalidateMarked()
{
    const CQVGridInfo& info = *m_pInfo;
    std::vector<Span> cols, rows;
    int x = 0;
    for (int p = 0, n = m_pCtrl->DisplayColCount(); p < n && x < info.m_nGridWidth; ++p) {
        const int c = m_pCtrl->DisplayCol(p), w = info.ColWidth(c);
        cols.push_back(Span{c, x, x + w});
        x += w;
    }
    int y = 0;
    for (int p = 0, n = m_pCtrl->DisplayRowCount(); p < n && y < info.m_nGridHeight; ++p) {
        const int r = m_pCtrl->DisplayRow(p), h = info.RowHeight(r);
        rows.push_back(Span{r, y, y + h});
        y += h;
    }
    for (const Span& col : cols)
        for (const Span& row : rows)
            if (m_repaint.Contains(col.index, row.index)) {
                RECT cell{col.from, row.from, col.to, row.to};
                InvalidateRect(&cell, FALSE);
            }
}

void CQVGrid::UpdateAfterMoves()
{
    if (!GetSafeHwnd() || !m_pInfo) {
        m_repaint.Clear();
        return;
    }
    if (GetUpdateRect(nullptr)) {
        UpdateWindow();
        return;
    }
    const CQVGridInfo& info = *m_pInfo;
    bool full = info.m_nLeftColPrev < 0 || info.m_nTopRowPrev < 0;
    int dx = 0, dy = 0;
    if (!full && info.m_nLeftCol != info.m_nLeftColPrev) {
        const int from = std::min(info.m_nLeftCol, info.m_nLeftColPrev), to = std::max(info.m_nLeftCol, info.m_nLeftColPrev);
        int sum = 0;
        for (int c = from; c < to && sum <= info.m_nGridWidth; ++c)
            sum += info.ColWidth(c);
        if (sum > info.m_nGridWidth)
            full = true;
        else
            dx = info.m_nLeftCol > info.m_nLeftColPrev ? sum : -sum;
    }
    if (!full && info.m_nTopRow != info.m_nTopRowPrev) {
        const int from = std::min(info.m_nTopRow, info.m_nTopRowPrev), to = std::max(info.m_nTopRow, info.m_nTopRowPrev);
        int sum = 0;
        for (int r = from; r < to && sum <= info.m_nGridHeight; ++r)
            sum += info.RowHeight(r);
        if (sum > info.m_nGridHeight)
            full = true;
        else
            dy = info.m_nTopRow > info.m_nTopRowPrev ? sum : -sum;
    }
    // A diagonal move would carry the locked rows and columns along with
    // the picture: paint it all instead.
    if (dx != 0 && dy != 0)
        full = true;
    if (full) {
        m_repaint.AddRange(0, 0, std::max(0, info.m_nColCount - 1), std::max(0, info.m_nRowCount - 1));
        Invalidate(FALSE);
    } else if (dx != 0 || dy != 0) {
        RECT area{0, 0, info.m_nGridWidth, info.m_nGridHeight};
        if (dx == 0)
            area.top = info.m_nLockedHeight;
        if (dy == 0)
            area.left = info.m_nLockedWidth;
        ScrollWindow(-dx, -dy, &area, &area);
        const int lastCol = std::max(0, info.m_nColCount - 1), lastRow = std::max(0, info.m_nRowCount - 1);
        if (dx > 0)
            m_repaint.AddRange(info.m_nLastColReached, 0, lastCol, lastRow);
        else if (dx < 0)
            m_repaint.AddRange(0, 0, info.m_nLeftColPrev, lastRow);
        if (dy > 0)
            m_repaint.AddRange(0, info.m_nLastRowReached, lastCol, lastRow);
        else if (dy < 0)
            m_repaint.AddRange(0, 0, lastCol, info.m_nTopRowPrev);
    }
    m_repaint.AddCell(info.m_nNotifiedColPrev, info.m_nNotifiedRowPrev);
    m_repaint.AddCell(info.m_nNotifiedCol, info.m_nNotifiedRow);
    if (!full)
        InvalidateMarked();
    m_bUpdating = TRUE;
    UpdateWindow();
    m_bUpdating = FALSE;
}

void CQVGrid::OnPaint()
{
    CPaintDC dc(this);
    MarkCellsIn(dc.m_rcPaint);
    PaintCells(&dc);
}

void CQVGrid::PaintCells(CDC* dc)
{
    CQVGridInfo& info = *m_pInfo;
    CFont* oldFont = info.m_pDefFont ? dc->SelectObject(info.m_pDefFont) : nullptr;
    const int width = info.m_nGridWidth, height = info.m_nGridHeight;
    RECT current{};
    bool haveCurrent = false;
    int y = 0, right = 0;
    bool allCols = false, allRows = false;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    for (int p = 0; p < m_pCtrl->DisplayRowCount(); ++p) {
        const int row = m_pCtrl->DisplayRow(p), rowHeight = info.RowHeight(row);
        if (rowHeight > 0) {
            int x = 0;
            allCols = false;
            for (int q = 0, n = m_pCtrl->DisplayColCount(); q < n; ++q) {
                const int col = m_pCtrl->DisplayCol(q), colWidth = info.ColWidth(col);
                if (colWidth <= 0) {
                    allCols = q == n - 1;
                    continue;
                }
                const RECT cell{x, y, x + colWidth, y + rowHeight};
                const bool isCurrent = col == info.m_nCurCol && row == info.m_nCurRow;
                if (m_repaint.Contains(col, row)) {
                    m_pCtrl->GetCellWithDefaults(col, row, m_scratch);
                    CQVCellType* type = m_scratch.HasAttribute(QVCELL_CELLTYPE)
                                            ? m_pCtrl->GetCellType(m_scratch.GetCellTypeIndex())
                                            : m_pCtrl->GetCellType(0);
                    type->OnDraw(dc, cell, col, row, m_scratch, 0, isCurrent ? 1 : 0);
                    CPen* oldPen = dc->SelectObject(&black);
                    if (info.m_nLockedCols > 0 && (col == info.m_nLeftCol || col == info.m_nLockedCols - 1)) {
                        const int lineX = col == info.m_nLeftCol ? cell.left - 1 : cell.right - 1;
                        dc->MoveTo(lineX, cell.top);
                        dc->LineTo(lineX, cell.bottom + 1);
                    }
                    if (info.m_nLockedRows > 0 && (row == info.m_nTopRow || row == info.m_nLockedRows - 1)) {
                        const int lineY = row == info.m_nTopRow ? cell.top - 1 : cell.bottom - 1;
                        dc->MoveTo(cell.left, lineY);
                        dc->LineTo(cell.right + 1, lineY);
                    }
                    dc->SelectObject(oldPen);
                }
                if (isCurrent) {
                    current = cell;
                    haveCurrent = true;
                }
                x += colWidth;
                info.m_nLastColReached = col;
                allCols = q == n - 1;
                if (x > width)
                    break;
            }
            right = x;
            y += rowHeight;
        }
        info.m_nLastRowReached = row;
        allRows = p == m_pCtrl->DisplayRowCount() - 1;
        if (y > height)
            break;
        // The last row ends inside: the owner may add rows, drawn in this
        // same pass.
        if (allRows && row == info.m_nRowCount - 1) {
            const int before = info.m_nRowCount;
            m_pCtrl->OnNeedMoreRows(before, 1, 0);
            if (m_pInfo->m_nRowCount > before) {
                m_repaint.AddRange(0, before, std::max(0, info.m_nColCount - 1), info.m_nRowCount - 1);
                allRows = false;
            }
        }
    }
    m_repaint.Clear();
    if (m_pInfo->m_nRowCount == 0)
        allRows = true;
    if (m_pInfo->m_nColCount == 0)
        allCols = true;
    const COLORREF empty = m_pCtrl->GetEmptyAreaColor(1);
    if (allCols && right < width) {
        RECT area{right, 0, width, height};
        dc->FillSolidRect(&area, empty);
    }
    if (allRows && y < height) {
        RECT area{0, y, width, height};
        dc->FillSolidRect(&area, empty);
    }
    if (m_bHasFocus && haveCurrent)
        m_pCtrl->DrawFocusFrame(dc, current);
    if (m_bTracking) {
        CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
        CPen* oldPen = dc->SelectObject(&dotted);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const RECT& t = m_rcTracking;
        if (t.right - t.left <= t.bottom - t.top) {
            for (int lineX = t.left; lineX < t.right; ++lineX) {
                dc->MoveTo(lineX, t.top);
                dc->LineTo(lineX, t.bottom);
            }
        } else {
            for (int lineY = t.top; lineY < t.bottom; ++lineY) {
                dc->MoveTo(t.left, lineY);
                dc->LineTo(t.right, lineY);
            }
        }
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldPen);
    }
    if (oldFont)
        dc->SelectObject(oldFont);
}

void CQVGrid::SetTrackingLine(const RECT* rect)
{
    if (m_bTracking)
        InvalidateRect(&m_rcTracking, FALSE);
    m_bTracking = rect != nullptr;
    if (rect) {
        m_rcTracking = *rect;
        InvalidateRect(&m_rcTracking, FALSE);
    }
    UpdateWindow();
}

// ---- keyboard -------------------------------------------------------------------

void CQVGrid::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const CQVGridInfo& info = *m_pInfo;
    m_pCtrl->GetCellTypeAt(info.m_nCurCol, info.m_nCurRow)->OnKeyDown(info.m_nCurCol, info.m_nCurRow, &key);
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_PRIOR: m_pCtrl->MoveCurrentRow(QVMOVE_PAGEBACK); break;
    case VK_NEXT: m_pCtrl->MoveCurrentRow(QVMOVE_PAGEFORWARD); break;
    case VK_HOME:
        if (control)
            m_pCtrl->MoveCurrentRow(QVMOVE_FIRST);
        else
            m_pCtrl->MoveCurrentCol(QVMOVE_FIRST);
        break;
    case VK_END:
        if (control)
            m_pCtrl->MoveCurrentRow(QVMOVE_LAST);
        else
            m_pCtrl->MoveCurrentCol(QVMOVE_LAST);
        break;
    case VK_LEFT: m_pCtrl->GotoCol(m_pInfo->m_nCurCol - 1); break;
    case VK_RIGHT: m_pCtrl->GotoCol(m_pInfo->m_nCurCol + 1); break;
    case VK_UP: m_pCtrl->GotoRow(m_pInfo->m_nCurRow - 1); break;
    case VK_DOWN: m_pCtrl->GotoRow(m_pInfo->m_nCurRow + 1); break;
    // The grid has no use for Escape (a cell type that has takes it above):
    // it goes on to the dialog the grid stands in, which cancels.
    case VK_ESCAPE: Default(); break;
    default: break;
    }
}

void CQVGrid::OnChar(UINT unit, UINT repeat, UINT flags)
{
    const CQVGridInfo& info = *m_pInfo;
    m_pCtrl->GetCellTypeAt(info.m_nCurCol, info.m_nCurRow)->OnCharDown(info.m_nCurCol, info.m_nCurRow, &unit);
}

// ---- mouse ----------------------------------------------------------------------

void CQVGrid::OnLButtonDown(UINT flags, CPoint point)
{
    if (CWnd::GetFocus() != this)
        SetFocus();
    SetCapture();
    int col = -1, row = -1;
    RECT rect{};
    int processed = 0;
    if (m_pCtrl->CellFromPoint(point.x, point.y, &col, &row, &rect) == 0) {
        m_pCtrl->GotoCell(col, row);
        processed = m_pCtrl->GetCellTypeAt(col, row)->OnLClick(col, row, 1, rect, point);
        if (processed)
            m_bCaptured = TRUE;
    }
    m_pCtrl->OnCellLButton(col, row, 1, rect, point, processed);
}

void CQVGrid::OnLButtonUp(UINT flags, CPoint point)
{
    StopDragTimer();
    int col = -1, row = -1;
    RECT rect{};
    int processed = 0;
    if (m_pCtrl->CellFromPoint(point.x, point.y, &col, &row, &rect) == 0)
        processed = m_pCtrl->GetCellTypeAt(col, row)->OnLClick(col, row, 0, rect, point);
    m_pCtrl->OnCellLButton(col, row, 0, rect, point, processed);
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    m_bCaptured = FALSE;
}

void CQVGrid::OnLButtonDblClk(UINT flags, CPoint point)
{
    int col = -1, row = -1;
    RECT rect{};
    int processed = 0;
    if (m_pCtrl->CellFromPoint(point.x, point.y, &col, &row, &rect) == 0)
        processed = m_pCtrl->GetCellTypeAt(col, row)->OnDblClick(col, row, rect, point);
    m_pCtrl->OnCellDblClick(col, row, rect, point, processed);
}

void CQVGrid::OnRButtonDown(UINT flags, CPoint point)
{
    if (CWnd::GetFocus() != this)
        SetFocus();
    int col = -1, row = -1;
    RECT rect{};
    int processed = 0;
    if (m_pCtrl->CellFromPoint(point.x, point.y, &col, &row, &rect) == 0) {
        m_pCtrl->GotoCell(col, row);
        processed = m_pCtrl->GetCellTypeAt(col, row)->OnRClick(col, row, 1, rect, point);
    }
    m_pCtrl->OnCellRButton(col, row, 1, rect, point, processed);
}

void CQVGrid::OnRButtonUp(UINT flags, CPoint point)
{
    int col = -1, row = -1;
    RECT rect{};
    int processed = 0;
    if (m_pCtrl->CellFromPoint(point.x, point.y, &col, &row, &rect) == 0)
        processed = m_pCtrl->GetCellTypeAt(col, row)->OnRClick(col, row, 0, rect, point);
    m_pCtrl->OnCellRButton(col, row, 0, rect, point, processed);
}

void CQVGrid::OnMouseMove(UINT flags, CPoint point)
{
    const CQVGridInfo& info = *m_pInfo;
    vako::ui::SetWindowCursor(this, info.m_hArrow);
    if (m_bCaptured) {
        const int processed = m_pCtrl->GetCellTypeAt(info.m_nCurCol, info.m_nCurRow)
                                  ->OnMouseMove(info.m_nCurCol, info.m_nCurRow, point, flags);
        m_pCtrl->OnCellMouseMove(info.m_nCurCol, info.m_nCurRow, point, flags, processed);
        return;
    }
    int col = -1, row = -1;
    RECT rect{};
    if (m_pCtrl->CellFromPoint(point.x, point.y, &col, &row, &rect) == 0) {
        const int processed = m_pCtrl->GetCellTypeAt(col, row)->OnMouseMove(col, row, point, flags);
        m_pCtrl->OnCellMouseMove(col, row, point, flags, processed);
    }
    if (!(flags & MK_LBUTTON) || CWnd::GetCapture() != this) {
        StopDragTimer();
        return;
    }
    DragStep(point);
    // Held outside the cell area, the current cell keeps moving until the
    // mouse moves again or the button is released.
    const bool outside = point.x < 0 || point.x > m_pInfo->m_nGridWidth || point.y < 0 || point.y > m_pInfo->m_nGridHeight;
    if (outside) {
        m_dragPoint = point;
        if (!m_bDragTimer)
            m_bDragTimer = SetTimer(kDragTimer, kDragInterval) != 0;
    } else {
        StopDragTimer();
    }
}

void CQVGrid::OnTimer(UINT_PTR id)
{
    if (id != kDragTimer)
        return;
    if (GetKeyState(0x01) >= 0 && CWnd::GetCapture() != this) {
        StopDragTimer();
        return;
    }
    DragStep(m_dragPoint);
}

void CQVGrid::StopDragTimer()
{
    if (m_bDragTimer)
        KillTimer(kDragTimer);
    m_bDragTimer = FALSE;
}

void CQVGrid::DragStep(CPoint point)
{
    const CQVGridInfo& info = *m_pInfo;
    const bool xInside = point.x >= 0 && point.x <= info.m_nGridWidth;
    if (point.x < 0)
        m_pCtrl->MoveCurrentCol(QVMOVE_BACK);
    else if (point.x > info.m_nGridWidth)
        m_pCtrl->MoveCurrentCol(QVMOVE_FORWARD);
    if (point.y < 0) {
        m_pCtrl->MoveCurrentRow(QVMOVE_BACK);
        return;
    }
    if (point.y > m_pInfo->m_nGridHeight) {
        m_pCtrl->MoveCurrentRow(QVMOVE_FORWARD);
        return;
    }
    int col = -1, row = -1;
    if (!xInside || m_pCtrl->CellFromPoint(point.x, point.y, &col, &row, nullptr) != 0)
        return;
    if (m_pInfo->m_nLockedCols > 0 || m_pInfo->m_nLockedRows > 0) {
        // From the scrolled part onto a locked one: scroll back one at a
        // time instead of jumping into the locked area.
        if (m_pInfo->m_nCurCol >= m_pInfo->m_nLockedCols && col < m_pInfo->m_nLockedCols)
            m_pCtrl->MoveCurrentCol(QVMOVE_BACK);
        else
            m_pCtrl->GotoCol(col);
        if (m_pInfo->m_nCurRow >= m_pInfo->m_nLockedRows && row < m_pInfo->m_nLockedRows)
            m_pCtrl->MoveCurrentRow(QVMOVE_BACK);
        else
            m_pCtrl->GotoRow(row);
    } else {
        m_pCtrl->GotoCell(col, row);
    }
}

BOOL CQVGrid::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    m_pCtrl->SetTopRow(m_pInfo->m_nTopRow - (delta / WHEEL_DELTA) * 3);
    return Default() != 0;
}

// ---- focus and size ---------------------------------------------------------------

void CQVGrid::OnSetFocus(CWnd* oldWindow)
{
    m_bHasFocus = TRUE;
    m_bCaptured = FALSE;
    m_pCtrl->OnGridSetFocus(1);
    InvalidateCell(m_pInfo->m_nCurCol, m_pInfo->m_nCurRow);
}

void CQVGrid::OnKillFocus(CWnd* newWindow)
{
    m_bHasFocus = FALSE;
    InvalidateCell(m_pInfo->m_nCurCol, m_pInfo->m_nCurRow);
    m_pCtrl->OnGridKillFocus(1);
}

void CQVGrid::OnSize(UINT type, int cx, int cy) { GetClientRect(&m_rcClient); }

UINT CQVGrid::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTALLKEYS | CWnd::OnGetDlgCode(); }
