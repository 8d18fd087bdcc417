#include "printfile/CabinetPackage.h"

#include "platform/Cabinet.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "tests/platform/CabinetBuilder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <set>

namespace {

// Folder names in the program's code page, as the callers pass them.
std::string Ansi(const vako::CPrivateTempFolder& folder)
{
    return folder.AnsiFolder();
}

// A UTF-8 file name (narrow literals are code page 932).
std::string U8(std::u16string_view name)
{
    return Utf16ToUtf8(name);
}

std::set<std::string> Listing(const std::string& folderUtf8)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folderUtf8.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(dir);
    }
    return names;
}

class CabinetPackage : public ::testing::Test {
protected:
    vako::CPrivateTempFolder source, target, out;

    // Writes a file into the source folder; returns its path in code page 932.
    std::string Put(std::u16string_view name, const std::string& bytes)
    {
        cabtest::WriteFile(source.FileUtf8(U8(name)), bytes);
        return Ansi(source) + Utf16ToAnsi(name);
    }
    int Unpack(const std::string& cab, const std::string& folderAnsi)
    {
        cabtest::WriteFile(source.FileUtf8("in.cab"), cab);
        return UnpackCabinet((Ansi(source) + "in.cab").c_str(), folderAnsi.c_str());
    }
};

} // namespace

TEST_F(CabinetPackage, RoundTripKeepsBytesOrderNamesAndFirstFile)
{
    const std::string print = Put(u"問題.qvp", "<print/>");
    const std::string picture = Put(u"問題-01.png", std::string(90000, '\x89') + "PNG");
    const std::string object = Put(u"表-02.bin", "object bytes");
    const std::string empty = Put(u"empty.bin", "");
    const char* entries[] = {print.c_str(), "+", picture.c_str(), object.c_str(), empty.c_str()};
    ASSERT_EQ(PackCabinet(5, entries, Ansi(target).c_str(), "sheet.qvb"), 1);
    EXPECT_EQ(Listing(target.PathUtf8()), std::set<std::string>{"sheet.qvb"}); // no temporary left

    const std::string cab = cabtest::ReadFile(target.FileUtf8("sheet.qvb"));
    EXPECT_EQ(cabtest::Word(cab, 32), 12345);
    const auto stored = cabtest::StoredEntries(cab);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].name, "問題.qvp");
    EXPECT_EQ(stored[2].name, "\x95\x5c-02.bin");
    for (const auto& entry : stored)
        EXPECT_EQ(entry.attributes & vako::kCabAttribNameIsUtf8, 0);

    // With and without a trailing separator the files land in one place.
    for (const std::string& folder : {Ansi(out), Ansi(out).substr(0, Ansi(out).size() - 1)}) {
        ASSERT_EQ(UnpackCabinet((Ansi(target) + "sheet.qvb").c_str(), folder.c_str()), 1);
        EXPECT_EQ(GetUnpackedFirstFile(), Ansi(out) + "問題.qvp");
        EXPECT_EQ(GetUnpackedFirstFileUtf8(), out.FileUtf8(U8(u"問題.qvp")));
        EXPECT_EQ(Listing(out.PathUtf8()),
                  (std::set<std::string>{U8(u"問題.qvp"), U8(u"問題-01.png"), U8(u"表-02.bin"), "empty.bin"}));
        EXPECT_EQ(cabtest::ReadFile(out.FileUtf8("empty.bin")), "");
        EXPECT_EQ(cabtest::ReadFile(out.FileUtf8(U8(u"問題-01.png"))), std::string(90000, '\x89') + "PNG");
        EXPECT_EQ(cabtest::ReadFile(out.FileUtf8(U8(u"表-02.bin"))), "object bytes");
    }
}

TEST_F(CabinetPackage, SameNameFromTwoFoldersIsStoredTwice)
{
    vako::CPrivateTempFolder other;
    const std::string first = Put(u"a.png", "one");
    cabtest::WriteFile(other.FileUtf8("a.png"), "two");
    const std::string second = Ansi(other) + "a.png";
    const char* entries[] = {first.c_str(), second.c_str()};
    ASSERT_EQ(PackCabinet(2, entries, Ansi(target).c_str(), "x.qvb"), 1);
    const auto stored = cabtest::StoredEntries(cabtest::ReadFile(target.FileUtf8("x.qvb")));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, "a.png");
    EXPECT_EQ(stored[1].name, "a.png");
    // Unpacking writes them in order: the later one stays.
    ASSERT_EQ(UnpackCabinet((Ansi(target) + "x.qvb").c_str(), Ansi(out).c_str()), 1);
    EXPECT_EQ(cabtest::ReadFile(out.FileUtf8("a.png")), "two");
}

