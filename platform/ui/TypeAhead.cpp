#include "platform/ui/TypeAhead.h"

#include "platform/ui/InputMethodFocus.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <set>
#include <vector>

namespace vako::ui {

namespace {

// A key press and a key release have the same fields.
using XKey = xcb_key_press_event_t;

// Keys typed ahead belong to the moment: those still held when no window
// has taken the keys for this long are dropped.
constexpr qint64 kHeldForMs = 5000;
// The toolkit acts on a key within milliseconds of reading it; one the
// input method takes without a word (no composition shown, nothing
// committed), or one given to a window that has gone, has no answer: after
// this long the keys after it go.
constexpr int kKeyAnswerMs = 1000;
// Keys given to a closed dialog's window come just after it closes: the
// last few closed are enough.
constexpr size_t kClosedDialogsKept = 8;

// The program's window with that native window, if any.
const QWindow* WindowOf(xcb_window_t id)
{
    for (const QWindow* window : QGuiApplication::allWindows()) {
        // A window without a native window yet is none of these (asking
        // for its id would make one).
        if (window->handle() && window->winId() == WId(id))
            return window;
    }
    return nullptr;
}

// Whether the program has a shown window with that native window.
bool IsShownWindow(xcb_window_t id)
{
    const QWindow* window = WindowOf(id);
    return window && window->isVisible();
}

// Whether the program's shown window with that native window is a dialog.
bool IsDialogWindow(xcb_window_t id)
{
    const QWindow* window = WindowOf(id);
    return window && window->isVisible() && window->type() == Qt::Dialog;
}

// Whether a modal window of the program keeps the keys from WINDOW (the
// toolkit drops a key given to it).
bool BlockedByModal(const QWindow& window)
{
    // A popup (a menu, a field's completions) takes the keys over any
    // dialog while it is open.
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || window.type() == Qt::Popup)
        return false;
    for (const QWindow* over = &window; over; over = over->transientParent()) {
        if (over == modal)
            return false;
    }
    return true;
}

// Whether the program's window with that native window takes keys now.
bool TakesKeys(xcb_window_t id)
{
    const QWindow* window = WindowOf(id);
    return window && window->isVisible() && !BlockedByModal(*window);
}

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The codes of the keys that close a dialog (Escape, Return, Enter) on the
// keyboard the display has.
std::set<xcb_keycode_t> ClosingKeyCodes(xcb_connection_t* connection)
{
    constexpr xcb_keysym_t kEscape = 0xff1b, kReturn = 0xff0d, kEnter = 0xff8d;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr);
    std::set<xcb_keycode_t> codes;
    if (!mapping)
        return codes;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perCode = mapping->keysyms_per_keycode;
    for (int index = 0; index < count * perCode; ++index) {
        if (symbols[index] == kEscape || symbols[index] == kReturn || symbols[index] == kEnter)
            codes.insert(xcb_keycode_t(setup->min_keycode + index / perCode));
    }
    free(mapping);
    return codes;
}

class CTypeAheadKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    explicit CTypeAheadKeeper(xcb_connection_t* connection) : m_closingCodes(ClosingKeyCodes(connection))
    {
        m_closingKeyWait.setSingleShot(true);
        connect(&m_closingKeyWait, &QTimer::timeout, this, [this] { ClosingKeyActedOn(); });
        m_givenKeyWait.setSingleShot(true);
        connect(&m_givenKeyWait, &QTimer::timeout, this, [this] { GivenKeyAnswered(); });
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
                // A release given back to the window that had the keys
                // before has reached the toolkit already; a dialog the
                // key before it opened blocks it from the window (its
                // answer never comes).
                if (m_awaiting && !m_awaitedPress && focus.event != m_givingTo)
                    GivenKeyGone();
                if (!m_closingKeyWait.isActive())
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
            if (qobject_cast<QWindow*>(watched) && event->spontaneous()) {
                const auto& key = *static_cast<QKeyEvent*>(event);
                KeyActedOn(key.type() == QEvent::KeyPress, uint8_t(key.nativeScanCode()));
            }
            break;
        case QEvent::ShortcutOverride:
            // A key press a shortcut may take (it then reaches no window):
            // the input method has answered it.
            if (watched == QGuiApplication::focusObject())
                KeyActedOn(true, uint8_t(static_cast<QKeyEvent*>(event)->nativeScanCode()));
            break;
        case QEvent::InputMethod:
            // The input method took the key into its composition (or
            // committed it).
            if (watched == QGuiApplication::focusObject() &&
                CompositionChanged(*static_cast<QInputMethodEvent*>(event))) {
                if (m_awaiting && m_awaitedPress)
                    GivenKeyActedOn();
                if (m_closingKeyWait.isActive())
                    AfterTheClosingKey();
            }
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
        const bool given = CameBack(key);
        const QWindow* window = WindowOf(key.event);
        const bool shown = window && window->isVisible();
        // A window of the program's that is hidden now (a dialog or a list
        // that has just closed: the window system still gives it the keys
        // until it gives them to the next window), or a closed dialog's
        // window that is gone already.
        if (!window && !given &&
            std::find(m_closedDialogs.begin(), m_closedDialogs.end(), key.event) == m_closedDialogs.end())
            return false;
        if (!given && m_givingTo != XCB_NONE) {
            // Typed while the keys typed before it are given back: after
            // them. (Given back to the window that has the keys, should
            // the giving wait for a window that never took them.)
            Hold(key);
            if (shown && !m_awaiting && m_inFlight == 0 && !m_closingKeyWait.isActive())
                GiveHeldKeys(key.event);
            return true;
        }
        if (!given && m_awaiting) {
            // Typed before the toolkit has acted on the key before it,
            // which the input method took: after it (AwaitAnswer).
            Hold(key);
            return true;
        }
        if (given && shown && BlockedByModal(*window)) {
            // Given to a window a dialog has opened over since: for the
            // dialog.
            HoldAgain(key);
            QTimer::singleShot(0, this, [this] { GiveNextKey(); });
            return true;
        }
        if (!shown) {
            // Given to a window that has closed since: for the next window.
            if (given)
                HoldAgain(key);
            else
                HoldTypedAhead(key);
            return true;
        }
        if (m_closingKeyWait.isActive() || (!given && !m_held.empty())) {
            // After the keys typed before it.
            HoldInTurn(key, given);
            if (!m_closingKeyWait.isActive())
                GiveHeldKeys(key.event);
            return true;
        }
        if ((key.response_type & 0x7F) == XCB_KEY_PRESS && m_closingCodes.count(key.detail) &&
            IsDialogWindow(key.event))
            WaitForTheClosingKey(key.detail);
        // The next key waits until the toolkit has acted on this one.
        if (given || FocusTakesInputMethod())
            AwaitAnswer(key);
        return false;
    }

    // Whether the input method's message shows, changes, commits or takes
    // back a composition: only then does it answer a key. fcitx5 tells the
    // field again that nothing is composed before it hands back a key it
    // did not use (an Escape closing a dialog): that key has not been
    // acted on yet.
    bool CompositionChanged(const QInputMethodEvent& message)
    {
        const bool composing = !message.preeditString().isEmpty();
        const bool changed = composing || m_composing || !message.commitString().isEmpty() ||
                             message.replacementLength() != 0;
        m_composing = composing;
        return changed;
    }

    // Whether the key is one the keeper gave back (and so back now).
    bool CameBack(const XKey& key)
    {
        if (!(key.response_type & 0x80) || m_inFlight == 0)
            return false;
        --m_inFlight;
        return true;
    }

    // The toolkit reads the keys the window system has queued before it
    // acts on any of them, and hands each to the input method as it reads
    // it: the keys typed after Escape or Return in a dialog would go to the
    // input method for the dialog, which that key is closing (the
    // composition they start there is lost with it, or committed in Latin
    // letters where the keys go next), or to the dialog's hidden window.
    // They wait until the toolkit has acted on the key, then go on, in
    // order, to the window that has the keys.
    void WaitForTheClosingKey(uint8_t code)
    {
        m_closingCode = code;
        m_closingKeyWait.start(kKeyAnswerMs);
    }

    // Once the toolkit is done with it (it may close the dialog).
    void AfterTheClosingKey() { QTimer::singleShot(0, this, [this] { ClosingKeyActedOn(); }); }

    void ClosingKeyActedOn()
    {
        if (!m_closingKeyWait.isActive() && m_held.empty())
            return;
        m_closingKeyWait.stop();
        // A dialog closed meanwhile: the keys go to the window that takes
        // the keys next, as it takes them.
        if (IsShownWindow(m_keysWith))
            GiveHeldKeys(m_keysWith);
    }

    // The toolkit acts on a key: it reached a window, or a shortcut may
    // take it. (A key the input method hands back may come without its
    // code: it answers the key it was handed.)
    void KeyActedOn(bool press, uint8_t code)
    {
        if (m_awaiting && press == m_awaitedPress && (code == m_awaitedCode || code == 0))
            GivenKeyActedOn();
        if (m_closingKeyWait.isActive() && press && (code == m_closingCode || code == 0))
            AfterTheClosingKey();
    }

    // A dialog has closed: keys the window system still gives its window
    // are held for the next window.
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
        if (id == m_givingTo)
            GivenKeyGone();
        if (m_closingKeyWait.isActive())
            AfterTheClosingKey();
    }

    // A modal dialog that has the keys is closing and no longer blocks the
    // window it stands over: the keys go there before the dialog's window
    // goes, so that a window manager, which moves the keys to a window of
    // its own while it looks for the next one, sees them taken already.
    void ModalWindowClosing(const QWindow& unblocked)
    {
        const QWindow* window = WindowOf(m_keysWith);
        if (window && window->isModal() && window->transientParent() == &unblocked &&
            QGuiApplication::modalWindow() != window)
            GiveTheKeysBack(*window);
    }

    // A dialog that had the keys has closed: they go back to the window it
    // stood over at once. The window system would give them to the window
    // under the pointer (another program's, or none) until a window
    // manager gives them back, and a key typed meanwhile goes there;
    // without a window manager nothing else gives them back, and the
    // toolkit would count no window active, its input method never told.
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
        if ((key.response_type & 0x7F) == XCB_KEY_PRESS || PressHeld(key.detail) || m_pressesSentOn.count(key.detail))
            Hold(key);
    }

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

    // A key given back that cannot go on yet: first of the held keys again.
    void HoldAgain(const XKey& key)
    {
        m_awaiting = false;
        m_givenKeyWait.stop();
        if (m_held.empty())
            m_heldSince.start();
        m_held.push_front(key);
    }

    // A key that must wait: one typed goes behind the keys held, one given
    // back goes first again.
    void HoldInTurn(const XKey& key, bool given)
    {
        if (given)
            HoldAgain(key);
        else
            Hold(key);
    }

    // Gives the held keys, in order, to the window that has the keys now.
    void GiveHeldKeys(xcb_window_t window)
    {
        // Keys of long ago do not come now.
        if (m_heldSince.hasExpired(kHeldForMs))
            m_held.clear();
        if (m_held.empty() && !m_awaiting && m_inFlight == 0) {
            m_givingTo = XCB_NONE;
            return;
        }
        m_givingTo = window;
        GiveNextKey();
    }

    // Held keys go back one at a time: the next once the toolkit has acted
    // on the one before it. The input method answers the keys handed to it
    // later, and not always in order: given at once, an Alt handed to it
    // came back after the O typed after it had opened 書式 and closed the
    // menu again, and the Down and Return typed after them were lost with
    // the input method's focus as the menu took the keys.
    void GiveNextKey()
    {
        if (m_awaiting || m_inFlight > 0 || m_closingKeyWait.isActive())
            return;
        if (m_held.empty()) {
            m_givingTo = XCB_NONE;
            return;
        }
        // To the window that has the keys now: the one given to may have
        // closed since, or a dialog opened over it. With none that takes
        // keys, the next waits for one to take them.
        if (TakesKeys(m_keysWith))
            m_givingTo = m_keysWith;
        if (!TakesKeys(m_givingTo))
            return;
        const XKey key = m_held.front();
        m_held.pop_front();
        // The keys still held wait from now.
        m_heldSince.start();
        SendOn(key, m_givingTo);
    }

    // A key given back has reached the toolkit, which hands it on, or the
    // toolkit hands a key typed to the input method: the next goes once it
    // is acted on. The input method answers each key as the toolkit hands
    // it over (its front ends are asked to wait for the answer), but what
    // the answer does reaches the toolkit later, as messages of its own: a
    // key it hands back (fcitx5 hands back a key it did not use after the
    // composition it updated, an Escape, the O of Alt+O), a composition
    // shown or committed. The toolkit reads the next key before those, and
    // acts at once on one the input method does not take: Alt's release
    // went before the O handed back, and left the menu bar in its keyboard
    // mode, every later word's letters going to it. (A key the input
    // method takes without a word has no answer: after a second the next
    // goes.)
    void AwaitAnswer(const XKey& key)
    {
        m_awaiting = true;
        m_awaitedPress = (key.response_type & 0x7F) == XCB_KEY_PRESS;
        m_awaitedCode = key.detail;
        m_givenKeyWait.start(kKeyAnswerMs);
    }

    // Once the toolkit is done with it (the menu it opens is open).
    void GivenKeyActedOn()
    {
        m_awaiting = false;
        m_givenKeyWait.stop();
        QTimer::singleShot(0, this, [this] { GiveNextKey(); });
    }

    // A key given back that never came back, or never had an answer.
    void GivenKeyAnswered()
    {
        GivenKeyGone();
        GiveNextKey();
    }

    // The window a key was given back to has closed, or the key has had
    // its time: the next goes to the window that has the keys.
    void GivenKeyGone()
    {
        m_awaiting = false;
        m_inFlight = 0;
        m_givenKeyWait.stop();
    }

    // The window system hands a key sent back after the keys it has queued
    // already.
    void SendOn(XKey key, xcb_window_t window)
    {
        xcb_connection_t* connection = Connection();
        if (!connection)
            return;
        key.response_type &= 0x7F;
        key.event = window;
        key.child = XCB_NONE;
        if (key.response_type == XCB_KEY_PRESS)
            m_pressesSentOn.insert(key.detail);
        else
            m_pressesSentOn.erase(key.detail);
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
        xcb_flush(connection);
        ++m_inFlight;
        m_givenKeyWait.start(kKeyAnswerMs);
    }

    // Whether the input method shows a composition in the field that has
    // the keys.
    bool m_composing = false;
    // The codes of Escape, Return and Enter.
    std::set<xcb_keycode_t> m_closingCodes;
    // The Escape, Return or Enter read in a dialog that the toolkit has
    // not acted on yet, and the wait for it of the keys typed after it.
    uint8_t m_closingCode = 0;
    QTimer m_closingKeyWait;
    // Keys pressed that the keeper sent on: their releases go with them.
    std::set<xcb_keycode_t> m_pressesSentOn;
    std::deque<XKey> m_held;
    QElapsedTimer m_heldSince;
    // The window the held keys are given back to, while they are.
    xcb_window_t m_givingTo = XCB_NONE;
    // Keys given back that have not come back yet.
    int m_inFlight = 0;
    // The key given back, or typed through the input method, that the
    // toolkit has not acted on yet, and the wait for it.
    bool m_awaiting = false;
    bool m_awaitedPress = false;
    uint8_t m_awaitedCode = 0;
    QTimer m_givenKeyWait;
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
    // One keeper a process, kept on the application: a library with a copy
    // of this layer of its own (the search wizard the editor loads) finds
    // the program's in place. Two would each hold back and give again the
    // keys the other gives back.
    constexpr const char* kKept = "vako.ui.typeAheadKept";
    QCoreApplication* application = QCoreApplication::instance();
    if (!qobject_cast<QGuiApplication*>(application) || !Connection() || application->property(kKept).toBool())
        return;
    application->setProperty(kKept, true);
    auto* keeper = new CTypeAheadKeeper(Connection());
    application->installNativeEventFilter(keeper);
    application->installEventFilter(keeper);
}

} // namespace vako::ui
