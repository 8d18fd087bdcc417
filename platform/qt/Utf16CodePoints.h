// Walks the code points of UTF-16 text without copying it: surrogate pairs
// give one code point, an unpaired surrogate gives U+FFFD.
#pragma once

#include <string_view>

namespace vako::qt {

template <class Visit>
void ForEachCodePoint(std::u16string_view text, Visit&& visit)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            visit(char32_t(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00)));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            visit(char32_t(0xFFFD));
        } else {
            visit(char32_t(c));
        }
    }
}

} // namespace vako::qt
