#include "platform/ui/CRectTracker.h"

#include "platform/GdiObject.h"

namespace {

// The hatched border: diagonal strokes every four pixels inside the band.
void HatchBand(CDC* dc, const RECT& band)
{
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* previous = dc->SelectObject(&pen);
    const int width = band.right - band.left;
    const int height = band.bottom - band.top;
    for (int start = -height; start < width; start += 4) {
        const int x0 = band.left + std::max(start, 0);
        const int y0 = band.bottom - 1 - std::max(-start, 0);
        const int run = std::min(width - std::max(start, 0), height - std::max(-start, 0));
        if (run <= 0)
            continue;
        dc->MoveTo(x0, y0);
        dc->LineTo(x0 + run, y0 - run);
    }
    dc->SelectObject(previous);
}

} // namespace

void CRectTracker::GetTrueRect(LPRECT rect) const
{
    CRect box = m_rect;
    box.NormalizeRect();
    const int grow = (m_nStyle & (resizeOutside | hatchedBorder)) ? m_nHandleSize - 1 : 0;
    *rect = RECT{box.left - grow, box.top - grow, box.right + grow, box.bottom + grow};
}

void CRectTracker::Draw(CDC* dc) const
{
    CRect box = m_rect;
    box.NormalizeRect();
    const int band = m_nHandleSize - 1;
    if (m_nStyle & (solidLine | dottedLine)) {
        CPen pen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
        CPen* previousPen = dc->SelectObject(&pen);
        CGdiObject* previousBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(box.left, box.top, box.right, box.bottom);
        dc->SelectObject(previousPen);
        if (previousBrush)
            dc->SelectObject(previousBrush);
    }
    if (m_nStyle & hatchedBorder) {
        HatchBand(dc, RECT{box.left - band, box.top - band, box.right + band, box.top});
        HatchBand(dc, RECT{box.left - band, box.bottom, box.right + band, box.bottom + band});
        HatchBand(dc, RECT{box.left - band, box.top, box.left, box.bottom});
        HatchBand(dc, RECT{box.right, box.top, box.right + band, box.bottom});
    }
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const int size = m_nHandleSize;
        const bool outside = (m_nStyle & resizeOutside) != 0;
        const int xs[3] = {outside ? box.left - size : box.left, (box.left + box.right - size) / 2,
                           outside ? box.right : box.right - size};
        const int ys[3] = {outside ? box.top - size : box.top, (box.top + box.bottom - size) / 2,
                           outside ? box.bottom : box.bottom - size};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (row == 1 && column == 1)
                    continue;
                RECT handle{xs[column], ys[row], xs[column] + size, ys[row] + size};
                dc->FillSolidRect(&handle, RGB(0, 0, 0));
            }
        }
    }
}
