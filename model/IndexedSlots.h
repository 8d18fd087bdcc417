// IndexedSlots: storage for records that nodes reach through a 32-bit index
// instead of a pointer, so that each of the many nodes holding one keeps 4
// bytes. Slots never move: the storage grows by chunks, each twice the size
// of the one before, and a reader finds a slot without a lock.
//
// Growing is the caller's to serialise (the intern tables do it under their
// lock); an index handed out after its slot was made can be read from any
// thread that got it from the maker. The storage is never given back: the
// tables that use it live as long as the program.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>

template <class T>
class IndexedSlots {
public:
    IndexedSlots() = default;
    IndexedSlots(const IndexedSlots&) = delete;
    IndexedSlots& operator=(const IndexedSlots&) = delete;

    // The storage of a slot that Grow made (raw until its maker constructs
    // a T there).
    T* Address(std::uint32_t index) const
    {
        const std::uint64_t position = std::uint64_t{index} + kFirstChunkSize;
        const int chunk = std::bit_width(position) - 1 - kFirstChunkBits;
        return m_chunks[chunk].load(std::memory_order_acquire) + (position - (kFirstChunkSize << chunk));
    }
    T& operator[](std::uint32_t index) const { return *Address(index); }

    // One more slot at the end, its storage raw; its index.
    std::uint32_t Grow()
    {
        const std::uint32_t index = m_size;
        const std::uint64_t position = std::uint64_t{index} + kFirstChunkSize;
        const int chunk = std::bit_width(position) - 1 - kFirstChunkBits;
        if (!m_chunks[chunk].load(std::memory_order_relaxed)) {
            void* storage = ::operator new(sizeof(T) * (kFirstChunkSize << chunk), std::align_val_t{alignof(T)});
            m_chunks[chunk].store(static_cast<T*>(storage), std::memory_order_release);
        }
        ++m_size;
        return index;
    }
    std::uint32_t Size() const { return m_size; }

private:
    static constexpr int kFirstChunkBits = 4;
    static constexpr std::uint64_t kFirstChunkSize = std::uint64_t{1} << kFirstChunkBits;
    // Enough chunks for every 32-bit index.
    static constexpr int kChunkCount = 33 - kFirstChunkBits;
    std::array<std::atomic<T*>, kChunkCount> m_chunks{};
    std::uint32_t m_size = 0;
};
