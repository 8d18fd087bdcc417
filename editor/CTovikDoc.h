// CTovikDoc: the editor's document. It owns the edit tree of the open
// worksheet, rooted in one CEditPrint, and the undo history of that tree,
// creates new worksheets from the built-in template, opens print files into
// a fresh root, asks to save changes and clears everything between
// documents. The modified state is a plain flag.
#pragma once

#include "editor/ui/CPageSetupSheet.h"
#include "model/CEditUndoHistory.h"
#include "platform/AnsiString.h"
#include "platform/FreshHeapReserve.h"
#include "platform/WinTypes.h"
#include "platform/ui/CDocument.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

class CEditKimeiran;
class CEditNode;
class CEditPrint;
class CSaveFailure;
class CSaveTransaction;
class CTovikView;
namespace vako {
class CPrivateTempFolder;
}

class CTovikDoc : public CDocument, public CPageSetupDocument {
    DECLARE_DYNCREATE(CTovikDoc)
public:
    CTovikDoc();
    virtual ~CTovikDoc();
    CTovikDoc(const CTovikDoc&) = delete;
    CTovikDoc& operator=(const CTovikDoc&) = delete;

    // The root, or null between documents.
    CEditPrint* GetPrint() const { return m_pRoot.get(); }
    // Takes the root out of the document (left without one) and gives it
    // back: a root set aside while another file is loaded.
    std::unique_ptr<CEditPrint> ReleaseRoot();
    void AdoptRoot(std::unique_ptr<CEditPrint> root);

    // A new worksheet from the built-in template, its characters in the
    // default text font; FALSE, after a message, when the template cannot
    // be read.
    BOOL OnNewDocument() override;
    // Opens the file at path (code page 932): a plain print file, or a
    // print package when it starts with "MSCF". FALSE, after a message, when it
    // cannot be read; the document is then empty. In the "k1" mode the
    // opened file and the files its loading recorded are deleted after a
    // successful open.
    BOOL OnOpenDocument(const char* path) override;
    // Clears the undo history, deletes the root and resets the package
    // flag; the views hear of it (hint 2).
    void DeleteContents() override;
    // Asks to save changes with the application's title as caption.
    BOOL SaveModified() override;
    // A "k1" file never enters the recent-file list.
    void SetPathName(LPCSTR path, BOOL addToRecentList = TRUE) override;
    // The first view, or null.
    CTovikView* GetFirstView() const;
    // Ends the first view's editing of the name box, its edits copied into
    // the worksheet, before anything reads or replaces the name boxes.
    void EndNameBoxEditing();

    // Saves the worksheet to path; FALSE, after a message, when it cannot
    // be saved (the document then stays modified and existing files are
    // left as they were).
    BOOL OnSaveDocument(const char* path) override;
    // Writes the tree as a plain print file with its side files (name-box
    // editing ended first); 1 on success. On failure the reason is kept
    // for ReportSaveFailure.
    int WritePrintFile(const char* path);
    // The same for a work copy of the document at documentPath (a package
    // or an export) written in the temporary folder: a failure names the
    // document, never the copy.
    int WriteWorkPrintFile(const char* workPath, const char* documentPath);
    // Whether folder, made for the work copy of the document at
    // documentPath, is there; when it is not, the reason, naming the
    // temporary folder, is kept for ReportSaveFailure.
    bool HasWorkFolder(const vako::CPrivateTempFolder& folder, const char* documentPath);
    // The path (code page 932) of a work copy named stem (UTF-8, cut where
    // its side files' names would not fit) and extension in folder.
    static std::string WorkCopyPath(const vako::CPrivateTempFolder& folder, const std::string& stemUtf8,
                                    const char* extension);
    // "ファイルの保存に失敗しました。" with the reason after it, in a message
    // box and on standard error.
    void ReportSaveFailure() const;

    // Builds a fresh root and reads the file into it; 1 on success.
    int LoadDocumentFile(const char* path, BOOL isPackage);

    // The print-file import over this document's root.
    int LoadPrintFile(CEditPrint* root, const char* path);
    // The heap room an open of a file makes ready for its burst of small
    // allocations stays until the worksheet is laid out for its first
    // paint, so that the layout reuses what the import freed; then it goes
    // and gives the free pages back.
    void EndOpenBurst() { m_openBurst.reset(); }
    bool HoldsOpenBurst() const { return m_openBurst != nullptr; }
    int LoadPrintText(CEditPrint* root, std::u16string_view text);
    int ImportPrintDocument(CEditPrint* root, const IXMLDOMDocumentPtr& document);

    // 1: saving writes a package; 0: a plain print file.
    BOOL IsPackage() const { return m_bPackage; }
    void SetPackage(BOOL package) { m_bPackage = package; }

