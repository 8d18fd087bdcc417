#include "search/wizard/DlgSelectDaimonManual.h"

#include "platform/ui/CListCtrl.h"
#include "search/MdbController.h"
#include "search/QuestionStatements.h"
#include "search/SQLStatementProcessor.h"
#include "search/UnRegManager.h"
#include "search/WizardDataStorage.h"
#include "search/wizard/MainDlgBase.h"
#include "search/wizard/RukoResourceIds.h"

#include <vector>

using namespace ruko;

CDlgSelectDaimonManual::CDlgSelectDaimonManual(CWnd* parent)
    : CSelectDlgConcreteBase(IDD_SELECT_DAIMON_MANUAL, parent)
{
}

CListCtrl* CDlgSelectDaimonManual::GetAvailableList() const
{
    return dynamic_cast<CListCtrl*>(GetDlgItem(IDC_DM_AVAILABLE));
}

CListCtrl* CDlgSelectDaimonManual::GetSelectedList() const
{
    return dynamic_cast<CListCtrl*>(GetDlgItem(IDC_DM_SELECTED));
}

CWizardDataStorageBase* CDlgSelectDaimonManual::CreateStorage() { return new CWDSSelectDaimon; }

BOOL CDlgSelectDaimonManual::OnInitDialog()
{
    CSelectDlgConcreteBase::OnInitDialog();
    for (CListCtrl* list : {GetAvailableList(), GetSelectedList()}) {
        if (!list)
            continue;
        RECT client;
        list->GetClientRect(&client);
        list->InsertColumn(0, "問題形式", LVCFMT_LEFT, client.right - client.left - 80);
        list->InsertColumn(1, "該当数", LVCFMT_LEFT, 60);
    }
    DSLM_CONFIG config;
    config.owner = this;
    config.availableList = IDC_DM_AVAILABLE;
    config.selectedList = IDC_DM_SELECTED;
    config.addButton = IDC_DM_ADD;
    config.removeButton = IDC_DM_REMOVE;
    config.moveUpButton = IDC_DM_UP;
    config.moveDownButton = IDC_DM_DOWN;
    m_manager.Init(config);
    return TRUE;
}

int CDlgSelectDaimonManual::LoadFromStorage()
{
    if (QueryFormats() == -2)
        return -2;
    UpdateComplete();
    return -1;
}

int CDlgSelectDaimonManual::QueryFormats()
{
    const CString sql = QuestionStatements::Formats(*CSQLStatementProcessor::GetInstance());
    auto* storage = static_cast<CWDSSelectDaimon*>(GetStorage());
    m_manager.Reset();
    storage->ClearCandidates();
    CMdbControllerBase* db = GetDatabase();
    _RecordsetPtr rs;
    if (!db || !db->OpenRecordset(rs, sql, 0, 0, 1))
        return -2;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        WDS_DATA_SELECTDAIMON record;
        record.code = SHORT(rs->GetCollect("M25MSYU").LowWord());
        CDLCMDataForDM item;
        item.SetText(CString(rs->GetCollect("M25MSYUNM").ToAnsi()));
        item.SetData(reinterpret_cast<ULONG_PTR>(storage->AddCandidate(record)));
        item.SetCount(SHORT(rs->GetCollect("M30COUNT").LowWord()));
        item.SetText2(CString(rs->GetCollect("M25TEXT").ToAnsi()));
        m_manager.AddItem(item);
    }
    rs->Close();
    AddUnregisteredFormats();
    RestoreChosen();
    m_manager.Refresh();
    return -1;
}

void CDlgSelectDaimonManual::AddUnregisteredFormats()
{
    UnRegManager* unregistered = UnRegManager::GetInstance();
    const int count = unregistered->GetMainCount();
    if (count <= 0)
        return;
    std::vector<UnRegEntry> entries(static_cast<size_t>(count));
    unregistered->GetMainEntries(entries.data());
    auto* storage = static_cast<CWDSSelectDaimon*>(GetStorage());
    for (const UnRegEntry& entry : entries) {
        WDS_DATA_SELECTDAIMON record;
        record.code = entry.second;
        CDLCMDataForDM item;
        item.SetText(entry.name);
        item.SetData(reinterpret_cast<ULONG_PTR>(storage->AddCandidate(record)));
        item.SetCount(entry.count);
        item.SetText2(entry.name);
        m_manager.AddItem(item);
    }
}

void CDlgSelectDaimonManual::RestoreChosen()
{
    auto* storage = static_cast<CWDSSelectDaimon*>(GetStorage());
    for (WDS_DATA_LISTTYPE_BASE* stored : storage->GetSelected()) {
        const auto* format = dynamic_cast<const WDS_DATA_SELECTDAIMON*>(stored);
        if (!format)
            continue;
        for (CDSLMData* item : m_manager.GetAllItems()) {
            const auto* record = reinterpret_cast<const WDS_DATA_SELECTDAIMON*>(item->GetData());
            if (record && record->code == format->code) {
                if (!item->IsChosen()) {
                    item->SetChosen(1);
                    m_manager.GetChosenItems().push_back(item);
                }
                break;
            }
        }
    }
}

