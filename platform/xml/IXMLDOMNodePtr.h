// Handle to a node of an XML document, with the calls of the MSXML DOM node
// (IXMLDOMNode, IXMLDOMElement, IXMLDOMAttribute) over libxml2.
//
// Handles are values with shared ownership, like COM smart pointers: a
// handle keeps its node and the node's whole document alive; a node taken
// out of its tree stays valid until its last handle goes. A default-made
// handle is null; calling through a null handle throws ComError(E_POINTER).
// Failing calls throw ComError. Text in and out is UTF-16. Every call is
// const: as with a smart pointer, a const handle still reaches a node that
// can be changed.
#pragma once

#include "platform/xml/ComError.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class XmlDocState;
class XmlNodeProxy;
class XmlHandleAccess;
class IXMLDOMDocumentPtr;
class IXMLDOMNodeListPtr;
class IXMLDOMNamedNodeMapPtr;

// Node types with MSXML's numbers.
enum DOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

class IXMLDOMNodePtr {
public:
    IXMLDOMNodePtr() noexcept = default;
    IXMLDOMNodePtr(std::nullptr_t) noexcept {}
    IXMLDOMNodePtr(const IXMLDOMNodePtr& other) noexcept;
    IXMLDOMNodePtr(IXMLDOMNodePtr&& other) noexcept;
    IXMLDOMNodePtr& operator=(const IXMLDOMNodePtr& other) noexcept;
    IXMLDOMNodePtr& operator=(IXMLDOMNodePtr&& other) noexcept;
    ~IXMLDOMNodePtr();

    explicit operator bool() const noexcept;
    // Handles are equal when they refer to the same node.
    friend bool operator==(const IXMLDOMNodePtr& a, const IXMLDOMNodePtr& b) noexcept;
    // Drops the reference; the handle becomes null.
    void Release() noexcept;

    // --- What the node is
    DOMNodeType nodeType() const;
    // Qualified name ("fo:block", "xml:space"); "#text", "#cdata-section",
    // "#comment", "#document" for the nodes without a name; a processing
    // instruction's target.
    std::u16string nodeName() const;
    std::u16string baseName() const;     // local name, without the prefix
    std::u16string prefix() const;
    std::u16string namespaceURI() const;
    // An attribute's value; the content of text, CDATA, comment and
    // processing-instruction nodes; empty for elements and documents.
    std::u16string nodeValue() const;
    // Throws ComError(E_FAIL) for elements and documents.
    void put_nodeValue(std::u16string_view value) const;
    // Text and CDATA content of the node and its subtree in document order;
    // the value of an attribute.
    std::u16string text() const;
    // Elements: replaces the children by one text node (none for empty
    // text). Other nodes: sets the value.
    void put_text(std::u16string_view text) const;
    // The node with its subtree as XML text.
    std::u16string xml() const;

    // --- Where it stands. Attributes have no parent or siblings.
    IXMLDOMNodePtr parentNode() const;
    IXMLDOMNodePtr firstChild() const;
    IXMLDOMNodePtr lastChild() const;
    IXMLDOMNodePtr previousSibling() const;
    IXMLDOMNodePtr nextSibling() const;
    bool hasChildNodes() const;
    // The children, as a live list.
    IXMLDOMNodeListPtr childNodes() const;
    // The document the node belongs to; null for a document.
    IXMLDOMDocumentPtr ownerDocument() const;

    // --- Attributes of an element (by qualified name)
    // The attributes in document order; a null map for other nodes.
    IXMLDOMNamedNodeMapPtr attributes() const;
    std::optional<std::u16string> getAttribute(std::u16string_view name) const;
    // Sets or adds an attribute; a prefix (xml:space, fo:x) is resolved as
    // createAttribute does.
    void setAttribute(std::u16string_view name, std::u16string_view value) const;
    void removeAttribute(std::u16string_view name) const;
    IXMLDOMNodePtr getAttributeNode(std::u16string_view name) const;
    // Adds an attribute node (made by createAttribute, cloned, or taken from
    // another document), replacing one of the same name; returns it.
    IXMLDOMNodePtr setAttributeNode(const IXMLDOMNodePtr& attribute) const;

    // --- Editing. A node given as new child is taken from wherever it is,
    // another document included. Each call returns the node it placed or
    // took out.
    IXMLDOMNodePtr appendChild(const IXMLDOMNodePtr& newChild) const;
    // Before refChild; at the end when refChild is null.
    IXMLDOMNodePtr insertBefore(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& refChild) const;
    IXMLDOMNodePtr removeChild(const IXMLDOMNodePtr& child) const;
    // Returns oldChild, now out of the tree.
    IXMLDOMNodePtr replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild) const;
    // A copy outside any tree, in the same document; deep copies the
    // subtree, shallow only the node with its attributes. A document gives
    // a new document.
    IXMLDOMNodePtr cloneNode(bool deep) const;

    // --- XPath 1.0, relative to this node; prefixes as the owner
    // document's SelectionNamespaces, plus xsl, fo and those declared on
    // the document element. A bad expression throws ComError(E_INVALIDARG).
    IXMLDOMNodePtr selectSingleNode(std::u16string_view expression) const;
    IXMLDOMNodeListPtr selectNodes(std::u16string_view expression) const;

    // --- XSLT 1.0 with a stylesheet that is a document or an element
    // (such as an xsl:stylesheet inside this very document, removed or
    // not). The source is this document, or this element taken as the root
    // of one. Errors throw ComError(E_FAIL) with libxslt's messages.
    // The result as text, by the stylesheet's xsl:output.
    std::u16string transformNode(const IXMLDOMNodePtr& stylesheet) const;
    // The result as a new document.
    IXMLDOMDocumentPtr transformNodeToDocument(const IXMLDOMNodePtr& stylesheet) const;

private:
    friend class XmlHandleAccess;

    std::shared_ptr<XmlDocState> m_document; // set when the node is a document
    XmlNodeProxy* m_proxy = nullptr;         // set for any other node
};

// Element and attribute handles are node handles.
using IXMLDOMElementPtr = IXMLDOMNodePtr;
using IXMLDOMAttributePtr = IXMLDOMNodePtr;
