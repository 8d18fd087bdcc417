#include "search/wizard/DlgSelectShomonManual.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/Cursor.h"
#include "search/MdbController.h"
#include "search/PathManager.h"
#include "search/QuestionStatements.h"
#include "search/SQLStatementProcessor.h"
#include "search/SelectQuestionRecords.h"
#include "search/UnRegManager.h"
#include "search/WizardDataStorage.h"
#include "search/WordDuplicationChecker.h"
#include "search/preview/CMDlgPreview.h"
#include "search/wizard/MainDlgBase.h"
#include "search/wizard/RukoResourceIds.h"
#include "search/wizard/RukoSDlg.h"

#include <algorithm>

using namespace ruko;

namespace {

constexpr int kUnregisteredLevel = 999;

CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

RECT RectOf(CWnd* window, CWnd* parent)
{
    RECT rect{};
    if (window && parent) {
        window->GetWindowRect(&rect);
        parent->ScreenToClient(&rect);
    }
    return rect;
}

} // namespace

// ---- the sub-page of one main question ----------------------------------------

CDlgSelectShomonManualSub::CDlgSelectShomonManualSub(CDlgSelectShomonManual* tabPage)
    : CSelectDlgConcreteBase(IDD_SELECT_SHOMON_MANUAL_SUB, tabPage), m_tabPage(tabPage)
{
}

CDlgSelectShomonManualSub::~CDlgSelectShomonManualSub() = default;

CWizardDataStorageBase* CDlgSelectShomonManualSub::CreateStorage() { return new CWDSSelectShomonManualSub; }

BOOL CDlgSelectShomonManualSub::OnInitDialog()
{
    CSelectDlgConcreteBase::OnInitDialog();
    m_available.SubclassDlgItem(IDC_SMS_AVAILABLE, this);
    m_selected.SubclassDlgItem(IDC_SMS_SELECTED, this);
    DSLM_CONFIG config;
    config.owner = this;
    config.availableList = IDC_SMS_AVAILABLE;
    config.selectedList = IDC_SMS_SELECTED;
    config.addButton = IDC_SMS_ADD;
    config.removeButton = IDC_SMS_REMOVE;
    config.moveUpButton = IDC_SMS_UP;
    config.moveDownButton = IDC_SMS_DOWN;
    m_manager.Init(config);
    SetFocusedList(&m_available);
    CheckDlgButton(IDC_SMS_PREVIEW_SWITCH, s_previewOn ? BST_CHECKED : BST_UNCHECKED);
    CreatePreviewWindow();
    LayoutControls();
    // The placeholder only marks where the preview goes.
    if (CWnd* place = GetDlgItem(IDC_SMS_PREVIEW_PLACE))
        place->ShowWindow(SW_HIDE);
    return TRUE;
}

RECT CDlgSelectShomonManualSub::GetPlacementRect()
{
    RECT rect{};
    if (m_tabPage && m_tabPage->GetControlRect(IDC_SM_PLACEMENT, rect))
        return rect;
    return GetParentClientRect();
}

int CDlgSelectShomonManualSub::LoadFromStorage()
{
    if (!LoadMainQuestion() || !LoadQuestions())
        return -2;
    UpdateCompleteness();
    return -1;
}

int CDlgSelectShomonManualSub::SaveToStorage()
{
    auto* storage = static_cast<CWDSSelectShomonManualSub*>(GetStorage());
    for (CDSLMData* item : m_manager.GetChosenItems())
        storage->MoveToOrdered(reinterpret_cast<WDS_DATA_LISTTYPE_BASE*>(item->GetData()));
    storage->Commit();
    return -1;
}

bool CDlgSelectShomonManualSub::IsMainQuestionInDatabase() const { return m_formatCode < kFirstUnregisteredKey; }

int CDlgSelectShomonManualSub::LoadMainQuestion()
{
    m_manager.SetFormatCode(m_formatCode);
    return IsMainQuestionInDatabase() ? LoadMainQuestionFromDatabase() : LoadUnregisteredMainQuestion();
}

