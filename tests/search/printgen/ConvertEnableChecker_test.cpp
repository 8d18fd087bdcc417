// The convert-enable checker: the editor's version gate read from its
// version record, and the word processors' registration.
#include "search/printgen/ConvertEnableChecker.h"

#include "platform/TempFiles.h"
#include "platform/VersionInfo.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// An assist that names a program of the test's own.
class CFixedAssist : public QvpConvertAssistForProduct {
public:
    explicit CFixedAssist(std::string folder) : m_folder(std::move(folder)) {}
    CString GetEditorFolder() const override { return CString(m_folder); }
    CString GetEditorExeName() const override { return "vako"; }
    CString GetInstallFolder() const override { return CString(m_folder); }

private:
    std::string m_folder;
};

// A program file carrying a version record with the given file version.
void WriteProgram(const std::string& path, const std::string& version, bool translation = true)
{
    std::ofstream out(path, std::ios::binary);
    out << "\x7f" "ELF program bytes" << '\0';
    out << VAKO_VERSION_RECORD_START << "\\StringFileInfo\\041104B0\\FileVersion=" << version << "\n";
    if (translation)
        out << "\\VarFileInfo\\Translation=041104B0\n";
    out << VAKO_VERSION_RECORD_END;
}

} // namespace

TEST(ConvertEnableChecker, TheEditorsVersionGatesTheConversion)
{
    vako::CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    struct Case {
        const char* version;
        BOOL ok;
    } cases[] = {
        {"2.1.0", TRUE},    {"0.92.0", TRUE},  {"1.5.0", FALSE},       {"0.91.0", FALSE},
        {"1.95.0", FALSE},  {"3.0", TRUE},     {"2, 10, 0, 0", TRUE},  // commas: the major number only
        {"0, 95, 0, 0", FALSE}, {"", FALSE},
    };
    for (const Case& c : cases) {
        WriteProgram(folder.FileUtf8("vako"), c.version);
        ConvertEnableCheckerConcrete checker(new CFixedAssist(folder.PathUtf8()));
        EXPECT_EQ(checker.IsEditorVersionOk(), c.ok) << c.version;
    }
}

TEST(ConvertEnableChecker, AnEditorWithoutAVersionDisables)
{
    vako::CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    {
        ConvertEnableCheckerConcrete missing(new CFixedAssist(folder.PathUtf8()));
        EXPECT_FALSE(missing.IsEditorVersionOk());
    }
    {
        std::ofstream(folder.FileUtf8("vako")) << "a program without a record";
        ConvertEnableCheckerConcrete unversioned(new CFixedAssist(folder.PathUtf8()));
        EXPECT_FALSE(unversioned.IsEditorVersionOk());
    }
    {
        // A record without a translation entry has no version to read.
        WriteProgram(folder.FileUtf8("vako"), "2.1.0", false);
        ConvertEnableCheckerConcrete untranslated(new CFixedAssist(folder.PathUtf8()));
        EXPECT_FALSE(untranslated.IsEditorVersionOk());
    }
    ConvertEnableCheckerConcrete empty(new CFixedAssist(""));
    EXPECT_FALSE(empty.IsEditorVersionOk());
}

TEST(ConvertEnableChecker, TheNumbersOfTheLastPathAreKept)
{
    vako::CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string first = folder.FileUtf8("first");
    const std::string second = folder.FileUtf8("second");
    WriteProgram(first, "2.1.0");
    WriteProgram(second, "0.92.0");
    ConvertEnableCheckerConcrete checker(new CFixedAssist(folder.PathUtf8()));
    EXPECT_EQ(checker.GetMajorVersion(first.c_str()), 2);
    EXPECT_EQ(checker.GetMinorVersion(first.c_str()), 1);
    // The same path is not read again.
    WriteProgram(first, "1.5.0");
    EXPECT_EQ(checker.GetMajorVersion(first.c_str()), 2);
    EXPECT_EQ(checker.GetMajorVersion(second.c_str()), 0);
    EXPECT_EQ(checker.GetMinorVersion(second.c_str()), 92);
}

