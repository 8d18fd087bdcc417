// The picture menus of the format bar's drop-down buttons: colour swatches
// for the text and background colours, shading patterns, and line samples
// for underline, strike-through and frame line. Each lives for one
// TrackPopupMenu; the command ids double as the items' data.
#pragma once

#include "platform/GdiObject.h"
#include "platform/ui/CMenu.h"

struct PictureMenuRow {
    UINT id;
    COLORREF value;  // a colour, a shading code or a line sample code
};

class CColorMenu : public CMenu {
public:
    BOOL CreatePopup(int kind);  // 0 text colours, 1 background colours
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;
};

class CShadingMenu : public CMenu {
public:
    BOOL CreatePopup();
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;
};

class CLineStyleMenu : public CMenu {
public:
    CLineStyleMenu();
    BOOL CreatePopup(int kind);  // 0 underline, 1 strike-through, 2 frame line
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;

private:
    int m_nKind = 0;
    CPen m_thickPen;
};

// Index of an id in the tables; -1 when it is not there.
int FindColorMenuItem(UINT id);
int FindShadingMenuItem(UINT id);
int FindLineStyleMenuItem(UINT id);
// The math tool bar's template menus are never shown in this edition: no
// id is one of theirs.
int FindMathTemplateMenuItem(UINT id);
// A table's rows (kind as the menus take it).
const std::vector<PictureMenuRow>& ColorMenuRows(int kind);
const std::vector<PictureMenuRow>& ShadingMenuRows();
const std::vector<PictureMenuRow>& LineStyleMenuRows(int kind);
