#include "platform/Cabinet.h"

#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "tests/platform/CabinetBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace vako;

namespace {

// Runs a test in a fixed local time zone, so that DOS times show whether
// they are taken as local time.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old, m_had = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_old;
    bool m_had = false;
};

} // namespace

TEST(CabinetTimes, DosDateAndTimeAreLocalBothWays)
{
    ZoneGuard zone("JST-9");
    // 2024-03-05 00:00:10 UTC is 09:00:10 in Japan.
    const std::time_t moment = 1709596810;
    WORD date = 0, time = 0;
    UnixTimeToLocalDosDateTime(moment, date, time);
    EXPECT_EQ(date, (44 << 9) | (3 << 5) | 5);
    EXPECT_EQ(time, (9 << 11) | (0 << 5) | 5);
    EXPECT_EQ(LocalDosDateTimeToUnixTime(date, time), moment);

    UnixTimeToLocalDosDateTime(0, date, time); // 1970 cannot be stored
    EXPECT_EQ(date, (0 << 9) | (1 << 5) | 1);
    EXPECT_EQ(time, 0);
    EXPECT_EQ(LocalDosDateTimeToUnixTime(0, 0), -1); // month 0
}

TEST(CabinetNames, CodePage932WhenPossibleElseUtf8)
{
    struct Case {
        std::u16string name;
        std::string bytes;
        bool isUtf8;
    } cases[] = {
        {u"print.qvp", "print.qvp", false},
        {u"問題-01.png", "\x96\xe2\x91\xe8-01.png", false},
        {u"表.bmp", "\x95\x5c.bmp", false},              // trail byte "\"
        {u"한글.png", "\xed\x95\x9c\xea\xb8\x80.png", true}, // not in 932
    };
    for (const Case& c : cases) {
        const CabinetName name = EncodeCabinetName(c.name);
        EXPECT_EQ(name.bytes, c.bytes);
        EXPECT_EQ(name.isUtf8, c.isUtf8);
        std::u16string back;
        ASSERT_TRUE(DecodeCabinetName(name.bytes, name.isUtf8, back));
        EXPECT_EQ(back, c.name);
    }
    std::u16string ignored;
    EXPECT_FALSE(DecodeCabinetName("\xff\xfe", true, ignored));
}

TEST(CabinetWriter, StoresNamesTimesAttributesAndSetIdAsGiven)
{
    CPrivateTempFolder dir;
    ASSERT_TRUE(dir.IsValid());
    cabtest::WriteFile(dir.FileUtf8("one"), "first file");
    cabtest::WriteFile(dir.FileUtf8("two"), std::string(100000, 'x') + "end");
    std::vector<CabinetFileEntry> files = {
        {dir.FileUtf8("one"), EncodeCabinetName(u"問題.qvp"), kCabAttribReadOnly, 0x5821, 0x4a00},
        {dir.FileUtf8("two"), EncodeCabinetName(u"한.png"), 0, 0x5822, 0x4a01},
        {dir.FileUtf8("one"), EncodeCabinetName(u"問題.qvp"), 0, 0x5823, 0x4a02}, // same name again
    };
    std::string error;
    ASSERT_TRUE(WriteCabinet(dir.FileUtf8("out.cab"), files, 12345, error)) << error;

    const std::string cab = cabtest::ReadFile(dir.FileUtf8("out.cab"));
    EXPECT_EQ(cabtest::Word(cab, 32), 12345);
    EXPECT_EQ(cabtest::Word(cab, 26), 1); // one folder
    EXPECT_EQ(cab.size(), cabtest::Word(cab, 8) | (cabtest::Word(cab, 10) << 16));
    const auto entries = cabtest::StoredEntries(cab);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "\x96\xe2\x91\xe8.qvp");
    EXPECT_EQ(entries[0].attributes, kCabAttribReadOnly);
    EXPECT_EQ(entries[1].attributes, kCabAttribNameIsUtf8);
    EXPECT_EQ(entries[2].date, 0x5823);
    EXPECT_EQ(entries[2].time, 0x4a02);

    CCabinetReader reader;
    ASSERT_TRUE(reader.Open(dir.FileUtf8("out.cab"), error)) << error;
    ASSERT_EQ(reader.Members().size(), 3u);
    EXPECT_EQ(reader.Members()[1].storedName, files[1].name.bytes);
    EXPECT_EQ(reader.Members()[1].size, 100003u);
    EXPECT_EQ(reader.Members()[0].dosTime, 0x4a00);
    ASSERT_TRUE(reader.ExtractAll(dir.PathUtf8(), {"a", "b", "c"}, error)) << error;
    EXPECT_EQ(cabtest::ReadFile(dir.FileUtf8("a")), "first file");
    EXPECT_EQ(cabtest::ReadFile(dir.FileUtf8("b")), std::string(100000, 'x') + "end");
    EXPECT_EQ(cabtest::ReadFile(dir.FileUtf8("c")), "first file");
}

