#include "formula/CEditAccents.h"

#include "model/CEditLayoutParams.h"
#include "platform/Archive.h"

#include <algorithm>
#include <new>

IMPLEMENT_SERIAL(CEditOver2, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditUnder2, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditUnderover2, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditOUnderover, CEditMathContainer, 1)

using stretch_rule::Stretch;
using stretch_rule::StretchOfCode;
using stretch_rule::StretchSet;

namespace {

// Arrows and the overline stand in a quarter of their height.
bool IsQuartered(const CEditMathChar& glyph)
{
    const CStringW& text = glyph.GetText();
    return !text.IsEmpty() && StretchOfCode(text.GetString()[0], StretchSet::kScript) == Stretch::kQuarterHeight;
}

// A glyph loaded from an archive into the held one.
void TakeGlyph(CEditMathChar& held, const CEditMathChar& loaded)
{
    held.CopyFrom(loaded);
    held.m_bStretchy = loaded.m_bStretchy;
}

void AccentsMeasureGlyph(CEditMathChar& glyph, CDC* dc, CEditMapper* mapper, const CEditLayoutParams& record)
{
    glyph.m_bDirty = 1;
    CEditLayoutParams copy = record;
    glyph.Measure(dc, mapper, &copy);
}

} // namespace

// ================================================================ accented base

BOOL CEditAccented::CreateDefaultLines()
{
    auto* lineEnd = new (std::nothrow) CEditMathCR;
    if (!lineEnd)
        return FALSE;
    lineEnd->ChangeFormat()->m_logFont.lfHeight = Format().m_logFont.lfHeight;
    AppendChild(lineEnd);
    for (int g = 0; g < GlyphCount(); ++g)
        Glyph(g).ChangeFormat()->m_logFont.lfHeight = ScriptHeight(Format().m_logFont.lfHeight);
    return TRUE;
}

void CEditAccented::SetFontSizeAll(CEditUndoRecord* undo)
{
    const LONG height = Format().m_logFont.lfHeight;
    try {
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = EditChildAt(i);
            if (!child)
                continue;
            child->SetFontSize(SIZE{0, height}, undo);
            if (HasKindFlag(child->m_nKind, kKindFlagMath) && HasKindFlag(child->m_nKind, kKindFlagContainer))
                static_cast<CEditMathContainer*>(child)->SetFontSizeAll(undo);
        }
    } catch (...) {
        return; // the glyphs keep their size
    }
    for (int g = 0; g < GlyphCount(); ++g)
        Glyph(g).SetFontSize(SIZE{0, ScriptHeight(height)}, undo);
}

void CEditAccented::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!MeasureFormula(dc, mapper, params))
        return;
    const CEditLayoutParams record = params ? *params : CEditLayoutParams{};
    for (int g = 0; g < GlyphCount(); ++g)
        AccentsMeasureGlyph(Glyph(g), dc, mapper, record);
    m_bShaped = LinesMatchArguments();
    if (m_bShaped)
        MeasureShape(dc, mapper);
}

void CEditAccented::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (int g = 0; g < GlyphCount(); ++g)
            Glyph(g).Serialize(ar);
        CEditMathContainer::Serialize(ar);
        return;
    }
    CEditMathChar loaded[2];
    for (int g = 0; g < GlyphCount(); ++g)
        loaded[g].Serialize(ar);
    CEditMathContainer::Serialize(ar);
    for (int g = 0; g < GlyphCount(); ++g)
        TakeGlyph(Glyph(g), loaded[g]);
}

void CEditAccented::FitGlyph(CEditMathChar& glyph, LONG baseWidth, BOOL alwaysWiden)
{
    if (IsQuartered(glyph))
        glyph.m_nHeight /= 4;
    if (alwaysWiden || !glyph.GetText().IsEmpty())
        glyph.m_nWidth = baseWidth;
}

void CEditAccented::DrawGlyph(CDC* dc, CEditMapper* mapper, const CEditMathChar& glyph, StretchSet set)
{
    // The upward arc is no accent character: an accent holding it shows
    // nothing.
    const CStringW& text = glyph.GetText();
    if (!text.IsEmpty() && text.GetString()[0] == 0xFE36)
        return;
    stretch_rule::DrawStretchedCharacter(dc, mapper, glyph, set);
}

// ================================================================ CEditOver2

