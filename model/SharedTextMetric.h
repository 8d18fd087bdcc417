// SharedTextMetric: the metrics of a node's font as its last measure found
// them. Every character of a worksheet holds them, and a worksheet uses a
// handful of fonts and sizes, so a node holds the 32-bit index of one record
// per distinct value instead of the 56 bytes. Records never change and live
// as long as the program: giving a node other metrics points it at another
// record, so the nodes that shared its former record keep theirs.
//
// Reads go through -> or the reference (node.m_textMetric->tmAscent);
// writes assign a whole TEXTMETRICA.
#pragma once

#include "model/InternedValue.h"
#include "platform/Gdi.h"

#include <cstddef>

class SharedTextMetric {
public:
    // All zero.
    SharedTextMetric() = default;
    // The shared record of these values.
    SharedTextMetric(const TEXTMETRICA& metric); // NOLINT: assignment from a plain record is the write

    const TEXTMETRICA& Get() const { return m_record.Get(); }
    const TEXTMETRICA* operator->() const { return &Get(); }
    operator const TEXTMETRICA&() const { return Get(); }

    // The same values (a record is shared, so the same record).
    bool operator==(const SharedTextMetric& other) const { return m_record == other.m_record; }

private:
    // The fields end at tmCharSet; the bytes after it are padding, whatever
    // they hold.
    static constexpr std::size_t kValueBytes = offsetof(TEXTMETRICA, tmCharSet) + 1;
    InternedValue<TEXTMETRICA, kValueBytes> m_record;
};
