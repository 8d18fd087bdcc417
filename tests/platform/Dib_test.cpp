#include "platform/CDC.h"
#include "platform/Dib.h"
#include "platform/RecordingDCBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                        kBlack = 0xFF000000;

void Put16(std::vector<BYTE>& b, unsigned v)
{
    b.push_back(BYTE(v));
    b.push_back(BYTE(v >> 8));
}

void Put32(std::vector<BYTE>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(BYTE(v >> (8 * i)));
}

struct DibSpec {
    DWORD headerSize = 40;
    LONG width = 2;
    LONG height = 2;          // negative: top-down
    WORD bitCount = 24;
    DWORD compression = BI_RGB;
    DWORD clrUsed = 0;
    std::vector<std::uint32_t> palette; // 0xRRGGBB
    std::vector<std::uint32_t> masks;   // written after the 40-byte header or inside a longer one
    std::vector<std::vector<BYTE>> rows; // in storage order, unpadded
};

std::vector<BYTE> Build(const DibSpec& s)
{
    std::vector<BYTE> b;
    if (s.headerSize == 12) {
        Put32(b, 12);
        Put16(b, unsigned(s.width));
        Put16(b, unsigned(s.height));
        Put16(b, 1);
        Put16(b, s.bitCount);
        for (std::uint32_t c : s.palette) {
            b.push_back(BYTE(c));
            b.push_back(BYTE(c >> 8));
            b.push_back(BYTE(c >> 16));
        }
    } else {
        Put32(b, s.headerSize);
        Put32(b, std::uint32_t(s.width));
        Put32(b, std::uint32_t(s.height));
        Put16(b, 1);
        Put16(b, s.bitCount);
        Put32(b, s.compression);
        Put32(b, 0);
        Put32(b, 2835);
        Put32(b, 2835);
        Put32(b, s.clrUsed);
        Put32(b, 0);
        size_t extra = s.headerSize - 40;
        for (std::uint32_t m : s.masks) {
            Put32(b, m);
            if (extra >= 4)
                extra -= 4;
        }
        if (s.headerSize > 40)
            b.insert(b.end(), extra, 0);
        for (std::uint32_t c : s.palette)
            Put32(b, c);
    }
    for (const auto& row : s.rows) {
        // Each row padded to a multiple of four bytes.
        b.insert(b.end(), row.begin(), row.end());
        b.insert(b.end(), (row.size() + 3) / 4 * 4 - row.size(), 0);
    }
    return b;
}

} // namespace

TEST(DibDecoding, EveryDepthAndHeaderFormDecodesTopDown)
{
    struct Case {
        const char* name;
        DibSpec spec;
        std::vector<std::uint32_t> expected; // top-down
    } cases[] = {
        {"1 bit, bottom-up",
         {40, 2, 2, 1, BI_RGB, 0, {0xFF0000, 0x0000FF}, {}, {{0x80}, {0x40}}},
         {kRed, kBlue, kBlue, kRed}},
        {"4 bits",
         {40, 2, 1, 4, BI_RGB, 0, {0, 0, 0, 0x00FF00, 0, 0, 0, 0, 0, 0, 0xFFFFFF, 0, 0, 0, 0, 0}, {}, {{0x3A}}},
         {kGreen, kWhite}},
        {"8 bits, short table: an index past it draws black",
         {40, 2, 1, 8, BI_RGB, 2, {0xFF0000, 0x00FF00}, {}, {{1, 5}}},
         {kGreen, kBlack}},
        {"16 bits, 5-5-5",
         {40, 3, 1, 16, BI_RGB, 0, {}, {}, {{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}}},
         {kRed, kGreen, kBlue}},
        {"16 bits, 5-6-5 bit fields",
         {40, 3, 1, 16, BI_BITFIELDS, 0, {}, {0xF800, 0x07E0, 0x001F}, {{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}}},
         {kRed, kGreen, kBlue}},
        {"24 bits, padded rows",
         {40, 1, 2, 24, BI_RGB, 0, {}, {}, {{0xFF, 0, 0}, {0, 0, 0xFF}}},
         {kRed, kBlue}},
        {"32 bits",
         {40, 2, 1, 32, BI_RGB, 0, {}, {}, {{0, 0xFF, 0, 0x55, 0xFF, 0xFF, 0xFF, 0}}},
         {kGreen, kWhite}},
        {"32 bits, bit fields with red in the low byte",
         {40, 1, 1, 32, BI_BITFIELDS, 0, {}, {0x000000FF, 0x0000FF00, 0x00FF0000}, {{0xFF, 0, 0, 0}}},
         {kRed}},
        {"top-down rows",
         {40, 1, -2, 24, BI_RGB, 0, {}, {}, {{0xFF, 0, 0}, {0, 0, 0xFF}}},
         {kBlue, kRed}},
        {"core header with three-byte palette",
         {12, 2, 1, 8, BI_RGB, 0, std::vector<std::uint32_t>(256, 0xFFFFFF), {}, {{0, 1}}},
         {kWhite, kWhite}},
        {"version 5 header with masks inside",
         {124, 1, 1, 16, BI_BITFIELDS, 0, {}, {0xF800, 0x07E0, 0x001F}, {{0x1F, 0x00}}},
         {kBlue}},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> block = Build(c.spec);
        DibImage image;
        ASSERT_TRUE(DecodePackedDib(block.data(), block.size(), image)) << c.name;
        EXPECT_EQ(image.width, c.spec.width) << c.name;
        EXPECT_EQ(image.height, c.spec.height < 0 ? -c.spec.height : c.spec.height) << c.name;
        EXPECT_EQ(image.pixels, c.expected) << c.name;
    }
}

