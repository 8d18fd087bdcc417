// What layout leaves on a tree, as one list of numbers: tests compare the
// list after an incremental layout with the one a full layout of the same
// tree gives.
#pragma once

#include "model/CEditContainer.h"
#include "model/CEditNode.h"

#include <iterator>
#include <vector>

namespace layout_snapshot {

// Everything layout leaves on the nodes and in the boxes, in tree order,
// placed positions in canvas coordinates. A hidden node is neither measured nor placed: only its flag counts.
inline void Snapshot(const CEditNode& node, std::vector<LONG>& out)
{
    if (node.m_bHidden) {
        out.push_back(-node.m_bHidden);
        return;
    }
    // Where the node stands on the canvas, whatever its fields are relative to.
    const RECT box = node.CanvasBox();
    const RECT hit = node.CanvasHit();
    const POINT textOrigin = node.CanvasTextOrigin();
    const LONG values[] = {node.m_bHidden,     node.m_nWidth,       node.m_nHeight,      node.m_nAscent,
                           node.m_nCentre,     box.left,            box.top,             box.right,
                           box.bottom,         hit.left,            hit.top,             hit.right,
                           hit.bottom,         node.DisplayLine(), node.IndexInLine(), node.BoxIndex(),
                           node.PlacedPage(),       textOrigin.x,        textOrigin.y};
    out.insert(out.end(), std::begin(values), std::end(values));
    if (const CEditContainer* container = CEditContainer::FromNode(const_cast<CEditNode*>(&node))) {
        out.push_back(container->GetBoxCount());
        for (int b = 0; b < container->GetBoxCount(); ++b) {
            const CEditBox* box = container->GetBox(b);
            const LONG boxValues[] = {box->m_nWidth,      box->m_nHeight,     box->m_nPage,
                                      box->BoxRect().left,  box->BoxRect().top,   box->BoxRect().right,
                                      box->BoxRect().bottom, box->GetLineCount()};
            out.insert(out.end(), std::begin(boxValues), std::end(boxValues));
            for (int i = 0; i < box->GetLineCount(); ++i) {
                const CEditLine& line = *box->GetLine(i);
                const LONG lineValues[] = {line.m_nWidth,       line.m_nHeight,    line.m_nAscent,
                                           line.m_nCentre,      line.BoxRect().left, line.BoxRect().top,
                                           line.BoxRect().right,  line.BoxRect().bottom, line.m_nFirstChild,
                                           line.m_nChildCount,  line.m_nStartX,     line.m_nFreeWidth};
                out.insert(out.end(), std::begin(lineValues), std::end(lineValues));
            }
        }
    }
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (const CEditNode* child = node.GetEditChild(i))
            Snapshot(*child, out);
    }
}

} // namespace layout_snapshot
