// Nodes lent to a temporary paragraph (while the export model of a kunten
// group or a formula is built) go back to their container at their old
// places, however the export of the paragraph ends.
#pragma once

#include "model/CEditNode.h"

#include <vector>

class CBorrowedNodes {
public:
    CBorrowedNodes(CEditNode& container, CQVXMLNode& paragraph) : m_container(container), m_paragraph(paragraph) { }
    ~CBorrowedNodes()
    {
        for (size_t i = m_nodes.size(); i-- > 0;) {
            m_paragraph.RemoveChildrenAt(m_paragraph.IndexOfChild(m_nodes[i]), 1);
            m_container.InsertChildAt(m_indexes[i], m_nodes[i]);
        }
    }
    CBorrowedNodes(const CBorrowedNodes&) = delete;
    CBorrowedNodes& operator=(const CBorrowedNodes&) = delete;
    bool Borrow(CEditNode* node)
    {
        const int index = m_container.IndexOfChild(node);
        if (index < 0 || m_paragraph.AppendChild(node) < 0)
            return false;
        m_nodes.push_back(node);
        m_indexes.push_back(index);
        return true;
    }

private:
    CEditNode& m_container;
    CQVXMLNode& m_paragraph;
    std::vector<CEditNode*> m_nodes;
    std::vector<int> m_indexes;
};
