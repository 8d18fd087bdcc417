#include "platform/xml/XmlNodeInfo.h"

#include "platform/xml/XmlDocState.h"

DOMNodeType XmlNodeInfo::TypeOf(const xmlNode* node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
        return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE:
        return NODE_ATTRIBUTE;
    case XML_TEXT_NODE:
        return NODE_TEXT;
    case XML_CDATA_SECTION_NODE:
        return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE:
        return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL:
        return NODE_ENTITY;
    case XML_PI_NODE:
        return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE:
        return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE:
        return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE:
        return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE:
        return NODE_NOTATION;
    default:
        return NODE_INVALID;
    }
}

std::string XmlNodeInfo::QualifiedName(const xmlNode* node)
{
    std::string name = node->name ? reinterpret_cast<const char*>(node->name) : "";
    if ((node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->ns && node->ns->prefix)
        name = reinterpret_cast<const char*>(node->ns->prefix) + (":" + name);
    return name;
}

std::string XmlNodeInfo::NodeName(const xmlNode* node)
{
    switch (node->type) {
    case XML_TEXT_NODE:
        return "#text";
    case XML_CDATA_SECTION_NODE:
        return "#cdata-section";
    case XML_COMMENT_NODE:
        return "#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return "#document";
    case XML_DOCUMENT_FRAG_NODE:
        return "#document-fragment";
    default:
        return QualifiedName(node);
    }
}

xmlAttrPtr XmlNodeInfo::FindAttribute(const xmlNode* element, std::string_view qualifiedName)
{
    if (element->type != XML_ELEMENT_NODE)
        return nullptr;
    for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
        if (QualifiedName(reinterpret_cast<const xmlNode*>(attr)) == qualifiedName)
            return attr;
    }
    return nullptr;
}

void XmlNodeInfo::SetAttributeValue(xmlAttrPtr attr, const std::string& value)
{
    if (attr->children)
        xmlFreeNodeList(attr->children);
    attr->children = nullptr;
    attr->last = nullptr;
    if (value.empty())
        return;
    xmlNodePtr text = xmlNewDocText(attr->doc, BAD_CAST value.c_str());
    if (!text)
        return;
    text->parent = reinterpret_cast<xmlNodePtr>(attr);
    attr->children = text;
    attr->last = text;
}

std::string XmlNodeInfo::Content(const xmlNode* node)
{
    if (XmlDocState::IsDocumentNode(node) || node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE ||
        node->type == XML_ENTITY_REF_NODE) {
        xmlChar* content = xmlNodeGetContent(node);
        std::string text = content ? reinterpret_cast<const char*>(content) : "";
        xmlFree(content);
        return text;
    }
    const bool hasContent = node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE ||
                            node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE;
    return hasContent && node->content ? reinterpret_cast<const char*>(node->content) : "";
}
