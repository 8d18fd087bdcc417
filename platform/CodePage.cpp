#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

const char* IconvName(UINT codePage)
{
    switch (codePage) {
    case CP_UTF8:
        return "UTF-8";
    case CP_ACP:
    case CP_932:
    default:
        // "SHIFT_JIS" refuses characters that Windows files hold (①, ～).
        return "CP932";
    }
}

// Opening a conversion loads its tables and costs more than converting a
// short text, which is what most conversions are (a save converts every
// attribute value): the descriptors opened are kept, one per pair of
// encodings, and closed when the program (or the library) is unloaded.
class OpenConversions {
public:
    ~OpenConversions()
    {
        for (const Entry& entry : m_entries)
            iconv_close(entry.cd);
    }

    // The descriptor in its initial shift state; (iconv_t)-1 when the pair
    // cannot be converted.
    iconv_t For(const char* to, const char* from)
    {
        for (const Entry& entry : m_entries) {
            if (std::strcmp(entry.to, to) == 0 && std::strcmp(entry.from, from) == 0) {
                iconv(entry.cd, nullptr, nullptr, nullptr, nullptr);
                return entry.cd;
            }
        }
        iconv_t cd = iconv_open(to, from);
        if (cd != kFailed)
            m_entries.push_back(Entry{to, from, cd});
        return cd;
    }

    static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

private:
    // The names are the literals of IconvName and of this file.
    struct Entry {
        const char* to;
        const char* from;
        iconv_t cd;
    };
    std::vector<Entry> m_entries;
};

// Converts with iconv; unconvertible input is replaced by `replacement`
// (bytes in the target encoding) when given, otherwise the conversion fails.
bool Convert(const char* to, const char* from, const char* in, size_t inBytes, std::string& out,
             const std::string* replacement, size_t inUnit)
{
    out.clear();
    // One set of descriptors for the process, used under a lock: a
    // thread-local set would keep a library that converts (the re-search
    // library, say) loaded after its last dlclose.
    static std::mutex lock;
    static OpenConversions conversions;
    const std::lock_guard<std::mutex> held(lock);
    iconv_t cd = conversions.For(to, from);
    if (cd == OpenConversions::kFailed)
        return false;
    std::vector<char> buffer(inBytes * 4 + 16);
    char* src = const_cast<char*>(in);
    size_t srcLeft = inBytes;
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buffer.data();
        size_t dstLeft = buffer.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer.data(), dst);
        if (r != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        if (!replacement) {
            ok = false;
            break;
        }
        // EILSEQ or EINVAL: skip one input unit and emit the replacement.
        out += *replacement;
        const size_t skip = std::min(srcLeft, inUnit);
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return ok;
}

std::string Utf16Bytes(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t u : text) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

std::u16string FromUtf16Bytes(const std::string& bytes)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(char16_t(static_cast<unsigned char>(bytes[i]) |
                                (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return text;
}

const std::string kQuestion = "?";
const std::string kReplacementUtf16 = std::string("\xFD\xFF", 2);

std::u16string ConvertAnsi(std::string_view ansi)
{
    std::string bytes;
    Convert("UTF-16LE", IconvName(CP_ACP), ansi.data(), ansi.size(), bytes, &kReplacementUtf16, 1);
    return FromUtf16Bytes(bytes);
}

constexpr size_t kMarkDigits = 6;

// The code point of the name mark at ansi[at]; -1 when none starts there.
long MarkedCodePoint(std::string_view ansi, size_t at)
{
    if (ansi[at] != kNameMark || at + kMarkDigits >= ansi.size())
        return -1;
    long code = 0;
    for (size_t k = 1; k <= kMarkDigits; ++k) {
        const char c = ansi[at + k];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code <= 0x10FFFF ? code : -1;
}

void AppendCodePoint(std::u16string& out, char32_t code)
{
    if (code >= 0x10000) {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(code));
    }
}

// The code page bytes of one character when they give it back unchanged.
bool RoundTripsInAnsi(std::u16string_view character, std::string& bytes)
{
    const std::string units = Utf16Bytes(character);
    return Convert(IconvName(CP_ACP), "UTF-16LE", units.data(), units.size(), bytes, nullptr, 2) && !bytes.empty() &&
           ConvertAnsi(bytes) == character;
}

} // namespace

std::u16string AnsiToUtf16(std::string_view ansi)
{
    if (ansi.find(kNameMark) == std::string_view::npos)
        return ConvertAnsi(ansi);
    std::u16string out;
    size_t start = 0;
    for (size_t i = 0; i < ansi.size();) {
        const long code = MarkedCodePoint(ansi, i);
        if (code < 0) {
            ++i;
            continue;
        }
        out += ConvertAnsi(ansi.substr(start, i - start));
        AppendCodePoint(out, static_cast<char32_t>(code));
        i += kMarkDigits + 1;
        start = i;
    }
    out += ConvertAnsi(ansi.substr(start));
    return out;
}

std::string Utf16ToAnsiPath(std::u16string_view name, bool markBackslash)
{
    const char32_t marked = markBackslash ? u'\\' : 0;
    std::string out;
    for (size_t i = 0; i < name.size();) {
        char32_t code = name[i];
        size_t units = 1;
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (char32_t(name[i + 1]) - 0xDC00);
            units = 2;
        }
        const std::u16string_view character = name.substr(i, units);
        i += units;
        if (code < 0x80 && code != marked) {
            out.push_back(static_cast<char>(code));
            continue;
        }
        std::string bytes;
        if (code != marked && RoundTripsInAnsi(character, bytes)) {
            out += bytes;
            continue;
        }
        char digits[kMarkDigits + 1];
        std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(code));
        out += kNameMark;
        out += digits;
    }
    return out;
}

