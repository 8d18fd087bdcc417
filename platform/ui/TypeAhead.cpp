#include "platform/ui/TypeAhead.h"

#include "platform/qt/BusCallAnswer.h"
#include "platform/ui/InputMethodFocus.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <set>
#include <vector>

namespace vako::ui {

namespace {

// What the keeper tells of the input method's answers: a bound passed, by
// default; each key's reading, handing on and answer time too with
// QT_LOGGING_RULES=vako.typeahead.debug=true.
Q_LOGGING_CATEGORY(lcTypeAhead, "vako.typeahead", QtInfoMsg)
// Each input's way through the keeper, with QT_LOGGING_RULES=vako.typeahead.trace.debug=true.
Q_LOGGING_CATEGORY(lcTypeAheadTrace, "vako.typeahead.trace", QtInfoMsg)

// A key press or release, a button press or release and a pointer motion
// of the core protocol have the same fields.
using XInput = xcb_key_press_event_t;

// A pointer event of the input extension (a button pressed or released,
// the pointer moved), as the connection hands it over: the connection's
// own sequence field comes after the first 32 bytes.
struct XiDeviceEvent {
    uint8_t responseType;
    uint8_t extension;
    uint16_t sequence;
    uint32_t length;
    uint16_t eventType;
    uint16_t deviceId;
    uint32_t time;
    uint32_t detail;
    uint32_t root;
    uint32_t event;
    uint32_t child;
    uint32_t fullSequence;
    int32_t rootX, rootY, eventX, eventY; // 16.16 fixed point
    uint16_t buttonsLength;               // in 4-byte units, after the event
    uint16_t valuatorsLength;
    uint16_t sourceId;
    uint8_t pad[2];
    uint32_t flags;
    uint32_t baseModifiers, latchedModifiers, lockedModifiers, effectiveModifiers;
    uint8_t baseGroup, latchedGroup, lockedGroup, effectiveGroup;
};
constexpr uint16_t kXiButtonPress = 4, kXiButtonRelease = 5, kXiMotion = 6;
// A wheel button the server makes up from a smooth scroll (the toolkit
// reads the scroll itself).
constexpr uint32_t kXiPointerEmulated = 1u << 16;

// Keys typed ahead belong to the moment: those still held when no window
// has taken the keys for this long are dropped.
constexpr qint64 kHeldForMs = 5000;
// Keys given to a closed dialog's window come just after it closes: the
// last few closed are enough.
constexpr size_t kClosedDialogsKept = 8;
// The longest the input waits for the input method's answer to a key: an
// input method that is busy or stopped keeps the window from nothing
// longer.
constexpr int kAnswerWaitMs = 3000;
// How often the wait looks again for an answer that came while this
// program was busy and is on its way to the keeper.
constexpr int kAnswerOnItsWayMs = 100;
// A front end hands a key back at once on the input method's late answer:
// a key of the same code without its time, coming this much later, is
// another key.
constexpr int kHandBackWaitMs = 500;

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

// The major opcode of the input extension (0 when the display has none).
uint8_t InputExtensionOpcode(xcb_connection_t* connection)
{
    constexpr char kName[] = "XInputExtension";
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, uint16_t(sizeof kName - 1), kName), nullptr);
    const uint8_t opcode = reply && reply->present ? reply->major_opcode : 0;
    free(reply);
    return opcode;
}

