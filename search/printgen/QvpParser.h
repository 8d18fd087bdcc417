// Loading print files for the format classes and the re-search carry-over:
// documents are created, loaded synchronously and set up for XPath with the
// xsl and fo prefixes. QvpParser is the base of the walkers that edit print
// files; PrintTemplateIndex finds a stylesheet's templates by their match.
#pragma once

#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"

#include <string>
#include <string_view>
#include <unordered_map>

// Creates the document, loads the file and sets the selection properties;
// false when any of it fails.
bool LoadPrintDocument(IXMLDOMDocumentPtr& document, const char* path);
// The template path of a part: "/print/dmon[m]/mon/p" for subNo <= 0, else
// "/print/dmon[m]/smon[s]/p".
std::u16string PartTemplatePath(int mainNo, int subNo, std::u16string_view partName);
// Saves under a temporary name in the file's folder and renames it over the
// file, so a failed save leaves the file as it was. Throws ComError.
void SavePrintDocument(const IXMLDOMDocumentPtr& document, const char* path);

// The xsl:template elements of a document by their "match", the first of
// each match in document order: what "//xsl:template[@match='...']" finds,
// without one document-wide search per lookup.
class PrintTemplateIndex {
public:
    void Build(const IXMLDOMDocumentPtr& document);
    void Clear() { m_templates.clear(); }
    IXMLDOMNodePtr Find(std::u16string_view match) const;

private:
    std::unordered_map<std::u16string, IXMLDOMNodePtr> m_templates;
};

class QvpParser {
public:
    virtual ~QvpParser() = default;
    virtual bool LoadFile(IXMLDOMDocumentPtr& document, const char* path);
    virtual bool LoadXml(IXMLDOMDocumentPtr& document, std::u16string_view text);
    virtual bool SaveFile(IXMLDOMDocumentPtr& document, const char* path);
    virtual void ReleaseDocument(IXMLDOMDocumentPtr& document);
    virtual void SetAttribute(IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& element, std::u16string_view name,
        const char16_t* value);
    virtual void GetAttribute(std::u16string& buffer, const IXMLDOMNodePtr& node, std::u16string_view name);
    virtual bool CreateDocument(IXMLDOMDocumentPtr& document);
    virtual bool SetSelectionProperties(IXMLDOMDocumentPtr& document);
};
