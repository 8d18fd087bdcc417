#include "elements/AttributeValues.h"
#include "elements/CssColor.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace attribute_vocabulary_tests {

namespace {

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

TEST(CssColorTest, ReadsKeywordsAndHexNumbers)
{
    struct Case {
        const char16_t* text;
        COLORREF expected;
    };
    const Case cases[] = {
        {u" Red ", 0x0000FF},        {u"red", 0x0000FF},          {u"RED", 0x0000FF},
        {u"\tnavy\n", 0x800000},     {u"Fuchsia", 0xFF00FF},      {u"white", 0xFFFFFF},
        {u"#FF0000", 0x0000FF},      {u"#0000ff", 0xFF0000},      {u"#123456", RGB(0x12, 0x34, 0x56)},
        {u"#12", RGB(0, 0, 0x12)},   {u"#", 0},                   {u"#12zz", RGB(0, 0, 0x12)},
        {u"  #abcdef ", RGB(0xab, 0xcd, 0xef)},
        // Only the last eight digits of a long number count.
        {u"#ff123456789", RGB(0x45, 0x67, 0x89)},
        {u"rgb(1,2,3)", 0},          {u"", 0},                    {u"reddish", 0},
        {u"   ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CssNameToColor(c.text), c.expected) << "case " << (&c - cases);
}

TEST(CssColorTest, WritesKeywordsForExactlyTheSixteenColours)
{
    struct Case {
        COLORREF color;
        const char16_t* expected;
    };
    const Case cases[] = {
        {0x0000FF, u"Red"},          {0xFF0000, u"Blue"},          {0x000000, u"Black"},
        {0xFFFFFF, u"White"},        {0x808000, u"Teal"},          {0x008080, u"Olive"},
        {RGB(18, 52, 86), u"#123456"}, {RGB(1, 2, 3), u"#010203"}, {0x01FFFFFF, u"#ffffff"},
        {RGB(0xAB, 0, 0xCD), u"#ab00cd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(ColorToCssName(c.color)), c.expected) << std::hex << c.color;
}

TEST(CssColorTest, EveryWrittenColourReadsBack)
{
    for (COLORREF color : {0x000000u, 0xC0C0C0u, 0x808080u, 0xFFFFFFu, 0x000080u, 0x0000FFu, 0x800080u,
                           0xFF00FFu, 0x008000u, 0x00FF00u, 0x008080u, 0x00FFFFu, 0x800000u, 0xFF0000u,
                           0x808000u, 0xFFFF00u, 0x123456u, 0x000001u, 0xFEDCBAu})
        EXPECT_EQ(CssNameToColor(ColorToCssName(color)), color) << std::hex << color;
}

TEST(AttributeValuesTest, KeywordsAreExactAndUnlistedOnesGiveZero)
{
    EXPECT_EQ(LineKindFromName(u"solid"), 1);
    EXPECT_EQ(LineKindFromName(u"dot-dot-dash"), 6);
    EXPECT_EQ(LineKindFromName(u"wave"), 7);
    EXPECT_EQ(LineKindFromName(u"Solid"), 0);
    EXPECT_EQ(LineKindFromName(u" solid"), 0);
    EXPECT_EQ(LineKindFromName(u""), 0);
    for (LONG kind = 1; kind <= 7; ++kind)
        EXPECT_EQ(LineKindFromName(LineKindName(kind)), kind);
    EXPECT_EQ(LineKindName(0), nullptr);
    EXPECT_EQ(LineKindName(8), nullptr);

    EXPECT_EQ(LineWidthFromKeyword(u"thick"), 3);
    EXPECT_EQ(LineWidthFromKeyword(u"Thick"), 1);
    EXPECT_EQ(LineWidthFromKeyword(u"3"), 1);

    EXPECT_EQ(HatchPatternFromName(u"horizontal"), 1);
    EXPECT_EQ(HatchPatternFromName(u"diagcross"), 6);
    EXPECT_EQ(HatchPatternFromName(u"dots"), 0);

    for (LONG style = 1; style <= 6; ++style)
        EXPECT_EQ(KasenStyleFromName(KasenStyleName(style)), style);
    EXPECT_EQ(KasenStyleFromName(u"roman"), 0);
    EXPECT_EQ(std::u16string(KasenStyleName(7)), u"");
    EXPECT_EQ(std::u16string(KasenStyleName(0)), u"");
}

TEST(AttributeValuesTest, NumberStyleLetters)
{
    EXPECT_EQ(NumberStyleFromLetter(u"a"), 0);
    EXPECT_EQ(NumberStyleFromLetter(u"b"), 1);
    EXPECT_EQ(NumberStyleFromLetter(u"zebra"), 25);
    EXPECT_EQ(NumberStyleFromLetter(u"B"), -1);
    EXPECT_EQ(NumberStyleFromLetter(u"1"), -1);
    EXPECT_EQ(NumberStyleFromLetter(u""), -1);
    EXPECT_EQ(NumberStyleFromLetter(u"ａ"), -1);
}

TEST(AttributeValuesTest, LeadingIntegersAreReadLikePercentD)
{
    struct Case {
        const char16_t* text;
        LONG expected;
    };
    const Case cases[] = {
        {u"12", 12},           {u"12abc", 12},        {u"  -7", -7},          {u"+5", 5},
        {u"abc", 0},           {u"", 0},              {u"-", 0},              {u"3.9", 3},
        {u"2147483647", INT_MAX}, {u"-2147483648", INT_MIN},
        {u"99999999999999999999999", INT_MAX}, {u"-99999999999999999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadLeadingInteger(c.text), c.expected) << "case " << (&c - cases);
}

} // namespace

} // namespace attribute_vocabulary_tests
