#include "model/DibDrawing.h"
#include "platform/RecordingDCBackend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace dib_drawing_tests {

namespace {

// A packed bitmap in a global block: 40-byte header, colour table, rows.
HGLOBAL MakeDib(LONG width, LONG height, WORD bits, const std::vector<RGBQUAD>& colors,
                const std::vector<BYTE>& rows, DWORD clrUsed = 0, DWORD compression = BI_RGB,
                const std::vector<DWORD>& masks = {})
{
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    h.biClrUsed = clrUsed;
    const size_t size = 40 + masks.size() * 4 + colors.size() * 4 + rows.size();
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(p, &h, 40);
    p += 40;
    for (DWORD m : masks) {
        std::memcpy(p, &m, 4);
        p += 4;
    }
    for (const RGBQUAD& q : colors) {
        std::memcpy(p, &q, 4);
        p += 4;
    }
    if (!rows.empty())
        std::memcpy(p, rows.data(), rows.size());
    GlobalUnlock(block);
    return block;
}

struct RecordingDC {
    RecordingDC() : dc(std::make_unique<RecordingDCBackend>()) {}
    RecordingDCBackend& Log() { return *static_cast<RecordingDCBackend*>(dc.GetBackend()); }
    CDC dc;
};

// 2 x 3 pixels, 24 bits: bottom row red, middle green, top blue.
HGLOBAL ThreeRows()
{
    return MakeDib(2, 3, 24, {},
                   {0, 0, 0xFF, 0, 0, 0xFF, 0, 0,   // red
                    0, 0xFF, 0, 0, 0xFF, 0, 0, 0,   // green
                    0xFF, 0, 0, 0xFF, 0, 0, 0, 0}); // blue
}

} // namespace

TEST(PaintDib, EqualSizesDrawUnscaledFromTheRowsCountedFromTheTop)
{
    RecordingDC r;
    HGLOBAL dib = ThreeRows();
    const CRect dest(10, 20, 12, 21), source(0, 1, 2, 2); // the middle row
    EXPECT_EQ(PaintDib(&r.dc, &dest, dib, &source, nullptr), 3);
    EXPECT_EQ(r.dc.GetStretchBltMode(), COLORONCOLOR);
    const RecordedDrawCall& call = r.Log().Calls().at(0);
    EXPECT_EQ(CRect(call.rect), dest);
    EXPECT_EQ(call.image.At(call.source.left, call.source.top), 0xFF00FF00u);
    GlobalFree(dib);
}

