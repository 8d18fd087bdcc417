// The device context's clipping, clipped and boxed text, focus frames and
// stretched copies.
#include "platform/CDC.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace {

RECT Normalized(RECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

RECT Intersection(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// Where a line of text may break: after a space, and between characters
// beyond Latin-1 (Japanese text has no spaces).
bool CanBreakAfter(std::u16string_view text, size_t i)
{
    if (i + 1 >= text.size())
        return true;
    char16_t here = text[i], next = text[i + 1];
    return here == u' ' || (here > 0xFF && next != u' ' && !(here >= 0xD800 && here < 0xDC00)) ||
           (next > 0xFF && !(next >= 0xDC00 && next < 0xE000));
}

std::u16string StripPrefixes(std::u16string_view text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    RECT device = Normalized(ToDeviceRect(left, top, right, bottom));
    m_clip = m_hasClip ? Intersection(m_clip, device) : device;
    m_hasClip = true;
    return m_clip.left == m_clip.right || m_clip.top == m_clip.bottom ? NULLREGION : SIMPLEREGION;
}

int CDC::SelectClipRgn(std::nullptr_t)
{
    m_hasClip = false;
    m_clip = RECT{};
    return COMPLEXREGION;
}

int CDC::GetClipBox(LPRECT rect) const
{
    if (!m_hasClip) {
        DeviceCaps caps = m_backend ? m_backend->GetCaps() : DeviceCaps{};
        POINT a = ToLogical(0, 0), b = ToLogical(caps.widthPixels, caps.heightPixels);
        *rect = Normalized(RECT{a.x, a.y, b.x, b.y});
        return COMPLEXREGION;
    }
    POINT a = ToLogical(m_clip.left, m_clip.top), b = ToLogical(m_clip.right, m_clip.bottom);
    *rect = Normalized(RECT{a.x, a.y, b.x, b.y});
    return m_clip.left == m_clip.right || m_clip.top == m_clip.bottom ? NULLREGION : SIMPLEREGION;
}

BOOL CDC::ExtTextOutW(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, int count)
{
    if (!m_backend || count < 0 || (!text && count > 0))
        return FALSE;
    if (rect && (options & ETO_OPAQUE))
        FillSolidRect(rect, m_bkColor);
    const bool hadClip = m_hasClip;
    const RECT oldClip = m_clip;
    if (rect && (options & ETO_CLIPPED))
        IntersectClipRect(rect);
    BOOL done = DrawTextAt(x, y, std::u16string_view(text ? text : u"", size_t(count)));
    m_hasClip = hadClip;
    m_clip = oldClip;
    return done;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text)
{
    std::u16string wide = AnsiToUtf16(text.str());
    return ExtTextOutW(x, y, options, rect, wide.c_str(), int(wide.size()));
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return DrawTextW(AnsiToUtf16(text.str()), rect, format);
}

int CDC::DrawTextW(std::u16string_view source, LPRECT rect, UINT format)
{
    if (!m_backend || !rect)
        return 0;
    std::u16string text = (format & DT_NOPREFIX) ? std::u16string(source) : StripPrefixes(source);
    TEXTMETRICA metrics{};
    GetTextMetrics(&metrics);
    const int lineHeight = metrics.tmHeight;
    const int width = rect->right - rect->left;
    auto measure = [this](std::u16string_view part) { return int(GetTextExtent(part.data(), int(part.size())).cx); };

    // The lines: one for a single line, else broken at newlines and, with
    // word breaks, where the next piece would pass the right edge.
    std::vector<std::u16string> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(text);
    } else {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(u'\n', start);
            std::u16string paragraph = text.substr(start, end == std::u16string::npos ? end : end - start);
            if (!paragraph.empty() && paragraph.back() == u'\r')
                paragraph.pop_back();
            if (!(format & DT_WORDBREAK)) {
                lines.push_back(paragraph);
            } else {
                size_t lineStart = 0, lastBreak = std::u16string::npos;
                for (size_t i = 0; i < paragraph.size(); ++i) {
                    std::u16string_view candidate(paragraph.data() + lineStart, i + 1 - lineStart);
                    // Trailing spaces never push a line over.
                    size_t visible = candidate.find_last_not_of(u' ');
                    int extent = visible == std::u16string_view::npos ? 0 : measure(candidate.substr(0, visible + 1));
                    if (extent > width && lastBreak != std::u16string::npos && lastBreak >= lineStart) {
                        lines.push_back(paragraph.substr(lineStart, lastBreak + 1 - lineStart));
                        lineStart = lastBreak + 1;
                        lastBreak = std::u16string::npos;
                    }
                    if (CanBreakAfter(paragraph, i))
                        lastBreak = i;
                }
                lines.push_back(paragraph.substr(lineStart));
                for (std::u16string& line : lines)
                    while (!line.empty() && line.back() == u' ')
                        line.pop_back();
            }
            if (end == std::u16string::npos)
                break;
            start = end + 1;
        }
    }

    const int total = lineHeight * int(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::u16string& line : lines)
            widest = std::max(widest, measure(line));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    const bool hadClip = m_hasClip;
    const RECT oldClip = m_clip;
    if (!(format & DT_NOCLIP))
        IntersectClipRect(rect);
    const UINT oldAlign = SetTextAlign(TA_TOP | TA_LEFT);
    for (const std::u16string& line : lines) {
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (width - measure(line)) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - measure(line);
        DrawTextAt(x, y, line);
        y += lineHeight;
    }
    SetTextAlign(oldAlign);
    m_hasClip = hadClip;
    m_clip = oldClip;
    return total;
}

void CDC::DrawFocusRect(LPCRECT rect)
{
    if (!m_backend || !rect)
        return;
    const RECT r = Normalized(*rect);
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = SelectObject(&dotted);
    const int oldMode = SetBkMode(TRANSPARENT);
    const POINT frame[] = {{r.left, r.top},
                           {r.right - 1, r.top},
                           {r.right - 1, r.bottom - 1},
                           {r.left, r.bottom - 1},
                           {r.left, r.top}};
    Polyline(frame, 5);
    SetBkMode(oldMode);
    SelectObject(oldPen);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, DWORD rop)
{
    if (!m_backend || !source || !source->m_backend)
        return FALSE;
    const RECT dest = ToDeviceRect(x, y, x + width, y + height);
    const RECT from = source->ToDeviceRect(sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight);
    const bool unscaled =
        dest.right - dest.left == from.right - from.left && dest.bottom - dest.top == from.bottom - from.top;
    if (rop == SRCCOPY && unscaled &&
        m_backend->CopyPixels(MakeState(), POINT{dest.left, dest.top}, *source->m_backend, from))
        return TRUE;
    DibImage image;
    if (!source->m_backend->ReadPixels(from, image))
        return FALSE;
    m_backend->DrawImage(MakeState(), dest, image, RECT{0, 0, image.width, image.height}, rop);
    return TRUE;
}
