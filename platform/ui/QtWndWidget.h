// The toolkit side of CWnd: the widget classes the layer makes for windows,
// which hand their events to the window's handlers. Included only by the
// layer's own sources.
#pragma once

#include "platform/ui/CWnd.h"

#include <QInputMethodQueryEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace vako::ui {

// Text conversions between the program's code page 932 and the toolkit.
QString FromAnsi(const char* text);
QString FromAnsi(const CString& text);
CString ToAnsi(const QString& text);

// What every layer widget keeps: its window.
class CWndHook {
public:
    CWnd* m_wnd = nullptr;
    RECT m_imeRect{};
};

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
        if (query == Qt::ImCursorRectangle && m_wnd) {
            return QRect(m_imeRect.left, m_imeRect.top, m_imeRect.right - m_imeRect.left,
                         m_imeRect.bottom - m_imeRect.top);
        }
        return Base::inputMethodQuery(query);
    }
};

// The painter of a device context the layer made over a widget or an item
// (null for other device contexts).
QPainter* PainterOf(CDC* dc);
void RegisterPainter(CDC* dc, QPainter* painter);
void UnregisterPainter(CDC* dc);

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