CEditOver2::CEditOver2() : CEditAccented(kKindEditOver2) {}
CEditOver2::~CEditOver2() = default;

void CEditOver2::MeasureShape(CDC*, CEditMapper*)
{
    const CEditLine& base = *ArgumentLine(0);
    FitGlyph(m_glyph, base.m_nWidth, FALSE);
    m_nWidth = std::max(m_glyph.m_nWidth, base.m_nWidth);
    m_nHeight = m_glyph.m_nHeight + base.m_nHeight;
    m_nAscent = m_glyph.m_nHeight + base.m_nAscent;
    m_nCentre = m_glyph.m_nHeight + base.m_nCentre;
}

void CEditOver2::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    PlaceEmbeddedCharacter(m_glyph, BoxRect().left + (m_nWidth - m_glyph.m_nWidth) / 2, BoxRect().top, vertical);
    PlaceCentredLine(0, BoxRect().top + m_glyph.m_nHeight, params, vertical);
}

void CEditOver2::DrawBeforeChildren(CDC* dc, CEditMapper* mapper)
{
    if (m_bShaped)
        DrawGlyph(dc, mapper, m_glyph, StretchSet::kScript);
}

// ================================================================ CEditUnder2

CEditUnder2::CEditUnder2() : CEditAccented(kKindEditUnder2) {}
CEditUnder2::~CEditUnder2() = default;

void CEditUnder2::MeasureShape(CDC*, CEditMapper*)
{
    const CEditLine& base = *ArgumentLine(0);
    FitGlyph(m_glyph, base.m_nWidth, TRUE);
    m_nWidth = base.m_nWidth;
    m_nHeight = base.m_nHeight + m_glyph.m_nHeight;
    m_nAscent = base.m_nAscent;
    m_nCentre = base.m_nCentre;
}

void CEditUnder2::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    PlaceCentredLine(0, BoxRect().top, params, vertical);
    PlaceEmbeddedCharacter(m_glyph, BoxRect().left, BoxRect().top + ArgumentLine(0)->m_nHeight, vertical);
}

void CEditUnder2::DrawAfterChildren(CDC* dc, CEditMapper* mapper)
{
    if (m_bShaped)
        DrawGlyph(dc, mapper, m_glyph, StretchSet::kScript);
}

// ================================================================ CEditUnderover2

CEditUnderover2::CEditUnderover2() : CEditAccented(kKindEditUnderover2) {}
CEditUnderover2::~CEditUnderover2() = default;

void CEditUnderover2::MeasureShape(CDC*, CEditMapper*)
{
    const CEditLine& base = *ArgumentLine(0);
    FitGlyph(m_overGlyph, base.m_nWidth, FALSE);
    FitGlyph(m_underGlyph, base.m_nWidth, FALSE);
    m_nWidth = std::max({base.m_nWidth, m_overGlyph.m_nWidth, m_underGlyph.m_nWidth});
    m_nHeight = m_overGlyph.m_nHeight + base.m_nHeight + m_underGlyph.m_nHeight;
    m_nAscent = m_overGlyph.m_nHeight + base.m_nAscent;
    m_nCentre = m_overGlyph.m_nHeight + base.m_nCentre;
}

void CEditUnderover2::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const CEditLine& base = *ArgumentLine(0);
    const LONG baseTop = BoxRect().top + m_overGlyph.m_nHeight;
    PlaceEmbeddedCharacter(m_overGlyph, BoxRect().left, BoxRect().top, vertical);
    PlaceEmbeddedCharacter(m_underGlyph, BoxRect().left, baseTop + base.m_nHeight, vertical);
    PlaceCentredLine(0, baseTop, params, vertical);
}

void CEditUnderover2::DrawBeforeChildren(CDC* dc, CEditMapper* mapper)
{
    if (!m_bShaped)
        return;
    DrawGlyph(dc, mapper, m_overGlyph, StretchSet::kScriptWithBoth);
    DrawGlyph(dc, mapper, m_underGlyph, StretchSet::kScriptWithBoth);
}

// ================================================================ CEditOUnderover

CEditOUnderover::CEditOUnderover() : CEditStacked(kKindEditOUnderover) {}
CEditOUnderover::~CEditOUnderover() = default;

