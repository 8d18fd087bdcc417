#include "search/wizard/DlgSelectOutput.h"

#include "platform/ui/DataExchange.h"
#include "search/WizardDataStorage.h"
#include "search/printgen/ConvertEnableChecker.h"
#include "search/printgen/QvpConvertAssist.h"
#include "search/printgen/QvpFormatManager.h"
#include "search/wizard/MainDlgBase.h"
#include "search/wizard/RukoResourceIds.h"

#include <memory>

using namespace ruko;

CDlgSelectOutput::CDlgSelectOutput(CWnd* parent) : CSelectDlgConcreteBase(IDD_SELECT_OUTPUT, parent)
{
    s_loaded = false;
    MapCommand(IDC_KEEP_SEARCH_SCREEN, [this] { OnKeepClick(); });
    for (UINT id : {IDC_OUTPUT_EDITOR, IDC_OUTPUT_HTML, IDC_OUTPUT_WORD, IDC_OUTPUT_ICHITARO})
        MapCommand(id, [this] { OnKindClick(); });
    MapCommand(IDC_PAGE_SETUP, [this] { QvpFormatManager::GetInstance()->ShowPageSetupSheet(this); });
    MapCommand(IDC_LAYOUT_SETUP, [this] { QvpFormatManager::GetInstance()->ShowLayoutSheet(this, m_outputKind); });
}

CWizardDataStorageBase* CDlgSelectOutput::CreateStorage() { return new CWDSSelectOutput; }

void CDlgSelectOutput::DoDataExchange(CDataExchange* pDX)
{
    CSelectDlgConcreteBase::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_KEEP_SEARCH_SCREEN, m_keepSearchScreen);
    DDX_Radio(pDX, IDC_OUTPUT_EDITOR, m_outputKind);
}

void CDlgSelectOutput::SetComplete(int) { CSelectDlgConcreteBase::SetComplete(1); }

int CDlgSelectOutput::LoadFromStorage()
{
    // Word and Ichitaro follow the machine as it is when the page is shown:
    // an editor installed or started since the last visit offers them.
    if (s_loaded) {
        if (!m_isResearch)
            DisableUnavailableKinds();
        return -1;
    }
    auto* storage = static_cast<CWDSSelectOutput*>(GetStorage());
    CMainDlgBase* main = GetMainDlg();
    m_isResearch = main && main->IsResearch() ? 1 : 0;
    m_keepSearchScreen = storage->GetKeepSearchScreen();
    m_outputKind = storage->GetOutputKind();
    DisableUnavailableKinds();
    if (m_isResearch) {
        // A re-search hands its print back to the caller: the editor kind,
        // shown but not stored.
        m_keepSearchScreen = 0;
        if (CWnd* keep = GetDlgItem(IDC_KEEP_SEARCH_SCREEN))
            keep->EnableWindow(FALSE);
        m_outputKind = 0;
        for (UINT id : {IDC_OUTPUT_HTML, IDC_OUTPUT_WORD, IDC_OUTPUT_ICHITARO}) {
            if (CWnd* radio = GetDlgItem(id))
                radio->EnableWindow(FALSE);
        }
    }
    UpdateData(FALSE);
    // A reload after a book change shows the cleared kind: the page-setup
    // button follows it. The first load leaves the button to the clicks.
    if (m_loadedBefore)
        UpdatePageSetupButton();
    m_loadedBefore = true;
    s_loaded = true;
    return -1;
}

void CDlgSelectOutput::DisableUnavailableKinds()
{
    auto checker = std::make_unique<ConvertEnableCheckerConcrete>(new QvpConvertAssistForProductRuko);
    if (CWnd* word = GetDlgItem(IDC_OUTPUT_WORD))
        word->EnableWindow(checker->IsEnabled(0));
    if (CWnd* taro = GetDlgItem(IDC_OUTPUT_ICHITARO))
        taro->EnableWindow(checker->IsEnabled(1));
}

void CDlgSelectOutput::UpdatePageSetupButton()
{
    if (CWnd* button = GetDlgItem(IDC_PAGE_SETUP))
        button->EnableWindow(m_outputKind != 1 && !m_isResearch);
}

void CDlgSelectOutput::OnKeepClick()
{
    UpdateData(TRUE);
    static_cast<CWDSSelectOutput*>(GetStorage())->SetKeepSearchScreen(m_keepSearchScreen);
}

void CDlgSelectOutput::OnKindClick()
{
    UpdateData(TRUE);
    static_cast<CWDSSelectOutput*>(GetStorage())->SetOutputKind(m_outputKind);
    UpdatePageSetupButton();
}
