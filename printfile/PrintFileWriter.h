// Writing a print file from the export model: the writer skeleton is
// filled with the root's header, identities, page geometry and columns,
// the data skeleton of the questions, the page references, the flow and
// one template per paragraph, whose layout and data the node writers fill
// together, joined by relative paths. The document is one DOM of this
// call, saved in one step as UTF-16.
//
// Any failure fails the whole save: a partial file is never reported
// saved. Text that XML 1.0 cannot hold fails the save as well.
#pragma once

#include "elements/CFoBuildContext.h"
#include "platform/AnsiString.h"
#include "platform/WinTypes.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "platform/xml/IXMLDOMNodePtr.h"
#include "printfile/SaveFailure.h"

#include <functional>
#include <optional>

#include <string>
#include <unordered_map>
#include <vector>

class CEditPrint;
class CQVXMLNode;

class CPrintFileWriter {
public:
    explicit CPrintFileWriter(CEditPrint& root) : m_root(root) {}

    // Writes the file to path (code page 932) from the flow of the root's
    // paragraphs and the name box's block container; 1 when saved.
    int SavePrintFile(const CQVXMLNode* flow, const CString& path, const CQVXMLNode* nameBox);
    // The two halves of SavePrintFile: the document built in memory, then
    // saved (and released). Each answers FALSE on failure.
    BOOL BuildDocument(const CQVXMLNode* flow, const CQVXMLNode* nameBox);
    BOOL SaveDocument(const CString& path);
    // The name the system's error texts give the file instead of the path
    // it is written under (a temporary name beside it, or a work copy in
    // the temporary folder): the file the teacher asked for.
    void NameFileAs(const CString& shown) { m_shownName = shown; }

    // The node writers: export element, data element, layout element,
    // path prefix and counter record. They throw on failure.
    void WriteBlockContainer(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                             const std::u16string& prefix, CFoBuildContext& record);
    void WriteSpacing(const CQVXMLNode* element, const IXMLDOMNodePtr& layout);
    void WriteBlock(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                    const std::u16string& prefix, CFoBuildContext& record);
    void WriteFloat(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                    const std::u16string& prefix, CFoBuildContext& record);
    void WriteTable(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                    const std::u16string& prefix, CFoBuildContext& record);
    void WriteInlineContainer(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                              const std::u16string& prefix, CFoBuildContext& record);
    void WriteInlineText(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                         const std::u16string& prefix, CFoBuildContext& record);
    void WriteImage(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                    const std::u16string& prefix, CFoBuildContext& record);
    void WriteSpecialInline(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                            const std::u16string& prefix, CFoBuildContext& record);

    // Why the last save failed: the part being written and the cause (the
    // caller knows the file); null while no save failed.
    const CSaveFailure* Failure() const { return m_failure ? &*m_failure : nullptr; }

    // The DOM of the current save (for tests of the node writers).
    const IXMLDOMDocumentPtr& Document() const { return m_document; }
    void SetDocument(const IXMLDOMDocumentPtr& document) { m_document = document; }

private:
    void WriteHeader();
    void WritePageGeometry();
    void WriteDataSkeleton(const IXMLDOMNodePtr& stylesheet, const std::vector<int>& subCounts);
    void WritePageSequence(const IXMLDOMNodePtr& stylesheet);
    void WriteTemplates(const CQVXMLNode* flow, const CQVXMLNode* nameBox, const IXMLDOMNodePtr& stylesheet);
    // Runs write for the root's child at index (the name box:
    // kNameBoxIndex), naming that part as the teacher sees it in what it
    // throws.
    static constexpr int kNameBoxIndex = -1;
    void WriteNamedPart(int index, const std::function<void()>& write) const;
    IXMLDOMNodePtr Select(const char16_t* expression, const char16_t* selection) const;
    IXMLDOMNodePtr AppendChildElement(const IXMLDOMNodePtr& parent, const std::u16string& name) const;
    IXMLDOMNodePtr AppendLayoutOf(const CQVXMLNode* child, const IXMLDOMNodePtr& layout) const;
    void WriteBango(const CQVXMLNode* element, const IXMLDOMNodePtr& layout) const;
    // The children of a float, a table cell or a container in the shapes
    // they allow (blocks, runs, specials, pictures).
    void WriteLineChildren(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                           const std::u16string& prefix, CFoBuildContext& record);
    void WriteContainerChildren(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                                const std::u16string& prefix, CFoBuildContext& record);

    // The part element of a part path: those of the data skeleton by the
    // paths that name them, else selected in the document.
    IXMLDOMNodePtr PartElement(const std::u16string& path) const;

    CEditPrint& m_root;
    IXMLDOMDocumentPtr m_document;
    // Part elements of the data skeleton by their paths ("/print/dmon[1]/mon/dai").
    std::unordered_map<std::u16string, IXMLDOMNodePtr> m_partElements;
    std::optional<CSaveFailure> m_failure;
    CString m_shownName;
};
