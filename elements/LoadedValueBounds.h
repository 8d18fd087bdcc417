// Bounds of the numbers a document takes from outside: the archive form of
// edit nodes (copies, the clipboard) and print files. A value beyond them is
// one no worksheet can hold; the reader refuses it where it reads it, so
// the layout never computes with it. Within the bounds, sums of a few
// values stay inside 32 bits; longer sums (over lines, pages, children) are
// done in 64 bits by the layout itself.
#pragma once

#include "platform/WinTypes.h"

namespace loaded_bounds {

// Formatting lengths: font sizes, letter and line spacing, margins,
// borders, indents, overhangs, font heights and metrics (hundredths of a
// millimetre or device units): 10 m.
constexpr LONG kMaxLength = 1'000'000;
// Positions and extents of laid-out boxes on the canvas of the longest
// document (1024 pages of up to a metre, with their gaps).
constexpr LONG kMaxExtent = 1 << 28;
// Numbers the user gives: forced numbers, points, counts.
constexpr LONG kMaxNumber = 1'000'000;

constexpr bool IsWithin(LONG value, LONG bound)
{
    return value >= -bound && value <= bound;
}
constexpr bool IsLength(LONG value)
{
    return IsWithin(value, kMaxLength);
}
constexpr bool IsExtent(LONG value)
{
    return IsWithin(value, kMaxExtent);
}
constexpr bool IsExtent(const RECT& r)
{
    return IsExtent(r.left) && IsExtent(r.top) && IsExtent(r.right) && IsExtent(r.bottom);
}
constexpr bool IsExtent(const POINT& p)
{
    return IsExtent(p.x) && IsExtent(p.y);
}
constexpr bool IsNumber(LONG value)
{
    return IsWithin(value, kMaxNumber);
}

// For archive loaders: throws CArchiveException(genericException) unless
// the values read are plausible.
void Require(bool plausible);

// A sum of layout extents, taken in 64 bits, as the 32-bit fields hold it:
// held at the field's limits instead of wrapping.
constexpr LONG ClampedSum(LONGLONG sum)
{
    return sum > LONGLONG(0x7FFFFFFF) ? LONG(0x7FFFFFFF) : sum < -LONGLONG(0x7FFFFFFF) ? LONG(-0x7FFFFFFF) : LONG(sum);
}
constexpr LONG ClampedSum(LONGLONG a, LONGLONG b)
{
    return ClampedSum(a + b);
}

} // namespace loaded_bounds
