// The second stage of reading a print file: the element tree of the XSL-FO
// result becomes edit nodes under the document root. Page geometry and the
// name-box pages come from the page masters, the name-entry box from the
// static content of the "kimei-region", one paragraph from each
// fo:block-container of the flow, a line of characters from each fo:block,
// and floats, tables, pictures, embedded objects, question numbers, points
// labels, formulas, ruby, notes (in-sentence answers), numbered underlines
// and kanbun blocks from their elements.
//
// Unknown elements, and elements in a place where they mean nothing (page
// parts outside the root, a table of another shape), are skipped with
// their subtree. Any other failure (memory, a node that cannot be
// appended) is thrown to the caller: a partly read block would lose the
// rest of its content without a word, and the next save would make the
// loss permanent, so the open as a whole fails instead.
//
// Side files (pictures and objects) are named in the file by their bare
// names and read from the folder of the print file; a name with a folder
// part ("/", "\", ":", "." or "..") is treated as a missing file. Only the
// files actually read are recorded on the root as read while loading; a
// picture that cannot be had is recorded there by its name, for the open
// to name it. A picture's stored width and height are its size on paper,
// turned for a vertical line.
#pragma once

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"

class CEditContainer;
class CEditKan;
class CEditNode;
class CEditPrint;
class CEditTable;
class CQVXMLNode;

class CPrintFileNodeBuilder {
public:
    explicit CPrintFileNodeBuilder(CEditPrint& root) : m_root(root) {}

    // Block level: builds what element holds into target, by the element's
    // kind. Throws on failure.
    void BuildBlockNodes(const CQVXMLNode* element, CEditNode* target);
    // One fo:block: its content, then a line end taking the block's line
    // properties. Throws on failure.
    void BuildInlineNodes(const CQVXMLNode* block, CEditNode* target);
    // Fills table from an fo:table-and-caption; FALSE (table untouched)
    // when the element is not of the one shape the format writes.
    BOOL BuildTableNodes(const CQVXMLNode* element, CEditTable* table);
    // Fills a kanbun block, of the type already set, with its parts from a
    // kanbun fo:inline-container: kana right, the line of brackets, kanji
    // and marks, kana left. Throws, the block partly filled, when the
    // element is not of that shape: a block read in part would be saved
    // without what was left out.
    void BuildKanbunNodes(const CQVXMLNode* element, CEditKan* block);
    // One kana part: a line of kanbun characters per child line of element.
    void BuildKanaPart(const CQVXMLNode* element, CEditContainer* part);

    // True for a side-file name without any folder part.
    static BOOL IsBareSideFileName(const CString& name);

private:
    void BuildPageMaster(const CQVXMLNode* element, CEditNode* target);
    void BuildPageSequenceMaster(const CQVXMLNode* element);
    void BuildNameBox(const CQVXMLNode* element);
    void BuildFlow(const CQVXMLNode* flow, CEditNode* target);
    void BuildContainerContent(const CQVXMLNode* element, CEditNode* target);
    void BuildFloat(const CQVXMLNode* element, CEditNode* target);
    void BuildTable(const CQVXMLNode* element, CEditNode* target);
    void BuildInlineContainer(const CQVXMLNode* element, CEditNode* target);
    void BuildForeignObject(const CQVXMLNode* element, CEditNode* target);
    void BuildObject(const CQVXMLNode* element, CEditNode* target);
    void BuildPicture(const CQVXMLNode* element, CEditNode* target);
    // Records on the root a picture left out (path: where it was looked
    // for, empty for a name that may not be followed).
    void RecordPictureLeftOut(const CString& name, const CString& path);
    void TakeSpacing(const CQVXMLNode* element, CEditNode* target);
    // The path of a side file beside the print file; empty for a name that
    // is not bare.
    CString SideFilePath(const CString& name) const;

    CEditPrint& m_root;
};

// Appends node to parent, which then owns it; throws when it cannot.
void AppendBuiltNode(CEditNode* parent, CEditNode* node);
