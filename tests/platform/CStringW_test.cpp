#include "platform/CStringW.h"

#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

Bytes Store(CStringW& s)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    s.Serialize(ar);
    ar.Close();
    return file.Detach();
}

void Load(const Bytes& bytes, CStringW& s)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    s.Serialize(ar);
}

const CStringW kLetters(u"abcdef");

} // namespace

TEST(CStringW, ConstructionGivesTheTextOrAnEmptyString)
{
    const CStringW empty;
    EXPECT_EQ(empty.GetLength(), 0);
    ASSERT_NE(static_cast<const char16_t*>(empty), nullptr);
    EXPECT_EQ(static_cast<const char16_t*>(empty)[0], 0);
    EXPECT_EQ(empty.GetAt(0), 0);

    const unsigned short units[] = {0x41, 0x3042, 0};
    EXPECT_EQ(Text(CStringW(u'x')), u"x");
    EXPECT_EQ(Text(CStringW(u"日本語")), u"日本語");
    EXPECT_EQ(Text(CStringW(units)), u"Aあ");
    EXPECT_EQ(Text(CStringW("日本語 ABC")), u"日本語 ABC");
    EXPECT_EQ(CStringW("").GetLength(), 0);
    EXPECT_EQ(CStringW(static_cast<const char*>(nullptr)).GetLength(), 0);
    EXPECT_EQ(CStringW(static_cast<const char16_t*>(nullptr)).GetLength(), 0);
}

TEST(CStringW, EmptyAnsiAssignmentKeepsTheTextButEmptyUtf16Empties)
{
    CStringW s(u"x");
    s = "";
    EXPECT_EQ(Text(s), u"x");
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(Text(s), u"x");
    s = "漢字";
    EXPECT_EQ(Text(s), u"漢字");
    s = u"";
    EXPECT_EQ(s.GetLength(), 0);

    s = u'q';
    EXPECT_EQ(Text(s), u"q");
    s = CStringW();
    EXPECT_EQ(s.GetLength(), 0);
}

TEST(CStringW, AssignmentFromItselfOrItsOwnTextIsSafe)
{
    CStringW s(u"abcdef");
    const CStringW& alias = s;
    s = alias;
    EXPECT_EQ(Text(s), u"abcdef");
    s = s.GetString() + 2;
    EXPECT_EQ(Text(s), u"cdef");
    s += s.GetString();
    EXPECT_EQ(Text(s), u"cdefcdef");
    s += s;
    EXPECT_EQ(s.GetLength(), 16);
}

TEST(CStringW, CopiesAreIndependentAndDoNotShareTheAnsiCopy)
{
    CStringW a(u"日本");
    const char* ansiA = a.GetAnsi();
    CStringW b(a);
    b += u'語';
    EXPECT_EQ(Text(a), u"日本");
    EXPECT_EQ(Text(b), u"日本語");
    const char* ansiB = b.GetAnsi();
    EXPECT_STREQ(ansiB, "日本語");
    EXPECT_NE(ansiB, ansiA);
    // The first string's cached copy is untouched by the copy's changes.
    EXPECT_STREQ(ansiA, "日本");
}

TEST(CStringW, DeleteClampsTheIndexAndNeverRunsPastTheEnd)
{
    struct Case {
        int index;
        int count;
        const char16_t* expected;
    };
    const Case cases[] = {
        {-5, 2, u"cdef"}, {10, 2, u"abcde"}, {2, 0, u"abcdef"}, {2, -3, u"abcdef"},
        {1, 2, u"adef"},  {4, 10, u"abcd"},  {0, 6, u""},       {5, 1, u"abcde"},
    };
    for (const Case& c : cases) {
        CStringW s(kLetters);
        const int length = s.Delete(c.index, c.count);
        EXPECT_EQ(Text(s), c.expected) << "index " << c.index << " count " << c.count;
        EXPECT_EQ(length, s.GetLength());
    }
    CStringW empty;
    EXPECT_EQ(empty.Delete(0, 3), 0);
    EXPECT_EQ(empty.Delete(-1, 1), 0);
}

