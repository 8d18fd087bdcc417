// Text rules shared by the exports: runs in the external-character font,
// which the text export writes as black squares, and formulas as one line
// of linear text ("x/2", "√2", "x^2").
#pragma once

#include "platform/xml/IXMLDOMNamedNodeMapPtr.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"
#include "platform/xml/IXMLDOMNodePtr.h"

#include <string>

// Whether an element is a run in the external-character font: its
// font-family names the "Korvane" family.
bool IsExternalCharacterRun(const IXMLDOMNodePtr& element);

// Appends a text or CDATA node's text, or one "■" per UTF-16 unit of it in
// an external-character run.
void AppendRunText(const IXMLDOMNodePtr& text, bool externalCharacters, std::u16string& out);

// Calls visit(name, value) for each attribute of an element, in order.
template <typename Visit> void ForEachAttribute(const IXMLDOMNodePtr& element, Visit visit)
{
    const IXMLDOMNamedNodeMapPtr attributes = element.attributes();
    for (LONG i = 0; attributes && i < attributes.length(); ++i) {
        const IXMLDOMNodePtr attribute = attributes.item(i);
        visit(attribute.nodeName(), attribute.nodeValue());
    }
}

// Writes a node's children as text: elements through convert, text and
// CDATA by AppendRunText, with the node's own external-character rule.
template <typename Convert> void AppendChildrenText(const IXMLDOMNodePtr& node, std::u16string& out, Convert convert)
{
    const bool external = IsExternalCharacterRun(node);
    for (const IXMLDOMNodePtr& child : node.childNodes()) {
        const DOMNodeType type = child.nodeType();
        if (type == NODE_ELEMENT)
            convert(child);
        else if (type == NODE_TEXT || type == NODE_CDATA_SECTION)
            AppendRunText(child, external, out);
    }
}

// Appends a MathML element (or a node's children) as linear text: a
// fraction as numerator "/" denominator, a root as "√" and its content (an
// index before it), a fenced group between its fences, a superscript after
// "^", prescripts before their base, every other element as its content.
void AppendMathLinearText(const IXMLDOMNodePtr& element, std::u16string& out);
void AppendMathChildrenText(const IXMLDOMNodePtr& node, std::u16string& out);
