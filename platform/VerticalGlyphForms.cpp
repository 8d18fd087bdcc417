#include "platform/VerticalGlyphForms.h"

#include "platform/FontTableNumbers.h"

#include <set>

namespace {

constexpr uint32_t kGsubSingleSubstitution = 1;
constexpr uint32_t kGsubExtensionSubstitution = 7;
constexpr std::string_view kGsubVerticalFeature = "vert";
// A coverage table or lookup list longer than a font can hold is damage.
constexpr uint32_t kGsubMostGlyphs = 65536;

} // namespace

VerticalGlyphForms::VerticalGlyphForms(std::string_view gsub) : m_table(gsub)
{
    if (m_table.size() < 10 || U16(0) != 1)
        return;
    const size_t features = U16(6);
    const size_t lookups = U16(8);
    // Every script's 'vert' feature: Japanese faces point them all at the
    // same lookups.
    std::set<uint32_t> wanted;
    const uint32_t featureCount = U16(features);
    for (uint32_t i = 0; i < featureCount; ++i) {
        const size_t record = features + 2 + 6 * size_t(i);
        if (record + 6 > m_table.size())
            break;
        if (m_table.substr(record, 4) != kGsubVerticalFeature)
            continue;
        const size_t feature = features + U16(record + 4);
        const uint32_t indexCount = U16(feature + 2);
        for (uint32_t k = 0; k < indexCount && feature + 4 + 2 * size_t(k) + 2 <= m_table.size(); ++k)
            wanted.insert(U16(feature + 4 + 2 * size_t(k)));
    }
    const uint32_t lookupCount = U16(lookups);
    for (uint32_t index : wanted) {
        if (index < lookupCount)
            ReadLookup(lookups + U16(lookups + 2 + 2 * size_t(index)));
    }
    m_table = {};  // the caller's bytes
}

uint32_t VerticalGlyphForms::FormOf(uint32_t glyph) const
{
    const auto it = m_forms.find(glyph);
    return it == m_forms.end() ? 0 : it->second;
}

void VerticalGlyphForms::ReadLookup(size_t lookup)
{
    const uint32_t type = U16(lookup);
    const uint32_t subtables = U16(lookup + 4);
    for (uint32_t i = 0; i < subtables; ++i) {
        size_t subtable = lookup + U16(lookup + 6 + 2 * size_t(i));
        if (type == kGsubExtensionSubstitution) {
            if (U16(subtable) != 1 || U16(subtable + 2) != kGsubSingleSubstitution)
                continue;
            if (subtable + 8 > m_table.size())
                continue;
            subtable += U32(subtable + 4);
        } else if (type != kGsubSingleSubstitution) {
            return;
        }
        ReadSingleSubstitution(subtable);
    }
}

void VerticalGlyphForms::ReadSingleSubstitution(size_t subtable)
{
    if (subtable + 6 > m_table.size())
        return;
    const uint32_t format = U16(subtable);
    const size_t coverage = subtable + U16(subtable + 2);
    // A glyph standing for itself or for no glyph is no form.
    const auto take = [&](uint32_t glyph, uint32_t form) {
        if (form != 0 && form != glyph)
            m_forms.try_emplace(glyph, form);
    };
    if (format == 1) {
        const uint32_t delta = U16(subtable + 4);
        ReadCoverage(coverage, [&](uint32_t glyph, uint32_t) { take(glyph, (glyph + delta) & 0xFFFF); });
    } else if (format == 2) {
        const uint32_t count = U16(subtable + 4);
        ReadCoverage(coverage, [&](uint32_t glyph, uint32_t index) {
            const size_t at = subtable + 6 + 2 * size_t(index);
            if (index < count && at + 2 <= m_table.size())
                take(glyph, U16(at));
        });
    }
}

void VerticalGlyphForms::ReadCoverage(size_t coverage,
                                      const std::function<void(uint32_t glyph, uint32_t index)>& each) const
{
    const uint32_t format = U16(coverage);
    const uint32_t count = U16(coverage + 2);
    if (format == 1) {
        for (uint32_t i = 0; i < count && coverage + 4 + 2 * size_t(i) + 2 <= m_table.size(); ++i)
            each(U16(coverage + 4 + 2 * size_t(i)), i);
    } else if (format == 2) {
        for (uint32_t r = 0; r < count && coverage + 4 + 6 * size_t(r) + 6 <= m_table.size(); ++r) {
            const size_t range = coverage + 4 + 6 * size_t(r);
            const uint32_t first = U16(range), last = U16(range + 2), start = U16(range + 4);
            for (uint32_t glyph = first; glyph <= last && glyph - first < kGsubMostGlyphs; ++glyph)
                each(glyph, start + (glyph - first));
        }
    }
}

uint32_t VerticalGlyphForms::U16(size_t at) const { return FontTableU16(m_table, at); }

uint32_t VerticalGlyphForms::U32(size_t at) const { return FontTableU32(m_table, at); }
