#include "grid/CQVHeadings.h"

#include "grid/CQVCtrl.h"
#include "grid/CQVGrid.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/WinUser.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CQVHeading, CWnd)
IMPLEMENT_DYNAMIC(CQVCnrBtn, CWnd)

namespace {
constexpr int kEdge = 3;        // a pointer this close to an edge is on it
constexpr int kCornerEdge = 4;  // inside the corner button's right or bottom edge

bool OnEdge(int position, int edge) { return std::abs(position - edge) < kEdge; }
} // namespace

BOOL CQVHeading::CreateHeading(CWnd* parent, UINT id)
{
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1}, parent, id))
        return FALSE;
    // The heading paints all of itself: the control beneath is not
    // repainted with it.
    vako::ui::SetOpaquePainting(this, TRUE);
    return TRUE;
}

void CQVHeading::FitLeadingHeading()
{
    std::vector<int>& sizes = m_bTop ? m_pInfo->m_topHdgHeights : m_pInfo->m_sideHdgWidths;
    const int band = m_bTop ? m_pInfo->m_nTopHdgHeight : m_pInfo->m_nSideHdgWidth;
    int others = 0;
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
        others += sizes[i];
    if (!sizes.empty())
        sizes.back() = std::max(0, band - others);
    Invalidate();
    UpdateWindow();
}

void CQVHeading::UpdateAfterMoves()
{
    if (!GetSafeHwnd())
        return;
    const CQVGridInfo& info = *m_pInfo;
    if (m_bTop) {
        if (info.m_nLeftCol != info.m_nLeftColPrev) {
            Invalidate();
            UpdateWindow();
        }
        return;
    }
    if (info.m_nTopRow != info.m_nTopRowPrev) {
        Invalidate();
        UpdateWindow();
    } else if (info.m_nNotifiedRow != info.m_nNotifiedRowPrev) {
        // The heading cells of the previous and the new current row.
        RECT cell{};
        for (int row : {info.m_nNotifiedRowPrev, info.m_nNotifiedRow}) {
            if (row >= 0 && m_pCtrl->GetGridWnd()->GetCellRect(info.m_nLeftCol, row, &cell)) {
                RECT band{0, cell.top, info.m_nSideHdgWidth, cell.bottom};
                InvalidateRect(&band, FALSE);
            }
        }
        UpdateWindow();
    }
}

void CQVHeading::OnPaint()
{
    CPaintDC dc(this);
    PaintHeading(&dc);
}

void CQVHeading::PaintHeading(CDC* dc)
{
    const CQVGridInfo& info = *m_pInfo;
    CFont* oldFont = info.m_pDefFont ? dc->SelectObject(info.m_pDefFont) : nullptr;
    const int bandWidth = m_bTop ? info.m_nGridWidth : info.m_nSideHdgWidth;
    const int bandHeight = m_bTop ? info.m_nTopHdgHeight : info.m_nGridHeight;
    const int headings = m_bTop ? info.TopHdgRowCount() : info.SideHdgColCount();
    const int limit = m_bTop ? bandWidth : bandHeight;  // along the heading
    int along = 0;
    const int cells = m_bTop ? m_pCtrl->DisplayColCount() : m_pCtrl->DisplayRowCount();
    for (int p = 0; p < cells && along <= limit; ++p) {
        const int index = m_bTop ? m_pCtrl->DisplayCol(p) : m_pCtrl->DisplayRow(p);
        const int size = m_bTop ? info.ColWidth(index) : info.RowHeight(index);
        if (size > 0) {
            int across = 0;
            for (int k = -headings; k <= -1; ++k) {
                const int depth = m_bTop ? info.TopHdgRowHeight(k) : info.SideHdgColWidth(k);
                const int col = m_bTop ? index : k, row = m_bTop ? k : index;
                const RECT cell = m_bTop ? RECT{along, across, along + size, across + depth}
                                         : RECT{across, along, across + depth, along + size};
                if (depth > 0) {
                    m_pCtrl->GetCellWithDefaults(col, row, m_scratch);
                    CQVCellType* type = m_scratch.HasAttribute(QVCELL_CELLTYPE)
                                            ? m_pCtrl->GetCellType(m_scratch.GetCellTypeIndex())
                                            : m_pCtrl->GetCellType(0);
                    type->OnDraw(dc, cell, col, row, m_scratch, 0, 0);
                }
                across += depth;
            }
        }
        along += size;
    }
    // The rest of the band beyond the last column (row).
    if (along < limit) {
        const RECT rest = m_bTop ? RECT{along, 0, bandWidth, bandHeight} : RECT{0, along, bandWidth, bandHeight};
        dc->FillSolidRect(&rest, info.m_headingCell.GetBackColor());
    }
    if (oldFont)
        dc->SelectObject(oldFont);
}

