// The conditions page (step 1): the range of the textbook the questions
// come from (ticked lessons, sections and paragraphs of the table of
// contents, or pages and lines), the targets and levels wanted and the
// creation mode; and the table-of-contents picker that shows one lesson or
// section with the paragraphs' text.
#pragma once

#include "platform/ado/Recordset.h"
#include "search/wizard/MultiLineList.h"
#include "search/wizard/WizardFrame.h"

struct WDS_DATA_SELECTINDEX_BASE;

class CDlgSelectJoken : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectJoken> {
public:
    explicit CDlgSelectJoken(CWnd* parent);

    CWizardDataStorageBase* CreateStorage() override;
    BOOL OnInitDialog() override;
    int LoadFromStorage() override;
    int SaveToStorage() override;
    void LayoutControls() override;
    virtual void UpdateComplete();
    virtual int QueryContents();
    virtual void ReadTocRow(_RecordsetPtr& rs, WDS_DATA_SELECTINDEX_BASE& record, CString& text);
    virtual CMultiLineListItem* AddTocEntry(const CString& text, const WDS_DATA_SELECTINDEX_BASE& record,
                                            CMultiLineListItem* parent, BOOL shown, int candidate);
    virtual void WriteToStorage();
    virtual void ReadFromStorage();
    virtual void EnableRangeControls();
    virtual bool AnyTargetChecked() const;
    virtual bool AnyLevelChecked() const;
    virtual bool AnyContentsChecked();
    virtual bool IsPageRangeValid() const;
    virtual bool IsTocEntryEnabled(int book, int lesson) const { return true; }
    // Runs the picker over the selected lesson or section.
    virtual void ShowContents();

    CMultiLineList& GetContents() { return m_contents; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnCreationModeClick();
    void OnRangeModeClick();

    CMultiLineList m_contents;
    int m_lineFrom = 1;
    int m_lineTo = 1;
    int m_pageFrom = 1;
    int m_pageTo = 1;
    int m_rangeMode = 0;
    int m_creationMode = 0;
    int m_levelOn[2] = {1, 1};
    int m_targetOn[3] = {1, 1, 1};
};

class CDlgSelectJokenSub : public CDialog {
public:
    explicit CDlgSelectJokenSub(CWnd* parent = nullptr);

    // The entries to show, in list order (not owned).
    void SetEntries(std::vector<CMultiLineListItem*> entries) { m_entries = std::move(entries); }
    BOOL OnInitDialog() override;
    void OnOK() override;
    CMultiLineList& GetList() { return m_list; }

private:
    void AddEntries();
    void AddEntry(const CMultiLineListItem& entry);

    std::vector<CMultiLineListItem*> m_entries;
    CMultiLineList m_list;
    CMultiLineListItem* m_lastLesson = nullptr;
    CMultiLineListItem* m_lastSection = nullptr;
};
