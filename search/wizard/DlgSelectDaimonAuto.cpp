#include "search/wizard/DlgSelectDaimonAuto.h"

#include "platform/ui/CListCtrl.h"
#include "search/MdbController.h"
#include "search/QuestionStatements.h"
#include "search/SQLStatementProcessor.h"
#include "search/WizardDataStorage.h"
#include "search/wizard/MainDlgBase.h"
#include "search/wizard/RukoResourceIds.h"

#include <cstdlib>

using namespace ruko;

CDlgSelectDaimonAuto::CDlgSelectDaimonAuto(CWnd* parent) : CSelectDlgConcreteBase(IDD_SELECT_DAIMON_AUTO, parent) {}

CListCtrl* CDlgSelectDaimonAuto::GetList() const { return dynamic_cast<CListCtrl*>(GetDlgItem(IDC_FORMAT_LIST)); }

CWizardDataStorageBase* CDlgSelectDaimonAuto::CreateStorage() { return new CWDSSelectDaimon; }

BOOL CDlgSelectDaimonAuto::OnInitDialog()
{
    CSelectDlgConcreteBase::OnInitDialog();
    if (CListCtrl* list = GetList()) {
        RECT client;
        list->GetClientRect(&client);
        list->InsertColumn(0, "問題形式", LVCFMT_LEFT, client.right - client.left - 100);
        list->InsertColumn(1, "該当数", LVCFMT_LEFT, 80);
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
    }
    return TRUE;
}

int CDlgSelectDaimonAuto::LoadFromStorage()
{
    const int result = QueryFormats();
    // The rows' notifications decide the completeness only when there are
    // rows; an empty result must not keep the last visit's answer.
    UpdateComplete();
    return result;
}

int CDlgSelectDaimonAuto::QueryFormats()
{
    const CString sql = QuestionStatements::FormatsByType(*CSQLStatementProcessor::GetInstance());
    CListCtrl* list = GetList();
    auto* storage = static_cast<CWDSSelectDaimon*>(GetStorage());
    if (list)
        list->DeleteAllItems();
    storage->ClearCandidates();
    CMdbControllerBase* db = GetDatabase();
    _RecordsetPtr rs;
    if (!db || !list || !db->OpenRecordset(rs, sql, 0, 0, 1))
        return -2;
    for (int row = 0; !rs->IsEOF(); rs->MoveNext(), ++row) {
        WDS_DATA_SELECTDAIMON record;
        record.code = SHORT(rs->GetCollect("M25MSYU").LowWord());
        const int count = SHORT(rs->GetCollect("M30COUNT").LowWord());
        list->InsertItem(row, rs->GetCollect("M25MSYUNM").ToAnsi().c_str());
        CString text;
        text.Format("%d", count);
        list->SetItemText(row, 1, text);
        WDS_DATA_LISTTYPE_BASE* candidate = storage->AddCandidate(record);
        list->SetItemData(row, DWORD_PTR(candidate));
        if (storage->FindSelected(record))
            list->SetCheck(row, TRUE);
    }
    rs->Close();
    return -1;
}

int CDlgSelectDaimonAuto::SaveToStorage()
{
    auto* storage = static_cast<CWDSSelectDaimon*>(GetStorage());
    if (CListCtrl* list = GetList()) {
        for (int row = 0; row < list->GetItemCount(); ++row) {
            if (list->GetCheck(row))
                storage->MoveToOrdered(reinterpret_cast<WDS_DATA_LISTTYPE_BASE*>(list->GetItemData(row)));
        }
    }
    storage->Commit();
    return -1;
}

void CDlgSelectDaimonAuto::UpdateComplete()
{
    int complete = 0;
    if (CListCtrl* list = GetList()) {
        for (int row = 0; row < list->GetItemCount() && !complete; ++row)
            complete = list->GetCheck(row) ? 1 : 0;
    }
    SetComplete(complete);
    if (CMainDlgBase* main = GetMainDlg())
        main->SetPageComplete(GetPageNumber(), complete);
}

BOOL CDlgSelectDaimonAuto::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const BOOL handled = CSelectDlgConcreteBase::OnNotify(wParam, lParam, result);
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == IDC_FORMAT_LIST && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
        CListCtrl* list = GetList();
        // A format without a matching question cannot be ticked.
        if (list && change->iItem >= 0 && list->GetCheck(change->iItem) &&
            std::atoi(list->GetItemText(change->iItem, 1)) == 0)
            list->SetCheck(change->iItem, FALSE);
        UpdateComplete();
    }
    return handled;
}

void CDlgSelectDaimonAuto::LayoutControls()
{
    RECT client, rect;
    GetClientRect(&client);
    if (!GetControlRect(IDC_FORMAT_LIST, rect))
        return;
    GrowControl(IDC_FORMAT_LIST, 0, client.bottom - 20 - rect.bottom);
}
