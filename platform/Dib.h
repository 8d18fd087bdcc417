// Reading device-independent bitmaps: the header forms (core header, info
// header and its longer versions), colour tables, bit-field masks, 1, 4, 8,
// 16, 24 and 32 bits per pixel, bottom-up and top-down rows.
//
// Every size is checked against the bytes the caller says it holds before
// anything is read, so a malformed bitmap is refused, never read past its
// end. Compressed bitmaps (run-length, JPEG, PNG) are refused as well.
#pragma once

#include "platform/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Decoded pixels: 0xFFRRGGBB, rows top-down without padding.
struct DibImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The shape of a bitmap as its header describes it.
struct DibLayout {
    bool coreHeader = false;    // 12-byte BITMAPCOREHEADER
    DWORD headerSize = 0;
    int width = 0;
    int height = 0;             // number of rows (always positive)
    bool topDown = false;       // the info header's height was negative
    int bitCount = 0;
    DWORD compression = BI_RGB;
    std::uint32_t masks[3] = {}; // red, green, blue (16 and 32 bits per pixel)
    int colorCount = 0;          // colour-table entries
    int colorEntrySize = 4;      // 3 after a core header
    size_t colorTableOffset = 0; // from the start of the header
    size_t bitsOffset = 0;       // pixel rows of a packed bitmap, from its start
    size_t rowBytes = 0;         // each row padded to 32 bits
};

// Checks the header and colour table (and masks) held in the first
// infoSize bytes of info. False for a header size that is not a known form,
// a width or height that is not positive, a depth other than 1, 4, 8, 16,
// 24 or 32, a compression other than none or bit fields (bit fields only at
// 16 and 32 bits), sizes too large to hold, or a colour table that does not
// fit in infoSize.
bool ParseDibHeader(const void* info, size_t infoSize, DibLayout& layout);

// Checks a packed bitmap (header, colour table, rows in one block of size
// bytes): the header as above and all rows present.
bool ParsePackedDib(const void* block, size_t size, DibLayout& layout);

// Decodes rowCount rows starting at firstRow (counted in storage order:
// from the bottom for a bottom-up bitmap, from the top for a top-down one)
// from bits, which holds bitsSize bytes beginning with row firstRow. The
// image receives the rows top-down. False when the bits are too short or
// the rows lie outside the bitmap.
bool DecodeDibRows(const DibLayout& layout, const void* info, const void* bits, size_t bitsSize,
                   int firstRow, int rowCount, DibImage& image);

// Decodes a whole packed bitmap; false when it is malformed.
bool DecodePackedDib(const void* block, size_t size, DibImage& image);
