#include "formula/CEditLongdiv.h"

#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

IMPLEMENT_SERIAL(CEditLongdiv, CEditMathContainer, 1)


CEditLongdiv::CEditLongdiv() : CEditMathContainer(kKindEditLongdiv) {}

CEditLongdiv::~CEditLongdiv() = default;

void CEditLongdiv::MeasureShape(CDC*, CEditMapper*)
{
    CEditLine& line = *ArgumentLine(0);
    TakeOverhangsWithItalicHook();
    if (RightOverhang() > 0)
        line.m_nWidth += RightOverhang();
    m_nWidth = line.m_nHeight / 4 + line.m_nWidth;
    m_nHeight = line.m_nHeight;
    m_nAscent = line.m_nAscent;
    m_nCentre = line.m_nCentre;
}

void CEditLongdiv::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const CEditLine& line = *ArgumentLine(0);
    const LONG x = BoxRect().left;
    const LONG top = BoxRect().top;
    const LONG q = line.m_nHeight / 4;
    PlaceArgumentLine(0, x + q, top, params, vertical);
    m_ptBarStart = POINT{x, top};
    m_ptBarEnd = POINT{x + m_nWidth, top};
    m_ptArcStart = POINT{x, top + line.m_nHeight};
    m_rcArc = RECT{x - q, top, x + q, top + line.m_nHeight};
}

void CEditLongdiv::DrawShape(CDC* dc, CEditMapper* mapper)
{
    POINT barStart = m_ptBarStart;
    POINT barEnd = m_ptBarEnd;
    POINT arcStart = m_ptArcStart;
    RECT arc = m_rcArc;
    if (mapper) {
        mapper->LPtoDP(&barStart);
        mapper->LPtoDP(&barEnd);
        mapper->LPtoDP(&arcStart);
        mapper->LRectToDRect(&arc);
    }
    CPen pen(PS_SOLID, DevicePenWidth(mapper, kHalfPointPen), 0x000000);
    CPen* previousPen = dc->SelectObject(&pen);
    CGdiObject* previousBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->MoveTo(barStart);
    dc->LineTo(barEnd);
    // The right half of the ellipse: from the content's bottom up to the bar.
    dc->Arc(&arc, arcStart, barStart);
    if (previousBrush)
        dc->SelectObject(previousBrush);
    if (previousPen)
        dc->SelectObject(previousPen);
}
