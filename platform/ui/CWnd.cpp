#include "platform/ui/CWnd.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CListBox.h"

#include "platform/CodePage.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QPainterDCBackend.h"
#include "platform/qt/QtFontEngine.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/QtWndWidget.h"
#include "platform/ui/Resources.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QFont>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <cstring>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTransform>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

using vako::ui::CWndHook;

struct CWndImpl {
    QPointer<QWidget> widget;
    bool ownsWidget = true;
    std::map<UINT_PTR, int> timers;  // window timer id -> toolkit timer id
    QRegion pending;                 // area waiting to be painted
    QRegion painting;                // area of the paint in progress
};

namespace {

// The event a handler is running for, so that Default() can give it to the
// widget's own behaviour once.
struct DispatchFrame {
    QEvent* event;
    const std::function<bool(QEvent*)>* base;
    bool defaultDone = false;
    bool result = false;
};
std::vector<DispatchFrame*> g_dispatchStack;

struct Caret {
    CWnd* owner = nullptr;
    QSize size;
    QPoint pos;
    int hideCount = 1;
    bool blinkOn = true;
    QTimer* timer = nullptr;
};
Caret g_caret;

CWnd* g_capture = nullptr;
// The modifiers of the input event being handled: what GetKeyState answers
// while a key or mouse message is handled, as the system's message queue
// does.
std::vector<Qt::KeyboardModifiers> g_eventModifiers;
int g_paintDepth = 0;  // paint events under way

QRect CaretRect() { return QRect(g_caret.pos, g_caret.size); }

UINT VirtualKey(const QKeyEvent* event);

// Offers each key press to PreTranslateMessage of the windows from the one
// with the focus up to its top-level window.
class CPreTranslateFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        UINT vk = VirtualKey(key);
        if (!vk)
            return false;
        for (QWidget* widget = static_cast<QWidget*>(watched); widget; widget = widget->parentWidget()) {
            if (CWnd* wnd = CWnd::FromWidget(widget)) {
                MSG message{wnd, WM_KEYDOWN, vk, 0};
                if (wnd->PreTranslateMessage(&message))
                    return true;
            }
        }
        return false;
    }
};

