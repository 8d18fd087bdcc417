// CTovikDoc: the editor's document. It owns the edit tree of the open
// worksheet, rooted in one CEditPrint, and the undo history of that tree,
// opens print files into a fresh root and clears everything between
// documents. The modified state is a plain flag.
#pragma once

#include "model/CEditUndoHistory.h"
#include "platform/AnsiString.h"
#include "platform/WinTypes.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"

#include <memory>
#include <string_view>

class CEditPrint;

class CTovikDoc {
public:
    CTovikDoc();
    virtual ~CTovikDoc();
    CTovikDoc(const CTovikDoc&) = delete;
    CTovikDoc& operator=(const CTovikDoc&) = delete;

    // The root, or null between documents.
    CEditPrint* GetPrint() const { return m_pRoot.get(); }

    // Opens the file at path (code page 932): a plain print file, or a
    // print package when it starts with "MSCF". FALSE, after a message, when it
    // cannot be read; the document is then empty.
    virtual BOOL OnOpenDocument(const char* path);
    // Clears the undo history, deletes the root and resets the package flag.
    virtual void DeleteContents();

    // Saves the worksheet to path; FALSE, after a message, when it cannot
    // be saved (the document then stays modified and existing files are
    // left as they were).
    virtual BOOL OnSaveDocument(const char* path);
    // Writes the tree as a plain print file with its side files; 1 on
    // success.
    int WritePrintFile(const char* path);

    // Builds a fresh root and reads the file into it; 1 on success.
    int LoadDocumentFile(const char* path, BOOL isPackage);

    // The print-file import over this document's root.
    int LoadPrintFile(CEditPrint* root, const char* path);
    int LoadPrintText(CEditPrint* root, std::u16string_view text);
    int ImportPrintDocument(CEditPrint* root, const IXMLDOMDocumentPtr& document);

    virtual BOOL IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    // 1: saving writes a package; 0: a plain print file.
    BOOL IsPackage() const { return m_bPackage; }
    void SetPackage(BOOL package) { m_bPackage = package; }

    const CString& GetPathName() const { return m_strPathName; }
    void SetPathName(const CString& path) { m_strPathName = path; }

    CEditUndoHistory& GetUndoHistory() { return m_undoHistory; }

private:
    // Unpacks a print package and loads its print file into root; the
    // extracted files are deleted again.
    int LoadPackage(CEditPrint* root, const char* path);
    // Makes a new root the document's, wired to the undo history.
    CEditPrint* NewRoot();

    std::unique_ptr<CEditPrint> m_pRoot;
    BOOL m_bPackage = TRUE;
    BOOL m_bModified = FALSE;
    CString m_strPathName;
    CEditUndoHistory m_undoHistory;
};
