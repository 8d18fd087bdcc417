// The sub-question page of simple mode (step 3): per question format of
// the chosen main-question formats, how many sub-questions the print asks
// (typed into the table's third column), and how many different prints
// (patterns) are made with these settings.
#pragma once

#include "search/EditableListCtrl.h"
#include "search/wizard/WizardFrame.h"

class CDlgSelectShomonAuto : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectShomonAuto> {
public:
    explicit CDlgSelectShomonAuto(CWnd* parent);

    CWizardDataStorageBase* CreateStorage() override;
    BOOL OnInitDialog() override;
    int LoadFromStorage() override;
    int SaveToStorage() override;
    void LayoutControls() override;
    virtual int LoadFormats();
    virtual void SaveCounts();
    virtual void UpdateTotal();
    // The end of an edit in the table (the list is the sender of the
    // notice, the cell editor its source).
    virtual void OnTableEdited(UINT controlId, NMHDR* header);

    CEditableListCtrl& GetTable() { return m_table; }
    int GetTotal() const { return m_total; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CEditableListCtrl m_table;
    int m_patternCount = 1;
    int m_total = 0;
    int m_maxPatternCount = 1;
};