BOOL CQVHeading::HitTest(CPoint point, int* col, int* row, RECT* rect) const
{
    const CQVGridInfo& info = *m_pInfo;
    int index = -1, heading = 0;
    int from = 0, to = 0, acrossFrom = 0, acrossTo = 0;
    int along = 0;
    const int cells = m_bTop ? m_pCtrl->DisplayColCount() : m_pCtrl->DisplayRowCount();
    for (int p = 0; p < cells; ++p) {
        const int i = m_bTop ? m_pCtrl->DisplayCol(p) : m_pCtrl->DisplayRow(p);
        const int size = m_bTop ? info.ColWidth(i) : info.RowHeight(i);
        if (along + size > Along(point) && Along(point) >= along) {
            index = i;
            from = along;
            to = along + size;
            break;
        }
        along += size;
    }
    const int headings = m_bTop ? info.TopHdgRowCount() : info.SideHdgColCount();
    int across = 0;
    for (int k = -headings; k <= -1; ++k) {
        const int depth = m_bTop ? info.TopHdgRowHeight(k) : info.SideHdgColWidth(k);
        if (Across(point) >= across && Across(point) < across + depth) {
            heading = k;
            acrossFrom = across;
            acrossTo = across + depth;
            break;
        }
        across += depth;
    }
    if (index < 0 || heading == 0)
        return FALSE;
    *col = m_bTop ? index : heading;
    *row = m_bTop ? heading : index;
    if (rect)
        *rect = m_bTop ? RECT{from, acrossFrom, to, acrossTo} : RECT{acrossFrom, from, acrossTo, to};
    return TRUE;
}

void CQVHeading::ShowCursor()
{
    const CQVGridInfo& info = *m_pInfo;
    HCURSOR cursor = info.m_hArrow;
    if (m_sizing == QVSizing::Cells)
        cursor = m_bTop ? info.m_hSizeWE : info.m_hSizeNS;
    else if (m_sizing == QVSizing::Heading)
        cursor = m_bTop ? info.m_hSizeNS : info.m_hSizeWE;
    vako::ui::SetWindowCursor(this, cursor);
}

void CQVHeading::FindSizing(CPoint point)
{
    const CQVGridInfo& info = *m_pInfo;
    const QVSizing before = m_sizing;
    m_sizing = QVSizing::None;
    auto findCells = [&]() -> int {  // 1 found, -1 refused, 0 none
        int along = 0;
        const int cells = m_bTop ? m_pCtrl->DisplayColCount() : m_pCtrl->DisplayRowCount();
        const int limit = m_bTop ? info.m_nGridWidth : info.m_nGridHeight;
        for (int p = 0; p < cells && along <= limit; ++p) {
            int i = m_bTop ? m_pCtrl->DisplayCol(p) : m_pCtrl->DisplayRow(p);
            along += m_bTop ? info.ColWidth(i) : info.RowHeight(i);
            if (!OnEdge(Along(point), along))
                continue;
            // A hidden one after the edge is the one pulled open.
            const int count = m_bTop ? info.m_nColCount : info.m_nRowCount;
            if (i + 1 < count && (m_bTop ? info.ColWidth(i + 1) : info.RowHeight(i + 1)) == 0)
                i += 1;
            if (!(m_bTop ? m_pCtrl->CanResizeColumn(i) : m_pCtrl->CanResizeRow(i)))
                return -1;
            m_nIndex = i;
            m_nStartSize = m_bTop ? info.ColWidth(i) : info.RowHeight(i);
            m_nStartPos = Along(point);
            m_nRowsAbove = info.m_nDefRowHeight > 0 ? point.y / info.m_nDefRowHeight : 0;
            m_sizing = QVSizing::Cells;
            return 1;
        }
        return 0;
    };
    auto findHeadings = [&]() -> int {
        const int headings = m_bTop ? info.TopHdgRowCount() : info.SideHdgColCount();
        int edge = m_bTop ? info.m_nTopHdgHeight : info.m_nSideHdgWidth;
        for (int k = -1; k >= -headings; --k) {
            if (OnEdge(Across(point), edge)) {
                if (!(m_bTop ? m_pCtrl->CanResizeTopHdg() : m_pCtrl->CanResizeSideHdg()))
                    return -1;
                m_nIndex = k;
                m_nStartSize = m_bTop ? info.TopHdgRowHeight(k) : info.SideHdgColWidth(k);
                m_nStartPos = Across(point);
                m_nStartBand = m_bTop ? info.m_nTopHdgHeight : info.m_nSideHdgWidth;
                m_sizing = QVSizing::Heading;
                return 1;
            }
            edge -= m_bTop ? info.TopHdgRowHeight(k) : info.SideHdgColWidth(k);
        }
        return 0;
    };
    if (m_bTop) {
        if (findCells() == 0)
            findHeadings();
    } else {
        if (findHeadings() == 0)
            findCells();
    }
    if (m_sizing != QVSizing::None || before != QVSizing::None)
        ShowCursor();
}

