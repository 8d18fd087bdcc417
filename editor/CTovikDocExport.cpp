// The Word and Ichitaro export commands and drivers: the output file is
// chosen and checked, the progress dialog shown, the word processor started
// through automation, the worksheet written into a new document and the
// document saved. Both word processors are in-process servers registered
// at start-up.
#include "editor/CTovikDoc.h"

#include "editor/CTovikApp.h"
#include "editor/CTovikView.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CConvertProgressDlg.h"
#include "model/CEditPrint.h"
#include "platform/CodePage.h"
#include "platform/OleDispatch.h"
#include "platform/TempFiles.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "officeexport/TaroAutomation.h"
#include "officeexport/TaroDocumentWriter.h"
#include "officeexport/WordAutomation.h"
#include "officeexport/WordDocumentWriter.h"
#include "printfile/CFileInUseDlg.h"
#include "printfile/PrintFileMessages.h"
#include "printfile/SaveFailure.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const kTwoColumnNameBox = "２段組が設定されたデータを変換する場合、記名欄のデータは損なわれます。";

// What differs between the two word processors.
struct WordProcessor {
    const char* extension;
    const char* untitled;
    const char* title;
    const char* filterText;
    const char* progId;
    const char* converting;
    const char* cannotStart;
};

// The server writes Office Open XML documents: names and filters say so.
const WordProcessor kWord = {".docx",
                             "無題.docx",
                             "Word形式で保存",
                             "Wordファイル(*.docx)",
                             "Word.Application",
                             "ワードへ変換中です．．．\n\nしばらくお待ち下さい．．．",
                             "ワードが起動できません。"};
// The Ichitaro server writes OpenDocument text: names and filters say so.
const WordProcessor kTaro = {".odt",
                             "無題.odt",
                             "一太郎形式で保存",
                             "一太郎ファイル(*.odt)",
                             "JXW.Application",
                             "一太郎へ変換中です．．．\n\nしばらくお待ち下さい．．．",
                             "一太郎が起動できません。"};

const char* const kIncompleteDocument =
    "ワード文書に変換できなかった部分があります。保存された文書は完全ではありません。";
const char* const kIncompleteTaroDocument =
    "一太郎文書に変換できなかった部分があります。保存された文書は完全ではありません。";

CString DocExportAppTitle()
{
    CTovikApp* app = GetTovikApp();
    return app ? app->m_strAppTitle : CString();
}

// Whether an office program holds the file open: LibreOffice keeps no lock
// on the file itself but a lock file ".~lock.NAME#" beside it, and would
// save the document it holds over the new one.
bool IsOpenInOfficeProgram(const std::string& file)
{
    const size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    struct stat info {};
    return ::stat((folder + ".~lock." + name + "#").c_str(), &info) == 0;
}

