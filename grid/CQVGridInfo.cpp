#include "grid/CQVGridInfo.h"

#include "platform/ui/WinUser.h"

IMPLEMENT_DYNAMIC(CQVGridInfo, CObject)

CQVGridInfo::CQVGridInfo() : m_store(std::make_unique<CQVMem>())
{
    m_headingCell.SetBackColor(GetSysColor(COLOR_BTNFACE));
    m_headingCell.SetBorder(QVBORDER_RAISED);
    m_headingCell.SetAlignment(QVALIGN_CENTER | QVALIGN_VCENTER);
    m_nVScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    m_nHScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    m_hArrow = LoadCursor(nullptr, IDC_ARROW);
    m_hSizeWE = LoadCursor(nullptr, IDC_SIZEWE);
    m_hSizeNS = LoadCursor(nullptr, IDC_SIZENS);
}

CQVGridInfo::~CQVGridInfo() = default;

int CQVGridInfo::RowHeight(int row) const
{
    if (row < 0 || row >= m_nRowCount)
        return 0;
    return m_bUniformRowHeight || m_rowHeights.empty() ? m_nDefRowHeight : m_rowHeights[size_t(row)];
}

int CQVGridInfo::ColWidth(int col) const
{
    if (col < 0 || col >= m_nColCount)
        return 0;
    return m_columns[size_t(col)].width;
}

int CQVGridInfo::TopHdgRowHeight(int row) const
{
    int index = -row - 1;
    return index >= 0 && index < TopHdgRowCount() ? m_topHdgHeights[size_t(index)] : 0;
}

int CQVGridInfo::SideHdgColWidth(int col) const
{
    int index = -col - 1;
    return index >= 0 && index < SideHdgColCount() ? m_sideHdgWidths[size_t(index)] : 0;
}