void CQVHeading::Drag(CPoint point)
{
    CQVGridInfo& info = *m_pInfo;
    if (m_sizing == QVSizing::Heading) {
        const int delta = Across(point) - m_nStartPos;
        int size = std::max(0, m_nStartSize + delta);
        int band = std::max(0, m_nStartBand + delta);
        if (m_bTop) {
            m_pCtrl->OnTopHdgResizing(&band);
            info.m_topHdgHeights[size_t(-m_nIndex - 1)] = size;
            info.m_nTopHdgHeight = band;
        } else {
            m_pCtrl->OnSideHdgResizing(&band);
            info.m_sideHdgWidths[size_t(-m_nIndex - 1)] = size;
            info.m_nSideHdgWidth = band;
        }
        m_pCtrl->AdjustLayout();
        return;
    }
    int position = Along(point);
    int size;
    if (m_bTop) {
        position = std::max(position, m_nStartPos - m_nStartSize);
        size = m_nStartSize + (position - m_nStartPos);
        m_pCtrl->OnColumnResizing(m_nIndex, &size);
        m_pCtrl->SetColWidth(m_nIndex, size);
    } else {
        if (info.m_bUniformRowHeight && m_nRowsAbove > 0)
            size = std::max(position, 1) / m_nRowsAbove;
        else
            size = std::max(0, m_nStartSize + (position - m_nStartPos));
        m_pCtrl->OnRowResizing(m_nIndex, &size);
        m_pCtrl->SetRowHeight(m_nIndex, size);
    }
    FitLeadingHeading();
    const RECT line = m_bTop ? RECT{position - 1, 0, position + 2, info.m_nGridHeight}
                             : RECT{0, position - 1, info.m_nGridWidth, position + 2};
    m_pCtrl->GetGridWnd()->SetTrackingLine(&line);
}

void CQVHeading::EndDrag(CPoint point)
{
    CQVGridInfo& info = *m_pInfo;
    m_bSizing = FALSE;
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    if (m_sizing == QVSizing::Heading) {
        int band = m_bTop ? info.m_nTopHdgHeight : info.m_nSideHdgWidth;
        if (m_bTop)
            m_pCtrl->OnTopHdgResized(&band);
        else
            m_pCtrl->OnSideHdgResized(&band);
    } else if (m_bTop) {
        int width = info.ColWidth(m_nIndex);
        const int before = width;
        m_pCtrl->OnColumnResized(m_nIndex, &width);
        if (width != before)
            m_pCtrl->SetColWidth(m_nIndex, width);
    } else {
        int height = info.RowHeight(m_nIndex);
        m_pCtrl->OnRowResized(m_nIndex, &height);
        m_pCtrl->SetRowHeight(m_nIndex, height);
    }
    m_pCtrl->GetGridWnd()->SetTrackingLine(nullptr);
    m_pCtrl->GetGridWnd()->Invalidate();
    m_pCtrl->AdjustLayout();
}

void CQVHeading::Click(CPoint point, int press, bool left)
{
    int col = 0, row = 0;
    RECT rect{};
    if (!HitTest(point, &col, &row, &rect))
        return;
    CQVCellType* type = m_pCtrl->GetCellTypeAt(col, row);
    const int processed = left ? type->OnLClick(col, row, press, rect, point)
                               : type->OnRClick(col, row, press, rect, point);
    if (m_bTop) {
        if (left)
            m_pCtrl->OnTopHdgLButton(col, row, press, rect, point, processed);
        else
            m_pCtrl->OnTopHdgRButton(col, row, press, rect, point, processed);
    } else {
        if (left)
            m_pCtrl->OnSideHdgLButton(col, row, press, rect, point, processed);
        else
            m_pCtrl->OnSideHdgRButton(col, row, press, rect, point, processed);
    }
}

void CQVHeading::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_sizing != QVSizing::None) {
        m_bSizing = TRUE;
        SetCapture();
        return;
    }
    if (m_pCtrl->GetGridWnd()->GetSafeHwnd())
        m_pCtrl->GetGridWnd()->SetFocus();
    if (m_bTop) {
        int col = 0, row = 0;
        if (HitTest(point, &col, &row, nullptr) && m_pCtrl->CanPressTopHdgColumn(col))
            m_nPressedCol = col;
    }
    Click(point, 1, true);
    if (m_bTop)
        SetCapture();
}

