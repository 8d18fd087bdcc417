#include "printfile/PrintFileElementReader.h"

#include "model/CQVXMLNode.h"
#include "model/ElementAttributeReader.h"
#include "model/ElementFactory.h"
#include "model/ElementVocabulary.h"
#include "platform/xml/IXMLDOMNamedNodeMapPtr.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"

#include <memory>

namespace {

// A new, empty element object for the element's name; null when the name
// has no class.
std::unique_ptr<CQVXMLNode> NewObjectForName(const IXMLDOMNodePtr& element, DWORD requiredBits)
{
    const std::u16string name = element.nodeName();
    const DWORD kind = ElementNameToKind(name.c_str());
    if (kind == 0 || (kind & requiredBits) != requiredBits)
        return nullptr;
    return std::unique_ptr<CQVXMLNode>(CreateNode(kind));
}

void ReadAttributes(CQVXMLNode* object, const IXMLDOMNodePtr& element)
{
    const IXMLDOMNamedNodeMapPtr attributes = element.attributes();
    if (!attributes)
        return;
    const LONG count = attributes.length();
    for (LONG i = 0; i < count; ++i) {
        const IXMLDOMNodePtr attribute = attributes.item(i);
        if (attribute && attribute.nodeType() == NODE_ATTRIBUTE)
            SetElementAttribute(object, CStringW(attribute.nodeName()), CStringW(attribute.nodeValue()));
    }
}

// Reads one child node into object: elements recursively, text as the
// object's text; everything else is passed over. False on a failure.
bool ReadChild(CQVXMLNode* object, const IXMLDOMNodePtr& child)
{
    switch (child.nodeType()) {
    case NODE_ELEMENT: {
        if (ElementNameToKind(child.nodeName().c_str()) == 0)
            return true; // no class for this name: skipped with its subtree
        std::unique_ptr<CQVXMLNode> childObject = NewObjectForName(child, 0);
        if (!childObject)
            return true; // a kind the factory has no class for: skipped too
        if (!ReadElementContent(childObject.get(), child))
            return false;
        if (object->AppendChild(childObject.get()) < 0)
            return false;
        childObject.release();
        return true;
    }
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
        object->SetTextW(child.nodeValue().c_str());
        return true;
    default:
        return true;
    }
}

} // namespace

BOOL ReadElementContent(CQVXMLNode* object, const IXMLDOMNodePtr& element)
{
    if (!object || !element)
        return FALSE;
    try {
        ReadAttributes(object, element);
        for (IXMLDOMNodePtr child = element.firstChild(); child; child = child.nextSibling()) {
            if (!ReadChild(object, child))
                return FALSE;
        }
        return TRUE;
    } catch (...) {
        return FALSE; // the object keeps what was read before the failure
    }
}

CQVXMLNode* CreateNodeFromElement(const IXMLDOMNodePtr& element)
{
    try {
        if (!element || element.nodeType() != NODE_ELEMENT)
            return nullptr;
        std::unique_ptr<CQVXMLNode> object = NewObjectForName(element, ElementKind::XslBit);
        if (!object)
            return nullptr;
        if (!ReadElementContent(object.get(), element))
            return nullptr;
        return object.release();
    } catch (...) {
        return nullptr;
    }
}
