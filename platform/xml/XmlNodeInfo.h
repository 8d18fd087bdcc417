// Names and values of libxml2 nodes as the DOM calls see them. Only for use
// inside platform/xml.
#pragma once

#include "platform/xml/IXMLDOMNodePtr.h"

#include <libxml/tree.h>

#include <string>
#include <string_view>

class XmlNodeInfo {
public:
    static DOMNodeType TypeOf(const xmlNode* node);
    // "prefix:local" of an element or attribute, else the local name (UTF-8).
    static std::string QualifiedName(const xmlNode* node);
    // The DOM node name: the qualified name, or "#text", "#document" ...
    static std::string NodeName(const xmlNode* node);
    // The attribute of an element with this qualified name, or null.
    static xmlAttrPtr FindAttribute(const xmlNode* element, std::string_view qualifiedName);
    // An attribute's value, literally (no entity references are made).
    static void SetAttributeValue(xmlAttrPtr attr, const std::string& value);
    // Text and CDATA content of a node and its subtree, an attribute's
    // value, or the content of a text, comment or processing instruction
    // (UTF-8).
    static std::string Content(const xmlNode* node);
};
