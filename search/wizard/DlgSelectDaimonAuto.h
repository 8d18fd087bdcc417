// The formats page of simple mode (step 2): the main-question formats that
// match the book and the conditions, each with a tick box and the number of
// matching questions; the ticked formats are used in the list's order.
#pragma once

#include "search/wizard/WizardFrame.h"

class CListCtrl;

class CDlgSelectDaimonAuto : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectDaimonAuto> {
public:
    explicit CDlgSelectDaimonAuto(CWnd* parent);

    CWizardDataStorageBase* CreateStorage() override;
    BOOL OnInitDialog() override;
    int LoadFromStorage() override;
    int SaveToStorage() override;
    void LayoutControls() override;
    virtual void UpdateComplete();
    virtual int QueryFormats();

    CListCtrl* GetList() const;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
