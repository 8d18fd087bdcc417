#include "editor/CTovikDoc.h"

#include "model/CEditPrint.h"
#include "platform/File.h"
#include "platform/TempFiles.h"
#include "printfile/CabinetPackage.h"
#include "model/CEditKimeiran.h"
#include "model/CFoBuildContext.h"
#include "model/CQVXMLNode.h"
#include "model/ElementVocabulary.h"
#include "printfile/ExportModelBuilder.h"
#include "printfile/PrintFileWriter.h"
#include "printfile/SaveTransaction.h"
#include "platform/ui/MessageBox.h"
#include "printfile/PrintFileImport.h"

#include <cstring>

namespace {

const char* const kLoadFailed = "ファイルの読込に失敗しました。";
const char* const kOpenFailed = "ドキュメントを開けませんでした。";
const char* const kSaveFailed = "ファイルの保存に失敗しました。";
const char kPackageSignature[4] = {'M', 'S', 'C', 'F'};

} // namespace

CTovikDoc::CTovikDoc() = default;

CTovikDoc::~CTovikDoc()
{
    DeleteContents();
}

CEditPrint* CTovikDoc::NewRoot()
{
    m_pRoot = std::make_unique<CEditPrint>();
    m_pRoot->SetUndoHistory(&m_undoHistory);
    return m_pRoot.get();
}

void CTovikDoc::DeleteContents()
{
    if (m_pRoot)
        m_undoHistory.ClearUndoHistory(m_pRoot.get(), &m_pRoot->GetNameBoxLayer());
    else
        m_undoHistory.ClearUndoHistory(nullptr, nullptr);
    m_pRoot.reset();
    m_bPackage = TRUE;
}

BOOL CTovikDoc::OnOpenDocument(const char* path)
{
    SetModifiedFlag(TRUE);
    BOOL package = FALSE;
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
            AfxMessageBox(kOpenFailed, MB_OK);
            return FALSE;
        }
        char head[4] = {};
        if (file.GetLength() <= 4 || file.Read(head, sizeof head) < sizeof head) {
            AfxMessageBox(kLoadFailed, MB_OK);
            return FALSE;
        }
        package = std::memcmp(head, kPackageSignature, sizeof head) == 0 ? TRUE : FALSE;
    }
    SetModifiedFlag(FALSE);
    DeleteContents();
    m_bPackage = package;
    if (!LoadDocumentFile(path, package)) {
        // A partly read worksheet is not kept: a save would make the loss
        // permanent.
        DeleteContents();
        AfxMessageBox(kLoadFailed, MB_OK);
        return FALSE;
    }
    return TRUE;
}

int CTovikDoc::LoadDocumentFile(const char* path, BOOL isPackage)
{
    try {
        CEditPrint* root = NewRoot();
        if (!isPackage)
            return LoadPrintFile(root, path);
        return LoadPackage(root, path);
    } catch (...) {
        return 0;
    }
}

int CTovikDoc::LoadPackage(CEditPrint* root, const char* path)
{
    // The package is unpacked into a private folder of its own, so the
    // files deleted after loading are exactly those this open extracted.
    vako::CPrivateTempFolder folder;
    if (!folder.IsValid() || !UnpackCabinet(path, folder.AnsiFolder().c_str()))
        return 0;
    const int result = LoadPrintFile(root, GetUnpackedFirstFile().c_str());
    // The extracted print file goes with the folder.
    root->DeleteLoadedTempFiles();
    return result;
}

int CTovikDoc::LoadPrintFile(CEditPrint* root, const char* path)
{
    return ::LoadPrintFile(root, path);
}

int CTovikDoc::LoadPrintText(CEditPrint* root, std::u16string_view text)
{
    return ::LoadPrintText(root, text, m_strPathName);
}

int CTovikDoc::ImportPrintDocument(CEditPrint* root, const IXMLDOMDocumentPtr& document)
{
    return ::ImportPrintDocument(root, document);
}

BOOL CTovikDoc::OnSaveDocument(const char* path)
{
    if (m_bPackage) {
        // Packages are written by the package save, which is not built yet.
        AfxMessageBox(kSaveFailed, MB_OK);
        return FALSE;
    }
    if (!WritePrintFile(path)) {
        AfxMessageBox(kSaveFailed, MB_OK);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

int CTovikDoc::WritePrintFile(const char* path)
{
    CEditPrint* root = GetPrint();
    if (!root)
        return 0;
    CSaveTransaction transaction;
    try {
        root->SetFilePath(CString(path));
        root->ClearSavedSideFiles();
        // One builder for the whole save: the name box and the paragraphs
        // number their side files in one sequence.
        CExportModelBuilder builder(*root, &transaction);
        std::unique_ptr<CQVXMLNode> nameBox(NewExportElement(ElementKind::FoBlockContainer));
        CFoBuildContext nameBoxContext;
        builder.BuildFoTree(&root->GetNameBox(), nameBox.get(), &nameBoxContext);
        std::unique_ptr<CQVXMLNode> flow(NewExportElement(ElementKind::FoFlow));
        CFoBuildContext flowContext;
        builder.BuildFoTree(root, flow.get(), &flowContext);
        const CString staged = transaction.StagePrintFile(CString(path));
        if (!CPrintFileWriter(*root).SavePrintFile(flow.get(), staged, nameBox.get()) || !transaction.Commit()) {
            transaction.Discard();
            root->ClearSavedSideFiles();
            return 0;
        }
        return 1;
    } catch (...) {
        transaction.Discard();
        root->ClearSavedSideFiles();
        return 0;
    }
}
