#include "formula/BigOperators.h"

#include "model/ArchiveBlocks.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "platform/Archive.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

#include <algorithm>

IMPLEMENT_SERIAL(CEditSigma, CEditMathChar, 1)
IMPLEMENT_SERIAL(CEditIntegral, CEditMathChar, 1)
IMPLEMENT_SERIAL(CEditSigmaSub, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditSigmaSubsup, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditIntegralSub, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditIntegralSubsup, CEditMathContainer, 1)

namespace {

constexpr WCHAR kIntegralText = 0x222B;

// A leaf centred on the enclosing line's axis.
void PlaceCentredLeaf(CEditNode& leaf, const CEditLayoutParams* params)
{
    if (!params)
        return;
    const LONG top = params->m_nLineTop + params->m_nLineCentre - leaf.m_nCentre;
    leaf.SetBoxRect(RECT{params->m_nPenX, top, params->m_nPenX + leaf.m_nWidth, top + leaf.m_nHeight});
}

} // namespace

// ================================================================ CEditSigma

CEditSigma::CEditSigma() : CEditMathChar(static_cast<WCHAR>(BigOperatorSign::kSigma))
{
    m_signFont = BigOperatorSign::SignFontFor(BigOperatorSign::Kind::kSummation, Format().m_logFont);
    m_nKind = kKindEditSigma;
}

CEditSigma::~CEditSigma() = default;

void CEditSigma::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!m_bDirty)
        return;
    const LONG height = Format().m_logFont.lfHeight;
    BigOperatorSign::ApplySignFont(m_signFont, ChangeFormat()->m_logFont, height);
    CEditMathChar::Measure(dc, mapper, params);
    ChangeFormat()->m_logFont.lfHeight = height;
    m_nAscent = 0;
    m_nCentre = m_nHeight / 2;
    m_nTrim = BigOperatorSign::TrimOf(m_nWidth - m_textMetric->tmAveCharWidth);
    m_nWidth -= m_nTrim;
}

void CEditSigma::Place(CEditLayoutParams* params, BOOL)
{
    PlaceCentredLeaf(*this, params);
}

void CEditSigma::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams*)
{
    // The node's own font at twice its height, stretched and shifted as
    // the node says.
    const LONG height = Format().m_logFont.lfHeight;
    ChangeFormat()->m_logFont.lfHeight = static_cast<LONG>(2LL * height);
    CFont font;
    const BOOL made = CreateDrawFont(&font, mapper);
    ChangeFormat()->m_logFont.lfHeight = height;
    if (made)
        BigOperatorSign::DrawSignText(dc, mapper, font, POINT{BoxRect().left - m_nTrim, BoxRect().top}, GetText(), *this,
                                      Format().m_crColor);
}

void CEditSigma::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreCountedLogFont(ar, m_signFont);
        ar << m_nTrim;
        CEditMathChar::Serialize(ar);
        return;
    }
    const LOGFONTA font = BigOperatorSign::LoadFont(ar);
    LONG trim = 0;
    ar >> trim;
    CEditMathChar::Serialize(ar);
    m_signFont = font;
    m_nTrim = trim;
}

// ================================================================ CEditIntegral

CEditIntegral::CEditIntegral()
    : CEditMathChar(static_cast<WCHAR>(kIntegralText)), m_sign(BigOperatorSign::Kind::kIntegral, Format().m_logFont)
{
    m_nKind = kKindEditIntegral;
}

CEditIntegral::~CEditIntegral() = default;

void CEditIntegral::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!m_bDirty)
        return;
    m_sign.Measure(dc, mapper, params, Format().m_logFont.lfHeight);
    CEditMathChar& sign = m_sign.m_char;
    sign.m_nHeight = m_sign.m_nHeight;
    sign.m_nAscent = m_sign.m_nAscent;
    sign.m_nCentre = m_sign.m_nCentre;
    m_nWidth = sign.m_nWidth;
    m_nHeight = m_sign.m_nHeight;
    m_nAscent = 0;
    m_nCentre = m_sign.m_nCentre;
    m_bDirty = 0;
}

void CEditIntegral::Place(CEditLayoutParams* params, BOOL)
{
    PlaceCentredLeaf(*this, params);
}

void CEditIntegral::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams*)
{
    CFont font;
    if (m_sign.m_char.CreateDrawFont(&font, mapper))
        BigOperatorSign::DrawSignText(dc, mapper, font, POINT{BoxRect().left, BoxRect().top}, m_sign.m_char.GetText(),
                                      *this, Format().m_crColor);
}

void CEditIntegral::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_sign.StoreFont(ar);
        m_sign.m_char.Serialize(ar);
        CEditMathChar::Serialize(ar);
        return;
    }
    const LOGFONTA font = BigOperatorSign::LoadFont(ar);
    CEditMathChar sign;
    sign.Serialize(ar);
    CEditMathChar::Serialize(ar);
    m_sign.m_font = font;
    m_sign.m_char.CopyFrom(sign);
}

// ================================================================ constructs

