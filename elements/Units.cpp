#include "elements/Units.h"

#include "platform/WideCrt.h"
#include "platform/WinTypes.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace {

constexpr int kUnitsPerInch = 2540;
constexpr int kPointsPerInch = 72;
// Half a point as the font-size boxes add it: MulDiv(5, 2540, 72) / 10.
const int kHalfPointUnits = MulDiv(5, kUnitsPerInch, kPointsPerInch) / 10;
// Largest whole parts whose length still fits an int once converted.
constexpr long long kMaxWholePoints = 60'000'000;
constexpr long long kMaxWholeMillimetres = 21'000'000;
// Digits beyond this are not accumulated: the value is out of range anyway.
constexpr long long kDigitCap = 1'000'000'000'000LL;

struct HalfPoints {
    long long whole;
    int tenths;
};

// Rounds to half points; computed in 64 bits so that no length overflows.
HalfPoints ToHalfPoints(long long units)
{
    const long long x = units * kPointsPerInch;
    const long long whole = x / kUnitsPerInch;
    const long long hundredths = (x % kUnitsPerInch) * 100 / kUnitsPerInch;
    if (hundredths > 60)
        return {whole + 1, 0};
    if (hundredths >= 40)
        return {whole, 5};
    return {whole, 0};
}

template <typename Char>
bool IsDigit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

// A decimal number split into sign and magnitude, so that the sign of a text
// such as "-0.5" is not lost with the whole part's zero.
struct DecimalText {
    bool negative = false;
    bool hasWholeDigits = false;
    long long whole = 0;
    size_t next = 0; // index after the whole part
};

// Reads [white space][sign]digits from the start of the text, as atoi and
// the "%d" field do.
template <typename Char>
DecimalText ReadWholePart(std::basic_string_view<Char> text)
{
    DecimalText result;
    size_t i = 0;
    while (i < text.size() && (text[i] == Char(' ') || (text[i] >= Char('\t') && text[i] <= Char('\r'))))
        ++i;
    if (i < text.size() && (text[i] == Char('-') || text[i] == Char('+'))) {
        result.negative = text[i] == Char('-');
        ++i;
    }
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        result.hasWholeDigits = true;
        if (result.whole < kDigitCap)
            result.whole = result.whole * 10 + (text[i] - Char('0'));
    }
    result.next = i;
    return result;
}

// The digits that immediately follow position i.
template <typename Char>
std::basic_string_view<Char> DigitsAt(std::basic_string_view<Char> text, size_t i)
{
    size_t end = i;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return text.substr(i, end - i);
}

int Signed(bool negative, long long magnitude)
{
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// The fraction of a length after its ".", in hundredths of its unit, from
// the first two digits: "5" is 50, "25" is 25, "05" is 5.
int FractionHundredths(std::u16string_view digits)
{
    int value = 0;
    for (size_t i = 0; i < 2; ++i)
        value = value * 10 + (i < digits.size() ? digits[i] - u'0' : 0);
    return value;
}

// Whole points and hundredths of a point, each term rounded by itself as
// PointsToUnits rounds whole points and tenths: n tenths and 10 × n
// hundredths give the same units.
long long PointHundredthsToUnits(long long whole, int hundredths)
{
    return static_cast<long long>(MulDiv(static_cast<int>(whole), kUnitsPerInch, kPointsPerInch)) +
           MulDiv(hundredths, kUnitsPerInch / 10, kPointsPerInch * 10);
}

// Digits after a decimal point as a fraction: their value divided by ten to
// the power of their count. Digits past the precision of a double are
// dropped.
double DecimalFraction(std::string_view digits)
{
    digits = digits.substr(0, 18);
    long long value = 0;
    double divisor = 1;
    for (char digit : digits) {
        value = value * 10 + (digit - '0');
        divisor *= 10;
    }
    return static_cast<double>(value) / divisor;
}

enum class LengthUnit { millimetres, points };

int ReadLength(std::u16string_view text, LengthUnit unit, bool withFraction)
{
    const DecimalText whole = ReadWholePart(text);
    if (!whole.hasWholeDigits)
        return 0;
    std::u16string_view fraction;
    if (withFraction && whole.next < text.size() && text[whole.next] == u'.')
        fraction = DigitsAt(text, whole.next + 1);

    if (unit == LengthUnit::millimetres) {
        if (whole.whole > kMaxWholeMillimetres)
            return 0;
        return Signed(whole.negative, whole.whole * 100 + FractionHundredths(fraction));
    }
    if (whole.whole > kMaxWholePoints)
        return 0;
    return Signed(whole.negative, PointHundredthsToUnits(whole.whole, FractionHundredths(fraction)));
}

} // namespace

int PointsToUnits(int whole, int tenths)
{
    return MulDiv(whole, kUnitsPerInch, kPointsPerInch) + MulDiv(tenths, kUnitsPerInch / 10, kPointsPerInch);
}

