// The pages of the steps that later parts of the wizard fill: each shows
// its title and keeps the storage its step reads and writes, so that the
// step machinery, the statements and the format adapters work with them.
#pragma once

#include "search/WizardDataStorage.h"
#include "search/wizard/RukoResourceIds.h"
#include "search/wizard/WizardFrame.h"

template <UINT TemplateId, class Storage>
class CPlaceholderPage : public CSelectDlgConcreteBase,
                         public CWizardSingleton<CPlaceholderPage<TemplateId, Storage>> {
public:
    explicit CPlaceholderPage(CWnd* parent) : CSelectDlgConcreteBase(TemplateId, parent) {}
    CWizardDataStorageBase* CreateStorage() override { return new Storage; }
    int LoadFromStorage() override { return -1; }
    void LayoutControls() override {}
};

using CDlgSelectDaimonManual = CPlaceholderPage<ruko::IDD_SELECT_DAIMON_MANUAL, CWDSSelectDaimon>;
using CDlgSelectShomonManual = CPlaceholderPage<ruko::IDD_SELECT_SHOMON_MANUAL, CWDSSelectShomonManual>;
