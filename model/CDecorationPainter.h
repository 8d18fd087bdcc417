// CDecorationPainter: draws the decoration lines of the text runs and
// blocks (underline, line-through, after-edge and before-edge lines, the
// frames of border runs) in black on one device context, converting the
// logical coordinates (hundredths of a millimetre) with the mapper.
//
// Line kinds: 1 single (width 3 draws thick), 2 double, 3 dotted, 4 dashed,
// 5 dash-dot, 6 dash-dot-dot, 7 wave; any other kind draws nothing. Thin
// solid lines are half a point wide, thick ones one point (at least two
// device pixels); the broken and wave lines use the shared one-pixel pens.
#pragma once

#include "platform/Gdi.h"

class CDC;
class CEditMapper;

class CDecorationPainter {
public:
    // Line kinds of the decoration fields.
    static constexpr LONG kNone = 0;
    static constexpr LONG kSingle = 1;
    static constexpr LONG kDouble = 2;
    static constexpr LONG kDotted = 3;
    static constexpr LONG kDashed = 4;
    static constexpr LONG kDashDot = 5;
    static constexpr LONG kDashDotDot = 6;
    static constexpr LONG kWave = 7;
    static constexpr LONG kThickWidth = 3;

    static constexpr LONG kHalfPoint = 18;      // 0.5 pt
    static constexpr LONG kPoint = 35;          // MulDiv(1, 2540, 72)
    static constexpr LONG kThickShift = 17;     // a thick line sits this much lower
    static constexpr LONG kWaveStep = 50;       // length of a half-wave, 0.5 mm

    // Where the lines of one decoration go relative to the given line:
    // the offsets of the two lines of a double line, the two levels of a
    // wave (a wave starts on the second) and the shift of a thick line.
    struct Offsets {
        LONG doubleFirst = 0;
        LONG doubleSecond = 50;
        LONG waveUpper = 0;
        LONG waveLower = 50;
        LONG thickShift = 0;
        // Double lines closer than two device pixels are pushed one pixel
        // further apart (before-edge lines in vertical writing).
        BOOL keepDoublesApart = FALSE;
    };

    CDecorationPainter(CDC* dc, CEditMapper* mapper);

    // A line of kind and width from from to to (logical points).
    void DrawLine(LONG kind, LONG width, POINT from, POINT to, const Offsets& offsets);
    // A frame of kind and width around rect (no wave).
    void DrawFrame(LONG kind, LONG width, RECT rect);

    // Device width of a logical length along x (y in vertical writing).
    int DeviceLength(LONG logical) const;

private:
    POINT ToDevice(POINT p) const;
    RECT ToDevice(RECT r) const;
    void Segment(POINT from, POINT to, LONG dy, int penWidth);
    void SegmentWithPen(POINT from, POINT to, LONG dy, HPEN pen);
    void DoubleLine(POINT from, POINT to, const Offsets& offsets);
    void Wave(POINT from, POINT to, const Offsets& offsets);
    void Rect(RECT rect, HPEN pen);
    HPEN BrokenPen(LONG kind) const;
    int ThinPenWidth() const;
    int ThickPenWidth() const;

    CDC* m_dc;
    CEditMapper* m_mapper;
};
