#include "elements/AttributeValues.h"

#include <climits>
#include <string_view>

namespace {

struct Keyword {
    const char16_t* text;
    LONG code;
};

constexpr Keyword kLineKinds[] = {
    {u"solid", 1},    {u"double", 2},       {u"dotted", 3}, {u"dashed", 4},
    {u"dot-dash", 5}, {u"dot-dot-dash", 6}, {u"wave", 7},
};

constexpr Keyword kHatchPatterns[] = {
    {u"horizontal", 1}, {u"vertical", 2}, {u"fdiagonal", 3},
    {u"bdiagonal", 4},  {u"cross", 5},    {u"diagcross", 6},
};

constexpr Keyword kKasenStyles[] = {
    {u"maru", 1}, {u"kakko", 2}, {u"kana", 3}, {u"alpha", 4}, {u"alpha-cap", 5}, {u"string", 6},
};

template <size_t N>
LONG CodeOf(const Keyword (&keywords)[N], const CStringW& text)
{
    for (const Keyword& keyword : keywords) {
        if (text == keyword.text)
            return keyword.code;
    }
    return 0;
}

template <size_t N>
const char16_t* NameOf(const Keyword (&keywords)[N], LONG code)
{
    for (const Keyword& keyword : keywords) {
        if (keyword.code == code)
            return keyword.text;
    }
    return nullptr;
}

bool IsSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

LONG LineKindFromName(const CStringW& text)
{
    return CodeOf(kLineKinds, text);
}

const char16_t* LineKindName(LONG kind)
{
    return NameOf(kLineKinds, kind);
}

LONG LineWidthFromKeyword(const CStringW& text)
{
    return text == u"thick" ? 3 : 1;
}

LONG HatchPatternFromName(const CStringW& text)
{
    return CodeOf(kHatchPatterns, text);
}

LONG KasenStyleFromName(const CStringW& text)
{
    return CodeOf(kKasenStyles, text);
}

const char16_t* KasenStyleName(LONG style)
{
    const char16_t* name = NameOf(kKasenStyles, style);
    return name ? name : u"";
}

LONG NumberStyleFromLetter(const CStringW& text)
{
    const char16_t first = text.GetAt(0);
    if (first < u'a' || first > u'z')
        return -1;
    return first - u'a';
}

LONG ReadLeadingInteger(const CStringW& text)
{
    const std::u16string_view view = text.View();
    size_t i = 0;
    while (i < view.size() && IsSpace(view[i]))
        ++i;
    bool negative = false;
    if (i < view.size() && (view[i] == u'-' || view[i] == u'+')) {
        negative = view[i] == u'-';
        ++i;
    }
    // Accumulate as a negative number so that INT_MIN itself is reachable.
    long long value = 0;
    for (; i < view.size() && view[i] >= u'0' && view[i] <= u'9'; ++i) {
        value = value * 10 - (view[i] - u'0');
        if (value < static_cast<long long>(INT_MIN) - 1)
            value = static_cast<long long>(INT_MIN) - 1;
    }
    if (negative)
        return value < INT_MIN ? INT_MIN : static_cast<LONG>(value);
    return -value > INT_MAX ? INT_MAX : static_cast<LONG>(-value);
}
