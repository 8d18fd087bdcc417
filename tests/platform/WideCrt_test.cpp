#include "platform/WideCrt.h"

#include <gtest/gtest.h>

#include <string>

TEST(WideCrt, ClassifiesByUnicodeAsWindowsDoes)
{
    EXPECT_TRUE(iswspace(u' '));
    EXPECT_TRUE(iswspace(u'\t'));
    EXPECT_TRUE(iswspace(u'\u3000'));
    EXPECT_FALSE(iswspace(u'a'));
    EXPECT_TRUE(iswalpha(u'x'));
    EXPECT_TRUE(iswalpha(u'Ｘ'));
    EXPECT_FALSE(iswalpha(u'1'));
    EXPECT_FALSE(iswalpha(u'\xD800'));
    EXPECT_EQ(towlower(u'Ａ'), u'ａ');

    char16_t text[] = u"AbC Ｄ";
    _wcslwr(text);
    EXPECT_EQ(std::u16string(text), u"abc ｄ");
}

TEST(WideCrt, StringFunctionsCompareCodeUnits)
{
    EXPECT_EQ(wcslen(u"abc"), 3u);
    EXPECT_LT(wcscmp(u"ab", u"abc"), 0);
    EXPECT_GT(wcscmp(u"\uFF10", u"z"), 0);
    EXPECT_EQ(wcscmp(u"", u""), 0);
    EXPECT_EQ(wcsncmp(u"abcd", u"abce", 3), 0);
    EXPECT_EQ(_wtoi(u"  -42xyz"), -42);
    EXPECT_EQ(_wtoi(u"dmon"), 0);
    char16_t* end = nullptr;
    const char16_t* hex = u"1fZ";
    EXPECT_EQ(wcstol(hex, &end, 16), 31);
    EXPECT_EQ(end, hex + 2);
}

TEST(WideCrt, FormatsWideStringsAndNumbers)
{
    char16_t buffer[64];
    EXPECT_EQ(swprintf(buffer, 64, u"%s[%d]", u"smon", 2), 7);
    EXPECT_EQ(std::u16string(buffer), u"smon[2]");
    swprintf(buffer, 64, u"%02dm.png|%c|%5s|%-3s|%%|%x", 7, u'あ', u"ab", u"c", 255);
    EXPECT_EQ(std::u16string(buffer), u"07m.png|あ|   ab|c  |%|ff");
    swprintf(buffer, 64, u"%d.%dpt", 10, 5);
    EXPECT_EQ(std::u16string(buffer), u"10.5pt");
}

TEST(WideCrt, FormattingNeverWritesPastTheBuffer)
{
    char16_t buffer[6] = {u'x', u'x', u'x', u'x', u'x', u'#'};
    EXPECT_EQ(swprintf(buffer, 5, u"%s", u"abcdefgh"), -1);
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    EXPECT_EQ(buffer[5], u'#');
}

TEST(WideCrt, ScansNumbersAndRefusesStringConversions)
{
    int whole = -1, fraction = -1;
    EXPECT_EQ(swscanf(u"5.25mm", u"%d.%dmm", &whole, &fraction), 2);
    EXPECT_EQ(whole, 5);
    EXPECT_EQ(fraction, 25);
    EXPECT_EQ(swscanf(u"mm", u"%dmm", &whole), 0);
    char16_t text[8];
    EXPECT_EQ(swscanf(u"abc", u"%s", text), -1);
}
