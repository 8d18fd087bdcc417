// Property sheets: a modal dialog with one tab per page and the buttons OK
// and Cancel. Each page is a dialog made from its own template inside its
// tab the first time it is shown; leaving a page runs its OnKillActive
// (by default the data exchange into its members), and a page that refuses
// keeps the sheet on it. OK leaves the shown page, then asks OnApply of
// every page made, in order; the sheet ends when all agree. A page may end
// the sheet with a result of its own through EndSheet, after the same
// steps as OK.
#pragma once

#include "platform/ui/CDialog.h"

#include <vector>

class CPropertySheet;
class QTabWidget;

constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
constexpr DWORD PSH_HASHELP = 0x0200;
constexpr DWORD PSP_HASHELP = 0x0020;

struct PROPSHEETHEADER {
    DWORD dwFlags = PSH_HASHELP;
};
struct PROPSHEETPAGE {
    DWORD dwFlags = PSP_HASHELP;
};

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId);

    // The page becomes the shown one: TRUE.
    virtual BOOL OnSetActive();
    // The page stops being the shown one: its values into its members;
    // FALSE keeps it shown.
    virtual BOOL OnKillActive();
    // The sheet ends with OK (or a page's own result): FALSE keeps it open.
    virtual BOOL OnApply();
    // A page never ends a dialog of its own.
    void OnOK() override {}
    void OnCancel() override {}

    CPropertySheet* GetSheet() const { return m_pSheet; }
    CString GetTitle() const;

    PROPSHEETPAGE m_psp;

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
};

class CPropertySheet : public CDialog {
public:
    // caption: a string resource id.
    CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT firstPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    // Takes a page out of the sheet before it is shown.
    void RemovePage(int index);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const { return m_nActive; }
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    // Shows a page as a click on its tab would: FALSE when the shown page
    // refused to be left.
    BOOL SetActivePage(int index);
    // Ends the sheet with result after the steps of OK.
    void EndSheet(int result);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strCaption;
    PROPSHEETHEADER m_psh;

protected:
    const DialogTemplate* GetDialogTemplate() const override;

private:
    BOOL ApplyPages();
    BOOL ShowPage(int index);
    void BuildTemplate();

    std::vector<CPropertyPage*> m_pages;
    std::vector<QWidget*> m_hosts;
    QTabWidget* m_tabs = nullptr;
    int m_nActive = -1;
    UINT m_nFirstPage;
    DialogTemplate m_template;
};
