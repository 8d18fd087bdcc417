#include "editor/CTovikApp.h"

#include "editor/CAboutDlg.h"
#include "editor/CMainFrame.h"
#include "editor/CTovikDoc.h"
#include "editor/CTovikDocTemplate.h"
#include "editor/CTovikView.h"
#include "editor/ShellRegistration.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CSplashDlg.h"
#include "model/CDrawingResources.h"
#include "model/SystemServices.h"
#include "officeexport/servers/taro/TaroServer.h"
#include "officeexport/servers/word/WordServer.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/HelpGuide.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtMessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

int g_nEdition = 0;
const UINT g_nPrinterChangedMessage = 0xC000;  // a registered message's range

namespace {

const char* const kAppTitle = "ソルヴァロ　英語 - 問題作成エディタ";
const char* const kResearchMissing = "再検索用ＤＬＬが見つかりません。";
const char* const kResearchNoEntry = "再検索用ＤＬＬ内にエントリポイントが見つかりません。";
const char* const kUnsupportedSystem = "アプリケーションは、このバージョンの Windows には対応していません。";
const char* const kFileNotFound = "ファイルが見つかりません。";
const char* const kHelpNotFound = "ヘルプが見つかりません。";
const char* const kUntitled = "無題";

std::string ProgramFolder(const std::string& programPath)
{
    return std::filesystem::path(programPath).parent_path().string();
}

} // namespace

CTovikApp* GetTovikApp() { return dynamic_cast<CTovikApp*>(AfxGetApp()); }

CTovikApp::CTovikApp() : CWinApp("Vako")
{
    g_nEdition = 101;
    m_strAppTitle = kAppTitle;
    m_strDefaultExt = CString(std::string(".qvb").substr(1));
    m_kasenDefaults.m_nKasenStyle = 1;
    m_kasenDefaults.SetLabelFaceName("ＭＳ Ｐ明朝");
    m_kasenDefaults.m_nKasenFontSize = 176;
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    MapCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, [this](UINT id) { OnOpenRecentFile(id); });
    MapCommand(ID_HELP_TOPICS, [this] { WinHelp(0, HELP_CONTEXT); });
    MapCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

CTovikApp::~CTovikApp() = default;

// ---- start-up ----------------------------------------------------------------

