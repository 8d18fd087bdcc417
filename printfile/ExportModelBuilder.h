// The export model of a worksheet: the edit tree as a fresh tree of XSL-FO
// element objects, which the print-file writer serialises. Characters of
// one format become one fo:inline run per line; every line is one fo:block
// ending in an fo:inline; pictures and embedded objects are written beside
// the print file as numbered side files ("name-01.png", "name-01.bin").
//
// One builder serves one save: it owns the side-file counters, so the name
// box and the paragraphs number their side files in one sequence, from 01
// in every save. Side files are written under temporary names of the save
// (CSaveTransaction) and recorded on the root under their final paths.
//
// Any failure (memory, a picture or object file that cannot be written)
// is thrown: a model with parts missing must not be saved as complete. A
// picture that cannot be written is reported first.
#pragma once

#include <set>
#include <string>

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"

class CEditKan;
class CEditNode;
class CEditPrint;
class CEditTable;
class CFoBuildContext;
class CQVXMLNode;
class CSaveTransaction;

class CExportModelBuilder {
public:
    // Side files are named after the root's file path and staged in
    // transaction; a null transaction writes them in place.
    CExportModelBuilder(CEditPrint& root, CSaveTransaction* transaction);
    // A root that is a work copy of the document at path (code page 932)
    // in the temporary folder: a picture that cannot be written is told as
    // the document's, never by the copy's path.
    void NameWorkCopyOf(const std::string& document) { m_workCopyOf = document; }

    // The content of one container into target; the root goes to
    // BuildFoRoot and a table to BuildFoTable.
    void BuildFoTree(CEditNode* container, CQVXMLNode* target, CFoBuildContext* context);
    // One fo:block-container per paragraph of the root, into flow.
    void BuildFoRoot(CEditPrint& root, CQVXMLNode* flow, CFoBuildContext* context);
    // fo:table > fo:table-body > rows > cells into target.
    void BuildFoTable(CEditTable* table, CQVXMLNode* target, CFoBuildContext* context);
    // A kanbun block into its fo:inline-container: three fo:block
    // children, kana right, the line of brackets, kanji and marks as one
    // run each, kana left. Throws for a block that is not whole.
    void BuildFoKanbun(CEditKan* block, CQVXMLNode* target, CFoBuildContext* context);

private:
    struct PendingRun;
    void FlushRun(PendingRun& run, CQVXMLNode* block);
    void AddPicture(CEditNode* node, CQVXMLNode* block);
    void AddObject(CEditNode* node, CQVXMLNode* block);
    void AddForeign(CQVXMLNode* block, CQVXMLNode* content);
    // The final path and the path to write of a side file of the root.
    CString SideFileName(LONG number, const char* extension) const;
    CString StagedPath(const CString& finalPath);

    // The names of the files of missing pictures, which a picture of this
    // save never takes.
    void ReserveMissingPictureNames(const CEditNode& node);

    CEditPrint& m_root;
    CSaveTransaction* m_transaction;
    std::string m_workCopyOf;
    std::set<std::string> m_reservedNames;
    LONG m_nPictures = 0;
    LONG m_nObjects = 0;
};

// Creates the element object of kind; throws when it cannot.
CQVXMLNode* NewExportElement(DWORD kind);
// Appends child to parent, which owns it then; throws when it cannot (the
// child is deleted).
CQVXMLNode* AppendExportElement(CQVXMLNode* parent, CQVXMLNode* child);
