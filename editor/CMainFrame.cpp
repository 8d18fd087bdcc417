#include "editor/CMainFrame.h"

#include "editor/CTovikApp.h"
#include "editor/CTovikView.h"
#include "editor/CTovikDoc.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CFontDefaultSheet.h"
#include "editor/ui/PictureMenus.h"
#include "model/CFontDefaults.h"
#include "platform/CodePage.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Shell.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

const char* const kNoCharacterMap = "文字コード表が見つかりません。";

// Character-map programs of the desktop, by full path.
const char* const kCharacterMaps[] = {"/usr/bin/gucharmap", "/usr/bin/gnome-characters", "/usr/bin/kcharselect"};

} // namespace

CMainFrame::CMainFrame()
{
    MapBarToggle(ID_VIEW_FORMATBAR, m_wndFormatBar);
    MapBarToggle(ID_VIEW_QUESTIONBAR, m_wndQuestionBar);
    // The math bar exists only in editions that offer it.
    MapCommand(ID_VIEW_MATHBAR, [this] { ToggleBar(m_wndMathBar); });
    MapUpdate(ID_VIEW_MATHBAR, [](CCmdUI* cmdUI) { cmdUI->Enable(FALSE); });
    // The ruler of the writing direction: the view writes horizontally.
    MapBarToggle(ID_VIEW_RULER, m_wndRuler);

    MapCommand(ID_TEXT_COLOR, [this] {
        CColorMenu menu;
        if (menu.CreatePopup(0))
            TrackUnderButton(m_wndFormatBar, ID_TEXT_COLOR, menu);
    });
    MapCommand(ID_BACK_COLOR, [this] {
        CColorMenu menu;
        if (menu.CreatePopup(1))
            TrackUnderButton(m_wndFormatBar, ID_BACK_COLOR, menu);
    });
    MapCommand(ID_SHADING, [this] {
        CShadingMenu menu;
        if (menu.CreatePopup())
            TrackUnderButton(m_wndFormatBar, ID_SHADING, menu);
    });
    struct LineButton {
        UINT id;
        int kind;
    };
    for (LineButton button : {LineButton{ID_UNDERLINE, 0}, LineButton{ID_LINE_THROUGH, 1}, LineButton{ID_FRAME_LINE, 2}}) {
        MapCommand(button.id, [this, button] {
            CLineStyleMenu menu;
            if (menu.CreatePopup(button.kind))
                TrackUnderButton(m_wndFormatBar, button.id, menu);
        });
    }
    // The glyph palette bar: no menu item or button reaches it in this
    // edition, only the commands themselves.
    for (UINT id : {ID_CHAR_PALETTE, ID_GAIJI_PALETTE}) {
        MapCommand(id, [this] { TogglePaletteBar(); });
        MapUpdate(id, [this](CCmdUI* cmdUI) { cmdUI->SetCheck(m_wndPaletteBar.IsWindowVisible()); });
    }
    MapCommand(ID_OTHER_FORMATS, [this] { OnOtherFormats(); });
    MapCommand(ID_CHARMAP, [this] { OnCharacterMap(); });
    MapCommand(ID_FONT_DEFAULTS, [this] { OnFontDefaults(); });

    MapMessage(WM_PALETTE_CHAR, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
        CView* view = GetActiveView();
        return view ? view->SendMessage(WM_PALETTE_CHAR, wParam, lParam) : 0;
    });
    MapMessage(WM_CONVERT_TAROU, [this](WPARAM, LPARAM) { return OnConvert(FALSE); });
    MapMessage(WM_CONVERT_WORD, [this](WPARAM, LPARAM) { return OnConvert(TRUE); });
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::MapBarToggle(UINT id, CControlBar& bar)
{
    MapCommand(id, [this, &bar] { ToggleBar(bar); });
    MapUpdate(id, [&bar](CCmdUI* cmdUI) { cmdUI->SetCheck(bar.IsWindowVisible()); });
}

void CMainFrame::ToggleBar(CControlBar& bar) { ShowControlBar(&bar, !bar.IsWindowVisible(), FALSE); }