void InstallPreTranslateFilter()
{
    static CPreTranslateFilter* filter = nullptr;
    if (!filter && QCoreApplication::instance()) {
        filter = new CPreTranslateFilter;
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

void RepaintCaret()
{
    if (g_caret.owner && g_caret.owner->GetWidget())
        g_caret.owner->GetWidget()->update(CaretRect());
}

UINT KeyFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

UINT VirtualKey(const QKeyEvent* event)
{
    int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return UINT('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return UINT('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + UINT(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    default: return 0;
    }
}

CPoint ToPoint(const QPointF& p) { return CPoint(int(p.x()), int(p.y())); }

// Alt with a letter opens the menu of the window's menu bar whose mnemonic
// it is, as the system does with a key pressed while Alt is held.
void OpenMenuByMnemonic(QWidget* widget, const QKeyEvent* key)
{
    auto* window = qobject_cast<QMainWindow*>(widget->window());
    QMenuBar* bar = window ? window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar || !bar->isVisible())
        return;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
    for (QAction* action : bar->actions()) {
        if (action->isVisible() && action->isEnabled() && QKeySequence::mnemonic(action->text()) == pressed) {
            bar->setActiveAction(action);
            return;
        }
    }
}

// Where on a window the pointer is: its client area, or the corner its two
// scroll bars leave (the bars are windows of their own).
UINT HitTestOf(const QWidget* widget, const QPointF& p)
{
    const QSize client = vako::ui::ClientSizeOf(widget);
    return p.x() < client.width() && p.y() < client.height() ? HTCLIENT : HTNOWHERE;
}

} // namespace

// ---- the toolkit side ---------------------------------------------------

namespace vako::ui {

QString FromAnsi(const char* text) { return QString::fromStdString(AnsiToUtf8(text ? text : "")); }
QString FromAnsi(const CString& text) { return QString::fromStdString(AnsiToUtf8(text.str())); }
CString ToAnsi(const QString& text) { return CString(Utf8ToAnsi(text.toStdString())); }
CString ToAnsiPath(const QString& path) { return CString(Utf8ToAnsiPath(path.toStdString())); }

COLORREF ToColorRef(const QColor& color) { return RGB(BYTE(color.red()), BYTE(color.green()), BYTE(color.blue())); }

namespace {
std::map<CDC*, QPainter*> g_painters;
}

QPainter* PainterOf(CDC* dc)
{
    auto it = g_painters.find(dc);
    return it == g_painters.end() ? nullptr : it->second;
}
void RegisterPainter(CDC* dc, QPainter* painter) { g_painters[dc] = painter; }
void UnregisterPainter(CDC* dc) { g_painters.erase(dc); }

void DrawOverPainter(QPainter* painter, const std::function<void(CDC*)>& draw)
{
    painter->save();
    {
        CDC dc(vako::qt::QPainterDCBackend::ForPainter(painter));
        RegisterPainter(&dc, painter);
        draw(&dc);
        dc.Flush();
        UnregisterPainter(&dc);
    }
    painter->restore();
}

void PushEventModifiers(Qt::KeyboardModifiers modifiers) { g_eventModifiers.push_back(modifiers); }
void PopEventModifiers()
{
    if (!g_eventModifiers.empty())
        g_eventModifiers.pop_back();
}

void SetInputMethodRect(CWndHook& hook, const RECT& rect)
{
    if (std::memcmp(&hook.m_imeRect, &rect, sizeof rect) == 0)
        return;
    hook.m_imeRect = rect;
    const QWidget* widget = hook.m_wnd ? hook.m_wnd->GetWidget() : nullptr;
    if (widget && widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
}

// Tells the input method where the widget stands in its window, as the
// toolkit's own widgets do when they take the focus, move or resize: the
// caret rectangle a widget answers with is its own, and the input method
// places it through this. The window's handlers take those events, so the
// toolkit never would; a widget taking the keys would otherwise have its
// rectangle placed as the previous one's.
void PlaceInputItem(QWidget* widget, bool focusing)
{
    if (!focusing && QGuiApplication::focusObject() != widget)
        return;
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    QGuiApplication::inputMethod()->setInputItemTransform(QTransform::fromTranslate(at.x(), at.y()));
    QGuiApplication::inputMethod()->setInputItemRectangle(widget->rect());
}

void ProcessPendingEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace vako::ui

struct CWndDispatch {
    static bool Run(CWnd* wnd, QWidget* widget, QEvent* event);
    static void PaintCaret(CWnd* wnd, QWidget* widget);
};

bool vako::ui::DispatchToWindow(CWnd* wnd, QWidget* widget, QEvent* event, const std::function<bool(QEvent*)>& base)
{
    DispatchFrame frame{event, &base};
    g_dispatchStack.push_back(&frame);
    const bool input = event->isInputEvent();
    if (input)
        g_eventModifiers.push_back(static_cast<QInputEvent*>(event)->modifiers());
    bool handled = CWndDispatch::Run(wnd, widget, event);
    if (input)
        g_eventModifiers.pop_back();
    g_dispatchStack.pop_back();
    if (!handled)
        return base(event);
    return frame.defaultDone ? frame.result : true;
}

bool CWndDispatch::Run(CWnd* wnd, QWidget* widget, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        auto* paint = static_cast<QPaintEvent*>(event);
        wnd->m_impl->painting = paint->region();
        wnd->m_impl->pending -= paint->region();
        wnd->m_impl->pending &= widget->rect();
        ++g_paintDepth;
        wnd->OnPaint();
        --g_paintDepth;
        wnd->m_impl->painting = QRegion();
        PaintCaret(wnd, widget);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        UINT flags = KeyFlags(mouse->modifiers(), mouse->buttons());
        CPoint point = ToPoint(mouse->position());
        bool left = mouse->button() == Qt::LeftButton;
        bool right = mouse->button() == Qt::RightButton;
        if (event->type() == QEvent::MouseButtonPress) {
            if (left) wnd->OnLButtonDown(flags, point);
            else if (right) wnd->OnRButtonDown(flags, point);
            else return false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (left) wnd->OnLButtonUp(flags, point);
            else if (right) wnd->OnRButtonUp(flags, point);
            else return false;
        } else {
            if (left) wnd->OnLButtonDblClk(flags, point);
            else return false;
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        wnd->OnSetCursor(wnd, HitTestOf(widget, mouse->position()), WM_MOUSEMOVE);
        wnd->OnMouseMove(KeyFlags(mouse->modifiers(), mouse->buttons()), ToPoint(mouse->position()));
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        CPoint screen = ToPoint(wheel->globalPosition());
        wnd->OnMouseWheel(KeyFlags(wheel->modifiers(), wheel->buttons()), short(wheel->angleDelta().y()), screen);
        return true;
    }
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        wnd->OnContextMenu(wnd, CPoint(menu->globalPos().x(), menu->globalPos().y()));
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(wnd->OnGetDlgCode() & (DLGC_WANTTAB | DLGC_WANTALLKEYS)))
            return false;
        // Alt with a key belongs to the menu bar (its mnemonics), never to
        // the window; with Ctrl held a key is a command: only its control
        // code reaches the window as a character, never printable text.
        const Qt::KeyboardModifiers held = key->modifiers();
        if ((held & Qt::AltModifier) && !(held & Qt::ControlModifier)) {
            OpenMenuByMnemonic(widget, key);
            return true;
        }
        // The key (accelerators took theirs before the window sees it),
        // then its text as character messages.
        if (UINT vk = VirtualKey(key))
            wnd->SendMessage(WM_KEYDOWN, vk, 1);
        const QString text = key->text();
        if (!(held & Qt::ControlModifier) || (text.size() == 1 && text[0].unicode() < 0x20))
            vako::ui::DeliverTypedText(wnd, text);
        return true;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (UINT vk = VirtualKey(key))
            wnd->OnKeyUp(vk, 1, 0);
        return true;
    }
    case QEvent::Resize: {
        vako::ui::PlaceInputItem(widget, false);
        UINT type = widget->isMaximized() ? SIZE_MAXIMIZED : widget->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
        vako::ui::LayoutScrollBars(widget);
        const QSize client = vako::ui::ClientSizeOf(widget);
        wnd->OnSize(type, client.width(), client.height());
        return true;
    }
    case QEvent::Move: {
        auto* move = static_cast<QMoveEvent*>(event);
        vako::ui::PlaceInputItem(widget, false);
        wnd->OnMove(move->pos().x(), move->pos().y());
        return true;
    }
    case QEvent::Enter: {
        auto* enter = static_cast<QEnterEvent*>(event);
        wnd->OnSetCursor(wnd, HitTestOf(widget, enter->position()), WM_MOUSEMOVE);
        wnd->OnMouseHover(0, ToPoint(enter->position()));
        return true;
    }
    case QEvent::Leave:
        wnd->OnMouseLeave();
        return true;
    case QEvent::Show:
    case QEvent::Hide:
        wnd->OnShowWindow(event->type() == QEvent::Show, 0);
        return true;
    case QEvent::Timer: {
        auto* timer = static_cast<QTimerEvent*>(event);
        for (auto& [id, toolkitId] : wnd->m_impl->timers) {
            if (toolkitId == timer->timerId()) {
                wnd->OnTimer(id);
                return true;
            }
        }
        return false;
    }
    case QEvent::PaletteChange:
        wnd->OnSysColorChange();
        return false;
    case QEvent::FocusIn:
        vako::ui::PlaceInputItem(widget, true);
        wnd->OnSetFocus(nullptr);
        return true;
    case QEvent::FocusOut:
        wnd->OnKillFocus(CWnd::FromWidget(QApplication::focusWidget()));
        return true;
    case QEvent::Close: {
        event->ignore();
        wnd->OnClose();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<CString> paths;
        for (const QUrl& url : drop->mimeData()->urls()) {
            if (url.isLocalFile())
                paths.push_back(vako::ui::ToAnsiPath(url.toLocalFile()));
        }
        drop->acceptProposedAction();
        if (!paths.empty())
            wnd->OnDropFiles(paths);
        return true;
    }
    case QEvent::InputMethod: {
        vako::ui::DeliverInputMethodEvent(wnd, static_cast<QInputMethodEvent*>(event));
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

void CWndDispatch::PaintCaret(CWnd* wnd, QWidget* widget)
{
    if (g_caret.owner != wnd || g_caret.hideCount > 0 || !g_caret.blinkOn || g_caret.size.isEmpty())
        return;
    QPainter painter(widget);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(CaretRect(), Qt::white);
}

// ---- CWnd -----------------------------------------------------------------

CWnd::CWnd() : m_impl(std::make_unique<CWndImpl>()) {}

CWnd::~CWnd()
{
    if (g_caret.owner == this)
        DestroyCaret();
    if (g_capture == this)
        g_capture = nullptr;
    QWidget* widget = m_impl->widget;
    if (widget) {
        if (auto* hook = dynamic_cast<CWndHook*>(widget))
            hook->m_wnd = nullptr;
        if (m_impl->ownsWidget)
            delete widget;
    }
}

QWidget* CWnd::GetWidget() const { return m_impl->widget; }

CWnd* CWnd::FromWidget(const QWidget* widget)
{
    if (auto* hook = dynamic_cast<const CWndHook*>(widget))
        return hook->m_wnd;
    return nullptr;
}

QWidget* CWnd::CreateWidget(QWidget* parent) { return new vako::ui::CWndWidget<QWidget>(this, parent); }

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    CREATESTRUCT cs;
    cs.lpszName = windowName;
    cs.style = style;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = parent;
    cs.id = id;
    return CreateWindowFrom(cs, parent ? parent->GetWidget() : nullptr);
}

BOOL CWnd::CreateOnHost(DWORD style, const RECT& rect, QWidget* host, UINT id)
{
    CREATESTRUCT cs;
    cs.style = style | WS_CHILD;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.id = id;
    return CreateWindowFrom(cs, host);
}

BOOL CWnd::CreateWindowFrom(CREATESTRUCT& cs, QWidget* parentWidget)
{
    if (!PreCreateWindow(cs))
        return FALSE;
    vako::qt::EnsureWidgetApplication();
    InstallPreTranslateFilter();
    // Windows of the layer talk to the toolkit's input method unless the
    // program put another back end in place.
    if (!HasInputMethodBackend())
        InstallToolkitInputMethod();
    QWidget* widget = CreateWidget(parentWidget);
    m_impl->widget = widget;
    m_impl->ownsWidget = true;
    m_hWnd = Handle();
    m_nID = cs.id;
    m_dwStyle = cs.style;
    if (cs.lpszName)
        widget->setWindowTitle(vako::ui::FromAnsi(cs.lpszName));
    if (cs.cx > 0 && cs.cy > 0)
        widget->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    if (cs.style & WS_DISABLED)
        widget->setEnabled(false);
    // Windows hear the mouse move over them with no button held too.
    widget->setMouseTracking(true);
    // And a change of the screen's size, as every window hears it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The window is looked up when the change comes: it may have left
        // its widget by then.
        QObject::connect(screen, &QScreen::geometryChanged, widget, [widget, screen](const QRect& geometry) {
            if (CWnd* window = CWnd::FromWidget(widget))
                window->OnDisplayChange(UINT(screen->depth()), geometry.width(), geometry.height());
        });
    }
    if (OnCreate(&cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if ((cs.style & WS_VISIBLE) && (cs.style & WS_CHILD))
        widget->show();
    return TRUE;
}

void CWnd::DetachWidget()
{
    if (QWidget* widget = m_impl->widget) {
        if (auto* hook = dynamic_cast<CWndHook*>(widget))
            hook->m_wnd = nullptr;
    }
    m_impl->widget = nullptr;
    m_hWnd = nullptr;
}

BOOL CWnd::DestroyWindow()
{
    QWidget* widget = m_impl->widget;
    if (!widget)
        return FALSE;
    OnDestroy();
    for (auto& [id, toolkitId] : m_impl->timers)
        widget->killTimer(toolkitId);
    m_impl->timers.clear();
    if (g_caret.owner == this)
        DestroyCaret();
    DetachWidget();
    widget->hide();
    // The widget may be running one of its own events: let it go later.
    widget->deleteLater();
    PostNcDestroy();
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    CWnd* from = FromHandle(window);
    if (!from || from == this || !from->GetWidget() || GetWidget())
        return FALSE;
    std::swap(m_impl, from->m_impl);
    if (auto* hook = dynamic_cast<CWndHook*>(m_impl->widget.data()))
        hook->m_wnd = this;
    m_hWnd = Handle();
    from->m_hWnd = nullptr;
    m_nID = from->m_nID;
    m_dwStyle = from->m_dwStyle;
    if (g_caret.owner == from)
        g_caret.owner = this;
    if (g_capture == from)
        g_capture = this;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* item = parent ? parent->GetDlgItem(id) : nullptr;
    return item ? SubclassWindow(item->GetSafeHwnd()) : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    if (QWidget* widget = GetWidget())
        widget->setGeometry(x, y, width, height);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::GetClientRect(LPRECT rect) const
{
    *rect = RECT{};
    if (QWidget* widget = GetWidget()) {
        const QSize client = vako::ui::ClientSizeOf(widget);
        rect->right = client.width();
        rect->bottom = client.height();
    }
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    *rect = RECT{};
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    QRect area = widget->isWindow() ? widget->frameGeometry()
                                    : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

void CWnd::ClientToScreen(LPPOINT point) const
{
    if (QWidget* widget = GetWidget()) {
        QPoint p = widget->mapToGlobal(QPoint(point->x, point->y));
        *point = POINT{p.x(), p.y()};
    }
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    if (QWidget* widget = GetWidget()) {
        QPoint p = widget->mapFromGlobal(QPoint(point->x, point->y));
        *point = POINT{p.x(), p.y()};
    }
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::Invalidate(BOOL erase)
{
    if (QWidget* widget = GetWidget()) {
        // The client area: the window's scroll bars are not painted again.
        const QRect client(QPoint(0, 0), vako::ui::ClientSizeOf(widget));
        // Asked for while painting: the pass under way covers it.
        if (QRegion(client).subtracted(m_impl->painting).isEmpty())
            return;
        m_impl->pending += client;
        widget->update(client);
    }
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase)
{
    if (!rect) {
        Invalidate(erase);
        return;
    }
    if (QWidget* widget = GetWidget()) {
        // Only the part inside the client area can ever be painted (the
        // scroll bars lie outside it).
        const QRect client(QPoint(0, 0), vako::ui::ClientSizeOf(widget));
        QRect area = QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) & client;
        if (QRegion(area).subtracted(m_impl->painting).isEmpty())
            return;
        m_impl->pending += area;
        widget->update(area);
    }
}

void CWnd::ValidateRect(LPCRECT rect)
{
    if (!rect)
        m_impl->pending = QRegion();
    else
        m_impl->pending -= QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

void CWnd::UpdateWindow()
{
    // Asked for while painting: what is marked is drawn by the pass under
    // way or the next one (the toolkit repaints no window from inside a
    // paint event).
    if (g_paintDepth > 0)
        return;
    QWidget* widget = GetWidget();
    if (widget && !m_impl->pending.isEmpty() && widget->isVisible()) {
        QRegion area = m_impl->pending;
        widget->repaint(area);
    }
}

BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL erase) const
{
    // What a window marked before it shrank is no longer there to paint.
    if (QWidget* widget = GetWidget())
        m_impl->pending &= widget->rect();
    QRegion area = m_impl->pending + m_impl->painting;
    QRect box = area.boundingRect();
    if (rect)
        *rect = RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    return !area.isEmpty();
}

void CWnd::ScrollWindow(int dx, int dy, LPCRECT rect, LPCRECT clip)
{
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    if (rect)
        widget->scroll(dx, dy, QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
        widget->scroll(dx, dy);
    m_impl->pending.translate(dx, dy);
    m_impl->pending &= widget->rect();
}

BOOL CWnd::ShowWindow(int command)
{
    QWidget* widget = GetWidget();
    if (!widget)
        return FALSE;
    BOOL wasVisible = widget->isVisible();
    switch (command) {
    case SW_HIDE: widget->hide(); break;
    case SW_SHOWMAXIMIZED: widget->showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: widget->showMinimized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: widget->showNormal(); break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        // Shown without taking the activation from the window that has it.
        widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        widget->show();
        widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    default: widget->show(); break;
    }
    return wasVisible;
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    CWnd* owner = alternateOwner ? alternateOwner : GetParent();
    QRect area;
    if (owner && owner->GetWidget() && owner->GetWidget()->isVisible()) {
        QWidget* over = owner->GetWidget();
        area = QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    } else if (QScreen* screen = widget->screen()) {
        area = screen->availableGeometry();
    }
    if (area.isEmpty())
        return;
    const QSize size = widget->frameGeometry().size();
    widget->move(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2);
}

BOOL CWnd::IsWindowVisible() const { return GetWidget() && GetWidget()->isVisible(); }

BOOL CWnd::EnableWindow(BOOL enable)
{
    QWidget* widget = GetWidget();
    if (!widget)
        return FALSE;
    BOOL wasDisabled = !widget->isEnabled();
    widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return GetWidget() && GetWidget()->isEnabled(); }

void CWnd::SetWindowText(LPCSTR text)
{
    if (QWidget* widget = GetWidget())
        widget->setWindowTitle(vako::ui::FromAnsi(text));
}

CString CWnd::GetWindowText() const
{
    QWidget* widget = GetWidget();
    return widget ? vako::ui::ToAnsi(widget->windowTitle()) : CString();
}

void CWnd::SetWindowFont(const LOGFONTA& font)
{
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    QFont qfont = widget->font();
    // A Windows face is drawn with the family the face table gives it.
    if (font.lfFaceName[0])
        qfont.setFamilies(vako::qt::QtFontEngine::Instance().Resolve(font, 96).font.families());
    if (font.lfHeight != 0)
        qfont.setPixelSize(std::abs(int(font.lfHeight)));
    qfont.setBold(font.lfWeight >= 600);
    widget->setFont(qfont);
}

CWnd* CWnd::GetParent() const
{
    QWidget* widget = GetWidget();
    for (QWidget* p = widget ? widget->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (CWnd* wnd = FromWidget(p))
            return wnd;
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(UINT id) const
{
    QWidget* widget = GetWidget();
    if (!widget)
        return nullptr;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        CWnd* wnd = FromWidget(child);
        if (wnd && wnd->m_nID == id)
            return wnd;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* p = GetParent(); p; p = p->GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(p))
            return frame;
    }
    return nullptr;
}

CWnd* CWnd::GetActiveWindow() { return FromWidget(QApplication::activeWindow()); }

CWnd* CWnd::SetFocus()
{
    CWnd* old = GetFocus();
    if (QWidget* widget = GetWidget()) {
        if (widget->focusPolicy() == Qt::NoFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        widget->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

CWnd* CWnd::GetFocus() { return FromWidget(QApplication::focusWidget()); }

CWnd* CWnd::SetCapture()
{
    CWnd* old = g_capture;
    g_capture = this;
    if (QWidget* widget = GetWidget())
        widget->grabMouse();
    return old;
}

CWnd* CWnd::GetCapture() { return g_capture; }

BOOL CWnd::ReleaseCapture()
{
    if (g_capture && g_capture->GetWidget())
        g_capture->GetWidget()->releaseMouse();
    g_capture = nullptr;
    return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*)
{
    QWidget* widget = GetWidget();
    if (!widget)
        return 0;
    KillTimer(id);
    int toolkitId = widget->startTimer(int(elapse));
    if (toolkitId == 0)
        return 0;
    m_impl->timers[id] = toolkitId;
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    auto it = m_impl->timers.find(id);
    if (it == m_impl->timers.end())
        return FALSE;
    if (QWidget* widget = GetWidget())
        widget->killTimer(it->second);
    m_impl->timers.erase(it);
    return TRUE;
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    if (QWidget* widget = GetWidget())
        widget->setAcceptDrops(accept != FALSE);
}

void CWnd::EnableInputMethod(BOOL enable)
{
    if (QWidget* widget = GetWidget())
        widget->setAttribute(Qt::WA_InputMethodEnabled, enable != FALSE);
}

void CWnd::CreateSolidCaret(int width, int height)
{
    DestroyCaret();
    g_caret.owner = this;
    g_caret.size = QSize(width, height);
    g_caret.hideCount = 1;
    g_caret.blinkOn = true;
    if (!g_caret.timer) {
        g_caret.timer = new QTimer();
        QObject::connect(g_caret.timer, &QTimer::timeout, [] {
            g_caret.blinkOn = !g_caret.blinkOn;
            RepaintCaret();
        });
    }
    g_caret.timer->start(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 530);
}

void CWnd::ShowCaret()
{
    if (g_caret.owner != this || g_caret.hideCount == 0)
        return;
    if (--g_caret.hideCount == 0) {
        g_caret.blinkOn = true;
        RepaintCaret();
    }
}

void CWnd::HideCaret()
{
    if (g_caret.owner != this)
        return;
    if (g_caret.hideCount++ == 0)
        RepaintCaret();
}

void CWnd::SetCaretPos(POINT point)
{
    if (!g_caret.owner)
        return;
    RepaintCaret();
    g_caret.pos = QPoint(point.x, point.y);
    g_caret.blinkOn = true;
    RepaintCaret();
}

CPoint CWnd::GetCaretPos() { return CPoint(g_caret.pos.x(), g_caret.pos.y()); }

void CWnd::DestroyCaret()
{
    if (!g_caret.owner)
        return;
    RepaintCaret();
    if (g_caret.timer)
        g_caret.timer->stop();
    g_caret.owner = nullptr;
    g_caret.size = QSize();
    g_caret.hideCount = 1;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* widget = GetWidget();
    if (!widget)
        return FALSE;
    QPointer<QWidget> guard(widget);
    QMetaObject::invokeMethod(
        widget,
        [guard, message, wParam, lParam] {
            if (CWnd* wnd = guard ? CWnd::FromWidget(guard) : nullptr)
                wnd->WindowProc(message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return TRUE;
}

void CWnd::MapMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler)
{
    m_messageHandlers[message] = std::move(handler);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = m_messageHandlers.find(message);
    if (it != m_messageHandlers.end())
        return it->second(wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_KEYDOWN:
        OnKeyDown(UINT(wParam), LOWORD(DWORD(lParam)), HIWORD(DWORD(lParam)));
        return 0;
    case WM_CHAR:
        OnChar(UINT(wParam), LOWORD(DWORD(lParam)), HIWORD(DWORD(lParam)));
        return 0;
    case WM_IME_COMPOSITION:
        return OnImeComposition(wParam, lParam);
    case WM_IME_NOTIFY:
        return OnImeNotify(wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // A scroll action sent as the system would: code and thumb position
        // in wParam, the bar control (or null for the window's own) in lParam.
        auto* bar = reinterpret_cast<CScrollBar*>(lParam);
        if (message == WM_HSCROLL)
            OnHScroll(LOWORD(DWORD(wParam)), HIWORD(DWORD(wParam)), bar);
        else
            OnVScroll(LOWORD(DWORD(wParam)), HIWORD(DWORD(wParam)), bar);
        return 0;
    }
    case WM_NOTIFY: {
        LRESULT result = 0;
        OnNotify(wParam, lParam, &result);
        return result;
    }
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_SYSCOMMAND:
        OnSysCommand(UINT(wParam), lParam);
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    default:
        return 0;
    }
}

LRESULT CWnd::Default()
{
    if (g_dispatchStack.empty())
        return 0;
    DispatchFrame* frame = g_dispatchStack.back();
    if (!frame->defaultDone) {
        frame->defaultDone = true;
        if (frame->event->type() == QEvent::Close)
            frame->event->accept();
        frame->result = (*frame->base)(frame->event);
    }
    return frame->result ? 1 : 0;
}

void CWnd::OnClose() { DestroyWindow(); }

LRESULT CWnd::OnImeComposition(WPARAM, LPARAM lParam)
{
    vako::ui::DefaultImeComposition(this, lParam);
    return 0;
}

// Owner-drawn items go back to the menu or the control that holds them.
void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure)
{
    if (measure->CtlType == ODT_MENU && measure->hMenu)
        static_cast<CMenu*>(measure->hMenu)->MeasureItem(measure);
    else if (auto* combo = measure->CtlType == ODT_COMBOBOX ? dynamic_cast<CComboBox*>(GetDlgItem(measure->CtlID)) : nullptr)
        combo->MeasureItem(measure);
    else if (auto* list = measure->CtlType == ODT_LISTBOX ? dynamic_cast<CListBox*>(GetDlgItem(measure->CtlID)) : nullptr)
        list->MeasureItem(measure);
}

void CWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT draw)
{
    if (draw->CtlType == ODT_MENU && draw->hwndItem)
        static_cast<CMenu*>(draw->hwndItem)->DrawItem(draw);
    else if (draw->CtlType == ODT_COMBOBOX && draw->hwndItem)
        static_cast<CComboBox*>(draw->hwndItem)->DrawItem(draw);
    else if (draw->CtlType == ODT_LISTBOX && draw->hwndItem)
        static_cast<CListBox*>(draw->hwndItem)->DrawItem(draw);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(DWORD(wParam));
    int code = HIWORD(DWORD(wParam));
    // Code 0 is a command (a menu, an accelerator, a button's click).
    return OnCmdMsg(id, code == 0 ? CN_COMMAND : code, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    // A notification of a child goes along the command route.
    AFX_NOTIFY info{result, header};
    return OnCmdMsg(UINT(header->idFrom), CN_NOTIFY | int(header->code & 0xFFFF), &info);
}

// ---- device contexts ----------------------------------------------------

CPaintDC::CPaintDC(CWnd* window)
    : CDC(vako::qt::QPainterDCBackend::ForPaintDevice(window->GetWidget()))
{
    RECT update{};
    window->GetUpdateRect(&update);
    m_rcPaint = update;
}

CPaintDC::~CPaintDC() { Flush(); }

CClientDC::CClientDC(CWnd* window) : CDC(vako::qt::QPainterDCBackend::ForScreen()) {}

// ---- icons --------------------------------------------------------------

struct IconRecord {
    QIcon icon;
    QImage image;
};

HICON CreateDrawnIcon(int width, int height, const std::function<void(CDC*)>& draw)
{
    vako::qt::EnsureWidgetApplication();
    auto* record = new IconRecord;
    record->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    record->image.fill(Qt::transparent);
    {
        QPainter painter(&record->image);
        CDC dc(vako::qt::QPainterDCBackend::ForPainter(&painter));
        vako::ui::RegisterPainter(&dc, &painter);
        draw(&dc);
        dc.Flush();
        vako::ui::UnregisterPainter(&dc);
    }
    record->icon = QIcon(QPixmap::fromImage(record->image));
    return record;
}

HICON AfxLoadPictureIcon(UINT id)
{
    const PictureTemplate* picture = vako::ui::FindPictureResource(id);
    if (!picture)
        return nullptr;
    return CreateDrawnIcon(picture->width, picture->height,
                           [picture](CDC* dc) { picture->draw(dc, picture->width, picture->height); });
}

BOOL AfxLoadPictureBitmap(UINT id, CBitmap& bitmap)
{
    const PictureTemplate* picture = vako::ui::FindPictureResource(id);
    if (!picture)
        return FALSE;
    CClientDC screen(nullptr);
    CDC memory;
    if (!memory.CreateCompatibleDC(&screen) ||
        !bitmap.CreateCompatibleBitmap(&screen, picture->width, picture->height))
        return FALSE;
    CBitmap* old = memory.SelectObject(&bitmap);
    RECT area{0, 0, picture->width, picture->height};
    memory.FillSolidRect(&area, RGB(255, 255, 255));
    picture->draw(&memory, picture->width, picture->height);
    memory.SelectObject(old);
    return TRUE;
}

BOOL DestroyIcon(HICON icon)
{
    delete icon;
    return icon != nullptr;
}

BOOL DrawIconState(CDC* dc, HICON icon, int x, int y, int width, int height, BOOL disabled)
{
    QPainter* painter = vako::ui::PainterOf(dc);
    if (!painter || !icon)
        return FALSE;
    dc->Flush();
    QPixmap pixmap = icon->icon.pixmap(QSize(width, height), disabled ? QIcon::Disabled : QIcon::Normal);
    painter->drawPixmap(QRect(x, y, width, height), pixmap);
    return TRUE;
}

QIcon vako::ui::ToolkitIcon(HICON icon) { return icon ? icon->icon : QIcon(); }

// ---- system values --------------------------------------------------------

SHORT GetKeyState(int virtualKey)
{
    Qt::KeyboardModifiers modifiers =
        g_eventModifiers.empty() ? QGuiApplication::queryKeyboardModifiers() : g_eventModifiers.back();
    Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    bool down = false;
    switch (virtualKey) {
    case VK_SHIFT: down = modifiers & Qt::ShiftModifier; break;
    case VK_CONTROL: down = modifiers & Qt::ControlModifier; break;
    case VK_MENU: down = modifiers & Qt::AltModifier; break;
    case 0x01: down = buttons & Qt::LeftButton; break;
    case 0x02: down = buttons & Qt::RightButton; break;
    default: break;
    }
    return down ? SHORT(0x8000) : 0;
}

COLORREF GetSysColor(int index)
{
    vako::qt::EnsureWidgetApplication();
    QPalette palette = QApplication::palette();
    switch (index) {
    case COLOR_WINDOW: return vako::ui::ToColorRef(palette.color(QPalette::Base));
    case COLOR_WINDOWTEXT: return vako::ui::ToColorRef(palette.color(QPalette::Text));
    case COLOR_MENU: return vako::ui::ToColorRef(palette.color(QPalette::Window));
    case COLOR_MENUTEXT: return vako::ui::ToColorRef(palette.color(QPalette::WindowText));
    case COLOR_HIGHLIGHT: return vako::ui::ToColorRef(palette.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return vako::ui::ToColorRef(palette.color(QPalette::HighlightedText));
    case COLOR_BTNFACE: return vako::ui::ToColorRef(palette.color(QPalette::Button));
    case COLOR_BTNSHADOW: return vako::ui::ToColorRef(palette.color(QPalette::Dark));
    case COLOR_GRAYTEXT: return vako::ui::ToColorRef(palette.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT: return vako::ui::ToColorRef(palette.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT: return vako::ui::ToColorRef(palette.color(QPalette::Light));
    case COLOR_WINDOWFRAME:
    case COLOR_3DDKSHADOW: return vako::ui::ToColorRef(palette.color(QPalette::Shadow));
    default: return RGB(0, 0, 0);
    }
}

RECT FitToWorkArea(const RECT& rect)
{
    vako::qt::EnsureWidgetApplication();
    const QRect wanted(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestShare = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->geometry().intersected(wanted);
        const qint64 share = qint64(shared.width()) * shared.height();
        if (share > bestShare) {
            best = screen;
            bestShare = share;
        }
    }
    if (!best)
        return rect;
    const QRect area = best->availableGeometry();
    const int width = std::min(int(rect.right - rect.left), area.width());
    const int height = std::min(int(rect.bottom - rect.top), area.height());
    const int left = std::clamp(int(rect.left), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(int(rect.top), area.top(), area.top() + area.height() - height);
    return RECT{left, top, left + width, top + height};
}

int GetSystemMetrics(int index)
{
    vako::qt::EnsureWidgetApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    switch (index) {
    case SM_CXSCREEN: return screen ? screen->geometry().width() : 0;
    case SM_CYSCREEN: return screen ? screen->geometry().height() : 0;
    case SM_CYMENU: return QFontMetrics(QApplication::font("QMenu")).height() + 8;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SM_CXBORDER: return 1;
    case SM_CXEDGE: return 2;
    // The check-mark space of menu items: 13 pixels on a 96-dpi screen.
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return screen ? int(std::lround(13 * screen->logicalDotsPerInch() / 96)) : 13;
    default: return 0;
    }
}

void GetNonClientMetrics(NONCLIENTMETRICSA* metrics)
{
    vako::qt::EnsureWidgetApplication();
    QFont font = QApplication::font("QMenu");
    metrics->iMenuHeight = GetSystemMetrics(SM_CYMENU);
    metrics->lfMenuFont = LOGFONTA{};
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : int(font.pointSizeF() * 96 / 72 + 0.5);
    metrics->lfMenuFont.lfHeight = -pixels;
    metrics->lfMenuFont.lfWeight = font.bold() ? 700 : 400;
    std::string face = vako::ui::ToAnsi(font.family()).str();
    face.resize(std::min<size_t>(face.size(), sizeof(metrics->lfMenuFont.lfFaceName) - 1));
    std::copy(face.begin(), face.end(), metrics->lfMenuFont.lfFaceName);
}
