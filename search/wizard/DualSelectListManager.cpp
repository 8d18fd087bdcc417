#include "search/wizard/DualSelectListManager.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CListCtrl.h"
#include "search/WordDuplicationChecker.h"
#include "search/wizard/HScrollListBox.h"

#include <algorithm>

namespace {

constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr int kButtonClicked = 0;

} // namespace

// ---- base: commands, moves, buttons

CDualSelectListManagerBase::~CDualSelectListManagerBase() { DeleteAllItems(); }

void CDualSelectListManagerBase::Init(const DSLM_CONFIG& config)
{
    SetConfig(config);
    m_owner = config.owner;
    m_availableList = m_owner ? m_owner->GetDlgItem(config.availableList) : nullptr;
    m_selectedList = m_owner ? m_owner->GetDlgItem(config.selectedList) : nullptr;
    if (m_availableList)
        SetupListControl(m_availableList);
    if (m_selectedList)
        SetupListControl(m_selectedList);
}

void CDualSelectListManagerBase::Reset()
{
    DeleteAllItems();
    if (m_availableList)
        ClearList(m_availableList);
    if (m_selectedList)
        ClearList(m_selectedList);
    UpdateButtons();
}

void CDualSelectListManagerBase::Refresh()
{
    FillAvailableList();
    FillSelectedList();
    UpdateButtons();
}

int CDualSelectListManagerBase::RouteCommand(UINT id, int code)
{
    const int handled = HandleCommand(id, code);
    if (handled == 1)
        UpdateButtons();
    return handled;
}

int CDualSelectListManagerBase::HandleCommand(UINT id, int code)
{
    if (id == 0)
        return 0;
    if (code == kButtonClicked) {
        if (id == m_config.addButton)
            AddToSelected(false);
        else if (id == m_config.addAllButton)
            AddToSelected(true);
        else if (id == m_config.removeButton)
            RemoveFromSelected(false);
        else if (id == m_config.removeAllButton)
            RemoveFromSelected(true);
        else if (id == m_config.moveUpButton)
            MoveSelectedRows(true);
        else if (id == m_config.moveDownButton)
            MoveSelectedRows(false);
        else
            return 0;
        return 1;
    }
    const bool available = id == m_config.availableList;
    if (!available && id != m_config.selectedList)
        return 0;
    if (IsDoubleClickCode(code)) {
        if (available)
            AddToSelected(false);
        else
            RemoveFromSelected(false);
        return 1;
    }
    if (IsSelectionChangeCode(code)) {
        SyncSelection(available ? m_availableList : m_selectedList, -1);
        return 1;
    }
    return 0;
}

void CDualSelectListManagerBase::DeleteAllItems()
{
    for (CDSLMData* item : m_allItems)
        delete item;
    m_allItems.clear();
    m_chosenItems.clear();
}

void CDualSelectListManagerBase::AddToSelected(bool all)
{
    if (!m_availableList || !m_selectedList)
        return;
    SelectAllRows(m_selectedList, false);
    MoveItemsToChosen(all);
    const int gap = GetFirstSelectedRow(m_availableList);
    Refresh();
    RestoreSelectionAt(m_availableList, gap);
    FocusControl(all ? m_config.selectedList : m_config.addButton);
}

void CDualSelectListManagerBase::RemoveFromSelected(bool all)
{
    if (!m_availableList || !m_selectedList)
        return;
    SelectAllRows(m_availableList, false);
    MoveItemsToAvailable(all);
    const int gap = GetFirstSelectedRow(m_selectedList);
    Refresh();
    RestoreSelectionAt(m_selectedList, gap);
    FocusControl(all ? m_config.availableList : m_config.removeButton);
}

void CDualSelectListManagerBase::RestoreSelectionAt(CWnd* list, int row)
{
    const int count = list ? GetRowCount(list) : 0;
    if (row >= 0 && count > 0)
        SelectRow(list, std::min(row, count - 1), true);
}

