// The wizard's main dialog: a modal dialog holding the pages and the two
// bars, moving between the steps, keeping for every page whether its input
// is complete and deciding how far the user may go ahead. The product
// class (CRukoSDlg) supplies the pages, bars, step-to-page mapping and
// resource numbers.
#pragma once

#include "platform/ui/CDialog.h"

#include <memory>
#include <vector>

class CSelectDlgBase;
class CWizardDlgBase;

class CMainDlgBase : public CDialog {
public:
    CMainDlgBase(UINT templateId, CWnd* parent);
    ~CMainDlgBase() override;

    virtual void GoToStep(int step);
    virtual void SetPageComplete(int page, int complete);
    virtual int GetCurrentStep() const { return m_step; }
    virtual int GetCurrentPage() const { return m_page; }
    virtual int GetReachableStep() const { return m_reachable; }
    virtual bool IsResearch() const;
    // The finish (the steps past the last): the print file for the editor
    // and the converted outputs.
    virtual int OutputToEditor() { return 0; }
    virtual int OutputConverted(int kind) { return 0; }
    virtual void CloseAfterOutput();
    virtual void SetInitialSize();
    virtual CSize GetInitialSize() = 0;
    virtual void CreateChildren();
    virtual void RestoreFromResearchInfo() = 0;
    virtual int GetPageCount() = 0;
    virtual void CreatePages();
    virtual void CreateBars();
    virtual void RegisterStorages() = 0;
    virtual int GetFirstStep() { return 0; }
    virtual int GetFirstPage() { return StepToPage(GetFirstStep()); }
    virtual int StepToPage(int step) { return step; }
    virtual int PageToStep(int page) { return page; }
    virtual void SaveCurrentPage();
    virtual void LoadPage(int page);
    virtual void ShowPage(int page);
    virtual void UpdateBarsStep();
    virtual void UpdateBarsReachable();
    virtual void SetReachableStep(int step) { m_reachable = step; }
    virtual void ComputeReachableStep();
    virtual void FocusCurrentPage();
    virtual int IsKeepOpen() { return 0; }
    virtual int GetOutputKind() { return 0; }
    virtual CSelectDlgBase* GetCurrentPageDialog() { return GetPage(m_page); }
    virtual CSelectDlgBase* CreatePage(int number) = 0;
    virtual CWizardDlgBase* CreateBar(int number) = 0;
    virtual int GetLastStep() = 0;
    // Says that memory ran out and ends the run (CWizardFatalError).
    void FatalMemoryError();
    virtual void ShowMessage(LPCSTR text);
    virtual void LayoutChildren();
    virtual std::unique_ptr<CDialog> CreateAboutDialog() = 0;
    virtual UINT GetIconId() = 0;
    virtual UINT GetAboutCommandId() = 0;
    virtual UINT GetAboutMenuTextId() = 0;
    virtual UINT GetTitleTextId() = 0;
    virtual UINT GetSubtitleTextId() = 0;

    // Ends the wizard as its Close button and the window's close box do:
    // 1 for a fresh search, 2 for a re-search.
    virtual void CloseWizard();
    // Opens the user guide in the desktop's browser at the page of the
    // current step; says so when the guide is missing.
    virtual void OpenHelp();
    // The guide's page of the current step (a file name of the guide).
    virtual CString GetHelpPage() { return "index.html"; }
    // F1 anywhere in the wizard opens the guide as the Help button does.
    BOOL PreTranslateMessage(MSG* message) override;

    CSelectDlgBase* GetPage(int number) const;
    CWizardDlgBase* GetBar(int number) const;
    int GetPageComplete(int page) const;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

protected:
    // Deletes the pages and bars with their windows.
    void DestroyChildren();

    std::vector<CSelectDlgBase*> m_pages;
    std::vector<CWizardDlgBase*> m_bars;
    std::vector<int> m_pageComplete;
    int m_step = 0;
    int m_page = 0;
    int m_reachable = 0;
    HICON m_icon = nullptr;
    CWnd* m_parentWindow;
};
