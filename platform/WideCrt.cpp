#include "platform/WideCrt.h"

#include "platform/CodePage.h"

#include <clocale>
#include <cstdlib>
#include <string_view>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <string>

namespace {

// Unicode classification regardless of the process locale, as the Windows
// run-time classifies wide characters.
locale_t UnicodeLocale()
{
    static locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}

std::wstring ToWide(const char16_t* text)
{
    std::wstring out;
    for (; text && *text; ++text)
        out.push_back(static_cast<wchar_t>(*text));
    return out;
}

void Append(std::u16string& out, const std::string& ascii)
{
    for (unsigned char c : ascii)
        out.push_back(char16_t(c));
}

} // namespace

size_t wcslen(const char16_t* text)
{
    return std::char_traits<char16_t>::length(text);
}

int wcscmp(const char16_t* a, const char16_t* b)
{
    for (;; ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (!*a)
            return 0;
    }
}

int wcsncmp(const char16_t* a, const char16_t* b, size_t count)
{
    for (; count > 0; --count, ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (!*a)
            return 0;
    }
    return 0;
}

const char16_t* wcschr(const char16_t* text, char16_t c)
{
    for (;; ++text) {
        if (*text == c)
            return text;
        if (!*text)
            return nullptr;
    }
}

const char16_t* wcsstr(const char16_t* text, const char16_t* pattern)
{
    const std::u16string_view haystack(text), needle(pattern);
    const auto pos = haystack.find(needle);
    return pos == std::u16string_view::npos ? nullptr : text + pos;
}

char16_t* _wcslwr(char16_t* text)
{
    for (char16_t* p = text; p && *p; ++p)
        *p = towlower(*p);
    return text;
}

char16_t* _wcsupr(char16_t* text)
{
    for (char16_t* p = text; p && *p; ++p)
        *p = towupper(*p);
    return text;
}

int iswspace(char16_t c)
{
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
        return 1;
    default:
        return c >= 0x2000 && c <= 0x200A ? 1 : 0;
    }
}

int iswalpha(char16_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        return 0;
    return iswalpha_l(static_cast<wint_t>(c), UnicodeLocale()) ? 1 : 0;
}

int iswdigit(char16_t c)
{
    return c >= u'0' && c <= u'9' ? 1 : 0;
}

char16_t towlower(char16_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const wint_t lower = towlower_l(static_cast<wint_t>(c), UnicodeLocale());
    return lower <= 0xFFFF ? char16_t(lower) : c;
}

char16_t towupper(char16_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const wint_t upper = towupper_l(static_cast<wint_t>(c), UnicodeLocale());
    return upper <= 0xFFFF ? char16_t(upper) : c;
}

long wcstol(const char16_t* text, char16_t** end, int base)
{
    const std::wstring wide = ToWide(text);
    wchar_t* wideEnd = nullptr;
    const long value = std::wcstol(wide.c_str(), &wideEnd, base);
    if (end)
        *end = const_cast<char16_t*>(text) + (wideEnd - wide.c_str());
    return value;
}

int _wtoi(const char16_t* text)
{
    if (!text)
        return 0;
    return static_cast<int>(wcstol(text, nullptr, 10));
}

