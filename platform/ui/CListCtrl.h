// A list-view control in report view: rows of cells under a header of
// columns, each column with its width and alignment; grid lines, check
// boxes in the first column and full-row selection as extended styles;
// a value of the owner's per row (item data). Rows have the states
// selected and focused (the current row) and, with check boxes, a state
// image: 1 unticked, 2 ticked.
//
// The owner hears through WM_NOTIFY: LVN_ITEMCHANGED when a row's state
// changes (NMLISTVIEW), NM_DBLCLK for a double click (NMITEMACTIVATE, row
// -1 over no row), LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT around the
// editing of a row's label (NMLVDISPINFOA; a non-zero answer to the first
// refuses the edit, the second carries the new text or none when the edit
// was cancelled, and the label takes the text only when the answer is
// non-zero). Every notification passes the control's own OnNotifyReflect
// first, which may keep it from the owner.
//
// Coordinates are client coordinates of the control; the header lies at
// the top of its client area and the rows below it. When the rows scroll
// while a child window of the list (an edit box over a cell) holds the
// focus, the list takes the focus first, which ends such an edit.
#pragma once

#include "platform/ui/CEdit.h"
#include "platform/ui/CWnd.h"

#include <memory>

typedef ULONG_PTR DWORD_PTR;

// Styles.
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;
constexpr DWORD LVS_TYPEMASK = 0x0003;

// Extended styles.
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
constexpr DWORD LVS_EX_INFOTIP = 0x0400;

// Column formats.
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;

// Column fields.
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;

// Row states.
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index) { return index << 12; }

// Item fields.
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;

// GetNextItem flags.
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;

// GetItemRect parts.
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_LABEL = 2;

// Hit-test answers.
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = 0x000E;

// Notification codes.
constexpr UINT NM_CLICK = UINT(-2);
constexpr UINT NM_DBLCLK = UINT(-3);
constexpr UINT LVN_ITEMCHANGED = UINT(-101);
constexpr UINT LVN_BEGINLABELEDITA = UINT(-105);
constexpr UINT LVN_ENDLABELEDITA = UINT(-106);
constexpr UINT LVN_BEGINLABELEDIT = LVN_BEGINLABELEDITA;
constexpr UINT LVN_ENDLABELEDIT = LVN_ENDLABELEDITA;

struct LVCOLUMNA {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
};
typedef LVCOLUMNA LVCOLUMN;

struct LVITEMA {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
};
typedef LVITEMA LVITEM;

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{};
    LPARAM lParam = 0;
};

// A click or double click: the list's notice of a row's change with the
// keys held.
struct NMITEMACTIVATE : NMLISTVIEW {
    UINT uKeyFlags = 0;
};

struct NMLVDISPINFOA {
    NMHDR hdr;
    LVITEMA item;
};
typedef NMLVDISPINFOA NMLVDISPINFO;

struct LVHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};

class CListCtrl : public CWnd {
public:
    CListCtrl();
    ~CListCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Styles (LVS_) and extended styles (LVS_EX_).
    BOOL ModifyStyle(DWORD remove, DWORD add);
    DWORD GetExtendedStyle() const { return m_extendedStyle; }
    DWORD SetExtendedStyle(DWORD style);

    // Columns. InsertColumn answers the new column's index, or -1.
    int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    int GetColumnCount() const;
    // Fills the fields the column's mask asks for (format, width, text);
    // FALSE when there is no such column.
    BOOL GetColumn(int column, LVCOLUMNA* info) const;
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);

    // Rows.
    int GetItemCount() const;
    // Answers the new row's index (the row count when index is beyond it),
    // or -1.
    int InsertItem(int index, LPCSTR text);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    CString GetItemText(int index, int subItem) const;
    BOOL SetItemText(int index, int subItem, LPCSTR text);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    UINT GetItemState(int index, UINT mask) const;
    // Row -1 changes every row.
    BOOL SetItemState(int index, UINT state, UINT mask);
    BOOL GetCheck(int index) const;
    BOOL SetCheck(int index, BOOL check = TRUE);
    // The next row after start (-1: from the first) with all the states
    // of flags (LVNI_SELECTED, LVNI_FOCUSED); -1 when none.
    int GetNextItem(int start, UINT flags) const;
    UINT GetSelectedCount() const;
    // Stops (FALSE) and resumes repainting the rows while they are rebuilt.
    void SetRedraw(BOOL redraw);

    // Geometry.
    void GetClientRect(LPRECT rect) const;
    int GetTopIndex() const;
    // Rows that fit wholly in the visible area.
    int GetCountPerPage() const;
    BOOL GetItemRect(int index, LPRECT rect, int part) const;
    BOOL GetSubItemRect(int index, int subItem, int part, LPRECT rect) const;
    // The row under a client point, -1 for none; flags (optional) says
    // where it is.
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* info) const;
    // Scrolls the row into view; partialOK accepts a row partly in view.
    BOOL EnsureVisible(int index, BOOL partialOK);
    // Scrolls by size.cx pixels across and size.cy pixels (whole rows) down.
    BOOL Scroll(CSize size);

    // Label editing: opens an edit box over the row's label (first
    // column) after asking the owner; null when refused. The edit ends
    // with Enter or when it loses the focus, Esc cancels it. With
    // LVS_EDITLABELS a click on the label of the selected and focused row
    // starts it too, unless a double click follows.
    CEdit* EditLabel(int index);
    CEdit* GetEditControl() const;

    // Sends a notification to the owner after OnNotifyReflect let it pass;
    // the header names the list as sender and id (by default the list's
    // own) as the control; answers the result.
    LRESULT NotifyOwner(NMHDR& header);
    LRESULT NotifyOwner(NMHDR& header, UINT id);

    UINT OnGetDlgCode() override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    // An edit in a child box ends before the list goes.
    void OnDestroy() override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    // The control sees its own notifications first: TRUE keeps one from
    // the owner, *result then being the answer.
    virtual BOOL OnNotifyReflect(NMHDR* header, LRESULT* result) { return FALSE; }

private:
    friend class CListCtrlWidget;
    friend class CLabelEdit;
    void ApplyStyles();
    void NotifyStateChange(int index, UINT changedMask, UINT newState, UINT oldState);
    void NotifyActivate(UINT code, CPoint point);
    void EndLabelEdit(int index, const CString* text);

    DWORD m_extendedStyle = 0;
    bool m_quiet = false;  // no state notices while rows are removed
    CEdit* m_labelEdit = nullptr;
};
