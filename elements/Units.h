// Lengths of the document model: geometry in hundredths of a millimetre
// ("units"), type sizes in points with at most one decimal. One point is
// 2540 / 72 units. Conversions between the two and the texts in which
// lengths and point sizes are written and read.
#pragma once

#include "platform/CStringW.h"
#include "platform/AnsiString.h"

// Whole points and tenths, each term rounded by itself: (10, 5) is 353 + 18.
int PointsToUnits(int whole, int tenths);
// Units to whole points and tenths rounded to a half point (tenths 0 or 5).
// A negative length truncates toward zero and never yields a half point.
void UnitsToHalfPoints(int units, int& whole, int& tenths);
// Units to whole points and truncated tenths.
void UnitsToPointTenths(int units, int& whole, int& tenths);
// The length that a font size of units becomes once written at half-point
// precision and read back ((whole, tenths) to PointsToUnits), sign kept: a
// size made by calculation holds only what a saved file gives back.
int RoundToHalfPoints(int units);
void SwapInts(int& a, int& b);

// "%dpt" or "%d.%dpt" of the magnitude at half-point precision, with "-" in
// front for a negative length.
CStringW FormatPoints(int units);
// "%dpt" or "%d.%dpt" to the nearest tenth of a point when that reads back
// as the same units, else "%d.%02dpt" in hundredths, which always does;
// "-" in front for a negative length. A length such as a spacing, which
// lays out every line, comes back from the file to the unit.
CStringW FormatPointsReadBackExactly(int units);
// Reads "%d.%dmm", "%dmm", "%d.%dpt" or "%dpt" into units; 0 for any other
// text or a number that cannot be read. A fraction counts to its second
// digit: hundredths of a millimetre or of a point, a single digit tenths. A
// leading minus sign applies to the whole value, so every text FormatPoints
// writes reads back.
int ParseLength(const CStringW& text);

// The 8-bit text of a font-size box: "%d" or "%d.%d" at half-point
// precision.
CString FormatPointSize(int units);
// A font-size box's text to units: the whole points, plus 17 units (half a
// point) when anything follows a "."; 0 when the text cannot be converted.
int PointTextToUnits(const char* text);
// The 8-bit text of a number with an optional decimal part, as a double.
double ParseDecimalNumber(const char* text);
