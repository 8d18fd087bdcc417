// TextMeasureCache: what a device context measured of its fonts, so that
// measuring text one character at a time asks the device once per font and
// character. An entry holds the text metrics of one font and the extents of
// single UTF-16 code units in it, both as the caller gets them (logical
// units). Entries are keyed by the logical font and the mapping extents,
// which decide the device font and the scaling back; the device context
// empties the cache whenever its device changes. The most recently used
// fonts are kept.
#pragma once

#include "platform/Gdi.h"

#include <array>
#include <bitset>
#include <memory>
#include <vector>

class TextMeasureCache {
public:
    static constexpr size_t kMaxFonts = 16;

    struct Key {
        LOGFONTA font{};
        SIZE windowExt{};
        SIZE viewportExt{};
    };

    class Entry {
    public:
        explicit Entry(const Key& key) : m_key(key) {}
        bool Matches(const Key& key) const;

        // Null until the metrics were stored.
        const TEXTMETRICA* Metrics() const { return m_hasMetrics ? &m_metrics : nullptr; }
        void SetMetrics(const TEXTMETRICA& metrics);
        // Null until the extent of unit was stored.
        const SIZE* Extent(char16_t unit) const;
        void SetExtent(char16_t unit, SIZE extent);

    private:
        // The extents of 256 consecutive code units.
        struct Page {
            std::array<SIZE, 256> extents{};
            std::bitset<256> known;
        };

        Key m_key;
        bool m_hasMetrics = false;
        TEXTMETRICA m_metrics{};
        std::array<std::unique_ptr<Page>, 256> m_pages;
    };

    // The entry of key, made empty when there is none (the least recently
    // used font goes when kMaxFonts are kept). Valid until the next call.
    Entry& Find(const Key& key);
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::unique_ptr<Entry>> m_entries; // most recently used first
};
