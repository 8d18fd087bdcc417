// The toolkit side of CWnd: the widget classes the layer makes for windows,
// which hand their events to the window's handlers. Included only by the
// layer's own sources.
#pragma once

#include "platform/Imm.h"
#include "platform/ui/CWnd.h"

#include <QInputMethodQueryEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

namespace vako::ui {

// Text conversions between the program's code page 932 and the toolkit.
QString FromAnsi(const char* text);
QString FromAnsi(const CString& text);
CString ToAnsi(const QString& text);
// A file or folder path, every character kept (see Utf8ToAnsiPath).
CString ToAnsiPath(const QString& path);

// A window's input context (platform/ui/InputMethod.h).
struct ImeContext {
    CWnd* wnd = nullptr;
    BOOL open = FALSE;
    COMPOSITIONFORM form{};
    CANDIDATEFORM candidate{};
    LOGFONTA font{};
    BOOL hasFont = FALSE;
    CompositionStrings strings;
    std::u16string lastCommit; // what the input method committed last
    // The text of a composition the window ended by committing it, until
    // the input method sends anything else: its second commit is dropped.
    std::u16string echo;
    QPointer<QWidget> window; // the composition window, a child of the window's widget
};

// What every layer widget keeps: its window and its input context.
class CWndHook {
public:
    virtual ~CWndHook() = default;
    CWnd* m_wnd = nullptr;
    RECT m_imeRect{};
    std::unique_ptr<ImeContext> m_ime;
};

// Sets the rectangle the window answers the input method's questions for
// the cursor with; the input method is asked to read it again only when it
// changed, and only when the window has the focus.
void SetInputMethodRect(CWndHook& hook, const RECT& rect);

// The window a new modal dialog stands over (and the window manager gives
// the keys back to when it closes): parent's, else the modal one showing,
// else the main window when it shows.
QWidget* OwnerWidget(CWnd* parent);

// Tells the input method where the widget stands in its window (when it
// takes the focus, or moves or resizes with it).
void PlaceInputItem(QWidget* widget, bool focusing);

// What GetKeyState answers for Shift, Ctrl and Alt while an input event
// that the layer handles itself (a tracker's mouse moves) is under way.
void PushEventModifiers(Qt::KeyboardModifiers modifiers);
void PopEventModifiers();

// The context of a window, made on first use; null for a window without a
// layer widget.
ImeContext* ImeContextOf(CWnd* wnd);
// The text of a key press as WM_CHAR messages (code page 932, one byte per
// message) and, for characters outside that code page, result strings.
void DeliverTypedText(CWnd* wnd, const QString& text);
// A toolkit input-method event as composition messages.
void DeliverInputMethodEvent(CWnd* wnd, const QInputMethodEvent* event);
// Default processing of WM_IME_COMPOSITION.
void DefaultImeComposition(CWnd* wnd, LPARAM lParam);

// Hands one event to the window; base runs the widget's own behaviour.
bool DispatchToWindow(CWnd* wnd, QWidget* widget, QEvent* event, const std::function<bool(QEvent*)>& base);

template <class Base>
class CWndWidget : public Base, public CWndHook {
public:
    template <class... Args>
    explicit CWndWidget(CWnd* wnd, Args&&... args) : Base(std::forward<Args>(args)...)
    {
        m_wnd = wnd;
    }

protected:
    bool event(QEvent* event) override
    {
        if (!m_wnd)
            return Base::event(event);
        return DispatchToWindow(m_wnd, this, event, [this](QEvent* e) { return Base::event(e); });
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (m_wnd && (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle)) {
            return QRect(m_imeRect.left, m_imeRect.top, m_imeRect.right - m_imeRect.left,
                         m_imeRect.bottom - m_imeRect.top);
        }
        if (m_wnd && query == Qt::ImInputItemClipRectangle)
            return this->rect();
        return Base::inputMethodQuery(query);
    }
};

// The painter of a device context the layer made over a widget or an item
// (null for other device contexts).
QPainter* PainterOf(CDC* dc);
void RegisterPainter(CDC* dc, QPainter* painter);
void UnregisterPainter(CDC* dc);
// Runs draw with a device context over painter, the painter's state kept.
void DrawOverPainter(QPainter* painter, const std::function<void(CDC*)>& draw);

COLORREF ToColorRef(const QColor& color);

// The scroll bars of a window's widget: the client size they leave, and
// their places after the widget was resized (answers whether the client
// size changed by it).
QSize ClientSizeOf(const QWidget* widget);
void LayoutScrollBars(QWidget* widget);

} // namespace vako::ui

#include <QIcon>
namespace vako::ui {
QIcon ToolkitIcon(HICON icon);
}