void CMainFrame::TogglePaletteBar()
{
    m_wndPaletteBar.ShowWindow(m_wndPaletteBar.IsWindowVisible() ? SW_HIDE : SW_SHOWNOACTIVATE);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    if (CTovikApp* app = GetTovikApp()) {
        const RECT& rect = app->m_rcInitial;
        if (rect.right - rect.left > 0 && rect.bottom - rect.top > 0) {
            cs.x = rect.left;
            cs.y = rect.top;
            cs.cx = rect.right - rect.left;
            cs.cy = rect.bottom - rect.top;
        }
        m_strTitle = app->m_strAppTitle;
        cs.lpszName = m_strTitle;
    }
    return TRUE;
}

// ---- creation ------------------------------------------------------------------

int CMainFrame::OnCreate(LPCREATESTRUCT createStruct)
{
    // 1.
    if (CFrameWnd::OnCreate(createStruct) == -1)
        return -1;
    // 2-4.
    if (!CreateBars())
        return -1;
    // 5. A ruler that cannot be made is left out; the rest goes on.
    if (!m_wndRuler.Create(this))
        std::fprintf(stderr, "vako: the horizontal ruler could not be made\n");
    if (!m_wndVertRuler.Create(this))
        std::fprintf(stderr, "vako: the vertical ruler could not be made\n");
    // 6.
    if (!InstallOwnerDrawMenu())
        return -1;
    // 7.
    FillMenuIconTable();
    // 8.
    RemoveEditionEntries();
    // 9.
    m_wndToolBar.PlaceControls();
    // 10. The bars' saved places; a broken record is ignored.
    LoadBarState("Bars");
    // 11.
    ShowControlBar(&m_wndMathBar, FALSE, FALSE);
    if (m_wndRuler.GetSafeHwnd())
        ShowControlBar(&m_wndRuler, FALSE, FALSE);
    if (m_wndVertRuler.GetSafeHwnd())
        ShowControlBar(&m_wndVertRuler, FALSE, FALSE);
    return 0;
}

BOOL CMainFrame::CreateBars()
{
    if (!m_wndToolBar.Create(this) || !m_wndStatusBar.Create(this) || !m_wndFormatBar.Create(this) ||
        !m_wndQuestionBar.Create(this) || !m_wndMathBar.Create(this))
        return FALSE;
    // 3. The character palette, horizontal, in this edition (the
    // external-character mode belongs to editions that ask for it); made
    // hidden, floating at the top-left.
    CTovikApp* app = GetTovikApp();
    if (!m_wndPaletteBar.Create(this, 0, app ? app->m_nWritingMode : 0))
        return FALSE;
    m_wndPaletteBar.ShowWindow(SW_HIDE);
    RECT barRect{};
    m_wndPaletteBar.GetWindowRect(&barRect);
    m_wndPaletteBar.MoveWindow(0, 0, barRect.right - barRect.left, barRect.bottom - barRect.top);
    // 4.
    for (CControlBar* bar : {static_cast<CControlBar*>(&m_wndToolBar), static_cast<CControlBar*>(&m_wndFormatBar),
                             static_cast<CControlBar*>(&m_wndQuestionBar), static_cast<CControlBar*>(&m_wndMathBar)}) {
        bar->EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(bar);
    }
    EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
}

BOOL CMainFrame::InstallOwnerDrawMenu()
{
    CTovikApp* app = GetTovikApp();
    if (!app)
        return FALSE;
    m_menu = std::make_unique<COwnerDrawMenu>(&app->GetMenuIconTable(), &app->GetMenuTextTable());
    if (!m_menu->LoadMenu(IDR_MAINFRAME) || !SetMenu(m_menu.get()))
        return FALSE;
    DrawMenuBar();
    m_defaultMenu.reset();
    return TRUE;
}

void CMainFrame::FillMenuIconTable()
{
    CTovikApp* app = GetTovikApp();
    CMenuIconTable& icons = app->GetMenuIconTable();
    for (CToolBar* bar : {static_cast<CToolBar*>(&m_wndToolBar), static_cast<CToolBar*>(&m_wndFormatBar),
                          static_cast<CToolBar*>(&m_wndQuestionBar)}) {
        int image = 0;
        for (int i = 0; i < bar->GetCount(); ++i) {
            UINT id = bar->GetItemID(i);
            if (id == 0)
                continue;
            if (HICON icon = bar->ExtractIcon(image))
                icons.Add(id, icon);
            ++image;
        }
    }
    for (UINT id : {ID_MATH_MODE, ID_ALIGN_TOP, ID_ALIGN_BOTTOM, ID_GAIJI_PALETTE, ID_SAVE_TAROU}) {
        if (HICON icon = AfxLoadPictureIcon(id))
            icons.Add(id, icon);
    }
}

