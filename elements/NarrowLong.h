// NarrowLong: a 32-bit field of a tree node held in a narrower integer. A
// worksheet holds hundreds of thousands of nodes, and most of their numbers
// (part type codes, pages, ascents, the hidden flag) are small; the rare
// value that does not fit is kept in a table beside the nodes, keyed by the
// field's address, so that no value is ever cut. Reads and writes look like
// those of a LONG.
//
// The lowest number of the narrow type marks a value kept in the table. A
// copy of such a field takes its own entry; the entry goes with the field.
// Copies and moves never throw, so that the records holding these fields
// keep their cheap moves in standard containers: the table's allocation for
// a value out of range is the one place left to fail, and a lack of memory
// there ends the program, as it would in the standard containers.
#pragma once

#include "platform/WinTypes.h"

#include <concepts>
#include <cstddef>
#include <limits>

namespace narrow_long {

// The table of values that did not fit, for every NarrowLong.
void Keep(const void* field, LONG value) noexcept;
LONG Find(const void* field) noexcept;
void Forget(const void* field) noexcept;
// Entries in the table: for tests and for the benchmarks that count them.
std::size_t KeptCount() noexcept;

} // namespace narrow_long

template <std::signed_integral Narrow>
class NarrowLong {
public:
    NarrowLong() noexcept = default;
    // Explicit, so that a LONG and a NarrowLong mixed in one expression
    // meet as LONGs.
    explicit NarrowLong(LONG value) noexcept { Assign(value); }
    NarrowLong(const NarrowLong& other) noexcept { Assign(other); }
    NarrowLong& operator=(const NarrowLong& other) noexcept
    {
        if (this != &other)
            Assign(other);
        return *this;
    }
    NarrowLong& operator=(LONG value) noexcept
    {
        Assign(value);
        return *this;
    }
    ~NarrowLong()
    {
        if (m_value == kKept)
            narrow_long::Forget(this);
    }

    operator LONG() const noexcept { return m_value != kKept ? LONG{m_value} : narrow_long::Find(this); }

    NarrowLong& operator+=(LONG by) noexcept { return *this = LONG(*this) + by; }
    NarrowLong& operator-=(LONG by) noexcept { return *this = LONG(*this) - by; }
    NarrowLong& operator*=(LONG by) noexcept { return *this = LONG(*this) * by; }
    NarrowLong& operator/=(LONG by) noexcept { return *this = LONG(*this) / by; }
    NarrowLong& operator++() noexcept { return *this += 1; }
    NarrowLong& operator--() noexcept { return *this -= 1; }
    LONG operator++(int) noexcept
    {
        const LONG before = *this;
        *this += 1;
        return before;
    }
    LONG operator--(int) noexcept
    {
        const LONG before = *this;
        *this -= 1;
        return before;
    }

    // Whether the value is kept in the table.
    bool IsKept() const noexcept { return m_value == kKept; }

private:
    static_assert(sizeof(Narrow) < sizeof(LONG));
    static constexpr Narrow kKept = std::numeric_limits<Narrow>::min();

    void Assign(LONG value) noexcept
    {
        if (value > kKept && value <= std::numeric_limits<Narrow>::max()) {
            if (m_value == kKept)
                narrow_long::Forget(this);
            m_value = static_cast<Narrow>(value);
        } else {
            narrow_long::Keep(this, value);
            m_value = kKept;
        }
    }

    Narrow m_value = 0;
};
