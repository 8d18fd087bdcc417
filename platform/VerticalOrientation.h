// How a character stands in a vertical line: Unicode's vertical
// orientation of its code point (UAX #50), the same for every face, every
// container and every output. Ideographs, kana, full-width forms, circled
// numbers and pictographs stand upright; Latin letters, digits and other
// half-width text lie turned with the line. Punctuation and brackets that
// a Japanese face draws in a vertical form of their own take that form
// where the face has one, and otherwise stand upright or lie turned.
#pragma once

enum class VerticalOrientation : unsigned char {
    Upright,              // U
    Rotated,              // R: turned a quarter clockwise with the line
    TransformedOrUpright, // Tu: the vertical form, else upright
    TransformedOrRotated, // Tr: the vertical form, else turned
};

VerticalOrientation VerticalOrientationOf(char32_t c);

// Whether the character stands upright (U and Tu) in a vertical line; the
// others lie turned with it.
bool StandsUprightInVerticalLine(char32_t c);
