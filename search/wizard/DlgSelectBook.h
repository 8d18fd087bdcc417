// The textbook page (step 0): every book of the question bank in the
// bank's order; the chosen book's key is kept in the page's storage when
// the page is left. A change of book, which throws away the later pages'
// settings, is asked of the main dialog first.
#pragma once

#include "search/wizard/WizardFrame.h"

class CListBox;

class CDlgSelectBook : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectBook> {
public:
    explicit CDlgSelectBook(CWnd* parent);

    CWizardDataStorageBase* CreateStorage() override;
    int LoadFromStorage() override;
    int SaveToStorage() override;
    virtual void UpdateComplete();
    void LayoutControls() override;

    CListBox* GetList() const;
    int GetCurrentIndex() const { return m_currentIndex; }

private:
    void OnSelectionChange();

    int m_currentIndex = -1;
};