void CMainFrame::RemoveEditionEntries()
{
    CMenu& menu = *m_menu;
    // Entries are found by their ids, and popups by their titles, so the
    // removal does not depend on where the menu table puts them.
    auto popupTitled = [](CMenu* parent, const char* title) -> CMenu* {
        for (UINT i = 0; parent && i < parent->GetMenuItemCount(); ++i) {
            CString text;
            parent->GetMenuString(i, text, MF_BYPOSITION);
            if (parent->GetSubMenu(int(i)) && std::strncmp(text, title, std::strlen(title)) == 0)
                return parent->GetSubMenu(int(i));
        }
        return nullptr;
    };
    auto removePopup = [](CMenu* parent, const char* title) {
        for (UINT i = 0; parent && i < parent->GetMenuItemCount(); ++i) {
            CString text;
            parent->GetMenuString(i, text, MF_BYPOSITION);
            if (parent->GetSubMenu(int(i)) && std::strncmp(text, title, std::strlen(title)) == 0) {
                parent->DeleteMenu(i, MF_BYPOSITION);
                return;
            }
        }
    };
    // 1.
    menu.DeleteMenu(ID_VIEW_RULER, MF_BYCOMMAND);
    // 2.
    menu.DeleteMenu(ID_REGISTER_QUESTION, MF_BYCOMMAND);
    // 3. The formula and figure entries: the separator before the formula
    // item goes with it.
    menu.DeleteMenu(ID_VIEW_MATHBAR, MF_BYCOMMAND);
    if (CMenu* insert = popupTitled(&menu, "挿入")) {
        removePopup(insert, "図形・グラフ");
        for (UINT i = 1; i < insert->GetMenuItemCount(); ++i) {
            if (insert->GetMenuItemID(int(i)) == ID_MATH_MODE && insert->GetMenuItemID(int(i - 1)) == 0) {
                insert->DeleteMenu(i - 1, MF_BYPOSITION);
                break;
            }
        }
    }
    menu.DeleteMenu(ID_MATH_MODE, MF_BYCOMMAND);
    ShowControlBar(&m_wndMathBar, FALSE, FALSE);
    m_wndQuestionBar.DeleteButton(m_wndQuestionBar.CommandToIndex(ID_INSERT_FIGURE));
    // 4.
    menu.DeleteMenu(ID_CHAR_PALETTE, MF_BYCOMMAND);
    m_wndPaletteBar.ShowWindow(SW_HIDE);
    m_wndToolBar.DeleteButton(m_wndToolBar.CommandToIndex(ID_CHAR_PALETTE));
    // 5.
    removePopup(&menu, "訓点");
    m_wndFormatBar.DeleteButton(m_wndFormatBar.CommandToIndex(ID_KUNTEN_FRAME));
    // 6.
    menu.DeleteMenu(ID_ALIGN_JUSTIFY, MF_BYCOMMAND);
    m_wndFormatBar.DeleteButton(m_wndFormatBar.CommandToIndex(ID_ALIGN_JUSTIFY));
    menu.DeleteMenu(ID_ALIGN_BULLETED, MF_BYCOMMAND);
    m_wndFormatBar.DeleteButton(m_wndFormatBar.CommandToIndex(ID_ALIGN_BULLETED));
    DrawMenuBar();
}

// ---- writing direction, preview, placement ------------------------------------------