BOOL CTovikApp::InitInstance()
{
    // 1. The show command of the first frame.
    int showCommand = m_nCmdShow;
    // 2. Japan's time zone for the program's dates.
    setenv("TZ", "JST-9", 1);
    tzset();
    // 3.
    if (!CheckWindowsVersion()) {
        AfxMessageBox(kUnsupportedSystem, MB_OK);
        return FALSE;
    }
    // Private work folders that editors killed in a save or an export
    // left in the temporary folder go at every start.
    vako::RemoveAbandonedPrivateFolders();
    // 4.
    CTovikCommandLineInfo info(this);
    ParseCommandLine(info);
    bool converting = (m_nRunMode & (kRunModeWordBit | kRunModeTarouBit)) != 0;
    // 5. Message boxes: the toolkit's, except in the conversion modes and
    // the print verb, which show no window and report on standard error.
    if (!ShowsWindows())
        info.m_bShowSplash = FALSE;
    else
        vako::ui::InstallToolkitMessageBox();
    vako::editor::RegisterEditorResources();
    // The splash shows while the program starts; it goes on every way out.
    CSplashDlg splash;
    if (info.m_bShowSplash)
        splash.Create();
    // 6. Object linking and embedding does not exist here: nothing to start.
    // 7. The user guide: found from the program's folder when asked for;
    // F1 in a dialog opens it at the dialog's section.
    std::string folder = ProgramFolder(GetProgramPath());
    vako::ui::SetDialogHelp([](UINT templateId) {
        OpenGuidePage(DialogHelpPage(templateId));
        return true;
    });
    // 9. The re-search library, by its full path.
    switch (m_research.Load(folder + "/" + CResearchLibrary::FileName())) {
    case CResearchLibrary::Status::NotLoaded: AfxMessageBox(kResearchMissing, MB_OK); break;
    case CResearchLibrary::Status::NoEntryPoint: AfxMessageBox(kResearchNoEntry, MB_OK); break;
    case CResearchLibrary::Status::Loaded: break;
    }
    // 10.
    InitDrawingResources();
    // 11.
    SetRegistryKey("Korvane Belstraden");
    LoadStdProfileSettings(10);
    LoadSettings();
    if (m_bMaximized)
        showCommand = SW_SHOWMAXIMIZED;
    // 12.
    auto* documentTemplate = new CTovikDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTovikDoc),
                                                   RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CTovikView));
    documentTemplate->SetContainerInfo(IDR_CNTR_INPLACE);
    AddDocTemplate(documentTemplate);
    EnableShellOpen();
    RegisterPrintFileType(TRUE);
    // 13. The conversion modes never show the frame.
    m_nCmdShow = converting ? SW_HIDE : showCommand;
    if (!ProcessShellCommand(info)) {
        if (converting) {
            // The input could not be opened: the conversion failed.
            m_nExitCode = (m_nRunMode & kRunModeWordBit) ? kExitWordNotWritten : kExitTaroNotWritten;
            std::fprintf(stderr, "vako: %s could not be opened; nothing was converted\n",
                         AnsiToUtf8(info.m_strFileName.str()).c_str());
        }
        return FALSE;
    }
    // 14.
    if (m_nRunMode == kRunModeOpenTemporary)
        FinishTemporaryOpen();
    // 15. Both word processors are in-process servers.
    wordserver::RegisterWordServer();
    taroserver::RegisterTaroServer();
    m_bWordRegistered = IsAutomationServerRegistered(wordserver::kWordProgId) ? 1 : 0;
    m_bTaroRegistered = IsAutomationServerRegistered(taroserver::kTaroProgId) ? 1 : 0;
    // Other programs (the search library's output page) learn from the
    // settings which program serves the word processors.
    RecordServer(wordserver::kWordProgId, m_bWordRegistered);
    RecordServer(taroserver::kTaroProgId, m_bTaroRegistered);
    // 16.
    if (m_pMainWnd) {
        m_pMainWnd->ShowWindow(m_nCmdShow);
        m_pMainWnd->UpdateWindow();
        m_pMainWnd->DragAcceptFiles(TRUE);
        splash.DestroyWindow();
        // 17.
        if (m_nRunMode & kRunModeTarouBit)
            m_pMainWnd->PostMessage(WM_CONVERT_TAROU, 0, 0);
        else if (m_nRunMode & kRunModeWordBit)
            m_pMainWnd->PostMessage(WM_CONVERT_WORD, 0, 0);
    }
    return TRUE;
}

void CTovikApp::RecordServer(const char* progId, BOOL registered)
{
    // Only a change is written: an unchanged record would still rewrite and
    // flush the settings file (a locked, synced write) before the first paint.
    const char* const kAbsent = "\x01"; // no record (a stored path is never this)
    const std::string path = registered ? Utf8ToAnsiPath(GetProgramPath()) : std::string(kAbsent);
    if (GetProfileString(kServersSection, progId, kAbsent).str() == path)
        return;
    WriteProfileString(kServersSection, progId, registered ? path.c_str() : nullptr);
}

void CTovikApp::FinishTemporaryOpen()
{
    if (CDocTemplate* documentTemplate = GetFirstDocTemplate()) {
        if (CDocument* document = documentTemplate->GetOnlyDocument()) {
            document->m_strPathName.Empty();
            document->SetTitle(kUntitled);
            document->SetModifiedFlag(TRUE);
        }
    }
    m_nRunMode = kRunModeNone;
}

int CTovikApp::ExitInstance()
{
    m_research.Free();
    SaveSettings();
    int code = CWinApp::ExitInstance();
    return m_nExitCode != 0 ? m_nExitCode : code;
}

// ---- command line --------------------------------------------------------------

int CTovikApp::RunModeOfSwitch(const char* text)
{
    struct Switch {
        const char* text;
        int mode;
    };
    static const Switch switches[] = {{"k1", 1}, {"w", 2}, {"wq", 10}, {"t", 4}, {"tq", 12}};
    for (const Switch& s : switches) {
        if (std::strcmp(text, s.text) == 0)
            return s.mode;
    }
    return -1;
}

