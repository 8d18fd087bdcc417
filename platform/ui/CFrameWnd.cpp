#include "platform/ui/CFrameWnd.h"

#include "platform/ui/AfxIds.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/QtWndWidget.h"
#include "platform/ui/Resources.h"

#include <QByteArray>

#include <algorithm>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QThread>
#include <QToolBar>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

namespace {

// What shows one menu item while its update handler runs.
class CMenuCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(int check) override
    {
        CCmdUI::SetCheck(check);
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(LPCSTR text) override
    {
        CCmdUI::SetText(text);
        m_pMenu->SetMenuItemText(m_nIndex, text, MF_BYPOSITION);
    }
};

int ToolkitKey(WORD key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return key;
    if (key >= VK_F1 && key < VK_F1 + 24)
        return Qt::Key_F1 + (key - VK_F1);
    switch (key) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return 0;
    }
}

} // namespace

namespace {
bool g_quitPending = false;
}

BOOL AfxIsQuitPending() { return g_quitPending ? TRUE : FALSE; }

BOOL AfxPumpMessage()
{
    if (g_quitPending)
        return FALSE;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return g_quitPending ? FALSE : TRUE;
}

void AfxClearQuitPending() { g_quitPending = false; }

void AfxPostQuitMessage(int exitCode)
{
    g_quitPending = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [exitCode] {
        // With no event loop running (an application driven without its
        // message loop, as a host or a test drives it) there is nothing to
        // end: the toolkit would keep the request and end the next loop it
        // starts, a popup menu's or a dialog's, at once.
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(exitCode);
    }, Qt::QueuedConnection);
}

CFrameWnd::CFrameWnd()
{
    // The bars' visibility toggles of the framework.
    MapCommand(ID_VIEW_STATUS_BAR, [this] {
        for (CControlBar* bar : GetControlBars()) {
            if (bar->GetDlgCtrlID() == int(AFX_IDW_STATUS_BAR))
                ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
        }
    });
    MapUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI* cmdUI) {
        for (CControlBar* bar : GetControlBars()) {
            if (bar->GetDlgCtrlID() == int(AFX_IDW_STATUS_BAR))
                cmdUI->SetCheck(bar->IsWindowVisible());
        }
    });
    MapCommand(ID_VIEW_TOOLBAR, [this] {
        for (CControlBar* bar : GetControlBars()) {
            if (bar->GetDlgCtrlID() == int(AFX_IDW_TOOLBAR))
                ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
        }
    });
    MapUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI* cmdUI) {
        for (CControlBar* bar : GetControlBars()) {
            if (bar->GetDlgCtrlID() == int(AFX_IDW_TOOLBAR))
                cmdUI->SetCheck(bar->IsWindowVisible());
        }
    });
    // The lock-key panes: the toggle state of those keys is not known
    // here, so they show nothing.
    MapUpdateRange(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, [](CCmdUI* cmdUI) { cmdUI->Enable(FALSE); });
    MapUpdate(ID_INDICATOR_KANA, [](CCmdUI* cmdUI) { cmdUI->Enable(FALSE); });
}

CFrameWnd::~CFrameWnd()
{
    // The accelerators' shortcuts go with the window's widget.
    m_pActiveView = nullptr;
    for (CView* view : m_views)
        delete view;
}

