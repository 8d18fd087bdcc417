// CQVGrid: the cell area of a grid control. It paints the cells through
// their types, keeps its picture up to date after moves by scrolling what
// is shown and painting only what changed, and turns keys and the mouse
// into moves of the current cell and calls of the owner's hooks.
#pragma once

#include "grid/CQVCell.h"
#include "grid/CQVGridInfo.h"
#include "grid/CQVRepaintList.h"
#include "platform/ui/CWnd.h"

class CQVCtrl;

class CQVGrid : public CWnd {
    DECLARE_DYNAMIC(CQVGrid)
public:
    explicit CQVGrid(CQVCtrl* control) : m_pCtrl(control) {}

    void SetSheetInfo(CQVGridInfo* info) { m_pInfo = info; }
    BOOL CreateArea(CWnd* parent);

    // Marks a cell and brings the picture up to date.
    void InvalidateCell(int col, int row);
    // After ApplyMoves: scrolls the picture by the rows and columns passed
    // and paints the uncovered strips and the two current cells.
    void UpdateAfterMoves();
    // Marks everything and paints it at once.
    void InvalidateAndUpdate();
    // Draws the marked cells, the locked-area separators, the empty area
    // and the focus frame; empties the repaint list.
    void PaintCells(CDC* dc);
    CQVRepaintList& GetRepaintList() { return m_repaint; }
    // The rectangle of a shown cell; FALSE when it is not in view.
    BOOL GetCellRect(int col, int row, RECT* rect) const;
    // The dotted line that follows a column or row edge being dragged in a
    // heading; null removes it.
    void SetTrackingLine(const RECT* rect);
    BOOL HasFocusFlag() const { return m_bHasFocus; }
    BOOL IsCaptured() const { return m_bCaptured; }

    void OnPaint() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnChar(UINT unit, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnSetFocus(CWnd* oldWindow) override;
    void OnKillFocus(CWnd* newWindow) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    UINT OnGetDlgCode() override;

private:
    // The area of the marked cells in the client area.
    void InvalidateMarked();
    // Marks the shown cells inside box.
    void MarkCellsIn(const RECT& box);
    // One step of the drag: moves the current cell towards the pointer.
    void DragStep(CPoint point);
    void StopDragTimer();

    CQVCtrl* m_pCtrl;
    CQVGridInfo* m_pInfo = nullptr;
    CQVRepaintList m_repaint;
    CQVCell m_scratch;
    BOOL m_bHasFocus = FALSE;
    BOOL m_bCaptured = FALSE;
    RECT m_rcClient{};
    RECT m_rcTracking{};
    BOOL m_bTracking = FALSE;
    BOOL m_bUpdating = FALSE;
    BOOL m_bDragTimer = FALSE;
    CPoint m_dragPoint;
};