void CDualSelectListManagerBase::UpdateButtons()
{
    if (!m_availableList || !m_selectedList)
        return;
    const int available = GetRowCount(m_availableList);
    const int chosen = GetRowCount(m_selectedList);
    const int chosenSelected = GetSelectedRowCount(m_selectedList);
    EnableButton(m_config.addButton, GetSelectedRowCount(m_availableList) > 0);
    EnableButton(m_config.addAllButton, available > 0);
    EnableButton(m_config.removeButton, chosenSelected > 0);
    EnableButton(m_config.removeAllButton, chosen > 0);
    EnableButton(m_config.moveUpButton, chosen > 0 && chosenSelected > 0 && !IsRowSelected(m_selectedList, 0));
    EnableButton(m_config.moveDownButton,
                 chosen > 0 && chosenSelected > 0 && !IsRowSelected(m_selectedList, chosen - 1));
}

void CDualSelectListManagerBase::EnableButton(UINT id, bool enable)
{
    if (id == 0 || !m_owner)
        return;
    if (CWnd* button = m_owner->GetDlgItem(id))
        button->EnableWindow(enable ? TRUE : FALSE);
}

void CDualSelectListManagerBase::FocusControl(UINT id)
{
    CWnd* control = id && m_owner ? m_owner->GetDlgItem(id) : nullptr;
    if (!control)
        return;
    if (IsControlDisabled(control)) {
        auto* dialog = dynamic_cast<CDialog*>(m_owner);
        control = dialog ? dialog->GetNextDlgTabItem(control) : nullptr;
    }
    if (control)
        control->SetFocus();
}

bool CDualSelectListManagerBase::IsControlDisabled(CWnd* window) { return !window->IsWindowEnabled(); }

// ---- the data side

CDSLMData* CDualSelectListManager::AddItem(const CDSLMData& item)
{
    CDSLMData* copy = CreateItemCopy(item);
    m_allItems.push_back(copy);
    return copy;
}

CDSLMData* CDualSelectListManager::CreateItemCopy(const CDSLMData& item) { return new CDSLMData(item); }

void CDualSelectListManager::FillList(CWnd* list, const ItemList& items, bool available)
{
    if (!list)
        return;
    const int scroll = RememberScroll(list);
    SetListRedraw(list, false);
    ClearList(list);
    int row = 0;
    for (CDSLMData* item : items) {
        if (!(available ? ShowsInAvailable(*item) : ShowsInSelected(*item)))
            continue;
        if (available)
            InsertAvailableRow(row, item);
        else
            InsertSelectedRow(row, item);
        if (item->IsSelected())
            SelectRow(list, row, true);
        ++row;
    }
    SetListRedraw(list, true);
    RestoreScroll(list, scroll);
}

void CDualSelectListManager::FillAvailableList() { FillList(m_availableList, m_allItems, true); }

void CDualSelectListManager::FillSelectedList() { FillList(m_selectedList, m_chosenItems, false); }

void CDualSelectListManager::MoveItemsToChosen(bool all)
{
    for (CDSLMData* item : m_allItems) {
        if ((all || item->IsSelected()) && item->IsChosen() == 0) {
            item->SetChosen(1);
            m_chosenItems.push_back(item);
        }
    }
}

void CDualSelectListManager::MoveItemsToAvailable(bool all)
{
    for (auto it = m_chosenItems.begin(); it != m_chosenItems.end();) {
        if (all || (*it)->IsSelected()) {
            (*it)->SetChosen(0);
            it = m_chosenItems.erase(it);
        } else {
            ++it;
        }
    }
}