int CDlgSelectShomonManualSub::LoadMainQuestionFromDatabase()
{
    CMdbControllerBase* db = GetDatabase();
    _RecordsetPtr rs;
    if (!db || !db->OpenRecordset(rs, QuestionStatements::MainQuestionHeaders(m_formatCode), 0, 0, 1))
        return 0;
    if (rs->IsEOF()) {
        rs->Close();
        return 0;
    }
    WDS_DATA_SELECTQUESTION* main = static_cast<CWDSSelectShomonManualSub*>(GetStorage())->GetMainQuestion();
    for (int level = 0; level < WDS_DATA_SELECTINDEX_BASE::kLevels; ++level)
        main->level[level] = db->GetKeyLevel(rs, level, 30);
    main->key = rs->GetCollect("M30MKEY").ToLong();
    main->sequence = SHORT(rs->GetCollect("M30MSEQ").LowWord());
    main->path = SHORT(rs->GetCollect("M30PATH").LowWord());
    main->flag = SHORT(rs->GetCollect("M30MSFLG").LowWord());
    main->format = m_formatCode;
    SetFormatText(CString(rs->GetCollect("M25MSYUNM").ToAnsi()));
    SetInstructionText(CString(rs->GetCollect("M30TEXT").ToAnsi()));
    rs->Close();
    return 1;
}

int CDlgSelectShomonManualSub::LoadUnregisteredMainQuestion()
{
    WDS_DATA_SELECTQUESTION* main = static_cast<CWDSSelectShomonManualSub*>(GetStorage())->GetMainQuestion();
    std::fill(std::begin(main->level), std::end(main->level), 0);
    main->level[0] = kUnregisteredLevel;
    main->key = m_formatCode;
    main->sequence = 0;
    main->path = 0;
    main->flag = 0;
    main->format = m_formatCode;
    const CString name = UnRegManager::GetInstance()->FindMainEntry(m_formatCode).name;
    SetFormatText(name);
    SetInstructionText(name);
    return 1;
}

void CDlgSelectShomonManualSub::SetFormatText(const CString& text) { SetDlgItemText(IDC_SMS_FORMAT_NAME, text); }

void CDlgSelectShomonManualSub::SetInstructionText(const CString& text)
{
    SetDlgItemText(IDC_SMS_INSTRUCTION, text);
}

void CDlgSelectShomonManualSub::ReadQuestionRow(_RecordsetPtr& rs, WDS_DATA_SELECTQUESTION& record, CString& text)
{
    CMdbControllerBase* db = GetDatabase();
    for (int level = 0; level < WDS_DATA_SELECTINDEX_BASE::kLevels; ++level)
        record.level[level] = db->GetKeyLevel(rs, level, 30);
    record.key = rs->GetCollect("M30MKEY").ToLong();
    record.sequence = SHORT(rs->GetCollect("M30MSEQ").LowWord());
    record.path = SHORT(rs->GetCollect("M30PATH").LowWord());
    record.format = SHORT(rs->GetCollect("M30MSYU").LowWord());
    record.flag = SHORT(rs->GetCollect("M30MSFLG").LowWord());
    text = CString(rs->GetCollect("M30TEXT").ToAnsi());
}

int CDlgSelectShomonManualSub::LoadQuestions()
{
    CMdbControllerBase* db = GetDatabase();
    _RecordsetPtr rs;
    if (!db || !db->OpenRecordset(rs, QuestionStatements::FormatQuestionsWhere(GetWhereClause(), m_formatCode), 0, 0, 1))
        return 0;
    auto* storage = static_cast<CWDSSelectShomonManualSub*>(GetStorage());
    CWordDuplicationChecker* checker = CWordDuplicationChecker::GetInstance();
    m_matchCount = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        WDS_DATA_SELECTQUESTION record;
        CString text;
        ReadQuestionRow(rs, record, text);
        CDSLMDataSM item;
        item.SetText(Trimmed(text));
        item.SetData(reinterpret_cast<ULONG_PTR>(storage->AddCandidate(record)));
        item.wordIndex = checker->RegisterWord(item.GetText(), m_formatCode);
        m_manager.AddItem(item);
        ++m_matchCount;
    }
    rs->Close();
    AddUnregisteredQuestions();
    CString count;
    count.Format("%d", m_matchCount);
    SetDlgItemText(IDC_SMS_MATCH_COUNT, count);
    RestoreChosen();
    m_manager.Refresh();
    return 1;
}

