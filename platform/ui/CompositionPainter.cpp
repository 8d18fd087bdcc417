#include "platform/ui/CompositionPainter.h"

#include "platform/GdiObject.h"
#include "platform/Utf16Characters.h"

#include <algorithm>
#include <numeric>

CCompositionPainter::CCompositionPainter(CDC& dc, const LOGFONTA& font, const CompositionStrings& strings)
    : m_font(font), m_strings(strings), m_turned(font.lfEscapement == 2700)
{
    // Measured upright: turned, the advances run down the column.
    LOGFONTA upright = font;
    upright.lfEscapement = upright.lfOrientation = 0;
    CFont gdiFont;
    gdiFont.CreateFontIndirect(&upright);
    CFont* previous = dc.SelectObject(&gdiFont);
    ForEachCharacter(strings.composition, [&](std::u16string_view one) {
        m_advances.push_back(dc.GetTextExtent(one.data(), int(one.size())).cx);
        // The second unit of a pair takes no room of its own.
        if (one.size() == 2)
            m_advances.push_back(0);
    });
    m_thickness = std::max<int>(dc.GetTextExtent(u"\u3042", 1).cy, 1);
    dc.SelectObject(previous);
}

int CCompositionPainter::Length() const
{
    return std::accumulate(m_advances.begin(), m_advances.end(), 2);
}

RECT CCompositionPainter::Cell(POINT origin, int along, int advance) const
{
    if (m_turned)
        return RECT{origin.x - m_thickness, origin.y + along, origin.x, origin.y + along + advance};
    return RECT{origin.x + along, origin.y, origin.x + along + advance, origin.y + m_thickness};
}

void CCompositionPainter::Draw(CDC& dc, POINT origin) const
{
    const RECT all = Cell(origin, 0, Length());
    dc.FillSolidRect(&all, RGB(0xFF, 0xFF, 0xFF));
    CFont gdiFont;
    gdiFont.CreateFontIndirect(&m_font);
    CFont* previous = dc.SelectObject(&gdiFont);
    const int mode = dc.SetBkMode(TRANSPARENT);
    const COLORREF color = dc.GetTextColor();
    const std::u16string& text = m_strings.composition;
    int along = 0;
    for (size_t i = 0, units = 0; i < text.size(); i += units) {
        units = CharacterUnitsAt(text, i);
        const int advance = m_advances[i];
        const BYTE attribute = i < m_strings.attributes.size() ? m_strings.attributes[i] : ATTR_INPUT;
        const bool target = attribute == ATTR_TARGET_CONVERTED || attribute == ATTR_TARGET_NOTCONVERTED;
        const RECT cell = Cell(origin, along, advance);
        if (target)
            dc.FillSolidRect(&cell, RGB(0, 0, 0));
        dc.SetTextColor(target ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0));
        if (m_turned)
            dc.TextOut(cell.right, cell.top, text.data() + i, int(units));
        else
            dc.TextOut(cell.left, cell.top, text.data() + i, int(units));
        DrawUnderline(dc, cell, attribute);
        along += advance;
    }
    DrawCursor(dc, origin);
    dc.SetTextColor(color);
    dc.SetBkMode(mode);
    dc.SelectObject(previous);
}

// Input is underlined with dots, converted text with a line; in vertical
// writing the line stands left of the column.
void CCompositionPainter::DrawUnderline(CDC& dc, const RECT& cell, BYTE attribute) const
{
    if (attribute == ATTR_TARGET_CONVERTED)
        return;
    const bool dotted = attribute == ATTR_INPUT || attribute == ATTR_TARGET_NOTCONVERTED;
    const int length = m_turned ? cell.bottom - cell.top : cell.right - cell.left;
    for (int step = 1; step < length - 1; ++step) {
        if (dotted && (step & 1))
            continue;
        const RECT dot = m_turned ? RECT{cell.left, cell.top + step, cell.left + 1, cell.top + step + 1}
                                  : RECT{cell.left + step, cell.bottom - 1, cell.left + step + 1, cell.bottom};
        dc.FillSolidRect(&dot, RGB(0, 0, 0));
    }
}

void CCompositionPainter::DrawCursor(CDC& dc, POINT origin) const
{
    const LONG cursor = m_strings.cursor;
    if (cursor < 0)
        return;
    int along = 0;
    for (LONG i = 0; i < cursor && size_t(i) < m_advances.size(); ++i)
        along += m_advances[size_t(i)];
    const RECT bar = Cell(origin, along, 1);
    dc.FillSolidRect(&bar, RGB(0, 0, 0));
}

namespace {

bool Clipped(RECT& rect, const RECT& clip)
{
    rect.left = std::max(rect.left, clip.left);
    rect.top = std::max(rect.top, clip.top);
    rect.right = std::min(rect.right, clip.right);
    rect.bottom = std::min(rect.bottom, clip.bottom);
    return rect.left < rect.right && rect.top < rect.bottom;
}

void FillClipped(CDC& dc, RECT rect, const RECT& clip)
{
    if (Clipped(rect, clip))
        dc.FillSolidRect(&rect, RGB(0, 0, 0));
}

} // namespace

void DrawCompositionMarks(CDC& dc, const std::vector<RECT>& cells, const std::vector<size_t>& starts,
                          const CompositionStrings& strings, BOOL vertical, const RECT& clip)
{
    for (size_t k = 0; k < cells.size() && k < starts.size(); ++k) {
        const RECT& cell = cells[k];
        const size_t unit = starts[k];
        const BYTE attribute = unit < strings.attributes.size() ? strings.attributes[unit] : ATTR_INPUT;
        if (attribute == ATTR_TARGET_CONVERTED || attribute == ATTR_TARGET_NOTCONVERTED) {
            RECT reversed = cell;
            if (Clipped(reversed, clip))
                dc.PatBlt(reversed.left, reversed.top, reversed.right - reversed.left, reversed.bottom - reversed.top,
                          DSTINVERT);
        }
        if (attribute == ATTR_TARGET_CONVERTED)
            continue;
        const bool dotted = attribute == ATTR_INPUT || attribute == ATTR_TARGET_NOTCONVERTED;
        const int length = vertical ? cell.bottom - cell.top : cell.right - cell.left;
        for (int step = 1; step < length - 1; ++step) {
            if (dotted && (step & 1))
                continue;
            FillClipped(dc,
                        vertical ? RECT{cell.left, cell.top + step, cell.left + 1, cell.top + step + 1}
                                 : RECT{cell.left + step, cell.bottom - 1, cell.left + step + 1, cell.bottom},
                        clip);
        }
    }
    // The cursor: before the cell it stands at, or after the last one.
    if (strings.cursor < 0 || cells.empty())
        return;
    const size_t cursor = size_t(strings.cursor);
    size_t k = 0;
    while (k < cells.size() && k < starts.size() && starts[k] < cursor)
        ++k;
    const bool after = k >= cells.size();
    const RECT& cell = cells[after ? cells.size() - 1 : k];
    const int thickness = 2;
    if (vertical) {
        const int y = after ? cell.bottom - thickness : cell.top;
        FillClipped(dc, RECT{cell.left, y, cell.right, y + thickness}, clip);
    } else {
        const int x = after ? cell.right - thickness : cell.left;
        FillClipped(dc, RECT{x, cell.top, x + thickness, cell.bottom}, clip);
    }
}