int vswprintf(char16_t* buffer, size_t count, const char16_t* format, va_list args)
{
    if (!buffer || count == 0 || !format)
        return -1;
    std::u16string out;
    bool malformed = false;
    for (const char16_t* p = format; *p && !malformed; ++p) {
        if (*p != u'%') {
            out.push_back(*p);
            continue;
        }
        // Collect the conversion's flags, width, precision and length.
        std::string spec = "%";
        ++p;
        while (*p && std::u16string_view(u"-+ #0").find(*p) != std::u16string_view::npos)
            spec.push_back(static_cast<char>(*p++));
        auto takeNumber = [&]() {
            if (*p == u'*') {
                spec += std::to_string(va_arg(args, int));
                ++p;
                return;
            }
            while (*p >= u'0' && *p <= u'9')
                spec.push_back(static_cast<char>(*p++));
        };
        takeNumber();
        if (*p == u'.') {
            spec.push_back('.');
            ++p;
            takeNumber();
        }
        std::string length;
        while (*p == u'l' || *p == u'h' || *p == u'I' || *p == u'6' || *p == u'4' || *p == u'z' || *p == u'L')
            length.push_back(static_cast<char>(*p++));
        const char16_t conversion = *p;
        char number[128];
        switch (conversion) {
        case u'%':
            out.push_back(u'%');
            break;
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': {
            const bool wide64 = length == "ll" || length == "I64";
            const bool isLong = length == "l";
            std::string full = spec + (wide64 ? "ll" : isLong ? "l" : "") + char(conversion);
            if (wide64)
                std::snprintf(number, sizeof number, full.c_str(), va_arg(args, long long));
            else if (isLong)
                std::snprintf(number, sizeof number, full.c_str(), va_arg(args, long));
            else
                std::snprintf(number, sizeof number, full.c_str(), va_arg(args, int));
            Append(out, number);
            break;
        }
        case u'f': case u'e': case u'E': case u'g': case u'G': {
            const std::string full = spec + char(conversion);
            std::snprintf(number, sizeof number, full.c_str(), va_arg(args, double));
            Append(out, number);
            break;
        }
        case u'c':
            out.push_back(static_cast<char16_t>(va_arg(args, int)));
            break;
        case u's':
        case u'S': {
            std::u16string text;
            if (conversion == u's' && length != "h") {
                const char16_t* s = va_arg(args, const char16_t*);
                text = s ? s : u"(null)";
            } else {
                const char* s = va_arg(args, const char*);
                text = AnsiToUtf16(s ? s : "(null)");
            }
            // Width and precision of a string conversion.
            const bool left = spec.find('-') != std::string::npos;
            size_t widthAt = 1;
            while (widthAt < spec.size() && std::string_view("-+ #0").find(spec[widthAt]) != std::string_view::npos)
                ++widthAt;
            const int width = std::atoi(spec.c_str() + widthAt);
            const auto dot = spec.find('.');
            const int precision = dot == std::string::npos ? -1 : std::atoi(spec.c_str() + dot + 1);
            if (precision >= 0 && text.size() > static_cast<size_t>(precision))
                text.resize(precision);
            const size_t pad = width > 0 && text.size() < static_cast<size_t>(width) ? width - text.size() : 0;
            if (!left)
                out.append(pad, u' ');
            out += text;
            if (left)
                out.append(pad, u' ');
            break;
        }
        default:
            malformed = true;
            break;
        }
        if (!*p)
            break;
    }
    const bool fits = out.size() < count;
    const size_t n = fits ? out.size() : count - 1;
    std::copy(out.begin(), out.begin() + n, buffer);
    buffer[n] = 0;
    return fits && !malformed ? static_cast<int>(n) : -1;
}

int swprintf(char16_t* buffer, size_t count, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vswprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

int swscanf(const char16_t* text, const char16_t* format, ...)
{
    if (!text || !format)
        return EOF;
    for (const char16_t* p = format; *p; ++p) {
        if (*p != u'%')
            continue;
        ++p;
        while (*p && std::u16string_view(u"0123456789*lhL").find(*p) != std::u16string_view::npos)
            ++p;
        if (*p == u's' || *p == u'c' || *p == u'[' || *p == u'S' || *p == u'C' || *p == u'n')
            return EOF;
        if (!*p)
            break;
    }
    const std::wstring wideText = ToWide(text);
    const std::wstring wideFormat = ToWide(format);
    va_list args;
    va_start(args, format);
    const int n = std::vswscanf(wideText.c_str(), wideFormat.c_str(), args);
    va_end(args);
    return n;
}