void CDlgSelectShomonManualSub::AddUnregisteredQuestions()
{
    UnRegManager* unregistered = UnRegManager::GetInstance();
    const int count = unregistered->GetSubCount(m_formatCode);
    if (count <= 0)
        return;
    std::vector<UnRegEntry> entries(static_cast<size_t>(count));
    unregistered->GetSubEntries(m_formatCode, entries.data());
    auto* storage = static_cast<CWDSSelectShomonManualSub*>(GetStorage());
    for (const UnRegEntry& entry : entries) {
        WDS_DATA_SELECTQUESTION record;
        record.level[0] = kUnregisteredLevel;
        record.key = entry.key;
        record.sequence = entry.second;
        record.path = 0;
        record.flag = 1;
        record.format = entry.key;
        CDSLMDataSM item;
        item.SetText(entry.name);
        item.SetData(reinterpret_cast<ULONG_PTR>(storage->AddCandidate(record)));
        item.wordIndex = kNoWordIndex;
        m_manager.AddItem(item);
    }
}

CDSLMData* CDlgSelectShomonManualSub::FindItem(const WDS_DATA_SELECTQUESTION& record)
{
    if (record.IsHeader())
        return nullptr;
    for (CDSLMData* item : m_manager.GetAllItems()) {
        const auto* candidate = reinterpret_cast<const WDS_DATA_SELECTQUESTION*>(item->GetData());
        if (candidate && !candidate->IsHeader() && candidate->IsSameQuestion(record) && candidate->path == record.path)
            return item;
    }
    return nullptr;
}

void CDlgSelectShomonManualSub::RestoreChosen()
{
    auto* container = m_tabPage ? dynamic_cast<CWDSSelectShomonManual*>(m_tabPage->GetStorage()) : nullptr;
    if (!container)
        return;
    CWordDuplicationChecker* checker = CWordDuplicationChecker::GetInstance();
    for (WDS_DATA_LISTTYPE_BASE* stored : container->GetSelected()) {
        const auto* record = dynamic_cast<const WDS_DATA_SELECTQUESTION*>(stored);
        if (!record || !record->IsOfFormat(m_formatCode))
            continue;
        CDSLMData* item = FindItem(*record);
        const auto* candidate = item ? reinterpret_cast<const WDS_DATA_SELECTQUESTION*>(item->GetData()) : nullptr;
        if (!item || item->IsChosen() || !candidate->IsSelectable())
            continue;
        item->SetChosen(1);
        if (auto* sub = dynamic_cast<CDSLMDataSM*>(item))
            checker->MarkWord(sub->wordIndex, m_formatCode, true);
        m_manager.GetChosenItems().push_back(item);
    }
}

CString CDlgSelectShomonManualSub::GetWhereClause() { return m_tabPage ? m_tabPage->GetWhereClause() : CString(); }

void CDlgSelectShomonManualSub::OnListsChanged()
{
    UpdateCompleteness();
    if (m_tabPage)
        m_tabPage->UpdateTotals();
}

void CDlgSelectShomonManualSub::UpdateCompleteness()
{
    m_selectedCount = m_selected.GetSafeHwnd() ? m_selected.GetCount() : 0;
    int complete = m_selectedCount >= 1 ? 1 : 0;
    // A main question the bank does not hold may have nothing left to ask.
    if (!IsMainQuestionInDatabase() && m_available.GetSafeHwnd() && m_available.GetCount() == 0)
        complete = 1;
    SetComplete(complete);
}