// The file does not exist, or it can be opened for writing now and no
// office program holds it open. The open does not wait: a FIFO another user
// left under the name, with nobody reading it, would hold the window for
// ever; it is in use.
bool CanWriteOutput(const CString& path)
{
    const std::string file = AnsiToUtf8(path.str());
    if (IsOpenInOfficeProgram(file))
        return false;
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return errno == ENOENT;
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

bool IsConverting()
{
    CTovikApp* app = GetTovikApp();
    return app && (app->m_nRunMode & (kRunModeWordBit | kRunModeTarouBit)) != 0;
}

// A message of an export: a message box for a menu command; in a
// conversion, whose window is hidden and which nobody watches, a line on
// standard error, so that nothing waits for a click.
void ReportExportMessage(const char* text, UINT icon)
{
    if (IsConverting()) {
        std::fprintf(stderr, "vako: %s\n", AnsiToUtf8(text).c_str());
        return;
    }
    vako::ui::ShowMessageBox(text, DocExportAppTitle(), MB_OK | icon);
}

// Parts the writer could not write into the saved document: in a
// conversion a line on standard error for each, naming it, and one that
// counts them; the incomplete-document message after a menu command.
void ReportPartsLeftOut(const std::vector<PartLeftOut>& parts, const std::string& target, const char* message)
{
    if (!IsConverting()) {
        ReportExportMessage(message, MB_ICONWARNING);
        return;
    }
    for (const PartLeftOut& part : parts)
        std::fprintf(stderr, "vako: left out, %s\n", DescribePartLeftOut(part).c_str());
    std::fprintf(stderr, "vako: %zu %s of the worksheet could not be written into %s\n", parts.size(),
                 parts.size() == 1 ? "part" : "parts", target.c_str());
}

// The export dialogs open in the folder the last one saved into this run,
// as the search wizard's save dialogs do: a teacher saving several
// worksheets' documents into one folder is not sent back to each
// worksheet's own. Before any, the document's own folder.
CString InLastExportFolder(const CString& name)
{
    CTovikApp* app = GetTovikApp();
    if (!app || app->m_strLastExportFolder.IsEmpty())
        return name;
    const std::string& path = name.str();
    const size_t slash = path.find_last_of('/');
    return app->m_strLastExportFolder + "/" + (slash == std::string::npos ? path : path.substr(slash + 1)).c_str();
}

void RememberExportFolder(const CString& chosen)
{
    const std::string& path = chosen.str();
    const size_t slash = path.find_last_of('/');
    if (CTovikApp* app = GetTovikApp(); app && slash != std::string::npos && slash > 0)
        app->m_strLastExportFolder = path.substr(0, slash);
}

bool AnyPageHasNameBox(const CEditPrint& root)
{
    for (LONG page = 1; page <= CEditPrint::kMaxPages; ++page) {
        if (root.GetPageNameBoxFlag(page))
            return true;
    }
    return false;
}

// A document of two columns carries no name box.
bool NameBoxesLeftOut(const CEditPrint& root)
{
    return root.GetEffectiveColumnCount() > 1 && AnyPageHasNameBox(root);
}

// What the worksheet lost before the writer saw it, each told when it was
// met: pictures and objects whose files its reading left out, and the
// name boxes, which a document of two columns does not carry.
bool LeftOutBeforeWriting(const CEditPrint& root)
{
    return !root.GetPicturesLeftOut().empty() || root.GetObjectsLeftOut() > 0 || NameBoxesLeftOut(root);
}

// A conversion whose document was saved with parts of the worksheet left
// out ends with a status of its own: written, not failed, so that the
// search wizard keeps the document and a script can still tell it from one
// written whole. A failure's status is never replaced.
void NotePartsLeftOut(int status)
{
    CTovikApp* app = GetTovikApp();
    if (app && IsConverting() && app->m_nExitCode == 0)
        app->m_nExitCode = status;
}

// Pictures, formulas and kunten blocks reach the document through work
// files in a private folder: without one the document would lack them all,
// so the export is refused before anything is written, the temporary
// folder named. notWritten: the conversion's status then.
bool WorkFolderCanBeMade(int notWritten)
{
    const vako::CPrivateTempFolder probe;
    if (probe.IsValid())
        return true;
    if (CTovikApp* app = GetTovikApp())
        app->m_nExitCode = notWritten;
    ReportExportMessage(save_cause::TempFolderNotMade(vako::TemporaryFolderBase()).c_str(), MB_ICONWARNING);
    return false;
}

} // namespace

void CTovikDoc::ReportPicturesLeftOut() const
{
    if (const CEditPrint* root = GetPrint())
        for (const auto& [name, unreadable] : root->GetPicturesLeftOut())
            ReportExportMessage(MissingPictureMessageText(name, unreadable), MB_ICONWARNING);
}

void CTovikDoc::MapExportCommands()
{
    MapCommand(ID_SAVE_WORD, [this] { OnSaveWord(); });
    MapCommand(ID_SAVE_TAROU, [this] { OnSaveTaro(); });
    MapUpdate(ID_SAVE_WORD, [](CCmdUI* cmdUI) {
        CTovikApp* app = GetTovikApp();
        cmdUI->Enable(app && app->m_bWordRegistered);
    });
    MapUpdate(ID_SAVE_TAROU, [](CCmdUI* cmdUI) {
        CTovikApp* app = GetTovikApp();
        cmdUI->Enable(app && app->m_bTaroRegistered);
    });
}

void CTovikDoc::OnSaveWord() { SaveForWordProcessor(TRUE); }

