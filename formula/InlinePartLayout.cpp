#include "formula/InlinePartLayout.h"

#include "model/CEditContainer.h"

#include <algorithm>
#include <cstdlib>

namespace inline_parts {

namespace {

// A click up to 10 mm before a line still finds its first character.
constexpr LONG kLineMarginReach = 1000;

} // namespace

CEditLayoutParams MeasureRecord(const CEditLayoutParams* params)
{
    CEditLayoutParams record;
    if (params) {
        record.m_nAvailWidth = record.m_nChildAvailWidth = params->m_nAvailWidth;
        record.m_nPassThrough = params->m_nPassThrough;
        record.m_nLetterSpacing = params->m_nLetterSpacing;
    }
    return record;
}

CEditLayoutParams PlacementRecord(const CEditNode& part, LONG x, LONG top, LONG page)
{
    CEditLayoutParams record;
    record.m_nPenX = x;
    record.m_nLineTop = top;
    record.m_nLineAscent = part.m_nAscent;
    record.m_nLineCentre = part.m_nCentre;
    record.m_nPage = page;
    return record;
}

CEditNode* HitParts(const CEditNode& owner, int x, int y, int& side)
{
    for (int i = 0; i < owner.GetChildCount(); ++i) {
        CEditNode* part = owner.GetEditChild(i);
        if (CEditNode* hit = part ? part->HitTest(x, y, side) : nullptr)
            return hit;
    }
    return nullptr;
}

void DrawParts(const CEditNode& owner, CDC* dc, CEditMapper* mapper)
{
    for (int i = 0; i < owner.GetChildCount(); ++i) {
        CEditLayoutParams record;
        if (CEditNode* part = owner.GetEditChild(i))
            part->Draw(dc, mapper, &record);
    }
}

CEditNode* HitBesideLines(const CEditNode& owner, const CEditBox& box, int x, int y, int& side)
{
    for (int i = 0; i < box.GetLineCount(); ++i) {
        const CEditLine* line = box.GetLine(i);
        if (line->m_nChildCount <= 0 || line->m_nFirstChild < 0)
            continue;
        if (y < line->BoxRect().top || y > line->BoxRect().bottom)
            continue;
        if (x < line->BoxRect().left - kLineMarginReach || x > owner.BoxRect().right)
            continue;
        CEditNode* first = owner.GetEditChild(line->m_nFirstChild);
        CEditNode* last = owner.GetEditChild(line->m_nFirstChild + line->m_nChildCount - 1);
        if (first && x <= first->BoxRect().left) {
            side = 0;
            return first;
        }
        if (last && x >= last->BoxRect().right) {
            side = 1;
            return last;
        }
    }
    return nullptr;
}

CEditNode* HitAcrossLine(const CEditNode& owner, int x, int y, int& side)
{
    const RECT area = owner.CanvasHit();
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom)
        return nullptr;
    CEditNode* nearest = nullptr;
    LONG nearestY = 0;
    LONG nearestDistance = 0;
    for (int i = 0; i < owner.GetChildCount(); ++i) {
        CEditNode* child = owner.GetEditChild(i);
        if (!child || child->m_bHidden)
            continue;
        const RECT hit = child->CanvasHit();
        if (x < hit.left || x >= hit.right || hit.bottom <= hit.top)
            continue;
        const LONG atY = std::clamp<LONG>(y, hit.top, hit.bottom - 1);
        const LONG distance = std::abs(atY - y);
        if (!nearest || distance < nearestDistance) {
            nearest = child;
            nearestY = atY;
            nearestDistance = distance;
        }
    }
    return nearest ? nearest->HitTest(x, int(nearestY), side) : nullptr;
}

} // namespace inline_parts
