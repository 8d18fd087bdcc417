#include "elements/Units.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace units_tests {

namespace {

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

} // namespace

TEST(Units, PointsToUnitsRoundsWholePointsAndTenthsSeparately)
{
    struct Case {
        int whole;
        int tenths;
        int expected;
    };
    const Case cases[] = {
        {10, 5, 371}, {5, 0, 176}, {0, 5, 18}, {10, 0, 353}, {0, 0, 0}, {72, 0, 2540}, {12, 0, 423},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointsToUnits(c.whole, c.tenths), c.expected) << c.whole << "." << c.tenths;
}

TEST(Units, UnitsToHalfPointsRoundsToHalfPoints)
{
    struct Case {
        int units;
        int whole;
        int tenths;
    };
    const Case cases[] = {
        {0, 0, 0},     {371, 10, 5},  {352, 10, 0}, {360, 10, 0}, {376, 11, 0}, {353, 10, 0},
        {18, 0, 5},    {2540, 72, 0}, {367, 10, 5}, // 10.40 points: the lower bound of a half
        {-371, -10, 0}, // negative remainders never give a half point
        {INT_MAX, 60873552, 0},
    };
    for (const Case& c : cases) {
        int whole = -1;
        int tenths = -1;
        UnitsToHalfPoints(c.units, whole, tenths);
        EXPECT_EQ(whole, c.whole) << c.units;
        EXPECT_EQ(tenths, c.tenths) << c.units;
    }
}

TEST(Units, UnitsToPointTenthsTruncates)
{
    struct Case {
        int units;
        int whole;
        int tenths;
    };
    const Case cases[] = {{371, 10, 5}, {376, 10, 6}, {352, 9, 9}, {0, 0, 0}, {2540, 72, 0}, {-371, -10, -5}};
    for (const Case& c : cases) {
        int whole = -1;
        int tenths = -1;
        UnitsToPointTenths(c.units, whole, tenths);
        EXPECT_EQ(whole, c.whole) << c.units;
        EXPECT_EQ(tenths, c.tenths) << c.units;
    }
}

TEST(Units, SwapIntsExchanges)
{
    int a = 1;
    int b = -2;
    SwapInts(a, b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 1);
}

