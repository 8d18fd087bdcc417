#include "model/CDrawingResources.h"
#include "platform/CDC.h"
#include "platform/RecordingDCBackend.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DrawingResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenBackendFactory([] { return std::make_unique<RecordingDCBackend>(); });
        GetDrawingResources().Release();
        InitDrawingResources();
    }
    void TearDown() override
    {
        GetDrawingResources().Release();
        SetScreenBackendFactory(nullptr);
    }
};

// The 8 x 8 pattern of a brush as rows of bits, bit 7 leftmost, 1 for white.
std::vector<int> PatternRows(CBrush* brush)
{
    std::vector<int> rows;
    const HBRUSH b = *brush;
    for (int y = 0; y < 8; ++y) {
        int row = 0;
        for (int x = 0; x < 8; ++x)
            row = (row << 1) | ((b->pattern[size_t(y) * 8 + x] & 0xFFFFFF) ? 1 : 0);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST_F(DrawingResources, PensAndBrushesByColour)
{
    LOGPEN pen{};
    GetSolidPen(RGB(255, 255, 255))->GetLogPen(&pen);
    EXPECT_EQ(pen.lopnColor, RGB(255, 255, 255));
    EXPECT_EQ(pen.lopnStyle, PS_SOLID);
    EXPECT_EQ(pen.lopnWidth.x, 1);
    // A colour outside the table gets the black pen.
    EXPECT_EQ(GetSolidPen(RGB(1, 2, 3)), GetSolidPen(RGB(0, 0, 0)));
    EXPECT_EQ(GetColorTableIndex(RGB(0, 128, 128)), 14);
    EXPECT_EQ(GetColorTableIndex(RGB(1, 2, 3)), 0);

    struct Case {
        CPen* pen;
        UINT style;
    } cases[] = {{GetDotPen(RGB(255, 0, 0)), PS_DOT},
                 {GetDashPen(RGB(255, 0, 0)), PS_DASH},
                 {GetDashDotPen(RGB(255, 0, 0)), PS_DASHDOT},
                 {GetDashDotDotPen(RGB(255, 0, 0)), PS_DASHDOTDOT}};
    for (const Case& c : cases) {
        c.pen->GetLogPen(&pen);
        EXPECT_EQ(pen.lopnStyle, c.style);
        EXPECT_EQ(pen.lopnColor, RGB(255, 0, 0));
    }
    LOGBRUSH brush{};
    GetSolidBrush(RGB(0, 0, 128))->GetLogBrush(&brush);
    EXPECT_EQ(brush.lbColor, RGB(0, 0, 128));
    GetSolidBrush(RGB(9, 9, 9))->GetLogBrush(&brush);
    EXPECT_EQ(brush.lbColor, RGB(0, 0, 0));
}

TEST_F(DrawingResources, ShadingAndHalftonePatterns)
{
    EXPECT_EQ(GetShadingPatternBrush(6), nullptr);
    EXPECT_EQ(GetShadingPatternBrush(-1), nullptr);
    struct Case {
        int type;
        std::vector<int> rows;
    } cases[] = {
        {0, {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00}},
        {1, {0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB}},
        {2, {0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD}}, // the pattern of resource 358
        {3, {0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB}}, // the pattern of resource 357
        {4, {0xBB, 0xBB, 0xBB, 0x00, 0xBB, 0xBB, 0xBB, 0x00}},
        {5, {0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB}},
    };
    for (const Case& c : cases) {
        CBrush* brush = GetShadingPatternBrush(c.type);
        ASSERT_NE(brush, nullptr);
        EXPECT_TRUE(HBRUSH(*brush)->monochromePattern);
        EXPECT_EQ(PatternRows(brush), c.rows) << c.type;
    }
    EXPECT_EQ(PatternRows(GetHalftoneBrush()),
              (std::vector<int>{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}));
}

TEST_F(DrawingResources, MadeOnceWithTheGuiFontAndTheFontList)
{
    LOGFONTA gui{};
    GetGuiLogFont(&gui);
    EXPECT_EQ(std::string(gui.lfFaceName), "ＭＳ Ｐゴシック");
    EXPECT_GT(GetInstalledFontCount(), 0);

    const HGDIOBJ pen = GetSolidPen(0)->GetSafeHandle();
    const HGDIOBJ shading = GetShadingPatternBrush(3)->GetSafeHandle();
    const int fonts = GetInstalledFontCount();
    InitDrawingResources();
    EXPECT_EQ(GetSolidPen(0)->GetSafeHandle(), pen);
    EXPECT_EQ(GetShadingPatternBrush(3)->GetSafeHandle(), shading);
    EXPECT_EQ(GetInstalledFontCount(), fonts);
}

TEST(DrawingResourcesWithoutScreen, FontListStaysEmpty)
{
    SetScreenBackendFactory(nullptr);
    GetDrawingResources().Release();
    InitDrawingResources();
    EXPECT_TRUE(GetDrawingResources().IsInitialized());
    EXPECT_EQ(GetInstalledFontCount(), 0);
    EXPECT_NE(GetSolidPen(0)->GetSafeHandle(), nullptr);
    GetDrawingResources().Release();
}
