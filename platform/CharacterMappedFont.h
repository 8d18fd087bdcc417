// A font made from a TrueType or OpenType face whose character map sends
// chosen characters to chosen glyphs of the face, such as its vertical
// forms, which the face's own map names for no character. A document
// drawn with it keeps those glyphs' characters as its text: a PDF writer
// reads a glyph's character from the font's character map.
//
// The font goes by a family name of its own, so that it is never taken
// for the face; its PostScript name, which documents name it by, stays
// the face's. The glyphs keep their numbers and metrics. Of a TrueType outline table
// only the chosen glyphs (with the glyphs they are made of) stay; outlines
// in a CFF table stay whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CharacterMappedFont {
public:
    // The bytes of a table of the face by its tag ("head", "glyf"); empty
    // when the face has none.
    using TableOf = std::function<std::string(std::string_view tag)>;
    // A character of the basic plane and the glyph it is drawn with.
    using Mapping = std::vector<std::pair<char16_t, uint32_t>>;

    // The font file; empty when the face lacks a table every font needs or
    // its tables are damaged.
    static std::string Build(const TableOf& tableOf, const Mapping& mapping, std::u16string_view family);

private:
    struct FontTable {
        std::string tag;
        std::string bytes;
    };
    static std::string CharacterMap(Mapping mapping);
    static std::string Names(std::string_view faceNames, std::u16string_view family);
    static bool TrueTypeOutlines(const TableOf& tableOf, const Mapping& mapping, std::vector<FontTable>& tables);
    static std::string FontFile(std::vector<FontTable> tables, bool cff);
};
