// ostrel [/s]
// The patch updater: replaces the installed editor, launcher and search
// library by the copies it carries. With /s it shows nothing and tells the
// outcome by its exit status: 0 applied, 1 nothing to do, 10 + the error's
// code on failure (the message on standard error). A silent run starts no
// window system at all, so it needs no display. Without /s and without a
// display nobody could answer its boxes, and with a display that cannot be
// reached none could be shown: it says so on standard error and ends as if
// cancelled, touching nothing.
#include "patch/COstrelApp.h"
#include "patch/PatchUpdater.h"
#include "platform/qt/GuiApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

COstrelApp theApp;

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether boxes would be seen: a window system to show them on, not a
// drawing-only platform.
bool HasDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && (std::strncmp(platform, "offscreen", 9) == 0 || std::strncmp(platform, "minimal", 7) == 0))
        return false;
    return (platform && *platform) || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

// The longest the window system may take to answer.
constexpr int kDisplayAnswerMs = 30000;

// Whether the child ends by itself within the time; it is killed if not.
bool EndsInTime(pid_t child, int& status)
{
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (pidfd >= 0) {
        pollfd ended{pidfd, POLLIN, 0};
        int ready = ::poll(&ended, 1, kDisplayAnswerMs);
        ::close(pidfd);
        if (ready <= 0)
            ::kill(child, SIGKILL);
    }
    return ::waitpid(child, &status, 0) == child;
}

// Whether the toolkit can start on the display: the toolkit ends the
// program when it cannot reach it, so a child process tries first, its
// complaint and any core dump kept out of sight.
bool DisplayAnswers()
{
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0)
            ::dup2(quiet, STDERR_FILENO);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        vako::qt::EnsureWidgetApplication();
        _exit(0);
    }
    int status = 0;
    return child > 0 && EndsInTime(child, status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool silent = IsSilentSwitch(argc, argv);
    theApp.SetSilent(silent);
    if (!silent && !HasDisplay()) {
        std::fprintf(stderr, "ostrel: no display to ask for confirmation on: nothing was changed; "
                             "\"ostrel /s\" patches without asking\n");
        return kExitCancelled;
    }
    if (!silent && !DisplayAnswers()) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "ostrel: the display %s cannot be reached to ask for confirmation on: nothing was changed; "
                     "\"ostrel /s\" patches without asking\n",
                     display && *display ? display : "");
        return kExitCancelled;
    }
    if (!silent)
        return AfxWinMain(argc, argv);
    theApp.SetArguments(argc, argv);
    theApp.InitInstance();
    return theApp.ExitInstance();
}
