#include "platform/Dib.h"

#include <cstring>
#include <new>

namespace {

constexpr size_t kMaxPixels = size_t(1) << 28;

DWORD ReadDword(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

WORD ReadWord(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

bool IsInfoHeaderSize(DWORD size)
{
    // BITMAPINFOHEADER, the V2 and V3 forms with masks, BITMAPV4HEADER and
    // BITMAPV5HEADER all begin with the 40-byte info header.
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool IsSupportedDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
};

Channel MakeChannel(std::uint32_t mask)
{
    Channel c;
    c.mask = mask;
    if (mask == 0)
        return c;
    while (!(mask & 1)) {
        mask >>= 1;
        ++c.shift;
    }
    c.max = mask;
    return c;
}

BYTE Extract(const Channel& c, std::uint32_t value)
{
    if (c.max == 0)
        return 0;
    const std::uint64_t v = (value & c.mask) >> c.shift;
    return BYTE((v * 255 + c.max / 2) / c.max);
}

bool ParseCore(const BYTE* p, size_t infoSize, DibLayout& layout)
{
    if (infoSize < 12)
        return false;
    layout.coreHeader = true;
    layout.width = ReadWord(p + 4);
    layout.height = ReadWord(p + 6);
    layout.bitCount = ReadWord(p + 10);
    layout.compression = BI_RGB;
    layout.colorEntrySize = 3;
    if (layout.bitCount == 16 || layout.bitCount == 32)
        return false; // the core form has no 16- or 32-bit pixels
    layout.colorCount = layout.bitCount <= 8 ? (1 << layout.bitCount) : 0;
    layout.colorTableOffset = 12;
    return true;
}

bool ParseInfo(const BYTE* p, size_t infoSize, DibLayout& layout)
{
    if (infoSize < layout.headerSize)
        return false;
    const std::int32_t width = std::int32_t(ReadDword(p + 4));
    const std::int32_t height = std::int32_t(ReadDword(p + 8));
    layout.bitCount = ReadWord(p + 14);
    layout.compression = ReadDword(p + 16);
    const DWORD clrUsed = ReadDword(p + 32);
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    layout.width = width;
    layout.topDown = height < 0;
    layout.height = height < 0 ? -height : height;
    size_t offset = layout.headerSize;
    if (layout.compression == BI_BITFIELDS) {
        if (layout.bitCount != 16 && layout.bitCount != 32)
            return false;
        const BYTE* masks = p + 40;
        if (layout.headerSize == 40) {
            // The three masks follow the 40-byte header.
            if (infoSize < 52)
                return false;
            offset += 12;
        }
        layout.masks[0] = ReadDword(masks);
        layout.masks[1] = ReadDword(masks + 4);
        layout.masks[2] = ReadDword(masks + 8);
    } else if (layout.compression == BI_RGB) {
        if (layout.bitCount == 16) {
            layout.masks[0] = 0x7C00;
            layout.masks[1] = 0x03E0;
            layout.masks[2] = 0x001F;
        } else if (layout.bitCount == 32) {
            layout.masks[0] = 0x00FF0000;
            layout.masks[1] = 0x0000FF00;
            layout.masks[2] = 0x000000FF;
        }
    } else {
        return false; // run-length, JPEG and PNG bitmaps are not drawn
    }
    if (clrUsed > 0xFFFF)
        return false;
    layout.colorCount = clrUsed != 0 ? int(clrUsed) : (layout.bitCount <= 8 ? (1 << layout.bitCount) : 0);
    layout.colorEntrySize = 4;
    layout.colorTableOffset = offset;
    return true;
}

std::uint32_t PaletteColor(const DibLayout& layout, const BYTE* info, unsigned index)
{
    if (index >= unsigned(layout.colorCount))
        return 0xFF000000u; // an index outside the table draws black
    const BYTE* e = info + layout.colorTableOffset + size_t(index) * size_t(layout.colorEntrySize);
    return 0xFF000000u | (std::uint32_t(e[2]) << 16) | (std::uint32_t(e[1]) << 8) | e[0];
}

void DecodeRow(const DibLayout& layout, const BYTE* info, const BYTE* row, std::uint32_t* out,
               const Channel* channels)
{
    const int w = layout.width;
    switch (layout.bitCount) {
    case 1:
        for (int x = 0; x < w; ++x)
            out[x] = PaletteColor(layout, info, (row[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case 4:
        for (int x = 0; x < w; ++x)
            out[x] = PaletteColor(layout, info, (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
        break;
    case 8:
        for (int x = 0; x < w; ++x)
            out[x] = PaletteColor(layout, info, row[x]);
        break;
    case 16:
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = ReadWord(row + 2 * x);
            out[x] = 0xFF000000u | (std::uint32_t(Extract(channels[0], v)) << 16) |
                     (std::uint32_t(Extract(channels[1], v)) << 8) | Extract(channels[2], v);
        }
        break;
    case 24:
        for (int x = 0; x < w; ++x) {
            const BYTE* p = row + 3 * x;
            out[x] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        }
        break;
    case 32:
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = ReadDword(row + 4 * x);
            out[x] = 0xFF000000u | (std::uint32_t(Extract(channels[0], v)) << 16) |
                     (std::uint32_t(Extract(channels[1], v)) << 8) | Extract(channels[2], v);
        }
        break;
    }
}

} // namespace

bool ParseDibHeader(const void* info, size_t infoSize, DibLayout& layout)
{
    layout = DibLayout{};
    if (!info || infoSize < 4)
        return false;
    const BYTE* p = static_cast<const BYTE*>(info);
    layout.headerSize = ReadDword(p);
    bool ok = false;
    if (layout.headerSize == 12)
        ok = ParseCore(p, infoSize, layout);
    else if (IsInfoHeaderSize(layout.headerSize))
        ok = ParseInfo(p, infoSize, layout);
    if (!ok || layout.width <= 0 || layout.height <= 0 || !IsSupportedDepth(layout.bitCount))
        return false;
    if (size_t(layout.width) * size_t(layout.height) > kMaxPixels)
        return false;
    const size_t tableBytes = size_t(layout.colorCount) * size_t(layout.colorEntrySize);
    if (layout.colorTableOffset + tableBytes > infoSize)
        return false;
    layout.bitsOffset = layout.colorTableOffset + tableBytes;
    layout.rowBytes = ((size_t(layout.width) * size_t(layout.bitCount) + 31) / 32) * 4;
    return true;
}

bool ParsePackedDib(const void* block, size_t size, DibLayout& layout)
{
    if (!ParseDibHeader(block, size, layout))
        return false;
    const size_t available = size - layout.bitsOffset;
    return layout.rowBytes * size_t(layout.height) <= available;
}

bool DecodeDibRows(const DibLayout& layout, const void* info, const void* bits, size_t bitsSize,
                   int firstRow, int rowCount, DibImage& image)
{
    if (!info || !bits || layout.width <= 0 || firstRow < 0 || rowCount <= 0 ||
        firstRow > layout.height - rowCount)
        return false;
    if (layout.rowBytes * size_t(rowCount) > bitsSize)
        return false;
    try {
        image.pixels.assign(size_t(layout.width) * size_t(rowCount), 0xFF000000u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    image.width = layout.width;
    image.height = rowCount;
    const Channel channels[3] = {MakeChannel(layout.masks[0]), MakeChannel(layout.masks[1]),
                                 MakeChannel(layout.masks[2])};
    const BYTE* infoBytes = static_cast<const BYTE*>(info);
    const BYTE* data = static_cast<const BYTE*>(bits);
    for (int i = 0; i < rowCount; ++i) {
        // Stored row i becomes image row i for a top-down bitmap and the
        // mirrored row for a bottom-up one.
        const int imageRow = layout.topDown ? i : rowCount - 1 - i;
        DecodeRow(layout, infoBytes, data + size_t(i) * layout.rowBytes,
                  image.pixels.data() + size_t(imageRow) * size_t(layout.width), channels);
    }
    return true;
}

bool DecodePackedDib(const void* block, size_t size, DibImage& image)
{
    DibLayout layout;
    if (!ParsePackedDib(block, size, layout))
        return false;
    const BYTE* bits = static_cast<const BYTE*>(block) + layout.bitsOffset;
    return DecodeDibRows(layout, block, bits, size - layout.bitsOffset, 0, layout.height, image);
}