TEST(CStringW, SubstringsTakeNegativeArgumentsAsZeroAndCutAtTheEnd)
{
    struct Case {
        const char* name;
        CStringW result;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"Mid(-1,3)", kLetters.Mid(-1, 3), u"abc"},
        {"Mid(4,10)", kLetters.Mid(4, 10), u"ef"},
        {"Mid(6,1)", kLetters.Mid(6, 1), u""},
        {"Mid(9,1)", kLetters.Mid(9, 1), u""},
        {"Mid(2,-3)", kLetters.Mid(2, -3), u""},
        {"Mid(1,2)", kLetters.Mid(1, 2), u"bc"},
        {"Left(-1)", kLetters.Left(-1), u""},
        {"Left(2)", kLetters.Left(2), u"ab"},
        {"Left(6)", kLetters.Left(6), u"abcdef"},
        {"Left(99)", kLetters.Left(99), u"abcdef"},
        {"Right(-1)", kLetters.Right(-1), u""},
        {"Right(2)", kLetters.Right(2), u"ef"},
        {"Right(99)", kLetters.Right(99), u"abcdef"},
        {"empty Mid", CStringW().Mid(0, 3), u""},
        {"empty Left", CStringW().Left(3), u""},
        {"empty Right", CStringW().Right(3), u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.result), c.expected) << c.name;
}

