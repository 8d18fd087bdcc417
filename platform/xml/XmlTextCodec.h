// Text conversions of the XML layer: libxml2 works in UTF-8, the layer's
// callers in UTF-16, and the files in UTF-16, Shift-JIS or UTF-8. Only for
// use inside platform/xml.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class XmlTextCodec {
public:
    // UTF-16 to UTF-8; false (with the index of the bad unit) when the text
    // holds an unpaired surrogate.
    static bool Utf16ToUtf8(std::u16string_view text, std::string& utf8, size_t& badIndex);
    // UTF-16 to UTF-8 for an argument of a call; an unpaired surrogate
    // throws ComError(E_INVALIDARG) naming the argument.
    static std::string Argument(std::u16string_view text, const char16_t* what);
    // UTF-8 from libxml2 to UTF-16; a malformed sequence becomes U+FFFD.
    static std::u16string ToUtf16(std::string_view utf8);
    static std::u16string ToUtf16(const unsigned char* utf8);
    // The same, appended to text.
    static void AppendUtf16(std::string_view utf8, std::u16string& text);

    // Converts bytes in the named iconv encoding to UTF-8; false (with the
    // byte offset of the fault) when they are not valid in it.
    static bool DecodeToUtf8(const char* encoding, std::string_view bytes, std::string& utf8,
                             size_t& badOffset);

    // The pseudo-attributes of an XML declaration at the start of ASCII-
    // compatible text.
    struct Declaration {
        bool present = false;
        std::string version;
        std::string encoding;
        std::string standalone;
    };
    static Declaration ReadDeclaration(std::string_view text);

    enum class EncodingFamily { Unnamed, Utf16, Utf8, ShiftJis, Other };
    // Sorts an encoding name as a declaration may spell it.
    static EncodingFamily Classify(std::string_view name);

    // Number of UTF-16 units in UTF-8 text.
    static size_t Utf16Length(std::string_view utf8);
};
