// The framework's GDI object wrappers: CGdiObject with CFont, CPen, CBrush,
// CBitmap and CPalette. A wrapper owns the handle it holds and deletes it
// when it is destroyed, unless the handle was detached.
//
// FromHandle returns the wrapper that holds a handle, or a temporary one
// made for it; a temporary wrapper lives until its object is deleted (stock
// objects: until the program ends) and does not own the handle.
#pragma once

#include "platform/GdiHandles.h"
#include "platform/Object.h"

class CDC;

class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const { return GetObjectA(m_hObject, size, buffer); }
    BOOL CreateStockObject(int index);

    static CGdiObject* FromHandle(HGDIOBJ object);
};

class CFont : public CGdiObject {
    DECLARE_DYNCREATE(CFont)
public:
    CFont() = default;
    BOOL CreateFontIndirect(const LOGFONTA* logFont);
    int GetLogFont(LOGFONTA* logFont) const;
    operator HFONT() const { return AsFont(m_hObject); }
    static CFont* FromHandle(HFONT font);
};

class CPen : public CGdiObject {
    DECLARE_DYNCREATE(CPen)
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* logPen);
    int GetLogPen(LOGPEN* logPen) const;
    operator HPEN() const { return AsPen(m_hObject); }
    static CPen* FromHandle(HPEN pen);
};

class CBitmap;

class CBrush : public CGdiObject {
    DECLARE_DYNCREATE(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    explicit CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreatePatternBrush(CBitmap* bitmap);
    int GetLogBrush(LOGBRUSH* logBrush) const;
    operator HBRUSH() const { return AsBrush(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush);
};

class CBitmap : public CGdiObject {
    DECLARE_DYNCREATE(CBitmap)
public:
    CBitmap() = default;
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    // A bitmap for drawing through a memory device context compatible with
    // dc: one bit per pixel when dc is a memory device context that still
    // holds its initial one-pixel monochrome bitmap, else in colour.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const;
    CSize GetBitmapDimension() const;
    operator HBITMAP() const { return AsBitmap(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap);
};

class CPalette : public CGdiObject {
    DECLARE_DYNCREATE(CPalette)
public:
    CPalette() = default;
    BOOL CreatePalette(const LOGPALETTE* logPalette);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    operator HPALETTE() const { return AsPalette(m_hObject); }
    static CPalette* FromHandle(HPALETTE palette);
};
