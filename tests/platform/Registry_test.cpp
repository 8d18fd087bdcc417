#include "platform/Registry.h"
#include "platform/VersionInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

class SettingsFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-reg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        setenv("XDG_CONFIG_DIRS", (m_root + "/first:" + m_root + "/system").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/user").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_DIRS");
        unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    void Write(const std::string& folder, const std::string& file, const std::string& text)
    {
        fs::create_directories(fs::path(m_root + "/" + folder + "/" + file).parent_path());
        std::ofstream(m_root + "/" + folder + "/" + file) << text;
    }
    static std::string Read(HKEY hive, const char* key, const char* value)
    {
        HKEY opened = nullptr;
        if (RegOpenKeyExA(hive, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
            return "<no key>";
        DWORD type = 0, size = 0;
        std::string text = "<no value>";
        if (RegQueryValueExA(opened, value, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            std::string buffer(size, '\0');
            RegQueryValueExA(opened, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
            text = buffer.c_str();
        }
        RegCloseKey(opened);
        return text;
    }

    std::string m_root;
};

TEST_F(SettingsFolders, KeysMapToFilesAndGroupsInEachHive)
{
    Write("system", "Korvane Belstraden/Ruko.conf", "[Path]\nInstPath=/opt/ruko\nMdbPath=\"/srv/a;b\"\n");
    Write("user", "Korvane Belstraden/Ruko.conf", "[Path]\nInstPath=/home/u/ruko\n");
    Write("user", "Korvane Belstraden/Vako.conf", "; comment\n[Settings]\ninstpath = /opt/vako \n[Other]\nX=1\n");

    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "Software\\Korvane Belstraden\\Ruko\\Path", "InstPath"), "/opt/ruko");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "Software\\Korvane Belstraden\\Ruko\\Path", "MdbPath"), "/srv/a;b");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software\\Korvane Belstraden\\Ruko\\Path", "InstPath"), "/home/u/ruko");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software\\Korvane Belstraden\\Vako\\Settings", "InstPath"), "/opt/vako");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software\\Korvane Belstraden\\Vako\\Settings", "X"), "<no value>");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "Software\\Korvane Belstraden\\Vako\\Settings", "InstPath"), "<no key>");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "Software\\..\\..\\etc\\passwd", "root"), "<no key>");
}

TEST_F(SettingsFolders, SmallBufferAsksForMore)
{
    Write("user", "M/P.conf", "[General]\nV=abcdef\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\M\\P", 0, KEY_READ, &key), ERROR_SUCCESS);
    BYTE buffer[4];
    DWORD size = sizeof buffer, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);
    RegCloseKey(key);
}

TEST_F(SettingsFolders, VersionRecordIsReadFromABinary)
{
    std::string file = m_root + "/libTest.so";
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string("\x7f" "ELF junk\0\0", 11) << VAKO_VERSION_RECORD_START
            << "\\StringFileInfo\\041104B0\\FileVersion=1, 0, 12, 3\n\\VarFileInfo\\Translation=041104B0\n"
            << VAKO_VERSION_RECORD_END << std::string("\0more", 5);
    }
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(file.c_str(), handle, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\stringfileinfo\\041104b0\\FileVersion", &value, &length));
    EXPECT_STREQ(static_cast<char*>(value), "1, 0, 12, 3");
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    WORD words[2];
    std::memcpy(words, value, sizeof words);  // the words need not be aligned
    EXPECT_EQ(words[0], 0x0411);
    EXPECT_EQ(words[1], 0x04B0);
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\041104B0\\Comments", &value, &length));

    std::ofstream(m_root + "/plain.so") << "no record here";
    EXPECT_EQ(GetFileVersionInfoSizeA((m_root + "/plain.so").c_str(), &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeA((m_root + "/none.so").c_str(), &handle), 0u);
}

} // namespace
