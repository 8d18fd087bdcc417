// NodePool: the storage of the edit tree's small nodes. A worksheet holds
// hundreds of thousands of character nodes, made in one burst when a file
// opens and freed together when it closes. Taken one by one from the
// general heap, each costs a chunk header and, on a fresh heap, the first
// touch of every page; the pool carves them from large blocks the kernel
// may back with huge pages, and keeps freed ones for the next node of the
// same size. Blocks are kept for the life of the program; the next one is
// mapped and its pages touched on a thread of its own while the current one
// fills.
//
// Thread-safe. With the address checker on, every node comes from the
// general heap, so that use after free and overruns are still caught.
#pragma once

#include <cstddef>
#include <new>

namespace node_pool {

// Storage for one object of size bytes; throws std::bad_alloc when there
// is none.
void* Allocate(std::size_t size);
// Gives back storage Allocate answered for the same size.
void Release(void* storage, std::size_t size) noexcept;

// Storage that answers null instead of throwing.
void* AllocateOrNull(std::size_t size) noexcept;

// Gives the system back the pool's room that no node uses yet: the block
// touched ahead and the untouched rest of the current one. For the end of
// a burst of nodes (a file's open), after which the room would stay
// resident for nothing; nodes made later fault their pages in again.
void ReleaseSpareRoom() noexcept;

} // namespace node_pool

// Gives a class (and its subclasses) the pool's storage.
#define VAKO_POOLED_NODE                                                                      \
    static void* operator new(std::size_t size) { return node_pool::Allocate(size); }           \
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept                 \
    {                                                                                           \
        return node_pool::AllocateOrNull(size);                                                 \
    }                                                                                           \
    static void operator delete(void* storage, std::size_t size) noexcept                       \
    {                                                                                           \
        node_pool::Release(storage, size);                                                      \
    }
