#include "platform/XmlCharacters.h"

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Each surrogate in a pair, no U+FFFE or U+FFFF, and no control code that
// `allowed` refuses.
template <typename ControlAllowed>
bool HoldsOnly(std::u16string_view text, ControlAllowed allowed)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if ((c < 0x20 || c == 0x7F) && !allowed(c))
            return false;
        if (c == 0xFFFE || c == 0xFFFF || IsLowSurrogate(c))
            return false;
        if (IsHighSurrogate(c)) {
            if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1]))
                return false;
            ++i;
        }
    }
    return true;
}

} // namespace

bool IsXmlText(std::u16string_view text)
{
    return HoldsOnly(text, [](char16_t c) { return c == 0x9 || c == 0xA || c == 0xD || c == 0x7F; });
}

bool IsWorksheetText(std::u16string_view text)
{
    return HoldsOnly(text, [](char16_t) { return false; });
}
