#include "editor/CTovikDoc.h"

#include "editor/CTovikApp.h"
#include "editor/CTovikView.h"
#include "editor/HandOverFolder.h"
#include "editor/resources/ResourceIds.h"
#include "model/CEditSentence.h"
#include "model/CFontDefaults.h"
#include "model/EditKinds.h"
#include "model/NodePool.h"
#include "model/ProgramFlags.h"
#include "platform/CodePage.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/Resources.h"
#include "printfile/PrintFileResources.h"

#include "model/CEditPrint.h"
#include "platform/FreshHeapReserve.h"
#include "platform/OpenErrorAdvice.h"
#include "platform/RegularFile.h"
#include "platform/TempFiles.h"
#include "printfile/CabinetPackage.h"
#include "model/CEditKimeiran.h"
#include "elements/CFoBuildContext.h"
#include "elements/CQVXMLNode.h"
#include "elements/ElementVocabulary.h"
#include "printfile/ExportModelBuilder.h"
#include "printfile/PrintFileWriter.h"
#include "printfile/SaveTransaction.h"
#include "platform/ui/MessageBox.h"
#include "printfile/PrintFileImport.h"
#include "printfile/SaveFailure.h"
#include "printfile/ShownPart.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kLoadFailed = "ファイルの読込に失敗しました。";
const char* const kOpenFailed = "ドキュメントを開けませんでした。";
const char* const kSaveFailed = "ファイルの保存に失敗しました。";
const char* const kNotWrittenThere = "保存先にファイルを書き込めませんでした。";
const char* const kNotPlaced = "書き込んだファイルを保存先に置けませんでした。";
const char kPackageSignature[4] = {'M', 'S', 'C', 'F'};

// The first four bytes of a worksheet file of more than four bytes, which
// tell a package from a plain print file; false for a shorter file or one
// whose first bytes cannot be read.
bool ReadPackageHead(int fd, char (&head)[4])
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size <= off_t(sizeof head))
        return false;
    size_t got = 0;
    while (got < sizeof head) {
        const ssize_t read = ::read(fd, head + got, sizeof head - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        got += size_t(read);
    }
    return true;
}

const char* const kNewFailed = "空のプリント作成に失敗しました。";
// After a document's path, for its copy the program writes in the
// temporary folder first.
const char* const kWorkCopy = "（作業用の一時フォルダーにある写し）";

bool OpeningTemporaryFile()
{
    CTovikApp* app = GetTovikApp();
    return app && app->m_nRunMode == kRunModeOpenTemporary;
}

// The file's name without its folder.
std::string FileTitleOf(const CString& path)
{
    const std::string& text = path.str();
    size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// Ends the wait cursor on every way out.
class CWaitCursorScope {
public:
    explicit CWaitCursorScope(CCmdTarget& target) : m_target(target) { m_target.BeginWaitCursor(); }
    ~CWaitCursorScope() { m_target.EndWaitCursor(); }

private:
    CCmdTarget& m_target;
};

} // namespace

IMPLEMENT_DYNCREATE(CTovikDoc, CDocument)

CTovikDoc::CTovikDoc()
{
    MapCommand(ID_FILE_PAGE_SETUP_CMD, [this] { PageSetup(0, AfxGetMainWnd()); });
    MapCommand(ID_COLUMNS, [this] { PageSetup(0, AfxGetMainWnd()); });
    MapCommand(ID_SEPARATE_ANSWER_SHEET, [this] { PageSetup(2, AfxGetMainWnd()); });
    MapCommand(ID_CHAR_SPACING, [this] { OnCharSpacing(); });
    MapCommand(ID_LINE_SPACING, [this] { OnLineSpacing(); });
    MapCommand(ID_ANSWER_VISIBILITY, [this] { EditAnswerDisplay(AfxGetMainWnd()); });
    MapCommand(ID_NAME_FIELDS, [this] { EditNameFields(AfxGetMainWnd()); });
    MapCommand(ID_SAVE_HTML, [this] { OnSaveHtml(); });
    MapExportCommands();
}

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

