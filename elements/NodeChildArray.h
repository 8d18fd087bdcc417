// NodeChildArray: the array of child pointers a tree node holds. Most nodes
// of a worksheet are text leaves with no child at all, and one is made per
// character, so the array takes one pointer: null while empty, else a block
// holding the two 32-bit counts and then the items (a standard vector takes
// 24 bytes); a long array keeps where its last search found its item after
// the items. It holds plain pointers and owns only its storage; the node
// owns the children.
//
// Only growth allocates: reserve throws std::bad_alloc and leaves the array
// as it was; push_back and insert with room left never fail.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

template <typename T>
class NodeChildArray {
public:
    using iterator = T*;
    using const_iterator = T const*;

    NodeChildArray() = default;
    ~NodeChildArray() { std::free(m_block); }
    NodeChildArray(const NodeChildArray&) = delete;
    NodeChildArray& operator=(const NodeChildArray&) = delete;

    std::size_t size() const { return m_block ? m_block->size : 0; }
    std::size_t capacity() const { return m_block ? m_block->capacity : 0; }
    bool empty() const { return size() == 0; }

    T* begin() { return m_block ? m_block->Items() : nullptr; }
    T* end() { return begin() + size(); }
    const T* begin() const { return m_block ? m_block->Items() : nullptr; }
    const T* end() const { return begin() + size(); }
    T& operator[](std::size_t index) { return m_block->Items()[index]; }
    const T& operator[](std::size_t index) const { return m_block->Items()[index]; }
    const T& front() const { return m_block->Items()[0]; }
    const T& back() const { return m_block->Items()[m_block->size - 1]; }

    void reserve(std::size_t capacity)
    {
        if (capacity <= this->capacity())
            return;
        if (capacity > UINT32_MAX)
            throw std::bad_alloc();
        void* grown = std::realloc(m_block, BlockBytes(capacity));
        if (!grown)
            throw std::bad_alloc();
        if (!m_block)
            static_cast<Block*>(grown)->size = 0;
        m_block = static_cast<Block*>(grown);
        m_block->capacity = static_cast<std::uint32_t>(capacity);
        if (std::uint32_t* hint = m_block->Hint())
            *hint = 0;
    }

    void push_back(T item)
    {
        const std::size_t count = size();
        if (count == capacity())
            reserve(count < 4 ? 4 : count * 2);
        m_block->Items()[m_block->size++] = item;
    }

    void insert(T* at, T item)
    {
        const std::size_t index = static_cast<std::size_t>(at - begin());
        push_back(item); // may move the storage: only the index is kept
        T* items = m_block->Items();
        std::memmove(items + index + 1, items + index, (m_block->size - 1 - index) * sizeof(T));
        items[index] = item;
    }

    void erase(T* first, T* last)
    {
        if (first == last)
            return;
        std::memmove(first, last, static_cast<std::size_t>(end() - last) * sizeof(T));
        m_block->size -= static_cast<std::uint32_t>(last - first);
    }
    void erase(T* at) { erase(at, at + 1); }

    // Gives back the room beyond the items (all of it when empty). The
    // storage may move; a failed shrink keeps the array as it was.
    void shrink_to_fit()
    {
        const std::size_t count = size();
        if (count == capacity())
            return;
        if (count == 0) {
            clear();
            return;
        }
        if (void* shrunk = std::realloc(m_block, BlockBytes(count))) {
            m_block = static_cast<Block*>(shrunk);
            m_block->capacity = static_cast<std::uint32_t>(count);
            if (std::uint32_t* hint = m_block->Hint())
                *hint = 0;
        }
    }

    // Empties the array and gives its storage back.
    void clear()
    {
        std::free(m_block);
        m_block = nullptr;
    }

    void swap(NodeChildArray& other) noexcept { std::swap(m_block, other.m_block); }

    // The index of item, or -1. In a long array the search starts where the
    // last one found its item and widens on both sides: edits work at one
    // place, so the next lookup (the caret's node after an insertion before
    // it, the sibling of the node just found) is one or two items away,
    // where a scan from the front would cross the whole array each time.
    std::ptrdiff_t find(T item) const
    {
        const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(size());
        if (count == 0)
            return -1;
        const T* items = m_block->Items();
        const std::uint32_t* hint = m_block->Hint();
        const std::ptrdiff_t start = hint ? std::min<std::ptrdiff_t>(*hint, count - 1) : 0;
        for (std::ptrdiff_t distance = 0; distance < count; ++distance) {
            const std::ptrdiff_t after = start + distance;
            const std::ptrdiff_t before = start - distance - 1;
            if (after >= count && before < 0)
                break;
            if (after < count && items[after] == item)
                return Found(after);
            if (before >= 0 && items[before] == item)
                return Found(before);
        }
        return -1;
    }

private:
    // Arrays with room for this many items keep the place of the last
    // search: a shorter one is scanned from the front in a few steps, and
    // the word of the place would take a larger size class of the heap
    // from each of the many small arrays (a worksheet's blocks, and the
    // elements of the tree a file is read through, by the tens of
    // thousands).
    static constexpr std::size_t kHintedCapacity = 16;

    // The counts, then capacity items, then (for a long array) the index
    // where the last search found its item, in a slot of its own.
    struct alignas(alignof(T)) Block {
        std::uint32_t size;
        std::uint32_t capacity;
        T* Items() { return reinterpret_cast<T*>(this + 1); }
        const T* Items() const { return reinterpret_cast<const T*>(this + 1); }
        std::uint32_t* Hint() const
        {
            return capacity >= kHintedCapacity ? reinterpret_cast<std::uint32_t*>(
                                                     const_cast<Block*>(this)->Items() + capacity)
                                               : nullptr;
        }
    };

    static std::size_t BlockBytes(std::size_t capacity)
    {
        return sizeof(Block) + (capacity + (capacity >= kHintedCapacity ? 1 : 0)) * sizeof(T);
    }

    std::ptrdiff_t Found(std::ptrdiff_t index) const
    {
        if (std::uint32_t* hint = m_block->Hint())
            *hint = static_cast<std::uint32_t>(index);
        return index;
    }
    static_assert(sizeof(Block) % alignof(T) == 0, "the items follow the counts aligned");
    static_assert(sizeof(T) >= sizeof(std::uint32_t) && alignof(T) >= alignof(std::uint32_t),
                  "the place of the last search fits an item's slot");

    Block* m_block = nullptr;
};
