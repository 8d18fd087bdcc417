#include "formula/CEditFenced.h"

#include "formula/StretchyGlyphs.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "platform/Archive.h"
#include "platform/CDC.h"

#include <cstring>

IMPLEMENT_SERIAL(CEditFenced, CEditMathContainer, 1)

namespace {
constexpr char kGlyphFace[] = "ＭＳ Ｐ明朝";
constexpr BYTE kShiftJisCharset = 128;

bool IsBar(const CEditMathChar& glyph)
{
    return glyph.GetText().GetLength() == 1 && glyph.GetText().GetString()[0] == u'|';
}
} // namespace

CEditFenced::CEditFenced() : CEditMathContainer(kKindEditFenced)
{
    m_openGlyph.SetCharCode(u'(');
    m_closeGlyph.SetCharCode(u')');
}

CEditFenced::~CEditFenced() = default;

void CEditFenced::SetExtraHeight(LONG height)
{
    m_nExtraHeight = height;
    MarkLayoutChanged();
}

void CEditFenced::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nExtraHeight;
        m_openGlyph.Serialize(ar);
        m_closeGlyph.Serialize(ar);
        CEditMathContainer::Serialize(ar);
        return;
    }
    LONG extra = 0;
    ar >> extra;
    CEditMathChar open;
    CEditMathChar close;
    open.Serialize(ar);
    close.Serialize(ar);
    CEditMathContainer::Serialize(ar);
    m_nExtraHeight = extra;
    m_openGlyph.CopyFrom(open);
    m_openGlyph.m_bStretchy = open.m_bStretchy;
    m_closeGlyph.CopyFrom(close);
    m_closeGlyph.m_bStretchy = close.m_bStretchy;
}

void CEditFenced::MeasureGlyph(CEditMathChar& glyph, LONG height, CDC* dc, CEditMapper* mapper)
{
    EditFormat format = glyph.Format();
    LOGFONTA& font = format.m_logFont;
    font.lfHeight = -height;
    font.lfWidth = 0;
    font.lfItalic = 0;
    font.lfCharSet = kShiftJisCharset;
    std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
    std::strncpy(font.lfFaceName, kGlyphFace, sizeof(font.lfFaceName) - 1);
    glyph.SetFormat(format);
    glyph.m_bDirty = 1;
    CEditLayoutParams zero;
    glyph.Measure(dc, mapper, &zero);
    if (IsBar(glyph))
        glyph.m_nWidth = kBarWidth;
}

void CEditFenced::MeasureShape(CDC* dc, CEditMapper* mapper)
{
    CEditLine& line = *ArgumentLine(0);
    m_nAppliedExtra = m_nExtraHeight > 0 ? m_nExtraHeight : 0;
    if (m_nExtraHeight > 0) {
        const LONG half = m_nExtraHeight / 2;
        line.m_nHeight += m_nExtraHeight;
        line.m_nAscent += half;
        line.m_nCentre += half;
        line.m_nMaxAboveCentre += half;
        line.m_nMaxBelowCentre += half;
        line.m_nMaxBelowBaseline += half;
        m_nExtraHeight = 0;
    }
    MeasureGlyph(m_openGlyph, line.m_nHeight, dc, mapper);
    MeasureGlyph(m_closeGlyph, line.m_nHeight, dc, mapper);
    m_nWidth = m_openGlyph.m_nWidth + line.m_nWidth + m_closeGlyph.m_nWidth;
    m_nHeight = line.m_nHeight;
    m_nAscent = 0; // no baseline of its own: the fence stands on the centre line
    m_nCentre = line.m_nHeight / 2;
}

void CEditFenced::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const LONG x = BoxRect().left;
    const LONG top = BoxRect().top;
    const LONG contentWidth = ArgumentLine(0)->m_nWidth;
    PlaceArgumentLine(0, x + m_openGlyph.m_nWidth, top, params, vertical);
    PlaceEmbeddedCharacter(m_openGlyph, x, top, vertical);
    PlaceEmbeddedCharacter(m_closeGlyph, x + m_openGlyph.m_nWidth + contentWidth, top, vertical);
}

void CEditFenced::DrawGlyph(CEditMathChar& glyph, int side, CDC* dc, CEditMapper* mapper)
{
    const RECT& box = glyph.BoxRect();
    if (IsBar(glyph)) {
        const LONG x = box.left + glyph.m_nWidth / 2;
        DrawLogicalLine(dc, mapper, kHalfPointPen, POINT{x, box.top}, POINT{x, box.bottom});
        return;
    }
    RECT deviceBox = box;
    if (mapper)
        mapper->LRectToDRect(&deviceBox);
    const CStringW& text = glyph.GetText();
    if (stretchy::DrawFenceGlyph(dc, DevicePenWidth(mapper, kHalfPointPen), deviceBox, text.GetString(),
                                 text.GetLength(), side, 0x000000))
        return;
    CEditLayoutParams zero;
    glyph.Draw(dc, mapper, &zero);
}

void CEditFenced::DrawShape(CDC* dc, CEditMapper* mapper)
{
    DrawGlyph(m_openGlyph, stretchy::kOpening, dc, mapper);
    DrawGlyph(m_closeGlyph, stretchy::kClosing, dc, mapper);
}