void CDualSelectListManager::MoveSelectedRows(bool up)
{
    CWnd* list = m_selectedList;
    if (!list)
        return;
    const int count = GetRowCount(list);
    if (up) {
        for (int row = 0; row < count; ++row) {
            if (row > 0 && IsRowSelected(list, row)) {
                SwapChosenWithNext(row - 1);
                MoveRow(row, -1);
            }
        }
        FocusControl(m_config.moveUpButton);
    } else {
        for (int row = count - 1; row >= 0; --row) {
            if (row < count - 1 && IsRowSelected(list, row)) {
                SwapChosenWithNext(row);
                MoveRow(row, +1);
            }
        }
        FocusControl(m_config.moveDownButton);
    }
    UpdateButtons();
}

void CDualSelectListManager::SwapChosenWithNext(int index)
{
    if (index < 0 || index + 1 >= int(m_chosenItems.size()))
        return;
    std::swap(m_chosenItems[size_t(index)], m_chosenItems[size_t(index) + 1]);
}

void CDualSelectListManager::MoveRow(int row, int delta)
{
    CWnd* list = m_selectedList;
    CDSLMData* item = GetRowItem(list, row);
    if (!item)
        return;
    const bool selected = item->IsSelected() != 0;
    SetListRedraw(list, false);
    DeleteRow(list, row);
    InsertSelectedRow(row + delta, item);
    SelectRow(list, row + delta, selected);
    EnsureRowVisible(list, row + delta);
    SetListRedraw(list, true);
}

void CDualSelectListManager::SyncSelection(CWnd* list, int row)
{
    const int count = list ? GetRowCount(list) : 0;
    const bool one = row >= 0 && row < count;
    for (int r = one ? row : 0; r < (one ? row + 1 : count); ++r) {
        if (CDSLMData* item = GetRowItem(list, r))
            item->SetSelected(IsRowSelected(list, r) ? 1 : 0);
    }
}

// ---- list boxes

CListBox* CDualSelectListBoxManager::AsListBox(CWnd* window) { return dynamic_cast<CListBox*>(window); }

