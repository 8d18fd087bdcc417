// How far each glyph of a font advances in a vertical line: the font's
// vertical metrics (its 'vhea' and 'vmtx' tables), in font units. Japanese
// faces give full-width glyphs a full cell down the line, whatever their
// width across it, proportional faces too.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

class VerticalGlyphAdvances {
public:
    // From the bytes of the two tables; missing or damaged tables give no
    // advances.
    VerticalGlyphAdvances(std::string_view vhea, std::string_view vmtx);

    bool Known() const { return m_longMetrics > 0; }
    // A glyph's vertical advance in font units; 0 when the font has none.
    uint32_t AdvanceOf(uint32_t glyph) const;

private:
    // Most glyphs share one advance: it stands for them, the others are
    // kept one by one.
    uint32_t m_longMetrics = 0;
    uint32_t m_common = 0;
    uint32_t m_last = 0;  // of the glyphs past the long metrics
    std::unordered_map<uint32_t, uint16_t> m_others;
};
