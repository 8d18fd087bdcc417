#include "search/wizard/RukoSDlg.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "search/PathManager.h"
#include "search/RandomSelection.h"
#include "search/ResearchInfo.h"
#include "search/SQLStatementProcessor.h"
#include "search/SearchInfo.h"
#include "search/WizardDataStorage.h"
#include "search/preview/CMDlgPreview.h"
#include "search/printgen/EditorHandOver.h"
#include "search/printgen/PrintDataGenerator.h"
#include "search/printgen/QvpFormatManager.h"
#include "search/wizard/AboutDlg.h"
#include "search/wizard/DlgSelectBook.h"
#include "search/wizard/DlgSelectDaimonAuto.h"
#include "search/wizard/DlgSelectJoken.h"
#include "search/wizard/DlgSelectOutput.h"
#include "search/wizard/DlgSelectShomonAuto.h"
#include "search/wizard/DlgSelectDaimonManual.h"
#include "search/wizard/DlgSelectShomonManual.h"
#include "search/wizard/RukoResourceIds.h"
#include "search/wizard/SplashWindow.h"
#include "search/wizard/WizardBars.h"

#include <iterator>

using vako::ui::ShowMessageBox;

using namespace ruko;

CRukoSDlg* CRukoSDlg::GetInstance(CWnd* parent)
{
    if (!s_instance)
        s_instance = new CRukoSDlg(parent);
    return s_instance;
}

void CRukoSDlg::Release()
{
    delete s_instance;
    s_instance = nullptr;
}

CRukoSDlg::CRukoSDlg(CWnd* parent) : CMainDlgBase(IDD_MAIN, parent) {}

CRukoSDlg::~CRukoSDlg()
{
    if (s_instance == this)
        s_instance = nullptr;
    // The processor keeps the pages' storages until the next run registers
    // its own: they go with the pages now.
    if (CSQLStatementProcessor* processor = CSQLStatementProcessor::Existing())
        processor->ClearStorages();
}

BOOL CRukoSDlg::OnInitDialog()
{
    BeginWaitCursor();
    CMDlgSplash splash;
    splash.Create(this);
    ConnectPrintGenerator();
    const BOOL result = CMainDlgBase::OnInitDialog();
    splash.DestroyWindow();
    EndWaitCursor();
    return result;
}

void CRukoSDlg::CreateChildren()
{
    m_creationMode = 0;
    // The preview dialog's storage is registered with the pages'.
    CreatePreviewDialog();
    CMainDlgBase::CreateChildren();
    // The format adapter of the simple mode reads this run's pages.
    SetCreationMode(0);
}

CSelectDlgBase* CRukoSDlg::CreatePage(int number)
{
    switch (number) {
    case 0: return CDlgSelectBook::GetInstance(this);
    case 1: return CDlgSelectJoken::GetInstance(this);
    case 2: return CDlgSelectDaimonAuto::GetInstance(this);
    case 3: return CDlgSelectShomonAuto::GetInstance(this);
    case 4: return CDlgSelectOutput::GetInstance(this);
    case 5: return CDlgSelectDaimonManual::GetInstance(this);
    case 6: return CDlgSelectShomonManual::GetInstance(this);
    default: return nullptr;
    }
}

CWizardDlgBase* CRukoSDlg::CreateBar(int number)
{
    switch (number) {
    case 0: return CDlgWizardNavi::GetInstance(this);
    case 1: return CDlgWizardBottom::GetInstance(this);
    default: return nullptr;
    }
}

void CRukoSDlg::RegisterStorages()
{
    // Every run registers its own pages' storages with its new processor.
    CSQLStatementProcessor* processor = CSQLStatementProcessor::GetInstance();
    processor->ClearStorages();
    for (CSelectDlgBase* page : m_pages)
        processor->RegisterStorage(page->GetStorage());
    // The preview prints' questions.
    if (m_preview)
        processor->RegisterStorage(m_preview->GetStorage());
}

int CRukoSDlg::StepToPage(int step)
{
    if (m_creationMode == 1 && (step == 2 || step == 3))
        return step + 3;
    return step;
}

int CRukoSDlg::PageToStep(int page) { return page == 5 || page == 6 ? page - 3 : page; }

