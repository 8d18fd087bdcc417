#include "search/wizard/DlgSelectJoken.h"

#include "platform/ui/CEdit.h"
#include "platform/ui/DataExchange.h"
#include "search/MdbController.h"
#include "search/SQLStatementProcessor.h"
#include "search/WizardDataStorage.h"
#include "search/wizard/RukoResourceIds.h"
#include "search/wizard/RukoSDlg.h"

using namespace ruko;

namespace {
constexpr UINT kLevelChecks[2] = {IDC_LEVEL_BASIC, IDC_LEVEL_ADVANCED};
constexpr UINT kTargetChecks[3] = {IDC_TARGET_WORD, IDC_TARGET_IDIOM, IDC_TARGET_GRAMMAR};
constexpr UINT kNumberEdits[4] = {IDC_PAGE_FROM, IDC_LINE_FROM, IDC_PAGE_TO, IDC_LINE_TO};
} // namespace

CDlgSelectJoken::CDlgSelectJoken(CWnd* parent) : CSelectDlgConcreteBase(IDD_SELECT_JOKEN, parent)
{
    for (UINT id : {IDC_TARGET_WORD, IDC_TARGET_IDIOM, IDC_TARGET_GRAMMAR, IDC_LEVEL_BASIC, IDC_LEVEL_ADVANCED})
        MapCommand(id, [this] { UpdateComplete(); });
    MapControl(IDC_CONTENTS_LIST, LBN_SELCHANGE, [this] { UpdateComplete(); });
    for (UINT id : kNumberEdits)
        MapControl(id, EN_CHANGE, [this] { UpdateComplete(); });
    for (UINT id : {IDC_PAGE_FROM, IDC_PAGE_TO})
        MapControl(id, EN_UPDATE, [this, id] { CheckNumberEdit(id, 1, 65535); });
    for (UINT id : {IDC_LINE_FROM, IDC_LINE_TO})
        MapControl(id, EN_UPDATE, [this, id] { CheckNumberEdit(id, 1, 99); });
    for (UINT id : {IDC_RANGE_CONTENTS, IDC_RANGE_PAGES})
        MapCommand(id, [this] { OnRangeModeClick(); });
    for (UINT id : {IDC_CREATION_SIMPLE, IDC_CREATION_DETAILED})
        MapCommand(id, [this] { OnCreationModeClick(); });
    MapCommand(IDC_SHOW_CONTENTS, [this] { ShowContents(); });
}

CWizardDataStorageBase* CDlgSelectJoken::CreateStorage() { return new CWDSSelectJoken; }

void CDlgSelectJoken::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_CONTENTS_LIST, m_contents);
    DDX_Text(pDX, IDC_LINE_FROM, m_lineFrom);
    DDX_Text(pDX, IDC_LINE_TO, m_lineTo);
    DDX_Text(pDX, IDC_PAGE_FROM, m_pageFrom);
    DDX_Text(pDX, IDC_PAGE_TO, m_pageTo);
    DDX_Radio(pDX, IDC_RANGE_CONTENTS, m_rangeMode);
    DDX_Radio(pDX, IDC_CREATION_SIMPLE, m_creationMode);
    for (int i = 0; i < 2; ++i)
        DDX_Check(pDX, int(kLevelChecks[i]), m_levelOn[i]);
    for (int i = 0; i < 3; ++i)
        DDX_Check(pDX, int(kTargetChecks[i]), m_targetOn[i]);
}

BOOL CDlgSelectJoken::OnInitDialog()
{
    CSelectDlgConcreteBase::OnInitDialog();
    m_contents.LoadCheckBitmaps(IDB_CHECK_ON, IDB_CHECK_OFF, IDB_CHECK_PARTLY);
    return TRUE;
}

int CDlgSelectJoken::LoadFromStorage()
{
    if (QueryContents() == -2)
        return -2;
    ReadFromStorage();
    UpdateComplete();
    return -1;
}

int CDlgSelectJoken::QueryContents()
{
    CMdbControllerBase* db = GetDatabase();
    CSQLStatementProcessor* processor = CSQLStatementProcessor::GetInstance();
    CString where = processor->GetBookCondition();
    RemoveLeadingAnd(where);
    AddWherePrefix(where);
    _RecordsetPtr rs;
    if (!db || !db->OpenTable(rs, where, 20, 0, 1))
        return -2;
    auto* storage = static_cast<CWDSSelectJoken*>(GetStorage());
    storage->ClearCandidates();
    m_contents.RemoveAll();
    CMultiLineListItem* lesson = nullptr;
    CMultiLineListItem* section = nullptr;
    int candidate = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        WDS_DATA_SELECTINDEX_BASE record;
        CString text;
        ReadTocRow(rs, record, text);
        // Each entry carries the number of its own candidate, so that a row
        // of another depth (a candidate without an entry) moves no pair.
        switch (record.GetDepth()) {
        case 1: lesson = AddTocEntry(text, record, nullptr, TRUE, candidate); break;
        case 2: section = AddTocEntry(text, record, lesson, TRUE, candidate); break;
        case 3: AddTocEntry(text, record, section, FALSE, candidate); break;
        default: break;
        }
        storage->AddCandidate(record);
        ++candidate;
    }
    return -1;
}

