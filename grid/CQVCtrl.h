// CQVCtrl: the owner-drawn grid control. A child window holding a cell
// area, a top and a side heading, a corner button and two scroll bars; it
// keeps one or more sheets, each with its own counts, sizes, current cell,
// view origin and cell store. Owners derive from it and override the hooks.
//
// Results: 0 done, 1 argument out of range, 2 refused by a hook.
#pragma once

#include "grid/CQVCell.h"
#include "grid/CQVCellType.h"
#include "grid/CQVGridInfo.h"
#include "grid/CQVPtrList.h"
#include "platform/ui/CWnd.h"

#include <memory>
#include <vector>

class CQVGrid;
class CQVTopHdg;
class CQVSideHdg;
class CQVCnrBtn;
class CQVVScroll;
class CQVHScroll;

// Relative moves of the current cell and of the view origin.
constexpr int QVMOVE_BACK = 0;
constexpr int QVMOVE_FORWARD = 1;
constexpr int QVMOVE_PAGEBACK = 2;
constexpr int QVMOVE_PAGEFORWARD = 3;
constexpr int QVMOVE_FIRST = 4;
constexpr int QVMOVE_LAST = 5;

class CQVCtrl : public CWnd {
    DECLARE_DYNAMIC(CQVCtrl)
public:
    CQVCtrl();
    ~CQVCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The same on a plain host widget of a dialog.
    BOOL CreateOnHost(DWORD style, const RECT& rect, QWidget* host, UINT id);
    BOOL IsConstructed() const { return m_bConstructed; }

    // Counts and sizes.
    int SetColCount(int count, int redraw = 1);
    int GetColCount() const { return m_pInfo->m_nColCount; }
    int SetRowCount(int count, int redraw = 1);
    int GetRowCount() const { return m_pInfo->m_nRowCount; }
    int SetColWidth(int col, int width);
    int GetColWidth(int col) const;
    int SetDefColWidth(int width);
    int SetDefRowHeight(int height);
    int SetUniformRowHeight(int on);
    int SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;
    int SetTopHdgHeight(int height);
    int SetSideHdgWidth(int width);
    int SetTopHdgRowHeight(int row, int height);
    int SetSideHdgColWidth(int col, int width);
    int LockColumns(int count);
    int LockRows(int count);
    int SetDefFont(CFont* font);
    int EnableRedraw(int on);
    int RedrawAll();
    int RedrawCell(int col, int row);

    // Cells and cell types.
    int GetCell(int col, int row, CQVCell& cell);
    int GetCellWithDefaults(int col, int row, CQVCell& cell);
    int SetCell(int col, int row, const CQVCell& cell);
    int AddCellType(CQVCellType* type);
    CQVCellType* GetCellType(int index);
    CQVCellType* GetCellTypeAt(int col, int row);

    // Sheets.
    int SetSheetCount(int count);
    int GetSheetCount() const { return int(m_sheets.size()); }
    int SetSheet(int index, int redraw = 1);
    int GetSheet() const { return m_nSheet; }

    // The current cell and the view origin.
    int GetCurrentCol() const { return m_pInfo->m_nNotifiedCol; }
    int GetCurrentRow() const { return m_pInfo->m_nNotifiedRow; }
    int GotoCol(int col);
    int GotoRow(int row);
    int GotoCell(int col, int row);
    int SetLeftCol(int col);
    int SetTopRow(int row);
    int GetLeftCol() const { return m_pInfo->m_nLeftCol; }
    int GetTopRow() const { return m_pInfo->m_nTopRow; }
    int MoveCurrentCol(int how);
    int MoveCurrentRow(int how);
    int ScrollCols(int how);
    int ScrollRows(int how);
    int CellFromPoint(int x, int y, int* col, int* row, RECT* rect) const;
    void CalcMaxTopRow();
    void CalcMaxLeftCol();
    void EnsureCurrentRowVisible();
    void EnsureCurrentColVisible();
    void ApplyMoves();
    void AdjustLayout();

    // What the children and the cell types use.
    CQVGridInfo* GetSheetInfo() const { return m_pInfo; }
    CQVGrid* GetGridWnd() const { return m_pGrid.get(); }
    CQVTopHdg* GetTopHdgWnd() const { return m_pTopHdg.get(); }
    CQVSideHdg* GetSideHdgWnd() const { return m_pSideHdg.get(); }
    CQVCnrBtn* GetCornerWnd() const { return m_pCorner.get(); }
    CQVVScroll* GetVScrollWnd() const { return m_pVScroll.get(); }
    CQVHScroll* GetHScrollWnd() const { return m_pHScroll.get(); }
    int IsRedrawEnabled() const { return m_bRedraw; }
    // Rows (columns) of the view in display order: the locked ones, then
    // from the top row (left column) on.
    int DisplayRow(int position) const;
    int DisplayCol(int position) const;
    int DisplayRowCount() const;
    int DisplayColCount() const;
    // Sizes for the page walks: the default size outside the sheet.
    int PageRowHeight(int row) const;
    int PageColWidth(int col) const;

    CPen m_penWhite;
    CPen m_penShadow;

