// CMainFrame: the editor's single top-level window. It makes and owns the
// tool bars, the status bar, the glyph palette bar and the two rulers, takes out what this
// edition does not offer, turns the main menu into the owner-drawn menu,
// keeps the window placement for the profile, forwards palette characters
// to the active view, opens the drop-down menus of the tool-bar buttons,
// starts the character map and carries out the conversions start-up
// posts.
#pragma once

#include "editor/ui/CGlyphPaletteBar.h"
#include "editor/ui/COwnerDrawMenu.h"
#include "editor/ui/CMainStatusBar.h"
#include "editor/ui/CRulerBar.h"
#include "editor/ui/ToolBars.h"
#include "platform/ui/CFrameWnd.h"

#include <memory>

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnSetPreviewMode(BOOL preview, void* state) override;
    // Font defaults (32969): the sheet for the active view's writing
    // direction; OK stores the defaults and gives the view and the format
    // bar the new full-width font.
    void OnFontDefaults();
    // Switches the bars between horizontal and vertical writing.
    void SetVerticalBars(BOOL vertical);

    CStandardToolBar& GetStandardBar() { return m_wndToolBar; }
    CFormatBar& GetFormatBar() { return m_wndFormatBar; }
    CQuestionToolBar& GetQuestionBar() { return m_wndQuestionBar; }
    CMathToolBar& GetMathBar() { return m_wndMathBar; }
    CMainStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CGlyphPaletteBar& GetPaletteBar() { return m_wndPaletteBar; }
    CRulerBar& GetRuler() { return m_wndRuler; }
    CVertRulerBar& GetVertRuler() { return m_wndVertRuler; }
    COwnerDrawMenu& GetOwnerDrawMenu() { return *m_menu; }

protected:
    int OnCreate(LPCREATESTRUCT createStruct) override;
    void OnClose() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure) override;
    void OnDrawItem(int id, LPDRAWITEMSTRUCT draw) override;

private:
    BOOL CreateBars();
    BOOL InstallOwnerDrawMenu();
    void FillMenuIconTable();
    void RemoveEditionEntries();
    void ToggleBar(CControlBar& bar);
    void TogglePaletteBar();
    void MapBarToggle(UINT id, CControlBar& bar);
    // Opens a menu under a tool-bar button; the chosen command comes back
    // to the frame.
    void TrackUnderButton(CToolBar& bar, UINT buttonId, CMenu& menu);
    void OnOtherFormats();

    void OnCharacterMap();
    LRESULT OnConvert(BOOL word);
    static BOOL IsPictureMenuItem(UINT id);

    std::unique_ptr<COwnerDrawMenu> m_menu;
    CStandardToolBar m_wndToolBar;
    CFormatBar m_wndFormatBar;
    CQuestionToolBar m_wndQuestionBar;
    CMathToolBar m_wndMathBar;
    CGlyphPaletteBar m_wndPaletteBar;
    CRulerBar m_wndRuler;
    CVertRulerBar m_wndVertRuler;
    CMainStatusBar m_wndStatusBar;
    BOOL m_bRulerWasVisible = FALSE;
    BOOL m_bVertRulerWasVisible = FALSE;
};
