#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(CodePage, Cp932CarriesTheCharactersWindowsFilesHold)
{
    // ① and ～ are refused by strict Shift-JIS but are part of code page 932.
    const std::u16string text = u"①～ＭＳ明朝A";
    const std::string ansi = Utf16ToAnsi(text);
    EXPECT_EQ(ansi, std::string("\x87\x40\x81\x60\x82\x6c\x82\x72\x96\xbe\x92\xa9" "A"));
    EXPECT_EQ(AnsiToUtf16(ansi), text);
    EXPECT_TRUE(IsRepresentableInAnsi(text));
    EXPECT_FALSE(IsRepresentableInAnsi(u"\u00e9\u0101")); // ā has no code in 932
}

TEST(CodePage, NarrowLiteralsAreCompiledToShiftJis)
{
    const char* face = "ＭＳ Ｐ明朝";
    EXPECT_EQ(AnsiToUtf16(face), u"ＭＳ Ｐ明朝");
    EXPECT_EQ(AnsiToUtf8(face), std::string(u8"ＭＳ Ｐ明朝", u8"ＭＳ Ｐ明朝" + sizeof(u8"ＭＳ Ｐ明朝") - 1));
}

TEST(CodePage, WindowsCallsReportSizesAndRefuseSmallBuffers)
{
    const char* ansi = "A\x82\xa0"; // A あ
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0), 3); // with the terminator
    char16_t wide[3];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 3), 3);
    EXPECT_EQ(std::u16string(wide), u"Aあ");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 2), 0);

    char out[4];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"Aあ", -1, nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"Aあ", -1, out, 4, nullptr, nullptr), 4);
    EXPECT_STREQ(out, ansi);

    BOOL usedDefault = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u0101", 1, out, 4, nullptr, &usedDefault), 1);
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(out[0], '?');
}

TEST(CodePage, InvalidInputIsReplacedNotDropped)
{
    EXPECT_EQ(AnsiToUtf16(std::string("a\x82", 2)), u"a\uFFFD"); // lone lead byte
    EXPECT_EQ(Utf16ToUtf8(u"x\xD800y"), "x?y");                    // lone surrogate
}

