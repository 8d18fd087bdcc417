#include "platform/ui/TypeAhead.h"
#include "platform/ui/InputMethodKeys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace vako::ui {

namespace {

// A key press and a key release have the same fields.
using XKey = xcb_key_press_event_t;

// Keys typed ahead belong to the moment: those still held when no window
// has taken the keys for this long are dropped.
constexpr qint64 kHeldForMs = 5000;
// The keys of a window the input method has not answered yet are few; a
// window whose keys all go into compositions keeps no more than these.
constexpr size_t kRememberedPerWindow = 64;
// Keys the keeper sends on come back at once; while some are on their way
// the keys held behind them are looked at again this often (they go on at
// the latest when held keys are dropped).
constexpr int64_t kSentOnComeBackWithinMs = 100;
// Keys given to a closed dialog's window come just after it closes: the
// last few closed are enough.
constexpr size_t kClosedDialogsKept = 8;

// Whether the program has a shown window with that native window.
bool IsShownWindow(xcb_window_t id)
{
    for (const QWindow* window : QGuiApplication::allWindows()) {
        // A window without a native window yet is none of these (asking
        // for its id would make one).
        if (window->handle() && window->winId() == WId(id))
            return window->isVisible();
    }
    return false;
}

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

class CTypeAheadKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    CTypeAheadKeeper()
    {
        m_inputMethodWait.setSingleShot(true);
        m_inputMethodWait.setTimerType(Qt::PreciseTimer);
        connect(&m_inputMethodWait, &QTimer::timeout, this, [this] { InputMethodAnswered(); });
    }

    // Before the toolkit reads the key or the focus change.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7F) {
        case XCB_FOCUS_IN: {
            const auto& focus = *reinterpret_cast<const xcb_focus_in_event_t*>(event);
            if (focus.detail != XCB_NOTIFY_DETAIL_POINTER && IsShownWindow(focus.event)) {
                m_keysWith = focus.event;
                if (!m_waitingForInputMethod)
                    GiveHeldKeys(focus.event);
            }
            return false;
        }
        case XCB_FOCUS_OUT: {
            const auto& focus = *reinterpret_cast<const xcb_focus_out_event_t*>(event);
            if (focus.detail != XCB_NOTIFY_DETAIL_POINTER && focus.event == m_keysWith)
                m_keysWith = XCB_NONE;
            return false;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            NoteTime(reinterpret_cast<const xcb_button_press_event_t*>(event)->time);
            return false;
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            NoteTime(reinterpret_cast<const XKey*>(event)->time);
            return KeyArrives(*reinterpret_cast<const XKey*>(event));
        default: return false;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A key reaches a window first, then its widgets.
            if (auto* window = qobject_cast<QWindow*>(watched); window && event->spontaneous())
                KeyReached(*window, *static_cast<QKeyEvent*>(event));
            break;
        case QEvent::ShortcutOverride:
            // A key press a shortcut may take (it then reaches no window):
            // the input method has answered it.
            if (qobject_cast<QWindow*>(watched))
                KeyActedOn(true, uint8_t(static_cast<QKeyEvent*>(event)->nativeScanCode()));
            break;
        case QEvent::InputMethod:
            if (watched == QGuiApplication::focusObject()) {
                m_inputMethodKeys.CompositionChanged();
                if (m_waitingForInputMethod)
                    QTimer::singleShot(0, this, [this] { InputMethodAnswered(); });
            }
            break;
        case QEvent::MouseButtonPress:
            if (event->spontaneous())
                m_lastKeyWindow = XCB_NONE;
            break;
        case QEvent::WindowUnblocked:
            if (auto* window = qobject_cast<QWindow*>(watched))
                ModalWindowClosing(*window);
            break;
        case QEvent::Hide:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
                WindowClosed(*widget);
            break;
        default: break;
        }
        return false;
    }

