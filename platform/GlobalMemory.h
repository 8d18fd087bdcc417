// Global memory blocks: the movable memory in which pictures (packed
// device-independent bitmaps) and clipboard data are held.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <vector>

struct GlobalBlock;
typedef GlobalBlock* HGLOBAL;
typedef std::size_t SIZE_T;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A new block of size bytes, zero-filled with GMEM_ZEROINIT; null when the
// memory cannot be had. A block of size 0 exists but cannot be locked.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T size);
// The block's bytes; null for a null or empty block. Locks nest.
void* GlobalLock(HGLOBAL block);
// Returns nonzero while the block is still locked.
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Frees the block; returns null on success, the handle otherwise.
HGLOBAL GlobalFree(HGLOBAL block);

// A new movable block holding a copy of size bytes; null when the memory
// cannot be had.
HGLOBAL GlobalAllocCopy(const void* data, SIZE_T size);
// A copy of the block's bytes; empty for a null or empty block.
std::vector<BYTE> GlobalBytes(HGLOBAL block);
