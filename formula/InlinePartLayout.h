// Layout pieces shared by the inline blocks made of parts (ruby, kanbun
// blocks) and by the parts themselves.
#pragma once

#include "model/CEditLayoutParams.h"

class CDC;
class CEditBox;
class CEditMapper;
class CEditNode;

namespace inline_parts {

// A part's measure record: the block's available width in both fields, the
// integer handed through and the letter spacing; no line spacing.
CEditLayoutParams MeasureRecord(const CEditLayoutParams* params);
// A part's placement record: its top-left corner, its own ascent and
// centre as the line's, and the page.
CEditLayoutParams PlacementRecord(const CEditNode& part, LONG x, LONG top, LONG page);
// The first part, in order, whose own hit test answers.
CEditNode* HitParts(const CEditNode& owner, int x, int y, int& side);
// Every part drawn with a fresh record.
void DrawParts(const CEditNode& owner, CDC* dc, CEditMapper* mapper);
// A click beside a line of box: from 10 mm before the line's left edge to
// the owner's right edge, the line's first child (caret before it) when x
// is at or left of that child, its last child (caret after it) when x is
// at or right of that one. Null otherwise.
CEditNode* HitBesideLines(const CEditNode& owner, const CEditBox& box, int x, int y, int& side);
// A click within the owner's hit rectangle but across the line from its
// characters (a part set taller than its one line, as the kana beside the
// kanji): the child whose extent along the line holds x, the nearest in y,
// hit as if at its own height. Null when x lies beside no child.
CEditNode* HitAcrossLine(const CEditNode& owner, int x, int y, int& side);

} // namespace inline_parts
