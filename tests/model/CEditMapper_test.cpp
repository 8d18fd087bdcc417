#include "model/CEditMapper.h"
#include "platform/CDC.h"
#include "platform/RecordingDCBackend.h"

#include <gtest/gtest.h>

namespace {

CEditMapper Mapper(int zoom, bool vertical, int dpi = 96)
{
    CEditMapper m;
    EXPECT_TRUE(m.SetResolution(dpi, dpi, zoom));
    m.SetVertical(vertical);
    return m;
}

} // namespace

TEST(CEditMapper, StartsAt96DpiAnd100Percent)
{
    const CEditMapper m;
    EXPECT_FALSE(m.IsVertical());
    EXPECT_EQ(m.GetZoom(), 100);
    EXPECT_EQ(m.GetDpiX(), 96);
    EXPECT_EQ(m.GetScaleDenominatorX(), 2540);
    EXPECT_EQ(m.GetLimitX(), 0x7FFF);
    EXPECT_EQ(m.GetOrigin(), CPoint(0, 0));
}

TEST(CEditMapper, PointSizeAndFontFigures)
{
    struct Case {
        const char* name;
        int zoom, dpi;
        bool vertical;
        POINT logical, device;
        SIZE logicalSize, deviceSize;
    } cases[] = {
        {"one inch at 100 %", 100, 96, false, {2540, 2540}, {96, 96}, {2540, 100}, {96, 4}},
        {"one inch at 200 %", 200, 96, false, {2540, 0}, {192, 0}, {2540, 2540}, {192, 192}},
        {"50 % on a 600 dpi printer", 50, 600, false, {2540, 5080}, {300, 600}, {254, 0}, {30, 0}},
        {"vertical: down the page is to the left", 100, 96, true, {0, 100}, {-4, 0}, {100, 2540}, {96, 4}},
        {"vertical: along the line is down", 100, 96, true, {100, 0}, {0, 4}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const CEditMapper m = Mapper(c.zoom, c.vertical, c.dpi);
        POINT p = c.logical;
        m.LPtoDP(&p);
        EXPECT_EQ(CPoint(p), CPoint(c.device)) << c.name;
        SIZE s = c.logicalSize;
        m.LSizeToDSize(&s);
        EXPECT_EQ(CSize(s), CSize(c.deviceSize)) << c.name;
    }
}

TEST(CEditMapper, FontSizesAreNotTurned)
{
    for (bool vertical : {false, true}) {
        CEditMapper m = Mapper(100, vertical);
        ASSERT_TRUE(m.SetResolution(96, 192));
        LONG height = -371, width = 100;
        m.LFontSizeToDSize(&height, &width);
        EXPECT_EQ(height, -28); // 10.5 pt at 192 dpi in y
        EXPECT_EQ(width, 4);
    }
}

TEST(CEditMapper, OriginIsSubtractedBeforeScaling)
{
    CEditMapper m = Mapper(100, false);
    m.SetOrigin(1000, 2000);
    POINT p{1000 + 2540, 2000 - 254};
    m.LPtoDP(&p);
    EXPECT_EQ(CPoint(p), CPoint(96, -10));
    m.DPtoLP(&p);
    EXPECT_EQ(CPoint(p), CPoint(1000 + 2540, 2000 - 265)); // up to rounding
}

TEST(CEditMapper, RectanglesComeBackUpToRoundingInBothDirections)
{
    for (bool vertical : {false, true}) {
        for (int zoom : {50, 100, 150, 400}) {
            const CEditMapper m = Mapper(zoom, vertical);
            const CRect logical(1200, 3400, 9100, 5600);
            CRect device = logical;
            m.LRectToDRect(&device);
            EXPECT_LT(device.left, device.right) << zoom << vertical;
            EXPECT_LT(device.top, device.bottom) << zoom << vertical;
            CRect back = device;
            m.DRectToLRect(&back);
            const int tolerance = 2540 * 100 / (96 * zoom) + 1;
            EXPECT_LE(std::abs(back.left - logical.left), tolerance) << zoom << vertical;
            EXPECT_LE(std::abs(back.top - logical.top), tolerance) << zoom << vertical;
            EXPECT_LE(std::abs(back.right - logical.right), tolerance) << zoom << vertical;
            EXPECT_LE(std::abs(back.bottom - logical.bottom), tolerance) << zoom << vertical;
            SIZE size{7900, 2200};
            m.LSizeToDSize(&size);
            m.DSizeToLSize(&size);
            EXPECT_LE(std::abs(size.cx - 7900), tolerance);
            EXPECT_LE(std::abs(size.cy - 2200), tolerance);
        }
    }
    // In vertical writing the logical bottom edge lands on the left.
    const CEditMapper m = Mapper(100, true);
    CRect r(0, 0, 2540, 254);
    m.LRectToDRect(&r);
    EXPECT_EQ(r, CRect(-10, 0, 0, 96));
}

TEST(CEditMapper, UnusableZoomsAndResolutionsAreRefused)
{
    CEditMapper m = Mapper(150, false);
    for (int zoom : {0, -100, 600000}) {
        EXPECT_FALSE(m.SetZoom(zoom)) << zoom;
        EXPECT_EQ(m.GetZoom(), 150);
        EXPECT_EQ(m.GetScaleDenominatorY(), 1693);
    }
    EXPECT_FALSE(m.SetResolution(0, 96));
    EXPECT_FALSE(m.SetResolution(96, 96, -5));
    EXPECT_EQ(m.GetDpiX(), 96);
    POINT p{2540, 2540};
    m.LPtoDP(&p);
    EXPECT_EQ(CPoint(p), CPoint(144, 144));
    m.DPtoLP(&p);
    EXPECT_EQ(CPoint(p), CPoint(2540, 2540));
}

TEST(CEditMapper, AttachTakesTheDeviceResolution)
{
    DeviceCaps caps;
    caps.dpiX = 600;
    caps.dpiY = 300;
    CDC printer(std::make_unique<RecordingDCBackend>(caps), TRUE);
    CEditMapper m;
    EXPECT_TRUE(m.Attach(&printer, 0));
    EXPECT_EQ(m.GetDpiX(), 600);
    EXPECT_EQ(m.GetDpiY(), 300);
    EXPECT_EQ(m.GetZoom(), 100);
    EXPECT_FALSE(m.Attach(&printer, -1));
    EXPECT_EQ(m.GetZoom(), 100);

    // Without a device context and without a screen: 96 dots per inch.
    SetScreenBackendFactory(nullptr);
    EXPECT_TRUE(m.Attach(nullptr, 200));
    EXPECT_EQ(m.GetDpiX(), 96);
    EXPECT_EQ(m.GetZoom(), 200);

    CEditMapper copy;
    copy.CopyFrom(m);
    EXPECT_EQ(copy.GetZoom(), 200);
    EXPECT_EQ(copy.GetScaleDenominatorX(), 1270);
}
