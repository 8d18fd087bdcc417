// The output page (step 4): what the finished print becomes (an editor
// file, HTML, a Word or an Ichitaro document), whether the search window
// stays open afterwards, and the buttons of the print's page setup and
// answer-field layout.
#pragma once

#include "search/wizard/WizardFrame.h"

class CDlgSelectOutput : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectOutput> {
public:
    explicit CDlgSelectOutput(CWnd* parent);

    CWizardDataStorageBase* CreateStorage() override;
    int LoadFromStorage() override;
    void SetComplete(int complete) override;
    void LayoutControls() override {}
    virtual void UpdatePageSetupButton();
    virtual void DisableUnavailableKinds();

    // The storage was cleared (a book change): the next entry shows it
    // again instead of the choices made before.
    static void ReloadOnNextEntry() { s_loaded = false; }
    static bool IsLoaded() { return s_loaded; }

    int GetOutputKind() const { return m_outputKind; }
    int GetKeepSearchScreen() const { return m_keepSearchScreen; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnKeepClick();
    void OnKindClick();

    int m_isResearch = 0;
    int m_keepSearchScreen = 1;
    int m_outputKind = 0;
    bool m_loadedBefore = false;
    // Once per run the page reads the storage (each run has a new page and
    // storage); from then on the storage follows the controls.
    static inline bool s_loaded = false;
};