TEST(Units, FormatPointsWritesHalfPointsWithTheSignInFront)
{
    struct Case {
        int units;
        const char16_t* expected;
    };
    const Case cases[] = {
        {371, u"10.5pt"}, {-371, u"-10.5pt"}, {353, u"10pt"}, {-353, u"-10pt"}, {0, u"0pt"},
        {18, u"0.5pt"},   {-18, u"-0.5pt"},   {376, u"11pt"}, {INT_MIN, u"-60873552pt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(FormatPoints(c.units)), c.expected) << c.units;
}

TEST(Units, ParseLengthReadsMillimetresAndPoints)
{
    struct Case {
        const char16_t* text;
        int expected;
    };
    const Case cases[] = {
        {u"12mm", 1200},  {u"5.5mm", 550},  {u"5.25mm", 525}, {u"10.5pt", 371}, {u"10pt", 353},
        {u"12", 0},       {u"mm", 0},       {u"pt", 0},       {u"", 0},         {u"abcmm", 0},
        {u"x5mm", 0},     {u".5mm", 0},     {u"12.mm", 1200}, {u"0.5pt", 18},   {u" 7mm", 700},
        {u"72pt", 2540},  {u"1.0pt", 35},   {u"+3mm", 300},
        // Fractions count to their second digit, in millimetres and in
        // points alike; further digits are dropped.
        {u"5.05mm", 505}, {u"5.257mm", 525}, {u"10.55pt", 372}, {u"1.25pt", 44}, {u"0.26pt", 9},
        {u"10.49pt", 370}, {u"1.20pt", 42}, {u"1.257pt", 44}, {u"0.05pt", 2},
        // A minus sign applies to the whole value, so negative texts of
        // FormatPoints read back.
        {u"-10.5pt", -371}, {u"-0.5pt", -18}, {u"-5.5mm", -550}, {u"-12mm", -1200},
        // Numbers too large for a length.
        {u"99999999999mm", 0}, {u"99999999999pt", 0}, {u"99999999999.5pt", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLength(CStringW(c.text)), c.expected) << Utf16ToUtf8(c.text);
}

TEST(Units, ParseLengthReadsBackWhatFormatPointsWrites)
{
    for (int units = -800; units <= 800; ++units) {
        int whole = 0;
        int tenths = 0;
        UnitsToHalfPoints(units < 0 ? -units : units, whole, tenths);
        const int magnitude = PointsToUnits(whole, tenths);
        EXPECT_EQ(ParseLength(FormatPoints(units)), units < 0 ? -magnitude : magnitude) << units;
    }
}

// Every length, the halved line spacings of the spacing dialogs among them,
// reads back to the unit; a length a tenth of a point holds, as every
// spacing read from the files written before does, keeps the text it always
// had.
TEST(Units, FormatPointsReadBackExactlyReadsBackToTheUnit)
{
    for (int units = -4000; units <= 4000; ++units)
        EXPECT_EQ(ParseLength(FormatPointsReadBackExactly(units)), units) << units;
    for (int units : {2'000'000'000, -1'999'999'983})
        EXPECT_EQ(ParseLength(FormatPointsReadBackExactly(units)), units) << units;
    for (int whole = 0; whole <= 20; ++whole) {
        for (int tenths = 0; tenths <= 9; ++tenths) {
            const std::string expected =
                std::to_string(whole) + (tenths == 0 ? "" : "." + std::to_string(tenths)) + "pt";
            EXPECT_EQ(Utf16ToUtf8(Text(FormatPointsReadBackExactly(PointsToUnits(whole, tenths)))), expected);
        }
    }
    struct Case {
        int units;
        const char16_t* expected;
    };
    // 2.5 pt and 0.5 pt in the line spacing dialog, halved; a length the
    // nearest tenth (10.5pt, 371) misses.
    const Case cases[] = {{44, u"1.25pt"}, {9, u"0.26pt"}, {370, u"10.49pt"}, {-44, u"-1.25pt"}, {0, u"0pt"}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(FormatPointsReadBackExactly(c.units)), c.expected) << c.units;
}

// A size made by calculation, rounded to what the file keeps: written and
// read back it stays as it is, and it moves by less than the 0.4 point
// (14 units) of the half-point rounding.
TEST(Units, RoundToHalfPointsGivesSizesThatReadBackUnchanged)
{
    for (int units = -2000; units <= 2000; ++units) {
        const int rounded = RoundToHalfPoints(units);
        EXPECT_EQ(ParseLength(FormatPoints(rounded)), rounded) << units;
        EXPECT_LE(std::abs(rounded - units), 14) << units;
        EXPECT_EQ(RoundToHalfPoints(rounded), rounded) << units;
    }
    EXPECT_EQ(RoundToHalfPoints(-185), -176);
    EXPECT_EQ(RoundToHalfPoints(211), 212);
    EXPECT_EQ(RoundToHalfPoints(194), 194);
}

TEST(Units, PointSizeTexts)
{
    EXPECT_EQ(FormatPointSize(371), CString("10.5"));
    EXPECT_EQ(FormatPointSize(353), CString("10"));
    EXPECT_EQ(FormatPointSize(0), CString("0"));
    EXPECT_EQ(FormatPointSize(376), CString("11"));

    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"10.5", 370}, {"10.0", 370}, {"10.", 353}, {".5", 17}, {"10", 353}, {"", 0},
        {"abc", 0},    {"72", 2540},  {"-10.5", -370}, {"99999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointTextToUnits(c.text), c.expected) << c.text;
    EXPECT_EQ(PointTextToUnits(nullptr), 0);
}

TEST(Units, ParseDecimalNumberAddsTheFraction)
{
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"10.5", 10.5}, {"10.25", 10.25}, {".5", 0.5}, {"7", 7},    {"3.", 3},
        {"", 0},        {"x", 0},         {"3.5x", 3.5}, {"-3.5", -3.5}, {"0.123456789012345678999", 0.123456789012345678},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseDecimalNumber(c.text), c.expected) << c.text;
    EXPECT_EQ(ParseDecimalNumber(nullptr), 0);
}

} // namespace units_tests