std::string Utf8ToAnsiPath(std::string_view name)
{
    return Utf16ToAnsiPath(Utf8ToUtf16(name));
}

std::string Utf16ToAnsi(std::u16string_view text)
{
    const std::string bytes = Utf16Bytes(text);
    std::string out;
    Convert(IconvName(CP_ACP), "UTF-16LE", bytes.data(), bytes.size(), out, &kQuestion, 2);
    return out;
}

bool AppendUtf16AsUtf8(std::string& out, std::u16string_view text, size_t& badIndex)
{
    // Written through a pointer into room for the longest outcome (three
    // bytes a unit; a surrogate pair gives four for its two units): a file
    // of megabytes goes through here unit by unit.
    const size_t start = out.size();
    out.resize(start + text.size() * 3);
    char* const begin = out.data();
    char* p = begin + start;
    bool ok = true;
    for (size_t i = 0; i < text.size(); ++i) {
        // The markup of a file is ASCII: four units at a time while all
        // four are.
        while (i + 4 <= text.size()) {
            std::uint64_t four;
            std::memcpy(&four, text.data() + i, sizeof four);
            if (four & 0xFF80FF80FF80FF80ull)
                break;
            p[0] = static_cast<char>(text[i]);
            p[1] = static_cast<char>(text[i + 1]);
            p[2] = static_cast<char>(text[i + 2]);
            p[3] = static_cast<char>(text[i + 3]);
            p += 4;
            i += 4;
        }
        if (i == text.size())
            break;
        const char32_t unit = text[i];
        if (unit < 0x80) {
            *p++ = static_cast<char>(unit);
        } else if (unit < 0x800) {
            *p++ = static_cast<char>(0xC0 | (unit >> 6));
            *p++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            *p++ = static_cast<char>(0xE0 | (unit >> 12));
            *p++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            *p++ = static_cast<char>(0xF0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
            ++i;
        } else {
            badIndex = i;
            ok = false;
            break;
        }
    }
    out.resize(static_cast<size_t>(p - begin));
    return ok;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    const std::string bytes = Utf16Bytes(text);
    std::string out;
    Convert("UTF-8", "UTF-16LE", bytes.data(), bytes.size(), out, &kQuestion, 2);
    return out;
}

// Decoded by hand, without opening a converter: UTF-8 needs no tables, and
// callers such as the database layer decode every field text they read.
// Each byte that starts no well-formed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8)
{
    static const unsigned kMinimum[] = {0, 0x80, 0x800, 0x10000};
    std::u16string out;
    out.reserve(utf8.size());
    const size_t length = utf8.size();
    for (size_t i = 0; i < length;) {
        const unsigned c = static_cast<unsigned char>(utf8[i]);
        const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        unsigned code = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < length;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok || code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        AppendCodePoint(out, code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string AnsiToUtf8(std::string_view ansi)
{
    return Utf16ToUtf8(AnsiToUtf16(ansi));
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    return Utf16ToAnsi(Utf8ToUtf16(utf8));
}

bool IsRepresentableInAnsi(std::u16string_view text)
{
    const std::string bytes = Utf16Bytes(text);
    std::string out;
    return Convert(IconvName(CP_ACP), "UTF-16LE", bytes.data(), bytes.size(), out, nullptr, 2);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen)
{
    if (!src || dstLen < 0)
        return 0;
    size_t length = srcLen < 0 ? std::char_traits<char>::length(src) + 1 : static_cast<size_t>(srcLen);
    std::string bytes;
    const std::string* replacement = (flags & MB_ERR_INVALID_CHARS) ? nullptr : &kReplacementUtf16;
    if (!Convert("UTF-16LE", IconvName(codePage), src, length, bytes, replacement, 1))
        return 0;
    const std::u16string text = FromUtf16Bytes(bytes);
    if (dstLen == 0)
        return static_cast<int>(text.size());
    if (!dst || text.size() > static_cast<size_t>(dstLen))
        return 0;
    std::copy(text.begin(), text.end(), dst);
    return static_cast<int>(text.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, BOOL* usedDefaultChar)
{
    if (usedDefaultChar)
        *usedDefaultChar = FALSE;
    if (!src || dstLen < 0)
        return 0;
    size_t length = srcLen < 0 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<size_t>(srcLen);
    const std::string bytes = Utf16Bytes(std::u16string_view(src, length));
    std::string out;
    const std::string replacement = defaultChar ? std::string(defaultChar) : kQuestion;
    if (!Convert(IconvName(codePage), "UTF-16LE", bytes.data(), bytes.size(), out, nullptr, 2)) {
        if (usedDefaultChar)
            *usedDefaultChar = TRUE;
        Convert(IconvName(codePage), "UTF-16LE", bytes.data(), bytes.size(), out, &replacement, 2);
    }
    if (dstLen == 0)
        return static_cast<int>(out.size());
    if (!dst || out.size() > static_cast<size_t>(dstLen))
        return 0;
    std::copy(out.begin(), out.end(), dst);
    return static_cast<int>(out.size());
}