std::unique_ptr<CEditPrint> CTovikDoc::ReleaseRoot() { return std::move(m_pRoot); }

void CTovikDoc::AdoptRoot(std::unique_ptr<CEditPrint> root)
{
    m_pRoot = std::move(root);
    if (m_pRoot)
        m_pRoot->SetUndoHistory(&m_undoHistory);
}

void CTovikDoc::DeleteContents()
{
    if (m_pRoot)
        m_undoHistory.ClearUndoHistory(m_pRoot.get(), &m_pRoot->GetNameBoxLayer());
    else
        m_undoHistory.ClearUndoHistory(nullptr, nullptr);
    m_pRoot.reset();
    m_bPackage = TRUE;
    CDocument::DeleteContents();
    // Hint 2: the tree is gone.
    UpdateAllViews(nullptr, 2, nullptr);
}

BOOL CTovikDoc::OnNewDocument()
{
    try {
        if (!CDocument::OnNewDocument())
            return FALSE;
        CEditPrint* root = NewRoot();
        CTovikApp* app = GetTovikApp();
        bool vertical = app && app->m_nWritingMode == 1;
        std::u16string_view text =
            LoadXmlResource(vertical ? kResourceNewDocumentVertical : kResourceNewDocument);
        if (text.empty() || !LoadPrintText(root, SkipByteOrderMark(text))) {
            AfxMessageBox(kNewFailed, MB_OK);
            return FALSE;
        }
        ApplyDefaultFontToTemplate(root);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

void CTovikDoc::ApplyDefaultFontToTemplate(CEditPrint* root)
{
    // Every character of the template's paragraphs takes the default text
    // font of the root's writing direction at the default size.
    LOGFONTA font = GetDefaultTextFont(IsVerticalWriting());
    font.lfHeight = -std::abs(GetDefaultTextSize());
    for (int i = 0;; ++i) {
        auto* paragraph = dynamic_cast<CEditNode*>(root->GetChildAt(i));
        if (!paragraph)
            break;
        if (paragraph->m_nKind != kKindEditSentence)
            continue;
        for (int j = 0;; ++j) {
            auto* child = dynamic_cast<CEditNode*>(paragraph->GetChildAt(j));
            if (!child)
                break;
            child->SetLogFont(font, nullptr);
        }
    }
}

BOOL CTovikDoc::OnOpenDocument(const char* path)
{
    CWaitCursorScope wait(*this);
    // A save of this file that was cut short is completed or undone first,
    // and the temporary files such saves left beside it go.
    ReportRecoveryNotice(RecoverInterruptedSave(AnsiToUtf8(path ? path : "")));
    if (path && *path)
        vako::RemoveStagedLeftovers(AnsiToUtf8(path));
    SetModifiedFlag(TRUE);
    BOOL package = FALSE;
    {
        // A folder, a FIFO or an empty file under the name is refused here
        // with its cause, before anything waits on it or reads it.
        const int fd = vako::OpenDocumentForReading(AnsiToUtf8(path ? path : ""));
        if (fd < 0) {
            const int error = errno;
            ReportOpenFailure(error == ENODATA ? kLoadFailed : kOpenFailed, path, error);
            return FALSE;
        }
        char head[4] = {};
        const bool headRead = ReadPackageHead(fd, head);
        ::close(fd);
        if (!headRead) {
            AfxMessageBox(kLoadFailed, MB_OK);
            return FALSE;
        }
        package = std::memcmp(head, kPackageSignature, sizeof head) == 0 ? TRUE : FALSE;
    }
    SetModifiedFlag(FALSE);
    DeleteContents();
    m_bPackage = package;
    m_openBurst = std::make_unique<CFreshHeapReserve>(PrintFileOpenHeapBytes(path));
    if (!LoadDocumentFile(path, package)) {
        EndOpenBurst();
        // A partly read worksheet is not kept: a save would make the loss
        // permanent. A temporary file that could not be read stays where
        // it is. The document is left marked as spoilt, so the framework
        // starts a new untitled one in its place.
        DeleteContents();
        SetModifiedFlag(TRUE);
        AfxMessageBox(kLoadFailed, MB_OK);
        return FALSE;
    }
    // The worksheet's nodes are all made: the node pool's room beyond them
    // would stay resident for nothing.
    node_pool::ReleaseSpareRoom();
    ReportPicturesLeftOut();
    if (OpeningTemporaryFile())
        DeleteOpenedTemporaryFiles();
    return TRUE;
}

void CTovikDoc::ReportRecoveryNotice(const std::string& notice)
{
    // The worksheet is opened or saved as it stands; the teacher learns
    // why a save cut short was not settled.
    if (!notice.empty())
        AfxMessageBox(notice.c_str(), MB_OK | MB_ICONWARNING);
}

void CTovikDoc::ReportOpenFailure(const char* headline, const char* path, int error)
{
    // The file the teacher asked for and why it could not be read, after
    // the framework's own words.
    const std::string text = std::string(headline) + "\n\nファイル: " + (path ? path : "") +
                             "\n原因: " + vako::OpenErrorAdvice(error);
    AfxMessageBox(text.c_str(), MB_OK);
}

void CTovikDoc::DeleteOpenedTemporaryFiles()
{
    // Only the files this open read: the print file the root recorded and
    // the files its loading recorded.
    CEditPrint* root = GetPrint();
    if (!root)
        return;
    root->DeleteLoadedTempFiles();
    vako::RemoveHandedOverFile(AnsiToUtf8(root->GetFilePath().str()));
}

BOOL CTovikDoc::SaveModified()
{
    // A composition standing is text the teacher typed: a close (or an
    // open over it) first ends it as any other command does, so that an
    // unchanged worksheet it changes is asked about.
    if (CTovikView* view = GetFirstView())
        view->CompleteComposition();
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : CString(FileTitleOf(m_strPathName));
    if (name.IsEmpty())
        name = vako::ui::LoadResourceString(AFX_IDS_UNTITLED);
    CString prompt = AfxFormatString1(AFX_IDP_ASK_TO_SAVE, name);
    CTovikApp* app = GetTovikApp();
    CString caption = app ? app->m_strAppTitle : CString();
    switch (vako::ui::ShowMessageBox(prompt, caption, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

void CTovikDoc::SetPathName(LPCSTR path, BOOL addToRecentList)
{
    CDocument::SetPathName(path, OpeningTemporaryFile() ? FALSE : addToRecentList);
}

CTovikView* CTovikDoc::GetFirstView() const
{
    for (int i = 0; i < GetViewCount(); ++i) {
        if (auto* view = dynamic_cast<CTovikView*>(GetView(i)))
            return view;
    }
    return nullptr;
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
    // The open's burst of small allocations faults the heap in huge pages.
    // The file's document, its transformed copy and the element tree are
    // freed once the edit tree stands; the heap would keep their pages for
    // as long as the worksheet stays open unless they are given back, which
    // the reserve does when it goes: here, unless the open of the document
    // holds one until its first layout.
    std::optional<CFreshHeapReserve> reserve;
    if (!m_openBurst)
        reserve.emplace(PrintFileOpenHeapBytes(path));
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
    // A composition standing in the tree is the input method's, not yet
    // the worksheet's: committed first, as a text field's is when its focus
    // leaves.
    if (CTovikView* view = GetFirstView())
        view->CompleteComposition();
    const BOOL saved = m_bPackage ? SavePackage(path) : WritePrintFile(path);
    if (!saved) {
        ReportSaveFailure();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CTovikDoc::SavePackage(const char* path)
{
    CEditPrint* root = GetPrint();
    m_strSaveFailure.clear();
    m_strSaveFailureDetail.clear();
    if (!root)
        return FALSE;
    try {
        // The print file and its side files are written into a private
        // folder, packed, and go with the folder whatever the packing gave.
        // Folders that saves killed meanwhile left there go first.
        vako::RemoveAbandonedPrivateFolders();
        vako::CPrivateTempFolder folder;
        if (!HasWorkFolder(folder, path))
            return FALSE;
        const std::filesystem::path target(AnsiToUtf8(path));
        const std::string printFile = WorkCopyPath(folder, target.stem().string(), ".qvp");
        if (!WriteWorkPrintFile(printFile.c_str(), path))
            return FALSE;
        std::vector<std::string> files{printFile};
        for (const CString& side : root->GetSavedSideFiles())
            if (!side.IsEmpty())
                files.emplace_back(static_cast<const char*>(side));
        std::vector<const char*> entries;
        for (const std::string& file : files)
            entries.push_back(file.c_str());
        std::string cabinetFolder = Utf8ToAnsiPath(target.parent_path().string());
        if (cabinetFolder.empty())
            cabinetFolder = ".";
        cabinetFolder += "/";
        errno = 0;
        const int packed = PackCabinet(static_cast<int>(entries.size()), entries.data(), cabinetFolder.c_str(),
                                       Utf8ToAnsiPath(target.filename().string()).c_str());
        const int packError = errno;
        root->DeleteSavedSideFiles();
        if (!packed)
            NoteSaveFailure(CSaveFailure(
                path, "", save_cause::OfSystemError("プリントパッケージを書き込めませんでした。", packError),
                "package not packed"));
        return packed ? TRUE : FALSE;
    } catch (const std::exception& error) {
        NoteSaveFailure(CSaveFailure(path, "", save_cause::kInternal, error.what()));
        return FALSE;
    }
}

void CTovikDoc::NoteSaveFailure(const CSaveFailure& failure)
{
    if (!m_strSaveFailure.empty())
        return;
    const CSaveFailure told = m_strWorkCopyOf.empty() ? failure : failure.AsWorkCopyOf(m_strWorkCopyOf);
    m_strSaveFailure = told.Describe();
    m_strSaveFailureDetail = told.DescribeWithDetail();
}

bool CTovikDoc::HasWorkFolder(const vako::CPrivateTempFolder& folder, const char* documentPath)
{
    if (folder.IsValid())
        return true;
    const int error = errno;
    m_strSaveFailure.clear();
    m_strSaveFailureDetail.clear();
    NoteSaveFailure(CSaveFailure(documentPath ? documentPath : "", "",
                                 save_cause::TempFolderNotMade(vako::TemporaryFolderBase()),
                                 std::string("no private temporary folder: ") + std::strerror(error)));
    return false;
}

std::string CTovikDoc::WorkCopyPath(const vako::CPrivateTempFolder& folder, const std::string& stemUtf8,
                                    const char* extension)
{
    // The work copy's side files take its name, a number and an extension
    // ("-01.png", a formula's picture "-01o.png"): a long name is cut
    // (between characters) to leave them room. The copy's name is the
    // program's own; the document names its pictures in the package or the
    // page by the names the copy gives them.
    constexpr size_t kSideFileRoom = 12;
    std::string stem = stemUtf8;
    if (stem.size() + kSideFileRoom > NAME_MAX) {
        size_t cut = NAME_MAX - kSideFileRoom;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
            --cut;
        stem.resize(cut);
    }
    return folder.AnsiFolder() + Utf8ToAnsiPath(stem) + extension;
}

int CTovikDoc::WriteWorkPrintFile(const char* workPath, const char* documentPath)
{
    struct Forget {
        std::string& document;
        ~Forget() { document.clear(); }
    } forget{m_strWorkCopyOf};
    m_strWorkCopyOf = documentPath ? documentPath : "";
    return WritePrintFile(workPath);
}

void CTovikDoc::ReportSaveFailure() const
{
    std::string text = kSaveFailed;
    if (!m_strSaveFailure.empty())
        text += "\n\n" + m_strSaveFailure;
    // The program's own words for the cause go to standard error only.
    const std::string detailed =
        m_strSaveFailureDetail.empty() ? text : std::string(kSaveFailed) + "\n\n" + m_strSaveFailureDetail;
    std::fprintf(stderr, "vako: %s\n", AnsiToUtf8(detailed).c_str());
    AfxMessageBox(text.c_str(), MB_OK);
}

void CTovikDoc::EndNameBoxEditing()
{
    if (CTovikView* view = GetFirstView())
        view->EndNameBoxEdit();
}

int CTovikDoc::WritePrintFile(const char* path)
{
    // The name box being edited is ended first, so that its text is in the
    // tree the file is written from; an editing that goes on gives the
    // file its box as edited.
    std::unique_ptr<CEditKimeiran> editedNameBox;
    if (CTovikView* view = GetFirstView()) {
        view->EndNameBoxEditForSave();
        editedNameBox = view->NameBoxAsEdited();
    }
    m_strSaveFailure.clear();
    m_strSaveFailureDetail.clear();
    CEditPrint* root = GetPrint();
    if (!root)
        return 0;
    CSaveTransaction transaction{CString(path)};
    try {
        WriteTreeThroughTransaction(*root, path, transaction, m_strWorkCopyOf, editedNameBox.get());
        return 1;
    } catch (const CSaveFailure& failure) {
        NoteSaveFailure(failure.WithFile(path));
    } catch (const std::exception& error) {
        NoteSaveFailure(CSaveFailure(path, "", save_cause::kInternal, error.what()));
    } catch (...) {
        NoteSaveFailure(CSaveFailure(path, "", save_cause::kInternal, "unknown"));
    }
    transaction.Discard();
    root->ClearSavedSideFiles();
    return 0;
}

void CTovikDoc::WriteTreeThroughTransaction(CEditPrint& root, const char* path, CSaveTransaction& transaction,
                                            const std::string& workCopyOf, CEditNode* editedNameBox)
{
    root.SetFilePath(CString(path));
    root.ClearSavedSideFiles();
    // The file takes some values from the layout (a kanbun block's return
    // marks are spaced back by their part's width): the layout left for
    // later below the pages in view is finished first.
    root.FinishPendingLayout();
    // One builder for the whole save: the name box and the paragraphs
    // number their side files in one sequence.
    CExportModelBuilder builder(root, &transaction);
    if (!workCopyOf.empty())
        builder.NameWorkCopyOf(workCopyOf);
    std::unique_ptr<CQVXMLNode> nameBox(NewExportElement(ElementKind::FoBlockContainer));
    CFoBuildContext nameBoxContext;
    try {
        builder.BuildFoTree(editedNameBox ? editedNameBox : &root.GetNameBox(), nameBox.get(), &nameBoxContext);
    } catch (const CSaveFailure& failure) {
        throw failure.WithPart(kShownNameBoxPart);
    } catch (const std::exception& error) {
        throw CSaveFailure("", kShownNameBoxPart, save_cause::kNameBox, error.what());
    }
    std::unique_ptr<CQVXMLNode> flow(NewExportElement(ElementKind::FoFlow));
    CFoBuildContext flowContext;
    builder.BuildFoTree(&root, flow.get(), &flowContext);
    CString staged;
    try {
        staged = transaction.StagePrintFile(CString(path));
        ReportRecoveryNotice(transaction.RecoveryNotice());
    } catch (const CSaveFailure& failure) {
        throw failure.WithFile(path);
    } catch (const std::exception& error) {
        const int cause = errno;
        throw CSaveFailure(path, "", save_cause::OfSystemError(kNotWrittenThere, cause), error.what()).WithSystemError();
    }
    CPrintFileWriter writer(root);
    writer.NameFileAs(workCopyOf.empty() ? CString(path) : CString((workCopyOf + kWorkCopy).c_str()));
    if (!writer.SavePrintFile(flow.get(), staged, nameBox.get()))
        throw writer.Failure() ? *writer.Failure() : CSaveFailure(path, "", save_cause::kInternal, "unknown");
    errno = 0;
    if (!transaction.Commit())
        throw CSaveFailure(path, "", save_cause::OfSystemError(kNotPlaced, errno), "files not put in place")
            .WithSystemError();
}
