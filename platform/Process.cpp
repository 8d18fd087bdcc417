#include "platform/Process.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <csignal>
#include <mutex>
#include <vector>

#include <time.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vako {

namespace {

constexpr long kPollIntervalMs = 10;
constexpr int kTerminateGraceMs = 1000;

long long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

void SleepMs(long ms)
{
    timespec pause{ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&pause, &pause) < 0 && errno == EINTR) {
    }
}

// Children nobody waits for any more. They are reaped whenever a child is
// started or let go, not by a thread of their own: the code of a thread
// could be unloaded with the library that started it.
std::mutex g_abandonedLock;
std::vector<pid_t> g_abandoned;

void ReapAbandoned()
{
    std::lock_guard<std::mutex> lock(g_abandonedLock);
    std::erase_if(g_abandoned, [](pid_t pid) {
        int status = 0;
        const pid_t answer = waitpid(pid, &status, WNOHANG);
        return answer == pid || (answer < 0 && errno == ECHILD);
    });
}

} // namespace

CChildProcess::~CChildProcess()
{
    if (m_pid > 0 && !m_ended && !Reap()) {
        std::lock_guard<std::mutex> lock(g_abandonedLock);
        g_abandoned.push_back(m_pid);
    }
    ReapAbandoned();
}

bool CChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments)
{
    ReapAbandoned();
    if (m_pid > 0 && !m_ended && !Reap()) {
        m_error = EBUSY;
        return false;
    }
    m_pid = -1;
    m_ended = false;
    m_exitCode = -1;
    m_signalled = false;
    const std::string path = AnsiToUtf8(program);
    if (path.empty() || path.front() != '/') {
        m_error = EINVAL;
        return false;
    }
    std::vector<std::string> texts{path};
    for (const std::string& argument : arguments)
        texts.push_back(AnsiToUtf8(argument));
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    // The child starts with no blocked signals and the default handling of
    // the ones a program may have changed for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGCHLD, SIGPIPE, SIGINT, SIGTERM, SIGHUP})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (m_errorOutput >= 0)
        posix_spawn_file_actions_adddup2(&actions, m_errorOutput, STDERR_FILENO);
    pid_t pid = -1;
    const int result = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        m_error = result;
        return false;
    }
    m_pid = pid;
    m_error = 0;
    return true;
}

bool CChildProcess::Reap()
{
    if (m_pid <= 0)
        return false;
    if (m_ended)
        return true;
    int status = 0;
    pid_t answer;
    do {
        answer = waitpid(m_pid, &status, WNOHANG);
    } while (answer < 0 && errno == EINTR);
    if (answer == 0)
        return false;
    m_ended = true;
    if (answer == m_pid && WIFEXITED(status)) {
        m_exitCode = WEXITSTATUS(status);
    } else {
        // Killed by a signal, or collected by someone else (the status is
        // lost): either way it did not end by itself as far as we know.
        m_exitCode = -1;
        m_signalled = true;
    }
    return true;
}

bool CChildProcess::IsRunning() { return m_pid > 0 && !Reap(); }

CChildProcess::WaitResult CChildProcess::Wait(int timeoutMs, const std::function<void()>& pump)
{
    if (m_pid <= 0)
        return WaitResult::NotStarted;
    const long long deadline = NowMs() + timeoutMs;
    while (!Reap()) {
        if (timeoutMs >= 0 && NowMs() >= deadline)
            return WaitResult::TimedOut;
        if (pump)
            pump();
        SleepMs(kPollIntervalMs);
    }
    return m_signalled ? WaitResult::Signalled : WaitResult::Exited;
}

CChildProcess::WaitResult CChildProcess::WaitOrEnd(int timeoutMs, const std::function<void()>& pump)
{
    const WaitResult result = Wait(timeoutMs, pump);
    if (result == WaitResult::TimedOut)
        End();
    return result;
}

void CChildProcess::End()
{
    if (!IsRunning())
        return;
    kill(m_pid, SIGTERM);
    if (Wait(kTerminateGraceMs) == WaitResult::TimedOut) {
        kill(m_pid, SIGKILL);
        Wait(-1);
    }
}

} // namespace vako