    // Owner hooks, in the order the control declares them.
    virtual void OnGridSetFocus(int section) {}
    virtual void OnSetup() {}
    virtual void OnInitSheet(int sheet) {}
    virtual int CanMoveCurrentCell(int oldCol, int oldRow, int newCol, int newRow) { return 1; }
    virtual int CanScrollView(int oldLeftCol, int oldTopRow, int newLeftCol, int newTopRow) { return 1; }
    virtual void OnNeedMoreRows(int rowCount, int rowsMissing, int reserved) {}
    virtual void OnSpareHook(int a, int b) {}
    virtual int CanResizeColumn(int col) { return 1; }
    virtual void OnColumnResizing(int col, int* width) {}
    virtual void OnColumnResized(int col, int* width) {}
    virtual int CanResizeRow(int row) { return 1; }
    virtual void OnRowResizing(int row, int* height) {}
    virtual void OnRowResized(int row, int* height) {}
    virtual int CanResizeTopHdg() { return 1; }
    virtual int CanResizeSideHdg() { return 1; }
    virtual void OnTopHdgResizing(int* height) {}
    virtual void OnSideHdgResizing(int* width) {}
    virtual void OnTopHdgResized(int* height) {}
    virtual void OnSideHdgResized(int* width) {}
    virtual void OnCurrentColChanged(int oldCol, int newCol) {}
    virtual void OnCurrentRowChanged(int oldRow, int newRow) {}
    virtual void OnCurrentCellChanged(int oldCol, int newCol, int oldRow, int newRow) {}
    virtual void OnLeftColChanged(int oldCol, int newCol) {}
    virtual void OnTopRowChanged(int oldRow, int newRow) {}
    virtual void OnCellLButton(int col, int row, int press, const RECT& rect, CPoint point, int processed) {}
    virtual void OnCellRButton(int col, int row, int press, const RECT& rect, CPoint point, int processed) {}
    virtual void OnCellDblClick(int col, int row, const RECT& rect, CPoint point, int processed) {}
    virtual void OnCellMouseMove(int col, int row, CPoint point, UINT keyFlags, int processed) {}
    virtual void OnTopHdgLButton(int col, int row, int press, const RECT& rect, CPoint point, int processed) {}
    virtual void OnTopHdgRButton(int col, int row, int press, const RECT& rect, CPoint point, int processed) {}
    virtual void OnTopHdgDblClick(int col, int row, const RECT& rect, CPoint point, int processed) {}
    virtual void OnSideHdgLButton(int col, int row, int press, const RECT& rect, CPoint point, int processed) {}
    virtual void OnSideHdgRButton(int col, int row, int press, const RECT& rect, CPoint point, int processed) {}
    virtual void OnSideHdgDblClick(int col, int row, const RECT& rect, CPoint point, int processed) {}
    virtual void OnCornerLButton(int press, const RECT& rect, CPoint point, int processed) {}
    virtual void OnCornerRButton(int press, const RECT& rect, CPoint point, int processed) {}
    virtual void OnCornerDblClick(const RECT& rect, CPoint point, int processed) {}
    virtual COLORREF GetEmptyAreaColor(int area);
    virtual void DrawFocusFrame(CDC* dc, const RECT& rect);
    virtual void OnGridKillFocus(int section) {}
    virtual int CanPressTopHdgColumn(int col) { return 1; }

    // Window messages.
    int OnCreate(LPCREATESTRUCT createStruct) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnSetFocus(CWnd* oldWindow) override;
    void OnSysColorChange() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT position, CScrollBar* bar) override;
    UINT OnGetDlgCode() override { return DLGC_WANTARROWS | DLGC_WANTALLKEYS; }

private:
    void HandSheetToChildren();
    void RecalcLockedWidth();
    void RecalcLockedHeight();
    void UpdateBars();
    int ColumnTarget(int col, int* target);
    int RowTarget(int row, int* target);
    int PageBackRows(int start) const;
    int PageForwardRows(int start) const;
    int PageBackCols(int start) const;
    int PageForwardCols(int start) const;
    // Scales a band's sizes to a new total; the leading one takes the
    // whole band when all sizes are 0.
    static void ScaleBand(std::vector<int>& sizes, int total);

    CQVPtrList m_cellTypes;
    CQVCellType m_normalType;
    CQVCheckBoxType m_checkBoxType;
    CQVCell m_scratch;
    std::vector<std::unique_ptr<CQVGridInfo>> m_sheets;
    int m_nSheet = 0;
    int m_bRedraw = 1;
    CQVGridInfo* m_pInfo = nullptr;
    std::unique_ptr<CQVGrid> m_pGrid;
    std::unique_ptr<CQVTopHdg> m_pTopHdg;
    std::unique_ptr<CQVSideHdg> m_pSideHdg;
    std::unique_ptr<CQVCnrBtn> m_pCorner;
    std::unique_ptr<CQVVScroll> m_pVScroll;
    std::unique_ptr<CQVHScroll> m_pHScroll;
    BOOL m_bConstructed = FALSE;
    int m_nLayoutDepth = 0;
    int m_nBarWidth = 0;
    int m_nBarHeight = 0;
};
