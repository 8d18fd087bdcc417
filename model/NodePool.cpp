#include "model/NodePool.h"
#include "model/NodePoolStats.h"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define VAKO_NODE_POOL_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VAKO_NODE_POOL_CHECKED 1
#endif
#endif

namespace node_pool {

#ifdef VAKO_NODE_POOL_CHECKED

void* Allocate(std::size_t size) { return ::operator new(size); }
void Release(void* storage, std::size_t) noexcept { ::operator delete(storage); }
std::size_t BytesInUse() { return 0; }
void ReleaseSpareRoom() noexcept {}

#else

namespace {

constexpr std::size_t kGrain = 16;          // sizes are rounded up to this
constexpr std::size_t kLargestPooled = 1024; // larger objects use the general heap
constexpr std::size_t kClasses = kLargestPooled / kGrain;
constexpr std::size_t kBlockBytes = std::size_t(2) << 20; // one huge page

struct FreeSlot {
    FreeSlot* next;
};

class Pool {
public:
    void* Take(std::size_t size)
    {
        const std::size_t cls = (size + kGrain - 1) / kGrain - 1;
        const std::size_t bytes = (cls + 1) * kGrain;
        std::lock_guard<std::mutex> lock(m_mutex);
        void* storage = m_free[cls];
        if (storage) {
            m_free[cls] = m_free[cls]->next;
        } else {
            if (m_left < bytes)
                NewBlock();
            storage = m_next;
            m_next += bytes;
            m_left -= bytes;
        }
        m_inUse += bytes;
        return storage;
    }

    void Give(void* storage, std::size_t size) noexcept
    {
        const std::size_t cls = (size + kGrain - 1) / kGrain - 1;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_inUse -= (cls + 1) * kGrain;
        auto* slot = static_cast<FreeSlot*>(storage);
        slot->next = m_free[cls];
        m_free[cls] = slot;
    }

private:
    // The rest of the current block is dropped: less than the largest
    // pooled object.
    void NewBlock()
    {
        char* block = m_ready.exchange(nullptr);
        if (!block)
            block = MapBlock(m_blocks > 0);
        if (!block)
            throw std::bad_alloc();
        m_next = block;
        m_left = kBlockBytes;
        // A worksheet that fits one block (the empty one of a new window)
        // gets no second block it would never use.
        if (++m_blocks > 1)
            PrepareBlockAhead();
    }

    // The kernel clears every fresh page on its first touch, which is most
    // of the cost of a node made while a file opens: the next block is
    // mapped and touched on another thread while this one fills. The pool
    // never waits for that thread: when its block is not ready (a busy
    // machine, a process forked from the one that started it) the pool maps
    // one itself, and the thread's block serves the time after.
    void PrepareBlockAhead()
    {
        if (m_preparing.exchange(true))
            return;
        try {
            std::thread([this] {
                char* next = MapBlock(true);
                if (next)
                    Touch(next);
                m_ready.store(next);
                m_preparing.store(false);
            }).detach();
        } catch (const std::system_error&) {
            m_preparing.store(false);
        }
    }

    // Mapped apart from the general heap, aligned to the block size (twice
    // the size mapped, the rest unmapped again), so that the system may
    // back it with huge pages where it gives them on request: one fault per
    // 2 MiB instead of one per 4 KiB. The first block is not asked for them:
    // a new window's empty worksheet touches a few of its small pages, where
    // a huge page would hold 2 MiB from the start. Null when there is no
    // memory.
    static char* MapBlock(bool hugePages)
    {
        void* mapped = mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        char* start = static_cast<char*>(mapped);
        char* block = start + (kBlockBytes - reinterpret_cast<std::uintptr_t>(start) % kBlockBytes) % kBlockBytes;
        if (block > start)
            munmap(start, static_cast<std::size_t>(block - start));
        if (char* end = block + kBlockBytes; end < start + 2 * kBlockBytes)
            munmap(end, static_cast<std::size_t>(start + 2 * kBlockBytes - end));
        if (hugePages)
            madvise(block, kBlockBytes, MADV_HUGEPAGE);
        return block;
    }

    // Faults every page of a block in (one huge page, or each small page).
    static void Touch(char* block)
    {
        constexpr std::size_t kPage = 4096;
        for (std::size_t offset = 0; offset < kBlockBytes; offset += kPage)
            static_cast<volatile char*>(block)[offset] = 0;
    }

public:
    std::size_t InUse()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_inUse;
    }

    // The block ready ahead is unmapped; the whole pages of the current
    // block past the next node are dropped (they read as zero when touched
    // again, and no node stands in them). A block still being prepared
    // arrives later and stays ready.
    void ReleaseSpare() noexcept
    {
        if (char* ready = m_ready.exchange(nullptr))
            munmap(ready, kBlockBytes);
        std::lock_guard<std::mutex> lock(m_mutex);
        constexpr std::uintptr_t kPage = 4096;
        const auto next = reinterpret_cast<std::uintptr_t>(m_next);
        const std::uintptr_t from = (next + kPage - 1) & ~(kPage - 1);
        const std::uintptr_t end = next + m_left;
        if (m_next && end > from) {
            // The kernel's huge-page collapser fills a block asked for huge
            // pages whole again when one small page of it is left; the room
            // given back stays out of huge pages so it stays given back.
            madvise(reinterpret_cast<void*>(from), end - from, MADV_NOHUGEPAGE);
            madvise(reinterpret_cast<void*>(from), end - from, MADV_DONTNEED);
        }
    }

private:

    std::mutex m_mutex;
    std::array<FreeSlot*, kClasses> m_free{};
    char* m_next = nullptr;
    std::size_t m_left = 0;
    std::atomic<char*> m_ready{nullptr};  // a block touched ahead, not yet in use
    std::atomic<bool> m_preparing{false}; // a thread is touching the next block
    std::size_t m_blocks = 0;             // blocks taken into use
    std::size_t m_inUse = 0; // bytes of the objects handed out and not given back
};

Pool& ThePool()
{
    // Never destroyed: nodes may be freed by destructors of static objects.
    static Pool* pool = new Pool;
    return *pool;
}

} // namespace

void* Allocate(std::size_t size)
{
    if (size == 0 || size > kLargestPooled)
        return ::operator new(size);
    return ThePool().Take(size);
}

std::size_t BytesInUse() { return ThePool().InUse(); }

void ReleaseSpareRoom() noexcept { ThePool().ReleaseSpare(); }

void Release(void* storage, std::size_t size) noexcept
{
    if (!storage)
        return;
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(storage);
        return;
    }
    ThePool().Give(storage, size);
}

#endif

void* AllocateOrNull(std::size_t size) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

} // namespace node_pool