TEST_F(CabinetPackage, TimesAreLocalAndReadOnlyBecomesPermissions)
{
    setenv("TZ", "JST-9", 1);
    tzset();
    const std::string path = Put(u"ro.qvp", "data");
    const std::string pathUtf8 = source.FileUtf8("ro.qvp");
    const timespec times[2] = {{1709596810, 0}, {1709596810, 0}}; // 09:00:10 in Japan
    ASSERT_EQ(utimensat(AT_FDCWD, pathUtf8.c_str(), times, 0), 0);
    ASSERT_EQ(chmod(pathUtf8.c_str(), 0444), 0);
    const char* entries[] = {path.c_str()};
    ASSERT_EQ(PackCabinet(1, entries, Ansi(target).c_str(), "t.qvb"), 1);
    const auto stored = cabtest::StoredEntries(cabtest::ReadFile(target.FileUtf8("t.qvb")));
    EXPECT_EQ(stored[0].time, (9 << 11) | 5);
    EXPECT_EQ(stored[0].attributes, vako::kCabAttribReadOnly);

    ASSERT_EQ(UnpackCabinet((Ansi(target) + "t.qvb").c_str(), Ansi(out).c_str()), 1);
    struct stat info {};
    ASSERT_EQ(stat(out.FileUtf8("ro.qvp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1709596810);
    EXPECT_EQ(info.st_mode & 0222, 0u);
    unsetenv("TZ");
    tzset();
}

TEST_F(CabinetPackage, FailedPackLeavesTheTargetAsItWas)
{
    cabtest::WriteFile(target.FileUtf8("keep.qvb"), "old package");
    const std::string print = Put(u"p.qvp", "x");
    const std::string missing = Ansi(source) + "missing.png";
    const char* entries[] = {print.c_str(), missing.c_str()};
    EXPECT_EQ(PackCabinet(2, entries, Ansi(target).c_str(), "keep.qvb"), 0);
    EXPECT_EQ(cabtest::ReadFile(target.FileUtf8("keep.qvb")), "old package");
    EXPECT_EQ(Listing(target.PathUtf8()), std::set<std::string>{"keep.qvb"});
    // A folder that does not exist.
    EXPECT_EQ(PackCabinet(1, entries, (Ansi(target) + "nowhere/").c_str(), "keep.qvb"), 0);
}

TEST_F(CabinetPackage, ReadsHandMadeCabinets)
{
    cabtest::File utf8Name {"\xed\x95\x9c.png", "korean", 0x20 | 0x80};
    cabtest::File sjisName {"\x95\x5c.bmp", "table"}; // 表.bmp: trail byte "\"
    const int result = Unpack(cabtest::Build({{0, {{"p.qvp", "<print/>"}, sjisName}},
                                              {1, {utf8Name, {"big.bin", std::string(40000, 'b')}}}}),
                              Ansi(out));
    ASSERT_EQ(result, 1);
    EXPECT_EQ(GetUnpackedFirstFileUtf8(), out.FileUtf8("p.qvp"));
    const std::string korean = U8(u"\uD55C.png"); // not in code page 932
    EXPECT_EQ(Listing(out.PathUtf8()), (std::set<std::string>{"p.qvp", U8(u"表.bmp"), korean, "big.bin"}));
    EXPECT_EQ(cabtest::ReadFile(out.FileUtf8(korean)), "korean");
    EXPECT_EQ(cabtest::ReadFile(out.FileUtf8("big.bin")), std::string(40000, 'b'));
}

TEST_F(CabinetPackage, FirstStoredFileIsTheFirstFileWhateverItIs)
{
    ASSERT_EQ(Unpack(cabtest::Build({{0, {{"z.png", "pic"}, {"a.qvp", "<print/>"}}}}), Ansi(out)), 1);
    EXPECT_EQ(GetUnpackedFirstFile(), Ansi(out) + "z.png");
}

TEST_F(CabinetPackage, UnsafeOrBrokenCabinetsLeaveNothingBehind)
{
    cabtest::WriteFile(out.FileUtf8("existing.txt"), "mine");
    const std::string unsafeNames[] = {"", ".", "..", "../escape.txt", "sub/a.txt", "a\\b.txt", "tab\there.txt",
                                       std::string("bell\x7f")};
    for (const std::string& name : unsafeNames) {
        EXPECT_EQ(Unpack(cabtest::Build({{0, {{"first.qvp", "ok"}, {name, "bad"}}}}), Ansi(out)), 0) << name;
        EXPECT_TRUE(GetUnpackedFirstFile().empty());
    }
    std::string damaged = cabtest::Build({{1, {{"first.qvp", "ok"}}}, {1, {{"b.png", std::string(9000, 'c')}}}});
    damaged[damaged.size() - 2] ^= 0x11;
    EXPECT_EQ(Unpack(damaged, Ansi(out)), 0);
    EXPECT_EQ(Unpack("not a cabinet at all", Ansi(out)), 0);
    EXPECT_EQ(Unpack(cabtest::Build({{0, {{"\x81", "half a character"}}}}), Ansi(out)), 0);
    EXPECT_EQ(Listing(out.PathUtf8()), std::set<std::string>{"existing.txt"});
    EXPECT_EQ(cabtest::ReadFile(out.FileUtf8("existing.txt")), "mine");
}