void CRukoSDlg::SetCreationMode(int mode)
{
    m_creationMode = mode;
    QvpFormatManager* formats = QvpFormatManager::Existing();
    if (!formats || (mode != 0 && mode != 1))
        return;
    auto* subAuto = GetPage(3) ? dynamic_cast<CWDSSelectShomonAuto*>(GetPage(3)->GetStorage()) : nullptr;
    auto* subManual = GetPage(6) ? dynamic_cast<CWDSSelectShomonManual*>(GetPage(6)->GetStorage()) : nullptr;
    auto* mainManual = GetPage(5) ? dynamic_cast<CWDSSelectDaimon*>(GetPage(5)->GetStorage()) : nullptr;
    if (mode == 0)
        formats->SetAdapter(new WdsToFormatAdapterRukoA(subAuto));
    else
        formats->SetAdapter(new WdsToFormatAdapterRukoM(subManual, mainManual));
}

void CRukoSDlg::GoToStep(int step)
{
    CMainDlgBase::GoToStep(step);
    if (step == 4) {
        if (QvpFormatManager* formats = QvpFormatManager::Existing())
            formats->RefreshFromWizard();
    }
}

int CRukoSDlg::ConfirmBookChange()
{
    if (IsResearch()) {
        ShowMessageBox("再検索時は書籍を変更できません。\n", vako::ui::LoadResourceString(IDS_PRODUCT),
                       MB_ICONINFORMATION);
        return 0;
    }
    CSelectDlgBase* conditions = GetPage(1);
    auto* storage = conditions ? dynamic_cast<CWDSSelectJoken*>(conditions->GetStorage()) : nullptr;
    if (storage && storage->HasSettings()) {
        if (AskBookChange() != IDOK)
            return 0;
        ResetAfterBookChange();
    }
    return 1;
}

int CRukoSDlg::AskBookChange()
{
    return ShowMessageBox("書籍の選択を変更すると，次画面以降の設定が失われます。\n操作を続行しますか？",
                          vako::ui::LoadResourceString(IDS_PRODUCT), MB_OKCANCEL | MB_ICONEXCLAMATION);
}

void CRukoSDlg::ResetAfterBookChange()
{
    for (int number = 1; number <= 6; ++number) {
        if (CSelectDlgBase* page = GetPage(number); page && page->GetStorage())
            page->GetStorage()->Clear();
        if (number < int(m_pageComplete.size()))
            m_pageComplete[size_t(number)] = 0;
    }
    // The output page reads its storage once; show the cleared choices.
    CDlgSelectOutput::ReloadOnNextEntry();
    if (m_pageComplete.size() > 4)
        m_pageComplete[4] = 1;
}

int CRukoSDlg::GetOutputKind()
{
    if (IsResearch())
        return 0;
    auto* storage = dynamic_cast<CWDSSelectOutput*>(GetPage(4) ? GetPage(4)->GetStorage() : nullptr);
    return storage ? storage->GetOutputKind() : 0;
}

int CRukoSDlg::IsKeepOpen()
{
    if (IsResearch())
        return 0;
    auto* storage = dynamic_cast<CWDSSelectOutput*>(GetPage(4) ? GetPage(4)->GetStorage() : nullptr);
    return storage ? storage->GetKeepSearchScreen() : 0;
}

BOOL CRukoSDlg::GeneratePrintData(CString& path, BOOL preview, BOOL conversion)
{
    CPrintDataGenerator* generator = CPrintDataGenerator::GetInstance();
    generator->SetPreviewMode(preview);
    generator->SetConversionMode(conversion);
    // A temporary file that cannot be made or written is said here and the
    // wizard stays open: nothing may leave through the window system's
    // event handling, which cannot carry it and ends the process.
    try {
        return generator->Generate(path);
    } catch (const PathManagerException& e) {
        e.ShowMessage();
    } catch (const CFileException& e) {
        CString text = PathManagerException(PathManagerException::kTempFileNotCreated).GetText();
        text += ("\n\n" + Utf8ToAnsiPath(e.m_strFileName)).c_str();
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    }
    return FALSE;
}

void CRukoSDlg::DeleteTempFiles()
{
    if (CPathManager* paths = CPathManager::Existing())
        paths->DeleteTempFiles();
}

int CRukoSDlg::OutputOnePrint()
{
    CString path;
    if (!GeneratePrintData(path, FALSE, FALSE)) {
        DeleteTempFiles();
        return 0;
    }
    if (IsResearch()) {
        SearchInfoWrapper::GetInstance()->SetResultPath(path);
        EndDialog(1);
        DeleteTempFiles();
        return 1;
    }
    const std::vector<std::string> sideFiles = CPrintDataGenerator::GetInstance()->CopiedSideFiles();
    if (!HandPrintToEditor(GetEditorProgramPath(), path, sideFiles)) {
        ShowMessage(kEditorStartFailedText);
        return 0;
    }
    DeleteTempFiles();
    return 1;
}

