// Rewrites the embedded stylesheet of a freshly generated print file to the
// chosen page format and part layout: page size and margins, columns, line
// and letter spacing, each part's width and visibility, and the grouping of
// the parts in the flow with page breaks between the groups.
// Results: 1 success, -1 failure.
#pragma once

#include "search/printgen/PrintFormatRecords.h"
#include "search/printgen/QvpParser.h"

#include <string>
#include <vector>

class QvpFormatter {
public:
    virtual ~QvpFormatter() = default;
    virtual int Load(const char* path);
    virtual int EnsureInitialPropertySets();
    virtual int ApplyPageFormat();
    virtual int ApplyPageSize();
    virtual int ApplyColumns();
    virtual int ApplyMargins();
    virtual int ApplyLineHeight();
    virtual int ApplyLetterSpacing();
    virtual int ApplyFieldSequence(int pattern);
    virtual int ApplyFieldSequenceOfRecord();
    // Moves the old flow's part calls into the new flow; the old flow is
    // left whole when a step fails.
    virtual int RebuildFlow(const IXMLDOMNodePtr& oldFlow, const IXMLDOMNodePtr& newFlow, int groups);
    virtual int CollectPartLists(const IXMLDOMNodePtr& flow, std::vector<IXMLDOMNodePtr> lists[4]);
    virtual int CollectGaiList(const IXMLDOMNodePtr& flow, std::vector<IXMLDOMNodePtr>& list);
    virtual int AppendPageBreak(const IXMLDOMNodePtr& parent, int number);
    virtual int SetAttributeEverywhere(std::u16string_view name, std::u16string_view value);
    virtual int SetAttributeOnElements(std::u16string_view element, std::u16string_view name, std::u16string_view value);
    virtual void GetAttributeText(std::u16string& buffer, const IXMLDOMNodePtr& node, std::u16string_view name);
    virtual int Open(const char* path);
    // Writes under a temporary name and renames, so a failed save leaves
    // the file as it was.
    virtual int Save(const char* path);
    virtual int SetPageFormat(const PageFormat& format);
    virtual int ApplyPartLayouts(const PartLayout* records, int count);

    // Whether a step of SetPageFormat failed since Open.
    bool StepFailed() const { return m_stepFailed; }

private:
    void RequireDocument() const;

    PageFormat m_format;
    bool m_open = false;
    bool m_stepFailed = false;
    IXMLDOMDocumentPtr m_document;
};