bool CDualSelectListBoxManager::IsMultiSelect(CWnd* list)
{
    return list && (list->GetStyle() & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
}

bool CDualSelectListBoxManager::IsDoubleClickCode(int code) { return code == LBN_DBLCLK; }

bool CDualSelectListBoxManager::IsSelectionChangeCode(int code) { return code == LBN_SELCHANGE; }

void CDualSelectListBoxManager::SetupListControl(CWnd* list)
{
    if (CListBox* box = AsListBox(list))
        box->ModifyStyle(LBS_SORT | LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE | LBS_NOREDRAW,
                         LBS_EXTENDEDSEL | LBS_NOTIFY);
}

void CDualSelectListBoxManager::ClearList(CWnd* list)
{
    if (auto* wide = dynamic_cast<CHScrollListBox*>(list))
        wide->ResetContent();
    else if (CListBox* box = AsListBox(list))
        box->ResetContent();
}

void CDualSelectListBoxManager::DeleteRow(CWnd* list, int row)
{
    if (auto* wide = dynamic_cast<CHScrollListBox*>(list))
        wide->DeleteString(row);
    else if (CListBox* box = AsListBox(list))
        box->DeleteString(row);
}

void CDualSelectListBoxManager::InsertRow(CWnd* list, int row, CDSLMData* item)
{
    CListBox* box = AsListBox(list);
    if (!box)
        return;
    auto* wide = dynamic_cast<CHScrollListBox*>(list);
    const int at = wide ? wide->InsertString(row, item->GetText()) : box->InsertString(row, item->GetText());
    if (at >= 0)
        box->SetItemData(at, reinterpret_cast<ULONG_PTR>(item));
}

void CDualSelectListBoxManager::SelectRow(CWnd* list, int row, bool select)
{
    CListBox* box = AsListBox(list);
    if (!box)
        return;
    if (IsMultiSelect(list))
        box->SetSel(row, select ? TRUE : FALSE);
    else
        box->SetCurSel(select ? row : -1);
    SyncSelection(list, -1);
    NotifySelectionChange(list);
}

void CDualSelectListBoxManager::SelectAllRows(CWnd* list, bool select)
{
    CListBox* box = AsListBox(list);
    if (!box)
        return;
    if (IsMultiSelect(list))
        box->SetSel(-1, select ? TRUE : FALSE);
    else if (!select)
        box->SetCurSel(-1);
    SyncSelection(list, -1);
    NotifySelectionChange(list);
}

int CDualSelectListBoxManager::GetRowCount(CWnd* list)
{
    CListBox* box = AsListBox(list);
    return box ? box->GetCount() : 0;
}

int CDualSelectListBoxManager::GetSelectedRowCount(CWnd* list)
{
    CListBox* box = AsListBox(list);
    if (!box)
        return 0;
    if (IsMultiSelect(list))
        return box->GetSelCount();
    return box->GetCurSel() != LB_ERR ? 1 : 0;
}

bool CDualSelectListBoxManager::IsRowSelected(CWnd* list, int row)
{
    CListBox* box = AsListBox(list);
    if (!box)
        return false;
    return IsMultiSelect(list) ? box->GetSel(row) > 0 : box->GetCurSel() == row && row >= 0;
}

CDSLMData* CDualSelectListBoxManager::GetRowItem(CWnd* list, int row)
{
    CListBox* box = AsListBox(list);
    if (!box || row < 0 || row >= box->GetCount())
        return nullptr;
    return reinterpret_cast<CDSLMData*>(box->GetItemData(row));
}

int CDualSelectListBoxManager::GetFirstSelectedRow(CWnd* list)
{
    CListBox* box = AsListBox(list);
    if (!box)
        return -1;
    if (!IsMultiSelect(list)) {
        const int current = box->GetCurSel();
        return current == LB_ERR ? -1 : current;
    }
    for (int row = 0; row < box->GetCount(); ++row) {
        if (box->GetSel(row) > 0)
            return row;
    }
    return -1;
}

void CDualSelectListBoxManager::NotifySelectionChange(CWnd* list)
{
    if (m_owner && list)
        m_owner->SendMessage(WM_COMMAND, MAKELONG(WORD(list->GetDlgCtrlID()), WORD(LBN_SELCHANGE)),
                             reinterpret_cast<LPARAM>(list));
}

int CDualSelectListBoxManager::RememberScroll(CWnd* list)
{
    CListBox* box = AsListBox(list);
    return box ? box->GetTopIndex() : 0;
}

void CDualSelectListBoxManager::RestoreScroll(CWnd* list, int remembered)
{
    if (CListBox* box = AsListBox(list); box && box->GetCount() > 0)
        box->SetTopIndex(std::min(remembered, box->GetCount() - 1));
}

void CDualSelectListBoxManager::SetListRedraw(CWnd* list, bool redraw)
{
    if (CListBox* box = AsListBox(list))
        box->SetRedraw(redraw ? TRUE : FALSE);
}

// ---- list controls

CListCtrl* CDualSelectListCtrlManager::AsListCtrl(CWnd* window) { return dynamic_cast<CListCtrl*>(window); }

bool CDualSelectListCtrlManager::IsDoubleClickCode(int code) { return code == int(NM_DBLCLK); }

bool CDualSelectListCtrlManager::IsSelectionChangeCode(int code) { return code == int(LVN_ITEMCHANGED); }

void CDualSelectListCtrlManager::SetupListControl(CWnd* list)
{
    CListCtrl* control = AsListCtrl(list);
    if (!control)
        return;
    control->ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_SHOWSELALWAYS);
    control->SetExtendedStyle(control->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES |
                              LVS_EX_INFOTIP);
}

int CDualSelectListCtrlManager::RouteNotify(UINT id, NMHDR* header, LRESULT* result)
{
    const int handled = HandleNotify(id, header, result);
    if (handled == 1)
        UpdateButtons();
    return handled;
}