int CRukoSDlg::OutputToEditor()
{
    if (!IsSimpleMode()) {
        if (!OutputOnePrint())
            return 0;
        CMainDlgBase::CloseAfterOutput();
        return 1;
    }
    auto* counts = dynamic_cast<CWDSSelectShomonAuto*>(GetPage(3) ? GetPage(3)->GetStorage() : nullptr);
    CAutoQListGenerator* lists = CAutoQListGenerator::GetInstance();
    if (!counts || !lists->Prepare())
        return 0;
    // A re-search hands back one print.
    const int patterns = IsResearch() ? 1 : counts->GetPatternCount();
    for (int pattern = 0; pattern < patterns; ++pattern) {
        if (lists->NextPattern() == -1) {
            ShowNotEnoughQuestions();
            return 0;
        }
        if (!OutputOnePrint())
            return 0;
    }
    CMainDlgBase::CloseAfterOutput();
    return 1;
}

void CRukoSDlg::ShowNotEnoughQuestions()
{
    ShowMessage("問題重複チェックの結果，プリントデータを作成するのに十分な問題がありません。");
}

void CRukoSDlg::RestoreFromResearchInfo()
{
    SearchInfoWrapper* info = SearchInfoWrapper::GetInstance();
    std::vector<CWizardDataStorageBase*> storages;
    for (CSelectDlgBase* page : m_pages)
        storages.push_back(page->GetStorage());
    CResearchProcessor(*info).RestoreFrom(storages, info->GetText2());
    // The book and the conditions come from the print; the wizard opens on
    // the sub-question step.
    for (int number : {0, 1}) {
        if (number < int(m_pageComplete.size()))
            m_pageComplete[size_t(number)] = 1;
    }
    // The formats page shows the print's formats and says whether the
    // sub-question step can be left.
    if (CSelectDlgBase* formats = GetPage(5))
        formats->LoadFromStorage();
    // Detailed mode through its setter, which gives the format manager the
    // adapter that reads the restored selection: without it the new print
    // would show every part of every question.
    SetCreationMode(1);
    GoToStep(3);
}

void CRukoSDlg::WriteResearchInfo(CFile& file)
{
    std::vector<CWizardDataStorageBase*> storages;
    for (CSelectDlgBase* page : m_pages)
        storages.push_back(page->GetStorage());
    CResearchProcessor(*SearchInfoWrapper::GetInstance()).WriteTo(storages, file);
}

void CRukoSDlg::ConnectPrintGenerator()
{
    CPrintDataGenerator* generator = CPrintDataGenerator::GetInstance();
    // Through the run's dialog, whichever is alive when a print is written.
    generator->SetSearchInfoWriter([](CFile& file) {
        if (CRukoSDlg* dialog = CRukoSDlg::Existing())
            dialog->WriteResearchInfo(file);
    });
    generator->SetPreviousPrint(IsResearch() ? SearchInfoWrapper::GetInstance()->GetText3() : CString());
}

std::unique_ptr<CDialog> CRukoSDlg::CreateAboutDialog() { return std::make_unique<CAboutDlg>(this); }

UINT CRukoSDlg::GetIconId() { return IDI_RUKO; }
UINT CRukoSDlg::GetAboutCommandId() { return IDM_ABOUTBOX; }
UINT CRukoSDlg::GetAboutMenuTextId() { return IDS_ABOUT_MENU; }
UINT CRukoSDlg::GetTitleTextId() { return IDS_PRODUCT; }
UINT CRukoSDlg::GetSubtitleTextId() { return IDS_SUBJECT; }

CString CRukoSDlg::GetHelpPage()
{
    // Pages in order: textbook, conditions, formats and counts (simple
    // mode), output, formats and sub-questions (detailed mode).
    static const char* const kPages[] = {"wizard-textbook.html", "wizard-conditions.html", "wizard-simple.html",
        "wizard-simple.html", "wizard-output.html", "wizard-detailed.html", "wizard-detailed.html"};
    const int page = GetCurrentPage();
    if (IsResearch() && page != 4)
        return "research.html";
    return page >= 0 && page < int(std::size(kPages)) ? kPages[page] : "index.html";
}