void CDlgSelectJoken::ReadTocRow(_RecordsetPtr& rs, WDS_DATA_SELECTINDEX_BASE& record, CString& text)
{
    for (int level = 0; level < WDS_DATA_SELECTINDEX_BASE::kLevels; ++level)
        record.level[level] = GetDatabase()->GetKeyLevel(rs, level, 20);
    text = rs->GetCollect("M20DATA").ToAnsi().c_str();
}

CMultiLineListItem* CDlgSelectJoken::AddTocEntry(const CString& text, const WDS_DATA_SELECTINDEX_BASE& record,
                                                 CMultiLineListItem* parent, BOOL shown, int candidate)
{
    auto* storage = static_cast<CWDSSelectJoken*>(GetStorage());
    const bool chosen = storage->FindSelected(record) != nullptr;
    const bool enabled = IsTocEntryEnabled(record.level[0], record.level[1]);
    return m_contents.AddItem(text, parent, chosen ? 1 : 0, shown, enabled, DWORD(candidate));
}

void CDlgSelectJoken::ReadFromStorage()
{
    auto* storage = static_cast<CWDSSelectJoken*>(GetStorage());
    auto* main = dynamic_cast<CRukoSDlg*>(GetMainDlg());
    if (main && main->IsResearch()) {
        m_creationMode = 1;
        EnableDlgItem(IDC_CREATION_SIMPLE, FALSE);
    }
    m_rangeMode = storage->GetRangeMode();
    m_pageFrom = int(storage->GetPageFrom());
    m_lineFrom = int(storage->GetLineFrom());
    m_pageTo = int(storage->GetPageTo());
    m_lineTo = int(storage->GetLineTo());
    for (int i = 0; i < 2; ++i)
        m_levelOn[i] = storage->IsLevelOn(i) ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        m_targetOn[i] = storage->IsTargetOn(i) ? 1 : 0;
    UpdateData(FALSE);
    EnableRangeControls();
    if (main)
        main->SetCreationMode(m_creationMode);
}

void CDlgSelectJoken::WriteToStorage()
{
    UpdateData(TRUE);
    auto* storage = static_cast<CWDSSelectJoken*>(GetStorage());
    storage->SetRangeMode(m_rangeMode);
    storage->SetCreationMode(m_creationMode);
    storage->SetPageFrom(unsigned(std::max(m_pageFrom, 0)));
    storage->SetLineFrom(unsigned(std::max(m_lineFrom, 0)));
    storage->SetPageTo(unsigned(std::max(m_pageTo, 0)));
    storage->SetLineTo(unsigned(std::max(m_lineTo, 0)));
    for (int i = 0; i < 2; ++i)
        storage->SetLevel(i, m_levelOn[i] != 0);
    for (int i = 0; i < 3; ++i)
        storage->SetTarget(i, m_targetOn[i] != 0);
}

int CDlgSelectJoken::SaveToStorage()
{
    WriteToStorage();
    auto* storage = static_cast<CWDSSelectJoken*>(GetStorage());
    for (int row = 0; row < m_contents.GetItemCount(); ++row) {
        CMultiLineListItem* item = m_contents.GetItem(row);
        if (item && item->state == 1 && item->depth >= 2)
            storage->SetCandidateFlag(int(item->user), 1);
    }
    storage->Commit();
    return -1;
}

bool CDlgSelectJoken::AnyTargetChecked() const { return m_targetOn[0] || m_targetOn[1] || m_targetOn[2]; }
bool CDlgSelectJoken::AnyLevelChecked() const { return m_levelOn[0] || m_levelOn[1]; }

bool CDlgSelectJoken::AnyContentsChecked()
{
    for (int row = 0; row < m_contents.GetItemCount(); ++row) {
        if (m_contents.GetItemState(row) == 1)
            return true;
    }
    return false;
}

bool CDlgSelectJoken::IsPageRangeValid() const
{
    if (m_pageFrom != m_pageTo)
        return m_pageFrom < m_pageTo;
    return m_lineTo >= m_lineFrom;
}

void CDlgSelectJoken::UpdateComplete()
{
    UpdateData(TRUE);
    const bool range = m_rangeMode == 0 ? AnyContentsChecked() : IsPageRangeValid();
    const int complete = AnyTargetChecked() && AnyLevelChecked() && range ? 1 : 0;
    SetComplete(complete);
    if (CMainDlgBase* main = GetMainDlg())
        main->SetPageComplete(GetPageNumber(), complete);
}

