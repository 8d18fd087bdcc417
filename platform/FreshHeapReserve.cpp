#include "platform/FreshHeapReserve.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>

namespace {

constexpr uintptr_t kHugePageBytes = uintptr_t(2) << 20;
constexpr uintptr_t kPage = 4096;
// Below the allocator's smallest threshold for mapping a block of its own:
// pieces of this size always come from the heap.
constexpr size_t kPieceBytes = size_t(96) << 10;
// What separates two pieces the heap cut one after the other: the block
// header of the allocator of the C library. Pieces any other way apart
// (another allocator, a sanitizer's red zones) are no run: nothing between
// them is ever dropped.
constexpr uintptr_t kHeaderGap = 2 * sizeof(size_t);

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
constexpr bool kOwnAllocator = false; // a sanitizer's allocator keeps its records among the blocks
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kOwnAllocator = false;
#else
constexpr bool kOwnAllocator = true;
#endif
#else
constexpr bool kOwnAllocator = true;
#endif

} // namespace

CFreshHeapReserve::CFreshHeapReserve(size_t bytes)
{
    bytes = std::min(bytes, kMostBytes);
    if (!kOwnAllocator || bytes < kHugePageBytes)
        return;
    std::vector<void*> pieces;
    pieces.reserve(bytes / kPieceBytes + 1);
    // The longest run of pieces lying one after the other: where the heap
    // grew for them.
    Range run, longest;
    for (size_t taken = 0; taken < bytes; taken += kPieceBytes) {
        void* piece = std::malloc(kPieceBytes);
        if (!piece)
            break;
        pieces.push_back(piece);
        const auto begin = reinterpret_cast<uintptr_t>(piece);
        if (run.end && begin == run.end + kHeaderGap)
            run.end = begin + kPieceBytes;
        else
            run = {begin, begin + kPieceBytes};
        if (run.end - run.begin > longest.end - longest.begin)
            longest = run;
    }
    if (pieces.empty())
        return;
    // Freed, the pieces become one free block that the burst is cut from.
    // The last piece stays taken until the reserve goes: freed, it would
    // join them to the heap's top, which the allocator gives back at once.
    m_cap = pieces.back();
    pieces.pop_back();
    for (void* piece : pieces)
        std::free(piece);
    // Each piece's header faulted a page in every 2 MiB of the range, and
    // a 2 MiB page is only made where none is mapped yet: the free block's
    // pages go first (as a trim does), all but those holding its own header
    // and the next block's.
    const auto cap = reinterpret_cast<uintptr_t>(m_cap);
    const uintptr_t freeEnd = cap > longest.begin && cap < longest.end ? cap - kHeaderGap : longest.end;
    m_range = {longest.begin + kPage, freeEnd > kPage ? freeEnd - kPage : 0};
    Advise(m_range);
}

CFreshHeapReserve::~CFreshHeapReserve()
{
    // Later allocations fault single pages again: a huge page given back
    // below would otherwise come back whole for the first small block put
    // in it.
    if (m_range.end > m_range.begin)
        madvise(reinterpret_cast<void*>(m_range.begin), m_range.end - m_range.begin, MADV_NOHUGEPAGE);
    std::free(m_cap);
    if (m_cap)
        malloc_trim(0);
}

void CFreshHeapReserve::Advise(Range& range)
{
    // Only the whole huge pages inside the range.
    const uintptr_t begin = (range.begin + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const uintptr_t end = range.end & ~(kHugePageBytes - 1);
    if (end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0 &&
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0)
        range = {begin, end};
    else
        range = {};
}

size_t CFreshHeapReserve::AdvisedBytes() const
{
    return m_range.end - m_range.begin;
}

bool CFreshHeapReserve::Holds(const void* address) const
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    return at >= m_range.begin && at < m_range.end;
}
