#include "platform/VerticalGlyphAdvances.h"

#include "platform/FontTableNumbers.h"

#include <map>

namespace {

constexpr size_t kVheaLongMetrics = 34;

} // namespace

VerticalGlyphAdvances::VerticalGlyphAdvances(std::string_view vhea, std::string_view vmtx)
{
    const uint32_t count = FontTableU16(vhea, kVheaLongMetrics);
    if (count == 0 || vmtx.size() < 4 * size_t(count))
        return;
    std::map<uint32_t, uint32_t> uses;
    for (uint32_t g = 0; g < count; ++g)
        ++uses[FontTableU16(vmtx, 4 * size_t(g))];
    uint32_t most = 0;
    for (const auto& [advance, n] : uses) {
        if (n > most) {
            most = n;
            m_common = advance;
        }
    }
    for (uint32_t g = 0; g < count; ++g) {
        const uint32_t advance = FontTableU16(vmtx, 4 * size_t(g));
        if (advance != m_common)
            m_others.emplace(g, uint16_t(advance));
    }
    m_last = FontTableU16(vmtx, 4 * size_t(count - 1));
    m_longMetrics = count;
}

uint32_t VerticalGlyphAdvances::AdvanceOf(uint32_t glyph) const
{
    if (!Known())
        return 0;
    if (glyph >= m_longMetrics)
        return m_last;
    const auto it = m_others.find(glyph);
    return it == m_others.end() ? m_common : it->second;
}
