// A read-only look at a node of a loaded document, for readers that walk a
// large tree once (the print file's transform, the element tree): names and
// values come straight from the parsed tree in UTF-8, with no handle, no
// reference count and no UTF-16 copy per node. A view is two pointers' worth
// of nothing: it stays valid only while the document it came from is alive
// and unchanged, so it is never kept beyond the walk it was made for.
//
// What a view shows matches the handles (IXMLDOMNodePtr): the same node
// types, the qualified names, attributes without the namespace
// declarations, an attribute's and an element's text, the children of every
// node but attributes and entity references.
#pragma once

#include "platform/xml/IXMLDOMNodePtr.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;

class XmlNodeView {
public:
    XmlNodeView() noexcept = default;
    // The node of a handle; the document node for a document's handle;
    // a null view for a null handle.
    static XmlNodeView Of(const IXMLDOMNodePtr& node) noexcept;

    explicit operator bool() const noexcept { return m_node != nullptr; }
    friend bool operator==(XmlNodeView a, XmlNodeView b) noexcept { return a.m_node == b.m_node; }
    // The node shown, for tables keyed by node.
    const void* Identity() const noexcept { return m_node; }

    DOMNodeType Type() const noexcept;
    // Local name and prefix of an element or attribute ("" when none).
    std::string_view LocalName() const noexcept;
    std::string_view Prefix() const noexcept;
    std::string_view NamespaceUri() const noexcept;
    // "prefix:local", or the local name.
    std::string QualifiedName() const;
    bool NameIs(std::string_view qualifiedName) const noexcept;

    // The content of a text, CDATA, comment or processing-instruction node,
    // as it lies in the tree; empty for other nodes.
    std::string_view Content() const noexcept;
    // An attribute's value, an element's text and CDATA content in document
    // order, or Content() (nodeValue and text of the handles).
    std::string Text() const;
    // An element's attribute by qualified name, its value.
    std::optional<std::string> Attribute(std::string_view qualifiedName) const;

    XmlNodeView Parent() const noexcept;
    XmlNodeView FirstChild() const noexcept;
    XmlNodeView NextSibling() const noexcept;
    // An element's first attribute; the next with NextSibling().
    XmlNodeView FirstAttribute() const noexcept;

    struct NamespaceDeclaration {
        std::string_view prefix; // "" for a default namespace
        std::string_view uri;
    };
    // The namespaces an element declares itself (its xmlns attributes,
    // which are not among its attributes), in document order.
    std::vector<NamespaceDeclaration> NamespaceDeclarations() const;

    // Text of a view in UTF-16 as the handles give it, into a buffer the
    // caller reuses (cleared first).
    static void ToUtf16(std::string_view utf8, std::u16string& into);
    // Whether text is XML white space only (space, tab, carriage return,
    // line feed): the text a parse without xml:space="preserve" drops.
    static bool IsBlank(std::string_view text) noexcept;

private:
    explicit XmlNodeView(_xmlNode* node) noexcept : m_node(node) {}

    _xmlNode* m_node = nullptr;
};
