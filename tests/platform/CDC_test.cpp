#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/RecordingDCBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace cdc_tests {

namespace {

struct RecordingDC {
    RecordingDC() : dc(std::make_unique<RecordingDCBackend>()) {}
    RecordingDCBackend& Log() { return *static_cast<RecordingDCBackend*>(dc.GetBackend()); }
    CDC dc;
};

LOGFONTA Font(LONG height, LONG width = 0, LONG escapement = 0, BYTE italic = 0)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = italic;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, "ＭＳ 明朝");
    return lf;
}

bool SamePoint(const POINT& a, const POINT& b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

TEST(RecordingMetrics, FollowFromHeightAndWidthOnly)
{
    struct Case {
        LONG height, width;
        LONG tmHeight, ascent, descent, internal, aveWidth;
    } cases[] = {
        {-14, 0, 15, 12, 3, 1, 7},  // character height 14
        {-100, 0, 110, 88, 22, 10, 50},
        {22, 0, 22, 18, 4, 2, 10},  // cell height 22: character height 20
        {0, 0, 17, 14, 3, 1, 8},    // default character height 16
        {-14, 5, 15, 12, 3, 1, 5},  // width asked for
    };
    for (const Case& c : cases) {
        const TEXTMETRICA tm = RecordingDCBackend::MetricsFor(Font(c.height, c.width));
        EXPECT_EQ(tm.tmHeight, c.tmHeight) << c.height;
        EXPECT_EQ(tm.tmAscent, c.ascent) << c.height;
        EXPECT_EQ(tm.tmDescent, c.descent) << c.height;
        EXPECT_EQ(tm.tmInternalLeading, c.internal) << c.height;
        EXPECT_EQ(tm.tmAveCharWidth, c.aveWidth) << c.height;
        EXPECT_EQ(tm.tmMaxCharWidth, 2 * c.aveWidth) << c.height;
    }
}

TEST(RecordingMetrics, FullWidthUnitsAreTwiceAsWideAndPairsCountOnce)
{
    RecordingDC r;
    LOGFONTA lf = Font(-20);
    CFont font;
    font.CreateFontIndirect(&lf);
    r.dc.SelectObject(&font);
    SIZE size{};
    ASSERT_TRUE(r.dc.GetTextExtentPoint32W(u"aあ\U00020B9Fｱ", 5, &size));
    EXPECT_EQ(size.cx, 10 + 20 + 20 + 10);
    EXPECT_EQ(size.cy, 22);

    lf.lfItalic = 1;
    CFont italic;
    italic.CreateFontIndirect(&lf);
    r.dc.SelectObject(&italic);
    ABC abc[2]{};
    ASSERT_TRUE(r.dc.GetCharABCWidths('A', 'B', abc));
    EXPECT_EQ(abc[0].abcA, 0);
    EXPECT_EQ(abc[0].abcC, -2); // an italic font overhangs by an eighth of its height
    EXPECT_EQ(int(abc[0].abcB) + abc[0].abcC, 10);
}

// One line, one rectangle, one text and a font-height query under each
// mapping mode: the back end sees device coordinates and device sizes.
TEST(CDCMapping, DrawingCallsReachTheDeviceMapped)
{
    struct Case {
        const char* name;
        std::function<void(CDC&)> setup;
        POINT from, to;          // logical
        POINT deviceFrom, deviceTo;
        LONG fontHeight;         // logical lfHeight -100 on the device
        LONG extentOfAB;         // logical extent of "ab" in that font
    } cases[] = {
        {"text with origins",
         [](CDC& dc) {
             dc.SetWindowOrg(10, 20);
             dc.SetViewportOrg(5, 5);
         },
         {10, 20}, {30, 40}, {5, 5}, {25, 25}, -100, 100},
        {"anisotropic",
         [](CDC& dc) {
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(1000, 1000);
             dc.SetViewportExt(500, -250);
             dc.SetViewportOrg(0, 300);
         },
         {100, 100}, {1000, 1200}, {50, 275}, {500, 0}, -25, 48},
        {"isotropic shrinks the longer axis",
         [](CDC& dc) {
             dc.SetMapMode(MM_ISOTROPIC);
             dc.SetWindowExt(1000, 1000);
             dc.SetViewportExt(500, 1000);
         },
         {0, 0}, {1000, 1000}, {0, 0}, {500, 500}, -50, 100},
        {"himetric", [](CDC& dc) { dc.SetMapMode(MM_HIMETRIC); }, {0, 0}, {2540, -2540}, {0, 0}, {96, 96}, -4, 106},
        {"lometric", [](CDC& dc) { dc.SetMapMode(MM_LOMETRIC); }, {254, -508}, {0, 0}, {96, 192}, {0, 0}, -38, 101},
        {"twips", [](CDC& dc) { dc.SetMapMode(MM_TWIPS); }, {1440, -720}, {0, 0}, {96, 48}, {0, 0}, -7, 90},
    };
    for (const Case& c : cases) {
        RecordingDC r;
        c.setup(r.dc);
        LOGFONTA lf = Font(-100);
        CFont font;
        font.CreateFontIndirect(&lf);
        r.dc.SelectObject(&font);

        r.dc.MoveTo(c.from);
        r.dc.LineTo(c.to);
        r.dc.Rectangle(c.from.x, c.from.y, c.to.x, c.to.y);
        r.dc.TextOutW(c.from.x, c.from.y, u"ab", 2);

        const auto& calls = r.Log().Calls();
        ASSERT_EQ(calls.size(), 3u) << c.name;
        EXPECT_TRUE(SamePoint(calls[0].points[0], c.deviceFrom)) << c.name << ": " << calls[0].ToString();
        EXPECT_TRUE(SamePoint(calls[0].points[1], c.deviceTo)) << c.name << ": " << calls[0].ToString();
        const CRect expected(std::min(c.deviceFrom.x, c.deviceTo.x), std::min(c.deviceFrom.y, c.deviceTo.y),
                             std::max(c.deviceFrom.x, c.deviceTo.x), std::max(c.deviceFrom.y, c.deviceTo.y));
        EXPECT_EQ(CRect(calls[1].rect), expected) << c.name << ": " << calls[1].ToString();
        EXPECT_TRUE(SamePoint(calls[2].points[0], c.deviceFrom)) << c.name;
        EXPECT_EQ(calls[2].state.font.lfHeight, c.fontHeight) << c.name;
        EXPECT_EQ(r.dc.GetTextExtent(u"ab", 2).cx, c.extentOfAB) << c.name;
        EXPECT_EQ(r.dc.GetCurrentPosition(), CPoint(c.to)) << c.name;
    }
}

TEST(CDCMapping, LogicalAndDevicePointsConvertBothWays)
{
    RecordingDC r;
    r.dc.SetMapMode(MM_ANISOTROPIC);
    r.dc.SetWindowExt(3, 3);
    r.dc.SetViewportExt(2, -2);
    r.dc.SetWindowOrg(100, 100);
    CRect rect(100, 100, 130, 160);
    r.dc.LPtoDP(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 20, -40));
    r.dc.DPtoLP(&rect);
    EXPECT_EQ(rect, CRect(100, 100, 130, 160));
    // Extents are kept in MM_TEXT and the metric modes.
    r.dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(r.dc.SetWindowExt(7, 7), CSize(1, 1));
    EXPECT_EQ(r.dc.GetWindowExt(), CSize(1, 1));
}

