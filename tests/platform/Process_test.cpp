#include "platform/Process.h"

#include "platform/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include <time.h>
#include <csignal>
#include <unistd.h>

using namespace vako;
using Result = CChildProcess::WaitResult;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(ChildProcess, ArgumentsReachTheProgramAsTheyStand)
{
    CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string out = folder.FileUtf8("args.txt");
    // Spaces, quotes, a leading dash and shell characters stay one argument
    // each and are never interpreted.
    const std::vector<std::string> tricky{"a b \"c\"", "-k1", "$(touch " + folder.FileUtf8("x") + ")", "; ls"};
    std::vector<std::string> arguments{"-c", "printf '%s|' \"$@\" > \"$0\"", out};
    arguments.insert(arguments.end(), tricky.begin(), tricky.end());
    CChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", arguments));
    EXPECT_EQ(child.Wait(10000), Result::Exited);
    EXPECT_EQ(child.ExitCode(), 0);
    EXPECT_EQ(ReadFile(out), "a b \"c\"|-k1|$(touch " + folder.FileUtf8("x") + ")|; ls|");
    EXPECT_TRUE(ReadFile(folder.FileUtf8("x")).empty());
}

TEST(ChildProcess, ReportsHowTheChildEnded)
{
    struct Case {
        const char* script;
        Result result;
        int code;
    } cases[] = {
        {"exit 0", Result::Exited, 0},
        {"exit 3", Result::Exited, 3},
        {"kill -9 $$", Result::Signalled, -1},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        ASSERT_TRUE(child.Start("/bin/sh", {"-c", c.script}));
        EXPECT_EQ(child.Wait(10000), c.result) << c.script;
        EXPECT_EQ(child.ExitCode(), c.code) << c.script;
        EXPECT_FALSE(child.IsRunning());
    }
}

TEST(ChildProcess, RefusesProgramsThatAreNotAbsoluteOrDoNotExist)
{
    struct Case {
        const char* program;
        int error;
    } cases[] = {
        {"", EINVAL},
        {"sh", EINVAL},
        {"bin/sh", EINVAL},
        {"/nonexistent/program", ENOENT},
    };
    for (const Case& c : cases) {
        CChildProcess child;
        EXPECT_FALSE(child.Start(c.program, {})) << c.program;
        EXPECT_EQ(child.ErrorNumber(), c.error) << c.program;
        EXPECT_EQ(child.Wait(1000), Result::NotStarted) << c.program;
    }
}

TEST(ChildProcess, BoundedWaitPumpsAndEndsTheChildOnTimeOut)
{
    CChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sleep", {"30"}));
    int pumped = 0;
    const time_t started = time(nullptr);
    EXPECT_EQ(child.Wait(150, [&] { ++pumped; }), Result::TimedOut);
    EXPECT_TRUE(child.IsRunning());
    EXPECT_GT(pumped, 2);
    EXPECT_EQ(child.WaitOrEnd(50), Result::TimedOut);
    EXPECT_FALSE(child.IsRunning());
    EXPECT_EQ(child.ExitCode(), -1);
    EXPECT_LT(time(nullptr) - started, 5);
}

TEST(ChildProcess, ChildIgnoringTerminationIsKilled)
{
    CChildProcess child;
    // An ignored signal stays ignored across exec.
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "trap '' TERM; exec sleep 30"}));
    usleep(100000);
    child.End();
    EXPECT_FALSE(child.IsRunning());
    EXPECT_EQ(child.ExitCode(), -1);
}

TEST(ChildProcess, StartsAgainOnlyAfterTheFirstChildEnded)
{
    CChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sleep", {"30"}));
    EXPECT_FALSE(child.Start("/bin/true", {}));
    EXPECT_EQ(child.ErrorNumber(), EBUSY);
    child.End();
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "exit 7"}));
    EXPECT_EQ(child.Wait(-1), Result::Exited);
    EXPECT_EQ(child.ExitCode(), 7);
}

TEST(ChildProcess, AChildLetGoIsReapedWhenTheNextStarts)
{
    pid_t pid = -1;
    {
        CChildProcess child;
        ASSERT_TRUE(child.Start("/bin/sleep", {"0.2"}));
        pid = child.ProcessId();
    }
    EXPECT_EQ(kill(pid, 0), 0);  // left running
    usleep(500000);
    EXPECT_EQ(kill(pid, 0), 0);  // ended, not yet reaped
    CChildProcess next;
    ASSERT_TRUE(next.Start("/bin/true", {}));
    EXPECT_EQ(next.Wait(5000), Result::Exited);
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}
