// The Word document writer: the open worksheet typed into a Word document
// through late-bound automation. It sets up the page, then walks the edit
// tree paragraph by paragraph and types text, paragraph marks and page
// breaks at Word's selection, formatting each run of equal-looking
// characters; pictures go through the in-process clipboard, kunten blocks
// and formulas are embedded as objects of the sibling editors from fragment
// files written into a private temporary folder.
//
// Word's failures skip the element they occur in; the writer names each
// part it skipped, so that the caller can tell a complete document from one
// that is not, and the teacher what the document lacks.
#pragma once

#include "officeexport/EditorLineIndent.h"
#include "officeexport/WordAutomation.h"
#include "officeexport/PartLeftOut.h"
#include "platform/AnsiString.h"
#include "platform/TempFiles.h"
#include "platform/WinTypes.h"

#include <map>
#include <string>
#include <vector>

class CEditContainer;
class CEditNode;
class CEditPrint;
class CEditTable;

// Passed by value down the walk: each call may change its own copy.
struct WORD_EXPORT_CONTEXT {
    LONG indent = 0;         // left indent (1/100 mm) given after each line end
    LONG blankText = 0;      // characters typed as blanks of their width
    LONG cellParagraphs = 0; // a line end in a table cell types a paragraph mark
    LONG noCharBorders = 0;  // ApplyWordFont leaves the character border alone
};

// The progress dialog as the writer updates it.
class CWordExportProgress {
public:
    virtual ~CWordExportProgress() = default;
    virtual void SetRange(int high) = 0;
    virtual void SetPosition(int position) = 0;
};

// The Word colour index of an editor colour (0x00BBGGRR); 0 when Word has
// none for it.
LONG WordColorIndex(COLORREF color);
// Word's underline kind of an editor underline kind and width.
LONG WordUnderline(LONG kind, LONG width);
// A length of the document (1/100 mm) in points.
float WordPoints(LONG units);

class CWordDocumentWriter {
public:
    // document: the Word document's dispatch object (not taken over).
    CWordDocumentWriter(CEditPrint& root, LPDISPATCH document, CWordExportProgress* progress);

    // Writes the worksheet; returns normally in every case.
    void ExportToWord();
    // Elements left out after a failure (none for a complete document),
    // each named.
    int GetSkippedCount() const { return static_cast<int>(m_leftOut.size()); }
    const std::vector<PartLeftOut>& GetPartsLeftOut() const { return m_leftOut; }
    // Messages of the fragment writers, one per line.
    const std::vector<CString>& GetMessages() const { return m_messages; }

    // The steps of the walk (public for their tests).
    void ExportNodeToWord(CEditNode* node, WORD_EXPORT_CONTEXT context);
    void ApplyWordFont(CWordSelection& owner, const CEditNode& node, const WORD_EXPORT_CONTEXT& context,
                       BOOL forceBlack);
    void ExportFrameToWord(CEditTable* table, WORD_EXPORT_CONTEXT context);
    void ExportTableToWord(CEditTable* table, WORD_EXPORT_CONTEXT context);
    void ExportRubyToWord(CEditNode* ruby, WORD_EXPORT_CONTEXT context);
    // Whether ExportFrameToWord makes a Word table of the table rather
    // than framed text.
    static bool IsWordTable(const CEditTable& table);

private:
    LPDISPATCH FetchSelection();
    void SetUpPage(CWordSelection& selection);
    // Page breaks up to the page the editor placed a node on.
    void BreakToPage(CWordSelection& selection, LONG page);
    // Word's alignment of the line of a page paragraph that starts at
    // child index first, and that alignment given to the selection.
    static LONG WordLineAlignment(const CEditNode& paragraph, int first);
    void AlignLine(CWordSelection& selection, const CEditNode& paragraph, int first);
    void WriteChildren(CEditNode* container, WORD_EXPORT_CONTEXT context);
    // The preferred widths (1/100 mm) of the table's columns from the first.
    void SetColumnWidths(CWordSelection& selection, const CEditTable& table, CWordTable& wordTable,
                         const std::vector<LONG>& widths);
    void WriteRun(CWordSelection& selection, CEditNode*& first, std::u16string& text,
                  const WORD_EXPORT_CONTEXT& context);
    void SetLeftIndent(CWordSelection& selection, LONG units);
    // The editor's indents of the document paragraph that child first of
    // paragraph opens; false when the paragraph is not laid out.
    bool ApplyEditorIndent(CWordSelection& selection, const CEditNode& paragraph, int first);
    void SetIndents(CWordSelection& selection, LONG left, LONG firstLine);
    // The name box in front of the page's first paragraph, which keeps the
    // editor's indents.
    void WriteNameBoxAtPage(CWordSelection& selection, LONG page);
    void SetBaseLineCentre(CWordSelection& selection);
    void TypeKasenLabel(CWordSelection& selection, const CEditNode& node);
    void WriteQuestionNumber(CWordSelection& selection, CEditNode& number, const WORD_EXPORT_CONTEXT& context,
                             LONG& indent);
    void WritePicture(CWordSelection& selection, CEditNode& picture, const WORD_EXPORT_CONTEXT& context, LONG indent,
                      bool isObject);
    void WriteFormula(CWordSelection& selection, CEditNode& formula, CEditNode& container,
                      const WORD_EXPORT_CONTEXT& context, LONG indent);
    // Returns the index of the last child the kunten group took.
    int WriteKuntenGroup(CWordSelection& selection, CEditNode& container, int first, const WORD_EXPORT_CONTEXT& context,
                         LONG indent);
    // Embeds the nodes (borrowed from container for the model) as an object
    // of class classType built from a fragment file.
    void EmbedObject(CWordSelection& selection, CEditNode& container, const std::vector<CEditNode*>& nodes, LONG width,
                     LONG height, bool formula);
    // The text a character node types: its own or its blank.
    static std::u16string TypedText(const CEditNode& node, const WORD_EXPORT_CONTEXT& context);

    CEditPrint& m_root;
    CWordDocument m_document;
    CWordExportProgress* m_progress;
    vako::CPrivateTempFolder m_folder;
    std::vector<PartLeftOut> m_leftOut;
    // The inline shapes (pictures, objects) put in so far: each stands for
    // one character of the text it was put in.
    int m_nInlineShapes = 0;
    std::vector<CString> m_messages;
    LONG m_nPage = 1; // the page the document's end stands on
    bool m_indentsFromLayout = false; // inside a paragraph that ApplyEditorIndent sets
    bool m_tableOpensLine = false;    // the next table stands at the head of its line
    // The editor's indents of the first document paragraph of each page
    // (unknown where a paragraph not laid out opens the page).
    std::map<LONG, EditorLineIndent> m_pageHeadIndents;
};
