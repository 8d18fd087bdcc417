// Mouse events as the window system delivers them to a widget, for the
// tests that drag in a view or an editor. Qt's headers need the compiler's
// own character set: the files that include this one are compiled with it.
#pragma once

#include "platform/ui/CWnd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

namespace mouse_drag {

inline QMouseEvent* MouseEvent(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return new QMouseEvent(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, modifiers);
}

// A press at from, a move to to and the release there. The move and the
// release wait in the queue: the press starts the tracking loop that reads
// them.
inline void Drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (from != to)
        QCoreApplication::postEvent(widget,
                                    MouseEvent(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers));
    QCoreApplication::postEvent(
        widget, MouseEvent(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers));
    std::unique_ptr<QMouseEvent> press(
        MouseEvent(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers));
    QApplication::sendEvent(widget, press.get());
    vako::ui::ProcessPendingEvents();
}

} // namespace mouse_drag
