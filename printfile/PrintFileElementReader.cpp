#include "printfile/PrintFileElementReader.h"

#include "formula/MathMLReader.h"
#include "elements/CQVXMLNode.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"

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

} // namespace

BOOL ReadElementContent(CQVXMLNode* object, const IXMLDOMNodePtr& element)
{
    // Formulas and the rest of the print file are read the same way.
    return LoadMathMLDom(object, element);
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
