// The real ostrel program with the copies it carries, run silently on a
// fake installation without a display; the check that keeps copies of the
// patched range out of it.
#include "PatchTestSupport.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/SilentXDisplay.h"

#include <gtest/gtest.h>

namespace {

ChildOutcome RunOstrel(const FakeInstallation& install, const std::vector<std::string>& args)
{
    return RunChild(VAKO_OSTREL_PROGRAM, args,
        {{"XDG_CONFIG_DIRS", install.Root() + "/machine"}, {"XDG_CONFIG_HOME", install.Root() + "/user"},
         {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
}

TEST(OstrelProgram, SilentRunReplacesTheInstalledFilesByTheBuiltOnes)
{
    FakeInstallation install;
    install.WriteStandardSettings();
    install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
    ChildOutcome first = RunOstrel(install, {"/s"});
    EXPECT_EQ(first.status, 0) << first.standardError;
    EXPECT_EQ(first.standardError, "");
    EXPECT_TRUE(ReadBytes(install.Editor()) == ReadBytes(VAKO_EDITOR_PROGRAM));
    EXPECT_TRUE(ReadBytes(install.Library()) == ReadBytes(VAKO_RUKO_LIBRARY));
    EXPECT_TRUE(ReadBytes(install.Launcher()) == ReadBytes(VAKO_RUKO_LAUNCHER));
    // The new files are of the version past the patch: nothing more to do.
    ChildOutcome second = RunOstrel(install, {"/S"});
    EXPECT_EQ(second.status, 1) << second.standardError;
}

TEST(OstrelProgram, SilentFailureTellsItsCodeAndMessage)
{
    struct Case {
        const char* name;
        std::optional<std::string> editor;
        bool settings;
        int status;
        const char8_t* message;
    };
    const Case cases[] = {
        {"not installed", "2, 5, 0, 0", false, 10, u8"製品がインストールされていません。"},
        {"no version", std::nullopt, true, 11, u8"製品のバージョンが取得できません。"},
        {"too old", "1, 80, 0, 0", true, 12, u8"バージョン 2.00 以上の製品が対象となります。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstallation install;
        if (c.settings)
            install.WriteStandardSettings();
        install.InstallOld(c.editor, "2, 5, 0, 0", "2, 5, 0, 0");
        ChildOutcome outcome = RunOstrel(install, {"/s"});
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.standardError.find(reinterpret_cast<const char*>(c.message)), std::string::npos)
            << outcome.standardError;
        EXPECT_EQ(ReadBytes(install.Launcher()), FakeInstallation::OldBytes("ruko", "2, 5, 0, 0"));
    }
}

// A display number no server listens on.
std::string UnusedDisplay()
{
    int number = 90;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
        ++number;
    return ":" + std::to_string(number);
}

// Without /s and without a display nobody could answer the confirmation,
// nor with a display that cannot be reached (a Wayland display the toolkit
// cannot use gives way to DISPLAY, and there is none here): the run says
// so on standard error, ends as if cancelled and changes nothing. (Bounded
// by timeout: a run waiting on an unseen box would otherwise hang here.)
TEST(OstrelProgram, WithoutADisplayOnlyASilentRunPatches)
{
    FakeInstallation install;
    install.WriteStandardSettings();
    install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
    const std::string deadWayland = install.Root() + "/no-compositor";
    struct Case {
        std::string display;
        std::string wayland;
        const char* platform;
        const char* message;
    };
    const Case cases[] = {{"", "", "", "no display"},
                          {"", "", "offscreen", "no display"},
                          {"", "", "minimal", "no display"},
                          {UnusedDisplay(), "", "", "cannot be reached"},
                          {UnusedDisplay(), "", "xcb", "cannot be reached"},
                          {"", deadWayland, "", "no X display is named"},
                          {"", deadWayland, "wayland", "no X display is named"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display + " " + c.wayland + " " + c.platform);
        ChildOutcome outcome = RunChild("/usr/bin/timeout", {"60", VAKO_OSTREL_PROGRAM},
            {{"XDG_CONFIG_DIRS", install.Root() + "/machine"}, {"XDG_CONFIG_HOME", install.Root() + "/user"},
             {"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}, {"QT_QPA_PLATFORM", c.platform}});
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.standardError.find(c.message), std::string::npos) << outcome.standardError;
        EXPECT_NE(outcome.standardError.find("nothing was changed"), std::string::npos) << outcome.standardError;
        EXPECT_EQ(ReadBytes(install.Editor()), FakeInstallation::OldBytes("vako", "2, 5, 0, 0"));
    }
    EXPECT_EQ(RunOstrel(install, {"/s"}).status, 0);
}

// A display whose server never greets is waited for half a minute (a busy
// or restarting one greets within it), then given up with the time said:
// nothing is changed.
TEST(OstrelProgram, ADisplayThatNeverGreetsIsGivenUpAfterHalfAMinute)
{
    FakeInstallation install;
    install.WriteStandardSettings();
    install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
    const SilentXDisplay silent;
    ASSERT_FALSE(silent.Name().empty());
    const ChildOutcome outcome = RunChild("/usr/bin/timeout", {"90", VAKO_OSTREL_PROGRAM},
        {{"XDG_CONFIG_DIRS", install.Root() + "/machine"}, {"XDG_CONFIG_HOME", install.Root() + "/user"},
         {"DISPLAY", silent.Name()}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.standardError.find("(the X display " + silent.Name() + " does not answer within 30 s): "
                                         "nothing was changed"),
              std::string::npos)
        << outcome.standardError;
    EXPECT_GE(outcome.seconds, 30.0);
    EXPECT_EQ(ReadBytes(install.Editor()), FakeInstallation::OldBytes("vako", "2, 5, 0, 0"));
}

TEST(OstrelProgram, TheBuildRefusesCopiesOfThePatchedRange)
{
    FakeInstallation install;
    struct Case {
        std::optional<std::string> version;
        int status;
    };
    const Case cases[] = {{"2, 10, 0, 0", 0}, {"3.0.0.0", 0}, {"2, 9, 0, 0", 1}, {"2, 0", 1}, {std::nullopt, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.value_or("none"));
        WriteBytes(install.Root() + "/copy", WithVersionRecord("copy", c.version));
        EXPECT_EQ(RunChild(VAKO_CARRIED_CHECK_PROGRAM, {install.Root() + "/copy"}, {}).status, c.status);
    }
    // The built deliverables pass it, each with its own record.
    for (const char* file : {VAKO_EDITOR_PROGRAM, VAKO_RUKO_LIBRARY, VAKO_RUKO_LAUNCHER})
        EXPECT_EQ(RunChild(VAKO_CARRIED_CHECK_PROGRAM, {file}, {}).status, 0) << file;
}

} // namespace