void CTovikDoc::OnSaveTaro() { SaveForWordProcessor(FALSE); }

CString CTovikDoc::DefaultExportName(const char* extension) const
{
    const std::string path = GetPathName().str();
    if (path.empty())
        return CString(extension == std::string(kWord.extension) ? kWord.untitled : kTaro.untitled);
    // The extension is looked for in the file's own name only: a dot in a
    // folder's name is no extension.
    const size_t nameStart = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return CString((hasExtension ? path.substr(0, dot) : path) + extension);
}

void CTovikDoc::SaveForWordProcessor(BOOL word)
{
    const WordProcessor& target = word ? kWord : kTaro;
    // 1.
    CEditPrint* root = GetPrint();
    if (!root)
        return;
    // 2.
    if (NameBoxesLeftOut(*root))
        vako::ui::ShowMessageBox(kTwoColumnNameBox, DocExportAppTitle(), MB_OK | MB_ICONINFORMATION);
    // 3.
    CString name = InLastExportFolder(DefaultExportName(target.extension));
    const CString filter = CString(target.filterText) + "|*" + target.extension + "|" +
                           vako::ui::LoadResourceString(AFX_IDS_ALLFILTER) + "|*.*||";
    for (;;) {
        // 4.
        CFileDialog dialog(FALSE, target.extension + 1, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                           filter, AfxGetMainWnd());
        dialog.m_request.title = target.title;
        if (dialog.DoModal() != IDOK)
            return;
        name = dialog.GetPathName();
        RememberExportFolder(name);
        // 5, 6.
        for (;;) {
            if (CanWriteOutput(name)) {
                // 7. The result is not reported further.
                RunExportDriver(word, name);
                return;
            }
            CFileInUseDlg inUse(AfxGetMainWnd());
            inUse.m_strCaption = DocExportAppTitle();
            const int answer = inUse.DoModal();
            if (answer == CFileInUseDlg::kRetry)
                continue;
            if (answer == CFileInUseDlg::kChangeName)
                break;
            return;
        }
    }
}

int CTovikDoc::RunExportDriver(BOOL word, const char* path) { return word ? ExportWord(path) : ExportTaro(path); }

namespace {

// The part both drivers share up to starting the word processor: the
// progress dialog, the root, the server. 1 when the server runs.
int StartWordProcessor(const WordProcessor& target, CEditPrint* root, CCmdTarget& waiter,
                       COleDispatchDriver& application)
{
    if (!root)
        return 0;
    // The menu command tells this before the file dialog; a conversion
    // must not leave the boxes out silently either.
    if (IsConverting() && NameBoxesLeftOut(*root))
        ReportExportMessage(kTwoColumnNameBox, MB_ICONINFORMATION);
    waiter.BeginWaitCursor();
    const BOOL started = application.CreateDispatch(target.progId);
    waiter.EndWaitCursor();
    if (!started) {
        ReportExportMessage(target.cannotStart, MB_ICONWARNING);
        return 0;
    }
    return 1;
}

// The progress dialog's bar as the writer moves it.
class CProgressBarAdapter : public CWordExportProgress {
public:
    explicit CProgressBarAdapter(CConvertProgressDlg& dialog) : m_dialog(dialog) {}
    void SetRange(int high) override { m_dialog.GetProgress().SetRange(0, high); }
    void SetPosition(int position) override
    {
        m_dialog.GetProgress().SetPos(position);
        m_dialog.UpdateWindow();
    }

private:
    CConvertProgressDlg& m_dialog;
};

// Opens the document with the desktop's program for it, when there is one:
// xdg-open with the path as its one argument, never through a shell.
void OpenWithDesktop(const std::string& pathUtf8)
{
    const char* const program = "xdg-open";
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(pathUtf8.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0) {
        // Reaped when it ends, without waiting for it here.
        signal(SIGCHLD, SIG_IGN);
    }
}

} // namespace

void (*CTovikDoc::s_pfnShowExportedDocument)(const std::string& pathUtf8) = OpenWithDesktop;

