// The managers of a pair of lists side by side: the available rows on the
// left, the chosen rows on the right in the order the user arranges, with
// buttons to move rows across and up and down. A page embeds one, wires it
// to its controls with Init, adds its candidates with AddItem, routes its
// commands (and, for list controls, its notifications) through it and
// reads the result from GetChosenItems.
//
// CDualSelectListManagerBase holds the command logic and button enabling,
// CDualSelectListManager the data (every item once, in the order added; the
// chosen ones in their own order), the list-box and list-control layers the
// row operations of their kind of control; the two page managers at the
// end are the ones the pages use.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Gdi.h"
#include "platform/ui/CWnd.h"

#include <memory>
#include <vector>

class CListBox;
class CListCtrl;

// One candidate row: its text, the mirror of its selection in the control
// that shows it, and the page's own value.
struct CDSLMBData {
    virtual ~CDSLMBData() = default;
    virtual void SetText(const CString& value) { text = value; }
    virtual const CString& GetText() const { return text; }
    virtual void SetSelected(int flag) { selected = flag; }
    virtual int IsSelected() const { return selected; }
    virtual void SetData(ULONG_PTR value) { data = value; }
    virtual ULONG_PTR GetData() const { return data; }

    CString text;
    int selected = 0;
    ULONG_PTR data = 0;
};

struct CDSLMData : CDSLMBData {
    virtual void SetChosen(int flag) { chosen = flag; }
    virtual int IsChosen() const { return chosen; }

    int chosen = 0;  // 1 while the item is in the chosen list
};

// A sub-question row: the word-duplication checker's index of its text
// (kNoWordIndex: let through unchecked).
struct CDSLMDataSM : CDSLMData {
    int wordIndex = -1;
};

// A main-question format row: its number of questions (second column) and
// its question text.
struct CDLCMDataForDM : CDSLMData {
    virtual void SetCount(int value) { count = value; }
    virtual int GetCount() const { return count; }
    virtual void SetText2(const CString& value) { text2 = value; }
    virtual const CString& GetText2() const { return text2; }

    int count = 0;
    CString text2;
};

// The owner and the control ids; 0 for a button the page does not have.
struct DSLM_CONFIG {
    CWnd* owner = nullptr;
    UINT availableList = 0;
    UINT selectedList = 0;
    UINT addButton = 0;
    UINT addAllButton = 0;
    UINT removeButton = 0;
    UINT removeAllButton = 0;
    UINT moveUpButton = 0;
    UINT moveDownButton = 0;
};

class CDualSelectListManagerBase {
public:
    using ItemList = std::vector<CDSLMData*>;

    CDualSelectListManagerBase() = default;
    CDualSelectListManagerBase(const CDualSelectListManagerBase&) = delete;
    CDualSelectListManagerBase& operator=(const CDualSelectListManagerBase&) = delete;
    virtual ~CDualSelectListManagerBase();

    virtual void Init(const DSLM_CONFIG& config);
    virtual void Reset();
    // Keeps a copy of the page's template item; answers the copy.
    virtual CDSLMData* AddItem(const CDSLMData& item) = 0;
    virtual void Refresh();
    // A command of the owner (control id, notification code): 1 when the
    // manager handled it (the buttons are brought up to date).
    virtual int RouteCommand(UINT id, int code);
    virtual ItemList& GetAllItems() { return m_allItems; }
    virtual ItemList& GetChosenItems() { return m_chosenItems; }
    virtual int HandleCommand(UINT id, int code);
    virtual void DeleteAllItems();
    virtual void FillAvailableList() = 0;
    virtual void FillSelectedList() = 0;
    virtual bool IsDoubleClickCode(int code) = 0;
    virtual bool IsSelectionChangeCode(int code) = 0;
    virtual void AddToSelected(bool all);
    virtual void RemoveFromSelected(bool all);
    virtual void MoveItemsToChosen(bool all) = 0;
    virtual void MoveItemsToAvailable(bool all) = 0;
    virtual void MoveSelectedRows(bool up) = 0;
    // Copies the selection of one row, or of every row when row is out of
    // range, into the items' selected flags.
    virtual void SyncSelection(CWnd* list, int row) = 0;
    virtual void ClearList(CWnd* list) = 0;
    virtual void DeleteRow(CWnd* list, int row) = 0;
    virtual void SelectRow(CWnd* list, int row, bool select) = 0;
    virtual void SelectAllRows(CWnd* list, bool select) = 0;
    virtual int GetRowCount(CWnd* list) = 0;
    virtual int GetSelectedRowCount(CWnd* list) = 0;
    virtual bool IsRowSelected(CWnd* list, int row) = 0;
    virtual CDSLMData* GetRowItem(CWnd* list, int row) = 0;
    virtual void EnsureRowVisible(CWnd* list, int row) = 0;
    virtual int GetFirstSelectedRow(CWnd* list) = 0;
    virtual void RestoreSelectionAt(CWnd* list, int row);
    virtual void UpdateButtons();
    virtual void EnableButton(UINT id, bool enable);
    virtual void FocusControl(UINT id);
    virtual bool IsControlDisabled(CWnd* window);
    virtual void SetupListControl(CWnd* list) {}
    CWnd* GetAvailableList() const { return m_availableList; }
    CWnd* GetSelectedList() const { return m_selectedList; }
    CWnd* GetOwnerDialog() const { return m_owner; }
    const DSLM_CONFIG& GetConfig() const { return m_config; }
    void SetConfig(const DSLM_CONFIG& config) { m_config = config; }

protected:
    DSLM_CONFIG m_config;
    ItemList m_allItems;     // owns its items, in the order added
    ItemList m_chosenItems;  // points into m_allItems, in the chosen order
    CWnd* m_owner = nullptr;
    CWnd* m_availableList = nullptr;
    CWnd* m_selectedList = nullptr;
};

