#include "model/SystemServices.h"

#include "platform/CodePage.h"
#include "platform/FileFind.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

TEST(SystemServices, VersionDecisionAcceptsNineXAndNtUpToFive)
{
    struct Case {
        DWORD platformId;
        DWORD major;
        int expected;
    };
    const Case cases[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 1}, {VER_PLATFORM_WIN32_WINDOWS, 0, 1}, {VER_PLATFORM_WIN32_NT, 4, 1},
        {VER_PLATFORM_WIN32_NT, 5, 1},      {VER_PLATFORM_WIN32_NT, 6, 0},      {VER_PLATFORM_WIN32_NT, 10, 0},
        {VER_PLATFORM_WIN32s, 3, 0},        {3, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSupportedWindowsVersion(c.platformId, c.major), c.expected) << c.platformId << " " << c.major;
}

TEST(SystemServices, CheckWindowsVersionKeepsTheRecordOfASupportedSystem)
{
    EXPECT_EQ(CheckWindowsVersion(), 1);
    const OSVERSIONINFOA& info = GetWindowsVersionInfo();
    EXPECT_EQ(info.dwOSVersionInfoSize, 148u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 1u);

    OSVERSIONINFOA wrongSize {};
    wrongSize.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&wrongSize));
    EXPECT_FALSE(GetVersionExA(nullptr));
}

TEST(SystemServices, FormatSystemMessageGivesTheSystemTextOrNothing)
{
    CString text("previous");
    FormatSystemMessage(ENOENT, text);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(text, CString(Utf8ToAnsi(std::strerror(ENOENT)).c_str()));

    FormatSystemMessage(987654, text);
    EXPECT_TRUE(text.IsEmpty());
    text = "previous";
    FormatSystemMessage(0xFFFFFFFFu, text);
    EXPECT_TRUE(text.IsEmpty());
}

namespace {

// A folder with files and folders to search:
//   sub/  sub2/  a[1]/  emptydir/  onlydirs/x/
//   file.txt  note.dat  .hidden  問題.txt
class PatternTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-find-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        for (const char* dir : {"sub", "sub2", "a[1]", "emptydir", "onlydirs/x"})
            fs::create_directories(m_root / dir);
        for (const std::string& file : {std::string("file.txt"), std::string("note.dat"), std::string(".hidden"),
                                        AnsiToUtf8("問題.txt")})
            std::ofstream(m_root / file) << "x";
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The pattern under the folder, in the program's code page.
    std::string Pattern(const char* relative) const { return Utf8ToAnsi(m_root.string()) + "/" + relative; }

    fs::path m_root;
};

} // namespace

TEST_F(PatternTest, PatternsTellFoldersFromFiles)
{
    struct Case {
        const char* pattern;
        int directory;
        int file;
    };
    const Case cases[] = {
        {"sub*", 1, 0},       {"*.txt", 0, 1},         {"*", 1, 1},          {"nothing*", 0, 0},
        {"file.txt", 0, 1},   {"sub", 1, 0},           {"missing", 0, 0},    {"a[1]", 1, 0},
        {"a?1?", 1, 0},       {".hid*", 0, 1},         {"問題*", 0, 1},      {"*.dat", 0, 1},
        {"emptydir/*", 0, 0}, {"onlydirs/*.*", 1, 0},  {"sub/.", 1, 0},      {"su?2", 1, 0},
    };
    for (const Case& c : cases) {
        const std::string pattern = Pattern(c.pattern);
        EXPECT_EQ(PatternMatchesDirectory(pattern.c_str()), c.directory) << AnsiToUtf8(c.pattern);
        EXPECT_EQ(PatternMatchesFile(pattern.c_str()), c.file) << AnsiToUtf8(c.pattern);
    }
    EXPECT_EQ(PatternMatchesDirectory(""), 0);
    EXPECT_EQ(PatternMatchesFile(nullptr), 0);
}

TEST_F(PatternTest, SearchListsEveryEntryOnceWithNameAndAttributes)
{
    const std::string pattern = Pattern("*");
    WIN32_FIND_DATAA data {};
    const HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::set<std::string> directories;
    std::set<std::string> files;
    do {
        const bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        (isDirectory ? directories : files).insert(data.cFileName);
        if (!isDirectory) {
            EXPECT_EQ(data.nFileSizeLow, 1u) << data.cFileName;
        }
    } while (FindNextFileA(search, &data));
    EXPECT_FALSE(FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));

    EXPECT_EQ(directories, (std::set<std::string>{"a[1]", "emptydir", "onlydirs", "sub", "sub2"}));
    EXPECT_EQ(files, (std::set<std::string>{".hidden", "file.txt", "note.dat", "問題.txt"}));
}