void CTovikDoc::LayOutForExport()
{
    for (int i = 0; i < GetViewCount(); ++i) {
        if (auto* view = dynamic_cast<CTovikView*>(GetView(i))) {
            // The writers read the page of every paragraph: nothing may wait.
            view->LayoutDocument();
            view->PlaceDeferredNodes();
            return;
        }
    }
}

int CTovikDoc::ExportWord(const char* path)
{
    if (!WorkFolderCanBeMade(kExitWordNotWritten))
        return 0;
    // 1.
    CConvertProgressDlg progress(AfxGetMainWnd());
    progress.SetWindowText(DocExportAppTitle());
    progress.SetMessage(kWord.converting);
    progress.ShowWindow(SW_SHOWNOACTIVATE);
    // 2, 3.
    COleDispatchDriver started;
    CEditPrint* root = GetPrint();
    if (!StartWordProcessor(kWord, root, *this, started))
        return 0;
    CTovikApp* app = GetTovikApp();
    const bool quit = app && (app->m_nRunMode & kRunModeQuitBit) != 0;
    const VARIANT missing = VariantMissing();
    CWordApplication word(started.DetachDispatch());
    BeginWaitCursor();
    int result = 0;
    try {
        // 4.
        word.SetVisible(FALSE);
        CWordDocuments documents(word.GetDocuments());
        CWordDocument document(documents.Add(missing, missing));
        // 5. The writer reads the layout (boxes, widths): lay out first.
        LayOutForExport();
        CProgressBarAdapter bar(progress);
        CWordDocumentWriter writer(*root, document.m_lpDispatch, &bar);
        writer.ExportToWord();
        for (const CString& message : writer.GetMessages())
            ReportExportMessage(message, MB_ICONWARNING);
        // 6.
        const std::string target = AnsiToUtf8(path ? path : "");
        try {
            document.SaveAs(VariantString(Utf8ToUtf16(target)), missing, missing, missing, missing, missing, missing,
                            missing, missing, missing, missing);
            result = 1;
        } catch (const COleDispatchException& e) {
            if (app)
                app->m_nExitCode = kExitWordNotWritten;
            ReportExportMessage(e.m_strDescription, MB_ICONWARNING);
        } catch (...) {
            if (app)
                app->m_nExitCode = kExitWordNotWritten;
        }
        if (result && writer.GetSkippedCount() > 0)
            ReportPartsLeftOut(writer.GetPartsLeftOut(), target, kIncompleteDocument);
        if (result && (writer.GetSkippedCount() > 0 || !writer.GetMessages().empty() || LeftOutBeforeWriting(*root)))
            NotePartsLeftOut(kExitWordPartsLeftOut);
        // 7.
        if (result && !quit) {
            word.SetVisible(TRUE);
            word.SetWindowState(1);
            if (s_pfnShowExportedDocument)
                s_pfnShowExportedDocument(target);
        }
    } catch (...) {
        // The document was not written or not saved; the exit code is left.
        result = 0;
    }
    // 8.
    if (quit) {
        try {
            word.Quit(missing, missing, missing);
        } catch (...) {
        }
    }
    // 9.
    EndWaitCursor();
    progress.DestroyWindow();
    return result;
}

namespace {

const char16_t* const kKeyAssignmentOption = u"JW型ｷｰ割付";

// Ichitaro's key-assignment option is switched off while the worksheet is
// written and put back on every way out of the export, failures included.
class CKeyAssignmentOff {
public:
    explicit CKeyAssignmentOff(CTaroLibrary& library) : m_library(library)
    {
        try {
            CTaroOptionEnvironment environment(Environment());
            const VARIANT value = environment.GetItem(VariantString(kKeyAssignmentOption));
            LONG saved = 0;
            VariantToLong(value, saved);
            m_saved = saved;
            if (m_saved != 0) {
                environment.SetItem(VariantString(kKeyAssignmentOption), VariantLong(0));
                m_library.OptionEnvironment(VariantDispatch(environment.m_lpDispatch));
            }
        } catch (...) {
            // The export goes on with the option as it is.
        }
    }
    ~CKeyAssignmentOff()
    {
        if (m_saved == 0)
            return;
        try {
            CTaroOptionEnvironment environment(Environment());
            environment.SetItem(VariantString(kKeyAssignmentOption), VariantLong(m_saved));
            m_library.OptionEnvironment(VariantDispatch(environment.m_lpDispatch));
        } catch (...) {
        }
    }
    CKeyAssignmentOff(const CKeyAssignmentOff&) = delete;
    CKeyAssignmentOff& operator=(const CKeyAssignmentOff&) = delete;

private:
    LPDISPATCH Environment()
    {
        VARIANT value = m_library.GetOptionEnvironment();
        if (value.vt != VT_DISPATCH || !value.pdispVal)
            throw COleException(static_cast<SCODE>(0x80020005u));
        value.pdispVal->AddRef();
        return value.pdispVal;
    }