void CQVHeading::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bSizing) {
        EndDrag(point);
        return;
    }
    Click(point, 0, true);
    if (m_bTop) {
        m_nPressedCol = -1;
        if (CWnd::GetCapture() == this)
            ReleaseCapture();
    }
}

void CQVHeading::OnLButtonDblClk(UINT flags, CPoint point)
{
    int col = 0, row = 0;
    RECT rect{};
    if (!HitTest(point, &col, &row, &rect))
        return;
    const int processed = m_pCtrl->GetCellTypeAt(col, row)->OnDblClick(col, row, rect, point);
    if (m_bTop)
        m_pCtrl->OnTopHdgDblClick(col, row, rect, point, processed);
    else
        m_pCtrl->OnSideHdgDblClick(col, row, rect, point, processed);
}

void CQVHeading::OnRButtonDown(UINT flags, CPoint point)
{
    if (m_pCtrl->GetGridWnd()->GetSafeHwnd())
        m_pCtrl->GetGridWnd()->SetFocus();
    Click(point, 1, false);
}

void CQVHeading::OnRButtonUp(UINT flags, CPoint point) { Click(point, 0, false); }

void CQVHeading::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bSizing) {
        Drag(point);
        return;
    }
    if (!(flags & MK_LBUTTON))
        FindSizing(point);
}

// ---- corner button ----------------------------------------------------------------

BOOL CQVCnrBtn::CreateButton(CWnd* parent, UINT id)
{
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1}, parent, id))
        return FALSE;
    vako::ui::SetOpaquePainting(this, TRUE);
    return TRUE;
}

RECT CQVCnrBtn::ClientRect() const
{
    RECT client{};
    GetClientRect(&client);
    return client;
}

void CQVCnrBtn::OnPaint()
{
    CPaintDC dc(this);
    const RECT client = ClientRect();
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    m_pCtrl->GetCellWithDefaults(-1, -1, m_scratch);
    CQVCellType* type = m_scratch.HasAttribute(QVCELL_CELLTYPE) ? m_pCtrl->GetCellType(m_scratch.GetCellTypeIndex())
                                                                : m_pCtrl->GetCellType(0);
    type->OnDraw(&dc, client, -1, -1, m_scratch, 0, 0);
}

void CQVCnrBtn::OnMouseMove(UINT flags, CPoint point)
{
    const CQVGridInfo& info = *m_pInfo;
    if (m_bCaptured) {
        if (m_sizing == QVSizing::None)
            return;
        if (m_bSizingWidth) {
            int width = std::max(0, int(point.x));
            m_pCtrl->OnSideHdgResizing(&width);
            m_pCtrl->SetSideHdgWidth(width);
        } else {
            int height = std::max(0, int(point.y));
            m_pCtrl->OnTopHdgResizing(&height);
            m_pCtrl->SetTopHdgHeight(height);
        }
        m_pCtrl->AdjustLayout();
        return;
    }
    if (flags & MK_LBUTTON)
        return;
    const RECT client = ClientRect();
    m_sizing = QVSizing::None;
    if (point.x > client.right - kCornerEdge && m_pCtrl->CanResizeSideHdg()) {
        m_sizing = QVSizing::Heading;
        m_bSizingWidth = true;
    } else if (point.y > client.bottom - kCornerEdge && m_pCtrl->CanResizeTopHdg()) {
        m_sizing = QVSizing::Heading;
        m_bSizingWidth = false;
    }
    vako::ui::SetWindowCursor(this, m_sizing == QVSizing::None ? info.m_hArrow
                                    : m_bSizingWidth           ? info.m_hSizeWE
                                                               : info.m_hSizeNS);
}

void CQVCnrBtn::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_sizing != QVSizing::None) {
        m_bCaptured = TRUE;
        SetCapture();
        return;
    }
    m_bCaptured = TRUE;
    SetCapture();
    m_pCtrl->OnCornerLButton(1, m_pInfo->m_rcCorner, point, 0);
}

void CQVCnrBtn::OnLButtonUp(UINT flags, CPoint point)
{
    const bool sizing = m_sizing != QVSizing::None;
    m_bCaptured = FALSE;
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    if (!sizing)
        m_pCtrl->OnCornerLButton(0, m_pInfo->m_rcCorner, point, 0);
}

void CQVCnrBtn::OnLButtonDblClk(UINT flags, CPoint point) { m_pCtrl->OnCornerDblClick(m_pInfo->m_rcCorner, point, 0); }
void CQVCnrBtn::OnRButtonDown(UINT flags, CPoint point) { m_pCtrl->OnCornerRButton(1, m_pInfo->m_rcCorner, point, 0); }
void CQVCnrBtn::OnRButtonUp(UINT flags, CPoint point) { m_pCtrl->OnCornerRButton(0, m_pInfo->m_rcCorner, point, 0); }
