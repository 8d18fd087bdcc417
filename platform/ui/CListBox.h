// List boxes: a list of text rows, each with a 32-bit item data. Single
// selection, or several rows with LBS_EXTENDEDSEL (Shift and Ctrl with the
// mouse and keys). With LBS_NOTIFY the owner hears of the user's changes
// through WM_COMMAND with the control's id and LBN_SELCHANGE (a change of
// the selection by the user; never for the program's SetCurSel),
// LBN_DBLCLK, LBN_SETFOCUS and LBN_KILLFOCUS.
//
// An owner-drawn list box (LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE) has
// its rows measured and drawn by its parent's OnMeasureItem and OnDrawItem
// (CtlType ODT_LISTBOX), whose default hands them to the control's own
// MeasureItem and DrawItem. A fixed list measures row 0 once for all; a
// variable one measures each row when it is added and when RemeasureItems
// is called. A row measured 0 pixels high is not shown: the keys, the
// mouse and the scroll bar pass over it.
#pragma once

#include "platform/ui/CWnd.h"

#include <vector>

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int LBN_SETFOCUS = 4;
constexpr int LBN_KILLFOCUS = 5;
constexpr int LB_ERR = -1;

class CListBox : public CWnd {
public:
    CListBox();
    ~CListBox() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Changes the styles: the selection kind, sorting and notification
    // follow at once; whether rows are owner-drawn stays as the list was
    // made.
    BOOL ModifyStyle(DWORD remove, DWORD add);
    // The new row's index (in sort order with LBS_SORT); LB_ERR when the
    // control has no window.
    int AddString(LPCSTR text);
    int InsertString(int index, LPCSTR text);
    // The number of rows left; LB_ERR for a bad index.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, ULONG_PTR data);
    ULONG_PTR GetItemData(int index) const;

    // Single selection: the selected row (LB_ERR without one); SetCurSel
    // with -1 clears it.
    int GetCurSel() const;
    int SetCurSel(int index);
    // Extended selection: one row's state, all rows with index -1.
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    std::vector<int> GetSelItems() const;
    // The row with the focus rectangle (the current row).
    int GetCaretIndex() const;
    int SetCaretIndex(int index);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    // The row's rectangle in client coordinates; LB_ERR for a bad index.
    int GetItemRect(int index, LPRECT rect) const;
    // The row under a client point; LB_ERR when none.
    int ItemFromPoint(CPoint point) const;
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    void SetHorizontalExtent(int extent);
    int GetHorizontalExtent() const { return m_extent; }
    // Measures every row of a variable owner-drawn list again.
    void RemeasureItems();
    void SetRedraw(BOOL redraw);
    // Repaints the rows.
    void InvalidateRows();
    BOOL IsOwnerDrawn() const;

    // Owner-drawn rows, reached through the parent's handlers.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measure) {}
    virtual void DrawItem(LPDRAWITEMSTRUCT draw) {}
    UINT MeasureOwnerItem(int index);
    void DrawOwnerItem(CDC* dc, int index, const RECT& rect, UINT state);
    // Tells the owner (LBS_NOTIFY) of a notification.
    void Notify(int code);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    void ApplyHeight(int index);

    bool m_programChange = false;
    int m_fixedHeight = -1;
    int m_extent = 0;
};