void CDlgSelectShomonManualSub::SetFocusedList(CListBox* list)
{
    m_focusedList = list;
    m_available.SetActiveLook(list == &m_available);
    m_selected.SetActiveLook(list == &m_selected);
}

BOOL CDlgSelectShomonManualSub::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    m_manager.RouteCommand(id, code);
    const bool list = id == IDC_SMS_AVAILABLE || id == IDC_SMS_SELECTED;
    if (list && code == LBN_SETFOCUS)
        SetFocusedList(id == IDC_SMS_AVAILABLE ? static_cast<CListBox*>(&m_available) : &m_selected);
    else if (list && code == LBN_SELCHANGE)
        RefreshPreview();
    else if ((list && code == LBN_DBLCLK) || (code == 0 && (id == IDC_SMS_ADD || id == IDC_SMS_REMOVE)))
        OnListsChanged();
    else if (code == 0 && id == IDC_SMS_PREVIEW_SWITCH) {
        s_previewOn = IsDlgButtonChecked(IDC_SMS_PREVIEW_SWITCH) == BST_CHECKED;
        ApplyPreviewLayout();
        RefreshPreview();
    }
    return CSelectDlgConcreteBase::OnCommand(wParam, lParam);
}

void CDlgSelectShomonManualSub::OnPageShown()
{
    m_manager.RefreshAvailable();
    m_manager.UpdateButtons();
    ApplyPreviewLayout();
    RefreshPreview();
}

void CDlgSelectShomonManualSub::RefreshPreview()
{
    UpdatePreview();
    Invalidate();
}

void CDlgSelectShomonManualSub::UpdatePreview()
{
    BeginWaitCursor();
    CListBox* list = m_focusedList;
    std::vector<int> rows = list ? list->GetSelItems() : std::vector<int>();
    if (!s_previewOn || rows.empty()) {
        ShowPreviewNothing();
        EndWaitCursor();
        return;
    }
    std::vector<WDS_DATA_SELECTQUESTION*> records;
    records.push_back(static_cast<CWDSSelectShomonManualSub*>(GetStorage())->GetMainQuestion());
    for (int row : rows) {
        const auto* item = reinterpret_cast<const CDSLMData*>(list->GetItemData(row));
        auto* record = item ? reinterpret_cast<WDS_DATA_SELECTQUESTION*>(item->GetData()) : nullptr;
        if (record)
            records.push_back(record);
    }
    const bool unavailable = std::any_of(records.begin(), records.end(),
                                         [](const WDS_DATA_SELECTQUESTION* r) { return !r->IsInDatabase(); });
    if (unavailable)
        ShowPreviewUnavailable();
    else
        ShowPreviewOf(records);
    EndWaitCursor();
}

// ---- the preview: the viewer over the template's placeholder

void CDlgSelectShomonManualSub::CreatePreviewWindow()
{
    RECT place{};
    if (!GetControlRect(IDC_SMS_PREVIEW_PLACE, place))
        return;
    if (CPathManager* paths = CPathManager::Existing())
        m_preview.SetLibraryFolder(paths->GetInstallFolder());
    try {
        m_preview.Create(IDC_SMS_PREVIEW, place, this);
    } catch (const QvpViewerException& error) {
        error.ReportError();
    }
}

bool CDlgSelectShomonManualSub::HasPreviewWindow() const { return m_preview.GetSafeHwnd() != nullptr; }

void CDlgSelectShomonManualSub::ShowPreviewNothing()
{
    if (!HasPreviewWindow())
        return;
    try {
        m_preview.ShowFile(CString());
    } catch (const QvpViewerException& error) {
        error.ReportError();
    }
}

void CDlgSelectShomonManualSub::ShowPreviewUnavailable()
{
    if (!HasPreviewWindow())
        return;
    try {
        m_preview.ShowPlaceholder();
    } catch (const QvpViewerException& error) {
        error.ReportError();
    }
}

