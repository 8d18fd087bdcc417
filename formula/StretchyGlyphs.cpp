#include "formula/StretchyGlyphs.h"

#include "platform/CDC.h"
#include "platform/GdiObject.h"

#include <algorithm>
#include <cmath>

namespace stretchy {
namespace {

// Far beyond any page at any zoom, and small enough that the sums of the
// curve boxes stay inside int.
constexpr double kCoordinateLimit = 1 << 28;

// The curve length as an int, truncated toward zero; FALSE when the value
// is not finite or lies outside device coordinates.
bool ToCoordinate(double value, int& out)
{
    if (!std::isfinite(value) || value > kCoordinateLimit || value < -kCoordinateLimit)
        return false;
    out = static_cast<int>(value);
    return true;
}

// Selects a solid pen of the width and colour for its lifetime.
class PenScope {
public:
    PenScope(CDC* dc, int width, COLORREF color) : m_dc(dc)
    {
        m_pen.CreatePen(PS_SOLID, width, color);
        m_previous = m_dc->SelectObject(&m_pen);
    }
    ~PenScope()
    {
        if (m_previous)
            m_dc->SelectObject(m_previous);
        m_pen.DeleteObject();
    }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_previous = nullptr;
};

POINT TopPoint(const RECT& r) { return POINT{r.left + (r.right - r.left) / 2, r.top}; }
POINT BottomPoint(const RECT& r) { return POINT{r.left + (r.right - r.left) / 2, r.bottom}; }
POINT LeftPoint(const RECT& r) { return POINT{r.left, r.top + (r.bottom - r.top) / 2}; }
POINT RightPoint(const RECT& r) { return POINT{r.right, r.top + (r.bottom - r.top) / 2}; }

void Line(CDC* dc, POINT from, POINT to)
{
    dc->MoveTo(from);
    dc->LineTo(to);
}

void ArcIn(CDC* dc, const RECT& box, POINT from, POINT to)
{
    dc->Arc(&box, from, to);
}

void Polyline(CDC* dc, std::initializer_list<POINT> points)
{
    dc->MoveTo(*points.begin());
    dc->Polyline(points.begin(), static_cast<int>(points.size()));
}

// The radius of the arc accent's circle, or FALSE when the box is too flat.
bool AccentRadius(const RECT& box, int& a, int& b, int& r)
{
    a = (box.right - box.left) / 2;
    b = (box.bottom - box.top) / 2;
    if (b == 0)
        return false;
    return ToCoordinate((std::pow(a, 2.0) + std::pow(b, 2.0)) / b * 0.5, r);
}

} // namespace

namespace {

// The arc accent, or (upsideDown) the same arc mirrored about the box's
// middle height: a smile through both upper corners.
void DrawAccentArc(CDC* dc, int penWidth, const RECT& box, int dy, bool upsideDown, COLORREF color)
{
    if (!dc)
        return;
    PenScope pen(dc, penWidth, color);
    int a = 0, b = 0, r = 0;
    if (!AccentRadius(box, a, b, r)) {
        Line(dc, POINT{box.left, box.top + b}, POINT{box.right, box.top + b});
        return;
    }
    const int cx = box.left + a;
    if (!upsideDown) {
        const RECT circle{cx - r, box.top + b, cx + r, box.top + b + 2 * r};
        const POINT start{box.right, box.top + dy};
        dc->MoveTo(start);
        ArcIn(dc, circle, start, POINT{box.left, box.top + dy});
        return;
    }
    const int lowest = box.bottom - b;
    const RECT circle{cx - r, lowest - 2 * r, cx + r, lowest};
    const POINT start{box.left, box.bottom - dy};
    dc->MoveTo(start);
    ArcIn(dc, circle, start, POINT{box.right, box.bottom - dy});
}

} // namespace

void DrawArcAccent(CDC* dc, int penWidth, const RECT& box, int dy, COLORREF color)
{
    DrawAccentArc(dc, penWidth, box, dy, false, color);
}

void DrawInvertedArcAccent(CDC* dc, int penWidth, const RECT& box, int dy, COLORREF color)
{
    DrawAccentArc(dc, penWidth, box, dy, true, color);
}

void DrawHorizontalArrow(CDC* dc, int penWidth, const RECT& box, int headLength, int headWidth, int heads,
                         COLORREF color)
{
    if (!dc)
        return;
    headLength = std::max(headLength, 3);
    headWidth = std::max(headWidth, 3);
    CBrush brush;
    brush.CreateSolidBrush(color);
    CBrush* previousBrush = dc->SelectObject(&brush);
    const int midY = box.top + (box.bottom - box.top) / 2;
    int hl = headLength / 2;
    int hw = headWidth / 2;
    if (hl > 1)
        --hl;
    if (hw > 1)
        --hw;
    if (headLength > 1)
        --headLength;
    {
        PenScope pen(dc, penWidth, color);
        if (heads == kHeadRight)
            Line(dc, POINT{box.left, midY}, POINT{box.right - hl, midY});
        else if (heads == kHeadLeft)
            Line(dc, POINT{box.left + hl, midY}, POINT{box.right, midY});
        else
            Line(dc, POINT{box.left + hl, midY}, POINT{box.right - hl, midY});
    }
    {
        PenScope outline(dc, 1, color);
        const int previousMode = dc->SetPolyFillMode(ALTERNATE);
        if (heads & kHeadRight) {
            const POINT head[] = {{box.right, midY},
                                  {box.right - headLength, midY - hw},
                                  {box.right - hl, midY},
                                  {box.right - headLength, midY + hw},
                                  {box.right, midY}};
            dc->Polygon(head, 5);
        }
        if (heads & kHeadLeft) {
            const POINT head[] = {{box.left, midY},
                                  {box.left + headLength, midY - hw},
                                  {box.left + hl, midY},
                                  {box.left + headLength, midY + hw},
                                  {box.left, midY}};
            dc->Polygon(head, 5);
        }
        dc->SetPolyFillMode(previousMode);
    }
    if (previousBrush)
        dc->SelectObject(previousBrush);
    brush.DeleteObject();
}

void DrawHorizontalBrace(CDC* dc, int penWidth, const RECT& box, int tip, COLORREF color)
{
    if (!dc)
        return;
    PenScope pen(dc, penWidth, color);
    const int left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    const int hh = (bottom - top) / 2;
    const int r = std::min((right - left) / 4, hh);
    const int xm = left + (right - left) / 2;
    const int ym = top + hh;
    if (tip == kTipUp) {
        const RECT arc1{left, ym, left + 2 * r, bottom + hh};
        const RECT arc2{xm - 2 * r, top - hh, xm, ym};
        const RECT arc3{xm, top - hh, xm + 2 * r, ym};
        const RECT arc4{right - 2 * r, ym, right, bottom + hh};
        ArcIn(dc, arc1, TopPoint(arc1), LeftPoint(arc1));
        Line(dc, POINT{left + r, ym}, POINT{xm - r, ym});
        ArcIn(dc, arc2, BottomPoint(arc2), RightPoint(arc2));
        Line(dc, POINT{xm, top}, POINT{xm, top});
        ArcIn(dc, arc3, LeftPoint(arc3), BottomPoint(arc3));
        Line(dc, POINT{xm + r, ym}, POINT{right - r, ym});
        ArcIn(dc, arc4, RightPoint(arc4), TopPoint(arc4));
        return;
    }
    const RECT arc1{left, top - hh, left + 2 * r, ym};
    const RECT arc2{xm - 2 * r, ym, xm, bottom + hh};
    const RECT arc3{xm, ym, xm + 2 * r, bottom + hh};
    const RECT arc4{right - 2 * r, top - hh, right, ym};
    ArcIn(dc, arc1, LeftPoint(arc1), BottomPoint(arc1));
    Line(dc, POINT{left + r, ym}, POINT{xm - r, ym});
    ArcIn(dc, arc2, RightPoint(arc2), TopPoint(arc2));
    Line(dc, POINT{xm, bottom}, POINT{xm, bottom});
    ArcIn(dc, arc3, TopPoint(arc3), LeftPoint(arc3));
    Line(dc, POINT{xm + r, ym}, POINT{right - r, ym});
    ArcIn(dc, arc4, BottomPoint(arc4), RightPoint(arc4));
}

void DrawVerticalBrace(CDC* dc, int penWidth, const RECT& box, int variant, COLORREF color)
{
    if (!dc)
        return;
    PenScope pen(dc, penWidth, color);
    const int left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    const int h = bottom - top;
    const int r = std::min(h / 4, (right - left) / 2);
    const int ym = top + h / 2;
    if (variant == kOpening) {
        const RECT arc1{left + r, top, left + 3 * r, top + 2 * r};
        const RECT arc2{left - r, ym - 2 * r, left + r, ym};
        const RECT arc3{left - r, ym, left + r, ym + 2 * r};
        const RECT arc4{left + r, bottom - 2 * r, left + 3 * r, bottom};
        ArcIn(dc, arc1, TopPoint(arc1), LeftPoint(arc1));
        Line(dc, POINT{left + r, top + r}, POINT{left + r, ym - r});
        ArcIn(dc, arc2, BottomPoint(arc2), RightPoint(arc2));
        ArcIn(dc, arc3, RightPoint(arc3), TopPoint(arc3));
        Line(dc, POINT{left + r, ym + r}, POINT{left + r, bottom - r});
        ArcIn(dc, arc4, LeftPoint(arc4), BottomPoint(arc4));
        return;
    }
    // The opening brace mirrored: point at the right edge, ends 2r left of it.
    const RECT arc1{right - 3 * r, top, right - r, top + 2 * r};
    const RECT arc2{right - r, ym - 2 * r, right + r, ym};
    const RECT arc3{right - r, ym, right + r, ym + 2 * r};
    const RECT arc4{right - 3 * r, bottom - 2 * r, right - r, bottom};
    ArcIn(dc, arc1, RightPoint(arc1), TopPoint(arc1));
    Line(dc, POINT{right - r, top + r}, POINT{right - r, ym - r});
    ArcIn(dc, arc2, LeftPoint(arc2), BottomPoint(arc2));
    ArcIn(dc, arc3, TopPoint(arc3), LeftPoint(arc3));
    Line(dc, POINT{right - r, ym + r}, POINT{right - r, bottom - r});
    ArcIn(dc, arc4, BottomPoint(arc4), RightPoint(arc4));
}

void DrawParenthesis(CDC* dc, int penWidth, const RECT& box, int variant, COLORREF color)
{
    if (!dc)
        return;
    PenScope pen(dc, penWidth, color);
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    const int t = w / 3;
    const int hh = h / 2;
    int d = 0, t1 = 0;
    const double rr = w == 0 ? NAN : (std::pow(hh, 2.0) + std::pow(w, 2.0)) / w * 0.5;
    if (!ToCoordinate(2 * rr, d) || !ToCoordinate(box.top + hh - rr, t1)) {
        const int x = box.left + w / 2;
        Line(dc, POINT{x, box.top}, POINT{x, box.bottom});
        return;
    }
    if (variant == kOpening) {
        const int innerLeft = box.left + t;
        const int innerRight = box.right - t / 2;
        const RECT ellipse{innerLeft, t1 - t, innerLeft + d, box.top + d + t};
        const POINT start{innerRight, box.top};
        dc->MoveTo(start);
        ArcIn(dc, ellipse, start, POINT{innerRight, box.bottom});
        return;
    }
    const int innerLeft = box.left + t / 2;
    const int innerRight = box.right - t;
    const RECT ellipse{innerRight - d, t1 - t, innerRight, box.top + d + t};
    const POINT start{innerLeft, box.bottom};
    dc->MoveTo(start);
    ArcIn(dc, ellipse, start, POINT{innerLeft, box.top});
}

void DrawSquareBracket(CDC* dc, int penWidth, const RECT& box, int variant, COLORREF color)
{
    if (!dc)
        return;
    PenScope pen(dc, penWidth, color);
    const int w = box.right - box.left;
    if (variant == kOpening) {
        const int x1 = box.left + w / 3;
        Polyline(dc, {{box.right, box.top}, {x1, box.top}, {x1, box.bottom}, {box.right, box.bottom}});
    } else {
        const int x2 = box.right - w / 3;
        Polyline(dc, {{box.left, box.top}, {x2, box.top}, {x2, box.bottom}, {box.left, box.bottom}});
    }
}

void DrawAngleBracket(CDC* dc, int penWidth, const RECT& box, int variant, COLORREF color)
{
    if (!dc)
        return;
    PenScope pen(dc, penWidth, color);
    const int w = box.right - box.left;
    const int mid = box.top + (box.bottom - box.top) / 2;
    if (variant == kOpening)
        Polyline(dc, {{box.right, box.top}, {box.left + w / 3, mid}, {box.right, box.bottom}});
    else
        Polyline(dc, {{box.left, box.top}, {box.right - w / 3, mid}, {box.left, box.bottom}});
}

void DrawTortoiseBracket(CDC* dc, int penWidth, const RECT& box, int variant, COLORREF color)
{
    if (!dc)
        return;
    PenScope pen(dc, penWidth, color);
    const int w = box.right - box.left;
    const int eighth = (box.bottom - box.top) / 8;
    if (variant == kOpening) {
        const int x1 = box.left + w / 3;
        Polyline(dc, {{box.right, box.top}, {x1, box.top + eighth}, {x1, box.bottom - eighth}, {box.right, box.bottom}});
    } else {
        const int x2 = box.right - w / 3;
        Polyline(dc, {{box.left, box.top}, {x2, box.top + eighth}, {x2, box.bottom - eighth}, {box.left, box.bottom}});
    }
}

BOOL DrawFenceGlyph(CDC* dc, int penWidth, const RECT& box, const WCHAR* text, int length, int side,
                    COLORREF color)
{
    if (!text || length != 1)
        return FALSE;
    using Routine = void (*)(CDC*, int, const RECT&, int, COLORREF);
    struct Entry {
        WCHAR code;
        Routine routine;
        int variant;
    };
    static constexpr Entry kTable[] = {
        {u'(', DrawParenthesis, kOpening},        {u')', DrawParenthesis, kClosing},
        {u'{', DrawVerticalBrace, kOpening},      {u'}', DrawVerticalBrace, kClosing},
        {u'[', DrawSquareBracket, kOpening},      {u']', DrawSquareBracket, kClosing},
        {u'\u3008', DrawAngleBracket, kOpening},  {u'\u3009', DrawAngleBracket, kClosing},
        {u'\u3014', DrawTortoiseBracket, kOpening}, {u'\u3015', DrawTortoiseBracket, kClosing},
    };
    for (const Entry& entry : kTable) {
        if (entry.code == text[0] && entry.variant == side) {
            entry.routine(dc, penWidth, box, entry.variant, color);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace stretchy
