// The XSLT element classes of a print file's stylesheet. Like every element
// class they are CQVXMLNode objects told apart by their kind code, without a
// run-time class of their own.
#pragma once

#include "elements/CElementNode.h"
#include "elements/ElementVocabulary.h"

// Base of the XSLT and XSL-FO classes.
class CXslNode : public CElementNode {
public:
    explicit CXslNode(DWORD kind) : CElementNode(kind) {}
    ~CXslNode() override = default;

    CStringW m_strFirst;  // not filled by the element layer
    CStringW m_strSelect; // the select expression of xsl:apply-templates
};

class CXslStylesheet : public CXslNode {
public:
    CXslStylesheet() : CXslNode(ElementKind::XslStylesheet) {}
};

class CXslTemplate : public CXslNode {
public:
    CXslTemplate() : CXslNode(ElementKind::XslTemplate) {}
};

// xsl:apply-templates: the question part a template stands for, filled from
// its select path by the print-file reader and the template code.
class CXslApplyTemplates : public CXslNode {
public:
    CXslApplyTemplates() : CXslNode(ElementKind::XslApplyTemplates) {}

    DWORD m_nParagraphKind = 0;  // node kind of the paragraph it stands for
    LONG m_nMainQuestionNo = 0;
    LONG m_nSubQuestionNo = 0;
    LONG m_nPartKind = 0;        // 1 question, 2 answer space, 3 answer, 4 explanation, 5 gai
};

class CXslValueOf : public CXslNode {
public:
    CXslValueOf() : CXslNode(ElementKind::XslValueOf) {}
};

class CXslCopyOf : public CXslNode {
public:
    CXslCopyOf() : CXslNode(ElementKind::XslCopyOf) {}
};
