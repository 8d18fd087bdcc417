// The grid control's scroll bars. The horizontal bar has one position per
// scrollable column; the vertical bar one per row up to 1000 rows of
// scrolling, beyond that 1000 positions spread over the rows.
#pragma once

#include "grid/CQVGridInfo.h"
#include "platform/ui/CScrollBar.h"

class CQVCtrl;

class CQVHScroll : public CScrollBar {
    DECLARE_DYNAMIC(CQVHScroll)
public:
    explicit CQVHScroll(CQVCtrl* control) : m_pCtrl(control) {}
    void SetSheetInfo(CQVGridInfo* info)
    {
        m_pInfo = info;
        m_nLastLeftCol = m_nLockedCols = m_nLeftCol = -1;
    }
    void UpdateBar();
    void OnScroll(UINT code, UINT position);
    // What the bar was last set to (also without a window).
    int m_nPos = 0, m_nMin = 0, m_nMax = 0, m_nPage = 1;

private:
    CQVCtrl* m_pCtrl;
    CQVGridInfo* m_pInfo = nullptr;
    int m_nLastLeftCol = -1, m_nLockedCols = -1, m_nLeftCol = -1;
};

class CQVVScroll : public CScrollBar {
    DECLARE_DYNAMIC(CQVVScroll)
public:
    explicit CQVVScroll(CQVCtrl* control) : m_pCtrl(control) {}
    void SetSheetInfo(CQVGridInfo* info)
    {
        m_pInfo = info;
        m_nLastTopRow = m_nLockedRows = m_nTopRow = -1;
    }
    void UpdateBar();
    void OnScroll(UINT code, UINT position);
    int m_nPos = 0, m_nMin = 0, m_nMax = 0, m_nPage = 1;
    double m_dPosPerRow = 1.0;
    double m_dRowsPerPos = 1.0;

private:
    CQVCtrl* m_pCtrl;
    CQVGridInfo* m_pInfo = nullptr;
    int m_nLastTopRow = -1, m_nLockedRows = -1, m_nTopRow = -1;
};