TEST(PaintDib, DifferentSizesStretchAndThePaletteIsSelectedForTheCall)
{
    RecordingDC r;
    HGLOBAL dib = MakeDib(2, 1, 8, {{0, 0, 255, 0}, {255, 0, 0, 0}}, {1, 0, 0, 0}, 2);
    HPALETTE palette = CreateDibPalette(dib);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[2]{};
    ASSERT_EQ(GetPaletteEntries(palette, 0, 2, entries), 2u);
    EXPECT_EQ(entries[0].peRed, 255);
    EXPECT_EQ(entries[1].peBlue, 255);

    const CRect dest(0, 0, 20, 10), source(0, 0, 2, 1);
    EXPECT_EQ(PaintDib(&r.dc, &dest, dib, &source, palette), 1);
    const RecordedDrawCall& call = r.Log().Calls().at(0);
    EXPECT_EQ(call.op, "DrawImage");
    EXPECT_EQ(CRect(call.rect), dest);
    EXPECT_EQ(call.image.pixels, (std::vector<std::uint32_t>{0xFF0000FF, 0xFFFF0000}));
    EXPECT_EQ(GetDibColorCount(dib), 2);
    // The device context's own palette is back.
    EXPECT_EQ(r.dc.SelectPalette(palette, FALSE), GetStockObject(DEFAULT_PALETTE));
    r.dc.SelectPalette(AsPalette(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(palette);
    GlobalFree(dib);
}

TEST(PaintDib, BitFieldMasksAndTopDownRowsDrawRight)
{
    RecordingDC r;
    // 16 bits, 5-6-5 masks after the header: the pixels must not start at
    // the masks.
    HGLOBAL masked = MakeDib(1, 1, 16, {}, {0x00, 0xF8, 0, 0}, 0, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F});
    // Top-down: the first stored row is the top one.
    HGLOBAL topDown = MakeDib(1, -2, 24, {}, {0xFF, 0, 0, 0, 0, 0, 0xFF, 0});
    const CRect one(0, 0, 1, 1);
    EXPECT_GT(PaintDib(&r.dc, &one, masked, &one, nullptr), 0);
    EXPECT_EQ(r.Log().Calls().at(0).image.pixels.at(0), 0xFFFF0000u);
    EXPECT_EQ(GetDibSize(topDown), CSize(0, 0)) << "a negative height";
    EXPECT_EQ(GetDibHeight(topDown), -2);
    EXPECT_GT(PaintDib(&r.dc, &one, topDown, &one, nullptr), 0);
    const RecordedDrawCall& call = r.Log().Calls().at(1);
    EXPECT_EQ(call.image.At(call.source.left, call.source.top), 0xFF0000FFu);
    GlobalFree(masked);
    GlobalFree(topDown);
}

TEST(PaintDib, MalformedOrMissingBitmapsDrawNothing)
{
    RecordingDC r;
    const CRect rect(0, 0, 2, 3);
    EXPECT_EQ(PaintDib(&r.dc, &rect, nullptr, &rect, nullptr), 0);
    // The header says three rows of 8 bytes; the block holds fewer.
    HGLOBAL cut = MakeDib(2, 3, 24, {}, std::vector<BYTE>(20, 0));
    EXPECT_EQ(PaintDib(&r.dc, &rect, cut, &rect, nullptr), 0);
    EXPECT_EQ(CreateDibPalette(cut), nullptr); // no colour table at 24 bits
    HGLOBAL tiny = GlobalAlloc(GHND, 6);
    EXPECT_EQ(PaintDib(&r.dc, &rect, tiny, &rect, nullptr), 0);
    EXPECT_EQ(GetDibSize(tiny), CSize(0, 0));
    EXPECT_EQ(GetDibWidth(tiny), 0);
    EXPECT_EQ(CreateDibPalette(tiny), nullptr);
    HGLOBAL empty = GlobalAlloc(GHND, 0);
    EXPECT_EQ(GetDibSize(empty), CSize(0, 0));
    EXPECT_TRUE(r.Log().Calls().empty());
    GlobalFree(cut);
    GlobalFree(tiny);
    GlobalFree(empty);
}

TEST(DibFunctions, ColourCountsAndSizes)
{
    struct Case {
        WORD bits;
        DWORD clrUsed;
        int count;
    } cases[] = {{1, 0, 2}, {4, 0, 16}, {8, 0, 256}, {8, 17, 17}, {24, 0, 0}, {32, 0, 0}, {24, 3, 3}};
    for (const Case& c : cases) {
        HGLOBAL dib = MakeDib(1, 1, c.bits, std::vector<RGBQUAD>(size_t(c.clrUsed ? c.clrUsed : (c.bits <= 8 ? 1 << c.bits : 0))),
                              std::vector<BYTE>(4, 0), c.clrUsed);
        EXPECT_EQ(GetDibColorCount(dib), c.count) << c.bits << "/" << c.clrUsed;
        HPALETTE palette = CreateDibPalette(dib);
        EXPECT_EQ(palette != nullptr, c.count > 0) << c.bits;
        DeleteObject(palette);
        GlobalFree(dib);
    }
    HGLOBAL wide = MakeDib(-3, 2, 24, {}, {});
    EXPECT_EQ(GetDibSize(wide), CSize(0, 0));
    EXPECT_EQ(GetDibWidth(wide), -3);
    GlobalFree(wide);
    // A height of 0 is no negative value: the size is what the header holds.
    HGLOBAL flat = MakeDib(3, 0, 24, {}, {});
    EXPECT_EQ(GetDibSize(flat), CSize(3, 0));
    GlobalFree(flat);

    // Counts of used colours the block cannot hold: never negative, never
    // more entries than are there.
    for (DWORD clrUsed : {DWORD(0xFFFFFFFF), DWORD(0x80000000), DWORD(2)}) {
        HGLOBAL dib = MakeDib(1, 1, 8, {RGBQUAD{}}, std::vector<BYTE>(0), clrUsed);
        EXPECT_EQ(GetDibColorCount(dib), 0) << clrUsed;
        GlobalFree(dib);
    }
}

TEST(DibFunctions, CopyGlobalBlockDuplicatesTheBytes)
{
    EXPECT_EQ(CopyGlobalBlock(nullptr), nullptr);
    HGLOBAL dib = ThreeRows();
    HGLOBAL copy = CopyGlobalBlock(dib);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(GlobalSize(copy), GlobalSize(dib));
    EXPECT_EQ(std::memcmp(GlobalLock(copy), GlobalLock(dib), GlobalSize(dib)), 0);
    GlobalUnlock(copy);
    GlobalUnlock(dib);
    EXPECT_NE(copy, dib);
    GlobalFree(copy);
    GlobalFree(dib);
}

} // namespace dib_drawing_tests
