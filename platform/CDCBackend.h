// The device behind a device context. CDC keeps the drawing state and the
// mapping from logical to device coordinates; a back end measures and draws
// in device pixels with the state it is handed on every call.
#pragma once

#include "platform/Dib.h"
#include "platform/GdiHandles.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct DeviceCaps {
    int dpiX = 96;
    int dpiY = 96;
    int widthPixels = 0;  // drawable area
    int heightPixels = 0;
    int bitsPixel = 32;
    int technology = DT_RASDISPLAY;
    // Printers: the whole sheet and the offset of the drawable area on it.
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
};

// The drawing state of one call, in device units.
struct DeviceDrawState {
    LOGPEN pen{};                    // width in device pixels, 0 meaning one pixel
    const BrushRecord* brush = nullptr;
    LOGFONTA font{};                 // height and width in device pixels
    COLORREF textColor = 0;
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_TOP | TA_LEFT;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    // Drawing stays inside clip (device pixels) while hasClip is set.
    bool hasClip = false;
    RECT clip{};
};

struct EnumeratedFont;

// Works out the metrics of a face listed without them: opening every
// installed face at start for metrics that few of them are ever asked for
// costs the start its time and the fonts' pages.
class FaceMetricsSource {
public:
    // Fills font's metrics and its record's height and width as a full
    // enumeration gives them, and clears its pendingMetrics. Only on the
    // thread that draws.
    virtual void CompleteMetrics(EnumeratedFont& font) = 0;

protected:
    ~FaceMetricsSource() = default;
};

struct EnumeratedFont {
    ENUMLOGFONTEXA logFont{};
    NEWTEXTMETRICEXA metrics{};
    DWORD fontType = TRUETYPE_FONTTYPE;
    // Set while the metrics and the record's height and width are still to
    // be worked out by this source (it lives as long as the program); the
    // face name, character set, precisions, pitch, family and metric flags
    // are known already.
    FaceMetricsSource* pendingMetrics = nullptr;
};

class CDCBackend {
public:
    virtual ~CDCBackend() = default;

    virtual DeviceCaps GetCaps() const = 0;

    // Metrics of a font given in device units.
    virtual void GetTextMetrics(const LOGFONTA& font, TEXTMETRICA& metrics) = 0;
    virtual SIZE GetTextExtent(const LOGFONTA& font, std::u16string_view text) = 0;
    virtual ABC GetCharABCWidths(const LOGFONTA& font, char16_t c) = 0;

    // origin is the reference point the state's text alignment refers to.
    virtual void TextOut(const DeviceDrawState& state, POINT origin, std::u16string_view text) = 0;
    virtual void Line(const DeviceDrawState& state, POINT from, POINT to) = 0;
    virtual void Polyline(const DeviceDrawState& state, const std::vector<POINT>& points) = 0;
    // 3n + 1 points: a start point and n cubic segments.
    virtual void PolyBezier(const DeviceDrawState& state, const std::vector<POINT>& points) = 0;
    virtual void Polygon(const DeviceDrawState& state, const std::vector<POINT>& points) = 0;
    // rect is normalised; the outline runs inside it, right and bottom
    // edges excluded as in GDI.
    virtual void Rectangle(const DeviceDrawState& state, RECT rect) = 0;
    virtual void Ellipse(const DeviceDrawState& state, RECT rect) = 0;
    // Counterclockwise as seen on the device, from the radial through start
    // to the radial through end, on the ellipse bounded by box.
    virtual void Arc(const DeviceDrawState& state, RECT box, POINT start, POINT end) = 0;
    // Fills with the given brush; right and bottom edges excluded.
    virtual void FillRect(const DeviceDrawState& state, RECT rect, const BrushRecord& brush) = 0;
    // PATCOPY, PATINVERT, DSTINVERT, BLACKNESS or WHITENESS with the state's brush.
    virtual void PatBlt(const DeviceDrawState& state, RECT rect, DWORD rop) = 0;
    // Draws the source part of image stretched into dest (SRCCOPY, SRCAND,
    // SRCPAINT, SRCINVERT, NOTSRCCOPY).
    virtual void DrawImage(const DeviceDrawState& state, RECT dest, const DibImage& image, RECT source,
                           DWORD rop) = 0;
    // Copies the device pixels of area (clipped to the device) for a blit
    // from this device; false when the device has no readable pixels.
    virtual bool ReadPixels(RECT area, DibImage& image) = 0;
    // Copies area of source's device pixels, unscaled, to dest on this
    // device (a plain copy), straight from the source's pixels; false when
    // the two back ends cannot, and the caller reads the pixels instead.
    virtual bool CopyPixels(const DeviceDrawState& state, POINT dest, CDCBackend& source, RECT area)
    {
        return false;
    }

    // A back end for a memory device context compatible with this device.
    virtual std::unique_ptr<CDCBackend> CreateCompatible() = 0;
    // Memory device contexts: the bitmap drawn into from now on.
    virtual void SelectBitmap(BitmapRecord* bitmap) = 0;
    // Completes pending drawing, so that the target's pixels can be read.
    virtual void Flush() {}

    // Fonts installed for a character set, one record per face.
    virtual void EnumFonts(BYTE charset, std::vector<EnumeratedFont>& fonts) = 0;
    // The same faces, whose metrics may be left to their pendingMetrics.
    virtual void EnumFontFaces(BYTE charset, std::vector<EnumeratedFont>& fonts) { EnumFonts(charset, fonts); }

    // Documents and pages (printers).
    virtual bool StartDoc(const std::string& name) { return true; }
    virtual bool StartPage() { return true; }
    virtual bool EndPage() { return true; }
    virtual bool EndDoc() { return true; }
    virtual bool AbortDoc() { return true; }
};
