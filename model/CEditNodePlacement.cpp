// The placed position of CEditNode in canvas coordinates and its place in
// the lines and pages: the fields as placed, plus what the parent keeps for
// the nodes placed relative to it.
#include "model/CEditNode.h"

namespace {

RECT Offset(RECT rect, POINT by)
{
    rect.left += by.x;
    rect.right += by.x;
    rect.top += by.y;
    rect.bottom += by.y;
    return rect;
}

} // namespace

POINT CEditNode::OriginOfPlacedChild(const CEditNode&) const
{
    return POINT{};
}

CEditNode::LinePlace CEditNode::LinePlaceOfChild(const CEditNode& child) const
{
    return LinePlace{child.m_nBoxIndex, child.m_nDisplayLine};
}

LONG CEditNode::PageOfPlacedChild(const CEditNode& child) const
{
    return child.m_nPage;
}

CEditNode::LinePlace CEditNode::KeptLinePlace() const
{
    // Out of its paragraph (taken out, not yet measured where it went) the
    // node stands on the first box.
    const CEditNode* parent = GetEditParent();
    return parent ? parent->LinePlaceOfChild(*this) : LinePlace{0, m_nDisplayLine};
}

LONG CEditNode::PlacedPage() const
{
    if (!m_bPlacedRelative)
        return m_nPage;
    const CEditNode* parent = GetEditParent();
    return parent ? parent->PageOfPlacedChild(*this) : m_nPage;
}

POINT CEditNode::PlacedOrigin() const
{
    if (!m_bPlacedRelative)
        return POINT{};
    const CEditNode* parent = GetEditParent();
    return parent ? parent->OriginOfPlacedChild(*this) : POINT{};
}

RECT CEditNode::CanvasBox() const
{
    return m_bPlacedRelative ? Offset(m_rcBox, PlacedOrigin()) : m_rcBox;
}

RECT CEditNode::CanvasHit() const
{
    return m_bPlacedRelative ? Offset(m_rcHit, PlacedOrigin()) : m_rcHit;
}

POINT CEditNode::CanvasTextOrigin() const
{
    if (!m_bPlacedRelative)
        return m_ptTextOrigin;
    const POINT origin = PlacedOrigin();
    return POINT{m_ptTextOrigin.x + origin.x, m_ptTextOrigin.y + origin.y};
}

void CEditNode::MakePlacedRelative(POINT origin)
{
    const POINT back{-origin.x, -origin.y};
    m_rcBox = Offset(m_rcBox, back);
    m_rcHit = Offset(m_rcHit, back);
    m_ptTextOrigin.x -= origin.x;
    m_ptTextOrigin.y -= origin.y;
    m_bPlacedRelative = TRUE;
}

CEditProperties CEditNode::PlacedProperties() const
{
    CEditProperties placed = *this;
    placed.m_nBoxIndex = BoxIndex();
    placed.m_nDisplayLine = DisplayLine();
    placed.m_nPage = PlacedPage();
    if (m_bPlacedRelative) {
        placed.m_rcBox = CanvasBox();
        placed.m_rcHit = CanvasHit();
        placed.m_ptTextOrigin = CanvasTextOrigin();
        placed.m_bPlacedRelative = FALSE;
    }
    return placed;
}
