#include "model/DibDrawing.h"

#include "platform/Dib.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Holds a block locked while the view is in use.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block) : m_block(block), m_data(static_cast<const BYTE*>(GlobalLock(block))) {}
    ~LockedBlock()
    {
        if (m_data)
            GlobalUnlock(m_block);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    const BYTE* Data() const { return m_data; }
    size_t Size() const { return m_data ? GlobalSize(m_block) : 0; }

private:
    HGLOBAL m_block;
    const BYTE* m_data;
};

DWORD ReadDword(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

WORD ReadWord(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

// The header fields straight from the block, or false when the block is too
// short for its header or the header form is unknown.
struct HeaderFields {
    bool core = false;
    LONG width = 0;
    LONG height = 0;
    int bitCount = 0;
    DWORD clrUsed = 0;
    DWORD headerSize = 0;
    size_t blockSize = 0;
};

bool ReadHeader(const LockedBlock& block, HeaderFields& h)
{
    const BYTE* p = block.Data();
    const size_t size = block.Size();
    if (!p || size < 12)
        return false;
    const DWORD headerSize = ReadDword(p);
    h.headerSize = headerSize;
    h.blockSize = size;
    if (headerSize == 12) {
        h.core = true;
        h.width = ReadWord(p + 4);
        h.height = ReadWord(p + 6);
        h.bitCount = ReadWord(p + 10);
        return true;
    }
    if (headerSize < 40 || size < headerSize)
        return false;
    h.width = LONG(ReadDword(p + 4));
    h.height = LONG(ReadDword(p + 8));
    h.bitCount = ReadWord(p + 14);
    h.clrUsed = ReadDword(p + 32);
    return true;
}

int ColorCountOf(const HeaderFields& h)
{
    // A count of used colours larger than the entries the block holds
    // after the header cannot be right: the bitmap has no table to read.
    if (!h.core && h.clrUsed != 0)
        return h.clrUsed <= (h.blockSize - h.headerSize) / sizeof(RGBQUAD) ? int(h.clrUsed) : 0;
    switch (h.bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

} // namespace

int PaintDib(HDC dc, const RECT* dest, HGLOBAL dib, const RECT* source, HPALETTE palette)
{
    if (!dc || !dest || !source || !dib)
        return 0;
    LockedBlock block(dib);
    DibLayout layout;
    if (!ParsePackedDib(block.Data(), block.Size(), layout))
        return 0;

    HPALETTE previous = palette ? SelectPalette(dc, palette, TRUE) : nullptr;
    SetStretchBltMode(dc, COLORONCOLOR);
    const BYTE* bits = block.Data() + layout.bitsOffset;
    const size_t bitsBytes = block.Size() - layout.bitsOffset;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block.Data());
    const int destWidth = dest->right - dest->left, destHeight = dest->bottom - dest->top;
    const int sourceWidth = source->right - source->left, sourceHeight = source->bottom - source->top;
    // The source rectangle counts rows from the top; the drawing calls
    // count them from the bottom of a bottom-up bitmap.
    const int sourceY = layout.topDown ? source->top : layout.height - source->bottom;
    int result;
    if (destWidth == sourceWidth && destHeight == sourceHeight) {
        result = SetDIBitsToDevice(dc, dest->left, dest->top, DWORD(destWidth), DWORD(destHeight), source->left,
                                   sourceY, 0, UINT(layout.height), bits, info, DIB_RGB_COLORS,
                                   layout.bitsOffset, bitsBytes);
    } else {
        result = StretchDIBits(dc, dest->left, dest->top, destWidth, destHeight, source->left, sourceY,
                               sourceWidth, sourceHeight, bits, info, DIB_RGB_COLORS, SRCCOPY, layout.bitsOffset,
                               bitsBytes);
    }
    if (previous)
        SelectPalette(dc, previous, TRUE);
    return result;
}

HPALETTE CreateDibPalette(HGLOBAL dib)
{
    if (!dib)
        return nullptr;
    LockedBlock block(dib);
    DibLayout layout;
    if (!ParseDibHeader(block.Data(), block.Size(), layout) || layout.colorCount == 0)
        return nullptr;
    std::vector<BYTE> work;
    try {
        work.resize(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size_t(layout.colorCount));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(work.data());
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = WORD(layout.colorCount);
    const BYTE* table = block.Data() + layout.colorTableOffset;
    for (int i = 0; i < layout.colorCount; ++i) {
        const BYTE* e = table + size_t(i) * size_t(layout.colorEntrySize);
        logPalette->palPalEntry[i] = PALETTEENTRY{e[2], e[1], e[0], 0};
    }
    return CreatePalette(logPalette);
}

LONG GetDibWidth(HGLOBAL dib)
{
    LockedBlock block(dib);
    HeaderFields h;
    return ReadHeader(block, h) ? h.width : 0;
}

LONG GetDibHeight(HGLOBAL dib)
{
    LockedBlock block(dib);
    HeaderFields h;
    return ReadHeader(block, h) ? h.height : 0;
}

int GetDibColorCount(HGLOBAL dib)
{
    LockedBlock block(dib);
    HeaderFields h;
    return ReadHeader(block, h) ? ColorCountOf(h) : 0;
}

CSize GetDibSize(HGLOBAL dib)
{
    LockedBlock block(dib);
    HeaderFields h;
    if (!ReadHeader(block, h) || h.width < 0 || h.height < 0)
        return CSize(0, 0);
    return CSize(h.width, h.height);
}

HGLOBAL CopyGlobalBlock(HGLOBAL block)
{
    if (!block)
        return nullptr;
    const SIZE_T size = GlobalSize(block);
    HGLOBAL copy = GlobalAlloc(GHND, size);
    if (!copy || size == 0)
        return copy;
    const void* from = GlobalLock(block);
    void* to = GlobalLock(copy);
    if (from && to)
        std::memcpy(to, from, size);
    if (to)
        GlobalUnlock(copy);
    if (from)
        GlobalUnlock(block);
    return copy;
}
