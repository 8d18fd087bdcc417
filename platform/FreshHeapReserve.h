// Room on the general heap for a large burst of allocations (opening a
// worksheet builds tens of MiB of small nodes), made ready before the burst:
// the heap is grown once by the bytes asked for and that range is advised
// to use transparent huge pages, so the burst faults in 2 MiB pages instead
// of one fault per 4 KiB page. When the reserve goes, what the burst left
// free is given back to the system.
//
// It works within the allocator's own dynamic policy (no tuning parameter
// is set): a freed block of mapped memory raises the threshold under which
// blocks come from the heap, and the freed reserve stays the heap's top
// while it is under twice that threshold. Where the allocator or the
// kernel does otherwise, the reserve only costs a few system calls.
#pragma once

#include <cstddef>
#include <cstdint>

class CFreshHeapReserve {
public:
    // The most one reserve makes ready: the allocator keeps a freed top of
    // at most twice its largest threshold (32 MiB) from going back.
    static constexpr size_t kMostBytes = size_t(48) << 20;

    explicit CFreshHeapReserve(size_t bytes);
    ~CFreshHeapReserve();
    CFreshHeapReserve(const CFreshHeapReserve&) = delete;
    CFreshHeapReserve& operator=(const CFreshHeapReserve&) = delete;

    // The bytes of the heap advised to use huge pages (0 when none were),
    // and whether address lies among them.
    size_t AdvisedBytes() const;
    bool Holds(const void* address) const;

private:
    struct Range {
        uintptr_t begin = 0;
        uintptr_t end = 0;
    };
    static void Advise(Range& range);

    Range m_ranges[2];
};
