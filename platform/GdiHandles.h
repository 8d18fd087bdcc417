// GDI object handles and the calls that make, inspect and delete them.
//
// A handle points at a record owned by this layer. Records of the stock
// objects live for the whole program and are never deleted. A record that
// is deleted while a device context still has it selected is kept until the
// last device context lets go of it, so a handle never dangles inside a
// device context.
#pragma once

#include "platform/Gdi.h"

#include <cstdint>
#include <vector>

struct GdiObjectRecord {
    explicit GdiObjectRecord(DWORD type) : objectType(type) {}
    virtual ~GdiObjectRecord();
    GdiObjectRecord(const GdiObjectRecord&) = delete;
    GdiObjectRecord& operator=(const GdiObjectRecord&) = delete;

    DWORD objectType;        // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_PAL
    bool stock = false;      // stock objects are never deleted
    int selectCount = 0;     // device contexts that have it selected
    bool deletePending = false;
};

struct FontRecord : GdiObjectRecord {
    FontRecord() : GdiObjectRecord(OBJ_FONT) {}
    LOGFONTA logFont{};
};

struct PenRecord : GdiObjectRecord {
    PenRecord() : GdiObjectRecord(OBJ_PEN) {}
    LOGPEN logPen{};
};

// Pixels are 32-bit 0xFFRRGGBB values, rows top-down without padding. A
// bitmap of one bit per pixel holds only black and white.
struct BitmapRecord : GdiObjectRecord {
    BitmapRecord() : GdiObjectRecord(OBJ_BITMAP) {}
    int width = 0;
    int height = 0;
    WORD planes = 1;
    WORD bitsPixel = 32;
    std::vector<std::uint32_t> pixels;
    CDC* selectedInto = nullptr; // the memory device context drawing into it

    bool IsMonochrome() const { return bitsPixel == 1; }
};

// A pattern brush keeps its own copy of the pattern bitmap. In a brush made
// from a one-bit bitmap the black pixels take the device context's text
// colour and the white ones its background colour.
struct BrushRecord : GdiObjectRecord {
    BrushRecord() : GdiObjectRecord(OBJ_BRUSH) {}
    LOGBRUSH logBrush{};
    int patternWidth = 0;
    int patternHeight = 0;
    bool monochromePattern = false;
    std::vector<std::uint32_t> pattern; // 0xFFRRGGBB, rows top-down
};

struct PaletteRecord : GdiObjectRecord {
    PaletteRecord() : GdiObjectRecord(OBJ_PAL) {}
    std::vector<PALETTEENTRY> entries;
};

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// 0xFFRRGGBB pixel of a COLORREF (0x00BBGGRR) and back.
constexpr std::uint32_t PixelFromColor(COLORREF c)
{
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
           GetBValue(c);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p)
{
    return RGB(BYTE((p >> 16) & 0xFF), BYTE((p >> 8) & 0xFF), BYTE(p & 0xFF));
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* logPen);
HBRUSH CreateSolidBrush(COLORREF color);
// Copies the bitmap's pixels into the brush; null for a null bitmap.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// bits: rows top-down, each padded to a multiple of 16 bits; one-bit rows
// have bit 7 of the first byte as the leftmost pixel, a 1 bit white.
// 24- and 32-bit rows hold blue, green, red (and one unused byte). Other
// depths, or sizes that are not positive, give null. bits may be null.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HPALETTE CreatePalette(const LOGPALETTE* logPalette);

// Deletes the object; a stock object is left alone. An object still selected
// into a device context is deleted when the last one deselects it.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
DWORD GetObjectType(HGDIOBJ object);
// Copies the object's logical record (LOGFONTA, LOGPEN, LOGBRUSH, BITMAP
// or the palette's entry count as a WORD) into buffer, at most size bytes;
// returns the bytes copied, or the bytes needed when buffer is null; 0 for
// a null handle.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);

// Palette entries copied into entries, at most count from start; returns the
// number copied, or the palette's size when entries is null.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

// Type-checked views of a handle; null when the handle is of another type.
HFONT AsFont(HGDIOBJ object);
HPEN AsPen(HGDIOBJ object);
HBRUSH AsBrush(HGDIOBJ object);
HBITMAP AsBitmap(HGDIOBJ object);
HPALETTE AsPalette(HGDIOBJ object);

// The one-pixel monochrome bitmap a new memory device context holds.
HBITMAP GetDefaultMemoryBitmap();

// Selection bookkeeping used by device contexts: an object selected into a
// device context is retained; releasing it deletes an object whose deletion
// was requested meanwhile.
void RetainGdiObject(HGDIOBJ object);
void ReleaseGdiObject(HGDIOBJ object);

// Called when a record is destroyed, so that wrappers made for its handle
// are dropped (set by the wrapper classes).
typedef void (*GdiObjectDestroyedHook)(HGDIOBJ object);
void SetGdiObjectDestroyedHook(GdiObjectDestroyedHook hook);
