// Glyphs that stretch with what they cover (accents, arrows and braces over
// or under an argument, fences around one), drawn as strokes inside a glyph
// box. Every routine takes the device context, the pen width and the box in
// device units (the caller maps them), the orientation and the colour; it
// makes a solid pen of that width and colour, draws, and selects the
// previous pen back.
//
// Boxes too flat or too narrow for a curve (which happen at small zooms)
// are drawn as a straight stroke: no curve is computed from a division by
// zero or outside the range of device coordinates.
#pragma once

#include "platform/Gdi.h"

class CDC;

namespace stretchy {

// Orientation of the opening and closing fence glyphs.
constexpr int kOpening = 1;
constexpr int kClosing = 2;
// Arrow heads: right end, left end, both.
constexpr int kHeadRight = 1;
constexpr int kHeadLeft = 2;
constexpr int kHeadBoth = 3;
// Horizontal brace tip.
constexpr int kTipUp = 1;
constexpr int kTipDown = 2;

// The frown arc through both lower corners of the box, peaking at its
// middle; the arc ends where it meets the height top + dy at the box's sides.
void DrawArcAccent(CDC* dc, int penWidth, const RECT& box, int dy, COLORREF color);
// The same arc turned upside down: a smile through both upper corners.
void DrawInvertedArcAccent(CDC* dc, int penWidth, const RECT& box, int dy, COLORREF color);
void DrawHorizontalArrow(CDC* dc, int penWidth, const RECT& box, int headLength, int headWidth, int heads,
                         COLORREF color);
void DrawHorizontalBrace(CDC* dc, int penWidth, const RECT& box, int tip, COLORREF color);
void DrawParenthesis(CDC* dc, int penWidth, const RECT& box, int variant, COLORREF color);
void DrawVerticalBrace(CDC* dc, int penWidth, const RECT& box, int variant, COLORREF color);
void DrawSquareBracket(CDC* dc, int penWidth, const RECT& box, int variant, COLORREF color);
void DrawAngleBracket(CDC* dc, int penWidth, const RECT& box, int variant, COLORREF color);
void DrawTortoiseBracket(CDC* dc, int penWidth, const RECT& box, int variant, COLORREF color);

// Draws a fence glyph text with its routine: "(", "{", "[", "〈", "〔" as
// the opening glyph (kOpening), ")", "}", "]", "〉", "〕" as the closing
// one (kClosing). FALSE when the text has no routine on that side.
BOOL DrawFenceGlyph(CDC* dc, int penWidth, const RECT& box, const WCHAR* text, int length, int side,
                    COLORREF color);

} // namespace stretchy
