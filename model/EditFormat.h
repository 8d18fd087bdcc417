// EditFormat: the formats of one edit node — its LOGFONTA and the font,
// colour, border and background, area alignment, area dimension, character
// and numbered-underline groups — and SharedEditFormat, the handle a node
// holds to it.
//
// A worksheet of 200,000 characters uses a few dozen distinct formats, so
// every node holds the 32-bit index of one interned record per distinct
// value instead of carrying 284 bytes of its own. Records never change: a node that changes
// a format takes another record (ChangeFormat or SetFormat), and the nodes that shared
// its former one keep theirs. A record lives while a node holds it.
//
// Reads: node.Format().m_crColor. Writes: node.ChangeFormat()->m_crColor = c;
// the change is a copy that the node takes, interned, at the end of the
// statement that made it. A run of writes to one node goes into a local
// EditFormat given back once with SetFormat.
#pragma once

#include "elements/PropertyGroups.h"
#include "model/IndexedSlots.h"
#include "platform/Gdi.h"

#include <atomic>
#include <cstdint>

class EditFormat : public CFontProperties,
                   public CColorRelatedProperties,
                   public CBorderPaddingBackgroundProperties,
                   public CAreaAlignmentProperties,
                   public CAreaDimensionProperties,
                   public CCharacterProperties,
                   public CKasenRenbanProperties {
public:
    // Every group at its defaults, the LOGFONTA all zero.
    EditFormat();

    // Every byte of every field the same (faces compared whole, bytes after
    // the terminating NUL included: they are archived).
    bool operator==(const EditFormat& other) const;
    std::size_t Hash() const;

    LOGFONTA m_logFont;
};

class SharedEditFormat {
public:
    // The record of the default groups with this font.
    explicit SharedEditFormat(const LOGFONTA& font);
    // The record of these values.
    explicit SharedEditFormat(const EditFormat& format);
    SharedEditFormat(const SharedEditFormat& other) noexcept;
    SharedEditFormat& operator=(const SharedEditFormat& other) noexcept;
    ~SharedEditFormat();

    const EditFormat& Get() const { return s_records[m_index].value; }
    const EditFormat* operator->() const { return &Get(); }
    bool operator==(const SharedEditFormat& other) const { return m_index == other.m_index; }

    // Distinct records alive: for tests and benchmarks.
    static std::size_t LiveRecords();

    struct Record {
        EditFormat value;
        std::atomic<std::uint32_t> holders{0};
        std::uint32_t index = 0; // its slot
    };
    // Where the records stand; a record gone leaves its slot to the next
    // one made (EditFormat.cpp keeps the free slots, under its lock).
    static constinit inline IndexedSlots<Record> s_records;

private:
    explicit SharedEditFormat(Record* record) : m_index(record->index) {}
    Record& Held() const { return s_records[m_index]; }

    std::uint32_t m_index;
};

// The writable copy that ChangeFormat hands out (node.ChangeFormat()->
// m_crColor = c): the handle it came from takes it, interned, when it goes
// at the end of the statement. Bind no reference to a field of it beyond
// that statement.
class EditFormatChange {
public:
    explicit EditFormatChange(SharedEditFormat& target) : m_copy(target.Get()), m_target(target) {}
    ~EditFormatChange() { m_target = SharedEditFormat(m_copy); }
    EditFormatChange(const EditFormatChange&) = delete;
    EditFormatChange& operator=(const EditFormatChange&) = delete;

    EditFormat* operator->() { return &m_copy; }

private:
    EditFormat m_copy;
    SharedEditFormat& m_target;
};
