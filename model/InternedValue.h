// InternedValue: one immutable record per distinct value of a small, plainly
// copyable type, held by a 32-bit index (index 0: the value T{}). For
// fields that every node carries and nearly all hold at one of a few values.
// Records live as long as the program: giving a holder another value points
// it at another record, and the holders of the former one keep theirs.
//
// Values are the same when their first ValueBytes bytes are (the bytes after
// them, padding, are never compared).
#pragma once

#include "model/IndexedSlots.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <unordered_map>

template <class T, std::size_t ValueBytes = sizeof(T)>
class InternedValue {
    static_assert(std::is_trivially_copyable_v<T> && ValueBytes <= sizeof(T));

public:
    // The record of T{}.
    InternedValue() = default;
    explicit InternedValue(const T& value) : m_index(TheTable().IndexOf(value)) {}

    const T& Get() const { return TheTable().At(m_index); }
    const T* operator->() const { return &Get(); }
    // This value: the bytes compared, no record looked up.
    bool Holds(const T& value) const { return BytesOf(Get()) == BytesOf(value); }
    // The same values (a value has one record, so the same index).
    bool operator==(const InternedValue& other) const { return m_index == other.m_index; }

private:
    static std::string_view BytesOf(const T& value)
    {
        return {reinterpret_cast<const char*>(&value), ValueBytes};
    }

    class Table {
    public:
        Table() { Add(T{}); }

        const T& At(std::uint32_t index) const { return m_slots[index]; }

        std::uint32_t IndexOf(const T& value)
        {
            // Runs of one value ask for it many times over: the last one
            // each thread was given answers without the lock.
            thread_local std::uint32_t last = 0;
            if (BytesOf(m_slots[last]) == BytesOf(value))
                return last;
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_indices.find(BytesOf(value));
            last = found != m_indices.end() ? found->second : Add(value);
            return last;
        }

    private:
        // Called with the lock held (or before the table is shared).
        std::uint32_t Add(const T& value)
        {
            const std::uint32_t index = m_slots.Grow();
            T* slot = new (m_slots.Address(index)) T{};
            std::memcpy(static_cast<void*>(slot), &value, ValueBytes);
            // The key views the record itself, which never moves.
            m_indices.emplace(BytesOf(*slot), index);
            return index;
        }

        IndexedSlots<T> m_slots;
        std::mutex m_mutex;
        std::unordered_map<std::string_view, std::uint32_t> m_indices;
    };

    static Table& TheTable()
    {
        // Never destroyed: nodes may be measured or freed by destructors of
        // static objects.
        static Table* const table = new Table;
        return *table;
    }

    std::uint32_t m_index = 0;
};
