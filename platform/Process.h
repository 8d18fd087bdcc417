// Child processes started by absolute path with an argument list: no shell
// and no command line built from names, so a file name with spaces, quotes
// or leading dashes reaches the program as one argument as it stands.
// Texts are in the program's code page (932) and reach the system as UTF-8.
//
// A wait is bounded and keeps the caller responsive: between short sleeps
// it calls a pump, such as the window layer's event processing, so windows
// keep painting while a converter runs. The process must not ignore
// SIGCHLD, or no exit status can be collected.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace vako {

class CChildProcess {
public:
    enum class WaitResult {
        Exited,      // ended by itself; ExitCode holds its status
        Signalled,   // ended by a signal (ExitCode is -1)
        TimedOut,    // still running when the time was up
        NotStarted,  // there is no child to wait for
    };

    CChildProcess() = default;
    // A child still running is left running; once it ended it is reaped
    // when another child starts or is let go.
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts program (an absolute path) with arguments after argv[0],
    // which is the program's path. False when the path is empty or
    // relative, when a child is already running, or when the system cannot
    // start it (ErrorNumber tells why).
    bool Start(const std::string& program, const std::vector<std::string>& arguments);
    // The children started after this write their standard error to the
    // open descriptor (which stays the caller's); -1: to this process's own.
    void SetErrorOutput(int descriptor) { m_errorOutput = descriptor; }

    // Waits until the child ends or timeoutMs milliseconds have passed (a
    // negative time waits without end), calling pump about every 10 ms
    // meanwhile.
    WaitResult Wait(int timeoutMs, const std::function<void()>& pump = {});
    // The same, and a child still running when the time is up is ended
    // (SIGTERM, then SIGKILL after a grace of a second); the answer is then
    // TimedOut.
    WaitResult WaitOrEnd(int timeoutMs, const std::function<void()>& pump = {});
    // Ends a running child now as WaitOrEnd does on time-out.
    void End();

    bool IsRunning();
    // The exit status of a child that ended by itself; -1 otherwise.
    int ExitCode() const { return m_exitCode; }
    // errno of the last failed start; 0 after a successful one.
    int ErrorNumber() const { return m_error; }
    pid_t ProcessId() const { return m_pid; }

private:
    // Collects the child's status without blocking; true when it ended.
    bool Reap();

    pid_t m_pid = -1;
    bool m_ended = false;
    int m_exitCode = -1;
    bool m_signalled = false;
    int m_error = 0;
    int m_errorOutput = -1;
};

} // namespace vako
