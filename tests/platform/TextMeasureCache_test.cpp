// A device context keeps what it measured of its fonts: it asks the device
// once per font, mapping and character, and never answers with the figures
// of another font, mapping or device.
#include "platform/CDC.h"
#include "platform/RecordingDCBackend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The recording device, counting what it is asked to measure.
class CountingBackend : public RecordingDCBackend {
public:
    void GetTextMetrics(const LOGFONTA& font, TEXTMETRICA& metrics) override
    {
        ++metricsAsked;
        RecordingDCBackend::GetTextMetrics(font, metrics);
    }
    SIZE GetTextExtent(const LOGFONTA& font, std::u16string_view text) override
    {
        ++extentsAsked;
        return RecordingDCBackend::GetTextExtent(font, text);
    }
    std::unique_ptr<CDCBackend> CreateCompatible() override { return std::make_unique<CountingBackend>(); }

    int metricsAsked = 0;
    int extentsAsked = 0;
};

struct CountingDC {
    CountingDC()
    {
        auto owned = std::make_unique<CountingBackend>();
        backend = owned.get();
        dc.Attach(std::move(owned));
    }
    CountingBackend* backend = nullptr;
    CDC dc;
};

LOGFONTA Font(LONG height, LONG width = 0)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, "ＭＳ 明朝");
    return lf;
}

// Height, ascent, average width and the extents of "a" and "あ" as the
// device context answers them for the selected font.
std::vector<LONG> Figures(CDC& dc)
{
    TEXTMETRICA tm{};
    dc.GetTextMetrics(&tm);
    SIZE a{}, kana{};
    dc.GetTextExtentPoint32W(u"a", 1, &a);
    dc.GetTextExtentPoint32W(u"あ", 1, &kana);
    return {tm.tmHeight, tm.tmAscent, tm.tmAveCharWidth, a.cx, a.cy, kana.cx, kana.cy};
}

void SetScale(CDC& dc, int window, int viewport)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(window, window);
    dc.SetViewportExt(viewport, viewport);
}

} // namespace

TEST(TextMeasureCache, TheDeviceIsAskedOncePerFontAndCharacter)
{
    CountingDC screen;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen.dc));
    auto* backend = static_cast<CountingBackend*>(dc.GetBackend());
    CFont font;
    LOGFONTA lf = Font(-20);
    font.CreateFontIndirect(&lf);
    CFont* previous = dc.SelectObject(&font);
    const std::vector<LONG> first = Figures(dc);
    EXPECT_EQ(backend->metricsAsked, 1);
    EXPECT_EQ(backend->extentsAsked, 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Figures(dc), first);
    EXPECT_EQ(backend->metricsAsked, 1);
    EXPECT_EQ(backend->extentsAsked, 2);

    // Longer texts go to the device every time.
    SIZE size{};
    dc.GetTextExtentPoint32W(u"ab", 2, &size);
    dc.GetTextExtentPoint32W(u"ab", 2, &size);
    EXPECT_EQ(backend->extentsAsked, 4);

    // Another target may measure otherwise: the device is asked again.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen.dc, 8, 8));
    CBitmap* previousBitmap = dc.SelectObject(&bitmap);
    EXPECT_EQ(Figures(dc), first);
    EXPECT_EQ(backend->metricsAsked, 2);
    dc.SelectObject(previousBitmap);
    dc.SelectObject(previous);
}

TEST(TextMeasureCache, EveryFontAndMappingGetsItsOwnFigures)
{
    // Each case changes something between two measurements; the second
    // must equal what a device context that never measured answers.
    struct Case {
        const char* name;
        std::function<void(CDC&, CFont&)> change;
    } cases[] = {
        {"another font",
         [](CDC& dc, CFont& font) {
             dc.SelectStockObject(SYSTEM_FONT);
             static CFont other;
             LOGFONTA lf = Font(-36, 10);
             other.DeleteObject();
             other.CreateFontIndirect(&lf);
             dc.SelectObject(&other);
         }},
        {"the font deleted and another made in the same object",
         [](CDC& dc, CFont& font) {
             dc.SelectStockObject(SYSTEM_FONT);
             font.DeleteObject();
             LOGFONTA lf = Font(-12);
             font.CreateFontIndirect(&lf);
             dc.SelectObject(&font);
         }},
        {"another scale", [](CDC& dc, CFont&) { SetScale(dc, 2540, 300); }},
        {"back to device units", [](CDC& dc, CFont&) { dc.SetMapMode(MM_TEXT); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingDC used;
        SetScale(used.dc, 2540, 96);
        CFont font;
        LOGFONTA lf = Font(-371);
        font.CreateFontIndirect(&lf);
        used.dc.SelectObject(&font);
        Figures(used.dc);
        c.change(used.dc, font);
        const std::vector<LONG> kept = Figures(used.dc);

        CountingDC fresh;
        fresh.dc.SetMapMode(used.dc.GetMapMode());
        fresh.dc.SetWindowExt(used.dc.GetWindowExt());
        fresh.dc.SetViewportExt(used.dc.GetViewportExt());
        LOGFONTA selected{};
        used.dc.GetCurrentFont()->GetLogFont(&selected);
        CFont same;
        same.CreateFontIndirect(&selected);
        fresh.dc.SelectObject(&same);
        EXPECT_EQ(kept, Figures(fresh.dc));
        EXPECT_EQ(fresh.backend->metricsAsked, 1);
        used.dc.SelectStockObject(SYSTEM_FONT);
        fresh.dc.SelectStockObject(SYSTEM_FONT);
    }
}
