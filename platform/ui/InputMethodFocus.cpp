#include "platform/ui/InputMethodFocus.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <utility>

namespace vako::ui {

namespace {

// Tells the input method that the focus object of the active window has
// the keys, as the toolkit does when the focus moves to it: the toolkit
// hears of a focus object through its window's signal.
void TellInputMethodOfFocus()
{
    QWindow* window = QGuiApplication::focusWindow();
    QObject* object = QGuiApplication::focusObject();
    if (window && object && FocusTakesInputMethod())
        emit window->focusObjectChanged(object);
}

// Called for a key the window system sends to WINDOW, before the toolkit
// reads it. The toolkit hands a key to the input method as soon as it reads
// it, but activates the window that took the keys only later, with the
// other window events it queued: when the keys come at once after the
// window took them (the user types on as a dialog closes, or the program
// is busy), the first of them would reach an input method told of no
// window and go in as a Latin letter. The toolkit is let handle what it
// queued, but no input, first.
void CatchUpWithTheKeys(xcb_window_t window)
{
    const QWindow* active = QGuiApplication::focusWindow();
    if (active && active->winId() == WId(window))
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Called as the toolkit tells the input method which object has the keys.
// A window the toolkit no longer counts active may still report a focus
// change of its own: a dialog being destroyed reports that its fields lost
// the keys, and the toolkit passes that on to the input method as if the
// active window had lost them. Under a window manager, which gives the keys
// back to the editor's window before the closed dialog is destroyed, the
// input method was thus told of no window last, and the next word went in
// as Latin letters. The active window's own focus object is told again,
// last.
void TellInputMethodOfStaleFocus(QObject* told)
{
    QWindow* window = QGuiApplication::focusWindow();
    QObject* object = QGuiApplication::focusObject();
    if (window && told != object)
        emit window->focusObjectChanged(object);
}

// A window of the program has closed (a dialog ended): its field lets go
// of the keys now, while no other window has them. The toolkit would
// otherwise let go of it only when the window is destroyed, after it may
// have given the keys to the window below: the field's letting go then
// ends the composition the teacher has begun there (the toolkit's input
// method resets the input method as a field lets go) and tells the input
// method that no window has the keys.
void LetGoOfTheKeys(QWidget& closed)
{
    if (QWidget* field = closed.focusWidget(); field && field != &closed)
        field->clearFocus();
}

class CInputMethodFocusKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A dialog the program closes (not one the window system hides, as
        // a minimised window's, which keeps its field for its return).
        if (event->type() == QEvent::Hide && !event->spontaneous()) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->windowType() == Qt::Dialog)
                LetGoOfTheKeys(*widget);
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7F) {
        case XCB_FOCUS_IN:
            TookTheKeys(*reinterpret_cast<const xcb_focus_in_event_t*>(event));
            break;
        case XCB_FOCUS_OUT:
            return LostTheKeys(*reinterpret_cast<const xcb_focus_out_event_t*>(event));
        case XCB_KEY_PRESS:
            // Before the toolkit hands the key to the input method.
            // (Taken first: catching up may read a newer focus event.)
            if (m_keysWentTo != XCB_NONE)
                CatchUpWithTheKeys(std::exchange(m_keysWentTo, XCB_NONE));
            if (m_tellAtNextKey) {
                m_tellAtNextKey = false;
                TellInputMethodOfFocus();
            }
            break;
        default: break;
        }
        return false;
    }

private:
    void TookTheKeys(const xcb_focus_in_event_t& event)
    {
        // The toolkit passes over focus that only follows the pointer.
        if (event.detail == XCB_NOTIFY_DETAIL_POINTER)
            return;
        if (CameBackFromAGrab(event))
            return;
        m_keysWentTo = event.event;
        const QWindow* active = QGuiApplication::focusWindow();
        if (!active || active->winId() != WId(event.event))
            return; // the toolkit activates the window and tells the input method itself
        m_tellAtNextKey = true;
        // After the toolkit has handled the event.
        QTimer::singleShot(0, qApp, [] { TellInputMethodOfFocus(); });
    }

    // A window manager that takes the keyboard for a key of its own (Alt+F4)
    // takes the keys from the window while the key is down and gives them
    // straight back: no other window had them, and the input method needs
    // telling nothing. Told, it ends the composition standing (the letters
    // typed before the key but not yet read were composed anew, and the
    // save question the key asks for came with half the word). The toolkit,
    // which counts the window inactive once such a grab has lasted a tenth
    // of a second (a loaded machine, a window manager that holds the
    // keyboard until every key is up), never hears of it; a window the
    // keys really move to during the grab tells of itself. Answers whether
    // the toolkit must pass over the event.
    bool LostTheKeys(const xcb_focus_out_event_t& event)
    {
        if (event.detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        const bool grabbed = event.mode == XCB_NOTIFY_MODE_GRAB && !PopupShown();
        m_grabbedFrom = grabbed ? event.event : xcb_window_t(XCB_NONE);
        return grabbed;
    }

    // A menu or a list of the program's own takes the keyboard as it opens:
    // the toolkit follows its own grab.
    static bool PopupShown()
    {
        const QList<QWindow*> windows = QGuiApplication::allWindows();
        return std::any_of(windows.begin(), windows.end(),
                           [](const QWindow* window) { return window->isVisible() && window->type() == Qt::Popup; });
    }

    bool CameBackFromAGrab(const xcb_focus_in_event_t& event)
    {
        const bool back = event.mode == XCB_NOTIFY_MODE_UNGRAB && event.event == m_grabbedFrom;
        m_grabbedFrom = XCB_NONE;
        return back;
    }

    bool m_tellAtNextKey = false;
    // The window a keyboard grab took the keys from, until they move on.
    xcb_window_t m_grabbedFrom = XCB_NONE;
    // The window the window system last gave the keys to, until a key comes.
    xcb_window_t m_keysWentTo = XCB_NONE;
};

} // namespace

bool FocusTakesInputMethod()
{
    QObject* object = QGuiApplication::focusObject();
    if (!object)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(object, &query);
    return query.value(Qt::ImEnabled).toBool();
}

void KeepInputMethodFocus()
{
    // One keeper a process, kept on the application (a library with a copy
    // of this layer of its own finds the program's in place).
    constexpr const char* kKept = "vako.ui.inputMethodFocusKept";
    QCoreApplication* application = QCoreApplication::instance();
    if (!qobject_cast<QGuiApplication*>(application) || application->property(kKept).toBool())
        return;
    application->setProperty(kKept, true);
    auto* keeper = new CInputMethodFocusKeeper;
    application->installNativeEventFilter(keeper);
    application->installEventFilter(keeper);
    QObject::connect(qGuiApp, &QGuiApplication::focusObjectChanged, qGuiApp, &TellInputMethodOfStaleFocus);
}

} // namespace vako::ui