TEST(CStringW, SearchesReturnIndexesOrMinusOne)
{
    const CStringW empty;
    struct Case {
        const char* name;
        int result;
        int expected;
    };
    const Case cases[] = {
        {"Find c", kLetters.Find(u'c'), 2},
        {"Find c from 2", kLetters.Find(u'c', 2), 2},
        {"Find c from 3", kLetters.Find(u'c', 3), -1},
        {"Find a from length", kLetters.Find(u'a', 6), -1},
        {"Find in empty", empty.Find(u'a'), -1},
        {"Find empty pattern", kLetters.Find(u""), 0},
        {"Find empty pattern in empty", empty.Find(u""), 0},
        {"Find cd", kLetters.Find(u"cd"), 2},
        {"Find longer pattern", kLetters.Find(u"abcdefg"), -1},
        {"Find pattern in empty", empty.Find(u"a"), -1},
        {"Find absent", kLetters.Find(u"ce"), -1},
        {"FindOneOf", kLetters.FindOneOf(u"fe"), 4},
        {"FindOneOf empty set", kLetters.FindOneOf(u""), -1},
        {"FindOneOf in empty", empty.FindOneOf(u"a"), -1},
        {"FindOneOf absent", kLetters.FindOneOf(u"xyz"), -1},
        {"FindOneNotOf", kLetters.FindOneNotOf(u"ba"), 2},
        {"FindOneNotOf empty set", kLetters.FindOneNotOf(u""), 0},
        {"FindOneNotOf all in set", kLetters.FindOneNotOf(u"fedcba"), -1},
        {"FindOneNotOf in empty", empty.FindOneNotOf(u"a"), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(CStringW, TrimRemovesWhiteSpaceAtOneEnd)
{
    CStringW s(u" \t\u3000x y \t");
    s.TrimLeft();
    EXPECT_EQ(Text(s), u"x y \t");
    s.TrimRight();
    EXPECT_EQ(Text(s), u"x y");

    CStringW blanks(u" \t \t");
    blanks.TrimLeft();
    EXPECT_EQ(blanks.GetLength(), 0);
    CStringW blanks2(u"\t  \t");
    blanks2.TrimRight();
    EXPECT_EQ(blanks2.GetLength(), 0);
}

TEST(CStringW, CompareAndEqualityUseCodeUnitOrder)
{
    const CStringW ab(u"ab");
    EXPECT_LT(ab.Compare(u"abc"), 0);
    EXPECT_GT(ab.Compare(u"aa"), 0);
    EXPECT_EQ(CStringW().Compare(u""), 0);
    EXPECT_GT(CStringW(u"\uFF10").Compare(u"z"), 0);
    EXPECT_TRUE(ab == u"ab");
    EXPECT_TRUE(u"ab" == ab);
    EXPECT_TRUE(ab == CStringW(u"ab"));
    EXPECT_TRUE(ab != u"aB");
    EXPECT_FALSE(ab != u"ab");
    EXPECT_EQ(Text(ab + CStringW(u"c")), u"abc");
}

TEST(CStringW, FormatWritesWideStringsAndNumbers)
{
    CStringW s(u"old");
    s.Format(u"%s-%d:%c", u"問題", -42, u'あ');
    EXPECT_EQ(Text(s), u"問題--42:あ");
    s.Format(u"%02d.%dpt", 7, 5);
    EXPECT_EQ(Text(s), u"07.5pt");
    s.Format(u"");
    EXPECT_EQ(s.GetLength(), 0);

    // A result longer than the usual work buffer is neither cut nor written
    // beyond it.
    const std::u16string longText(3000, u'z');
    s.Format(u"[%s]", longText.c_str());
    EXPECT_EQ(s.GetLength(), 3002);
    EXPECT_EQ(s.GetAt(3001), u']');
}

TEST(CStringW, MakeLowerLowersAsciiAndFullWidthLetters)
{
    CStringW s(u"ABcＤ日");
    s.MakeLower();
    EXPECT_EQ(Text(s), u"abcｄ日");
}

TEST(CStringW, AnsiCopiesAreShiftJisAndNullForAnEmptyString)
{
    CStringW japanese(u"日本");
    const char* ansi = japanese.GetAnsi();
    ASSERT_NE(ansi, nullptr);
    const unsigned char expected[] = {0x93, 0xFA, 0x96, 0x7B, 0};
    EXPECT_EQ(std::memcmp(ansi, expected, sizeof expected), 0);

    std::unique_ptr<char[]> owned(japanese.AllocAnsiCopy());
    EXPECT_STREQ(owned.get(), "日本");
    std::unique_ptr<char16_t[]> wide(japanese.AllocWideCopy());
    EXPECT_EQ(std::u16string(wide.get()), u"日本");

    // Emptied, the string gives null and drops its previous copy.
    japanese.Empty();
    EXPECT_EQ(japanese.GetAnsi(), nullptr);
    EXPECT_EQ(japanese.AllocAnsiCopy(), nullptr);
    EXPECT_EQ(japanese.AllocWideCopy(), nullptr);
    CStringW empty;
    EXPECT_EQ(empty.GetAnsi(), nullptr);
}

TEST(CStringW, ArchiveFormIsCountThenUnitsThenTerminator)
{
    CStringW ab(u"AB");
    EXPECT_EQ(Store(ab), (Bytes{0x06, 0, 0, 0, 0x41, 0, 0x42, 0, 0, 0}));
    CStringW empty;
    EXPECT_EQ(Store(empty), (Bytes{0x02, 0, 0, 0, 0, 0}));
    CStringW kana(u"あ");
    EXPECT_EQ(Store(kana), (Bytes{0x04, 0, 0, 0, 0x42, 0x30, 0, 0}));
}

TEST(CStringW, ArchiveRoundTripKeepsEveryCodeUnit)
{
    const std::u16string texts[] = {
        u"", u"AB", u"日本語の問題", u"\U0001F600 surrogates", std::u16string(40000, u'x'),
    };
    for (const std::u16string& text : texts) {
        CStringW original{std::u16string_view(text)};
        const Bytes bytes = Store(original);
        CStringW loaded(u"previous");
        Load(bytes, loaded);
        EXPECT_EQ(Text(loaded), text);
    }
}

TEST(CStringW, LoadTakesTheTextUpToTheFirstZeroAndConsumesTheCount)
{
    // Count 8: "A", 0, "B", 0; then a DWORD that must still be read.
    const Bytes bytes = {0x08, 0, 0, 0, 0x41, 0, 0, 0, 0x42, 0, 0, 0, 0x2A, 0, 0, 0};
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CStringW s;
    s.Serialize(ar);
    DWORD next = 0;
    ar >> next;
    EXPECT_EQ(Text(s), u"A");
    EXPECT_EQ(next, 42u);

    // Units without a terminator are taken whole.
    CStringW unterminated;
    Load({0x04, 0, 0, 0, 0x41, 0, 0x42, 0}, unterminated);
    EXPECT_EQ(Text(unterminated), u"AB");
}

TEST(CStringW, MalformedArchiveDataThrowsAndKeepsTheText)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"odd count", {0x03, 0, 0, 0, 0x41, 0, 0}},
        {"zero count", {0, 0, 0, 0}},
        {"count past the end", {0x0A, 0, 0, 0, 0x41, 0, 0, 0}},
        {"huge count", {0xFE, 0xFF, 0xFF, 0xFF, 0x41, 0, 0, 0}},
        {"truncated count", {0x02, 0}},
        {"no data", {}},
    };
    for (const Case& c : cases) {
        CStringW s(u"keep");
        EXPECT_THROW(Load(c.bytes, s), CArchiveException) << c.name;
        EXPECT_EQ(Text(s), u"keep") << c.name;
    }
}

