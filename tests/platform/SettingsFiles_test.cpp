// What the settings reader takes from a file and where it looks: the
// form of the file (byte-order mark, repeated groups and names), files it
// must not wait on or read without end, and the configuration folders it
// may use.
#include "platform/Registry.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/SavedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr char kRukoPathKey[] = "Software\\Korvane Belstraden\\Ruko\\Path";

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        setenv("XDG_CONFIG_DIRS", (m_root + "/machine").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/user").c_str(), 1);
        fs::create_directories(m_root + "/machine/Korvane Belstraden");
        m_cwd = fs::current_path();
    }
    void TearDown() override
    {
        fs::current_path(m_cwd);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    std::string MachineFile() const { return m_root + "/machine/Korvane Belstraden/Ruko.conf"; }
    void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Machine(const char* value)
    {
        return vako::registry::ReadValueUtf8(HKEY_LOCAL_MACHINE, kRukoPathKey, value);
    }

    std::string m_root;
    fs::path m_cwd;
    SavedEnvironment m_saved{"XDG_CONFIG_DIRS", "XDG_CONFIG_HOME", "HOME"};
};

TEST_F(SettingsFiles, FormOfTheFile)
{
    struct Case {
        const char* name;
        std::string text;
        const char* instPath;
        const char* editPath;
    };
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[Path]\nInstPath=/opt/ruko\n", "/opt/ruko", ""},
        {"byte-order mark and CR LF", "\xEF\xBB\xBF[Path]\r\nInstPath=/opt/ruko\r\n", "/opt/ruko", ""},
        {"first group wins", "[Path]\nInstPath=/first\n[Other]\nX=1\n[Path]\nInstPath=/second\nEditPath=/e\n",
         "/first", ""},
        {"first group wins in any case", "[path]\nInstPath=/first\n[PATH]\nInstPath=/second\n", "/first", ""},
        {"first line of a name wins", "[Path]\nInstPath=/first\ninstpath=/second\n", "/first", ""},
        {"name outside code page 932", "[Path]\nInstPath=/opt/caf\xC3\xA9\n", "/opt/caf\xC3\xA9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(MachineFile(), c.text);
        EXPECT_EQ(Machine("InstPath"), c.instPath);
        EXPECT_EQ(Machine("EditPath"), c.editPath);
    }
}

// A FIFO or a device in place of the file is passed over at once, as is a
// file too large to be settings; the next folder's file then counts, and
// standard error names the file passed over and says why. A file that is
// simply absent is passed over without a word.
TEST_F(SettingsFiles, OnlyRegularFilesOfSettingsSizeAreRead)
{
    Write(m_root + "/system/Korvane Belstraden/Ruko.conf", "[Path]\nInstPath=/system\n");
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        const char* reason;  // null: nothing said
    };
    std::vector<Case> cases{
        {"too large",
         [](const std::string& path) {
             std::ofstream(path) << "[Path]\nInstPath=/large\n" << std::string(2 << 20, ';') << "\n";
         },
         "larger than 1024 KiB"},
        {"absent", [](const std::string&) {}, nullptr},
    };
    for (const NonRegularFile& other : NonRegularFiles())
        cases.push_back({other.name, other.make, "not a regular file"});
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case: a file is named once per reason.
        const std::string machine = m_root + "/machine" + std::to_string(++folder);
        setenv("XDG_CONFIG_DIRS", (machine + ":" + m_root + "/system").c_str(), 1);
        const std::string file = machine + "/Korvane Belstraden/Ruko.conf";
        fs::create_directories(fs::path(file).parent_path());
        c.make(file);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Machine("InstPath"), "/system");
        EXPECT_EQ(Machine("EditPath"), "");
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (!c.reason) {
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_NE(said.find("settings file " + file + " is passed over"), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        // Said once, though the file was looked at for two values.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
}

// Relative entries of the folder lists would be looked up from the current
// folder: they are ignored.
TEST_F(SettingsFiles, RelativeConfigurationFoldersAreIgnored)
{
    fs::current_path(m_root);
    Write(m_root + "/rel/Korvane Belstraden/Ruko.conf", "[Path]\nInstPath=/from/relative\n");
    Write(MachineFile(), "[Path]\nInstPath=/from/absolute\n");
    Write(m_root + "/home/.config/Korvane Belstraden/Ruko.conf", "[Path]\nInstPath=/from/home\n");
    setenv("HOME", (m_root + "/home").c_str(), 1);

    setenv("XDG_CONFIG_DIRS", ("rel:" + m_root + "/machine").c_str(), 1);
    EXPECT_EQ(Machine("InstPath"), "/from/absolute");
    setenv("XDG_CONFIG_DIRS", "rel", 1);
    EXPECT_EQ(Machine("InstPath"), "");  // the default /etc/xdg has no such file
    setenv("XDG_CONFIG_HOME", "rel", 1);
    EXPECT_EQ(vako::registry::ReadValueUtf8(HKEY_CURRENT_USER, kRukoPathKey, "InstPath"), "/from/home");
}

} // namespace
