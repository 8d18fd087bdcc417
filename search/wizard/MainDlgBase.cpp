#include "search/wizard/MainDlgBase.h"

#include "platform/CodePage.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/HelpGuide.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "search/SearchInfo.h"
#include "search/wizard/WizardFrame.h"

#include <filesystem>

using vako::ui::ShowMessageBox;

CMainDlgBase::CMainDlgBase(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_parentWindow(parent) {}

CMainDlgBase::~CMainDlgBase()
{
    DestroyChildren();
    if (m_icon)
        DestroyIcon(m_icon);
}

bool CMainDlgBase::IsResearch() const
{
    SearchInfoWrapper* info = SearchInfoWrapper::GetInstance();
    return info && info->IsResearch();
}

CSelectDlgBase* CMainDlgBase::GetPage(int number) const
{
    return number >= 0 && number < int(m_pages.size()) ? m_pages[size_t(number)] : nullptr;
}

CWizardDlgBase* CMainDlgBase::GetBar(int number) const
{
    return number >= 0 && number < int(m_bars.size()) ? m_bars[size_t(number)] : nullptr;
}

int CMainDlgBase::GetPageComplete(int page) const
{
    return page >= 0 && page < int(m_pageComplete.size()) ? m_pageComplete[size_t(page)] : 0;
}

BOOL CMainDlgBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CString about = vako::ui::LoadResourceString(GetAboutMenuTextId());
    if ((GetStyle() & WS_SYSMENU) && !about.IsEmpty()) {
        CMenu* menu = GetSystemMenu(FALSE);
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, GetAboutCommandId(), about);
    }
    m_icon = AfxLoadPictureIcon(GetIconId());
    SetIcon(m_icon, TRUE);
    CString title = vako::ui::LoadResourceString(GetTitleTextId()) + " - " +
                    vako::ui::LoadResourceString(GetSubtitleTextId());
    if (IsResearch())
        title += " - [再検索]";
    SetWindowText(title);
    SetInitialSize();
    CreateChildren();
    if (IsResearch())
        RestoreFromResearchInfo();
    else
        GoToStep(GetFirstStep());
    return TRUE;
}

void CMainDlgBase::SetInitialSize()
{
    const CSize size = GetInitialSize();
    ResizeWindow(size.cx, size.cy);
}

void CMainDlgBase::CreateChildren()
{
    m_step = 0;
    m_page = StepToPage(0);
    CreatePages();
    CreateBars();
    RegisterStorages();
}

void CMainDlgBase::CreatePages()
{
    m_pageComplete.assign(size_t(GetPageCount()), 0);
    for (int number = 0; number < GetPageCount(); ++number) {
        CSelectDlgBase* page = CreatePage(number);
        if (!page)
            continue;
        page->Create();
        page->SetPageNumber(number);
        page->ShowWindow(SW_HIDE);
        m_pageComplete[size_t(number)] = page->IsComplete();
        m_pages.push_back(page);
    }
}

void CMainDlgBase::CreateBars()
{
    for (int number = 0;; ++number) {
        CWizardDlgBase* bar = CreateBar(number);
        if (!bar)
            break;
        m_bars.push_back(bar);
        bar->Create();
        bar->ShowWindow(SW_SHOW);
    }
}

void CMainDlgBase::GoToStep(int step)
{
    if (step < 0)
        return;
    BeginWaitCursor();
    if (step <= GetLastStep()) {
        const int page = StepToPage(step);
        SaveCurrentPage();
        LoadPage(page);
        ShowPage(page);
        UpdateBarsStep();
        ComputeReachableStep();
        UpdateBarsReachable();
        FocusCurrentPage();
    } else {
        const int kind = GetOutputKind();
        if (kind == 0)
            OutputToEditor();
        else
            OutputConverted(kind);
    }
    EndWaitCursor();
}

void CMainDlgBase::SaveCurrentPage()
{
    if (CSelectDlgBase* page = GetCurrentPageDialog())
        page->SaveToStorage();
}

void CMainDlgBase::LoadPage(int number)
{
    if (CSelectDlgBase* page = GetPage(number))
        page->LoadFromStorage();
}

