#include "elements/CssColor.h"

#include <string_view>

namespace {

struct NamedColor {
    const char16_t* name;
    COLORREF color;
};

// The HTML 4.01 keywords, written capitalised.
constexpr NamedColor kNamedColors[] = {
    {u"Black", RGB(0, 0, 0)},        {u"Silver", RGB(192, 192, 192)},
    {u"Gray", RGB(128, 128, 128)},   {u"White", RGB(255, 255, 255)},
    {u"Maroon", RGB(128, 0, 0)},     {u"Red", RGB(255, 0, 0)},
    {u"Purple", RGB(128, 0, 128)},   {u"Fuchsia", RGB(255, 0, 255)},
    {u"Green", RGB(0, 128, 0)},      {u"Lime", RGB(0, 255, 0)},
    {u"Olive", RGB(128, 128, 0)},    {u"Yellow", RGB(255, 255, 0)},
    {u"Navy", RGB(0, 0, 128)},       {u"Blue", RGB(0, 0, 255)},
    {u"Teal", RGB(0, 128, 128)},     {u"Aqua", RGB(0, 255, 255)},
};

char16_t AsciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// True when lowered (already in lower case) is the keyword name in lower case.
bool IsKeyword(std::u16string_view lowered, std::u16string_view name)
{
    if (lowered.size() != name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (lowered[i] != AsciiLower(name[i]))
            return false;
    }
    return true;
}

int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// "#" and hexadecimal digits: the number N they form gives red from bits
// 16-23, green from bits 8-15 and blue from bits 0-7. The number is kept in
// 32 bits, so excess leading digits drop out.
COLORREF ReadHexColor(std::u16string_view digits)
{
    DWORD n = 0;
    for (char16_t c : digits) {
        const int value = HexDigitValue(c);
        if (value < 0)
            break;
        n = (n << 4) | static_cast<DWORD>(value);
    }
    return RGB(static_cast<BYTE>(n >> 16), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n));
}

} // namespace

COLORREF CssNameToColor(const CStringW& text)
{
    CStringW lowered(text);
    lowered.TrimLeft();
    lowered.TrimRight();
    lowered.MakeLower();
    const std::u16string_view view = lowered.View();
    for (const NamedColor& named : kNamedColors) {
        if (IsKeyword(view, named.name))
            return named.color;
    }
    if (!view.empty() && view.front() == u'#')
        return ReadHexColor(view.substr(1));
    return 0;
}

CStringW ColorToCssName(COLORREF color)
{
    for (const NamedColor& named : kNamedColors) {
        if (named.color == color)
            return CStringW(named.name);
    }
    CStringW text;
    text.Format(u"#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}
