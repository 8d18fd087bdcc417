// The launcher, run as a program on a fake installation in a temporary
// folder: the settings files, the search library and the log it writes.
#include "companions/ruko/SearchLibraryLauncher.h"
#include "platform/VersionInfo.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/RefusingXDisplay.h"
#include "tests/support/SilentXDisplay.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LauncherInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-ruko-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        root = pattern;
        fs::create_directories(root + "/machine/Korvane Belstraden");
        fs::create_directories(root + "/user/Korvane Belstraden");
        fs::create_directories(root + "/install");
    }
    void TearDown() override { fs::remove_all(root); }

    void SetInstPath(const std::string& hive, const std::string& folder)
    {
        std::ofstream(root + "/" + hive + "/Korvane Belstraden/Ruko.conf") << "[Path]\nInstPath=" << folder << "\n";
    }
    void Install(const std::string& library, const std::string& folder)
    {
        fs::create_directories(folder);
        fs::copy_file(library, folder + "/libRuko.so", fs::copy_options::overwrite_existing);
    }
    ChildOutcome Run(const std::string& program = VAKO_RUKO_PROGRAM, const std::string& libraryResult = "7")
    {
        return RunChild(program, {},
            {{"XDG_CONFIG_DIRS", root + "/machine"}, {"XDG_CONFIG_HOME", root + "/user"},
             {"RUKO_TEST_LOG", root + "/log"}, {"RUKO_TEST_RESULT", libraryResult}});
    }
    std::string Log() { return ReadAll(root + "/log"); }

    std::string root;
};

TEST_F(LauncherInstall, CallsTheEntryPointOnceWithNullBlocksThenUnloadsAndExitsWithItsResult)
{
    Install(VAKO_TEST_SEARCH_LIBRARY, root + "/install");
    SetInstPath("machine", root + "/install/");
    ChildOutcome outcome = Run();
    EXPECT_EQ(outcome.status, 7) << outcome.standardError;
    EXPECT_EQ(Log(), "call null null\nunloaded\n");
}

// The library answers 0 after a failure it has shown (a bank it cannot
// open) and -1 when its wizard cannot be made: to the shell both are a
// search that failed, never the success a 0 status would say.
TEST_F(LauncherInstall, ASearchThatFailedIsAFailureStatus)
{
    struct Case {
        const char* libraryResult;
        int status;
    };
    const Case cases[] = {{"1", 1}, {"0", 255}, {"-1", 255}};
    Install(VAKO_TEST_SEARCH_LIBRARY, root + "/install");
    SetInstPath("machine", root + "/install/");
    for (const Case& c : cases) {
        ChildOutcome outcome = Run(VAKO_RUKO_PROGRAM, c.libraryResult);
        EXPECT_EQ(outcome.status, c.status) << "library result " << c.libraryResult << ": " << outcome.standardError;
    }
}

// Where the library is looked for: the local machine's InstPath first, the
// current user's when the machine has none, the program's own folder when
// neither names one.
TEST_F(LauncherInstall, FindsTheInstallationFolder)
{
    struct Case {
        const char* name;
        const char* machine;  // InstPath of the local machine, null for none
        const char* user;
        const char* installed;  // where the library is put, relative to root
    };
    const Case cases[] = {
        {"machine", "/a", "/b", "/a"},
        {"user when machine is empty", "", "/b", "/b"},
        {"user when machine has no file", nullptr, "/b", "/b"},
        {"own folder", nullptr, nullptr, "/bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root + "/a");
        fs::remove_all(root + "/b");
        fs::remove_all(root + "/bin");
        fs::remove(root + "/machine/Korvane Belstraden/Ruko.conf");
        fs::remove(root + "/user/Korvane Belstraden/Ruko.conf");
        fs::remove(root + "/log");
        if (c.machine)
            SetInstPath("machine", *c.machine ? root + c.machine : "");
        if (c.user)
            SetInstPath("user", root + c.user);
        // A decoy in every other candidate folder would answer without the
        // log; the log proves which one ran.
        Install(VAKO_TEST_SEARCH_LIBRARY, root + c.installed);
        fs::create_directories(root + "/bin");
        fs::copy_file(VAKO_RUKO_PROGRAM, root + "/bin/ruko", fs::copy_options::overwrite_existing);
        ChildOutcome outcome = Run(root + "/bin/ruko");
        EXPECT_EQ(outcome.status, 7) << outcome.standardError;
        EXPECT_EQ(Log(), "call null null\nunloaded\n");
    }
}

TEST_F(LauncherInstall, ReportsALibraryItCannotRun)
{
    struct Case {
        const char* name;
        const char* library;  // null: nothing installed
        const char* message;
    };
    const Case cases[] = {
        {"no entry point", VAKO_TEST_NO_ENTRY_LIBRARY, "has no entry point SearchProcA20"},
        {"no library", nullptr, "cannot load the search library"},
    };
    SetInstPath("machine", root + "/install");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(root + "/install/libRuko.so");
        fs::remove(root + "/log");
        if (c.library)
            Install(c.library, root + "/install");
        ChildOutcome outcome = Run();
        EXPECT_EQ(outcome.status, 125);
        EXPECT_NE(outcome.standardError.find(c.message), std::string::npos) << outcome.standardError;
        EXPECT_NE(outcome.standardError.find(root + "/install/libRuko.so"), std::string::npos);
        EXPECT_EQ(Log().find("call"), std::string::npos);
    }
}