// A window of the keeper's own, never shown: a message sent to it comes
// after the events the window system has queued for the program.
xcb_window_t MakeFenceWindow(xcb_connection_t* connection)
{
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root,
                      -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    return window;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The fence: a window's close request, which the toolkit counts as input
// (so that it never reads it before the input queued ahead of it while
// it reads all else), sent to the keeper's own window.
xcb_client_message_event_t Fence(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_client_message_event_t fence{};
    fence.response_type = XCB_CLIENT_MESSAGE;
    fence.format = 32;
    fence.window = window;
    fence.type = Atom(connection, "WM_PROTOCOLS");
    fence.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    return fence;
}

bool IsKey(const XInput& input)
{
    const uint8_t type = input.response_type & 0x7F;
    return type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE;
}

// A key as the debug log names it: its code, press or release, and the
// window system's time of it (the moment it was typed), which follows it
// from reading to handing on and to its answer.
QString KeyNamed(const XInput& key)
{
    const bool press = (key.response_type & 0x7F) == XCB_KEY_PRESS;
    return QStringLiteral("%1 %2 typed %3").arg(key.detail).arg(press ? "press" : "release").arg(key.time);
}

bool IsPointer(uint8_t type)
{
    return type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE || type == XCB_MOTION_NOTIFY;
}

// The wheel's buttons (up, down, left, right).
bool IsWheel(const XInput& input)
{
    return (input.response_type & 0x7F) != XCB_MOTION_NOTIFY && input.detail >= 4 && input.detail <= 7;
}

// A close request waits among the held input in a slot of the same size.
static_assert(sizeof(xcb_client_message_event_t) == sizeof(XInput));

XInput AsHeld(const xcb_client_message_event_t& request)
{
    XInput held{};
    std::memcpy(&held, &request, sizeof held);
    return held;
}

bool IsHeldCloseRequest(const XInput& held) { return (held.response_type & 0x7F) == XCB_CLIENT_MESSAGE; }

// The word of a close request the keeper gives back that bears the
// keeper's window, which no window manager puts there.
constexpr int kGivenBackMark = 4;

// The pointer event of the input extension as the core protocol gives it.
XInput CorePointerEvent(const XiDeviceEvent& event)
{
    XInput core{};
    core.response_type = event.eventType == kXiButtonPress     ? XCB_BUTTON_PRESS
                         : event.eventType == kXiButtonRelease ? XCB_BUTTON_RELEASE
                                                               : XCB_MOTION_NOTIFY;
    core.detail = event.eventType == kXiMotion ? 0 : uint8_t(event.detail);
    core.time = event.time;
    core.root = event.root;
    core.event = event.event;
    core.child = event.child;
    core.root_x = int16_t(event.rootX >> 16);
    core.root_y = int16_t(event.rootY >> 16);
    core.event_x = int16_t(event.eventX >> 16);
    core.event_y = int16_t(event.eventY >> 16);
    uint16_t state = uint16_t(event.effectiveModifiers & 0xFF) | uint16_t((event.effectiveGroup & 3) << 13);
    // The buttons held, one bit each (bit 1 the first button), after the
    // event's fixed part; the core protocol tells the first five.
    if (event.buttonsLength > 0) {
        uint32_t buttons = 0;
        std::memcpy(&buttons, reinterpret_cast<const char*>(&event) + sizeof event, sizeof buttons);
        for (int button = 1; button <= 5; ++button) {
            if (buttons & (1u << button))
                state |= uint16_t(1u << (7 + button));
        }
    }
    core.state = state;
    core.same_screen = 1;
    return core;
}

class CTypeAheadKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    explicit CTypeAheadKeeper(xcb_connection_t* connection)
        : m_closingCodes(ClosingKeyCodes(connection)),
          m_inputExtension(InputExtensionOpcode(connection)),
          m_fenceWindow(MakeFenceWindow(connection)),
          m_fence(Fence(connection, m_fenceWindow))
    {
        m_answerBound.setSingleShot(true);
        connect(&m_answerBound, &QTimer::timeout, this, [this] { AnswerBoundPassed(); });
    }

    // Before the toolkit reads the event.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        CollectTheFrontEndsCalls();
        // The toolkit has handled the input before this: a key it handed
        // to the input method has its answer. (The toolkit may read other
        // events while it handles a key, never input.)
        if (m_answerAwaited && !m_answerWatched && m_inFlight == 0 && IsInput(*event))
            WatchTheAnswerActedOn();
        switch (event->response_type & 0x7F) {
        case XCB_FOCUS_IN: {
            const auto& focus = *reinterpret_cast<const xcb_focus_in_event_t*>(event);
            qCDebug(lcTypeAheadTrace) << "focus in" << focus.event << "mode" << focus.mode << "detail" << focus.detail;
            if (focus.detail != XCB_NOTIFY_DETAIL_POINTER && IsShownWindow(focus.event)) {
                m_keysWith = focus.event;
                GiveHeldInput(focus.event);
            }
            return false;
        }
        case XCB_FOCUS_OUT: {
            const auto& focus = *reinterpret_cast<const xcb_focus_out_event_t*>(event);
            qCDebug(lcTypeAheadTrace) << "focus out" << focus.event << "mode" << focus.mode << "detail" << focus.detail;
            if (focus.detail != XCB_NOTIFY_DETAIL_POINTER && focus.event == m_keysWith)
                m_keysWith = XCB_NONE;
            return false;
        }
        case XCB_CLIENT_MESSAGE:
            if (IsFence(*event)) {
                FenceArrived(reinterpret_cast<const xcb_client_message_event_t*>(event)->data.data32[1]);
                return true;
            }
            return IsCloseRequest(*event) && CloseRequestArrives(*event);
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            NoteTime(reinterpret_cast<const XInput*>(event)->time);
            return KeyArrives(*reinterpret_cast<const XInput*>(event));
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
        case XCB_MOTION_NOTIFY:
            NoteTime(reinterpret_cast<const XInput*>(event)->time);
            return PointerArrives(*reinterpret_cast<const XInput*>(event));
        case XCB_GE_GENERIC: {
            if (!IsPointerOfTheExtension(*event))
                return false;
            const auto& device = *reinterpret_cast<const XiDeviceEvent*>(event);
            NoteTime(device.time);
            return !(device.flags & kXiPointerEmulated) && PointerArrives(CorePointerEvent(device));
        }
        default: return false;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (PassedOverWhileSilent(*watched, *event))
            return true;
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (m_handingKey)
                m_madeWhileHanding.emplace_back(static_cast<QChildEvent*>(event)->child());
            break;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (m_closingKeyPending && ToolkitActsOnKey(*watched, *event))
                ClosingKeyReached(uint8_t(static_cast<QKeyEvent*>(event)->nativeScanCode()));
            break;
        case QEvent::InputMethod:
            if (watched == QGuiApplication::focusObject() &&
                MadeOfAKeyGivenUp(*static_cast<QInputMethodEvent*>(event)))
                return true;
            // The input method took the closing key into the composition
            // (Escape took it back, Return committed it).
            if (watched == QGuiApplication::focusObject() &&
                CompositionChanged(*static_cast<QInputMethodEvent*>(event)) && m_closingKeyPending)
                ClosingKeyActedOn();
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
    bool IsFence(const xcb_generic_event_t& event) const
    {
        return (event.response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
               reinterpret_cast<const xcb_client_message_event_t&>(event).window == m_fenceWindow;
    }

    // The toolkit hears of each pointer event twice, from the pointer the
    // user sees and from the device that moved it, and takes the first.
    bool IsPointerOfTheExtension(const xcb_generic_event_t& event) const
    {
        const auto& device = reinterpret_cast<const XiDeviceEvent&>(event);
        return (event.response_type & 0x7F) == XCB_GE_GENERIC && m_inputExtension != 0 &&
               device.extension == m_inputExtension &&
               (device.eventType == kXiButtonPress || device.eventType == kXiButtonRelease ||
                device.eventType == kXiMotion) &&
               device.deviceId != device.sourceId;
    }

    // A window manager's request that one of the program's windows close
    // (its close button, Alt+F4): input the user gave, like a click.
    bool IsCloseRequest(const xcb_generic_event_t& event) const
    {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        return (event.response_type & 0x7F) == XCB_CLIENT_MESSAGE && message.format == 32 &&
               message.type == m_fence.type && message.data.data32[0] == m_fence.data.data32[0] &&
               message.window != m_fenceWindow && WindowOf(message.window);
    }

    bool IsInput(const xcb_generic_event_t& event) const
    {
        const uint8_t type = event.response_type & 0x7F;
        return type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE || IsPointer(type) || IsFence(event) ||
               IsPointerOfTheExtension(event) || IsCloseRequest(event);
    }

    // Whether input must wait behind input before it.
    bool Busy() const { return m_answerAwaited || m_inFlight > 0 || !m_held.empty(); }

    // Answers whether the toolkit must pass over the key (it comes again).
    bool KeyArrives(const XInput& key)
    {
        const bool passed = DecideOnKey(key);
        qCDebug(lcTypeAheadTrace).nospace().noquote() << KeyNamed(key) << (key.response_type & 0x80 ? " (given back)" : "")
                                            << (passed ? " held" : " on") << "; held " << m_held.size()
                                            << ", awaited " << m_answerAwaited << ", in flight " << m_inFlight
                                            << ", closing " << m_closingKeyPending;
        return passed;
    }

    bool DecideOnKey(const XInput& key)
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
        if (!given)
            qCDebug(lcTypeAhead).noquote() << "key" << KeyNamed(key) << "read";
        if (!given && Busy()) {
            // After the input before it. (Given to the window that has the
            // keys, should the held keys wait for a window that never took
            // them.)
            Hold(key);
            if (shown && !m_answerAwaited && m_inFlight == 0)
                GiveHeldInput(key.event);
            return true;
        }
        if (given && shown && BlockedByModal(*window)) {
            // Given to a window a dialog has opened over since: for the
            // dialog.
            HoldAgain(key);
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
        // Every input after it waits until the toolkit has acted on the
        // input method's answer to it. So too for the key that may close a
        // dialog: the keys typed after it would go to the input method for
        // the dialog it closes, or to the dialog's hidden window.
        if (ClosesADialog(key)) {
            m_closingKeyPending = true;
            m_closingCode = key.detail;
        }
        if (given) {
            AwaitTheAnswer();
        } else if (FocusTakesInputMethod() || m_closingKeyPending) {
            AwaitTheAnswer();
            // Input typed after it comes after the fence.
            SendFence();
        }
        NoteKeyHanded(key);
        return false;
    }

    // Whether the toolkit acts on a key: it reaches a window (a window
    // gets it first, then its widgets), a shortcut may take it, or the
    // input method hands it back to the object that has the keys.
    static bool ToolkitActsOnKey(const QObject& watched, const QEvent& event)
    {
        if (event.type() == QEvent::ShortcutOverride)
            return &watched == QGuiApplication::focusObject();
        return (qobject_cast<const QWindow*>(&watched) && event.spontaneous()) ||
               (&watched == QGuiApplication::focusObject() &&
                static_cast<const QKeyEvent&>(event).nativeScanCode() == 0);
    }

    // The toolkit acts on the closing key, which may close the dialog: the
    // input after it goes once it has.
    void ClosingKeyReached(uint8_t code)
    {
        if (code == m_closingCode || code == 0)
            ClosingKeyActedOn();
    }

    void ClosingKeyActedOn()
    {
        qCDebug(lcTypeAheadTrace) << "closing key acted on";
        m_closingKeyPending = false;
        if (m_answerAwaited && m_answerWatched)
            return; // the watch under way gives the input on
        QMetaObject::invokeMethod(this, [this] { AnswerActedOn(); }, Qt::QueuedConnection);
    }

    // Whether the input method's message shows, changes, commits or takes
    // back a composition. (fcitx5 tells the field again that nothing is
    // composed before it hands back a key it did not use.)
    bool CompositionChanged(const QInputMethodEvent& message)
    {
        const bool composing = !message.preeditString().isEmpty();
        const bool changed = composing || m_composing || !message.commitString().isEmpty() ||
                             message.replacementLength() != 0;
        m_composing = composing;
        return changed;
    }

    // Answers whether the toolkit must pass over the pointer event (it
    // comes again, as the core protocol gives it, in its turn).
    bool PointerArrives(const XInput& pointer)
    {
        const bool given = CameBack(pointer);
        if (given) {
            AwaitTheAnswer();
            return false;
        }
        // Keys held for a window that never took the keys hold no click.
        if (!m_answerAwaited && m_inFlight == 0 && m_heldSince.hasExpired(kHeldForMs))
            m_held.clear();
        if (!Busy() || !WindowOf(pointer.event))
            return false;
        Hold(pointer);
        return true;
    }

    // Answers whether the toolkit must pass over the close request (it
    // comes again in its turn). The question a close asks (save or not)
    // would otherwise open while keys typed before the close still wait,
    // and they would answer it: an n for いいえ, a Return for はい.
    bool CloseRequestArrives(const xcb_generic_event_t& event)
    {
        const auto& request = reinterpret_cast<const xcb_client_message_event_t&>(event);
        if (request.data.data32[kGivenBackMark] == m_fenceWindow && m_inFlight > 0) {
            --m_inFlight;
            AwaitTheAnswer();
            return false;
        }
        if (!Busy())
            return false;
        Hold(AsHeld(request));
        return true;
    }

    bool ClosesADialog(const XInput& key) const
    {
        return (key.response_type & 0x7F) == XCB_KEY_PRESS && m_closingCodes.count(key.detail) &&
               IsDialogWindow(key.event);
    }

    // Whether the event is one the keeper gave back (and so back now).
    bool CameBack(const XInput& input)
    {
        if (!(input.response_type & 0x80) || m_inFlight == 0)
            return false;
        --m_inFlight;
        return true;
    }

    // The toolkit reads every event the window system has queued, then
    // hands on at once what it made of them for its windows, and only
    // later acts on what the input method answered. The answer to each
    // key it hands to the input method, and what the answer does (a
    // composition shown or committed, a key handed back: fcitx5 hands back
    // an Escape or the O of Alt+O it did not use), come as messages of
    // their own, read after the events the toolkit has queued: a key the
    // input method did not take, or a click, read after such a key went
    // past it. (Alt's release went before the O
    // handed back and left the menu bar in its keyboard mode; a click on
    // ファイル opened the menu before the letters typed before it, which
    // then reached the menu as its items' letters.) So every input after
    // such a key waits until the toolkit has acted on the answer.
    void AwaitTheAnswer()
    {
        m_answerAwaited = true;
        m_answerWatched = false;
    }

    // Called once the toolkit has handled the key, and the answer with it:
    // the answer's messages are queued already, and a message queued now
    // comes after them.
    void WatchTheAnswerActedOn()
    {
        m_answerWatched = true;
        const unsigned watch = ++m_watchNumber;
        m_answerBound.start(kAnswerWaitMs);
        m_answerClock.start();
        m_answerCame = false;
        m_restAsked = nullptr;
        CollectTheFrontEndsCalls();
        qCDebug(lcTypeAheadTrace) << "watch" << watch << "of key" << m_handedKey.detail << "calls"
                                  << m_callsUnanswered.size();
        if (CallsUnanswered()) {
            m_watchAwaitingCalls = watch;
            return;
        }
        WatchTheRestOfTheAnswer(watch);
    }

    // The input method has answered: what the answer does may still be on
    // its way.
    void WatchTheRestOfTheAnswer(unsigned watch)
    {
        // (A silent input method would let the bound pass again.)
        if (!m_inputMethodSilent && AskFcitx5ForTheRest(watch))
            return;
        m_answerCame = true;
        QMetaObject::invokeMethod(this, [this, watch] { WatchedAnswerActedOn(watch); }, Qt::QueuedConnection);
    }

    // fcitx5 sends what it does with a key (a composition, a key handed
    // back) only after it has answered it: a question asked of it on the
    // toolkit's connection to it is answered after those messages. (The
    // O of Alt+O handed back after the Alt's release had gone on left the
    // menu bar in its keyboard mode, and the next word's letters opened
    // its menus.) Answers whether the question was asked.
    bool AskFcitx5ForTheRest(unsigned watch)
    {
        QDBusConnection connection(QStringLiteral("fcitx"));
        if (!connection.isConnected())
            return false;
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"),
            QStringLiteral("Ping"));
        m_restAsked = new qt::CBusCallAnswer(
            connection.asyncCall(ping),
            [this, watch](qt::CBusCallAnswer& answered) {
                answered.deleteLater();
                if (watch == m_watchNumber)
                    m_answerCame = true;
                InputMethodSpeaks();
                QMetaObject::invokeMethod(this, [this, watch] { WatchedAnswerActedOn(watch); }, Qt::QueuedConnection);
            },
            this);
        return true;
    }

    // The front ends ask the input method of a key without waiting for
    // the answer (waiting, the window would stand still for as long as
    // the input method does): each such question the toolkit made as it
    // handled the key is a call of the bus, and the key's answer has come
    // once every one of them has its answer (or has given up on it). Called
    // once the toolkit has handled the key: at the next event it reads, or
    // after the key's handling, whichever comes first (the answer comes
    // later).
    void CollectTheFrontEndsCalls()
    {
        if (!m_handingKey)
            return;
        m_handingKey = false;
        for (const QPointer<QObject>& made : m_madeWhileHanding) {
            auto* call = qobject_cast<QDBusPendingCallWatcher*>(made.data());
            if (!call)
                continue;
            // Answered already: the front end hears of it first.
            if (call->isFinished())
                continue;
            qCDebug(lcTypeAheadTrace) << "call made for key" << m_handedKey.detail;
            WatchTheCall(*call);
        }
        m_madeWhileHanding.clear();
    }

    // Told of the answer after the front end, whose handling of it may
    // open a window and wait there (a dialog opened by the key the input
    // method handed back): the input after the key goes to that window
    // then.
    void WatchTheCall(const QDBusPendingCall& call)
    {
        m_callsUnanswered.emplace_back(new qt::CBusCallAnswer(
            call, [this](qt::CBusCallAnswer& answered) { FrontEndCallAnswered(answered); }, this));
    }

    bool CallsUnanswered() const { return !m_callsUnanswered.empty(); }

    // The bound counts the input method's time, not this program's: an
    // answer that came while the program was busy (a layout, a machine
    // short of processors) is on its way to the keeper, and ends the wait.
    void AnswerBoundPassed()
    {
        qCDebug(lcTypeAheadTrace) << "bound passed; answer on its way" << AnswerOnItsWay();
        // (Never beyond a second bound: an answer that never reaches the
        // keeper would hold the input for good.)
        if (AnswerOnItsWay() && m_answerClock.elapsed() < 2 * kAnswerWaitMs) {
            m_answerBound.start(kAnswerOnItsWayMs);
            return;
        }
        InputMethodSilent();
    }

    bool AnswerOnItsWay() const
    {
        const bool callsAnswered = CallsUnanswered() && CallsFinishedUntold() == m_callsUnanswered.size();
        return m_answerCame || callsAnswered || (m_restAsked && m_restAsked->IsAnswered());
    }
    size_t CallsFinishedUntold() const
    {
        return std::ranges::count_if(m_callsUnanswered, [](const QPointer<qt::CBusCallAnswer>& call) {
            return call && call->IsAnswered();
        });
    }

    void FrontEndCallAnswered(qt::CBusCallAnswer& answered)
    {
        const auto isAnswered = [&answered](const QPointer<qt::CBusCallAnswer>& call) {
            return call.isNull() || call.data() == &answered;
        };
        const bool givenUp = std::ranges::any_of(
            m_callsGivenUp, [&answered](const QPointer<qt::CBusCallAnswer>& call) { return call.data() == &answered; });
        answered.deleteLater();
        std::erase_if(m_callsUnanswered, isAnswered);
        std::erase_if(m_callsGivenUp, isAnswered);
        if (givenUp)
            GivenUpKeyAnswered(answered.Call());
        if (m_callsGivenUp.empty())
            InputMethodSpeaks();
        if (CallsUnanswered())
            return;
        if (m_watchAwaitingCalls == m_watchNumber && m_answerWatched) {
            m_watchAwaitingCalls = 0;
            WatchTheRestOfTheAnswer(m_watchNumber);
        }
    }

    // The end of a wait: an answer to a wait given up changes nothing.
    void WatchedAnswerActedOn(unsigned watch)
    {
        if (watch != m_watchNumber)
            return;
        m_answerBound.stop();
        qCDebug(lcTypeAhead).noquote() << "key" << KeyNamed(m_handedKey) << "answered in" << m_answerClock.elapsed()
                                       << "ms";
        AnswerActedOn();
    }

    // A key goes to the toolkit now, which may hand it to the input method.
    void NoteKeyHanded(const XInput& key)
    {
        // The input method answers this key after anything it makes of
        // a key given up before.
        if (!m_inputMethodSilent && FocusTakesInputMethod())
            m_givenUpKeyMayCompose = false;
        qCDebug(lcTypeAhead).noquote() << "key" << KeyNamed(key) << "handed";
        m_handedKey = key;
        m_handingKey = true;
        m_madeWhileHanding.clear();
        QMetaObject::invokeMethod(this, [this] { CollectTheFrontEndsCalls(); }, Qt::QueuedConnection);
    }

    // The input method has not answered within the bound: the input goes
    // on without its answer, as when there is no input method, until it
    // speaks again. The composition that stands is committed as it shows;
    // the key it holds goes on again as it was typed, what it makes of it
    // when it goes on is dropped (MadeOfAKeyGivenUp), and the key, should
    // the input method hand it back, is not typed twice.
    void InputMethodSilent()
    {
        qCInfo(lcTypeAhead).nospace() << "the input method has not answered key " << m_handedKey.detail << " in "
                                      << m_answerClock.elapsed() << " ms (" << CallsFinishedUntold() << " of "
                                      << m_callsUnanswered.size() << " calls answered, not yet told): keys go on as typed";
        ++m_watchNumber;
        m_inputMethodSilent = true;
        // (A closing key given up goes on again, and waits for its dialog
        // then.)
        m_closingKeyPending = false;
        const bool keyGivenUp = CallsUnanswered();
        if (keyGivenUp) {
            // What the input method makes of the key from now on is
            // dropped, the composition standing (committed next) once
            // excepted.
            m_givenUpKeyMayCompose = true;
            m_standingWhenGivenUp = m_lastComposition;
        }
        if (QInputMethod* inputMethod = QGuiApplication::inputMethod()) {
            inputMethod->commit();
            // (The toolkit asks the object whether it takes the input
            // method only when told to.)
            inputMethod->update(Qt::ImEnabled);
        }
        if (keyGivenUp) {
            // (Their answers end the silence.)
            m_callsGivenUp.insert(m_callsGivenUp.end(), m_callsUnanswered.begin(), m_callsUnanswered.end());
            m_callsUnanswered.clear();
            HoldAgain(m_handedKey);
            m_keyGivenUp = m_handedKey;
            m_keyGivenUpTypedAgain = false;
            m_keyGivenUpPending = true;
            ++m_keysGivenUp;
        }
        m_heldSince.start();
        m_answerWatched = false;
        AnswerActedOn();
    }

    // The late answer to a call given up with its key: a key the input
    // method took comes back as what it makes of it (taken back); one it
    // refused, or whose call the bus gave up, the front end hands back as
    // typed, at once (fcitx5's front end without its time, and possibly
    // before this is told of the answer). Past that nothing comes back.
    void GivenUpKeyAnswered(const QDBusPendingCall& answered)
    {
        const QList<QVariant> values = answered.reply().arguments();
        const bool taken = !answered.isError() && values.size() == 1 && values.front().toBool();
        if (taken) {
            m_keyGivenUpPending = false;
            return;
        }
        const unsigned given = m_keysGivenUp;
        QTimer::singleShot(kHandBackWaitMs, this, [this, given] {
            if (given == m_keysGivenUp)
                m_keyGivenUpPending = false;
        });
    }

    // A key given up (typed as it was) may still reach the input method
    // when it goes on: ibus with Mozc composed it then, and committed it at
    // the next reset (the key came twice, once as typed and once in kana).
    // Until a key goes to the input method again, its compositions and
    // commits are of that key, bar the commit of the composition that stood
    // when the key was given up (the input method commits it late); a
    // composition it shows is taken back by a reset, which reaches it after
    // the key.
    bool MadeOfAKeyGivenUp(const QInputMethodEvent& message)
    {
        const QString& commit = message.commitString();
        const QString& composition = message.preeditString();
        if (!m_givenUpKeyMayCompose) {
            m_lastComposition = composition;
            return false;
        }
        const bool standingCommitted = !m_standingWhenGivenUp.isEmpty() && commit == m_standingWhenGivenUp;
        if (standingCommitted && composition.isEmpty()) {
            m_standingWhenGivenUp.clear();
            m_lastComposition.clear();
            return false;
        }
        if (commit.isEmpty() && composition.isEmpty())
            return false;
        qCInfo(lcTypeAhead).noquote() << "dropped what the input method made of a key given up:" << commit << composition;
        if (standingCommitted) {
            // The commit goes on without the composition.
            QInputMethodEvent committed;
            committed.setCommitString(commit, message.replacementStart(), message.replacementLength());
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &committed);
        }
        if (!composition.isEmpty()) {
            QMetaObject::invokeMethod(
                this,
                [] {
                    if (QInputMethod* inputMethod = QGuiApplication::inputMethod())
                        inputMethod->reset();
                },
                Qt::QueuedConnection);
        }
        return true;
    }

    void InputMethodSpeaks()
    {
        if (!m_inputMethodSilent)
            return;
        qCInfo(lcTypeAhead) << "the input method answers again," << m_answerClock.elapsed() << "ms after key"
                            << m_keyGivenUp.detail;
        m_inputMethodSilent = false;
        if (QInputMethod* inputMethod = QGuiApplication::inputMethod())
            inputMethod->update(Qt::ImEnabled);
    }

    // The object's own answers to the query's other questions.
    static void AnswerAllButWhetherInputMethodTaken(QObject& object, QInputMethodQueryEvent& query)
    {
        const auto rest = uint(query.queries() & ~Qt::InputMethodQueries(Qt::ImEnabled));
        if (rest == 0)
            return;
        QInputMethodQueryEvent asked{Qt::InputMethodQueries(rest)};
        QCoreApplication::sendEvent(&object, &asked);
        for (uint bit = 1; bit != 0; bit <<= 1) {
            if (rest & bit)
                query.setValue(Qt::InputMethodQuery(bit), asked.value(Qt::InputMethodQuery(bit)));
        }
    }

    // While the input method is silent the object that has the keys takes
    // none through it (the front ends then pass each key on as it is);
    // the key given up, handed back by the input method after it went on
    // again as typed, is passed over.
    bool PassedOverWhileSilent(const QObject& watched, QEvent& event)
    {
        if (event.type() == QEvent::InputMethodQuery) {
            auto& query = static_cast<QInputMethodQueryEvent&>(event);
            if (!m_inputMethodSilent || !(query.queries() & Qt::ImEnabled))
                return false;
            AnswerAllButWhetherInputMethodTaken(const_cast<QObject&>(watched), query);
            query.setValue(Qt::ImEnabled, false);
            return true;
        }
        if ((event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) || !m_keyGivenUpPending ||
            !event.spontaneous() || !qobject_cast<const QWindow*>(&watched))
            return false;
        const auto& key = static_cast<const QKeyEvent&>(event);
        const bool press = (m_keyGivenUp.response_type & 0x7F) == XCB_KEY_PRESS;
        const bool timeMatches = key.timestamp() == m_keyGivenUp.time ||
                                 (m_keyGivenUpTypedAgain && key.timestamp() == 0);
        if (key.nativeScanCode() != m_keyGivenUp.detail || !timeMatches ||
            press != (event.type() == QEvent::KeyPress))
            return false;
        if (!m_keyGivenUpTypedAgain) {
            m_keyGivenUpTypedAgain = true;
            return false;
        }
        m_keyGivenUpPending = false;
        return true;
    }

    // The answer's messages have been acted on. A key that may close a
    // dialog waits until the toolkit has acted on it too: fcitx5 answers
    // that it took an Escape or a Return it does not use, and hands the
    // key back only after its answer (the keys typed on went to the input
    // method for the dialog the key was closing).
    void AnswerActedOn()
    {
        qCDebug(lcTypeAheadTrace) << "answer acted on; closing" << m_closingKeyPending << "held" << m_held.size();
        m_answerWatched = false;
        if (m_closingKeyPending)
            return;
        m_answerAwaited = false;
        GiveNextInput();
    }

    // The window system has passed on everything sent before the fence:
    // an event given back before it that has not come back was for a
    // window that is gone (a key goes to the window that has the keys
    // next).
    void FenceArrived(uint32_t number)
    {
        qCDebug(lcTypeAheadTrace) << "fence" << number << "of" << m_givenFence << "in flight" << m_inFlight;
        if (number == m_givenFence && m_inFlight > 0) {
            m_inFlight = 0;
            if (IsKey(m_lastSent))
                HoldAgain(m_lastSent);
        }
        if (m_answerAwaited && !m_answerWatched)
            WatchTheAnswerActedOn();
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
        if (m_closingKeyPending)
            ClosingKeyActedOn();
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
    void HoldTypedAhead(const XInput& key)
    {
        if ((key.response_type & 0x7F) == XCB_KEY_PRESS || PressHeld(key.detail) || m_pressesSentOn.count(key.detail))
            Hold(key);
    }

    bool PressHeld(xcb_keycode_t code) const
    {
        for (const XInput& input : m_held) {
            if (input.detail == code && (input.response_type & 0x7F) == XCB_KEY_PRESS)
                return true;
        }
        return false;
    }

    void Hold(const XInput& input)
    {
        if (m_held.empty())
            m_heldSince.start();
        m_held.push_back(input);
    }

    // A key given back that cannot go on yet: first of the held input again.
    void HoldAgain(const XInput& key)
    {
        if (m_held.empty())
            m_heldSince.start();
        m_held.push_front(key);
    }

    // Gives the held input, in order, the keys to the window that has the
    // keys now.
    void GiveHeldInput(xcb_window_t window)
    {
        // Keys of long ago do not come now.
        if (m_heldSince.hasExpired(kHeldForMs))
            m_held.clear();
        if (m_held.empty()) {
            m_givingTo = XCB_NONE;
            return;
        }
        m_givingTo = window;
        GiveNextInput();
    }

    // Held input goes back one event at a time, each once the toolkit has
    // acted on the answer to the one before it, so that a key that opens a
    // menu or a dialog has opened it before the next is read.
    void GiveNextInput()
    {
        while (!m_answerAwaited && m_inFlight == 0 && !m_held.empty()) {
            if (IsKey(m_held.front())) {
                // To the window that has the keys now: the one given to may
                // have closed since, or a dialog opened over it. With none
                // that takes keys, the next waits for one to take them.
                if (TakesKeys(m_keysWith))
                    m_givingTo = m_keysWith;
                if (!TakesKeys(m_givingTo)) {
                    qCDebug(lcTypeAheadTrace) << "no window takes the keys;" << m_held.size() << "held";
                    return;
                }
                const XInput key = m_held.front();
                m_held.pop_front();
                m_heldSince.start();
                SendOn(key, m_givingTo);
            } else if (IsHeldCloseRequest(m_held.front())) {
                const XInput request = m_held.front();
                m_held.pop_front();
                GiveCloseRequestBack(request);
            } else {
                const XInput pointer = m_held.front();
                m_held.pop_front();
                GivePointerBack(pointer);
            }
        }
        if (m_held.empty() && m_inFlight == 0)
            m_givingTo = XCB_NONE;
    }

    // To the window it was given: a click on a window that has closed
    // since is no click any more.
    void GivePointerBack(const XInput& pointer)
    {
        const QWindow* window = WindowOf(pointer.event);
        if (!window || !window->isVisible())
            return;
        if (IsWheel(pointer)) {
            // The toolkit turns the wheel by the input extension's events
            // only; the core protocol's wheel buttons it passes over.
            if ((pointer.response_type & 0x7F) == XCB_BUTTON_PRESS)
                TurnTheWheel(*const_cast<QWindow*>(window), pointer);
            return;
        }
        SendOn(pointer, pointer.event);
    }

    // To the window it was for, marked as given back; a window that has
    // closed since has nothing to close.
    void GiveCloseRequestBack(const XInput& held)
    {
        xcb_client_message_event_t request{};
        std::memcpy(&request, &held, sizeof request);
        xcb_connection_t* connection = Connection();
        if (!connection || !IsShownWindow(request.window))
            return;
        request.response_type = XCB_CLIENT_MESSAGE;
        request.data.data32[kGivenBackMark] = m_fenceWindow;
        xcb_send_event(connection, 0, request.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&request));
        AwaitTheReturnOf(held);
    }

    static void TurnTheWheel(QWindow& window, const XInput& button)
    {
        constexpr int kNotch = 120;
        const QPoint delta = button.detail == 4   ? QPoint(0, kNotch)
                             : button.detail == 5 ? QPoint(0, -kNotch)
                             : button.detail == 6 ? QPoint(kNotch, 0)
                                                  : QPoint(-kNotch, 0);
        const QPointF local(button.event_x, button.event_y);
        const QPointF global(button.root_x, button.root_y);
        QWheelEvent wheel(local, global, QPoint(), delta, Qt::NoButton, QGuiApplication::keyboardModifiers(),
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &wheel);
    }

    // The window system hands an event sent back after the events it has
    // queued already, and the fence after it.
    void SendOn(XInput input, xcb_window_t window)
    {
        xcb_connection_t* connection = Connection();
        if (!connection)
            return;
        input.response_type &= 0x7F;
        input.event = window;
        if (IsKey(input)) {
            input.child = XCB_NONE;
            if (input.response_type == XCB_KEY_PRESS)
                m_pressesSentOn.insert(input.detail);
            else
                m_pressesSentOn.erase(input.detail);
        }
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&input));
        AwaitTheReturnOf(input);
    }

    // The input just given back waits to come back, and the input after it
    // until the toolkit has acted on it; the fence after it tells of one
    // that went to a window that is gone.
    void AwaitTheReturnOf(const XInput& sent)
    {
        m_lastSent = sent;
        ++m_inFlight;
        AwaitTheAnswer();
        m_givenFence = SendFence();
    }

    // Answers the fence's number.
    uint32_t SendFence()
    {
        xcb_connection_t* connection = Connection();
        if (!connection)
            return 0;
        m_fence.data.data32[1] = ++m_fencesSent;
        xcb_send_event(connection, 0, m_fenceWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m_fence));
        xcb_flush(connection);
        return m_fencesSent;
    }

    // The codes of Escape, Return and Enter.
    std::set<xcb_keycode_t> m_closingCodes;
    // The input extension's major opcode; the keeper's window, and the
    // fence it sends there.
    uint8_t m_inputExtension = 0;
    xcb_window_t m_fenceWindow = XCB_NONE;
    xcb_client_message_event_t m_fence{};
    // The fences sent, and the number of the one sent after the event
    // given back last.
    uint32_t m_fencesSent = 0;
    uint32_t m_givenFence = 0;
    // Keys pressed that the keeper sent on: their releases go with them.
    std::set<xcb_keycode_t> m_pressesSentOn;
    std::deque<XInput> m_held;
    QElapsedTimer m_heldSince;
    // The window the held keys are given back to, while they are.
    xcb_window_t m_givingTo = XCB_NONE;
    // Events given back that have not come back yet, and the last sent.
    int m_inFlight = 0;
    XInput m_lastSent{};
    // A key handed to the input method (or one that may close a dialog,
    // or an event given back) whose answer the toolkit has not acted on
    // yet, and whether the wait for that has begun.
    bool m_answerAwaited = false;
    bool m_answerWatched = false;
    // The Escape, Return or Enter read in a dialog that the toolkit has
    // not acted on yet.
    bool m_closingKeyPending = false;
    uint8_t m_closingCode = 0;
    // Whether the input method shows a composition in the field that has
    // the keys.
    bool m_composing = false;
    // The windows of the dialogs that closed last.
    std::vector<xcb_window_t> m_closedDialogs;
    // The time of the user's last key or click.
    xcb_timestamp_t m_lastTime = XCB_CURRENT_TIME;
    // The window the window system last gave the keys to, while it has them.
    xcb_window_t m_keysWith = XCB_NONE;
    // The last key given to the toolkit, and whether the toolkit is
    // handling it still; the objects made meanwhile (among them the front
    // end's calls asking the input method), and the calls not answered.
    XInput m_handedKey{};
    bool m_handingKey = false;
    std::vector<QPointer<QObject>> m_madeWhileHanding;
    std::vector<QPointer<qt::CBusCallAnswer>> m_callsUnanswered;
    std::vector<QPointer<qt::CBusCallAnswer>> m_callsGivenUp;
    // The wait for an answer (its number; an answer to an earlier one is
    // late), the wait that waits for the front end's calls, and its bound.
    unsigned m_watchNumber = 0;
    unsigned m_watchAwaitingCalls = 0;
    QTimer m_answerBound;
    QElapsedTimer m_answerClock;
    // The wait's answer has come (the keeper acts on it next), and the
    // question asked of fcitx5 after it.
    bool m_answerCame = false;
    QPointer<qt::CBusCallAnswer> m_restAsked;
    // Whether the input method let the bound pass and has not spoken
    // since; the key it held then, whether that key went on again, and how
    // many keys were given up so far.
    bool m_inputMethodSilent = false;
    XInput m_keyGivenUp{};
    bool m_keyGivenUpPending = false;
    bool m_keyGivenUpTypedAgain = false;
    unsigned m_keysGivenUp = 0;
    // The composition the object that has the keys showed last; whether
    // what the input method makes now may be of a key given up, and the
    // composition that stood then.
    QString m_lastComposition;
    bool m_givenUpKeyMayCompose = false;
    QString m_standingWhenGivenUp;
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
