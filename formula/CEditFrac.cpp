#include "formula/CEditFrac.h"

#include "model/CEditLayoutParams.h"
#include "platform/Archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CEditFrac, CEditMathContainer, 1)

CEditFrac::CEditFrac() : CEditMathContainer(kKindEditFrac) {}

CEditFrac::~CEditFrac() = default;

void CEditFrac::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_bBevelled;
        CEditMathContainer::Serialize(ar);
        return;
    }
    LONG bevelled = 0;
    ar >> bevelled;
    CEditMathContainer::Serialize(ar);
    m_bBevelled = bevelled;
}

void CEditFrac::MeasureShape(CDC*, CEditMapper*)
{
    const CEditLine& num = *ArgumentLine(0);
    const CEditLine& den = *ArgumentLine(1);
    m_nCentre = num.m_nHeight;
    m_nHeight = num.m_nHeight + den.m_nHeight;
    // The baseline lies as far below the axis as the numerator's baseline
    // below the numerator's centre line.
    m_nAscent = num.m_nHeight + (num.m_nAscent - num.m_nCentre);
    if (m_bBevelled) {
        m_nWidth = num.m_nWidth + den.m_nWidth;
        return;
    }
    LONG margin = kFullMargin;
    if (const CEditNode* first = EditChildAt(0)) {
        const LONG size = first->Format().m_logFont.lfHeight < 0 ? -first->Format().m_logFont.lfHeight : first->Format().m_logFont.lfHeight;
        if (size < kFullMargin)
            margin = size / 2;
    }
    margin = std::min({margin, num.m_nHeight, den.m_nHeight});
    m_nWidth = std::max(num.m_nWidth, den.m_nWidth) + margin;
    m_nHeight += kPoint15;
    m_nCentre += kPoint05;
    m_nAscent += kPoint05;
}

void CEditFrac::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const LONG x = BoxRect().left;
    const LONG top = BoxRect().top;
    CEditLine& num = *ArgumentLine(0);
    CEditLine& den = *ArgumentLine(1);
    if (m_bBevelled) {
        PlaceArgumentLine(0, x, top, params, vertical);
        PlaceArgumentLine(1, x + num.m_nWidth, top + num.m_nHeight, params, vertical);
        const LONG a = std::min(num.m_nWidth, den.m_nWidth);
        const LONG n = std::min(num.m_nHeight, a);
        const LONG k = std::min(den.m_nHeight, a);
        m_ptStrokeStart = POINT{num.BoxRect().right + n, num.BoxRect().top};
        m_ptStrokeEnd = POINT{den.BoxRect().left - k, den.BoxRect().bottom};
        return;
    }
    PlaceArgumentLine(0, x + (m_nWidth - num.m_nWidth) / 2, top, params, vertical);
    PlaceArgumentLine(1, x + (m_nWidth - den.m_nWidth) / 2, top + num.m_nHeight + kPoint15, params, vertical);
    const LONG axis = top + m_nCentre;
    m_ptStrokeStart = POINT{x, axis};
    m_ptStrokeEnd = POINT{x + m_nWidth, axis};
}

void CEditFrac::DrawShape(CDC* dc, CEditMapper* mapper)
{
    DrawLogicalLine(dc, mapper, kHalfPointPen, m_ptStrokeStart, m_ptStrokeEnd);
}
