#include "platform/ui/CWinApp.h"

#include "platform/CodePage.h"
#include "platform/PathParts.h"
#include "platform/SettingsFile.h"
#include "platform/WindowSystem.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/PrintSystem.h"
#include "platform/ui/QtWndWidget.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinUser.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

CWinApp* g_app = nullptr;

// Watches the event loop: after a burst of input, posted calls or window
// changes, the application's idle work runs once, when the queue is empty.
class CIdleWatcher : public QObject {
public:
    explicit CIdleWatcher(CWinApp* app) : m_app(app)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            long count = 0;
            while (m_app->OnIdle(count))
                ++count;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::Show:
        case QEvent::MetaCall:
        case QEvent::Drop:
        case QEvent::InputMethod:
            if (!m_timer.isActive())
                m_timer.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CWinApp* m_app;
    QTimer m_timer;
};

// Profile names use "\" between a section and its sub-sections, as the
// registry does; the settings file keeps them as groups.
QString Key(LPCSTR section, LPCSTR entry)
{
    QString key = vako::ui::FromAnsi(section);
    key.replace('\\', '/');
    return key + '/' + vako::ui::FromAnsi(entry);
}

struct PaperEntry {
    short code;
    QPageSize::PageSizeId id;
};
const PaperEntry kPapers[] = {
    {DMPAPER_LETTER, QPageSize::Letter}, {DMPAPER_A3, QPageSize::A3}, {DMPAPER_A4, QPageSize::A4},
    {DMPAPER_A5, QPageSize::A5},         {DMPAPER_B4, QPageSize::JisB4}, {DMPAPER_B5, QPageSize::JisB5},
};

} // namespace

struct CWinApp::Impl {
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<CIdleWatcher> idle;
};

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

CWinApp::CWinApp(LPCSTR appName) : m_impl(std::make_unique<Impl>())
{
    g_app = this;
    m_strAppName = appName ? appName : "";
    m_pszAppName = m_strAppName;
    vako::ui::SetAfxMessageBoxCaption(m_strAppName.str());
    MapCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    MapCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    MapCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    MapCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, [this](UINT id) { OnOpenRecentFile(id); });
    MapUpdate(ID_FILE_MRU_FILE1, [this](CCmdUI* cmdUI) {
        if (m_pRecentFileList)
            m_pRecentFileList->UpdateMenu(cmdUI);
        else
            cmdUI->Enable(FALSE);
    });
    MapCommand(ID_HELP_INDEX, [this] { WinHelp(0, HELP_INDEX); });
    MapCommand(ID_DEFAULT_HELP, [this] { WinHelp(0, HELP_INDEX); });
    MapCommand(ID_HELP_FINDER, [this] { WinHelp(0, HELP_FINDER); });
    MapCommand(ID_HELP_USING, [this] { WinHelp(0, HELP_HELPONHELP); });
    MapCommand(ID_HELP, [this] { WinHelp(0, HELP_CONTEXT); });
    MapCommand(ID_CONTEXT_HELP, [this] { WinHelp(0, HELP_CONTEXT); });
}

CWinApp::~CWinApp()
{
    m_templates.clear();
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetArguments(int argc, char** argv)
{
    m_arguments.assign(argv, argv + argc);
}

std::string CWinApp::GetProgramPath() const
{
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length > 0)
        return std::string(buffer, size_t(length));
    return m_arguments.empty() ? std::string() : m_arguments.front();
}

int CWinApp::Run()
{
    vako::qt::EnsureWidgetApplication();
    m_impl->idle = std::make_unique<CIdleWatcher>(this);
    QCoreApplication::instance()->installEventFilter(m_impl->idle.get());
    // The first idle pass brings the new window's bars up to date.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    int code = QApplication::exec();
    AfxClearQuitPending();
    QCoreApplication::instance()->removeEventFilter(m_impl->idle.get());
    return code;
}

BOOL CWinApp::OnIdle(long count)
{
    if (count == 0) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
            frame->OnIdleUpdateCmdUI();
    }
    return FALSE;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    FlushProfile();
    // Windows waiting to be deleted go now.
    if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
    return m_nLoopExitCode;
}

// ---- profile -----------------------------------------------------------