QWidget* CFrameWnd::CreateWidget(QWidget* parent)
{
    auto* window = new vako::ui::CWndWidget<QMainWindow>(this, parent);
    window->setDockNestingEnabled(true);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDResource = resourceId;
    std::string title = vako::ui::ResourceStringPart(resourceId, 0).str();
    m_strTitle = title;
    m_pContext = context;
    CREATESTRUCT cs;
    cs.style = style;
    cs.lpszName = m_strTitle;
    cs.hwndParent = parent;
    cs.id = 0;
    if (!CreateWindowFrom(cs, parent ? parent->GetWidget() : nullptr))
        return FALSE;
    m_pContext = nullptr;
    RECT place{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    if (cs.cx <= 0 || cs.cy <= 0) {
        // No place of its own: the size the desktop would give a new main
        // window, within the screen.
        int width = std::min(1100, GetSystemMetrics(SM_CXSCREEN) * 9 / 10);
        int height = std::min(800, GetSystemMetrics(SM_CYSCREEN) * 9 / 10);
        place.left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        place.top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        place.right = place.left + width;
        place.bottom = place.top + height;
    }
    // The place is the whole window's, frame included, as GetWindowRect
    // gives it and the profile keeps it. A place restored from another,
    // larger screen is kept within reach (its bars and edges inside the
    // work area of this one). The window system's window is made first,
    // still hidden, so that the frame it has is known.
    GetWidget()->winId();
    PlaceWholeWindow(FitToWorkArea(place));
    // A window kept larger than asked (its menus and bars need a least
    // size) is moved in once more.
    RECT placed{};
    GetWindowRect(&placed);
    const RECT refitted = FitToWorkArea(placed);
    if (refitted.left != placed.left || refitted.top != placed.top)
        PlaceWholeWindow(refitted);
    return TRUE;
}

void CFrameWnd::PlaceWholeWindow(const RECT& place)
{
    QWidget* widget = GetWidget();
    const QRect frame = widget->frameGeometry();
    const QRect client = widget->geometry();
    MoveWindow(place.left + (client.left() - frame.left()), place.top + (client.top() - frame.top()),
               (place.right - place.left) - (frame.width() - client.width()),
               (place.bottom - place.top) - (frame.height() - client.height()));
}

int CFrameWnd::OnCreate(LPCREATESTRUCT createStruct)
{
    if (createStruct->lpszName)
        m_strTitle = createStruct->lpszName;
    if (m_nIDResource) {
        auto menu = std::make_unique<CMenu>();
        if (menu->LoadMenu(m_nIDResource)) {
            m_defaultMenu = std::move(menu);
            SetMenu(m_defaultMenu.get());
        }
        LoadAccelTable(m_nIDResource);
    }
    if (!OnCreateClient(createStruct, m_pContext))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (context && context->m_pNewViewClass)
        return CreateView(context) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* context)
{
    CObject* object = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    view->m_pCreateContext = context;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{}, this, AFX_IDW_PANE_FIRST)) {
        delete view;
        return nullptr;
    }
    view->m_pCreateContext = nullptr;
    m_views.push_back(view);
    if (auto* window = qobject_cast<QMainWindow*>(GetWidget()))
        window->setCentralWidget(view->GetWidget());
    return view;
}

void CFrameWnd::SetActiveView(CView* view)
{
    CView* old = m_pActiveView;
    if (old == view)
        return;
    m_pActiveView = view;
    if (old)
        old->OnActivateView(FALSE, view, old);
    if (view) {
        view->OnActivateView(TRUE, view, old);
        view->SetFocus();
    }
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pActiveView ? m_pActiveView->GetDocument() : nullptr; }

BOOL CFrameWnd::SetMenu(CMenu* menu)
{
    m_pMenu = menu;
    if (menu)
        menu->SetOwner(this);
    DrawMenuBar();
    return TRUE;
}

void CFrameWnd::DrawMenuBar()
{
    auto* window = qobject_cast<QMainWindow*>(GetWidget());
    if (!window)
        return;
    QMenuBar* bar = window->menuBar();
    bar->clear();
    if (!m_pMenu)
        return;
    for (UINT i = 0; i < m_pMenu->GetMenuItemCount(); ++i) {
        CString text;
        m_pMenu->GetMenuString(i, text, MF_BYPOSITION);
        if (CMenu* popup = m_pMenu->GetSubMenu(int(i))) {
            QMenu* menu = popup->GetToolkitMenu();
            menu->setTitle(vako::ui::FromAnsi(text));
            bar->addMenu(menu);
        } else {
            QAction* action = bar->addAction(vako::ui::FromAnsi(text));
            UINT id = m_pMenu->GetMenuItemID(int(i));
            QObject::connect(action, &QAction::triggered, action, [this, id] { PostMessage(WM_COMMAND, id, 0); });
        }
    }
}