BOOL CEditOUnderover::CreateDefaultLines()
{
    m_operator.ChangeFormat()->m_logFont.lfHeight = Format().m_logFont.lfHeight;
    for (int k = 0; k < 2; ++k) {
        auto* lineEnd = new (std::nothrow) CEditMathCR;
        if (!lineEnd)
            return FALSE;
        lineEnd->ChangeFormat()->m_logFont.lfHeight = ScriptHeight(m_operator.Format().m_logFont.lfHeight);
        AppendChild(lineEnd);
    }
    return TRUE;
}

void CEditOUnderover::SetFontSizeAll(CEditUndoRecord* undo)
{
    m_operator.SetFontSize(SIZE{0, Format().m_logFont.lfHeight}, undo);
    CEditMathContainer::SetFontSizeAll(undo);
}

void CEditOUnderover::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!MeasureFormula(dc, mapper, params))
        return;
    AccentsMeasureGlyph(m_operator, dc, mapper, params ? *params : CEditLayoutParams{});
    m_bShaped = LinesMatchArguments();
    if (m_bShaped)
        MeasureShape(dc, mapper);
}

void CEditOUnderover::MeasureShape(CDC*, CEditMapper*)
{
    CEditLine& over = *ArgumentLine(0);
    CEditLine& under = *ArgumentLine(1);
    const LONG glyphWidth = m_operator.m_nWidth;
    m_bOverStretched = stretch_rule::StretchLine(over, LineStart(0), StretchSet::kScriptWithBoth, glyphWidth);
    m_bUnderStretched = stretch_rule::StretchLine(under, LineStart(1), StretchSet::kScriptWithBoth, glyphWidth);
    const CStringW& text = m_operator.GetText();
    m_bOperatorStretched =
        !text.IsEmpty() && StretchOfCode(text.GetString()[0], StretchSet::kBase) != Stretch::kNone;
    if (m_bOperatorStretched) {
        m_operator.m_nWidth = std::max(over.m_nWidth, under.m_nWidth) + CEditUnderover::kBaseStretchExtra;
    } else if (IsQuartered(m_operator)) {
        m_operator.m_nHeight /= 4;
        m_operator.m_nAscent /= 4;
        m_operator.m_nCentre /= 4;
    }
    m_nWidth = std::max({m_operator.m_nWidth, over.m_nWidth, under.m_nWidth});
    m_nHeight = over.m_nHeight + m_operator.m_nHeight + under.m_nHeight;
    m_nAscent = over.m_nHeight + m_operator.m_nAscent;
    m_nCentre = over.m_nHeight + m_operator.m_nCentre;
}

void CEditOUnderover::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const LONG glyphTop = BoxRect().top + ArgumentLine(0)->m_nHeight;
    const LONG glyphX = BoxRect().left + (m_nWidth - m_operator.m_nWidth) / 2;
    PlaceEmbeddedCharacter(m_operator, glyphX, glyphTop, vertical);
    // The arrow fills its cell, whatever its quartered ascent says.
    m_operator.SetBoxRect(m_operator.HitRect());
    PlaceCentredLine(0, BoxRect().top, params, vertical);
    PlaceCentredLine(1, glyphTop + m_operator.m_nHeight, params, vertical);
}

BOOL CEditOUnderover::GlyphSetOf(const CEditNode& child, StretchSet& set) const
{
    set = StretchSet::kScriptWithBoth;
    return (m_bOverStretched && &child == EditChildAt(0)) || (m_bUnderStretched && IsContentOn(child, 1));
}

void CEditOUnderover::DrawAfterChildren(CDC* dc, CEditMapper* mapper)
{
    if (m_bShaped)
        stretch_rule::DrawStretchedCharacter(dc, mapper, m_operator, StretchSet::kBase);
}

void CEditOUnderover::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_bOperatorStretched << m_bOverStretched << m_bUnderStretched;
        m_operator.Serialize(ar);
        CEditMathContainer::Serialize(ar);
        return;
    }
    LONG operatorFlag = 0, overFlag = 0, underFlag = 0;
    ar >> operatorFlag >> overFlag >> underFlag;
    CEditMathChar loaded;
    loaded.Serialize(ar);
    CEditMathContainer::Serialize(ar);
    m_bOperatorStretched = operatorFlag;
    m_bOverStretched = overFlag;
    m_bUnderStretched = underFlag;
    TakeGlyph(m_operator, loaded);
}
