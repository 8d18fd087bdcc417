#include "formula/CEditUnderOver.h"

#include "model/CEditLayoutParams.h"
#include "platform/Archive.h"
#include "platform/CDC.h"

#include <algorithm>

IMPLEMENT_SERIAL(CEditUnder, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditOver, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditUnderover, CEditMathContainer, 1)

using stretch_rule::StretchLine;
using stretch_rule::StretchSet;

// ================================================================ stacked lines

void CEditStacked::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams*)
{
    if (!dc)
        return;
    try {
        // Text is drawn as the container drawing draws it.
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextAlign(TA_BASELINE | TA_LEFT);
        DrawBeforeChildren(dc, mapper);
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = EditChildAt(i);
            if (!child)
                continue;
            StretchSet set{};
            const BOOL glyph = !IsLineEnd(*child) && !child->GetText().IsEmpty() && GlyphSetOf(*child, set);
            if (!glyph || !stretch_rule::DrawStretchedCharacter(dc, mapper, *child, set)) {
                if (!glyph) {
                    CEditLayoutParams cleared;
                    child->Draw(dc, mapper, &cleared);
                }
            }
            DrawEmptyArgumentMarker(dc, mapper, *child);
        }
        DrawAfterChildren(dc, mapper);
    } catch (...) {
        // What was drawn stays.
    }
}

void CEditStacked::PlaceCentredLine(int index, LONG top, const CEditLayoutParams& params, BOOL vertical)
{
    const LONG x = BoxRect().left + (m_nWidth - ArgumentLine(index)->m_nWidth) / 2;
    PlaceArgumentLine(index, x, top, params, vertical);
}

CEditNode* CEditStacked::LineStart(int index) const
{
    if (index == 0)
        return EditChildAt(0);
    const CEditNode* lineEnd = GetArgumentEnd(index - 1);
    return lineEnd ? EditChildAt(IndexOfChild(lineEnd) + 1) : nullptr;
}

BOOL CEditStacked::IsContentOn(const CEditNode& child, LONG line)
{
    return child.DisplayLine() == line && !IsLineEnd(child);
}

// ================================================================ CEditUnder

CEditUnder::CEditUnder() : CEditStacked(kKindEditUnder) {}

CEditUnder::~CEditUnder() = default;

void CEditUnder::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_bUnderStretched;
        CEditMathContainer::Serialize(ar);
        return;
    }
    LONG flag = 0;
    ar >> flag;
    CEditMathContainer::Serialize(ar);
    m_bUnderStretched = flag;
}

void CEditUnder::MeasureShape(CDC*, CEditMapper*)
{
    CEditLine& base = *ArgumentLine(0);
    CEditLine& under = *ArgumentLine(1);
    m_bUnderStretched = StretchLine(under, LineStart(1), StretchSet::kScript, base.m_nWidth);
    m_nWidth = std::max(base.m_nWidth, under.m_nWidth);
    m_nHeight = base.m_nHeight + under.m_nHeight;
    m_nAscent = base.m_nAscent;
    m_nCentre = base.m_nCentre;
}

void CEditUnder::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    PlaceCentredLine(0, BoxRect().top, params, vertical);
    PlaceCentredLine(1, BoxRect().top + ArgumentLine(0)->m_nHeight, params, vertical);
}

BOOL CEditUnder::GlyphSetOf(const CEditNode& child, StretchSet& set) const
{
    set = StretchSet::kScript;
    return m_bUnderStretched && IsContentOn(child, 1);
}

// ================================================================ CEditOver

CEditOver::CEditOver() : CEditStacked(kKindEditOver) {}

CEditOver::~CEditOver() = default;

void CEditOver::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_bOverStretched;
        CEditMathContainer::Serialize(ar);
        return;
    }
    LONG flag = 0;
    ar >> flag;
    CEditMathContainer::Serialize(ar);
    m_bOverStretched = flag;
}

void CEditOver::MeasureShape(CDC*, CEditMapper*)
{
    CEditLine& over = *ArgumentLine(0);
    const CEditLine& base = *ArgumentLine(1);
    m_bOverStretched = StretchLine(over, LineStart(0), StretchSet::kScript, base.m_nWidth);
    m_nWidth = std::max(over.m_nWidth, base.m_nWidth);
    m_nHeight = over.m_nHeight + base.m_nHeight;
    m_nAscent = over.m_nHeight + base.m_nAscent;
    m_nCentre = over.m_nHeight + base.m_nCentre;
}

void CEditOver::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    PlaceCentredLine(0, BoxRect().top, params, vertical);
    PlaceCentredLine(1, BoxRect().top + ArgumentLine(0)->m_nHeight, params, vertical);
}

BOOL CEditOver::GlyphSetOf(const CEditNode& child, StretchSet& set) const
{
    set = StretchSet::kScript;
    return m_bOverStretched && &child == EditChildAt(0);
}

// ================================================================ CEditUnderover

CEditUnderover::CEditUnderover() : CEditStacked(kKindEditUnderover) {}

CEditUnderover::~CEditUnderover() = default;

void CEditUnderover::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_bOverStretched << m_bBaseStretched << m_bUnderStretched;
        CEditMathContainer::Serialize(ar);
        return;
    }
    LONG over = 0, base = 0, under = 0;
    ar >> over >> base >> under;
    CEditMathContainer::Serialize(ar);
    m_bOverStretched = over;
    m_bBaseStretched = base;
    m_bUnderStretched = under;
}

void CEditUnderover::MeasureShape(CDC*, CEditMapper*)
{
    CEditLine& over = *ArgumentLine(0);
    CEditLine& base = *ArgumentLine(1);
    CEditLine& under = *ArgumentLine(2);
    m_bOverStretched = StretchLine(over, LineStart(0), StretchSet::kScriptWithBoth, base.m_nWidth);
    m_bBaseStretched = StretchLine(base, LineStart(1), StretchSet::kBase,
                                   std::max(over.m_nWidth, under.m_nWidth) + kBaseStretchExtra);
    m_bUnderStretched = StretchLine(under, LineStart(2), StretchSet::kScriptWithBoth, base.m_nWidth);
    m_nWidth = std::max({over.m_nWidth, base.m_nWidth, under.m_nWidth});
    m_nHeight = over.m_nHeight + base.m_nHeight + under.m_nHeight;
    m_nAscent = over.m_nHeight + base.m_nAscent;
    m_nCentre = over.m_nHeight + base.m_nCentre;
}

void CEditUnderover::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const LONG overHeight = ArgumentLine(0)->m_nHeight;
    PlaceCentredLine(0, BoxRect().top, params, vertical);
    PlaceCentredLine(1, BoxRect().top + overHeight, params, vertical);
    PlaceCentredLine(2, BoxRect().top + overHeight + ArgumentLine(1)->m_nHeight, params, vertical);
}

BOOL CEditUnderover::GlyphSetOf(const CEditNode& child, StretchSet& set) const
{
    if (m_bOverStretched && &child == EditChildAt(0)) {
        set = StretchSet::kScriptWithBoth;
        return TRUE;
    }
    if (m_bBaseStretched && IsContentOn(child, 1)) {
        set = StretchSet::kBase;
        return TRUE;
    }
    set = StretchSet::kScriptWithBoth;
    return m_bUnderStretched && IsContentOn(child, 2);
}