int CDualSelectListCtrlManager::HandleNotify(UINT id, NMHDR* header, LRESULT*)
{
    const bool available = id == m_config.availableList;
    if (!header || (!available && id != m_config.selectedList))
        return 0;
    if (IsDoubleClickCode(int(header->code))) {
        if (available)
            AddToSelected(false);
        else
            RemoveFromSelected(false);
        return 1;
    }
    if (IsSelectionChangeCode(int(header->code))) {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        SyncSelection(available ? m_availableList : m_selectedList, change->iItem);
        return 1;
    }
    return 0;
}

void CDualSelectListCtrlManager::ClearList(CWnd* list)
{
    if (CListCtrl* control = AsListCtrl(list))
        control->DeleteAllItems();
}

void CDualSelectListCtrlManager::DeleteRow(CWnd* list, int row)
{
    if (CListCtrl* control = AsListCtrl(list))
        control->DeleteItem(row);
}

void CDualSelectListCtrlManager::InsertRow(CWnd* list, int row, CDSLMData* item)
{
    CListCtrl* control = AsListCtrl(list);
    if (!control)
        return;
    const int at = control->InsertItem(row, item->GetText());
    if (at >= 0)
        control->SetItemData(at, reinterpret_cast<DWORD_PTR>(item));
}

void CDualSelectListCtrlManager::SelectRow(CWnd* list, int row, bool select)
{
    CListCtrl* control = AsListCtrl(list);
    if (!control)
        return;
    if (row == -1) {
        SelectAllRows(list, select);
        return;
    }
    if (row >= 0 && row < control->GetItemCount()) {
        const UINT states = LVIS_SELECTED | LVIS_FOCUSED;
        control->SetItemState(row, select ? states : 0, states);
        SyncSelection(list, row);
    }
}

void CDualSelectListCtrlManager::SelectAllRows(CWnd* list, bool select)
{
    CListCtrl* control = AsListCtrl(list);
    if (!control)
        return;
    const UINT states = LVIS_SELECTED | LVIS_FOCUSED;
    control->SetItemState(-1, select ? states : 0, states);
    SyncSelection(list, -1);
}

int CDualSelectListCtrlManager::GetRowCount(CWnd* list)
{
    CListCtrl* control = AsListCtrl(list);
    return control ? control->GetItemCount() : 0;
}

int CDualSelectListCtrlManager::GetSelectedRowCount(CWnd* list)
{
    CListCtrl* control = AsListCtrl(list);
    return control ? int(control->GetSelectedCount()) : 0;
}

