#include "grid/CQVScrollBars.h"

#include "grid/CQVCtrl.h"
#include "grid/CQVGrid.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CQVHScroll, CScrollBar)
IMPLEMENT_DYNAMIC(CQVVScroll, CScrollBar)

namespace {
constexpr int kMaxPositions = 1000;

bool IsHidden(CScrollBar* bar)
{
    RECT client{};
    bar->GetClientRect(&client);
    return bar->GetSafeHwnd() && (client.right == 0 || client.bottom == 0 || !bar->IsWindowVisible());
}

void FocusCells(CQVCtrl* control)
{
    if (control->GetGridWnd()->GetSafeHwnd())
        control->GetGridWnd()->SetFocus();
}
} // namespace

void CQVHScroll::UpdateBar()
{
    const CQVGridInfo& info = *m_pInfo;
    if (info.m_nLastLeftCol != m_nLastLeftCol || info.m_nLockedCols != m_nLockedCols) {
        m_nLastLeftCol = info.m_nLastLeftCol;
        m_nLockedCols = info.m_nLockedCols;
        // A default width of 0 still gives a page of one column.
        const int space = info.m_nGridWidth - info.m_nLockedWidth;
        m_nPage = std::max(1, info.m_nDefColWidth > 0 ? space / info.m_nDefColWidth : 1);
        m_nMin = 0;
        m_nMax = std::max(0, info.m_nLastLeftCol + m_nPage - info.m_nLockedCols - 1);
        if (GetSafeHwnd()) {
            SetScrollRange(0, m_nMax - m_nPage + 1);
            SetScrollPage(m_nPage);
        }
        if (IsHidden(this))
            m_pCtrl->AdjustLayout();
    }
    if (info.m_nLeftCol != m_nLeftCol) {
        m_nLeftCol = info.m_nLeftCol;
        m_nPos = info.m_nLeftCol - info.m_nLockedCols;
        if (GetSafeHwnd())
            SetScrollPos(m_nPos);
    }
    // Setting the range or position repaints the bar; an unchanged bar
    // keeps its picture.
}

void CQVHScroll::OnScroll(UINT code, UINT position)
{
    FocusCells(m_pCtrl);
    switch (code) {
    case SB_LINELEFT: m_pCtrl->ScrollCols(QVMOVE_BACK); break;
    case SB_LINERIGHT: m_pCtrl->ScrollCols(QVMOVE_FORWARD); break;
    case SB_PAGELEFT: m_pCtrl->ScrollCols(QVMOVE_PAGEBACK); break;
    case SB_PAGERIGHT: m_pCtrl->ScrollCols(QVMOVE_PAGEFORWARD); break;
    case SB_LEFT: m_pCtrl->ScrollCols(QVMOVE_FIRST); break;
    case SB_RIGHT: m_pCtrl->ScrollCols(QVMOVE_LAST); break;
    case SB_THUMBPOSITION: m_pCtrl->SetLeftCol(int(position) + m_pInfo->m_nLockedCols); break;
    default: break;
    }
}

void CQVVScroll::UpdateBar()
{
    const CQVGridInfo& info = *m_pInfo;
    if (info.m_nLastTopRow != m_nLastTopRow || info.m_nLockedRows != m_nLockedRows) {
        m_nLastTopRow = info.m_nLastTopRow;
        m_nLockedRows = info.m_nLockedRows;
        if (info.m_nLastTopRow <= kMaxPositions) {
            m_nPage = std::max(1, info.m_nDefRowHeight > 0 ? info.m_nGridHeight / info.m_nDefRowHeight : 1);
            m_nMin = info.m_nLockedRows;
            m_nMax = info.m_nLastTopRow + m_nPage - 1;
            m_dPosPerRow = 1.0;
            m_dRowsPerPos = 1.0;
        } else {
            // Positions are fractions of rows.
            m_nPage = 1;
            m_nMin = info.m_nLockedRows;
            m_nMax = kMaxPositions;
            m_dPosPerRow = double(kMaxPositions) / info.m_nLastTopRow;
            m_dRowsPerPos = info.m_nLastTopRow * 0.001;
        }
        if (GetSafeHwnd()) {
            SetScrollRange(m_nMin, std::max(m_nMin, m_nMax - m_nPage + 1));
            SetScrollPage(m_nPage);
        }
        if (IsHidden(this))
            m_pCtrl->AdjustLayout();
        m_nTopRow = -1;
    }
    if (info.m_nTopRow != m_nTopRow) {
        m_nTopRow = info.m_nTopRow;
        m_nPos = int(info.m_nTopRow * m_dPosPerRow);
        if (GetSafeHwnd())
            SetScrollPos(m_nPos);
    }
    // Setting the range or position repaints the bar; an unchanged bar
    // keeps its picture.
}

void CQVVScroll::OnScroll(UINT code, UINT position)
{
    FocusCells(m_pCtrl);
    switch (code) {
    case SB_LINEUP: m_pCtrl->ScrollRows(QVMOVE_BACK); break;
    case SB_LINEDOWN: m_pCtrl->ScrollRows(QVMOVE_FORWARD); break;
    case SB_PAGEUP: m_pCtrl->ScrollRows(QVMOVE_PAGEBACK); break;
    case SB_PAGEDOWN: m_pCtrl->ScrollRows(QVMOVE_PAGEFORWARD); break;
    case SB_TOP: m_pCtrl->ScrollRows(QVMOVE_FIRST); break;
    case SB_BOTTOM: m_pCtrl->ScrollRows(QVMOVE_LAST); break;
    case SB_THUMBPOSITION: m_pCtrl->SetTopRow(int(position * m_dRowsPerPos)); break;
    default: break;
    }
}
