#include "model/CDecorationPainter.h"

#include "model/CDrawingResources.h"
#include "model/CEditMapper.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
constexpr COLORREF kDecorationPainterBlack = 0x000000;
constexpr int kMinThickPixels = 2;
}

CDecorationPainter::CDecorationPainter(CDC* dc, CEditMapper* mapper) : m_dc(dc), m_mapper(mapper) {}

POINT CDecorationPainter::ToDevice(POINT p) const
{
    if (m_mapper)
        m_mapper->LPtoDP(&p);
    return p;
}

RECT CDecorationPainter::ToDevice(RECT r) const
{
    if (m_mapper)
        m_mapper->LRectToDRect(&r);
    return r;
}

int CDecorationPainter::DeviceLength(LONG logical) const
{
    SIZE size{logical, logical};
    if (m_mapper)
        m_mapper->LSizeToDSize(&size);
    return m_mapper && m_mapper->IsVertical() ? size.cy : size.cx;
}

int CDecorationPainter::ThinPenWidth() const
{
    return DeviceLength(kHalfPoint);
}

int CDecorationPainter::ThickPenWidth() const
{
    return std::max(kMinThickPixels, DeviceLength(kPoint));
}

HPEN CDecorationPainter::BrokenPen(LONG kind) const
{
    switch (kind) {
    case kDotted:
        return *GetDotPen(kDecorationPainterBlack);
    case kDashed:
        return *GetDashPen(kDecorationPainterBlack);
    case kDashDot:
        return *GetDashDotPen(kDecorationPainterBlack);
    case kDashDotDot:
        return *GetDashDotDotPen(kDecorationPainterBlack);
    default:
        return nullptr;
    }
}

void CDecorationPainter::SegmentWithPen(POINT from, POINT to, LONG dy, HPEN pen)
{
    const POINT a = ToDevice(POINT{from.x, from.y + dy});
    const POINT b = ToDevice(POINT{to.x, to.y + dy});
    HGDIOBJ previous = m_dc->SelectObject(static_cast<HGDIOBJ>(pen));
    m_dc->MoveTo(a);
    m_dc->LineTo(b);
    if (previous)
        m_dc->SelectObject(previous);
}

void CDecorationPainter::Segment(POINT from, POINT to, LONG dy, int penWidth)
{
    CPen pen(PS_SOLID, penWidth, kDecorationPainterBlack);
    SegmentWithPen(from, to, dy, pen);
}

void CDecorationPainter::DoubleLine(POINT from, POINT to, const Offsets& offsets)
{
    LONG second = offsets.doubleSecond;
    if (offsets.keepDoublesApart && m_mapper && m_mapper->IsVertical() && m_mapper->GetZoom() > 99) {
        // In vertical writing the lines run down the device; their device x
        // tells how far apart they fall.
        const POINT a = ToDevice(POINT{from.x, from.y + offsets.doubleFirst});
        const POINT b = ToDevice(POINT{from.x, from.y + offsets.doubleSecond});
        if (std::abs(a.x - b.x) < 2) {
            // One device pixel more between them, in logical units.
            SIZE pixel{1, 1};
            if (m_mapper)
                m_mapper->DSizeToLSize(&pixel);
            const LONG step = std::max<LONG>(1, pixel.cy);
            second += offsets.doubleSecond >= offsets.doubleFirst ? step : -step;
        }
    }
    const int width = ThinPenWidth();
    Segment(from, to, offsets.doubleFirst, width);
    Segment(from, to, second, width);
}

void CDecorationPainter::Wave(POINT from, POINT to, const Offsets& offsets)
{
    const LONG n = (to.x - from.x) / kWaveStep;
    if (n <= 0)
        return;
    const LONG upper = from.y + offsets.waveUpper;
    const LONG lower = from.y + offsets.waveLower;
    std::vector<POINT> points;
    points.reserve(static_cast<size_t>(3 * n + 1));
    points.push_back(ToDevice(POINT{from.x, lower}));
    for (LONG i = 0; i < n; ++i) {
        const LONG start = (i % 2 == 0) ? lower : upper;
        const LONG end = (i % 2 == 0) ? upper : lower;
        const LONG x = from.x + kWaveStep * i;
        LONG endX = x + kWaveStep;
        if (i == n - 1)
            endX += kWaveStep / 2; // the last half-wave reaches half a step further
        points.push_back(ToDevice(POINT{x + kWaveStep / 2, start}));
        points.push_back(ToDevice(POINT{x + kWaveStep / 2, end}));
        points.push_back(ToDevice(POINT{endX, end}));
    }
    HGDIOBJ previous = m_dc->SelectObject(static_cast<HGDIOBJ>(static_cast<HPEN>(*GetSolidPen(kDecorationPainterBlack))));
    m_dc->PolyBezier(points.data(), static_cast<int>(points.size()));
    if (previous)
        m_dc->SelectObject(previous);
}

void CDecorationPainter::DrawLine(LONG kind, LONG width, POINT from, POINT to, const Offsets& offsets)
{
    if (!m_dc)
        return;
    switch (kind) {
    case kSingle:
        if (width == kThickWidth)
            Segment(from, to, offsets.thickShift, ThickPenWidth());
        else
            Segment(from, to, 0, ThinPenWidth());
        break;
    case kDouble:
        DoubleLine(from, to, offsets);
        break;
    case kDotted:
    case kDashed:
    case kDashDot:
    case kDashDotDot:
        SegmentWithPen(from, to, 0, BrokenPen(kind));
        break;
    case kWave:
        Wave(from, to, offsets);
        break;
    default:
        break;
    }
}

void CDecorationPainter::Rect(RECT rect, HPEN pen)
{
    const RECT r = ToDevice(rect);
    HGDIOBJ previousPen = m_dc->SelectObject(static_cast<HGDIOBJ>(pen));
    CGdiObject* previousBrush = m_dc->SelectStockObject(HOLLOW_BRUSH);
    m_dc->Rectangle(&r);
    if (previousBrush)
        m_dc->SelectObject(previousBrush);
    if (previousPen)
        m_dc->SelectObject(previousPen);
}

void CDecorationPainter::DrawFrame(LONG kind, LONG width, RECT rect)
{
    if (!m_dc)
        return;
    constexpr LONG kDoubleGap = 25;
    switch (kind) {
    case kSingle: {
        CPen pen(PS_SOLID, width == kThickWidth ? ThickPenWidth() : ThinPenWidth(), kDecorationPainterBlack);
        Rect(rect, pen);
        break;
    }
    case kDouble: {
        CPen pen(PS_SOLID, ThinPenWidth(), kDecorationPainterBlack);
        Rect(RECT{rect.left + kDoubleGap, rect.top + kDoubleGap, rect.right - kDoubleGap, rect.bottom - kDoubleGap},
             pen);
        Rect(RECT{rect.left - kDoubleGap, rect.top - kDoubleGap, rect.right + kDoubleGap, rect.bottom + kDoubleGap},
             pen);
        break;
    }
    case kDotted:
    case kDashed:
    case kDashDot:
    case kDashDotDot:
        Rect(rect, BrokenPen(kind));
        break;
    default:
        break;
    }
}
