#include "elements/ElementAttributeWriter.h"

#include "elements/CQVXMLNode.h"
#include "elements/ElementVocabulary.h"
#include "elements/MathMLAttributeList.h"
#include "platform/xml/ComError.h"

#include <exception>

namespace {

// Creates the attribute on the document, gives it its value and adds it to
// the element's attributes.
void SetAttribute(DomTarget& target, const AttributeValue& attribute)
{
    IXMLDOMAttributePtr node = target.document.createAttribute(attribute.name.View());
    node.put_nodeValue(attribute.value.View());
    target.element.setAttributeNode(node);
}

void WriteText(DomTarget& target, const MathMLAttributeList& content)
{
    switch (content.textForm) {
    case MathMLTextForm::Text:
        target.element.put_text(content.text.View());
        break;
    case MathMLTextForm::CData:
        target.element.appendChild(target.document.createCDATASection(content.text.View()));
        break;
    case MathMLTextForm::None:
        break;
    }
}

// Writes the element's attributes, text and children; throws at the first
// DOM call that fails. Returns false when a child was left incomplete.
bool WriteElement(const CQVXMLNode& element, DomTarget& target)
{
    if (!target.document || !target.element)
        ThrowComError(E_POINTER, u"No DOM element to write the element object into.");
    const MathMLAttributeList content = MathMLAttributesOf(element);
    for (const AttributeValue& attribute : content.attributes)
        SetAttribute(target, attribute);
    WriteText(target, content);

    bool complete = true;
    for (int i = 0; i < element.GetChildCount(); ++i) {
        const CQVXMLNode* child = element.GetChildAt(i);
        IXMLDOMElementPtr childElement = target.document.createElement(ElementKindToName(child->m_nKind).View());
        target.element.appendChild(childElement);
        if (!WriteElementAttributes(child, {target.document, childElement}))
            complete = false;
    }
    return complete;
}

} // namespace

BOOL WriteElementAttributes(const CQVXMLNode* element, DomTarget target)
{
    if (!element)
        return FALSE;
    try {
        return WriteElement(*element, target) ? TRUE : FALSE;
    } catch (const std::exception&) {
        // ComError from the DOM or memory exhausted: this element stops here.
        return FALSE;
    }
}
