#include "editor/ui/CLineStyleSample.h"

#include "model/CDrawingResources.h"
#include "platform/CDC.h"

#include <vector>

namespace {

constexpr int kInset = 10;
constexpr int kWaveStep = 5;
constexpr int kWaveSwing = 2;

void Line(CDC* dc, int left, int right, int y)
{
    dc->MoveTo(left, y);
    dc->LineTo(right, y);
}

void Wave(CDC* dc, int left, int right, int middle)
{
    std::vector<POINT> points{{left, middle}};
    int swing = -kWaveSwing;
    for (int x = left; x + kWaveStep <= right; x += kWaveStep) {
        points.push_back({x + 2, middle + swing});
        points.push_back({x + 3, middle + swing});
        points.push_back({x + kWaveStep, middle});
        swing = -swing;
    }
    CPen* old = dc->SelectObject(GetSolidPen(RGB(0, 0, 0)));
    dc->PolyBezier(points.data(), int(points.size()));
    dc->SelectObject(old);
}

} // namespace

void CLineStyleSample::DrawSample(CDC* dc, const RECT& rect, int kind, BOOL selected)
{
    dc->FillSolidRect(&rect, RGB(255, 255, 255));
    const int left = rect.left + kInset;
    const int right = rect.right - kInset;
    const int middle = (rect.top + rect.bottom) / 2;
    const int height = rect.bottom - rect.top;
    CPen* pen = nullptr;
    CPen thick;
    switch (kind) {
    case 3: thick.CreatePen(PS_SOLID, MulDiv(96, 3, 144), RGB(0, 0, 0)); pen = &thick; break;
    case 4: pen = GetDashPen(RGB(0, 0, 0)); break;
    case 5: pen = GetDotPen(RGB(0, 0, 0)); break;
    case 6: pen = GetDashDotPen(RGB(0, 0, 0)); break;
    case 7: pen = GetDashDotDotPen(RGB(0, 0, 0)); break;
    default: pen = GetSolidPen(RGB(0, 0, 0)); break;
    }
    if (kind == 8) {
        Wave(dc, left, right, middle);
    } else {
        CPen* old = dc->SelectObject(pen);
        if (kind == 2) {
            Line(dc, left, right, rect.top + height * 2 / 5);
            Line(dc, left, right, rect.top + height * 3 / 5);
        } else {
            Line(dc, left, right, middle);
        }
        dc->SelectObject(old);
    }
    if (selected) {
        CBrush black(RGB(0, 0, 0));
        dc->FrameRect(&rect, &black);
    }
}

void CLineStyleSample::FillKinds()
{
    ResetContent();
    for (int kind = 1; kind <= 8; ++kind)
        AddString(reinterpret_cast<LPCSTR>(ULONG_PTR(kind)));
}

void CLineStyleSample::MeasureItem(LPMEASUREITEMSTRUCT measure) { measure->itemHeight = kItemHeight; }

void CLineStyleSample::DrawItem(LPDRAWITEMSTRUCT draw)
{
    const int kind = int(draw->itemData);
    if (int(draw->itemID) < 0 || kind < 1 || kind > 8) {
        draw->hDC->FillSolidRect(&draw->rcItem, RGB(255, 255, 255));
        return;
    }
    DrawSample(draw->hDC, draw->rcItem, kind, (draw->itemState & ODS_SELECTED) != 0);
}
