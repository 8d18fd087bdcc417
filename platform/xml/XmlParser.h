// Parses XML text or files into libxml2 documents, with the error record a
// document object keeps and the whitespace rule of its preserveWhiteSpace
// setting. Only for use inside platform/xml.
#pragma once

#include "platform/xml/IXMLDOMParseError.h"

#include <libxml/tree.h>

#include <string>
#include <string_view>

struct XmlParseOutcome {
    xmlDocPtr doc = nullptr; // owned by the caller; null on failure
    IXMLDOMParseError error;
    std::string declaredEncoding;
};

class XmlParser {
public:
    // Text held in memory (UTF-16; a leading U+FEFF is skipped).
    static XmlParseOutcome ParseText(std::u16string_view text, bool preserveWhiteSpace);
    // Text held in memory in UTF-8 already; its declaration's encoding is
    // only recorded.
    static XmlParseOutcome ParseUtf8Text(std::string_view text, bool preserveWhiteSpace);
    // A file: UTF-16 (by its byte-order mark or its first characters),
    // Shift-JIS (by its declaration), or UTF-8 and the other encodings
    // libxml2 knows.
    static XmlParseOutcome ParseFile(const std::string& utf8Path, const std::u16string& displayPath,
                                     bool preserveWhiteSpace);

private:
    // url (UTF-8, may be empty) becomes the document's base for relative
    // references such as XSLT's document().
    static XmlParseOutcome ParseBytes(std::string_view bytes, bool decoded, bool preserveWhiteSpace,
                                      const std::string& url);
    static void RemoveWhitespaceText(xmlNodePtr node, bool preserve);
};
