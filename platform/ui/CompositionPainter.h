// Draws a composition of the input method as the system's composition
// window shows it: the characters one after the other in the composition
// font, each with the look of its attribute (input underlined with dots,
// converted text with a line, the segment being converted reversed), and
// the cursor as a bar before the unit it stands at. A font with escapement
// 2700 turns the line into a column, its underline on the left.
#pragma once

#include "platform/CDC.h"
#include "platform/Imm.h"

#include <vector>

class CCompositionPainter {
public:
    // Measures the composition with the font on dc.
    CCompositionPainter(CDC& dc, const LOGFONTA& font, const CompositionStrings& strings);

    BOOL Turned() const { return m_turned; }
    // The extent along the line, the cursor's room after the last unit
    // included, and the line's thickness (pixels).
    int Length() const;
    int Thickness() const { return m_thickness; }

    // Draws on an opaque ground. The origin is the line's top left, or the
    // column's top right when turned.
    void Draw(CDC& dc, POINT origin) const;

private:
    void DrawUnderline(CDC& dc, const RECT& cell, BYTE attribute) const;
    void DrawCursor(CDC& dc, POINT origin) const;
    RECT Cell(POINT origin, int along, int advance) const;

    LOGFONTA m_font;
    const CompositionStrings& m_strings;
    BOOL m_turned;
    std::vector<int> m_advances; // per unit; 0 for the second half of a pair
    int m_thickness = 1;
};

// The look of a composition whose characters the window lays out itself,
// over the cells they were drawn in (client pixels, one per character;
// starts: each cell's first unit in the composition): the segment being
// converted reversed, input underlined with dots and converted text with a
// line (left of a column when vertical), and the cursor as a bar before the
// unit it stands at. Only what falls within clip is touched.
void DrawCompositionMarks(CDC& dc, const std::vector<RECT>& cells, const std::vector<size_t>& starts,
                          const CompositionStrings& strings, BOOL vertical, const RECT& clip);
