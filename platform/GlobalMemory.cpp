#include "platform/GlobalMemory.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

struct GlobalBlock {
    std::vector<unsigned char> bytes;
    int locks = 0;
};

HGLOBAL GlobalAlloc(UINT, SIZE_T size)
{
    // Blocks are always zero-filled: the bytes of a fresh block are never
    // left undefined, with or without GMEM_ZEROINIT.
    auto* block = new (std::nothrow) GlobalBlock;
    if (!block)
        return nullptr;
    try {
        block->bytes.assign(size, 0);
    } catch (const std::bad_alloc&) {
        delete block;
        return nullptr;
    } catch (const std::length_error&) {
        delete block;
        return nullptr;
    }
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    if (!block || block->bytes.empty())
        return nullptr;
    ++block->locks;
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block)
{
    if (!block || block->locks == 0)
        return FALSE;
    --block->locks;
    return block->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL block)
{
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    delete block;
    return nullptr;
}

HGLOBAL GlobalAllocCopy(const void* data, SIZE_T size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return nullptr;
    if (size) {
        void* bytes = GlobalLock(block);
        if (!bytes) {
            GlobalFree(block);
            return nullptr;
        }
        std::memcpy(bytes, data, size);
        GlobalUnlock(block);
    }
    return block;
}

std::vector<BYTE> GlobalBytes(HGLOBAL block)
{
    std::vector<BYTE> bytes;
    const SIZE_T size = block ? GlobalSize(block) : 0;
    if (const void* data = size ? GlobalLock(block) : nullptr) {
        bytes.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
        GlobalUnlock(block);
    }
    return bytes;
}
