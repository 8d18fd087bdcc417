#include "platform/RecordingDCBackend.h"

#include "platform/CodePage.h"
#include "platform/FontFaceMap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

DeviceCaps DefaultCaps()
{
    DeviceCaps caps;
    caps.dpiX = 96;
    caps.dpiY = 96;
    caps.widthPixels = 1024;
    caps.heightPixels = 768;
    return caps;
}

int EmOf(const LOGFONTA& font)
{
    if (font.lfHeight < 0)
        return -font.lfHeight;
    if (font.lfHeight == 0)
        return 16;
    return font.lfHeight - font.lfHeight / 11;
}

int HalfWidthOf(const LOGFONTA& font)
{
    return font.lfWidth > 0 ? font.lfWidth : std::max(1, EmOf(font) / 2);
}

bool IsHalfWidthUnit(char16_t c)
{
    return c < 0x0100 || (c >= 0xFF61 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE);
}

std::string Hex6(COLORREF c)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buffer;
}

} // namespace

std::string RecordedDrawCall::ToString() const
{
    std::string s = op;
    char buffer[96];
    if (op == "TextOut") {
        std::snprintf(buffer, sizeof buffer, " (%d,%d) h=%d esc=%d color=", int(points[0].x), int(points[0].y),
                      int(state.font.lfHeight), int(state.font.lfEscapement));
        s += buffer + Hex6(state.textColor) + " \"" + Utf16ToUtf8(text) + "\"";
        return s;
    }
    for (const POINT& p : points) {
        std::snprintf(buffer, sizeof buffer, " (%d,%d)", int(p.x), int(p.y));
        s += buffer;
    }
    if (op == "Rectangle" || op == "Ellipse" || op == "Arc" || op == "FillRect" || op == "PatBlt" ||
        op == "DrawImage") {
        std::snprintf(buffer, sizeof buffer, " [%d,%d,%d,%d]", int(rect.left), int(rect.top), int(rect.right),
                      int(rect.bottom));
        s += buffer;
    }
    if (op == "FillRect")
        s += " brush=" + Hex6(brush.lbColor);
    else if (!points.empty() || op == "Rectangle" || op == "Ellipse")
        s += " pen=" + Hex6(state.pen.lopnColor);
    return s;
}

RecordingDCBackend::RecordingDCBackend() : RecordingDCBackend(DefaultCaps()) {}

RecordingDCBackend::RecordingDCBackend(const DeviceCaps& caps) : m_caps(caps), m_fonts(DefaultFonts()) {}