TEST(ConvertEnableChecker, WordAndIchitaroStayOffWithoutRegisteredServers)
{
    vako::CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // A user's and a machine's settings without the editor's record of its
    // servers.
    setenv("XDG_CONFIG_HOME", folder.PathUtf8().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", folder.PathUtf8().c_str(), 1);
    WriteProgram(folder.FileUtf8("vako"), "2.1.0");
    ConvertEnableCheckerConcrete checker(new CFixedAssist(folder.PathUtf8()));
    ASSERT_TRUE(checker.IsEditorVersionOk());
    EXPECT_FALSE(CheckWordReg().IsRegistered());
    EXPECT_FALSE(CheckTaroReg().IsRegistered());
    for (int kind : {0, 1, 2, -1})
        EXPECT_FALSE(checker.IsEnabled(kind)) << kind;
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
}

// The word processors are served inside the editor program, which records
// its path in the user's settings when it starts: a record of a program
// that is there enables the kind, a stale or relative one does not.
TEST(ConvertEnableChecker, TheEditorsRecordOfItsServersRegistersThem)
{
    vako::CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    setenv("XDG_CONFIG_HOME", folder.PathUtf8().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", folder.FileUtf8("machine").c_str(), 1);
    const std::string program = folder.FileUtf8("vako");
    WriteProgram(program, "2.1.0");
    // One in a folder whose name code page 932 cannot hold (😀).
    const std::string elsewhere = folder.FileUtf8("\xF0\x9F\x98\x80/vako");
    std::filesystem::create_directories(folder.FileUtf8("\xF0\x9F\x98\x80"));
    WriteProgram(elsewhere, "2.1.0");
    std::filesystem::create_directories(folder.FileUtf8("Korvane Belstraden"));
    struct Case {
        std::string word;
        bool enabled;
    };
    for (const Case& c : {Case{program, true}, Case{elsewhere, true}, Case{folder.FileUtf8("gone"), false},
                          Case{"vako", false}, Case{folder.PathUtf8(), false}}) {
        std::ofstream(folder.FileUtf8("Korvane Belstraden/Vako.conf"))
            << "[Servers]\nWord.Application=" << c.word << "\n";
        ConvertEnableCheckerConcrete checker(new CFixedAssist(folder.PathUtf8()));
        EXPECT_EQ(checker.IsEnabled(0) != FALSE, c.enabled) << c.word;
        EXPECT_FALSE(checker.IsEnabled(1)) << c.word;
    }
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
}

// An installation records its editor as the servers' program in the
// machine's settings, so the output page offers Word and Ichitaro before
// the user has ever started the editor; the user's own record, written when
// the editor starts, counts as well, and a stale one of either does not
// hide the other.
TEST(ConvertEnableChecker, TheMachinesRecordOfTheInstalledEditorRegistersThem)
{
    vako::CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    setenv("XDG_CONFIG_HOME", folder.FileUtf8("user").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", folder.FileUtf8("machine").c_str(), 1);
    const std::string program = folder.FileUtf8("vako");
    WriteProgram(program, "2.10.0");
    const std::string gone = folder.FileUtf8("gone");
    std::filesystem::create_directories(folder.FileUtf8("user/Korvane Belstraden"));
    std::filesystem::create_directories(folder.FileUtf8("machine/Korvane Belstraden"));
    auto record = [](const std::string& file, const std::string& word, const std::string& taro) {
        std::ofstream out(file);
        if (!word.empty() || !taro.empty())
            out << "[Servers]\n";
        if (!word.empty())
            out << "Word.Application=" << word << "\n";
        if (!taro.empty())
            out << "JXW.Application=" << taro << "\n";
    };
    struct Case {
        std::string userWord, userTaro, machineWord, machineTaro;
        bool word, taro;
    };
    const Case cases[] = {
        {"", "", program, program, true, true},      // installed, editor never started
        {gone, gone, program, program, true, true},  // the user's record is stale
        {program, "", "", "", true, false},          // the user's record alone
        {"", "", gone, "vako", false, false},        // neither names a program that is there
    };
    for (const Case& c : cases) {
        record(folder.FileUtf8("user/Korvane Belstraden/Vako.conf"), c.userWord, c.userTaro);
        record(folder.FileUtf8("machine/Korvane Belstraden/Vako.conf"), c.machineWord, c.machineTaro);
        ConvertEnableCheckerConcrete checker(new CFixedAssist(folder.PathUtf8()));
        EXPECT_EQ(checker.IsEnabled(0) != FALSE, c.word) << c.userWord << " | " << c.machineWord;
        EXPECT_EQ(checker.IsEnabled(1) != FALSE, c.taro) << c.userTaro << " | " << c.machineTaro;
    }
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
}

// A fresh installation records the editor in the machine's settings: the
// kinds are offered before the editor has ever run for this user.
TEST(ConvertEnableChecker, TheInstallationsRecordRegistersTheServers)
{
    vako::CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    setenv("XDG_CONFIG_HOME", folder.FileUtf8("home").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (folder.FileUtf8("other") + ":" + folder.FileUtf8("etc/xdg")).c_str(), 1);
    const std::string program = folder.FileUtf8("vako");
    WriteProgram(program, "2.1.0");
    std::filesystem::create_directories(folder.FileUtf8("etc/xdg/Korvane Belstraden"));
    std::ofstream(folder.FileUtf8("etc/xdg/Korvane Belstraden/Vako.conf"))
        << "[Servers]\nWord.Application=" << program << "\nJXW.Application=" << program << "\n";
    ConvertEnableCheckerConcrete checker(new CFixedAssist(folder.PathUtf8()));
    EXPECT_TRUE(checker.IsEnabled(0));
    EXPECT_TRUE(checker.IsEnabled(1));
    unsetenv("XDG_CONFIG_DIRS");
    unsetenv("XDG_CONFIG_HOME");
}
