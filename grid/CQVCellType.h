// Cell types: how a grid cell is drawn and how it reacts to clicks and
// keys. The normal type draws a border and a text; the check-box type adds
// a box that the user toggles.
#pragma once

#include "grid/CQVCell.h"
#include "platform/CDC.h"

class CQVCtrl;

class CQVCellType : public CObject {
    DECLARE_DYNAMIC(CQVCellType)
public:
    CQVCellType() = default;

    virtual const char* GetName() const { return "Normal Cell Type (default)"; }
    virtual int OnSysColorChange() { return 0; }
    // Click, key and move handlers answer non-zero when they handled the
    // event.
    virtual int OnLClick(int col, int row, int press, const RECT& rect, CPoint point) { return 0; }
    virtual int OnRClick(int col, int row, int press, const RECT& rect, CPoint point) { return 0; }
    virtual int OnDblClick(int col, int row, const RECT& rect, CPoint point) { return 0; }
    virtual int OnKeyDown(int col, int row, UINT* key) { return 0; }
    virtual int OnCharDown(int col, int row, UINT* character) { return 0; }
    virtual int OnMouseMove(int col, int row, CPoint point, UINT keyFlags) { return 0; }
    virtual void OnDraw(CDC* dc, const RECT& rect, int col, int row, const CQVCell& cell, int selected, int current);
    virtual void OnBecomeCurrent(int col, int row, const CQVCell& cell) {}
    virtual void OnLoseCurrent(int col, int row, const CQVCell& cell) {}
    virtual void GetBestSize(CDC* dc, SIZE* size, const CQVCell& cell);

    void SetControl(CQVCtrl* control, int index)
    {
        m_pControl = control;
        m_nIndex = index;
    }
    CQVCtrl* GetControl() const { return m_pControl; }
    int GetIndex() const { return m_nIndex; }

protected:
    // Draws the border lines and frames; returns what they leave inside.
    RECT DrawBorder(CDC* dc, const RECT& rect, const CQVCell& cell) const;
    // Draws the cell's text (or label) into rect.
    void DrawText(CDC* dc, RECT rect, const CQVCell& cell, int selected) const;
    // Draws the cell's bitmap at the left of rect and returns the strip's
    // width.
    int DrawBitmap(CDC* dc, const RECT& rect, CBitmap* bitmap, COLORREF back) const;

    int m_bUseLabel = 0;
    CQVCtrl* m_pControl = nullptr;
    int m_nIndex = -1;
};

class CQVCheckBoxType : public CQVCellType {
    DECLARE_DYNAMIC(CQVCheckBoxType)
public:
    CQVCheckBoxType();

    const char* GetName() const override { return "Standard CheckBox Type"; }
    int OnLClick(int col, int row, int press, const RECT& rect, CPoint point) override;
    int OnDblClick(int col, int row, const RECT& rect, CPoint point) override;
    int OnCharDown(int col, int row, UINT* character) override;
    void OnDraw(CDC* dc, const RECT& rect, int col, int row, const CQVCell& cell, int selected,
                int current) override;

    // The box of a cell drawn in rect (its border's inside); empty when the
    // cell is too low for one.
    static RECT BoxRect(const RECT& rect);

private:
    void DrawBox(CDC* dc, const RECT& box, DWORD param, int checked);

    CPen m_penLight;
    CPen m_penShadow;
    CPen m_penFace;
    CQVCell m_cell;
};