    CTaroLibrary& m_library;
    LONG m_saved = 0;
};

// Ichitaro's warnings come back on however the export ends (unless the
// conversion quits Ichitaro anyway).
struct CWarningsRestored {
    CTaroLibrary& library;
    bool restore;
    ~CWarningsRestored() { Restore(); }
    void Restore()
    {
        if (!restore)
            return;
        restore = false;
        try {
            library.WarningMode(true);
        } catch (...) {
        }
    }
};

} // namespace

int CTovikDoc::ExportTaro(const char* path)
{
    if (!WorkFolderCanBeMade(kExitTaroNotWritten))
        return 0;
    // 1.
    CConvertProgressDlg progress(AfxGetMainWnd());
    progress.SetWindowText(DocExportAppTitle());
    progress.SetMessage(kTaro.converting);
    progress.ShowWindow(SW_SHOWNOACTIVATE);
    // 2, 3.
    COleDispatchDriver started;
    CEditPrint* root = GetPrint();
    if (!StartWordProcessor(kTaro, root, *this, started))
        return 0;
    CTovikApp* app = GetTovikApp();
    const bool quit = app && (app->m_nRunMode & kRunModeQuitBit) != 0;
    CTaroApplication taro(started.DetachDispatch());
    BeginWaitCursor();
    int result = 0;
    try {
        // 4.
        taro.SetVisible(FALSE);
        CTaroLibrary library(taro.GetTaroLibrary());
        library.WarningMode(false);
        CWarningsRestored warnings{library, !quit};
        library.NewDocument();
        taro.SetVisible(FALSE);
        std::vector<PartLeftOut> leftOut;
        std::vector<CString> messages;
        const std::string target = AnsiToUtf8(path ? path : "");
        {
            // 5, 8: the option is back before anything is shown.
            CKeyAssignmentOff keys(library);
            // 6. The writer reads the layout (boxes, widths): lay out first.
            LayOutForExport();
            CProgressBarAdapter bar(progress);
            CTaroDocumentWriter writer(*root, library.m_lpDispatch, &bar);
            writer.ExportToTaro();
            leftOut = writer.GetPartsLeftOut();
            messages = writer.GetMessages();
            // 7.
            try {
                library.SaveDocument(VariantString(Utf8ToUtf16(target)));
                result = 1;
            } catch (const COleDispatchException& e) {
                if (app)
                    app->m_nExitCode = kExitTaroNotWritten;
                ReportExportMessage(e.m_strDescription, MB_ICONWARNING);
            } catch (...) {
                if (app)
                    app->m_nExitCode = kExitTaroNotWritten;
            }
        }
        for (const CString& message : messages)
            ReportExportMessage(message, MB_ICONWARNING);
        if (result && !leftOut.empty())
            ReportPartsLeftOut(leftOut, target, kIncompleteTaroDocument);
        if (result && (!leftOut.empty() || !messages.empty() || LeftOutBeforeWriting(*root)))
            NotePartsLeftOut(kExitTaroPartsLeftOut);
        // 9.
        if (result && !quit) {
            warnings.Restore();
            taro.SetVisible(TRUE);
            taro.SetWindowState(1);
            if (s_pfnShowExportedDocument)
                s_pfnShowExportedDocument(target);
        }
    } catch (...) {
        // The document was not written or not saved; the exit code is left.
        result = 0;
    }
    // 10.
    if (quit) {
        try {
            taro.Quit(VariantLong(3));
        } catch (...) {
        }
    }
    // 11.
    EndWaitCursor();
    progress.DestroyWindow();
    return result;
}
