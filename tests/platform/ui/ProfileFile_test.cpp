// The application's profile file as the toolkit's settings reader would
// take it: something other than a regular file of settings size in its
// place is passed over at once, said on standard error, and the run keeps
// the defaults.
#include "platform/ui/CWinApp.h"
#include "platform/qt/GuiApplication.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/SavedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(ProfileFile, OneThatCannotBeReadIsPassedOverWithoutWaiting)
{
    SavedEnvironment saved{"XDG_CONFIG_HOME"};
    vako::qt::EnsureWidgetApplication();
    char pattern[] = "/tmp/vako-profile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    std::vector<Case> cases{{"too large", [](const std::string& path) { std::ofstream(path) << std::string(2 << 20, ';'); }}};
    for (const NonRegularFile& other : NonRegularFiles())
        cases.push_back({other.name, other.make});
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string config = root + "/" + std::to_string(++folder);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        const std::string file = config + "/Korvane Belstraden/Vako.conf";
        fs::create_directories(fs::path(file).parent_path());
        c.make(file);
        // The reader blocked on the FIFO for ever: the alarm ends a hang.
        alarm(60);
        ::testing::internal::CaptureStderr();
        {
            CWinApp app("Vako");
            app.SetRegistryKey("Korvane Belstraden");
            EXPECT_EQ(app.GetProfileInt("Options", "Maximized", 7), 7u);
            EXPECT_FALSE(app.WriteProfileInt("Options", "Maximized", 1));
            app.FlushProfile();
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        alarm(0);
        EXPECT_NE(said.find("settings file " + file + " is passed over"), std::string::npos) << said;
        // Left as it was: nothing was written over it.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(file)) && fs::file_size(file) < 1024);
    }
    fs::remove_all(root);
}

} // namespace
