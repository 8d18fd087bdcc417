#include "platform/ui/Shell.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// A program started and left to run is reaped when it ends, and nothing
// else changes: a child of the process's own still gives its exit status
// to the one who waits for it.
TEST(StartProgram, ReapsItsChildAloneAndLeavesOtherChildrenTheirStatus)
{
    const pid_t started = vako::ui::StartProgram("/bin/true");
    ASSERT_GT(started, 0);
    EXPECT_EQ(vako::ui::StartProgram("/no/such/program"), -1);

    char shell[] = "/bin/sh", flag[] = "-c", script[] = "exit 7";
    char* argv[] = {shell, flag, script, nullptr};
    pid_t own = 0;
    ASSERT_EQ(posix_spawn(&own, shell, nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(own, &status, 0), own) << std::strerror(errno);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);

    struct sigaction current {};
    ASSERT_EQ(sigaction(SIGCHLD, nullptr, &current), 0);
    EXPECT_NE(current.sa_handler, SIG_IGN);

    // The started program leaves no zombie behind.
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = kill(started, 0) != 0 && errno == ESRCH;
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone);
}

} // namespace