TEST(CDCDrawing, EveryCallIsLoggedWithItsState)
{
    RecordingDC r;
    CDC& dc = r.dc;
    CPen thick(PS_DASH, 3, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&thick);
    CBrush blue(RGB(0, 0, 255));
    dc.SelectObject(&blue);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    dc.SetROP2(R2_NOT);

    const POINT line[] = {{0, 0}, {10, 0}, {10, 10}};
    const POINT bezier[] = {{0, 0}, {5, 5}, {10, 5}, {15, 0}};
    EXPECT_TRUE(dc.Polyline(line, 3));
    EXPECT_TRUE(dc.PolyBezier(bezier, 4));
    EXPECT_FALSE(dc.PolyBezier(bezier, 3)); // not 3n + 1 points
    EXPECT_TRUE(dc.Polygon(line, 3));
    EXPECT_TRUE(dc.Rectangle(20, 20, 10, 10)); // normalised
    EXPECT_TRUE(dc.Arc(0, 0, 100, 50, 100, 25, 0, 25));
    const CRect fill(1, 2, 3, 4);
    dc.FillRect(&fill, &blue);
    EXPECT_TRUE(dc.PatBlt(0, 0, 8, 8, PATCOPY));
    EXPECT_FALSE(dc.PatBlt(0, 0, 8, 8, SRCCOPY)); // not a pattern operation
    LOGFONTA lf = Font(-12, 0, 2700);
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    EXPECT_TRUE(dc.TextOut(7, 8, CString("漢a")));

    const auto& calls = r.Log().Calls();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].ToString(), "Polyline (0,0) (10,0) (10,10) pen=FF0000");
    EXPECT_EQ(calls[0].state.pen.lopnStyle, PS_SOLID); // a dashed pen wider than 1 draws solid
    EXPECT_EQ(calls[0].state.pen.lopnWidth.x, 3);
    EXPECT_EQ(calls[0].state.rop2, R2_NOT);
    EXPECT_EQ(calls[1].ToString(), "PolyBezier (0,0) (5,5) (10,5) (15,0) pen=FF0000");
    EXPECT_EQ(calls[2].op, "Polygon");
    EXPECT_EQ(calls[2].brush.lbColor, RGB(0, 0, 255));
    EXPECT_EQ(calls[3].ToString(), "Rectangle [10,10,20,20] pen=FF0000");
    EXPECT_EQ(calls[4].ToString(), "Arc (100,25) (0,25) [0,0,100,50] pen=FF0000");
    EXPECT_EQ(calls[5].ToString(), "FillRect [1,2,3,4] brush=0000FF");
    EXPECT_EQ(calls[6].rop, PATCOPY);
    EXPECT_EQ(calls[7].ToString(), Utf16ToUtf8(u"TextOut (7,8) h=-12 esc=2700 color=010203 \"漢a\""));
    EXPECT_EQ(calls[7].state.bkMode, TRANSPARENT);
    EXPECT_EQ(calls[7].state.textAlign, TA_BASELINE | TA_LEFT);

    EXPECT_EQ(dc.SelectObject(oldPen), &thick);
}

