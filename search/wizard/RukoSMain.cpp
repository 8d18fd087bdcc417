#include "search/wizard/RukoSMain.h"

#include "platform/Exceptions.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/xml/ComError.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "search/MdbController.h"
#include "search/PathManager.h"
#include "search/RandomSelection.h"
#include "search/ResearchInfo.h"
#include "search/SQLStatementProcessor.h"
#include "search/SearchInfo.h"
#include "search/UnRegManager.h"
#include "search/WordDuplicationChecker.h"
#include "search/printgen/PrintDataGenerator.h"
#include "search/printgen/QvpFormatManager.h"
#include "search/wizard/RukoResourceIds.h"
#include "search/wizard/RukoResources.h"
#include "search/wizard/RukoSDlg.h"
#include "search/wizard/SplashWindow.h"
#include "search/wizard/WizardFrame.h"

#include <cstring>
#include <stdexcept>
#include <system_error>

using vako::ui::ShowMessageBox;

namespace {

std::function<void(const char*)>& ReleaseObserver()
{
    static std::function<void(const char*)> observer;
    return observer;
}

template <class Service>
void ReleaseService(Service*& field, const char* name, void (*release)())
{
    if (!field)
        return;
    if (ReleaseObserver())
        ReleaseObserver()(name);
    release();
    field = nullptr;
}

// The wait cursor over the whole program while the services are made.
class CWaitCursorScope {
public:
    CWaitCursorScope() { m_target.BeginWaitCursor(); }
    ~CWaitCursorScope() { m_target.EndWaitCursor(); }

private:
    CCmdTarget m_target;
};

} // namespace

CRukoSMain::CRukoSMain() = default;

CRukoSMain::~CRukoSMain() { Fini(); }

void CRukoSMain::SetReleaseObserver(std::function<void(const char*)> observer)
{
    ReleaseObserver() = std::move(observer);
}

int CRukoSMain::Run(const void* input, SEARCH_PROC_OUTPUT* output, int mode)
{
    int result = 0;
    try {
        Init();
        InitSearchInfo(input, output, mode);
        m_formats->SetSearchInfo(m_searchInfo);
        m_formats->Init(m_searchInfo->IsResearch() ? 1 : 0, new WdsToFormatAdapterRukoA(nullptr),
                        m_searchInfo->GetText3().str().c_str());
        m_unregistered->Init();
        m_mainDialog = CRukoSDlg::GetInstance(nullptr);
        result = m_mainDialog->DoModal();
    } catch (const RPIException& e) {
        e.ShowMessage();
        result = 0;
    } catch (const PathManagerException& e) {
        e.ShowMessage();
        result = 0;
    } catch (const CWizardFatalError&) {
        // The user has been told; the caller's process goes on.
        result = 0;
    } catch (const CException& e) {
        const bool memory = dynamic_cast<const CMemoryException*>(&e) != nullptr;
        ShowMessageBox(memory ? "メモリが不足しています。" : "コマンドを実行できませんでした。",
                       vako::ui::LoadResourceString(ruko::IDS_PRODUCT), MB_OK);
        result = 0;
    } catch (const std::system_error& e) {
        // An error code captured where the call failed, never a stale one.
        ShowSystemError(e.code().value());
        ShowMessageBox("予期せぬエラーが発生しました。", vako::ui::LoadResourceString(ruko::IDS_PRODUCT), MB_ICONSTOP | MB_TOPMOST);
        result = 0;
    } catch (...) {
        ShowMessageBox("予期せぬエラーが発生しました。", vako::ui::LoadResourceString(ruko::IDS_PRODUCT), MB_ICONSTOP | MB_TOPMOST);
        result = 0;
    }
    Fini();
    return result;
}

void CRukoSMain::Init()
{
    CWaitCursorScope wait;
    m_splash = new CMDlgSplash;
    m_splash->Create(nullptr);
    m_pathManager = CPathManager::GetInstance();
    m_pathManager->Init();
    m_database = CMdbController::GetInstance();
    OpenDatabases();
    m_statements = CSQLStatementProcessor::GetInstance();
    m_printData = CPrintDataGenerator::GetInstance();
    m_searchInfo = SearchInfoWrapper::GetInstance();
    m_formats = QvpFormatManager::GetInstance();
    m_duplicates = CWordDuplicationChecker::GetInstance();
    m_questionLists = CAutoQListGenerator::GetInstance();
    m_unregistered = UnRegManager::GetInstance(m_searchInfo);
    m_splash->DestroyWindow();
    delete m_splash;
    m_splash = nullptr;
}

void CRukoSMain::OpenDatabases()
{
    try {
        if (!m_database->Open())
            throw std::runtime_error("the question databases cannot be opened");
    } catch (const ComError&) {
        // The controller has shown the engine's words for the bank it could
        // not open; a second, vaguer box would only confuse the teacher.
        throw CWizardFatalError();
    }
}

void CRukoSMain::InitSearchInfo(const void* input, SEARCH_PROC_OUTPUT* output, int mode)
{
    m_searchInfo->Init(input, output, mode);
}

void CRukoSMain::Fini()
{
    if (m_splash) {
        m_splash->DestroyWindow();
        delete m_splash;
        m_splash = nullptr;
    }
    ReleaseService(m_mainDialog, "main dialog", &CRukoSDlg::Release);
    ReleaseService(m_unregistered, "unregistered-question manager", &UnRegManager::Release);
    ReleaseService(m_questionLists, "automatic question-list generator", &CAutoQListGenerator::Release);
    ReleaseService(m_duplicates, "word-duplication checker", &CWordDuplicationChecker::Release);
    ReleaseService(m_formats, "print-format manager", &QvpFormatManager::Release);
    ReleaseService(m_searchInfo, "search information", &SearchInfoWrapper::Release);
    ReleaseService(m_printData, "print-data generator", &CPrintDataGenerator::Release);
    ReleaseService(m_statements, "SQL statement processor", &CSQLStatementProcessor::Release);
    ReleaseService(m_pathManager, "path manager", &CPathManager::Release);
    ReleaseService(m_database, "database controller", &CMdbController::Release);
}

void CRukoSMain::ShowSystemError(int code)
{
    ShowMessageBox(std::strerror(code), "Error", MB_OK | MB_ICONINFORMATION);
}

int RunSearchProc(const void* input, SEARCH_PROC_OUTPUT* output, int mode)
{
    static bool running = false;
    if (running)
        return 0;
    running = true;
    vako::ui::CResourceScope scope(ruko::RukoResourceModule());
    // The boxes the library shows carry the product's name, also those
    // shown without a caption of their own; the caller's come back after.
    const std::string callersCaption = vako::ui::AfxMessageBoxCaption();
    vako::ui::SetAfxMessageBoxCaption(vako::ui::LoadResourceString(ruko::IDS_PRODUCT).str());
    int result = 0;
    {
        CRukoSMain main;
        result = main.Run(input, output, mode);
    }
    vako::ui::SetAfxMessageBoxCaption(callersCaption);
    running = false;
    return result;
}
