// Fuzz target: a packed device-independent bitmap, as a picture node holds
// one after loading it from an archive. Its size, colours and palette are
// read, it is decoded whole, and it is drawn on the recording device both
// unscaled and stretched, whole and in part.
#include "model/DibDrawing.h"
#include "platform/CDC.h"
#include "platform/Dib.h"
#include "platform/GdiHandles.h"
#include "platform/GlobalMemory.h"
#include "platform/RecordingDCBackend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

HGLOBAL BlockOf(const uint8_t* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block)
        return nullptr;
    if (size > 0) {
        std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
    }
    return block;
}

// The harness's own rectangles stay far from the integer limits whatever
// size the bitmap declares: an overflow here would be the harness's fault,
// not the readers'. The source rectangles keep the declared size.
constexpr LONG kLargestDrawn = 1 << 24;

LONG Drawn(LONG extent)
{
    return std::clamp(extent, -kLargestDrawn, kLargestDrawn);
}

void Draw(HGLOBAL dib, const CSize& size)
{
    CDC dc(std::make_unique<RecordingDCBackend>(), FALSE);
    HPALETTE palette = CreateDibPalette(dib);
    const RECT whole{0, 0, size.cx, size.cy};
    const RECT part{size.cx / 3, size.cy / 3, size.cx / 2 + 1, size.cy / 2 + 1};
    const RECT unscaled{10, 10, 10 + Drawn(size.cx), 10 + Drawn(size.cy)};
    const RECT stretched{0, 0, 97, 53};
    PaintDib(dc.GetSafeHdc(), &unscaled, dib, &whole, palette);
    PaintDib(dc.GetSafeHdc(), &stretched, dib, &whole, palette);
    PaintDib(dc.GetSafeHdc(), &stretched, dib, &part, nullptr);
    if (palette)
        DeleteObject(palette);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DibLayout layout;
    if (ParsePackedDib(data, size, layout)) {
        DibImage image;
        DecodePackedDib(data, size, image);
    }
    HGLOBAL dib = BlockOf(data, size);
    if (!dib)
        return 0;
    GetDibWidth(dib);
    GetDibHeight(dib);
    GetDibColorCount(dib);
    const CSize pixels = GetDibSize(dib);
    Draw(dib, pixels);
    GlobalFree(dib);
    return 0;
}
