#include "model/Numbering.h"

#include <string_view>

namespace {

// Each table starts with the entry of its last number, so that a number
// modulo the table size picks its entry.
constexpr std::u16string_view kKanjiDigits = u"〇一二三四五六七八九十";
constexpr std::u16string_view kFullWidthDigits = u"０１２３４５６７８９０";
constexpr std::u16string_view kCircledNumbers = u"⑳①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲";
constexpr std::u16string_view kKatakana =
    u"ンアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲ";
constexpr std::u16string_view kLowerLetters = u"ｚａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙ";
constexpr std::u16string_view kUpperLetters = u"ＺＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹ";
constexpr std::u16string_view kCircledIdeographs = u"㊉㊀㊁㊂㊃㊄㊅㊆㊇㊈";

static_assert(kKanjiDigits.size() == 11);
static_assert(kFullWidthDigits.size() == 11);
static_assert(kCircledNumbers.size() == 20);
static_assert(kKatakana.size() == 46);
static_assert(kLowerLetters.size() == 26);
static_assert(kUpperLetters.size() == 26);
static_assert(kCircledIdeographs.size() == 10);

constexpr char16_t kHundred = u'百';
constexpr char16_t kTen = u'十';
constexpr char16_t kZeroKanji = u'零';
constexpr char16_t kFullWidthSpace = u'\u3000';
constexpr char16_t kCircledZero = u'⓪';
constexpr char16_t kOutOfRange = u'●';

// Puts full-width spaces in front until the text is minLength long.
void PadFront(CStringW& text, int minLength)
{
    if (minLength <= 0 || text.GetLength() >= minLength)
        return;
    CStringW padded(std::u16string(static_cast<size_t>(minLength - text.GetLength()), kFullWidthSpace));
    padded += text;
    text = padded;
}

// One character of a table whose entry 0 stands for its last number: 0
// gives zeroChar, 1 to the table size the number's entry, anything else ●.
void FormatFromTable(int n, CStringW& text, std::u16string_view table, char16_t zeroChar)
{
    text.Empty();
    try {
        if (n == 0)
            text = zeroChar;
        else if (n > 0 && n <= static_cast<int>(table.size()))
            text = table[static_cast<size_t>(n) % table.size()];
        else
            text = kOutOfRange;
    } catch (...) {
    }
}

// "(" + the style's text + ")".
void Parenthesize(int n, CStringW& text, void (*format)(int, CStringW&))
{
    text.Empty();
    try {
        CStringW inner;
        format(n, inner);
        text = u"(";
        text += inner;
        text += u')';
    } catch (...) {
    }
}

void AppendKanjiNumber(int n, CStringW& text)
{
    if (n == 0)
        text += kZeroKanji;
    int rest = n % 1000;
    if (rest >= 100) {
        const int hundreds = rest / 100;
        if (hundreds >= 2)
            text += kKanjiDigits[hundreds];
        text += kHundred;
        rest %= 100;
    }
    if (rest > 10) {
        const int tens = rest / 10;
        if (tens >= 2)
            text += kKanjiDigits[tens];
        text += kTen;
        rest %= 10;
    }
    // 1 to 10: the table's entry 10 is 十.
    if (rest > 0)
        text += kKanjiDigits[rest];
}

void AppendFullWidthNumber(int n, CStringW& text)
{
    int rest = n % 1000;
    bool hasHundreds = false;
    if (rest >= 100) {
        text += kFullWidthDigits[rest / 100];
        rest %= 100;
        hasHundreds = true;
    }
    if (rest >= 10) {
        text += kFullWidthDigits[rest / 10];
        rest %= 10;
    } else if (hasHundreds) {
        text += kFullWidthDigits[0];
    }
    text += kFullWidthDigits[rest];
}

} // namespace

void FormatKanjiNumber(int n, CStringW& text, int minLength)
{
    text.Empty();
    try {
        if (n < 0)
            text = kOutOfRange;
        else
            AppendKanjiNumber(n, text);
        PadFront(text, minLength);
    } catch (...) {
    }
}

void FormatFullWidthNumber(int n, CStringW& text, int minLength)
{
    text.Empty();
    try {
        if (n < 0)
            text = kOutOfRange;
        else
            AppendFullWidthNumber(n, text);
        PadFront(text, minLength);
    } catch (...) {
    }
}

void FormatCircledNumber(int n, CStringW& text)
{
    FormatFromTable(n, text, kCircledNumbers, kCircledZero);
}

void FormatCircledIdeograph(int n, CStringW& text)
{
    text.Empty();
    try {
        if (n == 0)
            text = kCircledZero;
        else if (n > 0)
            text = kCircledIdeographs[static_cast<size_t>(n % 10)];
        else
            text = kOutOfRange;
    } catch (...) {
    }
}

void FormatKatakana(int n, CStringW& text)
{
    FormatFromTable(n, text, kKatakana, kFullWidthSpace);
}

void FormatLowerLetter(int n, CStringW& text)
{
    FormatFromTable(n, text, kLowerLetters, kFullWidthSpace);
}

void FormatUpperLetter(int n, CStringW& text)
{
    FormatFromTable(n, text, kUpperLetters, kFullWidthSpace);
}

void FormatParenFullWidthNumber(int n, CStringW& text)
{
    Parenthesize(n, text, [](int value, CStringW& inner) { FormatFullWidthNumber(value, inner, 0); });
}

void FormatParenKatakana(int n, CStringW& text)
{
    Parenthesize(n, text, FormatKatakana);
}

void FormatParenLowerLetter(int n, CStringW& text)
{
    Parenthesize(n, text, FormatLowerLetter);
}

void FormatParenUpperLetter(int n, CStringW& text)
{
    Parenthesize(n, text, FormatUpperLetter);
}
