// Room on the general heap for a large burst of allocations (opening a
// worksheet builds tens of MiB of small nodes), made ready before the burst:
// the heap is grown once by the bytes asked for and that range is advised
// to use transparent huge pages, so the burst faults in 2 MiB pages instead
// of one fault per 4 KiB page. When the reserve goes, what the burst left
// free is given back to the system.
//
// No tuning parameter of the allocator is set and none of its thresholds
// moves: the room is taken in pieces small enough to come from the heap
// itself and freed again as one block, kept from the heap's top (which the
// allocator would give back at once) by the last piece, held until the
// reserve goes. Where the allocator or the kernel does otherwise, the
// reserve only costs a few hundred small allocations.
#pragma once

#include <cstddef>
#include <cstdint>

class CFreshHeapReserve {
public:
    // The most one reserve makes ready.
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

    Range m_range;
    void* m_cap = nullptr;
};