private:
    // Answers whether the toolkit must pass over the key (it comes again).
    bool KeyArrives(const XKey& key)
    {
        const bool sentOn = (key.response_type & 0x80) && m_inFlight > 0;
        if (sentOn)
            --m_inFlight; // one the keeper sent on
        if (!IsShownWindow(key.event)) {
            // Given to a dialog that has closed since: for the next window.
            if (!sentOn &&
                std::find(m_closedDialogs.begin(), m_closedDialogs.end(), key.event) == m_closedDialogs.end())
                return false;
            HoldTypedAhead(key);
            return true;
        }
        if (!sentOn && m_inFlight > 0 && !HeldTooLong()) {
            // Typed after keys sent on that are not back yet: it goes on
            // behind them, and comes back after them (held where they are).
            SendOn({key}, key.event);
            return true;
        }
        if (m_waitingForInputMethod || m_inputMethodKeys.WaitLeftMs() > 0) {
            // After the keys still with the input method (and the keys held
            // before it).
            Hold(key);
            WaitForInputMethod();
            return true;
        }
        if (!sentOn && !m_held.empty()) {
            // After the keys typed before it.
            Hold(key);
            GiveHeldKeys(key.event);
            return true;
        }
        m_inputMethodKeys.KeyRead((key.response_type & 0x7F) == XCB_KEY_PRESS, key.detail);
        std::vector<XKey>& remembered = m_unanswered[key.event];
        if (remembered.size() == kRememberedPerWindow)
            remembered.erase(remembered.begin());
        remembered.push_back(key);
        return false;
    }

    void KeyActedOn(bool press, uint8_t code)
    {
        m_inputMethodKeys.KeyActedOn(press, code);
        // Later, once the toolkit is done with this key.
        if (m_waitingForInputMethod)
            QTimer::singleShot(0, this, [this] { InputMethodAnswered(); });
    }

    // Keys held until the input method has answered the keys before them
    // go on once it has (or once it no longer will).
    void WaitForInputMethod()
    {
        m_waitingForInputMethod = true;
        m_inputMethodWait.start(int(m_inputMethodKeys.WaitLeftMs()));
    }

    void InputMethodAnswered()
    {
        if (!m_waitingForInputMethod)
            return;
        int64_t left = m_inputMethodKeys.WaitLeftMs();
        // Keys sent on before the ones held came after them: they are held
        // behind them as they come back, and all go on together.
        if (left == 0 && m_inFlight > 0 && !HeldTooLong())
            left = kSentOnComeBackWithinMs;
        if (left > 0) {
            m_inputMethodWait.start(int(left));
            return;
        }
        m_inputMethodWait.stop();
        m_waitingForInputMethod = false;
        // To the window that has the keys (keys for a closed dialog wait for
        // the next one to take them).
        xcb_window_t to = IsShownWindow(m_keysWith) ? m_keysWith : XCB_NONE;
        if (to == XCB_NONE && !m_held.empty() && IsShownWindow(m_held.front().event))
            to = m_held.front().event;
        if (to != XCB_NONE)
            GiveHeldKeys(to);
    }

    // The toolkit acts on a key: the window's keys up to it are answered.
    // (The input method may hand the key back without its time: it is
    // known by its code.)
    void KeyReached(const QWindow& window, const QKeyEvent& key)
    {
        m_lastKeyWindow = xcb_window_t(window.winId());
        KeyActedOn(key.type() == QEvent::KeyPress, uint8_t(key.nativeScanCode()));
        auto found = m_unanswered.find(m_lastKeyWindow);
        if (found == m_unanswered.end())
            return;
        std::vector<XKey>& keys = found->second;
        const uint8_t kind = key.type() == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        const auto same = std::find_if(keys.begin(), keys.end(), [&](const XKey& earlier) {
            return (earlier.response_type & 0x7F) == kind && earlier.detail == key.nativeScanCode();
        });
        if (same != keys.end())
            keys.erase(keys.begin(), same + 1);
    }

    // A window closed by the key it was last given: the keys typed after
    // that key, which the input method may have taken into the closing
    // window's composition, are held for the next window.
    void WindowClosed(const QWidget& widget)
    {
        const QWindow* window = widget.windowHandle();
        // Dialogs only: a popup (a list, a completion) closes and opens
        // again as the keys come, and they go on to the field under it.
        if (!window || !window->handle() || widget.windowType() != Qt::Dialog)
            return;
        const auto id = xcb_window_t(window->winId());
        if (m_closedDialogs.size() == kClosedDialogsKept)
            m_closedDialogs.erase(m_closedDialogs.begin());
        m_closedDialogs.push_back(id);
        if (id == m_keysWith)
            GiveTheKeysBack(*window);
        auto found = m_unanswered.find(id);
        if (found == m_unanswered.end())
            return;
        const std::vector<XKey> keys = std::move(found->second);
        m_unanswered.erase(found);
        if (id != m_lastKeyWindow)
            return;
        for (const XKey& key : keys)
            HoldTypedAhead(key);
    }

    // A modal dialog that has the keys is closing and no longer blocks the
    // window it stands over: the keys go there before the dialog's window
    // goes, so that a window manager, which moves the keys to a window of
    // its own while it looks for the next one, sees them taken already.
    void ModalWindowClosing(const QWindow& unblocked)
    {
        for (const QWindow* window : QGuiApplication::allWindows()) {
            if (window->handle() && window->winId() == WId(m_keysWith) && window->isModal() &&
                window->transientParent() == &unblocked && QGuiApplication::modalWindow() != window) {
                GiveTheKeysBack(*window);
                return;
            }
        }
    }

    // A dialog that had the keys has closed: they go back to the window it
    // stood over at once. The window system would give them to the window
    // under the pointer (another program's, or none) until a window
    // manager gives them back, and a key typed meanwhile goes there;
    // without a window manager nothing else gives them back, and the
    // toolkit would count no window active while the keys come.
    // (At the time of the user's last key or click: the window system
    // refuses a later request of the toolkit's that names an earlier time,
    // as its next dialog taking the keys would.)
    void GiveTheKeysBack(const QWindow& closed)
    {
        const QWindow* over = closed.transientParent();
        xcb_connection_t* connection = Connection();
        if (!over || !over->isVisible() || !over->handle() || !connection || m_lastTime == XCB_CURRENT_TIME)
            return;
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(over->winId()), m_lastTime);
        xcb_flush(connection);
    }

    // A sent event may carry no time.
    void NoteTime(xcb_timestamp_t time)
    {
        if (time != XCB_CURRENT_TIME)
            m_lastTime = time;
    }

    // A release goes with its press: the release of the key that closed
    // the window is dropped.
    void HoldTypedAhead(const XKey& key)
    {
        if ((key.response_type & 0x7F) == XCB_KEY_PRESS || PressHeld(key.detail))
            Hold(key);
    }

    // Keys held or sent on this long ago belong to another moment.
    bool HeldTooLong() const { return m_heldSince.isValid() && m_heldSince.hasExpired(kHeldForMs); }

    bool PressHeld(xcb_keycode_t code) const
    {
        for (const XKey& key : m_held) {
            if (key.detail == code && (key.response_type & 0x7F) == XCB_KEY_PRESS)
                return true;
        }
        return false;
    }

    void Hold(const XKey& key)
    {
        if (m_held.empty())
            m_heldSince.start();
        m_held.push_back(key);
    }

    // Sends the held keys, in order, to the window that has the keys now;
    // keys that come before they are back go after them.
    void GiveHeldKeys(xcb_window_t window)
    {
        std::vector<XKey> keys;
        keys.swap(m_held);
        xcb_connection_t* connection = Connection();
        if (HeldTooLong()) {
            // Sent keys that never came back (their window went) hold
            // nothing up for ever, nor do keys of long ago come now.
            m_inFlight = 0;
            keys.clear();
        }
        if (keys.empty() || !connection)
            return;
        m_heldSince.start();
        SendOn(keys, window);
    }

    // The window system hands the keys sent back in the order sent, after
    // the keys it has already queued.
    void SendOn(const std::vector<XKey>& keys, xcb_window_t window)
    {
        xcb_connection_t* connection = Connection();
        if (!connection)
            return;
        for (XKey key : keys) {
            key.response_type &= 0x7F;
            key.event = window;
            key.child = XCB_NONE;
            xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
            ++m_inFlight;
        }
        xcb_flush(connection);
    }

    CInputMethodKeys m_inputMethodKeys;
    // Keys are held until the input method has answered those before them.
    bool m_waitingForInputMethod = false;
    QTimer m_inputMethodWait;
    // Keys of each shown window the toolkit has not acted on yet.
    std::map<xcb_window_t, std::vector<XKey>> m_unanswered;
    std::vector<XKey> m_held;
    QElapsedTimer m_heldSince;
    // Keys sent on that have not come back yet.
    int m_inFlight = 0;
    // The window the toolkit last gave a key to.
    xcb_window_t m_lastKeyWindow = XCB_NONE;
    // The windows of the dialogs that closed last.
    std::vector<xcb_window_t> m_closedDialogs;
    // The time of the user's last key or click.
    xcb_timestamp_t m_lastTime = XCB_CURRENT_TIME;
    // The window the window system last gave the keys to, while it has them.
    xcb_window_t m_keysWith = XCB_NONE;
};

} // namespace

void KeepTypeAhead()
{
    static CTypeAheadKeeper* keeper = nullptr;
    if (keeper || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !Connection())
        return;
    keeper = new CTypeAheadKeeper;
    QCoreApplication::instance()->installNativeEventFilter(keeper);
    QCoreApplication::instance()->installEventFilter(keeper);
}

} // namespace vako::ui
