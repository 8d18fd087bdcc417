// The big-endian numbers of a font's tables, read from the table's bytes.
// A number that runs past the end reads as 0, so a damaged table reads as
// an empty one and never beyond its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline uint32_t FontTableU16(std::string_view table, size_t at)
{
    if (at + 2 > table.size() || at + 2 < at)
        return 0;
    return (uint32_t(uint8_t(table[at])) << 8) | uint8_t(table[at + 1]);
}

inline uint32_t FontTableU32(std::string_view table, size_t at)
{
    return (FontTableU16(table, at) << 16) | FontTableU16(table, at + 2);
}