void CDlgSelectJoken::EnableRangeControls()
{
    UpdateData(TRUE);
    const BOOL byContents = m_rangeMode == 0;
    m_contents.EnableWindow(byContents);
    EnableDlgItem(IDC_SHOW_CONTENTS, byContents);
    for (UINT id : kNumberEdits)
        EnableDlgItem(int(id), !byContents);
    if (!byContents)
        m_contents.SetCurSel(-1);
}

void CDlgSelectJoken::OnRangeModeClick()
{
    EnableRangeControls();
    UpdateComplete();
}

void CDlgSelectJoken::OnCreationModeClick()
{
    UpdateData(TRUE);
    if (auto* main = dynamic_cast<CRukoSDlg*>(GetMainDlg()))
        main->SetCreationMode(m_creationMode);
    UpdateComplete();
}

void CDlgSelectJoken::ShowContents()
{
    CMultiLineListItem* selected = m_contents.GetItem(m_contents.GetCurSel());
    if (!selected || !selected->enabled || selected->depth >= 2)
        return;
    std::vector<CMultiLineListItem*> entries;
    int row = m_contents.GetCurSel();
    if (selected->depth == 0) {
        entries.push_back(selected);
    } else {
        if (!selected->parent)
            return;
        entries.push_back(selected->parent);
        entries.push_back(selected);
    }
    const int minimum = selected->depth + 1;
    for (++row; row < m_contents.GetItemCount(); ++row) {
        CMultiLineListItem* next = m_contents.GetItem(row);
        if (!next || next->depth < minimum)
            break;
        entries.push_back(next);
    }
    CDlgSelectJokenSub picker(this);
    picker.SetEntries(entries);
    if (picker.DoModal() != IDOK)
        return;
    m_contents.SetRedraw(FALSE);
    m_contents.Rebuild();
    m_contents.SetRedraw(TRUE);
    UpdateComplete();
}

void CDlgSelectJoken::LayoutControls()
{
    RECT client, range, target;
    GetClientRect(&client);
    if (!GetControlRect(IDC_GROUP_RANGE, range) || !GetControlRect(IDC_GROUP_TARGET, target))
        return;
    const int dx = client.right - range.right - 10;
    const int dy = client.bottom - target.bottom - 10;
    GrowControl(IDC_GROUP_RANGE, dx, dy);
    GrowControl(IDC_CONTENTS_LIST, dx, dy);
    MoveControl(IDC_SHOW_CONTENTS, dx, 0);
    for (UINT id : {IDC_RANGE_PAGES, IDC_PARAGRAPH_NOTE, IDC_PAGE_FROM, IDC_LINE_FROM, IDC_PAGE_TO, IDC_LINE_TO,
                    IDC_PAGE_FROM_LABEL, IDC_LINE_FROM_LABEL, IDC_PAGE_TO_LABEL, IDC_LINE_TO_LABEL, IDC_RANGE_TILDE,
                    IDC_GROUP_TARGET, IDC_TARGET_WORD, IDC_TARGET_IDIOM, IDC_TARGET_GRAMMAR, IDC_GROUP_LEVEL,
                    IDC_LEVEL_BASIC, IDC_LEVEL_ADVANCED, IDC_GROUP_CREATION, IDC_CREATION_SIMPLE,
                    IDC_CREATION_DETAILED})
        MoveControl(id, 0, dy);
    if (dx || dy)
        m_contents.RemeasureItems();
}

// ---- the picker -------------------------------------------------------------

CDlgSelectJokenSub::CDlgSelectJokenSub(CWnd* parent) : CDialog(IDD_SELECT_JOKEN_SUB, parent) {}

BOOL CDlgSelectJokenSub::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_PICKER_LIST, this);
    m_list.LoadCheckBitmaps(IDB_CHECK_ON, IDB_CHECK_OFF, IDB_CHECK_PARTLY);
    AddEntries();
    return TRUE;
}

void CDlgSelectJokenSub::AddEntries()
{
    for (CMultiLineListItem* entry : m_entries)
        AddEntry(*entry);
}

void CDlgSelectJokenSub::AddEntry(const CMultiLineListItem& entry)
{
    if (entry.depth == 0) {
        m_lastLesson = m_list.AddItem(entry.text, nullptr, entry.state, TRUE, TRUE, entry.user);
    } else if (entry.depth == 1) {
        m_lastSection = m_list.AddItem(entry.text, m_lastLesson, entry.state, TRUE, TRUE, entry.user);
    } else {
        m_list.AddItem(entry.text, m_lastSection, entry.state, TRUE, TRUE, entry.user);
    }
}

void CDlgSelectJokenSub::OnOK()
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        CMultiLineListItem* mine = m_list.GetItem(int(i));
        if (m_entries[i]->depth >= 2 && mine)
            m_entries[i]->state = mine->state;
    }
    EndDialog(IDOK);
}
