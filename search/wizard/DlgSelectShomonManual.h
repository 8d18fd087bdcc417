// The sub-question step of detailed mode: a tab page (CDlgSelectShomonManual)
// with one tab "大問n" per chosen main-question format, in the order of the
// formats page, each a sub-page (CDlgSelectShomonManualSub) where the user
// picks that main question's sub-questions and their order. A question
// whose word is already used by a choice that clashes with it is marked
// "*" and cannot be chosen.
#pragma once

#include "platform/ado/Recordset.h"
#include "search/preview/QvpViewer.h"
#include "search/wizard/DualSelectListManager.h"
#include "search/wizard/HScrollListBox.h"
#include "search/wizard/WizardFrame.h"

#include <vector>

class CStatic;
class CTabCtrl;
struct WDS_DATA_SELECTQUESTION;

class CDlgSelectShomonManual;

class CDlgSelectShomonManualSub : public CSelectDlgConcreteBase {
public:
    explicit CDlgSelectShomonManualSub(CDlgSelectShomonManual* tabPage);
    ~CDlgSelectShomonManualSub() override;

    CWizardDataStorageBase* CreateStorage() override;
    BOOL OnInitDialog() override;
    RECT GetPlacementRect() override;
    int LoadFromStorage() override;
    int SaveToStorage() override;
    void LayoutControls() override;

    virtual void SetFormatCode(int code) { m_formatCode = code; }
    virtual int GetMatchCount() const { return m_matchCount; }
    virtual int GetSelectedCount() const { return m_selectedCount; }
    virtual void OnListsChanged();
    virtual void UpdateCompleteness();
    virtual int LoadMainQuestion();
    virtual int LoadMainQuestionFromDatabase();
    virtual int LoadUnregisteredMainQuestion();
    virtual void SetFormatText(const CString& text);
    virtual void SetInstructionText(const CString& text);
    virtual int LoadQuestions();
    virtual void AddUnregisteredQuestions();
    virtual void ReadQuestionRow(_RecordsetPtr& rs, WDS_DATA_SELECTQUESTION& record, CString& text);
    virtual void RestoreChosen();
    virtual CDSLMData* FindItem(const WDS_DATA_SELECTQUESTION& record);
    virtual CString GetWhereClause();
    virtual void ApplyPreviewLayout();
    virtual void RefreshPreview();
    virtual void UpdatePreview();
    virtual bool IsMainQuestionInDatabase() const;
    // The page came to the front: the "*" marks follow the other tabs.
    virtual void OnPageShown();

    int GetFormatCode() const { return m_formatCode; }
    CDSLBMForShomonManualSub& GetManager() { return m_manager; }
    CDistinctFocusStateListBox& GetAvailableList() { return m_available; }
    CDistinctFocusStateListBox& GetSelectedList() { return m_selected; }
    CListBox* GetFocusedList() const { return m_focusedList; }
    static bool IsPreviewOn() { return s_previewOn; }
    const QvpViewer& GetPreviewWindow() const { return m_preview; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The preview viewer over the placeholder of the template, and what it
    // shows: nothing, the no-preview state, or a print of the records.
    void CreatePreviewWindow();
    bool HasPreviewWindow() const;
    void ShowPreviewNothing();
    void ShowPreviewUnavailable();
    void ShowPreviewOf(const std::vector<WDS_DATA_SELECTQUESTION*>& records);
    // The switch off and its check box cleared.
    void TurnPreviewOff();
    void SetFocusedList(CListBox* list);
    void MoveButtonColumn(int dy);

    CDlgSelectShomonManual* m_tabPage;
    CDSLBMForShomonManualSub m_manager;
    int m_formatCode = 0;
    int m_selectedCount = 0;
    CListBox* m_focusedList = nullptr;
    QvpViewer m_preview;
    int m_matchCount = 0;
    CDistinctFocusStateListBox m_selected;
    CDistinctFocusStateListBox m_available;

    static inline bool s_previewOn = false;
    static inline int s_firstListHeight = -1;
    static inline int s_previewDistance = -1;
};

class CDlgSelectShomonManual : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectShomonManual> {
public:
    explicit CDlgSelectShomonManual(CWnd* parent);
    ~CDlgSelectShomonManual() override;

    CWizardDataStorageBase* CreateStorage() override;
    BOOL OnInitDialog() override;
    int LoadFromStorage() override;
    int SaveToStorage() override;
    void LayoutControls() override;

    virtual CString GetWhereClause() const { return m_whereClause; }
    virtual void UpdateTotals();
    virtual CDlgSelectShomonManualSub* CreateSubPage();
    virtual void DestroySubPages();
    virtual void PlaceSubPages();
    virtual int BuildTabs();
    // Shows the tab's sub-page in place of the current one.
    virtual void SelectTab(int index);

    int GetSubPageCount() const { return static_cast<int>(m_subPages.size()); }
    CDlgSelectShomonManualSub* GetSubPage(int index) const;
    int GetCurrentTab() const { return m_current; }
    int GetTotal() const { return m_total; }
    CTabCtrl* GetTabs() const;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    std::vector<CDlgSelectShomonManualSub*> m_subPages;
    int m_current = 0;
    CString m_whereClause;
    int m_total = 0;
};
