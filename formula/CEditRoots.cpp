#include "formula/CEditRoots.h"

#include "model/CEditLayoutParams.h"

#include <algorithm>

IMPLEMENT_SERIAL(CEditSqrt, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditRoot, CEditMathContainer, 1)

// ================================================================ the sign

void CEditRadical::AddBarClearance(CEditLine& radicand)
{
    radicand.m_nHeight += kPoint15;
    radicand.m_nAscent += kPoint15;
    radicand.m_nCentre += kPoint15;
}

void CEditRadical::SizeOverRadicand(const CEditLine& radicand)
{
    m_nHeight = radicand.m_nHeight + kPoint05;
    m_nAscent = radicand.m_nAscent + kPoint05;
    m_nCentre = radicand.m_nCentre + kPoint05;
}

void CEditRadical::SetRadical(LONG x0, LONG yTop, const CEditLine& radicand)
{
    const LONG s = radicand.m_nHeight / 2;
    const LONG h = radicand.m_nHeight - kPoint05;
    m_radical[0] = POINT{x0, yTop + h * 4 / 5};
    m_radical[1] = POINT{x0 + s / 4, yTop + h * 2 / 3};
    m_radical[2] = POINT{x0 + s / 2, yTop + h};
    m_radical[3] = POINT{x0 + s, yTop};
    m_radical[4] = POINT{x0 + s + radicand.m_nWidth, yTop};
}

void CEditRadical::DrawShape(CDC* dc, CEditMapper* mapper)
{
    DrawLogicalPolyline(dc, mapper, kHalfPointPen, m_radical, kRadicalPoints);
}

// ================================================================ square root

CEditSqrt::CEditSqrt() : CEditRadical(kKindEditSqrt) {}

CEditSqrt::~CEditSqrt() = default;

void CEditSqrt::MeasureShape(CDC*, CEditMapper*)
{
    CEditLine& radicand = *ArgumentLine(0);
    // The bar covers a slanted last glyph.
    TakeOverhangsFromChildren();
    if (RightOverhang() > 0)
        radicand.m_nWidth += RightOverhang();
    AddBarClearance(radicand);
    m_nWidth = radicand.m_nHeight / 2 + radicand.m_nWidth;
    SizeOverRadicand(radicand);
}

void CEditSqrt::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const CEditLine& radicand = *ArgumentLine(0);
    const LONG x = BoxRect().left;
    const LONG top = BoxRect().top;
    PlaceArgumentLine(0, x + radicand.m_nHeight / 2, top, params, vertical);
    SetRadical(x, top + kPoint05, radicand);
}

// ================================================================ n-th root

CEditRoot::CEditRoot() : CEditRadical(kKindEditRoot) {}

CEditRoot::~CEditRoot() = default;

LONG CEditRoot::IndexExcess() const
{
    const CEditLine& index = *ArgumentLine(0);
    const CEditLine& radicand = *ArgumentLine(1);
    return std::max<LONG>(0, index.m_nWidth - radicand.m_nHeight / 3);
}

void CEditRoot::MeasureShape(CDC*, CEditMapper*)
{
    const CEditLine& index = *ArgumentLine(0);
    CEditLine& radicand = *ArgumentLine(1);
    AddBarClearance(radicand);
    m_nWidth = radicand.m_nWidth + radicand.m_nHeight / 2 + IndexExcess();
    SizeOverRadicand(radicand);
    // An index taller than two thirds of the sign makes the root taller.
    const LONG d = radicand.m_nHeight / 3 - radicand.m_nHeight + index.m_nHeight;
    if (d > 0) {
        m_nHeight += d;
        m_nAscent = radicand.m_nAscent + d;
        m_nCentre = radicand.m_nCentre + d;
    }
}

void CEditRoot::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const CEditLine& radicand = *ArgumentLine(1);
    const LONG x = BoxRect().left;
    const LONG top = BoxRect().top;
    const LONG axis = top + m_nCentre;
    const LONG excess = IndexExcess();
    const LONG radicandTop = axis - radicand.m_nCentre;
    PlaceArgumentLine(0, x, top, params, vertical);
    PlaceArgumentLine(1, x + radicand.m_nHeight / 2 + excess, radicandTop, params, vertical);
    SetRadical(x + excess, radicandTop + kPoint05, radicand);
}
