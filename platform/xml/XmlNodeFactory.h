// Makes new nodes for a document object: elements and attributes whose
// prefixes take the namespaces the document knows, text, CDATA, comments,
// processing instructions, and copies of nodes. Every node made stands
// outside the tree, owned by the document object as a detached subtree.
// Only for use inside platform/xml.
#pragma once

#include "platform/xml/XmlDocState.h"

#include <libxml/tree.h>

#include <string>
#include <string_view>

class XmlNodeFactory {
public:
    explicit XmlNodeFactory(XmlDocState& state) : m_state(state) {}

    xmlNodePtr Element(std::u16string_view qualifiedName, const std::u16string* namespaceURI = nullptr);
    xmlNodePtr Attribute(std::u16string_view qualifiedName, const std::u16string* namespaceURI = nullptr);
    xmlNodePtr Text(std::u16string_view data);
    xmlNodePtr CData(std::u16string_view data);
    xmlNodePtr Comment(std::u16string_view data);
    xmlNodePtr ProcessingInstruction(std::u16string_view target, std::u16string_view data);
    // A copy in this document of a node of any document (not a document).
    xmlNodePtr Copy(xmlNodePtr node, bool deep);

    // The namespace URI (UTF-8) a prefix has in the document: declared on
    // the document element, in SelectionNamespaces, the standard xsl and fo,
    // or declared anywhere in the document. Throws ComError(E_FAIL).
    std::string ResolvePrefix(const std::string& prefix) const;

private:
    xmlDocPtr Doc() const { return m_state.Doc(); }
    xmlNodePtr Registered(xmlNodePtr node) const;
    static void SplitName(const std::string& qualifiedName, std::string& prefix, std::string& local);
    static void CheckName(const std::string& name, const char16_t* what);

    XmlDocState& m_state;
};