TEST(CDCDrawing, FillSolidRectLeavesTheBackgroundColourSet)
{
    RecordingDC r;
    const CRect rect(0, 0, 4, 4);
    r.dc.FillSolidRect(&rect, RGB(0, 255, 0));
    EXPECT_EQ(r.dc.GetBkColor(), RGB(0, 255, 0));
    EXPECT_EQ(r.Log().Calls().at(0).ToString(), "FillRect [0,0,4,4] brush=00FF00");
}

TEST(CDCObjects, SelectedObjectOutlivesItsDeletionUntilDeselected)
{
    RecordingDC r;
    LOGFONTA lf = Font(-30);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&lf);
    CFont* previous = r.dc.SelectObject(font.get());
    ASSERT_NE(previous, nullptr);
    font.reset(); // deletes the wrapper and asks to delete the font
    r.dc.TextOutW(0, 0, u"x", 1);
    EXPECT_EQ(r.Log().Calls().at(0).state.font.lfHeight, -30);
    // Deselecting lets the font go; its handle is not handed back.
    EXPECT_EQ(r.dc.SelectObject(previous), nullptr);
    EXPECT_EQ(r.dc.GetCurrentFont(), previous);
}

TEST(CDCObjects, StockObjectsAreSharedAndNeverDeleted)
{
    RecordingDC r;
    CGdiObject* old = r.dc.SelectStockObject(NULL_BRUSH);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetSafeHandle(), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(NULL_BRUSH)), OBJ_BRUSH);
    LOGFONTA gui{};
    EXPECT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui), 60);
    EXPECT_EQ(gui.lfCharSet, SHIFTJIS_CHARSET);
}

TEST(CDCObjects, MonochromeBitmapRowsAreWordAligned)
{
    const BYTE bits[] = {0x80, 0xFF, 0x40, 0xFF}; // two rows of 2 bytes, 2 pixels wide
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 1, bits));
    HBITMAP b = bitmap;
    EXPECT_EQ(b->pixels, (std::vector<std::uint32_t>{kOpaqueWhite, kOpaqueBlack, kOpaqueBlack, kOpaqueWhite}));
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    EXPECT_FALSE(CBitmap().CreateBitmap(0, 2, 1, 1, nullptr));
}

