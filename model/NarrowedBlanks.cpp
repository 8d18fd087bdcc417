#include "model/NarrowedBlanks.h"

#include "model/CEditContainer.h"

#include <algorithm>

NarrowedBlanks::~NarrowedBlanks()
{
    // Back to front: a node given twice gets its first width back.
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it)
        it->first->m_nWidth = it->second;
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
        it->first->m_nWidth = it->second;
}

void NarrowedBlanks::Narrow(CEditLine& line, const std::vector<CEditNode*>& blanks, LONG cut)
{
    LONGLONG blankWidth = 0;
    for (const CEditNode* blank : blanks)
        blankWidth += std::max<LONG>(blank->m_nWidth, 0);
    const LONGLONG taken = std::min<LONGLONG>(std::max<LONG>(cut, 0), blankWidth);
    if (taken <= 0)
        return;
    // Each blank keeps its share of what is left, counted from the line's
    // start, so that the shares add up exactly.
    LONGLONG widthBefore = 0;
    LONGLONG keptBefore = 0;
    for (CEditNode* blank : blanks) {
        widthBefore += std::max<LONG>(blank->m_nWidth, 0);
        const LONGLONG keptUpTo = widthBefore * (blankWidth - taken) / blankWidth;
        m_nodes.emplace_back(blank, blank->m_nWidth);
        blank->m_nWidth = static_cast<LONG>(keptUpTo - keptBefore);
        keptBefore = keptUpTo;
    }
    m_lines.emplace_back(&line, line.m_nWidth);
    line.m_nWidth = static_cast<LONG>(line.m_nWidth - taken);
}

void NarrowedBlanks::Limit(CEditNode& node, LONG width)
{
    if (node.m_nWidth <= width)
        return;
    m_nodes.emplace_back(&node, node.m_nWidth);
    node.m_nWidth = width;
}
