#include "formula/CEditSigmaLimits.h"

#include "model/CEditLayoutParams.h"
#include "platform/Archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CEditSigmaUnder, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditSigmaUnderover, CEditMathContainer, 1)

using stretch_rule::StretchLine;
using stretch_rule::StretchSet;

CEditSigmaLimits::CEditSigmaLimits(DWORD kind, BOOL upper)
    : CEditStacked(kind), m_sign(BigOperatorSign::Kind::kSummation, Format().m_logFont), m_bUpper(upper)
{
}

void CEditSigmaLimits::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    // The sum adds no line spacing of its own.
    CEditLayoutParams record = params ? *params : CEditLayoutParams{};
    if (m_bUpper)
        record.m_nLineSpacing = 0;
    if (!MeasureFormula(dc, mapper, &record))
        return;
    m_sign.Measure(dc, mapper, &record, Format().m_logFont.lfHeight);
    m_bShaped = LinesMatchArguments();
    if (m_bShaped)
        MeasureShape(dc, mapper);
}

void CEditSigmaLimits::MeasureShape(CDC*, CEditMapper*)
{
    const BigOperatorSign& g = m_sign;
    CEditLine* upper = m_bUpper ? ArgumentLine(0) : nullptr;
    CEditLine& lower = *ArgumentLine(m_bUpper ? 1 : 0);
    const StretchSet set = m_bUpper ? StretchSet::kScriptWithBoth : StretchSet::kScript;
    m_bUpperStretched = upper ? StretchLine(*upper, LineStart(0), set, g.m_nWidth) : 0;
    m_bLowerStretched = StretchLine(lower, LineStart(m_bUpper ? 1 : 0), set, g.m_nWidth);
    m_nColumnWidth = std::max(g.m_nWidth, lower.m_nWidth);
    if (upper)
        m_nColumnWidth = std::max(m_nColumnWidth, upper->m_nWidth);
    const LONG upperHeight = upper ? upper->m_nHeight : 0;
    m_nWidth = m_nColumnWidth + g.m_nTrim;
    m_nHeight = upperHeight + g.m_nHeight + lower.m_nHeight;
    m_nAscent = 0;
    m_nCentre = upperHeight + g.m_nCentre;
}

void CEditSigmaLimits::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const BigOperatorSign& g = m_sign;
    const LONG x = BoxRect().left;
    const LONG signTop = BoxRect().top + m_nCentre - g.m_nCentre;
    m_sign.Place(x + (m_nColumnWidth - g.m_nWidth) / 2, signTop, 0, 0);
    auto columnX = [&](int index) { return x + (m_nColumnWidth - ArgumentLine(index)->m_nWidth) / 2; };
    if (m_bUpper)
        PlaceArgumentLine(0, columnX(0), BoxRect().top, params, vertical);
    const int lower = m_bUpper ? 1 : 0;
    PlaceArgumentLine(lower, columnX(lower), signTop + g.m_nHeight, params, vertical);
}

BOOL CEditSigmaLimits::GlyphSetOf(const CEditNode& child, StretchSet& set) const
{
    set = m_bUpper ? StretchSet::kScriptWithBoth : StretchSet::kScript;
    if (m_bUpper)
        return (m_bUpperStretched && &child == EditChildAt(0)) || (m_bLowerStretched && IsContentOn(child, 1));
    return m_bLowerStretched && IsContentOn(child, 0);
}

void CEditSigmaLimits::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_bUpper)
            ar << m_bUpperStretched;
        ar << m_bLowerStretched;
        m_sign.StoreFont(ar);
        ar << m_sign.m_nTrim << m_nColumnWidth;
        m_sign.m_char.Serialize(ar);
        CEditMathContainer::Serialize(ar);
        return;
    }
    LONG upperFlag = 0, lowerFlag = 0, trim = 0, column = 0;
    if (m_bUpper)
        ar >> upperFlag;
    ar >> lowerFlag;
    const LOGFONTA font = BigOperatorSign::LoadFont(ar);
    ar >> trim >> column;
    CEditMathChar sign;
    sign.Serialize(ar);
    CEditMathContainer::Serialize(ar);
    m_bUpperStretched = upperFlag;
    m_bLowerStretched = lowerFlag;
    m_sign.m_font = font;
    m_sign.m_nTrim = trim;
    m_nColumnWidth = column;
    m_sign.m_char.CopyFrom(sign);
}

CEditSigmaUnder::CEditSigmaUnder() : CEditSigmaLimits(kKindEditSigmaUnder, FALSE) {}
CEditSigmaUnder::~CEditSigmaUnder() = default;
CEditSigmaUnderover::CEditSigmaUnderover() : CEditSigmaLimits(kKindEditSigmaUnderover, TRUE) {}
CEditSigmaUnderover::~CEditSigmaUnderover() = default;