TEST(CDCMemory, CompatibleBitmapsAndBlits)
{
    RecordingDC screen;
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen.dc));
    EXPECT_EQ(GetObjectType(&memory), OBJ_MEMDC);
    EXPECT_EQ(memory.GetSelectedBitmap(), GetDefaultMemoryBitmap());

    // A fresh memory device context makes monochrome bitmaps, a display
    // device context colour ones.
    CBitmap mono, colour;
    ASSERT_TRUE(mono.CreateCompatibleBitmap(&memory, 4, 4));
    ASSERT_TRUE(colour.CreateCompatibleBitmap(&screen.dc, 3, 2));
    EXPECT_EQ(HBITMAP(mono)->bitsPixel, 1);
    EXPECT_EQ(HBITMAP(colour)->bitsPixel, 32);
    // Both start black, every pixel.
    for (CBitmap* fresh : {&mono, &colour}) {
        const auto& pixels = HBITMAP(*fresh)->pixels;
        EXPECT_EQ(pixels.size(), fresh == &mono ? 16u : 6u);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kOpaqueBlack), static_cast<long>(pixels.size()));
    }

    EXPECT_EQ(screen.dc.SelectObject(&colour), nullptr); // only memory device contexts take bitmaps
    HBITMAP(colour)->pixels[4] = 0xFF123456;
    ASSERT_NE(memory.SelectObject(&colour), nullptr);
    EXPECT_EQ(memory.GetDeviceCaps(HORZRES), 3);
    CDC other;
    ASSERT_TRUE(other.CreateCompatibleDC(&screen.dc));
    EXPECT_EQ(other.SelectObject(&colour), nullptr); // already drawn through another

    ASSERT_TRUE(screen.dc.BitBlt(10, 20, 2, 1, &memory, 1, 1, SRCCOPY));
    const RecordedDrawCall& blit = screen.Log().Calls().at(0);
    EXPECT_EQ(blit.ToString(), "DrawImage [10,20,12,21]");
    ASSERT_EQ(blit.image.pixels.size(), 2u);
    EXPECT_EQ(blit.image.pixels[0], 0xFF123456u);
}

TEST(CDCText, NarrowTextAndAbcWidthsUseCodePage932)
{
    RecordingDC r;
    LOGFONTA lf = Font(-20);
    CFont font;
    font.CreateFontIndirect(&lf);
    r.dc.SelectObject(&font);
    EXPECT_EQ(r.dc.GetTextExtent(CString("ｱ漢")).cx, 10 + 20);
    ABC abc[1]{};
    ASSERT_TRUE(GetCharABCWidthsA(&r.dc, 0xB1, 0xB1, abc)); // half-width katakana A
    EXPECT_EQ(abc[0].abcB, 10u);
    EXPECT_FALSE(r.dc.GetCharABCWidths(0x41, 0x100, abc));
}

TEST(CDCFonts, EnumerationFiltersByCharsetAndFaceAndStopsOnZero)
{
    RecordingDC r;
    r.Log().SetFonts({RecordingDCBackend::MakeFont("ＭＳ 明朝", SHIFTJIS_CHARSET, 0x11),
                      RecordingDCBackend::MakeFont("@ＭＳ 明朝", SHIFTJIS_CHARSET, 0x11),
                      RecordingDCBackend::MakeFont("Arial", ANSI_CHARSET, 0x22)});
    std::vector<std::string> seen;
    auto collect = [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM p) -> int {
        auto* names = reinterpret_cast<std::vector<std::string>*>(p);
        names->push_back(lf->lfFaceName);
        EXPECT_EQ(type, TRUETYPE_FONTTYPE);
        return names->size() < 5 ? 1 : 0;
    };
    LOGFONTA query{};
    query.lfCharSet = SHIFTJIS_CHARSET;
    EXPECT_EQ(EnumFontFamiliesExA(&r.dc, &query, collect, LPARAM(&seen), 0), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"ＭＳ 明朝", "@ＭＳ 明朝"}));

    seen.clear();
    std::strcpy(query.lfFaceName, "@ＭＳ 明朝");
    EnumFontFamiliesExA(&r.dc, &query, collect, LPARAM(&seen), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"@ＭＳ 明朝"}));

    seen.assign(4, "");
    query = LOGFONTA{};
    query.lfCharSet = DEFAULT_CHARSET;
    EXPECT_EQ(EnumFontFamiliesExA(&r.dc, &query, collect, LPARAM(&seen), 0), 0);
    EXPECT_EQ(seen.size(), 5u);
}

TEST(CDCScreen, GetDCNeedsAnInstalledScreen)
{
    SetScreenBackendFactory(nullptr);
    EXPECT_EQ(GetDC(nullptr), nullptr);
    SetScreenBackendFactory([] {
        DeviceCaps caps;
        caps.dpiX = caps.dpiY = 120;
        caps.widthPixels = 1200;
        caps.heightPixels = 900;
        return std::make_unique<RecordingDCBackend>(caps);
    });
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 120);
    EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 254);
    EXPECT_FALSE(screen->IsPrinting());
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    SetScreenBackendFactory(nullptr);
}

} // namespace cdc_tests