int CDlgSelectDaimonManual::SaveToStorage()
{
    auto* storage = static_cast<CWDSSelectDaimon*>(GetStorage());
    if (CListCtrl* list = GetSelectedList()) {
        for (int row = 0; row < list->GetItemCount(); ++row) {
            const auto* item = reinterpret_cast<const CDSLMData*>(list->GetItemData(row));
            if (item)
                storage->MoveToOrdered(reinterpret_cast<WDS_DATA_LISTTYPE_BASE*>(item->GetData()));
        }
    }
    storage->Commit();
    return -1;
}

void CDlgSelectDaimonManual::UpdateComplete()
{
    CListCtrl* list = GetSelectedList();
    const int complete = list && list->GetItemCount() > 0 ? 1 : 0;
    SetComplete(complete);
    if (CMainDlgBase* main = GetMainDlg())
        main->SetPageComplete(GetPageNumber(), complete);
}

void CDlgSelectDaimonManual::ShowDetails(CListCtrl* list)
{
    const int focused = list ? list->GetNextItem(-1, LVNI_FOCUSED) : -1;
    const auto* item =
        focused >= 0 ? reinterpret_cast<const CDLCMDataForDM*>(list->GetItemData(focused)) : nullptr;
    m_formatName = item ? item->GetText() : CString();
    m_questionText = item ? item->GetText2() : CString();
    SetDlgItemText(IDC_DM_FORMAT_NAME, m_formatName);
    SetDlgItemText(IDC_DM_QUESTION_TEXT, m_questionText);
}

BOOL CDlgSelectDaimonManual::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    m_manager.RouteCommand(id, code);
    if (code == 0 && (id == IDC_DM_ADD || id == IDC_DM_REMOVE))
        UpdateComplete();
    return CSelectDlgConcreteBase::OnCommand(wParam, lParam);
}

BOOL CDlgSelectDaimonManual::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && (header->idFrom == IDC_DM_AVAILABLE || header->idFrom == IDC_DM_SELECTED)) {
        m_manager.RouteNotify(UINT(header->idFrom), header, result);
        if (header->code == NM_DBLCLK)
            UpdateComplete();
        else if (header->code == LVN_ITEMCHANGED)
            ShowDetails(header->idFrom == IDC_DM_AVAILABLE ? GetAvailableList() : GetSelectedList());
    }
    return CSelectDlgConcreteBase::OnNotify(wParam, lParam, result);
}

void CDlgSelectDaimonManual::LayoutControls()
{
    RECT client, edit, available, selected, add, remove;
    GetClientRect(&client);
    if (!GetControlRect(IDC_DM_QUESTION_TEXT, edit) || !GetControlRect(IDC_DM_AVAILABLE, available) ||
        !GetControlRect(IDC_DM_SELECTED, selected) || !GetControlRect(IDC_DM_ADD, add) ||
        !GetControlRect(IDC_DM_REMOVE, remove))
        return;
    const int dy = client.bottom - edit.bottom - 10;
    const int dx = client.right - edit.right - 10;
    const int w = add.right - add.left;
    const int room = (client.right - client.left) - 2 * w - 60;
    const int half = room / 2;
    const int dl = half - (available.right - available.left);
    const int dr = (room - half) - (selected.right - selected.left);
    const int dm = (available.top + available.bottom + dy) / 2 - (add.top + remove.bottom) / 2;
    GrowControl(IDC_DM_AVAILABLE, dl, dy);
    MoveControl(IDC_DM_SELECTED_LABEL, dl, 0);
    MoveControl(IDC_DM_ADD, dl, dm);
    MoveControl(IDC_DM_REMOVE, dl, dm);
    MoveControl(IDC_DM_SELECTED, dl, 0);
    GrowControl(IDC_DM_SELECTED, dr, dy);
    if (CListCtrl* list = GetAvailableList())
        list->SetColumnWidth(0, list->GetColumnWidth(0) + dl);
    if (CListCtrl* list = GetSelectedList())
        list->SetColumnWidth(0, list->GetColumnWidth(0) + dr);
    for (UINT id : {IDC_DM_UP, IDC_DM_DOWN, IDC_DM_ORDER_LABEL})
        MoveControl(id, dx, dm);
    for (UINT id : {IDC_DM_FORMAT_LABEL, IDC_DM_TEXT_LABEL, IDC_DM_FORMAT_NAME, IDC_DM_QUESTION_TEXT})
        MoveControl(id, 0, dy);
    GrowControl(IDC_DM_FORMAT_NAME, dx, 0);
    GrowControl(IDC_DM_QUESTION_TEXT, dx, 0);
}