void CMainDlgBase::ShowPage(int number)
{
    if (CSelectDlgBase* current = GetCurrentPageDialog())
        current->ShowWindow(SW_HIDE);
    m_page = number;
    CSelectDlgBase* page = GetPage(number);
    if (page)
        page->ShowWindow(SW_SHOW);
    m_step = PageToStep(number);
    if (page)
        page->PlaceInParent();
}

void CMainDlgBase::UpdateBarsStep()
{
    for (CWizardDlgBase* bar : m_bars)
        bar->SetStep();
}

void CMainDlgBase::UpdateBarsReachable()
{
    for (CWizardDlgBase* bar : m_bars)
        bar->SetReachable();
}

void CMainDlgBase::ComputeReachableStep()
{
    int step = 0;
    while (step <= GetLastStep() && GetPageComplete(StepToPage(step)))
        ++step;
    SetReachableStep(step);
}

void CMainDlgBase::SetPageComplete(int page, int complete)
{
    if (page < 0 || page >= int(m_pageComplete.size()))
        return;
    m_pageComplete[size_t(page)] = complete;
    ComputeReachableStep();
    UpdateBarsReachable();
}

void CMainDlgBase::FocusCurrentPage()
{
    if (CSelectDlgBase* page = GetCurrentPageDialog())
        page->SetFocus();
}

void CMainDlgBase::CloseAfterOutput()
{
    if (!IsKeepOpen())
        EndDialog(1);
}

void CMainDlgBase::FatalMemoryError()
{
    ShowMessageBox("動作に必要なメモリを確保できません。", vako::ui::LoadResourceString(GetTitleTextId()),
                   MB_ICONEXCLAMATION);
    throw CWizardFatalError();
}

void CMainDlgBase::ShowMessage(LPCSTR text)
{
    ShowMessageBox(text, vako::ui::LoadResourceString(GetTitleTextId()), MB_ICONEXCLAMATION);
}

void CMainDlgBase::LayoutChildren()
{
    for (CSelectDlgBase* page : m_pages)
        page->ClearPlaced();
    if (CSelectDlgBase* page = GetCurrentPageDialog())
        page->PlaceInParent();
    for (CWizardDlgBase* bar : m_bars) {
        bar->ClearPlaced();
        bar->PlaceInParent();
    }
}

void CMainDlgBase::CloseWizard() { EndDialog(IsResearch() ? 2 : 1); }

void CMainDlgBase::OpenHelp()
{
    const CString page = GetHelpPage();
    if (vako::ui::OpenHelpPage(page.str()))
        return;
    const std::string folder = vako::ui::HelpFolder();
    const std::string path = (folder.empty() ? std::string("share/vako/help") : folder) + "/" + page.str();
    CString text;
    text.Format("ヘルプファイルが見つかりません。\n\n   File Path [ %s ]", Utf8ToAnsiPath(path).c_str());
    ShowMessageBox(text, vako::ui::LoadResourceString(GetTitleTextId()), MB_OK);
}

BOOL CMainDlgBase::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && message->wParam == VK_F1) {
        OpenHelp();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(message);
}

void CMainDlgBase::OnClose() { CloseWizard(); }

void CMainDlgBase::OnSysCommand(UINT id, LPARAM lParam)
{
    if (id == GetAboutCommandId()) {
        std::unique_ptr<CDialog> about = CreateAboutDialog();
        if (about)
            about->DoModal();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}

void CMainDlgBase::OnGetMinMaxInfo(MINMAXINFO* info)
{
    const CSize size = GetInitialSize();
    info->ptMinTrackSize = POINT{size.cx, size.cy};
}

void CMainDlgBase::OnSize(UINT type, int cx, int cy)
{
    Default();
    if (type != SIZE_MINIMIZED)
        LayoutChildren();
}

void CMainDlgBase::OnDestroy() { DestroyChildren(); }

void CMainDlgBase::DestroyChildren()
{
    // The pages and bars go with the main dialog's window; each clears its
    // run's pointer to it as it is deleted.
    for (CSelectDlgBase* page : m_pages) {
        page->DestroyWindow();
        delete page;
    }
    m_pages.clear();
    for (CWizardDlgBase* bar : m_bars) {
        bar->DestroyWindow();
        delete bar;
    }
    m_bars.clear();
}