// The records go into the preview dialog's storage, the storage preview
// prints are made from; a print that cannot be made turns the preview off.
// The viewer has drawn the print before it returns: the print's files go
// whatever the outcome, or every refresh would leave five behind.
void CDlgSelectShomonManualSub::ShowPreviewOf(const std::vector<WDS_DATA_SELECTQUESTION*>& records)
{
    CRukoSDlg* main = CRukoSDlg::Existing();
    if (!main || !HasPreviewWindow())
        return;
    if (!main->GetPreviewDialog())
        main->CreatePreviewDialog();
    auto* storage = dynamic_cast<CWDSContainerTypeBase*>(main->GetPreviewDialog()->GetStorage());
    if (!storage)
        return;
    storage->ClearSelected();
    for (const WDS_DATA_SELECTQUESTION* record : records)
        storage->AddSelected(*record);
    struct TempFilesGo {
        CRukoSDlg* main;
        ~TempFilesGo() { main->DeleteTempFiles(); }
    } tempFilesGo{main};
    try {
        CString path;
        if (main->GeneratePrintData(path, TRUE, FALSE)) {
            m_preview.ShowFile(path);
            return;
        }
        ShowPreviewNothing();
        TurnPreviewOff();
        ApplyPreviewLayout();
    } catch (const QvpViewerException& error) {
        error.ReportError();
        TurnPreviewOff();
    } catch (const std::exception&) {
        TurnPreviewOff();
    }
}

void CDlgSelectShomonManualSub::TurnPreviewOff()
{
    s_previewOn = false;
    CheckDlgButton(IDC_SMS_PREVIEW_SWITCH, BST_UNCHECKED);
}

// ---- layout

void CDlgSelectShomonManualSub::MoveButtonColumn(int dy)
{
    for (UINT id : {IDC_SMS_ADD, IDC_SMS_REMOVE, IDC_SMS_UP, IDC_SMS_DOWN, IDC_SMS_ORDER_LABEL})
        MoveControl(id, 0, dy);
}

void CDlgSelectShomonManualSub::LayoutControls()
{
    RECT client, count, available, add, preview, selected;
    GetClientRect(&client);
    if (!GetControlRect(IDC_SMS_MATCH_COUNT, count) || !GetControlRect(IDC_SMS_AVAILABLE, available) ||
        !GetControlRect(IDC_SMS_ADD, add) || !GetControlRect(IDC_SMS_SELECTED, selected) || !HasPreviewWindow())
        return;
    preview = RectOf(&m_preview, this);
    if (s_firstListHeight < 0) {
        s_firstListHeight = available.bottom - available.top;
        s_previewDistance = client.bottom - preview.top;
    }
    const int dx = client.right - count.right;
    MoveControl(IDC_SMS_MATCH_LABEL, dx, 0);
    MoveControl(IDC_SMS_MATCH_COUNT, dx, 0);
    GrowControl(IDC_SMS_FORMAT_NAME, dx, 0);
    GrowControl(IDC_SMS_INSTRUCTION, dx, 0);
    const int x = (client.right - client.left) - 2 * (add.right - add.left) - 30;
    const int half = x / 2;
    const int shift = half - (available.right - available.left);
    GrowControl(IDC_SMS_AVAILABLE, shift, 0);
    for (UINT id : {IDC_SMS_SELECTED_LABEL, IDC_SMS_SELECTED, IDC_SMS_ADD, IDC_SMS_REMOVE})
        MoveControl(id, shift, 0);
    GetControlRect(IDC_SMS_SELECTED, selected);
    GrowControl(IDC_SMS_SELECTED, (x - half) - (selected.right - selected.left), 0);
    for (UINT id : {IDC_SMS_UP, IDC_SMS_DOWN, IDC_SMS_ORDER_LABEL})
        MoveControl(id, dx, 0);
    if (s_previewOn) {
        m_preview.MoveWindow(preview.left, preview.top, preview.right - preview.left + dx, client.bottom - preview.top);
        return;
    }
    const int dy = client.bottom - preview.bottom;
    MoveControl(IDC_SMS_PREVIEW_SWITCH, 0, dy);
    m_preview.MoveWindow(preview.left, preview.top + dy, preview.right - preview.left + dx,
                          preview.bottom - preview.top);
    GrowControl(IDC_SMS_AVAILABLE, 0, dy);
    GrowControl(IDC_SMS_SELECTED, 0, dy);
    RECT remove;
    GetControlRect(IDC_SMS_AVAILABLE, available);
    GetControlRect(IDC_SMS_ADD, add);
    GetControlRect(IDC_SMS_REMOVE, remove);
    MoveButtonColumn((available.top + available.bottom) / 2 - (add.top + remove.bottom) / 2);
}

