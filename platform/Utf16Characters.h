// The characters of UTF-16 text as a worksheet holds them, one node each: a
// surrogate pair is one character, any other unit (an unpaired surrogate
// too) one of its own.
#pragma once

#include <cstddef>
#include <string_view>

// The number of units of the character that starts at index: 2 for a
// surrogate pair, else 1; 0 at or past the end.
std::size_t CharacterUnitsAt(std::u16string_view text, std::size_t index);

// Calls visit with each character of text in order, as a view into text.
template <typename Visit>
void ForEachCharacter(std::u16string_view text, Visit&& visit)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t units = CharacterUnitsAt(text, i);
        visit(text.substr(i, units));
        i += units;
    }
}
