// Writes libxml2 nodes and documents out as text: the xml property of a
// node, and the bytes of a document file in UTF-16, Shift-JIS or UTF-8.
// Only for use inside platform/xml.
#pragma once

#include <libxml/tree.h>

#include <string>

class XmlSerializer {
public:
    // A node with its subtree as UTF-8 text. An element inside another one
    // also declares the namespaces it takes from its ancestors, so that the
    // text stands on its own. A document gives its top-level nodes, each
    // followed by CR LF, without an XML declaration.
    static std::string NodeXml(xmlNodePtr node);

    enum class FileEncoding { Utf16, ShiftJis, Utf8, Other };
    // The bytes of a document file: byte-order mark for UTF-16, then the
    // declaration naming declarationName, then the content. Characters
    // that Shift-JIS cannot hold are written as character references.
    // iconvName names the encoding for Other. Throws ComError when the
    // encoding is unknown.
    static std::string FileBytes(xmlDocPtr doc, FileEncoding encoding, const std::string& declarationName,
                                 const std::string& iconvName = {});

private:
    static std::string Dump(xmlDocPtr doc, xmlNodePtr node, const char* encoding);
    static std::string Declaration(xmlDocPtr doc, const std::string& encodingName);
};