TEST(CabinetWriter, MissingSourceFails)
{
    CPrivateTempFolder dir;
    std::string error;
    EXPECT_FALSE(WriteCabinet(dir.FileUtf8("out.cab"), {{dir.FileUtf8("none"), {"none", false}}}, 1, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WriteCabinet(dir.FileUtf8("out.cab"), {}, 1, error));
}

TEST(CabinetReader, ReadsSeveralFoldersStoredAndMszip)
{
    CPrivateTempFolder dir;
    const std::string big(70000, 'q');
    cabtest::WriteFile(dir.FileUtf8("in.cab"),
                       cabtest::Build({{0, {{"a.txt", "stored"}, {"b.txt", ""}}}, {1, {{"c.txt", big + "!"}}}}));
    CCabinetReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(dir.FileUtf8("in.cab"), error)) << error;
    ASSERT_EQ(reader.Members().size(), 3u);
    EXPECT_EQ(reader.Members()[2].storedName, "c.txt");
    ASSERT_TRUE(reader.ExtractAll(dir.PathUtf8(), {"1", "2", "3"}, error)) << error;
    EXPECT_EQ(cabtest::ReadFile(dir.FileUtf8("1")), "stored");
    EXPECT_EQ(cabtest::ReadFile(dir.FileUtf8("2")), "");
    EXPECT_EQ(cabtest::ReadFile(dir.FileUtf8("3")), big + "!");
}

TEST(CabinetReader, ReadsBlocksWithoutChecksums)
{
    CPrivateTempFolder dir;
    const std::string data = std::string(50000, 'k') + "tail";
    cabtest::WriteFile(dir.FileUtf8("in.cab"), cabtest::Build({{1, {{"a.txt", data}}, false}, {0, {{"b", "xyz"}}, false}}));
    CCabinetReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(dir.FileUtf8("in.cab"), error)) << error;
    ASSERT_TRUE(reader.ExtractAll(dir.PathUtf8(), {"1", "2"}, error)) << error;
    EXPECT_EQ(cabtest::ReadFile(dir.FileUtf8("1")), data);
    EXPECT_EQ(cabtest::ReadFile(dir.FileUtf8("2")), "xyz");
}

TEST(CabinetReader, RefusesWhatIsNoCabinetOrCannotBeRead)
{
    CPrivateTempFolder dir;
    std::string error;
    CCabinetReader reader;
    EXPECT_FALSE(reader.Open(dir.FileUtf8("missing.cab"), error));
    cabtest::WriteFile(dir.FileUtf8("text.cab"), "MSCF but nothing more");
    EXPECT_FALSE(reader.Open(dir.FileUtf8("text.cab"), error));

    // Quantum data: the list reads, the data does not.
    cabtest::WriteFile(dir.FileUtf8("q.cab"), cabtest::Build({{2, {{"a.txt", "abc"}}}}));
    if (reader.Open(dir.FileUtf8("q.cab"), error)) {
        EXPECT_FALSE(reader.ExtractAll(dir.PathUtf8(), {"x"}, error));
    }

    // A damaged data block fails its checksum.
    std::string cab = cabtest::Build({{1, {{"a.txt", std::string(5000, 'z')}}}});
    cab[cab.size() - 3] ^= 0x55;
    cabtest::WriteFile(dir.FileUtf8("bad.cab"), cab);
    ASSERT_TRUE(reader.Open(dir.FileUtf8("bad.cab"), error)) << error;
    EXPECT_FALSE(reader.ExtractAll(dir.PathUtf8(), {"y"}, error));
}
