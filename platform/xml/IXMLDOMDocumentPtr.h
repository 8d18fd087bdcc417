// Handle to an XML document object, with the calls of MSXML's DOM document
// ("Msxml2.DOMDocument.4.0", IXMLDOMDocument2) over libxml2 and libxslt.
// A document handle is also a node handle (node type NODE_DOCUMENT).
//
//   IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
//   if (!doc.load(path)) { IXMLDOMParseError e = doc.parseError(); ... }
//   doc.setProperty(u"SelectionNamespaces", u"xmlns:fo='http://www.w3.org/1999/XSL/Format'");
//   IXMLDOMNodePtr flow = doc.selectSingleNode(u"//fo:flow");
//
// Like MSXML, loading drops text nodes made only of blanks unless
// preserveWhiteSpace is set or xml:space="preserve" is in effect.
#pragma once

#include "platform/xml/IXMLDOMNodePtr.h"
#include "platform/xml/IXMLDOMParseError.h"

#include <string_view>

// The encoding a document file is written in.
enum class XmlFileEncoding {
    Declared, // the one the document's XML declaration names; UTF-16 when none
    Utf16,    // UTF-16 little-endian with byte-order mark
    ShiftJis, // code page 932; characters it lacks become character references
    Utf8,
};

class IXMLDOMDocumentPtr : public IXMLDOMNodePtr {
public:
    IXMLDOMDocumentPtr() noexcept = default;
    IXMLDOMDocumentPtr(std::nullptr_t) noexcept {}
    // The document of a node handle that refers to a document; null for
    // any other node.
    explicit IXMLDOMDocumentPtr(const IXMLDOMNodePtr& node);

    // A new, empty document object.
    static IXMLDOMDocumentPtr Create();

    // --- Loading. On success the document shows the new content and
    // parseError is cleared; on failure the document is empty, parseError
    // tells why, and the result is false. Nodes of the earlier content stay
    // valid while handles refer to them.
    // A file by its path in UTF-16 or in the program's code page (932).
    bool load(std::u16string_view path) const;
    bool load(std::string_view ansiPath) const;
    // Text in memory; a leading U+FEFF is skipped. Text that is not valid
    // UTF-16 fails with XML_E_INVALID_UTF16.
    bool loadXML(std::u16string_view text) const;
    // Text in memory in UTF-8, without a byte-order mark; the encoding its
    // declaration names is only recorded, as loadXML does. Malformed UTF-8
    // fails as a parse error.
    bool loadXMLUtf8(std::string_view text) const;
    IXMLDOMParseError parseError() const;
    // Drops the content: the document is empty, its settings and parse
    // error kept. The memory of the earlier content goes once no handle
    // refers to a node of it; until then those nodes stay valid.
    void clear() const;

    // --- Saving. The file holds an XML declaration naming its encoding,
    // then the content. Throws ComError when the file cannot be written.
    void save(std::u16string_view path, XmlFileEncoding encoding = XmlFileEncoding::Declared) const;
    void save(std::string_view ansiPath, XmlFileEncoding encoding = XmlFileEncoding::Declared) const;

    // --- Settings
    bool preserveWhiteSpace() const;
    void put_preserveWhiteSpace(bool preserve) const;
    // "SelectionLanguage" ("XPath"; "XSLPattern" is taken as XPath) and
    // "SelectionNamespaces" (declarations such as
    // "xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:fo='...'").
    // Other names, or a malformed value, throw ComError(E_INVALIDARG).
    void setProperty(std::u16string_view name, std::u16string_view value) const;
    std::u16string getProperty(std::u16string_view name) const;

    // --- Content
    IXMLDOMNodePtr documentElement() const;
    // Makes the element the document element, replacing the one there.
    void put_documentElement(const IXMLDOMNodePtr& element) const;

    // --- Making nodes. New nodes stand outside the tree until they are
    // inserted. A prefixed name ("fo:block", "xsl:template") takes the
    // namespace that prefix has, looked up in this order: declared on the
    // document element, in SelectionNamespaces, the standard xsl and fo
    // namespaces, declared anywhere in the document; "xml:" is the XML
    // namespace. An unknown prefix, a bad name, or an attribute named
    // xmlns or xmlns:* throws ComError(E_FAIL). A processing instruction
    // with the target xml stands for the XML declaration: the encoding it
    // names is the one save uses.
    IXMLDOMNodePtr createElement(std::u16string_view tagName) const;
    IXMLDOMNodePtr createAttribute(std::u16string_view name) const;
    IXMLDOMNodePtr createTextNode(std::u16string_view data) const;
    IXMLDOMNodePtr createCDATASection(std::u16string_view data) const;
    IXMLDOMNodePtr createComment(std::u16string_view data) const;
    IXMLDOMNodePtr createProcessingInstruction(std::u16string_view target, std::u16string_view data) const;
    // An element or attribute in the given namespace (empty: none), or a
    // node of the other types that have a create call.
    IXMLDOMNodePtr createNode(DOMNodeType type, std::u16string_view name, std::u16string_view namespaceURI) const;
    // A copy of a node of any document, made in this one, outside the tree.
    IXMLDOMNodePtr importNode(const IXMLDOMNodePtr& node, bool deep) const;
};

using IXMLDOMDocument2Ptr = IXMLDOMDocumentPtr;
