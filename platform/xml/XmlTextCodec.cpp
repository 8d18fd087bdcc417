#include "platform/xml/XmlTextCodec.h"

#include "platform/CodePage.h"
#include "platform/xml/ComError.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

namespace {

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input gives
// U+FFFD and advances by one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char trail = static_cast<unsigned char>(text[i + k]);
        if ((trail & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (trail & 0x3F);
    }
    i += length;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0xFFFD;
    return c;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

bool XmlTextCodec::Utf16ToUtf8(std::u16string_view text, std::string& utf8, size_t& badIndex)
{
    utf8.clear();
    utf8.reserve(text.size() * 3 / 2 + 8);
    return AppendUtf16AsUtf8(utf8, text, badIndex);
}

std::string XmlTextCodec::Argument(std::u16string_view text, const char16_t* what)
{
    std::string utf8;
    size_t bad = 0;
    if (!Utf16ToUtf8(text, utf8, bad))
        ThrowComError(E_INVALIDARG, std::u16string(what) + u" is not valid UTF-16 (unpaired surrogate).");
    return utf8;
}

std::u16string XmlTextCodec::ToUtf16(std::string_view utf8)
{
    std::u16string text;
    AppendUtf16(utf8, text);
    return text;
}

void XmlTextCodec::AppendUtf16(std::string_view utf8, std::u16string& text)
{
    text.reserve(text.size() + utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) { // most names and values are ASCII
            text.push_back(lead);
            ++i;
            continue;
        }
        const char32_t c = DecodeUtf8(utf8, i);
        if (c >= 0x10000) {
            text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(c));
        }
    }
}

std::u16string XmlTextCodec::ToUtf16(const unsigned char* utf8)
{
    return utf8 ? ToUtf16(std::string_view(reinterpret_cast<const char*>(utf8))) : std::u16string();
}

bool XmlTextCodec::DecodeToUtf8(const char* encoding, std::string_view bytes, std::string& utf8,
                                size_t& badOffset)
{
    utf8.clear();
    iconv_t cd = iconv_open("UTF-8", encoding);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        badOffset = 0;
        return false;
    }
    std::vector<char> buffer(bytes.size() * 3 + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    bool ok = true;
    while (inLeft > 0) {
        char* out = buffer.data();
        size_t outLeft = buffer.size();
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        utf8.append(buffer.data(), out);
        if (result != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        ok = false;
        badOffset = bytes.size() - inLeft;
        break;
    }
    iconv_close(cd);
    return ok;
}

XmlTextCodec::Declaration XmlTextCodec::ReadDeclaration(std::string_view text)
{
    Declaration declaration;
    if (text.substr(0, 5) != "<?xml" || text.size() < 6 || !std::isspace(static_cast<unsigned char>(text[5])))
        return declaration;
    const size_t end = text.find("?>");
    if (end == std::string_view::npos)
        return declaration;
    declaration.present = true;
    const std::string_view body = text.substr(5, end - 5);
    size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i])))
            ++i;
        const size_t nameStart = i;
        while (i < body.size() && body[i] != '=' && !std::isspace(static_cast<unsigned char>(body[i])))
            ++i;
        const std::string_view name = body.substr(nameStart, i - nameStart);
        while (i < body.size() && (body[i] == '=' || std::isspace(static_cast<unsigned char>(body[i]))))
            ++i;
        if (i >= body.size() || (body[i] != '"' && body[i] != '\''))
            break;
        const char quote = body[i++];
        const size_t valueEnd = body.find(quote, i);
        if (valueEnd == std::string_view::npos)
            break;
        const std::string value(body.substr(i, valueEnd - i));
        i = valueEnd + 1;
        if (name == "version")
            declaration.version = value;
        else if (name == "encoding")
            declaration.encoding = value;
        else if (name == "standalone")
            declaration.standalone = value;
    }
    return declaration;
}

XmlTextCodec::EncodingFamily XmlTextCodec::Classify(std::string_view name)
{
    if (name.empty())
        return EncodingFamily::Unnamed;
    const std::string lower = Lower(name);
    if (lower == "utf-16" || lower == "utf-16le" || lower == "utf16" || lower == "ucs-2" ||
        lower == "iso-10646-ucs-2" || lower == "unicode")
        return EncodingFamily::Utf16;
    if (lower == "utf-8" || lower == "utf8")
        return EncodingFamily::Utf8;
    if (lower == "shift-jis" || lower == "shift_jis" || lower == "sjis" || lower == "x-sjis" ||
        lower == "windows-31j" || lower == "cp932" || lower == "ms_kanji" || lower == "csshiftjis" ||
        lower == "ms932" || lower == "x-ms-cp932")
        return EncodingFamily::ShiftJis;
    return EncodingFamily::Other;
}

size_t XmlTextCodec::Utf16Length(std::string_view utf8)
{
    size_t units = 0;
    size_t i = 0;
    while (i < utf8.size())
        units += DecodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
    return units;
}