void CDlgSelectShomonManualSub::ApplyPreviewLayout()
{
    RECT available;
    if (!HasPreviewWindow() || !GetControlRect(IDC_SMS_AVAILABLE, available))
        return;
    const RECT preview = RectOf(&m_preview, this);
    const int d = s_previewOn ? s_firstListHeight - (available.bottom - available.top)
                              : (preview.bottom - preview.top) - s_previewDistance;
    GrowControl(IDC_SMS_AVAILABLE, 0, d);
    GrowControl(IDC_SMS_SELECTED, 0, d);
    MoveButtonColumn(d / 2);
    MoveControl(IDC_SMS_PREVIEW_SWITCH, 0, d);
    m_preview.MoveWindow(preview.left, preview.top + d, preview.right - preview.left,
                          preview.bottom - preview.top - d);
}

// ---- the tab page ---------------------------------------------------------------

CDlgSelectShomonManual::CDlgSelectShomonManual(CWnd* parent) : CSelectDlgConcreteBase(IDD_SELECT_SHOMON_MANUAL, parent)
{
}

CDlgSelectShomonManual::~CDlgSelectShomonManual() { DestroySubPages(); }

CWizardDataStorageBase* CDlgSelectShomonManual::CreateStorage() { return new CWDSSelectShomonManual; }

CTabCtrl* CDlgSelectShomonManual::GetTabs() const { return dynamic_cast<CTabCtrl*>(GetDlgItem(IDC_SM_TABS)); }

CDlgSelectShomonManualSub* CDlgSelectShomonManual::GetSubPage(int index) const
{
    return index >= 0 && index < GetSubPageCount() ? m_subPages[size_t(index)] : nullptr;
}

BOOL CDlgSelectShomonManual::OnInitDialog()
{
    CSelectDlgConcreteBase::OnInitDialog();
    // The placeholder only marks where the sub-pages go.
    if (CWnd* placement = GetDlgItem(IDC_SM_PLACEMENT))
        placement->ShowWindow(SW_HIDE);
    return TRUE;
}

int CDlgSelectShomonManual::LoadFromStorage() { return BuildTabs(); }

int CDlgSelectShomonManual::BuildTabs()
{
    m_whereClause = QuestionStatements::QuestionCondition(*CSQLStatementProcessor::GetInstance());
    auto* container = static_cast<CWDSSelectShomonManual*>(GetStorage());
    CTabCtrl* tabs = GetTabs();
    const int loaded = CWordDuplicationChecker::GetInstance()->LoadWords();
    if (tabs)
        tabs->DeleteAllItems();
    DestroySubPages();
    m_current = 0;
    if (!loaded) {
        UpdateTotals();
        return -2;
    }
    CMainDlgBase* main = GetMainDlg();
    CSelectDlgBase* formatsPage = main ? main->GetPage(5) : nullptr;
    auto* formats = formatsPage ? dynamic_cast<CWDSSelectDaimon*>(formatsPage->GetStorage()) : nullptr;
    int position = 0;
    for (WDS_DATA_LISTTYPE_BASE* stored : formats ? formats->GetSelected() : WdsRecordList()) {
        const auto* format = dynamic_cast<const WDS_DATA_SELECTDAIMON*>(stored);
        if (!format)
            continue;
        CDlgSelectShomonManualSub* page = CreateSubPage();
        page->SetFormatCode(format->code);
        if (page->LoadFromStorage() == -2) {
            page->DestroyWindow();
            delete page;
            DestroySubPages();
            if (tabs)
                tabs->DeleteAllItems();
            UpdateTotals();
            return -2;
        }
        container->AddChild(static_cast<CWDSListTypeBase*>(page->GetStorage()));
        m_subPages.push_back(page);
        CString label;
        label.Format("大問%d", position + 1);
        if (tabs)
            tabs->InsertItem(position, label);
        ++position;
    }
    if (!m_subPages.empty()) {
        if (tabs)
            tabs->SetCurSel(0);
        m_subPages.front()->ShowWindow(SW_SHOW);
        PlaceSubPages();
        m_subPages.front()->OnPageShown();
    }
    UpdateTotals();
    return -1;
}

