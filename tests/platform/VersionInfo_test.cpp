#include "platform/VersionInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// A record in the section our binaries carry it in, and one among the
// read-only data as binaries built before that section carry theirs.
VAKO_VERSION_RECORD(g_versionInfoTestRecord,
    "\\StringFileInfo\\041104B0\\FileVersion=7, 1, 0, 0\n"
    "\\VarFileInfo\\Translation=041104B0\n");
extern "C" __attribute__((used)) const char g_versionInfoTestOldRecord[] =
    VAKO_VERSION_RECORD_START "\\StringFileInfo\\041104B0\\FileVersion=6, 9, 0, 0\n"
                              "\\VarFileInfo\\Translation=041104B0\n" VAKO_VERSION_RECORD_END;

namespace version_info_test {

namespace fs = std::filesystem;

class VersionRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-version-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = m_root + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    static std::string Record(const std::string& lines)
    {
        return std::string(VAKO_VERSION_RECORD_START) + lines + VAKO_VERSION_RECORD_END;
    }
    // The file's FileVersion through the translation its record names, as
    // the updater reads it; "" when there is none.
    static std::string FileVersion(const std::string& path)
    {
        DWORD handle = 0;
        DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        if (size == 0)
            return "";
        std::vector<char> block(size);
        if (!GetFileVersionInfoA(path.c_str(), handle, size, block.data()))
            return "";
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length) || length != 4)
            return "";
        WORD words[2];
        std::memcpy(words, value, sizeof words);
        char entry[64];
        std::snprintf(entry, sizeof entry, "\\StringFileInfo\\%04X%04X\\FileVersion", words[0], words[1]);
        if (!VerQueryValueA(block.data(), entry, &value, &length))
            return "";
        return static_cast<const char*>(value);
    }
    std::string m_root;
};

// Each translation value is stored as eight digits whatever its length:
// the size asked for must hold them, and the block must end inside it.
TEST_F(VersionRecords, TheBlockFitsTheSizeWhateverTheTranslationValues)
{
    const struct {
        const char* lines;
    } cases[] = {
        {"\\VarFileInfo\\Translation=\n\\VarFileInfo\\Translation=\n\\VarFileInfo\\Translation=\n"},
        {"\\VarFileInfo\\Translation=\n\\VarFileInfo\\Translation=\n"},
        {"\\StringFileInfo\\041104B0\\FileVersion=1\n\\VarFileInfo\\Translation=0411\n"},
        {"\\VarFileInfo\\Translation=041104B0FFFF\n\\StringFileInfo\\041104B0\\FileVersion=1\n"},
    };
    constexpr size_t kGuard = 32;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        std::string path = Write("short.so", Record(c.lines));
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        ASSERT_GT(size, 0u);
        std::vector<char> buffer(size + kGuard, '\x7f');
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), handle, size, buffer.data()));
        EXPECT_EQ(std::string(buffer.data() + size, kGuard), std::string(kGuard, '\x7f'));
        // Exactly the size asked for: the sanitizer sees any write or read past it.
        std::vector<char> exact(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), handle, size, exact.data()));
        EXPECT_EQ(exact.back(), '\0');
        void* value = nullptr;
        UINT length = 0;
        EXPECT_TRUE(VerQueryValueA(exact.data(), "\\VarFileInfo\\Translation", &value, &length));
        EXPECT_FALSE(VerQueryValueA(exact.data(), "\\StringFileInfo\\041104B0\\Comments", &value, &length));
        EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), handle, size - 1, exact.data()));
    }
}

TEST_F(VersionRecords, AnEmptyTranslationReadsAsZeroWords)
{
    std::string path = Write("empty.so", Record("\\VarFileInfo\\Translation=\n"
                                                "\\StringFileInfo\\00000000\\FileVersion=3, 0\n"));
    EXPECT_EQ(FileVersion(path), "3, 0");
}

// Fakes and copies: a record after a short body, or appended to a long one.
TEST_F(VersionRecords, ARecordNearTheStartOrEndOfAnyFileIsFound)
{
    const std::string record = Record("\\StringFileInfo\\041104B0\\FileVersion=2, 5, 0, 0\n"
                                      "\\VarFileInfo\\Translation=041104B0\n");
    const std::string longBody(5 * 1024 * 1024, 'x');
    EXPECT_EQ(FileVersion(Write("head", std::string("old", 4) + record)), "2, 5, 0, 0");
    EXPECT_EQ(FileVersion(Write("tail", longBody + '\0' + record + '\0')), "2, 5, 0, 0");
    EXPECT_EQ(FileVersion(Write("elf-like", std::string("\x7f" "ELF junk\0\0", 11) + record)), "2, 5, 0, 0");
    EXPECT_EQ(FileVersion(Write("none", longBody)), "");
}

TEST_F(VersionRecords, OurBinariesCarryTheRecordInItsSection)
{
    EXPECT_EQ(FileVersion("/proc/self/exe"), "7, 1, 0, 0");
}

TEST_F(VersionRecords, ABinaryBuiltBeforeTheSectionIsReadFromItsReadOnlyData)
{
    const std::string copy = m_root + "/old-binary";
    fs::copy_file("/proc/self/exe", copy);
    const std::string command = "objcopy --remove-section=" VAKO_VERSION_RECORD_SECTION " '" + copy + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(FileVersion(copy), "6, 9, 0, 0");
}

// Reading a FIFO or a device could block or never end.
TEST_F(VersionRecords, OnlyRegularFilesAreRead)
{
    const std::string fifo = m_root + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    DWORD handle = 0;
    EXPECT_EQ(GetFileVersionInfoSizeA(fifo.c_str(), &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeA("/dev/zero", &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeA(m_root.c_str(), &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeA((m_root + "/missing").c_str(), &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, &handle), 0u);
}

// A file read once is not read again, but a file replaced or rewritten is.
TEST_F(VersionRecords, ARewrittenFileIsReadAgain)
{
    auto record = [](const char* version) {
        return Record(std::string("\\StringFileInfo\\041104B0\\FileVersion=") + version +
                      "\n\\VarFileInfo\\Translation=041104B0\n");
    };
    const std::string path = Write("lib.so", record("1, 0"));
    EXPECT_EQ(FileVersion(path), "1, 0");
    Write("lib.so", record("2, 0"));  // same size, maybe the same second
    EXPECT_EQ(FileVersion(path), "2, 0");
    Write("next.so", record("3, 0"));
    fs::rename(m_root + "/next.so", path);
    EXPECT_EQ(FileVersion(path), "3, 0");
}

} // namespace version_info_test
