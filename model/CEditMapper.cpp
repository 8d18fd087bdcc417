#include "model/CEditMapper.h"

#include "platform/CDC.h"

#include <algorithm>

namespace {

constexpr int kLimit = 0x7FFF;

} // namespace

CEditMapper::CEditMapper()
    : m_bVertical(0),
      m_nOriginX(0),
      m_nOriginY(0),
      m_nLimitX(kLimit),
      m_nLimitY(kLimit),
      m_nZoom(kDefaultZoom),
      m_nDpiX(kDefaultDpi),
      m_nDpiY(kDefaultDpi),
      m_nScaleXNum(kDefaultDpi),
      m_nScaleXDen(2540),
      m_nScaleYNum(kDefaultDpi),
      m_nScaleYDen(2540)
{
}

int CEditMapper::DenominatorFor(int zoom)
{
    return zoom > 0 ? MulDiv(2540, 100, zoom) : 0;
}

void CEditMapper::RecomputeScales()
{
    m_nScaleXNum = m_nDpiX;
    m_nScaleYNum = m_nDpiY;
    m_nScaleXDen = DenominatorFor(m_nZoom);
    m_nScaleYDen = m_nScaleXDen;
}

BOOL CEditMapper::SetZoom(int zoom)
{
    if (DenominatorFor(zoom) <= 0)
        return FALSE;
    m_nZoom = zoom;
    RecomputeScales();
    return TRUE;
}

BOOL CEditMapper::SetResolution(int dpiX, int dpiY, int zoom)
{
    if (dpiX < 1 || dpiY < 1 || (zoom != 0 && DenominatorFor(zoom) <= 0))
        return FALSE;
    m_nDpiX = dpiX;
    m_nDpiY = dpiY;
    if (zoom != 0)
        m_nZoom = zoom;
    RecomputeScales();
    return TRUE;
}

BOOL CEditMapper::Attach(CDC* dc, int zoom)
{
    int dpiX = 0, dpiY = 0;
    if (dc && dc->GetSafeHdc()) {
        dpiX = dc->GetDeviceCaps(LOGPIXELSX);
        dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    } else if (HDC screen = GetDC(nullptr)) {
        dpiX = screen->GetDeviceCaps(LOGPIXELSX);
        dpiY = screen->GetDeviceCaps(LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    if (dpiX < 1 || dpiY < 1) {
        dpiX = kDefaultDpi;
        dpiY = kDefaultDpi;
    }
    const bool zoomUsable = zoom == 0 || DenominatorFor(zoom) > 0;
    SetResolution(dpiX, dpiY, zoomUsable ? zoom : 0);
    return zoomUsable ? TRUE : FALSE;
}

void CEditMapper::LPtoDP(LPPOINT point) const
{
    if (!point)
        return;
    const int x = MulDiv(m_nScaleXNum, point->x - m_nOriginX, m_nScaleXDen);
    const int y = MulDiv(m_nScaleYNum, point->y - m_nOriginY, m_nScaleYDen);
    if (m_bVertical) {
        point->x = -y;
        point->y = x;
    } else {
        point->x = x;
        point->y = y;
    }
}

void CEditMapper::LSizeToDSize(LPSIZE size) const
{
    if (!size)
        return;
    const int cx = MulDiv(m_nScaleXNum, size->cx, m_nScaleXDen);
    const int cy = MulDiv(m_nScaleYNum, size->cy, m_nScaleYDen);
    size->cx = m_bVertical ? cy : cx;
    size->cy = m_bVertical ? cx : cy;
}

void CEditMapper::LRectToDRect(LPRECT rect) const
{
    if (!rect)
        return;
    POINT topLeft{rect->left, rect->top};
    POINT bottomRight{rect->right, rect->bottom};
    LPtoDP(&topLeft);
    LPtoDP(&bottomRight);
    if (m_bVertical) {
        // The logical bottom lands on the device's left.
        *rect = RECT{bottomRight.x, topLeft.y, topLeft.x, bottomRight.y};
    } else {
        *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
}

void CEditMapper::DPtoLP(LPPOINT point) const
{
    if (!point)
        return;
    int x = point->x, y = point->y;
    if (m_bVertical) {
        const int turnedX = y;
        const int turnedY = -x;
        x = turnedX;
        y = turnedY;
    }
    point->x = MulDiv(m_nScaleXDen, x, m_nScaleXNum) + m_nOriginX;
    point->y = MulDiv(m_nScaleYDen, y, m_nScaleYNum) + m_nOriginY;
}

void CEditMapper::DSizeToLSize(LPSIZE size) const
{
    if (!size)
        return;
    int cx = size->cx, cy = size->cy;
    if (m_bVertical)
        std::swap(cx, cy);
    size->cx = MulDiv(m_nScaleXDen, cx, m_nScaleXNum);
    size->cy = MulDiv(m_nScaleYDen, cy, m_nScaleYNum);
}

void CEditMapper::DRectToLRect(LPRECT rect) const
{
    if (!rect)
        return;
    POINT a{rect->left, rect->top};
    POINT b{rect->right, rect->bottom};
    DPtoLP(&a);
    DPtoLP(&b);
    *rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CEditMapper::LFontSizeToDSize(LONG* height, LONG* width) const
{
    if (height)
        *height = MulDiv(m_nScaleYNum, *height, m_nScaleYDen);
    if (width)
        *width = MulDiv(m_nScaleXNum, *width, m_nScaleXDen);
}