void UnitsToHalfPoints(int units, int& whole, int& tenths)
{
    const HalfPoints result = ToHalfPoints(units);
    whole = static_cast<int>(result.whole);
    tenths = result.tenths;
}

int RoundToHalfPoints(int units)
{
    const bool negative = units < 0;
    const HalfPoints points = ToHalfPoints(negative ? -static_cast<long long>(units) : units);
    if (points.whole > kMaxWholePoints)
        return units;
    const int magnitude = PointsToUnits(static_cast<int>(points.whole), points.tenths);
    return negative ? -magnitude : magnitude;
}

void UnitsToPointTenths(int units, int& whole, int& tenths)
{
    const long long x = static_cast<long long>(units) * kPointsPerInch;
    whole = static_cast<int>(x / kUnitsPerInch);
    tenths = static_cast<int>((x % kUnitsPerInch) * 100 / kUnitsPerInch / 10);
}

void SwapInts(int& a, int& b)
{
    std::swap(a, b);
}

CStringW FormatPoints(int units)
{
    const bool negative = units < 0;
    const HalfPoints points = ToHalfPoints(negative ? -static_cast<long long>(units) : units);
    const int whole = static_cast<int>(points.whole);
    CStringW text;
    if (points.tenths == 0)
        text.Format(negative ? u"-%dpt" : u"%dpt", whole);
    else
        text.Format(negative ? u"-%d.%dpt" : u"%d.%dpt", whole, points.tenths);
    return text;
}

CStringW FormatPointsReadBackExactly(int units)
{
    const bool negative = units < 0;
    const long long magnitude = negative ? -static_cast<long long>(units) : units;
    // A tenth of a point first: the spacing the dialogs give, and every
    // spacing read from "%d.%dpt", is written as it always was.
    const long long tenths = (magnitude * 720 + kUnitsPerInch / 2) / kUnitsPerInch;
    long long hundredths = tenths * 10;
    // Otherwise hundredths, whose 0.35 units step always meets the length:
    // the nearest, or one of its neighbours where the two rounded terms
    // add up a unit away.
    const long long nearest = (magnitude * 7200 + kUnitsPerInch / 2) / kUnitsPerInch;
    for (long long candidate : {tenths * 10, nearest, nearest - 1, nearest + 1, nearest - 2, nearest + 2}) {
        if (candidate >= 0 && candidate / 100 <= kMaxWholePoints &&
            PointHundredthsToUnits(candidate / 100, static_cast<int>(candidate % 100)) == magnitude) {
            hundredths = candidate;
            break;
        }
    }
    const int whole = static_cast<int>(hundredths / 100);
    const int fraction = static_cast<int>(hundredths % 100);
    CStringW text;
    if (fraction == 0)
        text.Format(negative ? u"-%dpt" : u"%dpt", whole);
    else if (fraction % 10 == 0)
        text.Format(negative ? u"-%d.%dpt" : u"%d.%dpt", whole, fraction / 10);
    else
        text.Format(negative ? u"-%d.%02dpt" : u"%d.%02dpt", whole, fraction);
    return text;
}

int ParseLength(const CStringW& text)
{
    try {
        const bool withFraction = text.Find(u'.') > 0;
        if (text.Find(u"mm") > 0)
            return ReadLength(text.View(), LengthUnit::millimetres, withFraction);
        if (text.Find(u"pt") > 0)
            return ReadLength(text.View(), LengthUnit::points, withFraction);
    } catch (...) {
    }
    return 0;
}

CString FormatPointSize(int units)
{
    int whole = 0;
    int tenths = 0;
    UnitsToHalfPoints(units, whole, tenths);
    CString text;
    if (tenths == 0)
        text.Format("%d", whole);
    else
        text.Format("%d.%d", whole, tenths);
    return text;
}

int PointTextToUnits(const char* text)
{
    if (!text)
        return 0;
    try {
        const std::string_view all(text);
        const size_t dot = all.find('.');
        const DecimalText whole = ReadWholePart(all.substr(0, dot));
        if (whole.whole > kMaxWholePoints)
            return 0;
        long long magnitude = MulDiv(static_cast<int>(whole.whole), kUnitsPerInch, kPointsPerInch);
        // Any text after the point counts as half a point.
        if (dot != std::string_view::npos && dot + 1 < all.size())
            magnitude += kHalfPointUnits;
        return Signed(whole.negative, magnitude);
    } catch (...) {
        return 0;
    }
}

double ParseDecimalNumber(const char* text)
{
    if (!text)
        return 0;
    try {
        const std::string_view all(text);
        const size_t dot = all.find('.');
        const DecimalText whole = ReadWholePart(all.substr(0, dot));
        double value = static_cast<double>(whole.whole);
        if (dot != std::string_view::npos)
            value += DecimalFraction(DigitsAt(all, dot + 1));
        return whole.negative ? -value : value;
    } catch (...) {
        return 0;
    }
}
