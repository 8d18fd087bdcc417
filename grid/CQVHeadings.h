// The grid control's headings and corner button: the top heading (column
// headings, heading rows -1 upward), the side heading (row headings,
// heading columns -1 leftward) and the corner button (cell (-1, -1)). They
// draw their cells through the cell types, report clicks to the owner and
// let the user resize columns, rows and the heading bands.
#pragma once

#include "grid/CQVCell.h"
#include "grid/CQVGridInfo.h"
#include "grid/CQVRepaintList.h"
#include "platform/ui/CWnd.h"

class CQVCtrl;

// What a heading's mouse sizes.
enum class QVSizing { None, Cells, Heading };

class CQVHeading : public CWnd {
    DECLARE_DYNAMIC(CQVHeading)
public:
    CQVHeading(CQVCtrl* control, bool top) : m_pCtrl(control), m_bTop(top) {}

    void SetSheetInfo(CQVGridInfo* info) { m_pInfo = info; }
    BOOL CreateHeading(CWnd* parent, UINT id);
    void UpdateAfterMoves();
    // Fits the leading heading row (top) or column (side) to the band.
    void FitLeadingHeading();
    void PaintHeading(CDC* dc);
    // Hit test: the cell under a point of the heading; FALSE on none.
    BOOL HitTest(CPoint point, int* col, int* row, RECT* rect) const;
    BOOL IsSizing() const { return m_bSizing; }
    BOOL CanSize() const { return m_sizing != QVSizing::None; }

    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    // Along the heading: x for the top heading, y for the side one.
    int Along(CPoint p) const { return m_bTop ? p.x : p.y; }
    int Across(CPoint p) const { return m_bTop ? p.y : p.x; }
    void FindSizing(CPoint point);
    void Drag(CPoint point);
    void EndDrag(CPoint point);
    void ShowCursor();
    void Click(CPoint point, int press, bool left);

    CQVCtrl* m_pCtrl;
    CQVGridInfo* m_pInfo = nullptr;
    bool m_bTop;
    CQVRepaintList m_repaint;
    CQVCell m_scratch;
    QVSizing m_sizing = QVSizing::None;
    BOOL m_bSizing = FALSE;
    int m_nIndex = 0;
    int m_nStartSize = 0;
    int m_nStartBand = 0;
    int m_nStartPos = 0;
    int m_nRowsAbove = 0;
    int m_nPressedCol = -1;
};

class CQVTopHdg : public CQVHeading {
public:
    explicit CQVTopHdg(CQVCtrl* control) : CQVHeading(control, true) {}
};

class CQVSideHdg : public CQVHeading {
public:
    explicit CQVSideHdg(CQVCtrl* control) : CQVHeading(control, false) {}
};

class CQVCnrBtn : public CWnd {
    DECLARE_DYNAMIC(CQVCnrBtn)
public:
    explicit CQVCnrBtn(CQVCtrl* control) : m_pCtrl(control) {}

    void SetSheetInfo(CQVGridInfo* info) { m_pInfo = info; }
    BOOL CreateButton(CWnd* parent, UINT id);

    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    RECT ClientRect() const;

    CQVCtrl* m_pCtrl;
    CQVGridInfo* m_pInfo = nullptr;
    CQVCell m_scratch;
    BOOL m_bCaptured = FALSE;
    QVSizing m_sizing = QVSizing::None;
    bool m_bSizingWidth = false;
};
