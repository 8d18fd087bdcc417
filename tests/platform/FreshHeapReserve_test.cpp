// The heap made ready for a burst of small allocations: the burst lands in
// the huge-page range without growing the heap, and what it left free goes
// back to the system with the reserve, the range advised no more.
#include "platform/FreshHeapReserve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

bool HugePagesOnAdvice()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return text.find("[always]") != std::string::npos || text.find("[madvise]") != std::string::npos;
}

// Whether the mapping holding address may use huge pages; -1 when no
// mapping holds it.
int HugePageEligible(const void* address)
{
    std::ifstream maps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        unsigned long begin = 0, end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &begin, &end) == 2 && line.find(' ') > line.find('-')) {
            inside = at >= begin && at < end;
            continue;
        }
        int eligible = 0;
        if (inside && std::sscanf(line.c_str(), "THPeligible: %d", &eligible) == 1)
            return eligible;
    }
    return -1;
}

} // namespace

TEST(FreshHeapReserve, BurstLandsInHugePagesAndItsRestGoesBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap top";
#endif
    constexpr size_t kBytes = size_t(40) << 20;
    std::vector<void*> burst;
    const void* inReserve = nullptr;
    {
        const size_t freeBefore = mallinfo2().fordblks;
        CFreshHeapReserve reserve(kBytes);
        // (Free blocks the heap already holds are taken first and not
        // advised: they are faulted in already.)
        ASSERT_GE(reserve.AdvisedBytes(), kBytes / 2);
        // Room made, free, but not the heap's top the allocator trims.
        EXPECT_GE(mallinfo2().fordblks, freeBefore + kBytes - (size_t(1) << 20));
        EXPECT_LT(mallinfo2().keepcost, size_t(1) << 20);

        // 16 MiB of nodes: the heap does not grow for them, and they fill
        // the room (most of them: a part of the burst is served from free
        // blocks outside it, about a tenth, more or less from run to run).
        const void* const heapEnd = sbrk(0);
        size_t inRange = 0;
        for (int i = 0; i < 16 * 1024 * 8; ++i) {
            burst.push_back(std::malloc(128));
            if (reserve.Holds(burst.back())) {
                ++inRange;
                inReserve = burst.back();
            }
        }
        EXPECT_EQ(sbrk(0), heapEnd);
        EXPECT_GT(inRange, burst.size() * 3 / 4);
        if (HugePagesOnAdvice()) {
            EXPECT_EQ(HugePageEligible(inReserve), 1);
        }
    }
    // Gone: the free top went back, and what is still held there faults
    // single pages from now on.
    EXPECT_LT(mallinfo2().keepcost, size_t(1) << 20);
    EXPECT_NE(HugePageEligible(inReserve), 1);
    for (void* block : burst)
        std::free(block);
}

TEST(FreshHeapReserve, SmallAsksChangeNothingAndLargeOnesAreBounded)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap top";
#endif
    {
        CFreshHeapReserve none(size_t(1) << 20);
        EXPECT_EQ(none.AdvisedBytes(), 0u);
    }
    const size_t freeBefore = mallinfo2().fordblks;
    CFreshHeapReserve bounded(size_t(1) << 30);
    EXPECT_GT(bounded.AdvisedBytes(), 0u);
    EXPECT_LE(bounded.AdvisedBytes(), CFreshHeapReserve::kMostBytes);
    EXPECT_LE(mallinfo2().fordblks, freeBefore + CFreshHeapReserve::kMostBytes);
}
