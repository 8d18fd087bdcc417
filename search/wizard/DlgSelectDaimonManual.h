// The formats page of detailed mode (step 2): the main-question formats
// that match the book and the conditions on the left, the chosen ones on
// the right in the order the user arranges, and the focused format's name
// and question text below. Formats of a re-searched print that the bank
// does not hold come after the bank's.
#pragma once

#include "search/wizard/DualSelectListManager.h"
#include "search/wizard/WizardFrame.h"

class CListCtrl;

class CDlgSelectDaimonManual : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectDaimonManual> {
public:
    explicit CDlgSelectDaimonManual(CWnd* parent);

    CWizardDataStorageBase* CreateStorage() override;
    BOOL OnInitDialog() override;
    int LoadFromStorage() override;
    int SaveToStorage() override;
    void LayoutControls() override;
    virtual void UpdateComplete();
    virtual int QueryFormats();
    virtual void AddUnregisteredFormats();
    virtual void RestoreChosen();
    // The focused row's name and question text, shown below the lists.
    virtual void ShowDetails(CListCtrl* list);

    CDSLCMForRukoDaimonManual& GetManager() { return m_manager; }
    CListCtrl* GetAvailableList() const;
    CListCtrl* GetSelectedList() const;
    const CString& GetFormatName() const { return m_formatName; }
    const CString& GetQuestionText() const { return m_questionText; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CDSLCMForRukoDaimonManual m_manager;
    CString m_formatName;
    CString m_questionText;
};
