// Characters that stretch over or under a formula argument: which lines
// hold one, how the line is resized, and how the character is drawn as a
// glyph in place of its text.
//
// A line is stretched when its first node has a text, that node is the
// line's only node before its line end, and the text's first unit belongs
// to the set of the line: arrows, the overline, arcs and braces for the
// script lines of the under/over constructs; the reaction arrow U+21C4 in
// the scripts of the constructs with scripts both under and over; U+21C4
// and the private-use arrows U+F576 to U+F578 for their base or operator.
// Arrows and the overline stand in a quarter of the line's height.
#pragma once

#include "platform/Gdi.h"

class CDC;
class CEditLine;
class CEditMapper;
class CEditNode;

namespace stretch_rule {

enum class StretchSet {
    kScript,          // scripts of CEditOver and CEditUnder
    kScriptWithBoth,  // scripts of the constructs with scripts under and over
    kBase,            // base or operator of those constructs
};

enum class Stretch {
    kNone,
    kKeepHeight,
    kQuarterHeight,
};

// How the first unit of a text stretches in a set.
Stretch StretchOfCode(WCHAR code, StretchSet set);
// How a line whose first node is candidate stretches: kNone unless the
// candidate has a text and is the only node before its line end.
Stretch StretchOfLine(const CEditNode* candidate, StretchSet set);
// Applies a stretch: a quarter-height line and its node take a quarter of
// the line's height; both take the given width.
void ApplyStretch(Stretch stretch, CEditLine& line, CEditNode& node, LONG width);
// Tests the line, applies the stretch and answers whether it stretched.
BOOL StretchLine(CEditLine& line, CEditNode* candidate, StretchSet set, LONG width);

// Draws the character of node as its glyph into the node's box, in black:
// arrows, braces, arcs and the overline. FALSE when the text has no glyph
// in the set (the caller then draws nothing or the text, as it says).
BOOL DrawStretchedCharacter(CDC* dc, CEditMapper* mapper, const CEditNode& node, StretchSet set);

} // namespace stretch_rule