// Only a regular file is loaded: a FIFO in the library's place held the
// launcher in the loader's open for ever, and a device was read as one.
// The launcher is run under a time limit so that a hang fails the case.
TEST_F(LauncherInstall, RefusesALibraryThatIsNoRegularFileAtOnce)
{
    SetInstPath("machine", root + "/install");
    for (const NonRegularFile& c : NonRegularFiles()) {
        SCOPED_TRACE(c.name);
        const std::string library = root + "/install/libRuko.so";
        fs::remove_all(library);
        c.make(library);
        ChildOutcome outcome = RunChild("/usr/bin/timeout", {"-k", "5", "30", VAKO_RUKO_PROGRAM},
            {{"XDG_CONFIG_DIRS", root + "/machine"}, {"XDG_CONFIG_HOME", root + "/user"}});
        EXPECT_EQ(outcome.status, 125) << outcome.standardError;
        EXPECT_NE(outcome.standardError.find(library + ": not a regular file"), std::string::npos)
            << outcome.standardError;
    }
}

// Without a display the wizard would wait for ever behind windows nobody
// sees (or the toolkit would stop the program, or wait for ever on an X
// display that never answers, or ask again and again a display that
// refused it): the launcher says so and exits 2 before loading the
// library. A Wayland display the toolkit cannot use gives way
// to DISPLAY, and there is none here.
TEST_F(LauncherInstall, WithoutADisplayEndsBeforeLoadingTheLibrary)
{
    Install(VAKO_TEST_SEARCH_LIBRARY, root + "/install");
    SetInstPath("machine", root + "/install");
    const RefusingXDisplay refusing;
    ASSERT_FALSE(refusing.Name().empty());
    struct Case {
        std::string display;
        std::string wayland;
        const char* platform;
        std::string reason;
    };
    const std::string deadWayland = root + "/no-compositor";
    const std::string noX = ", and no X display is named (DISPLAY is not set)";
    const Case cases[] = {
        {"", "", "", ": neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {":4093", "", "", ": the X display :4093 does not answer"},
        {refusing.Name(), "", "", ": the X display " + refusing.Name() + " refused the connection"},
        {"", deadWayland, "", noX},
        {"", deadWayland, "wayland", noX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display + " " + c.wayland + " " + c.platform);
        ChildOutcome outcome = RunChild("/usr/bin/timeout", {"-k", "5", "30", VAKO_RUKO_PROGRAM},
            {{"XDG_CONFIG_DIRS", root + "/machine"}, {"XDG_CONFIG_HOME", root + "/user"},
             {"RUKO_TEST_LOADED_MARKER", root + "/loaded"}, {"QT_QPA_PLATFORM", c.platform},
             {"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}});
        EXPECT_EQ(outcome.status, 2) << outcome.standardError;
        // The launcher's line; only the server's reason libxcb prints may
        // come before it.
        const std::string said = "\n" + outcome.standardError;
        EXPECT_NE(said.find("\nruko: no display to show its windows on"), std::string::npos) << outcome.standardError;
        EXPECT_NE(outcome.standardError.find(c.reason + "\n"), std::string::npos) << outcome.standardError;
        // The refusing server's reason, which libxcb prints, once.
        EXPECT_EQ(outcome.standardError.find(RefusingXDisplay::kReason),
                  outcome.standardError.rfind(RefusingXDisplay::kReason));
        EXPECT_FALSE(fs::exists(root + "/loaded"));
    }
}

// A display whose server never greets is waited for half a minute (a busy
// or restarting one greets within it), then given up with the time said,
// before the library is loaded.
TEST_F(LauncherInstall, ADisplayThatNeverGreetsIsGivenUpAfterHalfAMinute)
{
    Install(VAKO_TEST_SEARCH_LIBRARY, root + "/install");
    SetInstPath("machine", root + "/install");
    const SilentXDisplay silent;
    ASSERT_FALSE(silent.Name().empty());
    const ChildOutcome outcome = RunChild("/usr/bin/timeout", {"-k", "5", "90", VAKO_RUKO_PROGRAM},
        {{"XDG_CONFIG_DIRS", root + "/machine"}, {"XDG_CONFIG_HOME", root + "/user"},
         {"RUKO_TEST_LOADED_MARKER", root + "/loaded"}, {"QT_QPA_PLATFORM", ""}, {"DISPLAY", silent.Name()},
         {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(outcome.status, 2) << outcome.standardError;
    EXPECT_EQ(outcome.standardError, "ruko: no display to show its windows on: the X display " + silent.Name() +
                                         " does not answer within 30 s\n");
    EXPECT_GE(outcome.seconds, 30.0);
    EXPECT_FALSE(fs::exists(root + "/loaded"));
}

// A folder the settings name must be absolute: a relative one (or one of
// blanks) is refused, and no library is loaded from the current folder.
TEST_F(LauncherInstall, RefusesAFolderThatIsNotAbsolute)
{
    struct Case {
        const char* hive;
        const char* instPath;
    };
    const Case cases[] = {{"machine", "lib"}, {"machine", "."}, {"user", "lib/"}, {"machine", "\"  \""}};
    // A foreign library where the relative folders lead from the current
    // folder; loading it would make the marker.
    Install(VAKO_TEST_NO_ENTRY_LIBRARY, root + "/cwd/lib");
    Install(VAKO_TEST_NO_ENTRY_LIBRARY, root + "/cwd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instPath);
        fs::remove(root + "/machine/Korvane Belstraden/Ruko.conf");
        fs::remove(root + "/user/Korvane Belstraden/Ruko.conf");
        SetInstPath(c.hive, c.instPath);
        ChildOutcome outcome = RunChild("/bin/sh", {"-c", "cd \"$1\" && exec \"$2\"", "sh", root + "/cwd", VAKO_RUKO_PROGRAM},
            {{"XDG_CONFIG_DIRS", root + "/machine"}, {"XDG_CONFIG_HOME", root + "/user"},
             {"RUKO_TEST_LOADED_MARKER", root + "/loaded"}});
        EXPECT_EQ(outcome.status, 125);
        EXPECT_NE(outcome.standardError.find("names no absolute folder"), std::string::npos) << outcome.standardError;
        EXPECT_FALSE(fs::exists(root + "/loaded"));
    }
}

// The library (and the toolkit it brings) stays mapped after its one call:
// unmapping it would strand the toolkit's process-long caches, which the
// leak checker then finds under frames it can no longer name. Its
// destructors wait for the end of the process.
TEST_F(LauncherInstall, LeavesTheLibraryMappedAfterTheCall)
{
    Install(VAKO_TEST_SEARCH_LIBRARY, root + "/install");
    const std::string library = root + "/install/libRuko.so";
    setenv("RUKO_TEST_LOG", (root + "/log").c_str(), 1);
    vako::launcher::LaunchResult outcome = vako::launcher::RunSearchLibrary(library);
    unsetenv("RUKO_TEST_LOG");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_NE(dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(Log(), "call null null\n");
}

TEST(LauncherProgram, CarriesItsVersionRecord)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(VAKO_RUKO_PROGRAM, &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(VAKO_RUKO_PROGRAM, handle, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\041104b0\\FileVersion", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "2, 10, 0, 0");
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\041104b0\\OriginalFilename", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "ruko");
}

} // namespace