BOOL CTovikApp::IsCommandLineSwitch(const char* name) const
{
    return RunModeOfSwitch(name) >= 0 || CWinApp::IsCommandLineSwitch(name);
}

namespace {

// The run mode the switches choose, read without touching the application.
class CRunModeScan : public CCommandLineInfo {
public:
    void ParseParam(const char* param, BOOL flag, BOOL last) override
    {
        if (flag && CTovikApp::RunModeOfSwitch(param) >= 0)
            m_nMode = CTovikApp::RunModeOfSwitch(param);
        CCommandLineInfo::ParseParam(param, flag, last);
    }
    int m_nMode = kRunModeNone;
};

} // namespace

BOOL CTovikApp::ShowsWindows()
{
    CRunModeScan scan;
    ParseCommandLine(scan);
    return (scan.m_nMode & (kRunModeWordBit | kRunModeTarouBit)) == 0 && CWinApp::ShowsWindows();
}

void CTovikCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last)
{
    if (flag) {
        const int mode = CTovikApp::RunModeOfSwitch(param);
        if (mode >= 0)
            m_pApp->m_nRunMode = mode;
        m_pApp->m_nPlainArguments = 0;
    } else {
        if (m_pApp->m_nPlainArguments == 1) {
            if (m_pApp->m_nRunMode & kRunModeWordBit)
                m_pApp->m_strWordOutputPath = param;
            else if (m_pApp->m_nRunMode & kRunModeTarouBit)
                m_pApp->m_strTaroOutputPath = param;
        }
        ++m_pApp->m_nPlainArguments;
    }
    CCommandLineInfo::ParseParam(param, flag, last);
}

// ---- shell and help ----------------------------------------------------------------

BOOL CTovikApp::RegisterPrintFileType(BOOL)
{
    return RegisterPrintPackageType(DefaultShellRegistrationPaths(), GetProgramPath(),
                                    AnsiToUtf8(m_strAppTitle.str()))
               ? TRUE
               : FALSE;
}

void CTovikApp::OnAppAbout()
{
    CAboutDlg about(m_pMainWnd);
    about.DoModal();
}

void CTovikApp::WinHelp(DWORD, UINT command)
{
    // The contents and the keyword search start at the guide's front page;
    // the editor's help and F1 at the editor's page.
    OpenGuidePage(command == HELP_INDEX || command == HELP_FINDER ? "index.html" : "editor.html");
}

void CTovikApp::OpenGuidePage(const std::string& page)
{
    if (!vako::ui::OpenHelpPage(page))
        AfxMessageBox(kHelpNotFound, MB_OK);
}

std::string CTovikApp::DialogHelpPage(UINT templateId)
{
    return "editor-dialogs.html#dialog-" + std::to_string(templateId);
}

// ---- commands --------------------------------------------------------------------

void CTovikApp::OnFileOpen()
{
    CString filter = CString("プリントファイル(*.") + m_strDefaultExt + ")|*." + m_strDefaultExt + "|" +
                     vako::ui::LoadResourceString(AFX_IDS_ALLFILTER) + "|*.*||";
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST, filter);
    dialog.m_request.title = vako::ui::LoadResourceString(AFX_IDS_OPENFILE).str();
    if (dialog.DoModal() == IDOK)
        OpenDocumentFile(dialog.GetPathName());
}

BOOL CTovikApp::OnOpenRecentFile(UINT id)
{
    int index = int(id - ID_FILE_MRU_FILE1);
    if (!m_pRecentFileList || index < 0 || index >= m_pRecentFileList->GetSize())
        return FALSE;
    std::error_code error;
    if (std::filesystem::exists(AnsiToUtf8((*m_pRecentFileList)[index].str()), error))
        return CWinApp::OnOpenRecentFile(id);
    AfxMessageBox(kFileNotFound, MB_OK);
    m_pRecentFileList->Remove(index);
    return FALSE;
}