void CWinApp::SetRegistryKey(LPCSTR key)
{
    m_strRegistryKey = key ? key : "";
    vako::qt::EnsureWidgetApplication();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString path = folder + '/' + vako::ui::FromAnsi(m_strRegistryKey) + '/' + vako::ui::FromAnsi(m_strAppName) + ".conf";
    // The toolkit's settings reader would wait on a FIFO there and read a
    // device without end: such a file is passed over (and said so), and
    // the run keeps the defaults without writing a profile.
    m_impl->settings.reset();
    if (vako::SettingsFileUsable(path.toStdString()))
        m_impl->settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

std::string CWinApp::GetProfilePath() const
{
    return m_impl->settings ? m_impl->settings->fileName().toStdString() : std::string();
}

void CWinApp::FlushProfile()
{
    if (m_impl->settings)
        m_impl->settings->sync();
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    if (!m_impl->settings)
        return UINT(defaultValue);
    bool ok = false;
    int value = m_impl->settings->value(Key(section, entry)).toInt(&ok);
    return UINT(ok ? value : defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    if (!m_impl->settings)
        return FALSE;
    m_impl->settings->setValue(Key(section, entry), value);
    return TRUE;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    QVariant value = m_impl->settings ? m_impl->settings->value(Key(section, entry)) : QVariant();
    if (!value.isValid())
        return CString(defaultValue ? defaultValue : "");
    return vako::ui::ToAnsi(value.toString());
}

CString CWinApp::GetProfilePath(LPCSTR section, LPCSTR entry)
{
    QVariant value = m_impl->settings ? m_impl->settings->value(Key(section, entry)) : QVariant();
    return value.isValid() ? vako::ui::ToAnsiPath(value.toString()) : CString();
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    if (!m_impl->settings)
        return FALSE;
    if (!entry)
        m_impl->settings->remove(Key(section, "").chopped(1));
    else if (!value)
        m_impl->settings->remove(Key(section, entry));
    else
        m_impl->settings->setValue(Key(section, entry), vako::ui::FromAnsi(value));
    return TRUE;
}

BOOL CWinApp::GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>& data)
{
    data.clear();
    QVariant value = m_impl->settings ? m_impl->settings->value(Key(section, entry)) : QVariant();
    if (!value.isValid() || value.typeId() != QMetaType::QByteArray)
        return FALSE;
    QByteArray bytes = value.toByteArray();
    data.assign(bytes.begin(), bytes.end());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT size)
{
    if (!m_impl->settings)
        return FALSE;
    m_impl->settings->setValue(Key(section, entry), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return TRUE;
}

void CWinApp::LoadStdProfileSettings(UINT maxRecentFiles)
{
    if (maxRecentFiles == 0)
        return;
    m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, int(maxRecentFiles));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

// ---- documents -----------------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* documentTemplate) { m_templates.emplace_back(documentTemplate); }

CDocTemplate* CWinApp::GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front().get(); }

CDocument* CWinApp::OpenDocumentFile(LPCSTR typed)
{
    // A document is known by its full path: the recent-file list, its side
    // files and its saves still find it once the current folder is another.
    const std::string full = typed ? FullPathOf(typed) : std::string();
    LPCSTR path = typed ? full.c_str() : nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (auto& candidate : m_templates) {
        CDocument* open = nullptr;
        CDocTemplate::Confidence match = candidate->MatchDocType(path, open);
        if (match > bestMatch) {
            bestMatch = match;
            best = candidate.get();
        }
    }
    return best ? best->OpenDocumentFile(path) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCSTR path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (size_t i = 1; i < m_arguments.size(); ++i) {
        // Arguments are mostly paths: each keeps every character.
        std::string argument = Utf8ToAnsiPath(m_arguments[i]);
        const bool dashed = argument.size() > 1 && argument[0] == '-' && argument.find('/', 1) == std::string::npos;
        const bool slashed = argument.size() > 1 && argument[0] == '/' && IsCommandLineSwitch(argument.c_str() + 1);
        BOOL flag = dashed || slashed;
        if (flag)
            argument.erase(0, 1);
        info.ParseParam(argument.c_str(), flag, i + 1 == m_arguments.size());
    }
    if (m_arguments.size() <= 1)
        info.ParseParam("", FALSE, TRUE);
}

BOOL CWinApp::IsCommandLineSwitch(const char* name) const
{
    static const char* const kFrameworkSwitches[] = {"pt", "p", "Unregister", "Unregserver", "dde", "Embedding",
                                                     "Automation"};
    for (const char* known : kFrameworkSwitches) {
        if (strcasecmp(name, known) == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) ? TRUE : FALSE;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // The print verb shows no window: it is started by the desktop or a
        // script, and nobody waits at a window for it.
        m_nCmdShow = SW_HIDE;
        if (!PrintFromShell(info))
            m_nLoopExitCode = kExitShellPrintFailed;
        return FALSE;
    case CCommandLineInfo::AppUnregister:
        return FALSE;
    default:
        return TRUE;
    }
}

BOOL CWinApp::ShowsWindows()
{
    CCommandLineInfo info;
    ParseCommandLine(info);
    return info.m_nShellCommand != CCommandLineInfo::FilePrint &&
           info.m_nShellCommand != CCommandLineInfo::FilePrintTo;
}

BOOL CWinApp::PrintFromShell(const CCommandLineInfo& info)
{
    const bool opened = OpenDocumentFile(info.m_strFileName) != nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    CView* view = frame ? frame->GetActiveView() : nullptr;
    vako::ui::PrintRefusal refusal = opened && view ? ChooseShellPrinter(info) : vako::ui::DocumentNotOpenedRefusal();
    if (refusal.IsEmpty() && view->PrintDocument(TRUE, refusal) <= 0 && refusal.IsEmpty())
        refusal = vako::ui::NoPagePrintedRefusal(GetPrinter()->printerName().toStdString());
    if (refusal.IsEmpty())
        return TRUE;
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name,
                 vako::ui::PrintRefusalLine(refusal, AnsiToUtf8(info.m_strFileName.str())).c_str());
    return FALSE;
}

