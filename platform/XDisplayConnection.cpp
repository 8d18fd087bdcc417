#include "platform/XDisplayConnection.h"

#include "platform/SharedLibrary.h"
#include "platform/XServerGreeting.h"
#include "platform/XServerSocket.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <signal.h>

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

// libxcb's error for a connection whose socket failed or closed; the
// others (a display name it cannot read, no memory) are final.
constexpr int kXcbSocketFailed = 1;
// The pauses before asking a server that dropped the connection again: a
// reset takes a few tenths of a second. They grow, so that a server that
// keeps refusing (with a reason libxcb prints each time) is asked only a
// few times before the bound.
constexpr std::chrono::milliseconds kFirstPause{50};
constexpr std::chrono::milliseconds kLongestPause{400};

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

// A connection that failed while a server listens on the display's
// socket: the server accepted it and dropped it before its greeting, as
// one does while it resets (or refused it, its queue of new connections
// full), or it greeted libxcb with a refusal. Only the socket tells this
// apart from a display without a server: what errno holds after libxcb
// gave up depends on the step that failed (none of them promised) and on
// whatever ran after it.
bool DroppedByTheServer(int error, const std::string& display)
{
    return error == kXcbSocketFailed && XServerListens(display);
}

// A write on a connection the server has already closed raises SIGPIPE in
// the thread that wrote, which would end the program without a word.
// Blocked in the asking thread, the write fails (EPIPE) instead, and the
// signal, kept for this thread alone, goes with it when it ends; the rest
// of the program keeps its own handling of the signal.
void KeepBrokenConnectionsFromEndingTheProgram()
{
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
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
    KeepBrokenConnectionsFromEndingTheProgram();
    // The last greeting of the server's, held until the next is made: a
    // server that accepted it does not reset before libxcb asks again.
    std::unique_ptr<XServerGreeting> greeting;
    for (std::chrono::milliseconds pause = kFirstPause;; pause = std::min(2 * pause, kLongestPause)) {
        xcb_connection_t* connection = xcb.connect(display.c_str(), nullptr);
        const int error = xcb.hasError(connection);
        if (error == 0)
            return Answer(*question, xcb, connection, {});
        xcb.disconnect(connection);
        if (!DroppedByTheServer(error, display))
            return Answer(*question, xcb, nullptr, "the X display " + display + " does not answer");
        // libxcb has printed a refusal's reason already; asked again, the
        // server would refuse again, and libxcb print it again. The new
        // greeting is made before the last one is let go.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        greeting = std::make_unique<XServerGreeting>(display, std::max<long>(0, static_cast<long>(wait.count())));
        if (greeting->Refused())
            return Answer(*question, xcb, nullptr, "the X display " + display + " refused the connection");
        if (Clock::now() + pause >= deadline)
            return Answer(*question, xcb, nullptr, "the X display " + display + " does not answer");
        std::this_thread::sleep_for(pause);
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