BOOL CFrameWnd::LoadAccelTable(UINT resourceId)
{
    const std::vector<ACCEL>* table = vako::ui::FindAcceleratorResource(resourceId);
    QWidget* widget = GetWidget();
    if (!table || !widget)
        return FALSE;
    for (const ACCEL& accel : *table) {
        int key = ToolkitKey(accel.key);
        if (!key)
            continue;
        if (accel.fVirt & FCONTROL) key |= Qt::CTRL;
        if (accel.fVirt & FSHIFT) key |= Qt::SHIFT;
        if (accel.fVirt & FALT) key |= Qt::ALT;
        auto* shortcut = new QShortcut(QKeySequence(key), widget);
        shortcut->setContext(Qt::WindowShortcut);
        UINT id = accel.cmd;
        QObject::connect(shortcut, &QShortcut::activated, widget, [this, id] {
            // A disabled command's accelerator does nothing.
            if (IsCommandEnabled(id))
                SendMessage(WM_COMMAND, id, 0);
        });
    }
    return TRUE;
}

void CFrameWnd::OnSetPreviewMode(BOOL preview, void* state)
{
    QWidget* widget = GetWidget();
    PreviewState& kept = m_previewState;
    if (preview && !kept.active) {
        kept.active = TRUE;
        kept.view = static_cast<CPreviewView*>(state);
        kept.menu = m_pMenu;
        SetMenu(nullptr);
        if (widget) {
            for (QShortcut* shortcut : widget->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (shortcut->isEnabled()) {
                    shortcut->setEnabled(false);
                    kept.disabledShortcuts.push_back(shortcut);
                }
            }
        }
        for (CControlBar* bar : GetControlBars()) {
            if (!dynamic_cast<CStatusBar*>(bar) && bar->IsWindowVisible()) {
                ShowControlBar(bar, FALSE, FALSE);
                kept.hiddenBars.push_back(bar);
            }
        }
    } else if (!preview && kept.active) {
        kept.active = FALSE;
        SetMenu(kept.menu);
        if (widget) {
            for (QShortcut* shortcut : widget->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (std::find(kept.disabledShortcuts.begin(), kept.disabledShortcuts.end(), shortcut) !=
                    kept.disabledShortcuts.end())
                    shortcut->setEnabled(true);
            }
        }
        const std::vector<CControlBar*> bars = GetControlBars();
        for (CControlBar* bar : kept.hiddenBars) {
            if (std::find(bars.begin(), bars.end(), bar) != bars.end())
                ShowControlBar(bar, TRUE, FALSE);
        }
        kept = PreviewState{};
    }
}

BOOL CFrameWnd::IsCommandEnabled(UINT id)
{
    CCmdUI state;
    state.m_nID = id;
    state.DoUpdate(this, TRUE);
    return state.IsEnabled();
}

void CFrameWnd::DockControlBar(CControlBar* bar)
{
    auto* window = qobject_cast<QMainWindow*>(GetWidget());
    auto* toolBar = bar ? qobject_cast<QToolBar*>(bar->GetWidget()) : nullptr;
    if (!window || !toolBar)
        return;
    bool visible = toolBar->isVisibleTo(window);
    Qt::ToolBarArea area = window->toolBarArea(toolBar);
    if (area == Qt::NoToolBarArea)
        area = Qt::TopToolBarArea;
    // Each docked bar starts a row of its own, as the framework docks them.
    bool othersThere = false;
    for (QToolBar* other : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != toolBar && window->toolBarArea(other) == area)
            othersThere = true;
    }
    window->removeToolBar(toolBar);
    if (othersThere)
        window->addToolBarBreak(area);
    window->addToolBar(area, toolBar);
    toolBar->setVisible(visible);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL)
{
    if (bar && bar->GetWidget())
        bar->GetWidget()->setVisible(show != FALSE);
}

void CFrameWnd::FloatControlBar(CControlBar* bar, POINT point, DWORD)
{
    auto* toolBar = bar ? qobject_cast<QToolBar*>(bar->GetWidget()) : nullptr;
    if (!toolBar)
        return;
    toolBar->setFloatable(true);
    toolBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    toolBar->move(point.x, point.y);
}

