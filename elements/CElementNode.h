// Base of the element classes of the print file's vocabulary (question data,
// XSLT and XSL-FO, MathML): a node that keeps the attributes it was read
// with in itself. An open reads tens of thousands of elements, each
// recorded once and freed with its tree; a table apart, shared by every
// thread, would take a lock and an entry for each.
#pragma once

#include "elements/CAttributeMap.h"
#include "elements/CQVXMLNode.h"

class CElementNode : public CQVXMLNode {
public:
    explicit CElementNode(DWORD kind) : CQVXMLNode(kind) {}
    ~CElementNode() override = default;

protected:
    CAttributeMap* OwnAttributeMap() override { return &m_attributes; }

private:
    CAttributeMap m_attributes;
};
