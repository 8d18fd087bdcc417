#include "platform/FreshHeapReserve.h"

#include <algorithm>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
// Blocks of this size are mapped until one has been freed; then they come
// from the heap (the allocator's largest dynamic threshold is 32 MiB).
constexpr size_t kPieceBytes = (size_t(32) << 20) - (size_t(1) << 20);

} // namespace

CFreshHeapReserve::CFreshHeapReserve(size_t bytes)
{
    bytes = std::min(bytes, kMostBytes);
    if (bytes < kHugePage)
        return;
    // A mapped block freed once raises the threshold, so the pieces below
    // come from the heap itself. (Through a volatile pointer: a compiler
    // may drop a block that is freed unused.)
    void* volatile raiser = std::malloc(kPieceBytes);
    std::free(raiser);
    const size_t count = bytes > kPieceBytes ? 2 : 1;
    void* pieces[2] = {};
    for (size_t i = 0; i < count; ++i) {
        const size_t size = i + 1 < count ? kPieceBytes : bytes - kPieceBytes * i;
        if (!(pieces[i] = std::malloc(size)))
            continue;
        const auto begin = reinterpret_cast<uintptr_t>(pieces[i]);
        // The pieces usually lie one after the other on the heap (only a
        // header between them): one range then, no huge page lost at the seam.
        if (i > 0 && m_ranges[0].end && begin >= m_ranges[0].end && begin - m_ranges[0].end < kHugePage)
            m_ranges[0].end = begin + size;
        else
            m_ranges[i] = {begin, begin + size};
    }
    for (Range& range : m_ranges)
        Advise(range);
    // Freed, the pieces join the heap's top, which the burst then uses.
    for (void* piece : pieces)
        std::free(piece);
}

CFreshHeapReserve::~CFreshHeapReserve()
{
    // Later allocations fault single pages again: a huge page given back
    // below would otherwise come back whole for the first small block put
    // in it.
    for (const Range& range : m_ranges)
        if (range.end > range.begin)
            madvise(reinterpret_cast<void*>(range.begin), range.end - range.begin, MADV_NOHUGEPAGE);
    malloc_trim(0);
}

void CFreshHeapReserve::Advise(Range& range)
{
    // Only the whole huge pages inside the range.
    const uintptr_t begin = (range.begin + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = range.end & ~(kHugePage - 1);
    if (end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0)
        range = {begin, end};
    else
        range = {};
}

size_t CFreshHeapReserve::AdvisedBytes() const
{
    size_t bytes = 0;
    for (const Range& range : m_ranges)
        bytes += range.end - range.begin;
    return bytes;
}

bool CFreshHeapReserve::Holds(const void* address) const
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    return std::any_of(std::begin(m_ranges), std::end(m_ranges),
                       [at](const Range& range) { return at >= range.begin && at < range.end; });
}
