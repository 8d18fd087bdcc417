#include "search/wizard/OutputColorText.h"

#include "platform/MbString.h"

#include <vector>

namespace {

// The length of the character at i: 2 for a lead byte with its trail
// byte, else 1 (a lead byte at the end stands alone).
size_t CharLength(const std::string& text, size_t i)
{
    return _ismbblead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// The colour number of a marker starting at i ("#" and two characters),
// -1 when there is none; "##" is colour 0 with a length of 2.
int MarkerAt(const std::string& text, size_t i, size_t& length)
{
    if (text[i] != '#' || i + 1 >= text.size())
        return -1;
    if (text[i + 1] == '#') {
        length = 2;
        return 0;
    }
    if (i + 2 >= text.size() || text[i + 2] != ' ')
        return -1;
    length = 3;
    switch (text[i + 1]) {
    case 'R': case 'r': return 1;
    case 'G': case 'g': return 2;
    case 'B': case 'b': return 3;
    default: return -1;
    }
}

} // namespace

CString COutputColorText::StripMarkers(const CString& text)
{
    const std::string& in = text.str();
    std::string out;
    for (size_t i = 0; i < in.size();) {
        size_t length = 0;
        if (MarkerAt(in, i, length) >= 0) {
            i += length;
            continue;
        }
        const size_t n = CharLength(in, i);
        out.append(in, i, n);
        i += n;
    }
    return CString(out);
}

int COutputColorText::Width(CDC* dc, const std::string& text) const
{
    return text.empty() ? 0 : int(dc->GetTextExtent(CString(text)).cx);
}

void COutputColorText::SetColor(CDC* dc, int number)
{
    m_color = number;
    dc->SetTextColor(kColors[number]);
}

void COutputColorText::Emit(CDC* dc, int x, int y, const std::string& text) { dc->TextOut(x, y, CString(text)); }

void COutputColorText::Draw(CDC* dc, const CString& text, const RECT& rect)
{
    const COLORREF kept = dc->GetTextColor();
    SetColor(dc, 0);
    m_x = rect.left;
    m_y = rect.top;
    m_lineHeight = int(dc->GetTextExtent(CString("l")).cy);
    const std::string& all = text.str();
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find('\n', start);
        if (end == std::string::npos) {
            DrawLine(dc, all.substr(start), false, rect);
            break;
        }
        std::string line = all.substr(start, end - start);
        std::erase(line, '\r');
        DrawLine(dc, line, true, rect);
        start = end + 1;
    }
    dc->SetTextColor(kept);
}

void COutputColorText::DrawLine(CDC* dc, const std::string& line, bool lineBreak, const RECT& rect)
{
    size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i > 0)
        DrawPiece(dc, line.substr(0, i), rect);
    // Words: each blank starts a new one, except the blank of a marker.
    std::string word;
    while (i < line.size()) {
        size_t length = 0;
        if (MarkerAt(line, i, length) > 0) {
            word.append(line, i, length);
            i += length;
            continue;
        }
        if (line[i] == ' ' && !word.empty()) {
            DrawPiece(dc, word, rect);
            word.clear();
        }
        const size_t n = CharLength(line, i);
        word.append(line, i, n);
        i += n;
    }
    if (!word.empty())
        DrawPiece(dc, word, rect);
    if (lineBreak) {
        m_x = rect.left;
        m_y += m_lineHeight;
    }
}

void COutputColorText::DrawPiece(CDC* dc, std::string piece, const RECT& rect)
{
    if (m_x + Width(dc, StripMarkers(CString(piece)).str()) > rect.right) {
        m_x = rect.left;
        m_y += m_lineHeight;
        piece.erase(0, piece.find_first_not_of(' ') == std::string::npos ? piece.size() : piece.find_first_not_of(' '));
    }
    if (piece.find('#') == std::string::npos) {
        Emit(dc, m_x, m_y, piece);
        m_x += Width(dc, piece);
        return;
    }
    for (size_t i = 0; i < piece.size();) {
        size_t length = 0;
        const int color = MarkerAt(piece, i, length);
        if (color >= 0) {
            SetColor(dc, color);
            i += length;
            continue;
        }
        const size_t n = CharLength(piece, i);
        const std::string character = piece.substr(i, n);
        Emit(dc, m_x, m_y, character);
        m_x += Width(dc, character);
        i += n;
    }
}