vako::ui::PrintRefusal CWinApp::ChooseShellPrinter(const CCommandLineInfo& info)
{
    // Print-to without a name is a mistake in the command, not a wish for
    // the default printer: said before the print system is asked.
    std::string queue = AnsiToUtf8(info.m_strPrinterName.str());
    if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo && queue.empty())
        return vako::ui::NoPrinterNamedRefusal();
    // The toolkit's printer asks the print system again; one that does not
    // answer is asked once, not at every step.
    const vako::ui::PrintSystemGate gate;
    vako::ui::PrintRefusal refusal;
    if (info.m_nShellCommand != CCommandLineInfo::FilePrintTo) {
        // Without a default the toolkit would take the first queue by name.
        queue = vako::ui::DefaultPrintQueue(refusal);
        if (!refusal.IsEmpty())
            return refusal;
    }
    refusal = vako::ui::QueueRefusal(queue);
    if (!refusal.IsEmpty())
        return refusal;
    // The toolkit keeps its own printer when it does not know the name.
    QPrinter* printer = GetPrinter();
    const QString name = QString::fromStdString(queue);
    printer->setPrinterName(name);
    if (printer->outputFormat() != QPrinter::NativeFormat || printer->printerName() != name)
        return vako::ui::PrinterNotFoundRefusal(queue);
    return {};
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL open,
                               CDocTemplate* documentTemplate)
{
    CString filter;
    CString extension;
    if (documentTemplate) {
        CString name;
        if (documentTemplate->GetDocString(name, CDocTemplate::filterName) &&
            documentTemplate->GetDocString(extension, CDocTemplate::filterExt))
            filter = name + "|*" + extension + "|";
    }
    filter += vako::ui::LoadResourceString(AFX_IDS_ALLFILTER) + "|*.*||";
    const char* ext = extension.GetLength() > 1 ? extension.str().c_str() + 1 : nullptr;
    CFileDialog dialog(open, ext, fileName, flags | (open ? 0 : OFN_OVERWRITEPROMPT), filter);
    dialog.m_request.title = vako::ui::LoadResourceString(titleId).str();
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

BOOL CWinApp::SaveAllModified()
{
    for (auto& documentTemplate : m_templates) {
        CDocument* document = documentTemplate->GetOnlyDocument();
        if (document && !document->SaveModified())
            return FALSE;
    }
    return TRUE;
}

// ---- commands ------------------------------------------------------------

void CWinApp::OnFileNew()
{
    if (CDocTemplate* documentTemplate = GetFirstDocTemplate())
        documentTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString fileName;
    if (!DoPromptFileName(fileName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    OpenDocumentFile(fileName);
}

BOOL CWinApp::OnOpenRecentFile(UINT id)
{
    int index = int(id - ID_FILE_MRU_FILE1);
    if (!m_pRecentFileList || index < 0 || index >= m_pRecentFileList->GetSize())
        return FALSE;
    CString path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::OnFilePrintSetup()
{
    const vako::ui::PrintSystemGate gate;
    vako::ui::ExecPageSetupDialog(GetPrinter(), m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->PostMessage(WM_CLOSE, 0, 0);
    else
        AfxPostQuitMessage(0);
}

void CWinApp::WinHelp(DWORD, UINT) {}

QPrinter* CWinApp::GetPrinter()
{
    vako::qt::EnsureWidgetApplication();
    if (!m_impl->printer) {
        // The toolkit's printer asks the print system for its default.
        const vako::ui::PrintSystemGate gate;
        m_impl->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Where the default the user chose is gone, the toolkit takes the
        // first printer by name; the scheduler's own default is the one
        // meant for everyone.
        std::string schedulersDefault;
        if (!vako::ui::GoneDefaultRefusal(schedulersDefault).IsEmpty() && !schedulersDefault.empty())
            m_impl->printer->setPrinterName(QString::fromStdString(schedulersDefault));
    }
    return m_impl->printer.get();
}

void CWinApp::SetPrinterPaper(short paperSize, short orientation)
{
    QPrinter* printer = GetPrinter();
    for (const PaperEntry& paper : kPapers) {
        if (paper.code == paperSize)
            printer->setPageSize(QPageSize(paper.id));
    }
    printer->setPageOrientation(orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void CWinApp::GetPrinterPaper(short& paperSize, short& orientation)
{
    QPrinter* printer = GetPrinter();
    paperSize = 0;
    QPageSize::PageSizeId id = printer->pageLayout().pageSize().id();
    for (const PaperEntry& paper : kPapers) {
        if (paper.id == id)
            paperSize = paper.code;
    }
    orientation = printer->pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE
                                                                                 : DMORIENT_PORTRAIT;
}

// ---- command line ----------------------------------------------------------

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last)
{
    if (flag)
        ParseParamFlag(param);
    else if (param && *param)
        ParseParamNotFlag(param);
    ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(const char* param)
{
    if (strcasecmp(param, "pt") == 0) {
        m_nShellCommand = FilePrintTo;
    } else if (strcasecmp(param, "p") == 0) {
        m_nShellCommand = FilePrint;
    } else if (strcasecmp(param, "Unregister") == 0 || strcasecmp(param, "Unregserver") == 0) {
        m_nShellCommand = AppUnregister;
    } else if (strcasecmp(param, "dde") == 0) {
        m_nShellCommand = FileDDE;
    } else if (strcasecmp(param, "Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (strcasecmp(param, "Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const char* param)
{
    if (m_strFileName.IsEmpty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = param;
}

void CCommandLineInfo::ParseLast(BOOL last)
{
    if (last && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    if (last && (m_bRunEmbedded || m_bRunAutomated) && m_nShellCommand == FileNew)
        m_nShellCommand = FileNothing;
}

// ---- recent files ------------------------------------------------------------

CRecentFileList::CRecentFileList(UINT firstId, int maxCount) : m_nFirstId(firstId), m_nMaxSize(maxCount) {}

void CRecentFileList::Add(LPCSTR path)
{
    if (!path || !*path)
        return;
    CString entry(path);
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i] == entry) {
            m_files.erase(m_files.begin() + long(i));
            break;
        }
    }
    m_files.insert(m_files.begin(), entry);
    if (int(m_files.size()) > m_nMaxSize)
        m_files.resize(size_t(m_nMaxSize));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetSize())
        m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadList()
{
    m_files.clear();
    CWinApp* app = AfxGetApp();
    for (int i = 0; app && i < m_nMaxSize; ++i) {
        std::string entry = "File" + std::to_string(i + 1);
        CString path = app->GetProfilePath("Recent File List", entry.c_str());
        if (!path.IsEmpty())
            m_files.push_back(path);
    }
}

void CRecentFileList::WriteList() const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < m_nMaxSize; ++i) {
        std::string entry = "File" + std::to_string(i + 1);
        app->WriteProfileString("Recent File List", entry.c_str(), i < GetSize() ? m_files[size_t(i)].str().c_str() : nullptr);
    }
}

void CRecentFileList::UpdateMenu(CCmdUI* cmdUI)
{
    CMenu* menu = cmdUI->m_pMenu;
    if (!menu) {
        cmdUI->Enable(GetSize() > 0);
        return;
    }
    if (m_originalText.empty()) {
        CString text;
        menu->GetMenuString(cmdUI->m_nIndex, text, MF_BYPOSITION);
        m_originalText = text.str();
    }
    // Take out the entries shown before, then show the list in their place.
    for (int i = 0; i < m_nMaxSize; ++i)
        menu->DeleteMenu(m_nFirstId + UINT(i), MF_BYCOMMAND);
    if (GetSize() == 0) {
        menu->InsertMenu(cmdUI->m_nIndex, MF_BYPOSITION | MF_GRAYED, m_nFirstId, m_originalText.c_str());
        return;
    }
    for (int i = 0; i < GetSize(); ++i) {
        std::string text = "&" + std::to_string(i + 1) + " " + m_files[size_t(i)].str();
        menu->InsertMenu(cmdUI->m_nIndex + UINT(i), MF_BYPOSITION, m_nFirstId + UINT(i), text.c_str());
    }
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    app->SetArguments(argc, argv);
    if (app->ShowsWindows() && !vako::RequireDisplay())
        return vako::kExitNoDisplay;
    vako::qt::EnsureWidgetApplication();
    vako::qt::InstallScreenDC();
    // Pictures of print files and of the clipboard are read and written
    // through the toolkit's image readers and writers.
    vako::qt::InstallPictureCodec();
    vako::ui::RegisterFrameworkStrings();
    if (app->InitInstance())
        app->m_nLoopExitCode = app->Run();
    return app->ExitInstance();
}