TEXTMETRICA RecordingDCBackend::MetricsFor(const LOGFONTA& font, int dpi)
{
    TEXTMETRICA tm{};
    const int em = EmOf(font);
    tm.tmInternalLeading = font.lfHeight > 0 ? font.lfHeight / 11 : em / 10;
    tm.tmHeight = em + tm.tmInternalLeading;
    tm.tmDescent = tm.tmHeight / 5;
    tm.tmAscent = tm.tmHeight - tm.tmDescent;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = HalfWidthOf(font);
    tm.tmMaxCharWidth = 2 * HalfWidthOf(font);
    tm.tmWeight = font.lfWeight ? font.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = dpi;
    tm.tmDigitizedAspectY = dpi;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = font.lfItalic;
    tm.tmUnderlined = font.lfUnderline;
    tm.tmStruckOut = font.lfStrikeOut;
    const bool fixed = (font.lfPitchAndFamily & 0x03) == FIXED_PITCH;
    tm.tmPitchAndFamily = BYTE((font.lfPitchAndFamily & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR |
                               (fixed ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = font.lfCharSet;
    return tm;
}

int RecordingDCBackend::AdvanceOf(const LOGFONTA& font, char16_t unit)
{
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return 0; // the low half of a surrogate pair: the pair counts once
    return IsHalfWidthUnit(unit) ? HalfWidthOf(font) : 2 * HalfWidthOf(font);
}

std::vector<RecordedDrawCall> RecordingDCBackend::CallsOf(const std::string& op) const
{
    std::vector<RecordedDrawCall> result;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(result),
                 [&](const RecordedDrawCall& c) { return c.op == op; });
    return result;
}

EnumeratedFont RecordingDCBackend::MakeFont(const char* faceAnsi, BYTE charset, BYTE pitchAndFamily)
{
    EnumeratedFont font;
    LOGFONTA& lf = font.logFont.elfLogFont;
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, faceAnsi, LF_FACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(font.logFont.elfFullName), faceAnsi, LF_FULLFACESIZE - 1);
    const TEXTMETRICA tm = MetricsFor(lf);
    std::memcpy(&font.metrics.ntmTm, &tm, sizeof tm);
    font.metrics.ntmTm.ntmFlags = NTM_REGULAR;
    font.metrics.ntmTm.ntmSizeEM = 2048;
    font.metrics.ntmTm.ntmCellHeight = 2048 + 204;
    font.metrics.ntmTm.ntmAvgWidth = 1024;
    font.fontType = TRUETYPE_FONTTYPE;
    return font;
}

std::vector<EnumeratedFont> RecordingDCBackend::DefaultFonts()
{
    std::vector<EnumeratedFont> fonts;
    for (const WindowsFace& face : WindowsFaceTable()) {
        if (!face.listed)
            continue;
        const std::string ansi = Utf16ToAnsi(face.name);
        fonts.push_back(MakeFont(ansi.c_str(), face.charset, face.pitchAndFamily));
        if (face.japanese)
            fonts.push_back(MakeFont(("@" + ansi).c_str(), face.charset, face.pitchAndFamily));
    }
    fonts.push_back(MakeFont("ＭＳ 明朝", ANSI_CHARSET, FIXED_PITCH | FF_ROMAN));
    return fonts;
}

DeviceCaps RecordingDCBackend::GetCaps() const
{
    if (m_bitmap) {
        DeviceCaps caps = m_caps;
        caps.widthPixels = m_bitmap->width;
        caps.heightPixels = m_bitmap->height;
        caps.bitsPixel = m_bitmap->bitsPixel;
        return caps;
    }
    return m_caps;
}

void RecordingDCBackend::GetTextMetrics(const LOGFONTA& font, TEXTMETRICA& metrics)
{
    metrics = MetricsFor(font, m_caps.dpiY);
}

SIZE RecordingDCBackend::GetTextExtent(const LOGFONTA& font, std::u16string_view text)
{
    SIZE size{};
    for (char16_t unit : text)
        size.cx += AdvanceOf(font, unit);
    size.cy = MetricsFor(font).tmHeight;
    return size;
}

ABC RecordingDCBackend::GetCharABCWidths(const LOGFONTA& font, char16_t c)
{
    ABC abc{};
    const int advance = AdvanceOf(font, c);
    abc.abcA = 0;
    abc.abcC = font.lfItalic ? -(EmOf(font) / 8) : 0;
    abc.abcB = UINT(advance - abc.abcC);
    return abc;
}

RecordedDrawCall& RecordingDCBackend::Record(const char* op, const DeviceDrawState& state)
{
    RecordedDrawCall& call = m_calls.emplace_back();
    call.op = op;
    call.state = state;
    call.state.brush = nullptr; // the brush may not outlive the call
    if (state.brush)
        call.brush = state.brush->logBrush;
    return call;
}

void RecordingDCBackend::TextOut(const DeviceDrawState& state, POINT origin, std::u16string_view text)
{
    RecordedDrawCall& call = Record("TextOut", state);
    call.points = {origin};
    call.text = std::u16string(text);
}

void RecordingDCBackend::Line(const DeviceDrawState& state, POINT from, POINT to)
{
    Record("Line", state).points = {from, to};
}

void RecordingDCBackend::Polyline(const DeviceDrawState& state, const std::vector<POINT>& points)
{
    Record("Polyline", state).points = points;
}

void RecordingDCBackend::PolyBezier(const DeviceDrawState& state, const std::vector<POINT>& points)
{
    Record("PolyBezier", state).points = points;
}

void RecordingDCBackend::Polygon(const DeviceDrawState& state, const std::vector<POINT>& points)
{
    Record("Polygon", state).points = points;
}

void RecordingDCBackend::Rectangle(const DeviceDrawState& state, RECT rect)
{
    Record("Rectangle", state).rect = rect;
}

void RecordingDCBackend::Ellipse(const DeviceDrawState& state, RECT rect)
{
    Record("Ellipse", state).rect = rect;
}

void RecordingDCBackend::Arc(const DeviceDrawState& state, RECT box, POINT start, POINT end)
{
    RecordedDrawCall& call = Record("Arc", state);
    call.rect = box;
    call.points = {start, end};
}

void RecordingDCBackend::FillRect(const DeviceDrawState& state, RECT rect, const BrushRecord& brush)
{
    RecordedDrawCall& call = Record("FillRect", state);
    call.rect = rect;
    call.brush = brush.logBrush;
}

void RecordingDCBackend::PatBlt(const DeviceDrawState& state, RECT rect, DWORD rop)
{
    RecordedDrawCall& call = Record("PatBlt", state);
    call.rect = rect;
    call.rop = rop;
}

void RecordingDCBackend::DrawImage(const DeviceDrawState& state, RECT dest, const DibImage& image, RECT source,
                                   DWORD rop)
{
    RecordedDrawCall& call = Record("DrawImage", state);
    call.rect = dest;
    call.source = source;
    call.rop = rop;
    call.image = image;
}

bool RecordingDCBackend::ReadPixels(RECT area, DibImage& image)
{
    const int width = std::max<LONG>(0, area.right - area.left);
    const int height = std::max<LONG>(0, area.bottom - area.top);
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * size_t(height), kOpaqueWhite);
    if (!m_bitmap)
        return true;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = area.left + x, sy = area.top + y;
            if (sx >= 0 && sy >= 0 && sx < m_bitmap->width && sy < m_bitmap->height)
                image.pixels[size_t(y) * width + x] = m_bitmap->pixels[size_t(sy) * m_bitmap->width + sx];
        }
    }
    return true;
}

std::unique_ptr<CDCBackend> RecordingDCBackend::CreateCompatible()
{
    auto backend = std::make_unique<RecordingDCBackend>(m_caps);
    backend->m_fonts = m_fonts;
    return backend;
}

void RecordingDCBackend::SelectBitmap(BitmapRecord* bitmap)
{
    m_bitmap = bitmap;
}

void RecordingDCBackend::EnumFonts(BYTE charset, std::vector<EnumeratedFont>& fonts)
{
    for (const EnumeratedFont& font : m_fonts) {
        if (charset == DEFAULT_CHARSET || font.logFont.elfLogFont.lfCharSet == charset)
            fonts.push_back(font);
    }
}