    CEditUndoHistory& GetUndoHistory() { return m_undoHistory; }

    // ---- Document commands (CTovikDocCommands.cpp)
    // Save as: the file dialog with its four filters when path is null;
    // HTML and text go to their exports and leave the document as it was.
    // A failed save deletes nothing.
    BOOL DoSave(LPCSTR path, BOOL replace = TRUE) override;
    // The exports through a temporary print file; 1 on success, 0 after
    // "ファイルの保存に失敗しました。".
    int SaveAsHtml(const char* fileName, const char* fullPath);
    int SaveAsText(const char* fileName, const char* fullPath);
    // FALSE, after telling which characters, when the file name at path
    // holds one that the files a print file or an HTML page writes beside
    // it cannot be named with; nothing has been written then.
    static BOOL AcceptSideFileBaseName(const char* path);
    // The page setup sheet opened at firstPage: 1 applied, 2 cancelled or
    // impossible. Results 1207 and 1208 post print and print preview.
    int PageSetup(UINT firstPage, CWnd* parent);
    void EditAnswerDisplay(CWnd* parent) override;
    void EditNameFields(CWnd* parent) override;
    // Replaces every page name box by a fresh copy of the template for each
    // page whose flag is set, in one undo step. A copy that fails ends it
    // with FALSE; the step keeps what was done so undo restores the boxes.
    BOOL ReplacePageNameBoxes(const std::vector<int>& flags,
                              const std::function<std::unique_ptr<CEditKimeiran>()>& copyTemplate);
    void ResetFieldSizes() override;
    void OnSaveHtml();
    void OnCharSpacing();
    void OnLineSpacing();
    // ---- Word and Ichitaro export (CTovikDocExport.cpp)
    // The commands 33004 and 461: the output file chosen and checked, then
    // the driver.
    void OnSaveWord();
    void OnSaveTaro();
    // The drivers: 1 when the word processor saved the document at path.
    int ExportWord(const char* path);
    int ExportTaro(const char* path);
    // The output name the save dialog proposes: the document's path with
    // its extension replaced by extension ("無題" + extension untitled).
    CString DefaultExportName(const char* extension) const;
    // Shows a document the Word export saved (when the word processor is
    // left open): by default the desktop's program for it. Tests replace it.
    static void (*s_pfnShowExportedDocument)(const std::string& pathUtf8);

private:
    // Names each picture the opened worksheet shows without its picture,
    // once, when it is opened (not on every reading of a copy): a message
    // box, or in a conversion a line on standard error.
    void ReportPicturesLeftOut() const;

    void MapExportCommands();
    void SaveForWordProcessor(BOOL word);
    int RunExportDriver(BOOL word, const char* path);
    // Lays the worksheet out through its view, so that the export reads
    // current boxes.
    void LayOutForExport();

    // Writes the worksheet as a print package at path; 1 on success.
    BOOL SavePackage(const char* path);
    // The save of WritePrintFile; throws a CSaveFailure naming the part.
    // A work copy names the document it is a copy of (workCopyOf, empty
    // for none) where the system's words would name the copy.
    // editedNameBox, when given, is written as the worksheet's name box.
    static void WriteTreeThroughTransaction(CEditPrint& root, const char* path, CSaveTransaction& transaction,
                                            const std::string& workCopyOf, CEditNode* editedNameBox = nullptr);
    // Keeps the first reason of a failing save.
    void NoteSaveFailure(const CSaveFailure& failure);
    // Unpacks a print package and loads its print file into root; the
    // extracted files are deleted again.
    int LoadPackage(CEditPrint* root, const char* path);
    // Makes a new root the document's, wired to the undo history.
    CEditPrint* NewRoot();
    void ApplyDefaultFontToTemplate(CEditPrint* root);
    void DeleteOpenedTemporaryFiles();
    // Tells, after the headline, that the file at path could not be read,
    // naming it and the cause of the error number.
    void ReportOpenFailure(const char* headline, const char* path, int error);
    // Tells the line of a save journal that was not acted on (code page
    // 932; nothing when empty): a box, or standard error where no window
    // shows.
    static void ReportRecoveryNotice(const std::string& notice);

    std::unique_ptr<CEditPrint> m_pRoot;
    std::unique_ptr<CFreshHeapReserve> m_openBurst;
    BOOL m_bPackage = TRUE;
    CEditUndoHistory m_undoHistory;
    std::string m_strSaveFailure;
    std::string m_strSaveFailureDetail;  // the same with the program's own words, for standard error
    std::string m_strWorkCopyOf;         // the document whose work copy is being written
};