class CDualSelectListManager : public CDualSelectListManagerBase {
public:
    CDSLMData* AddItem(const CDSLMData& item) override;
    void FillAvailableList() override;
    void FillSelectedList() override;
    void MoveItemsToChosen(bool all) override;
    void MoveItemsToAvailable(bool all) override;
    void MoveSelectedRows(bool up) override;
    void SyncSelection(CWnd* list, int row) override;

    virtual bool ShowsInAvailable(const CDSLMData& item) { return item.IsChosen() == 0; }
    virtual bool ShowsInSelected(const CDSLMData& item) { return item.IsChosen() == 1; }
    virtual void InsertAvailableRow(int row, CDSLMData* item) { InsertRow(m_availableList, row, item); }
    virtual void InsertSelectedRow(int row, CDSLMData* item) { InsertRow(m_selectedList, row, item); }
    virtual void InsertRow(CWnd* list, int row, CDSLMData* item) = 0;
    // The chosen entry at index goes after its successor.
    virtual void SwapChosenWithNext(int index);
    virtual void MoveRow(int row, int delta);
    virtual CDSLMData* CreateItemCopy(const CDSLMData& item);

protected:
    // The control's scroll position before a refill, and back after it.
    virtual int RememberScroll(CWnd* list) = 0;
    virtual void RestoreScroll(CWnd* list, int remembered) = 0;
    virtual void SetListRedraw(CWnd* list, bool redraw) = 0;

private:
    void FillList(CWnd* list, const ItemList& items, bool available);
};

class CDualSelectListBoxManager : public CDualSelectListManager {
public:
    bool IsDoubleClickCode(int code) override;
    bool IsSelectionChangeCode(int code) override;
    void ClearList(CWnd* list) override;
    void DeleteRow(CWnd* list, int row) override;
    void SelectRow(CWnd* list, int row, bool select) override;
    void SelectAllRows(CWnd* list, bool select) override;
    int GetRowCount(CWnd* list) override;
    int GetSelectedRowCount(CWnd* list) override;
    bool IsRowSelected(CWnd* list, int row) override;
    CDSLMData* GetRowItem(CWnd* list, int row) override;
    void EnsureRowVisible(CWnd* list, int row) override {}
    int GetFirstSelectedRow(CWnd* list) override;
    void SetupListControl(CWnd* list) override;
    void InsertRow(CWnd* list, int row, CDSLMData* item) override;

    // Tells the owner that the list's selection changed, as a click would.
    virtual void NotifySelectionChange(CWnd* list);
    virtual CListBox* AsListBox(CWnd* window);
    virtual bool IsMultiSelect(CWnd* list);

protected:
    int RememberScroll(CWnd* list) override;
    void RestoreScroll(CWnd* list, int remembered) override;
    void SetListRedraw(CWnd* list, bool redraw) override;
};

class CDualSelectListCtrlManager : public CDualSelectListManager {
public:
    bool IsDoubleClickCode(int code) override;
    bool IsSelectionChangeCode(int code) override;
    void ClearList(CWnd* list) override;
    void DeleteRow(CWnd* list, int row) override;
    void SelectRow(CWnd* list, int row, bool select) override;
    void SelectAllRows(CWnd* list, bool select) override;
    int GetRowCount(CWnd* list) override;
    int GetSelectedRowCount(CWnd* list) override;
    bool IsRowSelected(CWnd* list, int row) override;
    CDSLMData* GetRowItem(CWnd* list, int row) override;
    void EnsureRowVisible(CWnd* list, int row) override;
    int GetFirstSelectedRow(CWnd* list) override;
    void SetupListControl(CWnd* list) override;
    void InsertRow(CWnd* list, int row, CDSLMData* item) override;

    // A notification of the owner (WM_NOTIFY): 1 when handled (the buttons
    // are brought up to date).
    virtual int RouteNotify(UINT id, NMHDR* header, LRESULT* result);
    virtual int HandleNotify(UINT id, NMHDR* header, LRESULT* result);
    virtual CListCtrl* AsListCtrl(CWnd* window);

protected:
    int RememberScroll(CWnd* list) override;
    void RestoreScroll(CWnd* list, int remembered) override;
    void SetListRedraw(CWnd* list, bool redraw) override;
};

// The sub-question page's lists: a row whose word the duplication checker
// refuses for this main question's format shows "*" and is never moved.
class CDSLBMForShomonManualSub : public CDualSelectListBoxManager {
public:
    CDSLMData* CreateItemCopy(const CDSLMData& item) override;
    void MoveItemsToChosen(bool all) override;
    void MoveItemsToAvailable(bool all) override;
    void InsertAvailableRow(int row, CDSLMData* item) override;

    virtual void SetFormatCode(int code) { m_formatCode = code; }
    virtual void RefreshAvailable() { FillAvailableList(); }
    int GetFormatCode() const { return m_formatCode; }

private:
    bool IsAccepted(const CDSLMData& item);
    int m_formatCode = 0;
};

// The detailed format page's lists: the count in the second column.
class CDSLCMForRukoDaimonManual : public CDualSelectListCtrlManager {
public:
    CDSLMData* CreateItemCopy(const CDSLMData& item) override;
    void InsertAvailableRow(int row, CDSLMData* item) override;
    void InsertSelectedRow(int row, CDSLMData* item) override;

private:
    void WriteCount(CWnd* list, int row, CDSLMData* item);
};
