// CGlyphTabCtrl: the tab control of a glyph palette, one tab per page, with
// the grid window in its display area. Build fills a host window (the
// palette bar or the palette dialog) with it.
#pragma once

#include "editor/ui/CGlyphGridWnd.h"
#include "platform/ui/CTabCtrl.h"

class CGlyphTabCtrl : public CTabCtrl {
public:
    // Mode 2: the external-character palette; any other: the character
    // palette.
    static constexpr int kModeExternal = 2;

    CGlyphTabCtrl();
    ~CGlyphTabCtrl() override;

    // Makes the tab control over host's client area with its grid, gives
    // the host its caption, inserts the mode's pages and loads their
    // tables, stores the vertical flag and selects the first page. FALSE
    // when the tab control or the grid cannot be made.
    BOOL Build(CWnd* host, int mode, BOOL vertical);
    // Keeps a margin of 1/50 of the host's size on each side.
    void PlaceInHost(int hostWidth, int hostHeight);

    CGlyphGridWnd& GetGrid() { return m_grid; }

    void OnSize(UINT type, int cx, int cy) override;

protected:
    void OnSelChange() override;

private:
    CGlyphGridWnd m_grid;
};
