// CDC: the device context. It holds the selected pen, brush, font, bitmap
// and palette, the mapping mode with the window and viewport origins and
// extents, the text colour, background mode and colour, text alignment,
// binary raster operation and current position. Drawing and measuring calls
// take logical coordinates, are mapped to device coordinates and handed to
// the device's back end (CDCBackend).
//
// A device context handle (HDC) is the CDC itself.
//
// Text metrics and the extents of single characters are kept per font and
// mapping (TextMeasureCache): measuring a document character by character
// asks the device once per font and character. The kept figures are
// dropped when the device or the selected bitmap changes.
#pragma once

#include "platform/AnsiString.h"
#include "platform/CDCBackend.h"
#include "platform/GdiObject.h"
#include "platform/TextMeasureCache.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC();
    // A device context drawing through backend; printing marks a printer.
    explicit CDC(std::unique_ptr<CDCBackend> backend, BOOL printing = FALSE);
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;      // this object once a device is attached
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC dc) { return dc; }
    BOOL Attach(std::unique_ptr<CDCBackend> backend, BOOL printing = FALSE);
    // A memory device context for drawing into bitmaps like dc's device; a
    // null dc means the screen. It starts with a one-pixel monochrome bitmap.
    BOOL CreateCompatibleDC(CDC* dc);
    // Lets go of the selected objects and the device.
    BOOL DeleteDC();
    BOOL IsPrinting() const { return m_bPrinting; }
    BOOL IsMemoryDC() const { return m_memoryDC; }
    CDCBackend* GetBackend() const { return m_backend.get(); }
    // Completes pending drawing so that the device's pixels can be read.
    void Flush();

    int GetDeviceCaps(int index) const;

    // Selected objects. Each returns the previously selected object, or
    // null when the object cannot be selected.
    CGdiObject* SelectStockObject(int index);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    HGDIOBJ SelectObject(HGDIOBJ object);
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    HPALETTE SelectPalette(HPALETTE palette, BOOL forceBackground);
    UINT RealizePalette();
    CPen* GetCurrentPen() const { return CPen::FromHandle(m_pen); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle(m_brush); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(m_font); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(m_bitmap); }
    HBITMAP GetSelectedBitmap() const { return m_bitmap; }

    // Attributes.
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const { return m_textAlign; }
    int SetROP2(int mode);
    int GetROP2() const { return m_rop2; }
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return m_stretchMode; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_polyFillMode; }

    // Mapping. The metric and English modes take their scale from the
    // device's dots per inch, y growing upward. MM_ISOTROPIC keeps one
    // logical unit equally long on both axes by shrinking the viewport
    // extent of the axis that would be longer.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const { return m_windowOrg; }
    CPoint OffsetWindowOrg(int dx, int dy) { return SetWindowOrg(m_windowOrg.x + dx, m_windowOrg.y + dy); }
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const { return m_windowExt; }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const { return m_viewportOrg; }
    CPoint OffsetViewportOrg(int dx, int dy)
    {
        return SetViewportOrg(m_viewportOrg.x + dx, m_viewportOrg.y + dy);
    }
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const { return m_viewportExt; }
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void LPtoDP(LPSIZE size) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;
    void DPtoLP(LPSIZE size) const;

    // Lines and shapes (logical coordinates).
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_position; }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* points, int count);
    BOOL PolyBezier(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY);
    BOOL Arc(LPCRECT rect, POINT start, POINT end);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                    int sourceHeight, DWORD rop);
    // A dotted frame one pixel wide just inside rect. Windows draw it in
    // their paint handler: it is drawn in black, not inverted.
    void DrawFocusRect(LPCRECT rect);

    // Clipping: drawing stays inside the intersection of the rectangles
    // given since the last SelectClipRgn (nullptr), which drops the clip.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int SelectClipRgn(std::nullptr_t);
    // The clip box in logical units; NULLREGION when nothing can be drawn,
    // SIMPLEREGION for a clip rectangle, COMPLEXREGION (the device) without.
    int GetClipBox(LPRECT rect) const;

    // Text. The wide calls take UTF-16 code units; the narrow ones take the
    // program's code page 932 text.
    BOOL TextOutW(int x, int y, LPCWSTR text, int count);
    BOOL TextOutA(int x, int y, LPCSTR text, int count);
    BOOL TextOut(int x, int y, LPCWSTR text, int count) { return TextOutW(x, y, text, count); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOutA(x, y, text, text.GetLength()); }
    // ETO_OPAQUE fills rect with the background colour first; ETO_CLIPPED
    // keeps the text inside rect. rect may be null without options.
    BOOL ExtTextOutW(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, int count);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text);
    // Text in a rectangle (DT_ flags): aligned left, centred or right,
    // on one line (DT_SINGLELINE, with DT_VCENTER or DT_BOTTOM) or broken
    // at spaces into lines (DT_WORDBREAK), clipped to rect unless
    // DT_NOCLIP; DT_CALCRECT only measures, setting rect's right and
    // bottom. Returns the height of the text drawn.
    int DrawTextW(std::u16string_view text, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    BOOL GetTextExtentPoint32W(LPCWSTR text, int count, LPSIZE size) const;
    BOOL GetTextExtentPoint32A(LPCSTR text, int count, LPSIZE size) const;
    CSize GetTextExtent(LPCWSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const;
    BOOL GetTextMetrics(LPTEXTMETRICA metrics) const;
    // ABC widths of the characters first to last: code page 932 single-byte
    // codes for the narrow call, UTF-16 code units for the wide one.
    BOOL GetCharABCWidths(UINT first, UINT last, LPABC widths) const;
    BOOL GetCharABCWidthsW(UINT first, UINT last, LPABC widths) const;

    // Device-independent bitmaps. Unlike Windows, the caller states how many
    // bytes the header block (header and colour table) and the pixel data
    // hold, so that a malformed bitmap is refused instead of read past its
    // end. Only DIB_RGB_COLORS is drawn. SetDIBitsToDevice returns the scan
    // lines drawn, StretchDIBits the source rows; 0 on failure.
    int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan,
                          UINT scanLines, const void* bits, const BITMAPINFO* info, UINT colorUse,
                          size_t infoBytes, size_t bitsBytes);
    int StretchDIBits(int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                      int sourceHeight, const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop,
                      size_t infoBytes, size_t bitsBytes);

    // Printing.
    int StartDoc(LPCSTR documentName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    // Font enumeration for EnumFontFamiliesExA.
    void EnumFonts(BYTE charset, std::vector<EnumeratedFont>& fonts) const;
    // The same faces, whose metrics may wait until they are asked for.
    void EnumFontFaces(BYTE charset, std::vector<EnumeratedFont>& fonts) const;

private:
    bool HasDevice() const { return m_backend != nullptr; }
    void ReleaseSelections();
    HGDIOBJ Select(HGDIOBJ object);
    void ResetAttributes();

    // Logical to device: points, lengths along an axis (absolute).
    POINT ToDevice(int x, int y) const;
    POINT ToLogical(int x, int y) const;
    int ScaleX(int length) const;
    int ScaleY(int length) const;
    int UnscaleX(int length) const;
    int UnscaleY(int length) const;
    RECT ToDeviceRect(int left, int top, int right, int bottom) const;
    void SetExtentsForMode(int mode);
    void AdjustIsotropic();

    DeviceDrawState MakeState() const;
    LOGFONTA DeviceFont() const;
    const LOGFONTA& SelectedLogFont() const;
    std::vector<POINT> ToDevice(const POINT* points, int count) const;
    BOOL DrawTextAt(int x, int y, std::u16string_view text);
    // The kept measurements of the selected font under the current mapping.
    TextMeasureCache::Entry& MeasureEntry() const;

    std::unique_ptr<CDCBackend> m_backend;
    bool m_memoryDC = false;

    HPEN m_pen = nullptr;
    HBRUSH m_brush = nullptr;
    HFONT m_font = nullptr;
    HBITMAP m_bitmap = nullptr;
    HPALETTE m_palette = nullptr;

    COLORREF m_textColor = 0;
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    UINT m_textAlign = TA_TOP | TA_LEFT;
    int m_rop2 = R2_COPYPEN;
    int m_stretchMode = BLACKONWHITE;
    int m_polyFillMode = ALTERNATE;

    int m_mapMode = MM_TEXT;
    CPoint m_windowOrg;
    CSize m_windowExt{1, 1};
    CPoint m_viewportOrg;
    CSize m_viewportExt{1, 1};

    CPoint m_position;
    bool m_hasClip = false;
    RECT m_clip{};  // device pixels

    mutable TextMeasureCache m_measureCache;
};

// The screen. GetDC(NULL) makes a device context for the screen through the
// factory installed here (the toolkit layer installs one); without a factory
// it returns null. ReleaseDC deletes it.
typedef std::function<std::unique_ptr<CDCBackend>()> ScreenBackendFactory;
void SetScreenBackendFactory(ScreenBackendFactory factory);
HDC GetDC(std::nullptr_t);
int ReleaseDC(std::nullptr_t, HDC dc);

// Windows-style calls on a device context handle.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
DWORD GetObjectType(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, LPABC widths);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT colorUse,
                      size_t infoBytes, size_t bitsBytes);
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop,
                  size_t infoBytes, size_t bitsBytes);
// Reports each font of the character set in logFont->lfCharSet (an empty
// face name: every face) to callback with an ENUMLOGFONTEXA and a
// NEWTEXTMETRICEXA; stops when the callback returns 0 and returns the last
// value the callback returned (1 when no font was reported).
int EnumFontFamiliesExA(HDC dc, LOGFONTA* logFont, FONTENUMPROCA callback, LPARAM lParam, DWORD flags);