TEST(CodePage, AppendedUtf8KeepsPairsAndStopsAtAnUnpairedSurrogate)
{
    struct Case {
        const char* name;
        std::u16string text;
        bool ok;
        std::string appended; // what follows the "x" already held
        size_t badIndex;
    };
    const Case cases[] = {
        {"one to four bytes", u"a\u00e9\u554f\U00020BB7", true, "a\xC3\xA9\xE5\x95\x8F\xF0\xA0\xAE\xB7", 0},
        {"high surrogate at the end", std::u16string(u"ab") + char16_t(0xD842), false, "ab", 2},
        {"high surrogate before a letter", std::u16string(u"a") + char16_t(0xD842) + u"b", false, "a", 1},
        {"low surrogate alone", std::u16string(1, char16_t(0xDFB7)) + u"a", false, "", 0},
        {"the edges of one, two and three bytes", u"\u007f\u0080\u07ff\u0800\uffff", true,
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", 0},
        {"two high surrogates", std::u16string(u"a") + char16_t(0xD842) + char16_t(0xD842) + char16_t(0xDFB7), false,
         "a", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "x";
        size_t bad = 0;
        EXPECT_EQ(AppendUtf16AsUtf8(out, c.text, bad), c.ok);
        EXPECT_EQ(out, "x" + c.appended);
        if (!c.ok) {
            EXPECT_EQ(bad, c.badIndex);
        }
    }
}

// ASCII runs go four units at a time: a unit of more bytes, a pair or an
// unpaired surrogate at every place in and around such a group converts
// (or stops) as it does alone.
TEST(CodePage, AppendedUtf8IsTheSameWhereverTheOtherUnitsStandAmongAscii)
{
    struct Other {
        const char* name;
        std::u16string units;
        std::string utf8; // empty: unpaired, the conversion stops there
    };
    const Other others[] = {
        {"two bytes", u"\u00e9", "\xC3\xA9"},
        {"three bytes", u"\u554f", "\xE5\x95\x8F"},
        {"a pair", u"\U00020BB7", "\xF0\xA0\xAE\xB7"},
        {"an unpaired high surrogate", std::u16string(1, char16_t(0xD842)), ""},
        {"the last ASCII unit", u"\u007f", "\x7F"},
    };
    for (const Other& other : others) {
        for (size_t length = 0; length <= 10; ++length) {
            for (size_t at = 0; at <= length; ++at) {
                SCOPED_TRACE(std::string(other.name) + ", " + std::to_string(at) + " of " + std::to_string(length));
                std::u16string text;
                std::string expected = "x";
                for (size_t i = 0; i < at; ++i) {
                    text += char16_t(u'a' + i);
                    expected += char('a' + i);
                }
                text += other.units;
                for (size_t i = at; i < length; ++i) {
                    text += char16_t(u'A' + i);
                    if (!other.utf8.empty())
                        expected += char('A' + i);
                }
                if (!other.utf8.empty())
                    expected.insert(1 + at, other.utf8);
                std::string out = "x";
                size_t bad = 0;
                EXPECT_EQ(AppendUtf16AsUtf8(out, text, bad), !other.utf8.empty());
                EXPECT_EQ(out, expected);
                if (other.utf8.empty()) {
                    EXPECT_EQ(bad, at);
                }
            }
        }
    }
}

TEST(CodePage, EveryLinuxNameComesBackWhole)
{
    // Each name goes in as Linux gives it and must come back unchanged;
    // what the code page holds stays in its own bytes, so a name of plain
    // Japanese reads the same to every other program.
    struct Case {
        const char* name;
        std::string utf8;
        bool marked; // some characters are carried by marks
    };
    const Case cases[] = {
        {"beyond the basic plane", "/tmp/\xF0\xA0\xAE\xB7\xE7\x94\xB0.qvp", true},
        {"emoji", "/tmp/y\xF0\x9F\x98\x80z.txt", true},
        {"Latin letter 932 lacks", "/tmp/caf\xC3\xA9.qvp", true},
        {"wave dash that comes back as a fullwidth tilde", "/tmp/a\xE3\x80\x9C" "b.qvp", true},
        {"yen sign that comes back as a backslash", "/tmp/\xC2\xA5" "100.qvp", true},
        {"backslash inside a name", "/tmp/a\\b.qvp", true},
        {"folder and file both marked", "/tmp/\xF0\x9F\x98\x80/\xF0\x9F\x98\x80\xF0\x9F\x98\x80.qvb", true},
        {"plain Japanese", "/tmp/\xE5\x95\x8F\xE9\xA1\x8C.qvp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ansi = Utf8ToAnsiPath(c.utf8);
        EXPECT_EQ(AnsiToUtf8(ansi), c.utf8);
        EXPECT_EQ(Utf16ToUtf8(AnsiToUtf16(ansi)), c.utf8);
        EXPECT_EQ(Utf16ToAnsiPath(Utf8ToUtf16(c.utf8)), ansi);
        EXPECT_EQ(ansi.find(kNameMark) != std::string::npos, c.marked);
        // Separators and dots stay where the name has them.
        EXPECT_EQ(std::count(ansi.begin(), ansi.end(), '/'), std::count(c.utf8.begin(), c.utf8.end(), '/'));
        EXPECT_EQ(ansi.find('\\'), std::string::npos);
        EXPECT_EQ(ansi.substr(ansi.rfind('.')), c.utf8.substr(c.utf8.rfind('.')));
        if (!c.marked) {
            EXPECT_EQ(ansi, Utf8ToAnsi(c.utf8));
        }
    }
}

TEST(CodePage, TextKeepsItsQuestionMarksAndStrayMarkBytesStayInvalid)
{
    // Text written into files is not a name: what the code page lacks
    // still becomes "?" (one a unit).
    EXPECT_EQ(Utf16ToAnsi(u"y\U0001F600z"), "y??z");
    // A 0xFD byte without its six digits is no mark.
    EXPECT_EQ(AnsiToUtf16(std::string("a\xFD" "01F6", 6)), u"a\uFFFD01F6");
    EXPECT_EQ(AnsiToUtf16(std::string("a\xFD" "11FFFFb", 9)), u"a\uFFFD11FFFFb");
}
