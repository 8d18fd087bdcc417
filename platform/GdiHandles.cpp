#include "platform/GdiHandles.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

GdiObjectDestroyedHook g_destroyedHook = nullptr;

// Fills a bitmap's pixels. A large bitmap (the views' off-screen bitmaps are
// the screen's size) asks for huge pages first: its fresh memory is then
// faulted in a few 2 MiB steps instead of thousands of 4 KiB ones, which is
// most of its cost at start-up. The advice is only a hint; without it the
// pixels are the same.
void FillPixels(std::vector<std::uint32_t>& pixels, size_t count, std::uint32_t value)
{
    constexpr size_t kHugePage = size_t(2) << 20;
    if (count * sizeof(std::uint32_t) >= 2 * kHugePage && pixels.capacity() < count) {
        pixels.reserve(count);
        const auto begin = reinterpret_cast<std::uintptr_t>(pixels.data());
        const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t last = (begin + count * sizeof(std::uint32_t)) & ~(kHugePage - 1);
        if (last > first)
            madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
    pixels.assign(count, value);
}

template <typename Record>
Record* MakeStock()
{
    // Stock records are never destroyed: device contexts and wrappers may
    // refer to them until the very end of the program.
    auto* record = new Record;
    record->stock = true;
    return record;
}

HBRUSH MakeStockBrush(UINT style, COLORREF color)
{
    HBRUSH brush = MakeStock<BrushRecord>();
    brush->logBrush.lbStyle = style;
    brush->logBrush.lbColor = color;
    return brush;
}

HPEN MakeStockPen(UINT style, COLORREF color)
{
    HPEN pen = MakeStock<PenRecord>();
    pen->logPen.lopnStyle = style;
    pen->logPen.lopnWidth.x = 0;
    pen->logPen.lopnColor = color;
    return pen;
}

HFONT MakeStockFont(const char* face, LONG height, BYTE charset, BYTE pitchAndFamily)
{
    HFONT font = MakeStock<FontRecord>();
    LOGFONTA& lf = font->logFont;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

HPALETTE MakeDefaultPalette()
{
    static const BYTE colors[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    };
    HPALETTE palette = MakeStock<PaletteRecord>();
    for (const auto& c : colors)
        palette->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    return palette;
}

HGDIOBJ MakeStockObject(int index)
{
    switch (index) {
    case WHITE_BRUSH: return MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return MakeStockBrush(BS_NULL, 0);
    case WHITE_PEN: return MakeStockPen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return MakeStockPen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return MakeStockPen(PS_NULL, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return MakeStockFont("ＭＳ ゴシック", 16, SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN);
    case ANSI_VAR_FONT: return MakeStockFont("MS Sans Serif", 13, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return MakeStockFont("ＭＳ Ｐゴシック", 16, SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_SWISS);
    case DEFAULT_GUI_FONT:
        return MakeStockFont("ＭＳ Ｐゴシック", -12, SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_SWISS);
    case DEFAULT_PALETTE: return MakeDefaultPalette();
    default: return nullptr;
    }
}

void DestroyRecord(HGDIOBJ object)
{
    if (g_destroyedHook)
        g_destroyedHook(object);
    delete object;
}

std::uint32_t ReadPixel(const BYTE* row, int x, UINT bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return (row[x / 8] & (0x80 >> (x % 8))) ? kOpaqueWhite : kOpaqueBlack;
    case 24: {
        const BYTE* p = row + x * 3;
        return 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    default: {
        const BYTE* p = row + x * 4;
        return 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    }
}

} // namespace

GdiObjectRecord::~GdiObjectRecord() = default;

void SetGdiObjectDestroyedHook(GdiObjectDestroyedHook hook)
{
    g_destroyedHook = hook;
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont)
{
    if (!logFont)
        return nullptr;
    auto* font = new (std::nothrow) FontRecord;
    if (!font)
        return nullptr;
    font->logFont = *logFont;
    // The face name is always terminated.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return font;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    LOGPEN pen{};
    pen.lopnStyle = UINT(style);
    pen.lopnWidth.x = width;
    pen.lopnColor = color;
    return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* logPen)
{
    if (!logPen || (logPen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME)
        return nullptr;
    auto* pen = new (std::nothrow) PenRecord;
    if (!pen)
        return nullptr;
    pen->logPen = *logPen;
    pen->logPen.lopnWidth.y = 0;
    if (pen->logPen.lopnWidth.x < 0)
        pen->logPen.lopnWidth.x = 0;
    return pen;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* brush = new (std::nothrow) BrushRecord;
    if (!brush)
        return nullptr;
    brush->logBrush.lbStyle = BS_SOLID;
    brush->logBrush.lbColor = color;
    return brush;
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0)
        return nullptr;
    auto* brush = new (std::nothrow) BrushRecord;
    if (!brush)
        return nullptr;
    brush->logBrush.lbStyle = BS_PATTERN;
    brush->patternWidth = bitmap->width;
    brush->patternHeight = bitmap->height;
    brush->monochromePattern = bitmap->IsMonochrome();
    brush->pattern = bitmap->pixels;
    return brush;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0 || planes != 1)
        return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return nullptr;
    if (static_cast<long long>(width) * height > (1LL << 28))
        return nullptr;
    auto* bitmap = new (std::nothrow) BitmapRecord;
    if (!bitmap)
        return nullptr;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPixel = WORD(bitsPerPixel == 1 ? 1 : 32);
    try {
        FillPixels(bitmap->pixels, size_t(width) * size_t(height), kOpaqueBlack);
    } catch (const std::bad_alloc&) {
        delete bitmap;
        return nullptr;
    }
    if (bits) {
        // Device-dependent bitmap rows are padded to 16 bits.
        const size_t rowBytes = ((size_t(width) * bitsPerPixel + 15) / 16) * 2;
        const BYTE* data = static_cast<const BYTE*>(bits);
        for (int y = 0; y < height; ++y) {
            const BYTE* row = data + size_t(y) * rowBytes;
            for (int x = 0; x < width; ++x)
                bitmap->pixels[size_t(y) * width + x] = ReadPixel(row, x, bitsPerPixel);
        }
    }
    return bitmap;
}

HPALETTE CreatePalette(const LOGPALETTE* logPalette)
{
    if (!logPalette || logPalette->palNumEntries == 0)
        return nullptr;
    auto* palette = new (std::nothrow) PaletteRecord;
    if (!palette)
        return nullptr;
    const PALETTEENTRY* entries = logPalette->palPalEntry;
    palette->entries.assign(entries, entries + logPalette->palNumEntries);
    return palette;
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    if (object->stock)
        return TRUE;
    if (object->selectCount > 0) {
        object->deletePending = true;
        return TRUE;
    }
    DestroyRecord(object);
    return TRUE;
}

HGDIOBJ GetStockObject(int index)
{
    constexpr int kStockCount = DEFAULT_GUI_FONT + 1;
    static HGDIOBJ* stock = [] {
        auto* table = new HGDIOBJ[kStockCount];
        for (int i = 0; i < kStockCount; ++i)
            table[i] = MakeStockObject(i);
        return table;
    }();
    if (index < 0 || index >= kStockCount)
        return nullptr;
    return stock[index];
}

HBITMAP GetDefaultMemoryBitmap()
{
    static HBITMAP bitmap = [] {
        HBITMAP b = CreateBitmap(1, 1, 1, 1, nullptr);
        b->pixels[0] = kOpaqueWhite;
        b->stock = true;
        return b;
    }();
    return bitmap;
}

DWORD GetObjectType(HGDIOBJ object)
{
    return object ? object->objectType : 0;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer)
{
    if (!object)
        return 0;
    auto copyOut = [&](const void* record, int recordSize) {
        if (!buffer)
            return recordSize;
        const int n = std::min(size, recordSize);
        if (n <= 0)
            return 0;
        std::memcpy(buffer, record, size_t(n));
        return n;
    };
    switch (object->objectType) {
    case OBJ_FONT: return copyOut(&static_cast<HFONT>(object)->logFont, int(sizeof(LOGFONTA)));
    case OBJ_PEN: return copyOut(&static_cast<HPEN>(object)->logPen, int(sizeof(LOGPEN)));
    case OBJ_BRUSH: return copyOut(&static_cast<HBRUSH>(object)->logBrush, int(sizeof(LOGBRUSH)));
    case OBJ_BITMAP: {
        const auto* b = static_cast<HBITMAP>(object);
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = b->width;
        bm.bmHeight = b->height;
        bm.bmWidthBytes = ((b->width * b->bitsPixel + 15) / 16) * 2;
        bm.bmPlanes = b->planes;
        bm.bmBitsPixel = b->bitsPixel;
        bm.bmBits = nullptr;
        return copyOut(&bm, int(sizeof(BITMAP)));
    }
    case OBJ_PAL: {
        const WORD count = WORD(static_cast<HPALETTE>(object)->entries.size());
        return copyOut(&count, int(sizeof(WORD)));
    }
    default: return 0;
    }
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    if (!palette)
        return 0;
    const UINT size = UINT(palette->entries.size());
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(palette->entries.begin() + start, n, entries);
    return n;
}

HFONT AsFont(HGDIOBJ object)
{
    return object && object->objectType == OBJ_FONT ? static_cast<HFONT>(object) : nullptr;
}

HPEN AsPen(HGDIOBJ object)
{
    return object && object->objectType == OBJ_PEN ? static_cast<HPEN>(object) : nullptr;
}

HBRUSH AsBrush(HGDIOBJ object)
{
    return object && object->objectType == OBJ_BRUSH ? static_cast<HBRUSH>(object) : nullptr;
}

HBITMAP AsBitmap(HGDIOBJ object)
{
    return object && object->objectType == OBJ_BITMAP ? static_cast<HBITMAP>(object) : nullptr;
}

HPALETTE AsPalette(HGDIOBJ object)
{
    return object && object->objectType == OBJ_PAL ? static_cast<HPALETTE>(object) : nullptr;
}

void RetainGdiObject(HGDIOBJ object)
{
    if (object)
        ++object->selectCount;
}

void ReleaseGdiObject(HGDIOBJ object)
{
    if (!object)
        return;
    if (object->selectCount > 0)
        --object->selectCount;
    if (object->selectCount == 0 && object->deletePending && !object->stock)
        DestroyRecord(object);
}
