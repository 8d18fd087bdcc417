// The Word and Ichitaro export commands and drivers: the output file is
// chosen and checked, the progress dialog shown and the word processor
// started through automation. No word processor can be started on this
// system, so every export ends with its "cannot start" message.
#include "editor/CTovikDoc.h"

#include "editor/CTovikApp.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CConvertProgressDlg.h"
#include "model/CEditPrint.h"
#include "platform/CodePage.h"
#include "platform/OleDispatch.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "printfile/CFileInUseDlg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

const WordProcessor kWord = {".doc",
                             "無題.doc",
                             "Word形式で保存",
                             "Wordファイル(*.doc)",
                             "Word.Application",
                             "ワードへ変換中です．．．\n\nしばらくお待ち下さい．．．",
                             "ワードが起動できません。"};
const WordProcessor kTaro = {".jtd",
                             "無題.jtd",
                             "一太郎形式で保存",
                             "一太郎ファイル(*.jtd)",
                             "JXW.Application",
                             "一太郎へ変換中です．．．\n\nしばらくお待ち下さい．．．",
                             "一太郎が起動できません。"};

CString AppTitle()
{
    CTovikApp* app = GetTovikApp();
    return app ? app->m_strAppTitle : CString();
}

// The file does not exist, or it can be opened for writing now.
bool CanWriteOutput(const CString& path)
{
    const std::string file = AnsiToUtf8(path.str());
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return errno == ENOENT;
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

bool AnyPageHasNameBox(const CEditPrint& root)
{
    for (LONG page = 1; page <= CEditPrint::kMaxPages; ++page) {
        if (root.GetPageNameBoxFlag(page))
            return true;
    }
    return false;
}

} // namespace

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
    if (root->GetEffectiveColumnCount() > 1 && AnyPageHasNameBox(*root))
        vako::ui::ShowMessageBox(kTwoColumnNameBox, AppTitle(), MB_OK | MB_ICONINFORMATION);
    // 3.
    CString name = DefaultExportName(target.extension);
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
        // 5, 6.
        for (;;) {
            if (CanWriteOutput(name)) {
                // 7. The result is not reported further.
                RunExportDriver(word, name);
                return;
            }
            CFileInUseDlg inUse(AfxGetMainWnd());
            inUse.m_strCaption = AppTitle();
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
    waiter.BeginWaitCursor();
    const BOOL started = application.CreateDispatch(target.progId);
    waiter.EndWaitCursor();
    if (!started) {
        vako::ui::ShowMessageBox(target.cannotStart, AppTitle(), MB_OK | MB_ICONWARNING);
        return 0;
    }
    return 1;
}

} // namespace

int CTovikDoc::ExportWord(const char* path)
{
    // 1.
    CConvertProgressDlg progress(AfxGetMainWnd());
    progress.SetWindowText(AppTitle());
    progress.SetMessage(kWord.converting);
    progress.ShowWindow(SW_SHOWNOACTIVATE);
    // 2, 3.
    COleDispatchDriver application;
    if (!StartWordProcessor(kWord, GetPrint(), *this, application))
        return 0;
    // No Word document writer exists on this system: nothing is saved.
    return 0;
}

int CTovikDoc::ExportTaro(const char* path)
{
    CConvertProgressDlg progress(AfxGetMainWnd());
    progress.SetWindowText(AppTitle());
    progress.SetMessage(kTaro.converting);
    progress.ShowWindow(SW_SHOWNOACTIVATE);
    COleDispatchDriver application;
    if (!StartWordProcessor(kTaro, GetPrint(), *this, application))
        return 0;
    // No Ichitaro document writer exists on this system: nothing is saved.
    return 0;
}
