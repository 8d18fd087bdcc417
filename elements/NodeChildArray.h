// NodeChildArray: the array of child pointers a tree node holds. Most nodes
// of a worksheet are text leaves with no child at all, and one is made per
// character, so the array takes 16 bytes (a pointer and two 32-bit counts)
// instead of a standard vector's 24. It holds plain pointers and owns only
// its storage; the node owns the children.
//
// Only growth allocates: reserve throws std::bad_alloc and leaves the array
// as it was; push_back and insert with room left never fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

template <typename T>
class NodeChildArray {
public:
    using iterator = T*;
    using const_iterator = T const*;

    NodeChildArray() = default;
    ~NodeChildArray() { std::free(m_items); }
    NodeChildArray(const NodeChildArray&) = delete;
    NodeChildArray& operator=(const NodeChildArray&) = delete;

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }

    T* begin() { return m_items; }
    T* end() { return m_items + m_size; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_size; }
    T& operator[](std::size_t index) { return m_items[index]; }
    const T& operator[](std::size_t index) const { return m_items[index]; }
    const T& front() const { return m_items[0]; }
    const T& back() const { return m_items[m_size - 1]; }

    void reserve(std::size_t capacity)
    {
        if (capacity <= m_capacity)
            return;
        if (capacity > UINT32_MAX)
            throw std::bad_alloc();
        void* grown = std::realloc(m_items, capacity * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        m_items = static_cast<T*>(grown);
        m_capacity = static_cast<std::uint32_t>(capacity);
    }

    void push_back(T item)
    {
        if (m_size == m_capacity)
            reserve(m_capacity < 4 ? 4 : std::size_t(m_capacity) * 2);
        m_items[m_size++] = item;
    }

    void insert(T* at, T item)
    {
        const std::size_t index = static_cast<std::size_t>(at - m_items);
        push_back(item); // may move the storage: only the index is kept
        std::memmove(m_items + index + 1, m_items + index, (m_size - 1 - index) * sizeof(T));
        m_items[index] = item;
    }

    void erase(T* first, T* last)
    {
        std::memmove(first, last, static_cast<std::size_t>(end() - last) * sizeof(T));
        m_size -= static_cast<std::uint32_t>(last - first);
    }
    void erase(T* at) { erase(at, at + 1); }

    // Empties the array and gives its storage back.
    void clear()
    {
        std::free(m_items);
        m_items = nullptr;
        m_size = 0;
        m_capacity = 0;
    }

    void swap(NodeChildArray& other) noexcept
    {
        std::swap(m_items, other.m_items);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

private:
    T* m_items = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 0;
};
