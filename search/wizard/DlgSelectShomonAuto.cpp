#include "search/wizard/DlgSelectShomonAuto.h"

#include "platform/ui/CEdit.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/DataExchange.h"
#include "search/MdbController.h"
#include "search/QuestionStatements.h"
#include "search/SQLStatementProcessor.h"
#include "search/WizardDataStorage.h"
#include "search/wizard/MainDlgBase.h"
#include "search/wizard/RukoResourceIds.h"

#include <algorithm>
#include <cstdlib>

using namespace ruko;

namespace {

CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

} // namespace

CDlgSelectShomonAuto::CDlgSelectShomonAuto(CWnd* parent) : CSelectDlgConcreteBase(IDD_SELECT_SHOMON_AUTO, parent)
{
    MapControl(IDC_PATTERN_COUNT, EN_CHANGE, [this] { CheckNumberEdit(IDC_PATTERN_COUNT, 1, m_maxPatternCount); });
}

CWizardDataStorageBase* CDlgSelectShomonAuto::CreateStorage() { return new CWDSSelectShomonAuto; }

void CDlgSelectShomonAuto::DoDataExchange(CDataExchange* pDX)
{
    CSelectDlgConcreteBase::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PATTERN_COUNT, m_patternCount);
    DDX_Text(pDX, IDC_SUB_TOTAL, m_total);
}

BOOL CDlgSelectShomonAuto::OnInitDialog()
{
    CSelectDlgConcreteBase::OnInitDialog();
    m_maxPatternCount = static_cast<CWDSSelectShomonAuto*>(GetStorage())->GetMaxPatternCount();
    SetDlgSpinRange(*this, IDC_PATTERN_SPIN, 1, m_maxPatternCount);
    if (m_table.SubclassDlgItem(IDC_SUB_TABLE, this)) {
        m_table.SetEditColumn(2);
        m_table.SetupStyles();
        RECT client;
        m_table.GetClientRect(&client);
        m_table.InsertColumn(0, "問題形式", LVCFMT_LEFT, client.right - client.left - 180);
        m_table.InsertColumn(1, "該当数", LVCFMT_RIGHT, 80);
        m_table.InsertColumn(2, "出題数", LVCFMT_RIGHT, 80);
    }
    UpdateData(FALSE);
    return TRUE;
}

int CDlgSelectShomonAuto::LoadFromStorage()
{
    const int result = LoadFormats();
    UpdateTotal();
    return result == -2 ? -2 : -1;
}

int CDlgSelectShomonAuto::LoadFormats()
{
    const CString sql = QuestionStatements::FormatsForAutomaticChoice(*CSQLStatementProcessor::GetInstance());

    auto* storage = static_cast<CWDSSelectShomonAuto*>(GetStorage());
    m_table.DeleteAllItems();
    storage->ClearCandidates();
    CMdbControllerBase* db = GetDatabase();
    _RecordsetPtr rs;
    if (!db || !db->OpenRecordset(rs, sql, 0, 0, 1))
        return -2;
    for (int row = 0; !rs->IsEOF(); rs->MoveNext(), ++row) {
        WDS_DATA_SELECTSHOMONAUTO record;
        record.code = SHORT(rs->GetCollect("M25MSYU").LowWord());
        const int available = SHORT(rs->GetCollect("M30COUNT").LowWord());
        storage->AddCandidate(record);
        const auto* chosen = static_cast<const WDS_DATA_SELECTSHOMONAUTO*>(storage->FindSelected(record));
        // The conditions may have narrowed since the count was chosen.
        const int wanted = chosen ? std::clamp(chosen->count, 0, std::max(available, 0)) : 0;
        m_table.InsertItem(row, rs->GetCollect("M25MSYUNM").ToAnsi().c_str());
        m_table.SetItemText(row, 1, Number(available));
        m_table.SetItemText(row, 2, Number(wanted));
    }
    rs->Close();
    return -1;
}

int CDlgSelectShomonAuto::SaveToStorage()
{
    SaveCounts();
    return -1;
}

void CDlgSelectShomonAuto::SaveCounts()
{
    UpdateData(TRUE);
    auto* storage = static_cast<CWDSSelectShomonAuto*>(GetStorage());
    storage->SetPatternCount(m_patternCount);
    for (int row = 0; row < m_table.GetItemCount(); ++row) {
        const int wanted = std::atoi(m_table.GetItemText(row, 2));
        if (wanted > 0) {
            storage->SetCandidateFlag(row, 1);
            storage->SetCandidateCount(row, wanted);
        }
    }
    storage->Commit();
}

void CDlgSelectShomonAuto::UpdateTotal()
{
    UpdateData(TRUE);
    m_total = 0;
    for (int row = 0; row < m_table.GetItemCount(); ++row)
        m_total += std::atoi(m_table.GetItemText(row, 2));
    UpdateData(FALSE);
    const int complete = m_total > 0 ? 1 : 0;
    SetComplete(complete);
    if (CMainDlgBase* main = GetMainDlg())
        main->SetPageComplete(GetPageNumber(), complete);
}

BOOL CDlgSelectShomonAuto::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const BOOL handled = CSelectDlgConcreteBase::OnNotify(wParam, lParam, result);
    OnTableEdited(UINT(wParam), reinterpret_cast<NMHDR*>(lParam));
    return handled;
}

void CDlgSelectShomonAuto::OnTableEdited(UINT controlId, NMHDR* header)
{
    if (!header || controlId != IDC_SUB_TABLE || header->code != LVN_ENDLABELEDIT)
        return;
    const auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
    const int row = info->item.iItem;
    if (info->item.pszText && row >= 0 && row < m_table.GetItemCount()) {
        const int available = std::atoi(m_table.GetItemText(row, 1));
        const int wanted = std::atoi(m_table.GetItemText(row, 2));
        m_table.SetItemText(row, 2, Number(std::clamp(wanted, 0, std::max(available, 0))));
    }
    UpdateTotal();
}

void CDlgSelectShomonAuto::LayoutControls()
{
    RECT client, table, group;
    GetClientRect(&client);
    if (!GetControlRect(IDC_SUB_TABLE, table) || !GetControlRect(IDC_GROUP_PATTERNS, group))
        return;
    const int dx = client.right - table.right - 20;
    const int dy = client.bottom - group.bottom - 10;
    GrowControl(IDC_SUB_TABLE, dx, dy);
    MoveControl(IDC_SUB_TOTAL_LABEL, dx, dy);
    MoveControl(IDC_SUB_TOTAL, dx, dy);
    for (UINT id : {IDC_GROUP_PATTERNS, IDC_PATTERN_BEFORE, IDC_PATTERN_AFTER, IDC_PATTERN_COUNT, IDC_PATTERN_SPIN})
        MoveControl(id, 0, dy);
}