TEST(CStringW, TravelsInAnObjectGraphByItsClassName)
{
    CStringW original(u"問題");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&original);
    }
    const Bytes bytes = file.Detach();
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    std::unique_ptr<CObject> loaded(ar.ReadOwnedObject(RUNTIME_CLASS(CStringW)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetRuntimeClass()->m_lpszClassName, "CStringW");
    EXPECT_EQ(Text(*static_cast<CStringW*>(loaded.get())), u"問題");
}

TEST(CStringW, WholeTextCharacterTests)
{
    using Test = BOOL (CStringW::*)() const;
    struct Case {
        const char* name;
        Test test;
        const char16_t* text;
        BOOL expected;
    };
    const Test prohibited = &CStringW::IsLineStartProhibited;
    const Test digits = &CStringW::IsAllDigits;
    const Test math = &CStringW::IsMathOperatorText;
    const Test quote = &CStringW::IsQuoteOrLetter;
    const Test blank = &CStringW::IsBlank;
    const Case cases[] = {
        {"prohibited 、", prohibited, u"、", TRUE},
        {"prohibited 」。", prohibited, u"」。", TRUE},
        {"prohibited a、", prohibited, u"a、", FALSE},
        {"prohibited empty", prohibited, u"", TRUE},
        {"prohibited ASCII closers", prohibited, u"!%),.:;]}", TRUE},
        {"prohibited last entries", prohibited, u"℃″′‰", TRUE},
        {"prohibited opener", prohibited, u"「", FALSE},
        {"digits empty", digits, u"", TRUE},
        {"digits 0123456789", digits, u"0123456789", TRUE},
        {"digits full-width", digits, u"１", FALSE},
        {"digits minus", digits, u"-1", FALSE},
        {"math (", math, u"(", TRUE},
        {"math ＋＝", math, u"＋＝", TRUE},
        {"math x+", math, u"x+", FALSE},
        {"math frown", math, u"\u2322", TRUE},
        {"math frown+", math, u"\u2322+", FALSE},
        {"math last entries", math, u"∫Σ￣｜", TRUE},
        {"math empty", math, u"", TRUE},
        {"quote x", quote, u"x", TRUE},
        {"quote '", quote, u"'", TRUE},
        {"quote ''", quote, u"''", TRUE},
        {"quote \"'", quote, u"\"'", TRUE},
        {"quote ab", quote, u"ab", FALSE},
        {"quote 1", quote, u"1", FALSE},
        {"quote x'", quote, u"x'", FALSE},
        {"quote empty", quote, u"", TRUE},
        {"blank spaces", blank, u"   ", TRUE},
        {"blank tab", blank, u"\t", FALSE},
        {"blank full-width space", blank, u"\u3000", FALSE},
        {"blank empty", blank, u"", TRUE},
    };
    for (const Case& c : cases) {
        const CStringW s(c.text);
        EXPECT_EQ((s.*c.test)() != FALSE, c.expected != FALSE) << c.name;
    }
}
