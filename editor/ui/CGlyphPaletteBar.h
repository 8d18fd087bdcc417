// CGlyphPaletteBar: the main frame's floating glyph palette (template 132,
// or 409 for the external-character palette), inserting into the editing
// view through the frame: its grid has no target, so the glyphs go to the
// main window, which hands them to the active view. A small tool window
// that floats over the frame and docks nowhere; its close box hides it.
#pragma once

#include "editor/ui/CGlyphTabCtrl.h"
#include "platform/ui/CDialog.h"

class CGlyphPaletteBar : public CDialog {
public:
    static constexpr UINT kBarId = 132;
    static constexpr UINT kExternalTemplate = 409;
    static constexpr UINT kCharacterTemplate = 132;

    CGlyphPaletteBar();
    ~CGlyphPaletteBar() override;

    // 0 when the bar or its tab control cannot be made.
    BOOL Create(CWnd* parentFrame, int mode, BOOL vertical);
    CGlyphTabCtrl& GetTabCtrl() { return m_tabCtrl; }
    int GetMode() const { return m_nMode; }

    void OnOK() override {}
    void OnCancel() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    CGlyphTabCtrl m_tabCtrl;
    int m_nMode = 0;
};
