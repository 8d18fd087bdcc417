// How often a string stands in a text, the finds not overlapping.
#pragma once

#include <cstddef>
#include <string>

inline std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
