// Reads the page format and the per-part layout of a print file: paper and
// orientation, columns, margins, line and letter spacing, the field
// sequence, and the width and visibility of each part the flow shows.
// Operations give 1 (or a count) on success and -1 on failure.
#pragma once

#include "search/printgen/PrintFormatRecords.h"
#include "search/printgen/QvpParser.h"

#include <string>

class QvpFormatReader {
public:
    virtual ~QvpFormatReader() = default;
    virtual int Open(const char* path);
    virtual int Close();
    virtual int CountElements(std::u16string_view name);
    virtual int ReadPageFormat(PageFormat* format);
    virtual int ReadPaper(PageFormat& format);
    virtual int ReadColumns(PageFormat& format);
    virtual int ReadMargins(PageFormat& format);
    virtual int ReadSpacing(PageFormat& format);
    virtual int ReadPartLayouts(PartLayout* records, int capacity);
    virtual int ParseSelect(std::u16string_view select, PartLayout& record);
    virtual int ReadPartLayout(PartLayout& record);
    virtual int ReadFieldSequence(PageFormat* format);
    virtual void GetFirstAttributeText(std::u16string_view name, std::u16string& text);
    virtual void GetAttributeOfNode(const IXMLDOMNodePtr& node, std::u16string_view name, std::u16string& text);
    virtual int CountParts(const char* path, int* total, int* mainCount, int* subCount);
    virtual int ReadAll(const char* path, PageFormat* format, PartLayout* records, int capacity);

private:
    IXMLDOMDocumentPtr m_document;
    PrintTemplateIndex m_templates;
};

// The leading decimal integer of a text ("95mm" gives 95; none gives 0).
int LeadingInteger(std::u16string_view text);
