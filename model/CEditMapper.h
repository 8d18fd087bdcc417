// CEditMapper: the mapping between the document's logical units (hundredths
// of a millimetre, y growing downward) and the pixels of one device at one
// zoom, with the page turned for vertical writing.
//
// A device length is the logical length times the device's dots per inch,
// divided by MulDiv(2540, 100, zoom). In vertical writing a logical point
// (x, y) lands at (-y', x'): the lines that run down the logical page run
// right to left across the device, and what stands above a line stands to
// its right. Font sizes are converted without turning: vertical glyphs come
// from the fonts' escapement.
#pragma once

#include "platform/Gdi.h"

class CDC;

class CEditMapper {
public:
    static constexpr int kDefaultDpi = 96;
    static constexpr int kDefaultZoom = 100;

    CEditMapper();

    void CopyFrom(const CEditMapper& other) { *this = other; }

    // Dots per inch from the device context (the screen's when dc is null;
    // 96 when neither can be had); a zoom of 0 keeps the current zoom, and
    // a zoom that cannot be used (see SetZoom) is refused too. Returns FALSE
    // when the zoom was refused.
    BOOL Attach(CDC* dc, int zoom = 0);
    // Dots per inch and, when not 0, the zoom. A resolution below 1 or a
    // zoom that cannot be used leaves everything as it was and returns FALSE.
    BOOL SetResolution(int dpiX, int dpiY, int zoom = 0);
    // Zoom in percent. A zoom below 1, or one so large that the scale's
    // denominator would round to 0, is refused (FALSE) and the mapper keeps
    // its zoom: the conversions never divide by zero or a negative number.
    BOOL SetZoom(int zoom);

    BOOL IsVertical() const { return m_bVertical; }
    void SetVertical(BOOL vertical) { m_bVertical = vertical ? 1 : 0; }
    CPoint GetOrigin() const { return CPoint(m_nOriginX, m_nOriginY); }
    void SetOrigin(int x, int y)
    {
        m_nOriginX = x;
        m_nOriginY = y;
    }
    int GetZoom() const { return m_nZoom; }
    int GetDpiX() const { return m_nDpiX; }
    int GetDpiY() const { return m_nDpiY; }
    // The denominators of the two scales, MulDiv(2540, 100, zoom).
    int GetScaleDenominatorX() const { return m_nScaleXDen; }
    int GetScaleDenominatorY() const { return m_nScaleYDen; }
    // Carried and copied, not used by the conversions.
    int GetLimitX() const { return m_nLimitX; }
    int GetLimitY() const { return m_nLimitY; }
    void SetLimits(int x, int y)
    {
        m_nLimitX = x;
        m_nLimitY = y;
    }

    // Conversions in place.
    void LPtoDP(LPPOINT point) const;
    void LSizeToDSize(LPSIZE size) const;
    void LRectToDRect(LPRECT rect) const;
    void DPtoLP(LPPOINT point) const;
    void DSizeToLSize(LPSIZE size) const;
    void DRectToLRect(LPRECT rect) const;
    // Font height with the y scale and width with the x scale, in either
    // writing direction.
    void LFontSizeToDSize(LONG* height, LONG* width) const;

private:
    void RecomputeScales();
    static int DenominatorFor(int zoom);

    // The twelve fields in their stored order.
    std::int32_t m_bVertical;
    std::int32_t m_nOriginX;
    std::int32_t m_nOriginY;
    std::int32_t m_nLimitX;
    std::int32_t m_nLimitY;
    std::int32_t m_nZoom;
    std::int32_t m_nDpiX;
    std::int32_t m_nDpiY;
    std::int32_t m_nScaleXNum;
    std::int32_t m_nScaleXDen;
    std::int32_t m_nScaleYNum;
    std::int32_t m_nScaleYDen;
};
