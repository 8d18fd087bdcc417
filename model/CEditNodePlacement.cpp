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
    return LinePlace{child.m_nBoxIndex, child.StoredDisplayLine()};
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
    return parent ? parent->LinePlaceOfChild(*this) : LinePlace{0, StoredDisplayLine()};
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
    return m_bPlacedRelative ? Offset(BoxRect(), PlacedOrigin()) : BoxRect();
}

RECT CEditNode::CanvasHit() const
{
    return m_bPlacedRelative ? Offset(HitRect(), PlacedOrigin()) : HitRect();
}

POINT CEditNode::CanvasTextOrigin() const
{
    if (!m_bPlacedRelative)
        return TextOrigin();
    const POINT origin = PlacedOrigin();
    const POINT text = TextOrigin();
    return POINT{text.x + origin.x, text.y + origin.y};
}

CEditProperties CEditNode::PlacedProperties() const
{
    CEditProperties placed = *this;
    placed.m_nBoxIndex = BoxIndex();
    placed.SetStoredDisplayLine(DisplayLine());
    placed.m_nPage = PlacedPage();
    if (m_bPlacedRelative) {
        placed.SetBoxRect(CanvasBox());
        placed.SetHitRect(CanvasHit());
        placed.SetTextOrigin(CanvasTextOrigin());
        placed.m_bPlacedRelative = FALSE;
    }
    return placed;
}