bool CDualSelectListCtrlManager::IsRowSelected(CWnd* list, int row)
{
    CListCtrl* control = AsListCtrl(list);
    return control && row >= 0 && row < control->GetItemCount() &&
           (control->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

CDSLMData* CDualSelectListCtrlManager::GetRowItem(CWnd* list, int row)
{
    CListCtrl* control = AsListCtrl(list);
    if (!control || row < 0 || row >= control->GetItemCount())
        return nullptr;
    return reinterpret_cast<CDSLMData*>(control->GetItemData(row));
}

void CDualSelectListCtrlManager::EnsureRowVisible(CWnd* list, int row)
{
    if (CListCtrl* control = AsListCtrl(list))
        control->EnsureVisible(row, FALSE);
}

int CDualSelectListCtrlManager::GetFirstSelectedRow(CWnd* list)
{
    CListCtrl* control = AsListCtrl(list);
    return control ? control->GetNextItem(-1, LVNI_SELECTED) : -1;
}

int CDualSelectListCtrlManager::RememberScroll(CWnd* list)
{
    CListCtrl* control = AsListCtrl(list);
    return control ? control->GetTopIndex() + control->GetCountPerPage() - 1 : 0;
}

void CDualSelectListCtrlManager::RestoreScroll(CWnd* list, int remembered)
{
    CListCtrl* control = AsListCtrl(list);
    if (control && control->GetItemCount() > 0)
        control->EnsureVisible(std::min(remembered, control->GetItemCount() - 1), FALSE);
}

void CDualSelectListCtrlManager::SetListRedraw(CWnd* list, bool redraw)
{
    if (CListCtrl* control = AsListCtrl(list))
        control->SetRedraw(redraw ? TRUE : FALSE);
}

// ---- the pages' managers

CDSLMData* CDSLBMForShomonManualSub::CreateItemCopy(const CDSLMData& item)
{
    if (const auto* sub = dynamic_cast<const CDSLMDataSM*>(&item))
        return new CDSLMDataSM(*sub);
    auto* copy = new CDSLMDataSM;
    static_cast<CDSLMData&>(*copy) = item;
    return copy;
}

bool CDSLBMForShomonManualSub::IsAccepted(const CDSLMData& item)
{
    const auto* sub = dynamic_cast<const CDSLMDataSM*>(&item);
    const int index = sub ? sub->wordIndex : kNoWordIndex;
    if (index == kNoWordIndex)
        return true;
    return CWordDuplicationChecker::GetInstance()->IsWordAvailable(index, m_formatCode) != 0;
}

void CDSLBMForShomonManualSub::MoveItemsToChosen(bool all)
{
    CWordDuplicationChecker* checker = CWordDuplicationChecker::GetInstance();
    for (CDSLMData* item : m_allItems) {
        if (!(all || item->IsSelected()) || item->IsChosen() != 0 || !IsAccepted(*item))
            continue;
        item->SetChosen(1);
        m_chosenItems.push_back(item);
        if (auto* sub = dynamic_cast<CDSLMDataSM*>(item))
            checker->MarkWord(sub->wordIndex, m_formatCode, true);
    }
}

void CDSLBMForShomonManualSub::MoveItemsToAvailable(bool all)
{
    CWordDuplicationChecker* checker = CWordDuplicationChecker::GetInstance();
    for (CDSLMData* item : m_chosenItems) {
        if (!(all || item->IsSelected()))
            continue;
        if (auto* sub = dynamic_cast<CDSLMDataSM*>(item))
            checker->MarkWord(sub->wordIndex, m_formatCode, false);
    }
    CDualSelectListBoxManager::MoveItemsToAvailable(all);
}

void CDSLBMForShomonManualSub::InsertAvailableRow(int row, CDSLMData* item)
{
    CListBox* box = AsListBox(m_availableList);
    if (!box)
        return;
    const CString text = CString(IsAccepted(*item) ? " " : "*") + item->GetText();
    auto* wide = dynamic_cast<CHScrollListBox*>(m_availableList);
    const int at = wide ? wide->InsertString(row, text) : box->InsertString(row, text);
    if (at >= 0)
        box->SetItemData(at, reinterpret_cast<ULONG_PTR>(item));
}

CDSLMData* CDSLCMForRukoDaimonManual::CreateItemCopy(const CDSLMData& item)
{
    if (const auto* format = dynamic_cast<const CDLCMDataForDM*>(&item))
        return new CDLCMDataForDM(*format);
    auto* copy = new CDLCMDataForDM;
    static_cast<CDSLMData&>(*copy) = item;
    return copy;
}

void CDSLCMForRukoDaimonManual::WriteCount(CWnd* list, int row, CDSLMData* item)
{
    CListCtrl* control = AsListCtrl(list);
    const auto* format = dynamic_cast<const CDLCMDataForDM*>(item);
    if (!control || !format)
        return;
    CString count;
    count.Format("%d", format->GetCount());
    control->SetItemText(row, 1, count);
}

void CDSLCMForRukoDaimonManual::InsertAvailableRow(int row, CDSLMData* item)
{
    CDualSelectListCtrlManager::InsertAvailableRow(row, item);
    WriteCount(m_availableList, row, item);
}

void CDSLCMForRukoDaimonManual::InsertSelectedRow(int row, CDSLMData* item)
{
    CDualSelectListCtrlManager::InsertSelectedRow(row, item);
    WriteCount(m_selectedList, row, item);
}