void CMainFrame::SetVerticalBars(BOOL vertical)
{
    try {
        CTovikApp* app = GetTovikApp();
        CMenuIconTable* icons = app ? &app->GetMenuIconTable() : nullptr;
        auto replaceIcon = [icons](UINT id, UINT picture) {
            if (icons) {
                if (HICON old = icons->ReplaceIcon(id, AfxLoadPictureIcon(picture)))
                    DestroyIcon(old);
            }
        };
        // 1.
        m_wndFormatBar.LoadBitmap(vertical ? IDB_FORMAT_VERTICAL : IDB_FORMAT_HORIZONTAL);
        UINT fromLeft = vertical ? ID_ALIGN_LEFT : ID_ALIGN_TOP;
        UINT fromRight = vertical ? ID_ALIGN_RIGHT : ID_ALIGN_BOTTOM;
        UINT toLeft = vertical ? ID_ALIGN_TOP : ID_ALIGN_LEFT;
        UINT toRight = vertical ? ID_ALIGN_BOTTOM : ID_ALIGN_RIGHT;
        ReplaceToolBarButtonId(&m_wndFormatBar, fromLeft, toLeft);
        ReplaceToolBarButtonId(&m_wndFormatBar, fromRight, toRight);
        m_menu->ModifyMenu(fromLeft, MF_BYCOMMAND | MF_STRING, toLeft, vertical ? "上寄せ" : "左寄せ");
        m_menu->ModifyMenu(fromRight, MF_BYCOMMAND | MF_STRING, toRight, vertical ? "下寄せ" : "右寄せ");
        replaceIcon(ID_ALIGN_LEFT, vertical ? 384 : 382);
        replaceIcon(ID_ALIGN_CENTER, vertical ? 385 : 381);
        replaceIcon(ID_ALIGN_RIGHT, vertical ? 386 : 383);
        replaceIcon(ID_ALIGN_BULLETED, vertical ? 388 : 387);
        // 2.
        m_wndToolBar.LoadBitmap(vertical ? IDB_STANDARD_VERTICAL : IDB_STANDARD_HORIZONTAL);
        UINT fromPalette = vertical ? ID_CHAR_PALETTE : ID_GAIJI_PALETTE;
        UINT toPalette = vertical ? ID_GAIJI_PALETTE : ID_CHAR_PALETTE;
        ReplaceToolBarButtonId(&m_wndToolBar, fromPalette, toPalette);
        m_menu->ModifyMenu(fromPalette, MF_BYCOMMAND | MF_STRING, toPalette,
                           vertical ? "外字パレット" : "文字パレット");
        replaceIcon(ID_CHAR_PALETTE, vertical ? ID_GAIJI_PALETTE : 434);
        // 3.
        CControlBar& other = vertical ? static_cast<CControlBar&>(m_wndRuler) : m_wndVertRuler;
        if (other.IsWindowVisible())
            ShowControlBar(&other, FALSE, FALSE);
        // 4.
        m_wndFormatBar.Invalidate();
        m_wndToolBar.Invalidate();
    } catch (...) {
    }
}

void CMainFrame::OnSetPreviewMode(BOOL preview, void* state)
{
    if (preview) {
        m_bRulerWasVisible = m_wndRuler.IsWindowVisible();
        m_bVertRulerWasVisible = m_wndVertRuler.IsWindowVisible();
        if (m_bRulerWasVisible)
            ShowControlBar(&m_wndRuler, FALSE, FALSE);
        if (m_bVertRulerWasVisible)
            ShowControlBar(&m_wndVertRuler, FALSE, FALSE);
        m_wndStatusBar.SetPageText("");
    } else {
        if (m_bRulerWasVisible)
            ShowControlBar(&m_wndRuler, TRUE, FALSE);
        if (m_bVertRulerWasVisible)
            ShowControlBar(&m_wndVertRuler, TRUE, FALSE);
    }
    CFrameWnd::OnSetPreviewMode(preview, state);
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
    CTovikApp* app = GetTovikApp();
    if (!app)
        return;
    app->m_bMaximized = type == SIZE_MAXIMIZED ? 1 : 0;
    if (type == SIZE_RESTORED)
        GetWindowRect(&app->m_rcInitial);
}

void CMainFrame::OnMove(int x, int y)
{
    CFrameWnd::OnMove(x, y);
    CTovikApp* app = GetTovikApp();
    if (app && !app->m_bMaximized)
        GetWindowRect(&app->m_rcInitial);
}

void CMainFrame::OnClose()
{
    SaveBarState("Bars");
    CFrameWnd::OnClose();
}

// ---- owner-drawn menus ------------------------------------------------------------

BOOL CMainFrame::IsPictureMenuItem(UINT id)
{
    return FindColorMenuItem(id) >= 0 || FindShadingMenuItem(id) >= 0 || FindLineStyleMenuItem(id) >= 0 ||
           FindMathTemplateMenuItem(id) >= 0;
}

void CMainFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
{
    CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
    CTovikApp* app = GetTovikApp();
    if (sysMenu || !popup || !app)
        return;
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
        UINT id = popup->GetMenuItemID(int(i));
        // Separators, sub-menus and the picture menus' items keep their
        // own drawing.
        if (id == 0 || id == 0xFFFFFFFF || IsPictureMenuItem(id))
            continue;
        CString text;
        popup->GetMenuString(i, text, MF_BYPOSITION);
        int textIndex = app->GetMenuTextTable().FindOrAdd(text);
        popup->ModifyMenu(i, MF_BYPOSITION | MF_OWNERDRAW, id, reinterpret_cast<LPCSTR>(ULONG_PTR(textIndex)));
    }
}

void CMainFrame::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure)
{
    if (measure->CtlType == ODT_MENU && !IsPictureMenuItem(measure->itemID) && m_menu)
        m_menu->MeasureItem(measure);
    else
        CFrameWnd::OnMeasureItem(id, measure);
}

void CMainFrame::OnDrawItem(int id, LPDRAWITEMSTRUCT draw)
{
    if (draw->CtlType == ODT_MENU && !IsPictureMenuItem(draw->itemID) && m_menu)
        m_menu->DrawItem(draw);
    else
        CFrameWnd::OnDrawItem(id, draw);
}

// ---- commands ------------------------------------------------------------------------

void CMainFrame::TrackUnderButton(CToolBar& bar, UINT buttonId, CMenu& menu)
{
    int index = bar.CommandToIndex(buttonId);
    if (index < 0)
        return;
    RECT item{};
    bar.GetItemRect(index, &item);
    bar.ClientToScreen(&item);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, item.left, item.bottom, this);
}

void CMainFrame::OnOtherFormats()
{
    CTovikApp* app = GetTovikApp();
    if (!app)
        return;
    COwnerDrawMenu menu(&app->GetMenuIconTable(), &app->GetMenuTextTable());
    if (!menu.LoadMenu(IDR_OTHER_FORMATS) || !menu.GetSubMenu(0))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    popup->SetOwner(this);
    RECT item{};
    m_wndToolBar.GetOtherFormatsButton().GetWindowRect(&item);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, item.left, item.bottom, this);
}

void CMainFrame::OnCharacterMap()
{
    // The desktop's character maps keep to one window of their own.
    for (const char* program : kCharacterMaps) {
        if (access(program, X_OK) != 0)
            continue;
        // Reaped when it ends, without waiting for it here; a failure to
        // start is silent.
        vako::ui::StartProgram(program);
        return;
    }
    AfxMessageBox(kNoCharacterMap, MB_OK);
}

LRESULT CMainFrame::OnConvert(BOOL word)
{
    CTovikApp* app = GetTovikApp();
    try {
        auto* document = dynamic_cast<CTovikDoc*>(GetActiveDocument());
        if (app) {
            const CString& output = word ? app->m_strWordOutputPath : app->m_strTaroOutputPath;
            const int exported = document ? (word ? document->ExportWord(output) : document->ExportTaro(output)) : 0;
            // A conversion that wrote nothing ends with the failure's exit
            // code, also when the word processor could not even start.
            if (!exported && app->m_nExitCode == 0)
                app->m_nExitCode = word ? kExitWordNotWritten : kExitTaroNotWritten;
        }
    } catch (...) {
    }
    PostMessage(WM_CLOSE, 0, 0);
    return 0;
}

void CMainFrame::OnFontDefaults()
{
    auto* view = dynamic_cast<CTovikView*>(GetActiveView());
    if (!view)
        return;
    const BOOL vertical = view->GetMapper().IsVertical();
    CFontDefaults& defaults = GetFontDefaults();
    CFontDefaultSheet sheet(this, IDS_FONT_DEFAULTS);
    sheet.FillFrom(defaults, vertical);
    if (sheet.DoModal() != IDOK)
        return;
    sheet.StoreInto(defaults, vertical);
    const LOGFONTA& full = sheet.m_textPage.m_fonts[0];
    view->TakeDefaultTextFont(full, defaults.GetDefaultTextSize());
    m_wndFormatBar.SelectFontName(full.lfFaceName);
    m_wndFormatBar.SetFontSize(std::abs(defaults.GetDefaultTextSize()));
}
