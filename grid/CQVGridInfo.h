// CQVGridInfo: everything about one sheet of a grid control: counts and
// sizes, the current cell and view origin, headings, default cells, the
// locked area and the sheet's cell store.
#pragma once

#include "grid/CQVCell.h"
#include "grid/CQVMem.h"
#include "platform/WinTypes.h"
#include "platform/ui/Cursor.h"

#include <memory>
#include <vector>

struct QVColumn {
    int width = 75;
    CQVMem* store = nullptr;
    std::unique_ptr<CQVCell> defaultCell;
    int storeCol = 0;
};

class CQVGridInfo : public CObject {
    DECLARE_DYNAMIC(CQVGridInfo)
public:
    CQVGridInfo();
    ~CQVGridInfo() override;

    int m_nColCount = 0;
    int m_nNotifiedCol = -1, m_nNotifiedColPrev = -1;
    int m_nLeftCol = 0, m_nLeftColPrev = 0;
    int m_nLastLeftCol = 0;
    int m_nDefColWidth = 75;
    int m_nLastColReached = 0;
    int m_nCurCol = -1;
    std::vector<QVColumn> m_columns;

    int m_nRowCount = 0;
    int m_nNotifiedRow = -1, m_nNotifiedRowPrev = -1;
    int m_nTopRow = 0, m_nTopRowPrev = 0;
    int m_nLastTopRow = 0;
    std::vector<int> m_rowHeights;  // empty while heights are uniform
    int m_nDefRowHeight = 20;
    int m_bUniformRowHeight = 0;
    int m_nLastRowReached = 0;
    int m_nCurRow = -1;

    std::vector<int> m_topHdgHeights{20};  // index 0 is heading row -1
    std::vector<int> m_sideHdgWidths{25};  // index 0 is heading column -1
    CQVCell m_templateCell;
    CQVCell m_headingCell;
    int m_nTopHdgHeight = 20;
    int m_nSideHdgWidth = 40;
    int m_nVScrollWidth = 0;
    int m_nHScrollHeight = 0;
    int m_nGridWidth = 0;
    int m_nGridHeight = 0;
    RECT m_rcGrid{}, m_rcTopHdg{}, m_rcSideHdg{}, m_rcCorner{}, m_rcVScroll{}, m_rcHScroll{};

    int m_nLockedCols = 0, m_nLockedRows = 0;
    int m_nLockedWidth = 0, m_nLockedHeight = 0;
    CFont* m_pDefFont = nullptr;
    std::unique_ptr<CQVMem> m_store;
    HCURSOR m_hArrow = nullptr, m_hSizeWE = nullptr, m_hSizeNS = nullptr;
    int m_nTextMargin = 4;

    // Sizes of data rows and columns; 0 out of range.
    int RowHeight(int row) const;
    int ColWidth(int col) const;
    // Sizes of heading rows (-1 upward) and heading columns (-1 leftward).
    int TopHdgRowHeight(int row) const;
    int SideHdgColWidth(int col) const;
    int TopHdgRowCount() const { return int(m_topHdgHeights.size()); }
    int SideHdgColCount() const { return int(m_sideHdgWidths.size()); }
};