TEST(DibDecoding, MalformedBitmapsAreRefused)
{
    const DibSpec good{40, 2, 2, 24, BI_RGB, 0, {}, {}, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}};
    struct Case {
        const char* name;
        std::vector<BYTE> block;
    };
    auto with = [&](auto change) {
        DibSpec s = good;
        change(s);
        return Build(s);
    };
    std::vector<BYTE> shortRows = Build(good);
    shortRows.pop_back();
    std::vector<BYTE> headerOnly = Build(good);
    headerOnly.resize(30);
    std::vector<BYTE> masksMissing = with([](DibSpec& s) {
        s.bitCount = 16;
        s.compression = BI_BITFIELDS;
        s.rows.clear();
    });
    masksMissing.resize(44);
    const Case cases[] = {
        {"rows shorter than the header says", shortRows},
        {"block shorter than its header", headerOnly},
        {"colour table past the block", with([](DibSpec& s) { s.bitCount = 8; s.clrUsed = 1000; s.rows = {{0, 0, 0, 0}}; })},
        {"zero width", with([](DibSpec& s) { s.width = 0; })},
        {"negative width", with([](DibSpec& s) { s.width = -2; })},
        {"zero height", with([](DibSpec& s) { s.height = 0; })},
        {"unknown header size", with([](DibSpec& s) { s.headerSize = 20; })},
        {"run-length compression", with([](DibSpec& s) { s.bitCount = 8; s.compression = BI_RLE8; })},
        {"bit fields at 24 bits", with([](DibSpec& s) { s.compression = BI_BITFIELDS; s.masks = {1, 2, 4}; })},
        {"unsupported depth", with([](DibSpec& s) { s.bitCount = 7; })},
        {"masks cut off", masksMissing},
        {"too large to hold", with([](DibSpec& s) { s.width = 100000; s.height = 100000; })},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        DibImage image;
        EXPECT_FALSE(DecodePackedDib(c.block.data(), c.block.size(), image)) << c.name;
    }
}

TEST(DibDrawingCalls, PixelDataShorterThanTheScanLinesIsNotDrawn)
{
    CDC dc(std::make_unique<RecordingDCBackend>());
    auto& log = *static_cast<RecordingDCBackend*>(dc.GetBackend());
    const DibSpec spec{40, 2, 3, 24, BI_RGB, 0, {}, {}, {{0, 0, 0xFF, 0, 0, 0xFF}, {0, 0xFF, 0, 0, 0xFF, 0}, {0xFF, 0, 0, 0xFF, 0, 0}}};
    const std::vector<BYTE> block = Build(spec);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block.data());
    const BYTE* bits = block.data() + 40;
    const size_t bitsBytes = block.size() - 40;

    EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 2, 3, 0, 0, 0, 3, bits, info, DIB_RGB_COLORS, 40, bitsBytes - 1), 0);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 6, 0, 0, 2, 3, bits, info, DIB_RGB_COLORS, SRCCOPY, 40, bitsBytes - 1), 0);
    EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 2, 3, 0, 0, 0, 3, bits, info, DIB_RGB_COLORS, 39, bitsBytes), 0);
    EXPECT_TRUE(log.Calls().empty());

    // One row of the bottom-up bitmap: its middle row, drawn at (5, 7).
    // Only that row is decoded, so the rows above it need not be there.
    const size_t rowBytes = 8;
    ASSERT_EQ(dc.SetDIBitsToDevice(5, 7, 2, 1, 0, 1, 0, 3, bits, info, DIB_RGB_COLORS, 40, 2 * rowBytes), 3);
    ASSERT_EQ(dc.StretchDIBits(0, 0, 4, 2, 0, 1, 2, 1, bits, info, DIB_RGB_COLORS, SRCCOPY, 40, 2 * rowBytes), 1);
    for (const RecordedDrawCall& call : log.Calls()) {
        EXPECT_EQ(call.image.height, 1);
        EXPECT_EQ(CRect(call.source), CRect(0, 0, 2, 1));
        EXPECT_EQ(call.image.At(0, 0), kGreen);
    }
    ASSERT_EQ(log.Calls().size(), 2u);
    EXPECT_EQ(CRect(log.Calls()[0].rect), CRect(5, 7, 7, 8));
}