std::vector<CControlBar*> CFrameWnd::GetControlBars() const
{
    std::vector<CControlBar*> bars;
    QWidget* widget = GetWidget();
    if (!widget)
        return bars;
    for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* bar = dynamic_cast<CControlBar*>(CWnd::FromWidget(child)))
            bars.push_back(bar);
    }
    return bars;
}

void CFrameWnd::SaveBarState(LPCSTR profileName) const
{
    auto* window = qobject_cast<QMainWindow*>(GetWidget());
    CWinApp* app = AfxGetApp();
    if (!window || !app)
        return;
    QByteArray state = window->saveState();
    app->WriteProfileBinary(profileName, "State", reinterpret_cast<const BYTE*>(state.constData()),
                            UINT(state.size()));
}

BOOL CFrameWnd::LoadBarState(LPCSTR profileName)
{
    auto* window = qobject_cast<QMainWindow*>(GetWidget());
    CWinApp* app = AfxGetApp();
    std::vector<BYTE> state;
    if (!window || !app || !app->GetProfileBinary(profileName, "State", state))
        return FALSE;
    // The toolkit checks the record and skips bars that no longer exist;
    // a broken record changes nothing.
    return window->restoreState(QByteArray(reinterpret_cast<const char*>(state.data()), qsizetype(state.size())));
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CDocument* document = GetActiveDocument();
    CString title = m_strTitle;
    if (addToTitle && document)
        title = document->GetTitle() + " - " + m_strTitle;
    if (GetWindowText() != title)
        SetWindowText(title);
}

void CFrameWnd::ActivateFrame(int showCommand)
{
    if (showCommand == -1)
        showCommand = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(showCommand);
    // The view takes the keyboard, not the first control of a bar.
    if (m_pActiveView && showCommand != SW_HIDE)
        m_pActiveView->SetFocus();
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible)
{
    CView* view = m_pActiveView;
    if (!view && document && document->GetViewCount() > 0)
        view = document->GetView(0);
    if (view) {
        SetActiveView(view);
        view->OnInitialUpdate();
    }
    if (makeVisible) {
        CWinApp* app = AfxGetApp();
        int show = -1;
        if (app && app->m_pMainWnd == this && !IsWindowVisible())
            show = app->m_nCmdShow;
        ActivateFrame(show);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    for (CControlBar* bar : GetControlBars()) {
        if (bar->IsWindowVisible())
            bar->OnUpdateCmdUI(this, TRUE);
    }
    OnUpdateFrameTitle(TRUE);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra)
{
    if (m_pActiveView && m_pActiveView->OnCmdMsg(id, code, extra))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra);
}

// A close while the print preview shows ends the preview and leaves the
// window open, its bars and menu back: the frame is closed from the
// editing view, so that what it keeps of its bars is what the teacher
// works with.
void CFrameWnd::OnClose()
{
    if (m_previewState.active && m_previewState.view) {
        m_previewState.view->Close();
        return;
    }
    CDocument* document = GetActiveDocument();
    if (document && !document->SaveModified())
        return;
    CWinApp* app = AfxGetApp();
    bool mainWindow = app && app->m_pMainWnd == this;
    DestroyWindow();
    if (mainWindow)
        AfxPostQuitMessage(0);
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    m_pActiveView = nullptr;
    if (m_bAutoDelete)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu)
{
    if (sysMenu || !popup)
        return;
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
        UINT id = popup->GetMenuItemID(int(i));
        if (id == 0 || id == 0xFFFFFFFF)
            continue;
        CMenuCmdUI state;
        state.m_pMenu = popup;
        state.m_nID = id;
        state.m_nIndex = i;
        UINT before = popup->GetMenuItemCount();
        state.DoUpdate(this, TRUE);
        // An update handler may have replaced the item by several (the
        // recent-file list): go on after them.
        UINT after = popup->GetMenuItemCount();
        if (after > before)
            i += after - before;
        else if (after < before && i > 0)
            i -= before - after;
    }
}

void CFrameWnd::OnDropFiles(const std::vector<CString>& paths)
{
    CWinApp* app = AfxGetApp();
    if (app && !paths.empty()) {
        GetWidget()->activateWindow();
        app->OpenDocumentFile(paths.front());
    }
}
