#include "model/Numbering.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

using Padded = void (*)(int, CStringW&, int);
using Single = void (*)(int, CStringW&);

struct PaddedCase {
    int n;
    int minLength;
    const char16_t* expected;
};

struct SingleCase {
    int n;
    const char16_t* expected;
};

void ExpectPadded(const char* name, Padded format, std::initializer_list<PaddedCase> cases)
{
    for (const PaddedCase& c : cases) {
        CStringW text(u"old text");
        format(c.n, text, c.minLength);
        EXPECT_EQ(Text(text), c.expected) << name << " " << c.n << " min " << c.minLength;
    }
}

void ExpectSingle(const char* name, Single format, std::initializer_list<SingleCase> cases)
{
    for (const SingleCase& c : cases) {
        CStringW text(u"old text");
        format(c.n, text);
        EXPECT_EQ(Text(text), c.expected) << name << " " << c.n;
    }
}

} // namespace

TEST(Numbering, KanjiNumbers)
{
    ExpectPadded("kanji", FormatKanjiNumber,
                 {
                     {0, 0, u"零"},       {1, 0, u"一"},       {10, 0, u"十"},        {11, 0, u"十一"},
                     {20, 0, u"二十"},    {99, 0, u"九十九"},  {100, 0, u"百"},       {101, 0, u"百一"},
                     {110, 0, u"百十"},   {111, 0, u"百十一"}, {250, 0, u"二百五十"}, {999, 0, u"九百九十九"},
                     {1000, 0, u""},      {1001, 0, u"一"},    {5, 2, u"\u3000五"},   {12, 2, u"十二"},
                     {5, -1, u"五"},      {1000, 2, u"\u3000\u3000"}, {-1, 0, u"●"},  {INT_MIN, 0, u"●"},
                 });
}

TEST(Numbering, FullWidthNumbers)
{
    ExpectPadded("full-width", FormatFullWidthNumber,
                 {
                     {0, 0, u"０"},     {7, 0, u"７"},    {42, 0, u"４２"},         {105, 0, u"１０５"},
                     {100, 0, u"１００"}, {1005, 0, u"５"}, {5, 2, u"\u3000５"},    {12, 2, u"１２"},
                     {7, 3, u"\u3000\u3000７"}, {-7, 0, u"●"}, {INT_MIN, 0, u"●"}, {INT_MAX, 0, u"６４７"},
                 });
}

TEST(Numbering, OneCharacterStyles)
{
    ExpectSingle("circled", FormatCircledNumber,
                 {{0, u"⓪"}, {1, u"①"}, {19, u"⑲"}, {20, u"⑳"}, {21, u"●"}, {-1, u"●"}, {INT_MIN, u"●"}});
    ExpectSingle("ideograph", FormatCircledIdeograph,
                 {{0, u"⓪"}, {1, u"㊀"}, {9, u"㊈"}, {10, u"㊉"}, {11, u"㊀"}, {20, u"㊉"}, {-3, u"●"}});
    ExpectSingle("katakana", FormatKatakana,
                 {{0, u"\u3000"}, {1, u"ア"}, {2, u"イ"}, {11, u"サ"}, {36, u"ヤ"}, {45, u"ヲ"}, {46, u"ン"},
                  {47, u"●"}, {-1, u"●"}, {-46, u"●"}});
    ExpectSingle("lower", FormatLowerLetter,
                 {{0, u"\u3000"}, {1, u"ａ"}, {25, u"ｙ"}, {26, u"ｚ"}, {27, u"●"}, {-26, u"●"}});
    ExpectSingle("upper", FormatUpperLetter,
                 {{0, u"\u3000"}, {1, u"Ａ"}, {26, u"Ｚ"}, {27, u"●"}, {INT_MIN, u"●"}});
}

TEST(Numbering, ParenthesizedStylesUseAsciiParentheses)
{
    ExpectSingle("paren full-width", FormatParenFullWidthNumber,
                 {{1, u"(１)"}, {12, u"(１２)"}, {0, u"(０)"}, {-1, u"(●)"}});
    ExpectSingle("paren katakana", FormatParenKatakana, {{1, u"(ア)"}, {47, u"(●)"}, {0, u"(\u3000)"}});
    ExpectSingle("paren lower", FormatParenLowerLetter, {{3, u"(ｃ)"}, {26, u"(ｚ)"}});
    ExpectSingle("paren upper", FormatParenUpperLetter, {{3, u"(Ｃ)"}, {-5, u"(●)"}});
}
