// The vertical forms a font carries for its glyphs: the single
// substitutions of its OpenType 'vert' feature, read from the font's GSUB
// table. Japanese faces draw punctuation, brackets, the long vowel mark and
// small kana in a vertical line with these glyphs.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

class VerticalGlyphForms {
public:
    // From the bytes of a GSUB table; a table that is missing, damaged or
    // without the feature gives no forms. Parts that point outside the
    // table are passed over.
    explicit VerticalGlyphForms(std::string_view gsub);

    // The glyph drawn in a vertical line for a glyph; 0 when it has no
    // vertical form of its own.
    uint32_t FormOf(uint32_t glyph) const;
    size_t Count() const { return m_forms.size(); }

private:
    void ReadLookup(size_t lookup);
    void ReadSingleSubstitution(size_t subtable);
    void ReadCoverage(size_t coverage, const std::function<void(uint32_t glyph, uint32_t index)>& each) const;
    uint32_t U16(size_t at) const;
    uint32_t U32(size_t at) const;

    std::string_view m_table;
    std::unordered_map<uint32_t, uint32_t> m_forms;
};
