// The text painter of the table-of-contents lists: word wrapping at blanks,
// line breaks, and colour markers inside the text ("#R ", "#G ", "#B " and
// their small letters switch to red, green and blue, "##" back to black).
// Texts are code page 932: a double-byte character is never cut.
#pragma once

#include "platform/AnsiString.h"
#include "platform/CDC.h"

class COutputColorText {
public:
    virtual ~COutputColorText() = default;

    // Paints the text inside the rectangle; the dc's text colour is kept.
    void Draw(CDC* dc, const CString& text, const RECT& rect);
    // The text with every colour marker removed.
    static CString StripMarkers(const CString& text);

    static constexpr COLORREF kColors[4] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)};

protected:
    // Writes one run of characters at (x, y) in the current colour.
    virtual void Emit(CDC* dc, int x, int y, const std::string& text);

private:
    void DrawLine(CDC* dc, const std::string& line, bool lineBreak, const RECT& rect);
    void DrawPiece(CDC* dc, std::string piece, const RECT& rect);
    void SetColor(CDC* dc, int number);
    int Width(CDC* dc, const std::string& text) const;

    int m_x = 0;
    int m_y = 0;
    int m_lineHeight = 0;
    int m_color = 0;
};
