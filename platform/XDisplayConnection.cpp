#include "platform/XDisplayConnection.h"

#include "platform/SharedLibrary.h"

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace vako {

namespace {

using Clock = std::chrono::steady_clock;

struct xcb_connection_t;
using XcbConnect = xcb_connection_t*(const char*, int*);
using XcbHasError = int(xcb_connection_t*);
using XcbDisconnect = void(xcb_connection_t*);

struct XcbFunctions {
    XcbConnect* connect = nullptr;
    XcbHasError* hasError = nullptr;
    XcbDisconnect* disconnect = nullptr;
};

// libxcb's error for a connection whose socket failed; the others (a
// display name it cannot read, no memory) are final.
constexpr int kXcbSocketFailed = 1;
// The pause before asking a resetting server again: a reset takes a few
// tenths of a second.
constexpr std::chrono::milliseconds kPauseWhileResetting{50};

// libxcb's functions, loaded once; null when the library cannot be loaded.
// The library stays mapped for the rest of the process, as the connection
// kept open and an attempt still waiting on a silent server need.
const XcbFunctions* Xcb()
{
    static const XcbFunctions* functions = []() -> const XcbFunctions* {
        CSharedLibrary xcb;
        static XcbFunctions loaded;
        if (!xcb.LoadSystem("libxcb.so.1") || !xcb.Bind(loaded.connect, "xcb_connect") ||
            !xcb.Bind(loaded.hasError, "xcb_connection_has_error") || !xcb.Bind(loaded.disconnect, "xcb_disconnect"))
            return nullptr;
        return &loaded;
    }();
    return functions;
}

// The connection that answered, open until the process ends. Nothing reads
// it again: volatile keeps the compiler from dropping the store, so that the
// connection stays reachable (and a leak checker sees it held, not lost).
xcb_connection_t* volatile g_kept = nullptr;

// One question to the server, shared by the caller, who waits for its
// answer up to the bound, and the thread that asks, which may outlive that
// wait when the server never answers.
struct Question {
    std::mutex mutex;
    std::condition_variable settled;
    bool answered = false;
    bool givenUp = false;
    std::string fault;
};

// A server that accepted the connection and dropped it, as one does while
// it resets (or while its queue of new connections is full).
bool DroppedByTheServer(int error, int cause)
{
    return error == kXcbSocketFailed && (cause == ECONNRESET || cause == EPIPE || cause == EAGAIN);
}

void Answer(Question& question, const XcbFunctions& xcb, xcb_connection_t* connection, std::string fault)
{
    std::lock_guard lock(question.mutex);
    if (connection && !question.givenUp)
        g_kept = connection;
    else if (connection)
        xcb.disconnect(connection);
    question.fault = std::move(fault);
    question.answered = true;
    question.settled.notify_all();
}

void Ask(std::shared_ptr<Question> question, const XcbFunctions& xcb, std::string display, Clock::time_point deadline)
{
    for (;;) {
        // libxcb reports only that the socket failed; errno still holds
        // the failed call's cause (ECONNREFUSED or ENOENT where nothing
        // listens).
        errno = 0;
        xcb_connection_t* connection = xcb.connect(display.c_str(), nullptr);
        const int error = xcb.hasError(connection);
        const int cause = errno;
        if (error == 0)
            return Answer(*question, xcb, connection, {});
        xcb.disconnect(connection);
        if (!DroppedByTheServer(error, cause) || Clock::now() + kPauseWhileResetting >= deadline)
            return Answer(*question, xcb, nullptr, "the X display " + display + " does not answer");
        std::this_thread::sleep_for(kPauseWhileResetting);
    }
}

} // namespace

std::string ConnectXDisplay(const std::string& display, int boundSeconds)
{
    const XcbFunctions* xcb = Xcb();
    if (!xcb)
        return {};
    auto question = std::make_shared<Question>();
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(boundSeconds);
    std::thread(Ask, question, *xcb, display, deadline).detach();
    std::unique_lock lock(question->mutex);
    if (!question->settled.wait_until(lock, deadline, [&] { return question->answered; })) {
        question->givenUp = true;
        return "the X display " + display + " does not answer within " + std::to_string(boundSeconds) + " s";
    }
    return question->fault;
}

} // namespace vako
