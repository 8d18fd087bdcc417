#include "platform/ui/CompositionPainter.h"

#include "platform/GdiObject.h"

#include <algorithm>
#include <numeric>

namespace {

bool IsPairAt(const std::u16string& text, size_t i)
{
    return i + 1 < text.size() && (text[i] & 0xFC00) == 0xD800 && (text[i + 1] & 0xFC00) == 0xDC00;
}

} // namespace

CCompositionPainter::CCompositionPainter(CDC& dc, const LOGFONTA& font, const CompositionStrings& strings)
    : m_font(font), m_strings(strings), m_turned(font.lfEscapement == 2700)
{
    // Measured upright: turned, the advances run down the column.
    LOGFONTA upright = font;
    upright.lfEscapement = upright.lfOrientation = 0;
    CFont gdiFont;
    gdiFont.CreateFontIndirect(&upright);
    CFont* previous = dc.SelectObject(&gdiFont);
    const std::u16string& text = strings.composition;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair = IsPairAt(text, i);
        m_advances.push_back(dc.GetTextExtent(text.data() + i, pair ? 2 : 1).cx);
        if (pair)
            m_advances.push_back(0), ++i;
    }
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
    for (size_t i = 0; i < text.size(); ++i) {
        const int advance = m_advances[i];
        if (advance == 0)
            continue; // the second half of a pair, drawn with the first
        const BYTE attribute = i < m_strings.attributes.size() ? m_strings.attributes[i] : ATTR_INPUT;
        const bool target = attribute == ATTR_TARGET_CONVERTED || attribute == ATTR_TARGET_NOTCONVERTED;
        const RECT cell = Cell(origin, along, advance);
        if (target)
            dc.FillSolidRect(&cell, RGB(0, 0, 0));
        dc.SetTextColor(target ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0));
        const int units = i + 1 < text.size() && m_advances[i + 1] == 0 ? 2 : 1;
        if (m_turned)
            dc.TextOut(cell.right, cell.top, text.data() + i, units);
        else
            dc.TextOut(cell.left, cell.top, text.data() + i, units);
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
