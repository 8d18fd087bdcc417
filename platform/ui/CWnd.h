// CWnd: a window. Each CWnd wraps one toolkit widget (made by the layer for
// it, of a kind its subclass chooses) whose events reach the virtual
// handlers below, named as the framework names them. A handler that wants
// the widget's own behaviour as well calls Default(); the handlers' own
// default implementations do exactly that.
//
// Messages: SendMessage calls WindowProc at once; PostMessage queues the
// call to run from the event loop. WindowProc dispatches WM_COMMAND to
// OnCommand (and so to command routing), WM_NOTIFY to OnNotify, and any
// message registered with MapMessage to its handler.
#pragma once

#include "platform/AnsiString.h"
#include "platform/CDC.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WinUser.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class CFrameWnd;
struct IconRecord;
typedef IconRecord* HICON;
class CMenu;
class CScrollBar;

struct CREATESTRUCT {
    LPCSTR lpszName = nullptr;  // window text, code page 932
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    CWnd* hwndParent = nullptr;
    UINT id = 0;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

struct CWndImpl;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;  // this window's handle while it exists

    HWND GetSafeHwnd() const { return m_hWnd; }
    static CWnd* FromHandle(HWND handle) { return reinterpret_cast<CWnd*>(handle); }
    HWND Handle() const { return reinterpret_cast<HWND>(const_cast<CWnd*>(this)); }
    // The toolkit widget; null before creation and after destruction.
    QWidget* GetWidget() const;
    // The window that owns a widget made by the layer; null for others.
    static CWnd* FromWidget(const QWidget* widget);

    // Creates the window as a child of parent (or of a plain host widget),
    // or as a top-level window without a parent. The rectangle is in the
    // parent's client coordinates. FALSE when OnCreate refuses.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id);
    BOOL CreateOnHost(DWORD style, const RECT& rect, QWidget* host, UINT id);
    virtual BOOL DestroyWindow();
    // Takes over the window of another window object (such as a control a
    // dialog made from its template), which is left without one: events
    // reach this object's handlers from then on. FALSE when this object has
    // a window already or the other has none.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    // Geometry, in pixels.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    void GetClientRect(LPRECT rect) const;
    // Centres the window over its parent (over the screen without one).
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void GetWindowRect(LPRECT rect) const;  // screen coordinates
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;

    // Painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void UpdateWindow();
    // The region waiting to be painted (its bounding box); FALSE when none.
    BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE) const;
    // Moves the client area's pixels and marks the uncovered strip.
    void ScrollWindow(int dx, int dy, LPCRECT rect = nullptr, LPCRECT clip = nullptr);

    // Scroll bars of a window made with WS_HSCROLL or WS_VSCROLL (SB_HORZ,
    // SB_VERT). A bar is shown while its range is larger than its page and
    // takes its room from the client area; its actions reach OnHScroll and
    // OnVScroll, and only SetScrollInfo moves its thumb. Answers the
    // position.
    int SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    // FALSE when the window has no such bar.
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    int GetScrollPos(int bar) const;

    // State.
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    virtual void SetWindowText(LPCSTR text);
    virtual CString GetWindowText() const;
    int GetDlgCtrlID() const { return static_cast<int>(m_nID); }
    void SetDlgCtrlID(UINT id) { m_nID = id; }
    CWnd* GetParent() const;
    CWnd* GetDlgItem(UINT id) const;
    // The windows directly inside this one, in creation order.
    std::vector<CWnd*> GetChildWindows() const;
    CFrameWnd* GetParentFrame() const;
    DWORD GetStyle() const { return m_dwStyle; }
    static CWnd* GetActiveWindow();

    // The system menu (the window menu): Close at first; choosing an item
    // sends WM_SYSCOMMAND with its id to the window. Alt+Space opens it over
    // a dialog with WS_SYSMENU. revert TRUE gives back the first menu.
    CMenu* GetSystemMenu(BOOL revert);
    void ShowSystemMenu();
    // The window's icons (large and small), not owned; the large one is
    // the toolkit window's icon.
    HICON SetIcon(HICON icon, BOOL big);
    HICON GetIcon(BOOL big) const;
    // Asks OnGetMinMaxInfo for the smallest size the user may give the
    // window and keeps to it.
    void ApplyMinTrackSize();

    // Input.
    // The window's text font: face (code page 932, drawn with the family
    // the face table gives it), pixel height (its magnitude) and weight of
    // the record.
    void SetWindowFont(const LOGFONTA& font);
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static BOOL ReleaseCapture();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);
    void DragAcceptFiles(BOOL accept = TRUE);
    // The input method is offered to this window.
    void EnableInputMethod(BOOL enable = TRUE);

    // The caret: one for the program, owned by the window that made it.
    void CreateSolidCaret(int width, int height);
    void ShowCaret();
    void HideCaret();
    static void SetCaretPos(POINT point);
    static CPoint GetCaretPos();
    static void DestroyCaret();

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Registers the handler of a message (WM_USER and beyond, or any other
    // that has no virtual handler).
    void MapMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The widget's own behaviour for the event being handled.
    LRESULT Default();

    // Handlers.
    virtual int OnCreate(LPCREATESTRUCT createStruct) { return 0; }
    virtual void OnDestroy() {}
    virtual void OnClose();
    virtual void OnPaint() { Default(); }
    virtual BOOL OnEraseBkgnd(CDC* dc) { return FALSE; }
    virtual void OnSize(UINT type, int cx, int cy) { Default(); }
    virtual void OnMove(int x, int y) { Default(); }
    virtual void OnShowWindow(BOOL show, UINT status) { Default(); }
    virtual void OnLButtonDown(UINT flags, CPoint point) { Default(); }
    virtual void OnLButtonUp(UINT flags, CPoint point) { Default(); }
    virtual void OnLButtonDblClk(UINT flags, CPoint point) { Default(); }
    virtual void OnRButtonDown(UINT flags, CPoint point) { Default(); }
    virtual void OnRButtonUp(UINT flags, CPoint point) { Default(); }
    virtual void OnMouseMove(UINT flags, CPoint point) { Default(); }
    // The mouse came to rest over the window, and left it.
    virtual void OnMouseHover(UINT flags, CPoint point) { Default(); }
    virtual void OnMouseLeave() { Default(); }
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point) { return Default() != 0; }
    virtual void OnContextMenu(CWnd* window, CPoint screenPoint) { Default(); }
    virtual void OnKeyDown(UINT virtualKey, UINT repeat, UINT flags) { Default(); }
    virtual void OnKeyUp(UINT virtualKey, UINT repeat, UINT flags) { Default(); }
    // One byte of typed text in code page 932 (a double-byte character
    // comes as two messages, lead byte first).
    virtual void OnChar(UINT code, UINT repeat, UINT flags) { Default(); }
    virtual void OnTimer(UINT_PTR id) {}
    virtual void OnSetFocus(CWnd* oldWindow) { Default(); }
    virtual void OnKillFocus(CWnd* newWindow) { Default(); }
    // Files dropped on the window: paths in code page 932.
    virtual void OnDropFiles(const std::vector<CString>& paths) {}
    // Input method (platform/ui/InputMethod.h): WM_IME_COMPOSITION, whose
    // default processing shows the composition and types a result, and
    // WM_IME_NOTIFY, which has none.
    virtual LRESULT OnImeComposition(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnImeNotify(WPARAM wParam, LPARAM lParam) { return 0; }
    // Scroll bars: a child bar, or the window's own (bar null), asks to
    // scroll (SB_ codes); position is the thumb's while it is dragged.
    virtual void OnHScroll(UINT code, UINT position, CScrollBar* bar) {}
    virtual void OnVScroll(UINT code, UINT position, CScrollBar* bar) {}
    // Which keys the window takes before its dialog does; Tab reaches
    // OnKeyDown only with DLGC_WANTTAB or DLGC_WANTALLKEYS, else it moves
    // the focus. The default takes every key.
    virtual UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    // The system colours (the toolkit's palette) changed.
    virtual void OnSysColorChange() {}
    // The pointer moved over the window (hitTest HTCLIENT over its client
    // area, HTNOWHERE elsewhere on it; message the mouse message): TRUE
    // when the handler set the cursor, FALSE leaves the window's cursor as
    // it is.
    virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) { return FALSE; }
    // The screen changed its size or colour depth.
    virtual void OnDisplayChange(UINT bitsPerPixel, int width, int height) {}
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void PostNcDestroy() {}
    // Menus: a popup is about to open (its items can still change); an
    // owner-drawn item is measured or drawn. The default measure and draw
    // hand the item to its menu object.
    // A system-menu command; SC_CLOSE closes the window.
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    // The limits of the user's resizing (ptMinTrackSize: the smallest size).
    virtual void OnGetMinMaxInfo(MINMAXINFO* info) {}
    virtual void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {}
    virtual void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure);
    virtual void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);

    // Sees a key message before the window with the focus does; TRUE
    // consumes it. Asked of the focus window and then of its parents.
    virtual BOOL PreTranslateMessage(MSG* message) { return FALSE; }

    // Hooks of window creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }

protected:
    // An owner-drawn item of this control (an entire item of type ctlType
    // at index) goes to the parent's OnDrawItem, or to own without a
    // parent.
    void DrawOwnerDrawnItem(UINT ctlType, int index, ULONG_PTR data, CDC* dc, const RECT& rect, UINT state,
                            const std::function<void(LPDRAWITEMSTRUCT)>& own);
    // The widget a subclass wraps; the default is a plain window.
    virtual QWidget* CreateWidget(QWidget* parent);
    BOOL CreateWindowFrom(CREATESTRUCT& cs, QWidget* parentWidget);
    // Lets the window's widget go when it is destroyed by its parent.
    void DetachWidget();

    UINT m_nID = 0;
    DWORD m_dwStyle = 0;

private:
    friend struct CWndDispatch;
    std::unique_ptr<CWndImpl> m_impl;
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> m_messageHandlers;
    std::unique_ptr<CMenu> m_systemMenu;
    HICON m_icons[2] = {nullptr, nullptr};
};

// A device context painting a window from its OnPaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    RECT m_rcPaint{};  // the area to paint, client coordinates
};

// A device context on a window's client area outside painting (measuring).
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
};

// Icons: pictures of menu items and buttons, owned by whoever made them.
struct IconRecord;
typedef IconRecord* HICON;
// An icon of width × height pixels drawn by draw on a transparent
// background.
HICON CreateDrawnIcon(int width, int height, const std::function<void(CDC* dc)>& draw);
BOOL DestroyIcon(HICON icon);
// An icon of a registered picture; null when there is none.
HICON AfxLoadPictureIcon(UINT id);
// A registered picture drawn into a colour bitmap of its size; FALSE when
// no picture has the id.
BOOL AfxLoadPictureBitmap(UINT id, CBitmap& bitmap);
// Draws an icon into a device context made by the window layer (painting
// and owner-drawn items); disabled gives the grey look.
BOOL DrawIconState(CDC* dc, HICON icon, int x, int y, int width, int height, BOOL disabled);

namespace vako::ui {
// Runs every call queued with PostMessage and every pending event (tests).
void ProcessPendingEvents();
}