int CDlgSelectShomonManual::SaveToStorage()
{
    for (CDlgSelectShomonManualSub* page : m_subPages) {
        if (page->SaveToStorage() == -2)
            return -2;
    }
    static_cast<CWDSSelectShomonManual*>(GetStorage())->Collect();
    return -1;
}

void CDlgSelectShomonManual::UpdateTotals()
{
    m_total = 0;
    int complete = 1;
    for (CDlgSelectShomonManualSub* page : m_subPages) {
        m_total += page->GetSelectedCount();
        if (!page->IsComplete())
            complete = 0;
    }
    CString total;
    total.Format("%d", m_total);
    SetDlgItemText(IDC_SM_TOTAL, total);
    SetComplete(complete);
    if (CMainDlgBase* main = GetMainDlg())
        main->SetPageComplete(GetPageNumber(), complete);
}

CDlgSelectShomonManualSub* CDlgSelectShomonManual::CreateSubPage()
{
    auto* page = new CDlgSelectShomonManualSub(this);
    page->Create();
    page->ShowWindow(SW_HIDE);
    return page;
}

void CDlgSelectShomonManual::DestroySubPages()
{
    if (auto* container = dynamic_cast<CWDSSelectShomonManual*>(GetStorage()))
        container->RemoveAllChildren();
    for (CDlgSelectShomonManualSub* page : m_subPages) {
        page->DestroyWindow();
        delete page;
    }
    m_subPages.clear();
}

void CDlgSelectShomonManual::PlaceSubPages()
{
    for (CDlgSelectShomonManualSub* page : m_subPages)
        page->ClearPlaced();
    if (CDlgSelectShomonManualSub* page = GetSubPage(m_current))
        page->PlaceInParent();
}

void CDlgSelectShomonManual::SelectTab(int index)
{
    CDlgSelectShomonManualSub* next = GetSubPage(index);
    if (!next)
        return;
    if (CDlgSelectShomonManualSub* current = GetSubPage(m_current))
        current->ShowWindow(SW_HIDE);
    m_current = index;
    next->ShowWindow(SW_SHOW);
    PlaceSubPages();
    next->OnPageShown();
}

BOOL CDlgSelectShomonManual::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == IDC_SM_TABS && header->code == TCN_SELCHANGE) {
        if (CTabCtrl* tabs = GetTabs())
            SelectTab(tabs->GetCurSel());
        if (result)
            *result = 0;
        return TRUE;
    }
    return CSelectDlgConcreteBase::OnNotify(wParam, lParam, result);
}

void CDlgSelectShomonManual::LayoutControls()
{
    RECT client, tabs;
    GetClientRect(&client);
    if (!GetControlRect(IDC_SM_TABS, tabs))
        return;
    const int dx = client.right - tabs.right - 10;
    const int dy = client.bottom - tabs.bottom - 10;
    GrowControl(IDC_SM_TABS, dx, dy);
    GrowControl(IDC_SM_PLACEMENT, dx, dy);
    MoveControl(IDC_SM_TOTAL_LABEL, dx, 0);
    MoveControl(IDC_SM_TOTAL, dx, 0);
    PlaceSubPages();
}