CEditBigOperator::CEditBigOperator(DWORD kind, BigOperatorSign::Kind signKind)
    : CEditMathContainer(kind), m_sign(signKind, Format().m_logFont)
{
}

void CEditBigOperator::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    // Kept lines keep the sign measured with them: its size changes only
    // with the construct's font, which breaks the lines again.
    if (!MeasureFormula(dc, mapper, params))
        return;
    m_sign.Measure(dc, mapper, params, Format().m_logFont.lfHeight);
    m_bShaped = LinesMatchArguments();
    if (m_bShaped)
        MeasureShape(dc, mapper);
}

void CEditBigOperator::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!dc || m_bHidden)
        return;
    try {
        const BOOL children = DrawFormula(dc, mapper, params);
        m_sign.Draw(dc, mapper, *this);
        if (children)
            DrawEmptyArgumentMarkers(dc, mapper);
    } catch (...) {
    }
}

void CEditBigOperator::Serialize(CArchive& ar)
{
    const BOOL trim = StoresTrim();
    if (ar.IsStoring()) {
        m_sign.StoreFont(ar);
        if (trim)
            ar << m_sign.m_nTrim;
        m_sign.m_char.Serialize(ar);
        CEditMathContainer::Serialize(ar);
        return;
    }
    const LOGFONTA font = BigOperatorSign::LoadFont(ar);
    LONG trimValue = 0;
    if (trim)
        ar >> trimValue;
    CEditMathChar sign;
    sign.Serialize(ar);
    CEditMathContainer::Serialize(ar);
    m_sign.m_font = font;
    m_sign.m_nTrim = trimValue;
    m_sign.m_char.CopyFrom(sign);
}

void CEditSignWithLimits::MeasureShape(CDC*, CEditMapper*)
{
    const BigOperatorSign& g = m_sign;
    const CEditLine& lower = *ArgumentLine(m_bUpper ? 1 : 0);
    const CEditLine* upper = m_bUpper ? ArgumentLine(0) : nullptr;
    const LONG eighth = g.m_nWidth / 8;
    const LONG raise = !upper ? 0 : IsIntegral() ? upper->m_nCentre : upper->m_nCentre / 2;
    if (IsIntegral()) {
        // The upper limit starts an eighth of the sign past the sign: it is
        // counted from there.
        m_nWidth = g.m_nWidth + (upper ? std::max(eighth + upper->m_nWidth, lower.m_nWidth - eighth)
                                       : lower.m_nWidth - eighth);
    } else {
        m_nWidth = g.m_nWidth + (upper ? std::max(upper->m_nWidth, lower.m_nWidth) : lower.m_nWidth);
    }
    m_nHeight = g.m_nHeight + lower.m_nMaxBelowBaseline + raise;
    m_nAscent = 0;
    m_nCentre = g.m_nCentre + raise;
    // Every limit stays inside the box.
    m_nHeight = std::max(m_nHeight, raise + g.m_nHeight - lower.m_nAscent + lower.m_nHeight);
    if (upper)
        m_nHeight = std::max(m_nHeight, upper->m_nHeight);
}

void CEditSignWithLimits::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const BigOperatorSign& g = m_sign;
    const LONG x = BoxRect().left;
    const LONG top = BoxRect().top;
    const LONG gt = top + SignOffset();
    m_sign.Place(x, gt, m_nWidth, m_nHeight);
    const CEditLine& lower = *ArgumentLine(m_bUpper ? 1 : 0);
    const LONG upperX = IsIntegral() ? x + g.m_nWidth + g.m_nWidth / 8 : x + g.m_nWidth;
    const LONG lowerX = IsIntegral() ? x + (5 * g.m_nWidth) / 8 : x + g.m_nWidth;
    if (m_bUpper)
        PlaceArgumentLine(0, upperX, top, params, vertical);
    PlaceArgumentLine(m_bUpper ? 1 : 0, lowerX, gt + g.m_nHeight - lower.m_nAscent, params, vertical);
}

CEditSigmaSub::CEditSigmaSub() : CEditSignWithLimits(kKindEditSigmaSub, BigOperatorSign::Kind::kSummation, FALSE) {}
CEditSigmaSub::~CEditSigmaSub() = default;
CEditSigmaSubsup::CEditSigmaSubsup()
    : CEditSignWithLimits(kKindEditSigmaSubsup, BigOperatorSign::Kind::kSummation, TRUE)
{
}
CEditSigmaSubsup::~CEditSigmaSubsup() = default;
CEditIntegralSub::CEditIntegralSub()
    : CEditSignWithLimits(kKindEditIntegralSub, BigOperatorSign::Kind::kIntegral, FALSE)
{
}
CEditIntegralSub::~CEditIntegralSub() = default;
CEditIntegralSubsup::CEditIntegralSubsup()
    : CEditSignWithLimits(kKindEditIntegralSubsup, BigOperatorSign::Kind::kIntegral, TRUE)
{
}
CEditIntegralSubsup::~CEditIntegralSubsup() = default;
