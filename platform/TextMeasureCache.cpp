#include "platform/TextMeasureCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The bytes of two fonts compared a word at a time, without branches: this
// runs twice for every character measured.
bool SameBytes(const LOGFONTA& a, const LOGFONTA& b)
{
    static_assert(sizeof(LOGFONTA) == 7 * sizeof(uint64_t) + sizeof(uint32_t));
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    uint64_t difference = 0;
    for (size_t i = 0; i < 7; ++i) {
        uint64_t wa, wb;
        std::memcpy(&wa, pa + i * 8, 8);
        std::memcpy(&wb, pb + i * 8, 8);
        difference |= wa ^ wb;
    }
    uint32_t ta, tb;
    std::memcpy(&ta, pa + 56, 4);
    std::memcpy(&tb, pb + 56, 4);
    return (difference | (ta ^ tb)) == 0;
}

} // namespace

bool TextMeasureCache::Entry::Matches(const Key& key) const
{
    return m_key.windowExt.cx == key.windowExt.cx && m_key.windowExt.cy == key.windowExt.cy &&
           m_key.viewportExt.cx == key.viewportExt.cx && m_key.viewportExt.cy == key.viewportExt.cy &&
           SameBytes(m_key.font, key.font);
}

void TextMeasureCache::Entry::SetMetrics(const TEXTMETRICA& metrics)
{
    m_metrics = metrics;
    m_hasMetrics = true;
}

const SIZE* TextMeasureCache::Entry::Extent(char16_t unit) const
{
    const Page* page = m_pages[unit >> 8].get();
    const size_t index = unit & 0xFF;
    return page && page->known[index] ? &page->extents[index] : nullptr;
}

void TextMeasureCache::Entry::SetExtent(char16_t unit, SIZE extent)
{
    std::unique_ptr<Page>& page = m_pages[unit >> 8];
    if (!page)
        page = std::make_unique<Page>();
    const size_t index = unit & 0xFF;
    page->extents[index] = extent;
    page->known.set(index);
}

TextMeasureCache::Entry& TextMeasureCache::Find(const Key& key)
{
    if (!m_entries.empty() && m_entries.front()->Matches(key))
        return *m_entries.front();
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&key](const std::unique_ptr<Entry>& entry) { return entry->Matches(key); });
    if (found != m_entries.end()) {
        std::rotate(m_entries.begin(), found, found + 1);
        return *m_entries.front();
    }
    if (m_entries.size() >= kMaxFonts)
        m_entries.pop_back();
    m_entries.insert(m_entries.begin(), std::make_unique<Entry>(key));
    return *m_entries.front();
}
