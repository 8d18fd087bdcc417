// Combo boxes: a drop-down list with or without an edit field. The owner
// hears of changes through WM_COMMAND with the control's id and the
// notification code (CBN_SELCHANGE, CBN_SETFOCUS, CBN_KILLFOCUS ...).
//
// An owner-drawn combo box (CBS_OWNERDRAWFIXED or CBS_OWNERDRAWVARIABLE)
// has its items measured and drawn by its parent's OnMeasureItem and
// OnDrawItem (CtlType ODT_COMBOBOX), whose default hands them to the
// control's own MeasureItem and DrawItem. A fixed list measures item 0
// once for all its items; a variable one measures each item. The
// selection field is drawn as the chosen item (-1 without one) with the
// state ODS_COMBOBOXEDIT, and ODS_SELECTED | ODS_FOCUS while the control
// has the focus. Without CBS_HASSTRINGS, AddString's text is the item's
// data, as the framework has it.
#pragma once

#include "platform/ui/CWnd.h"

constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_SETFOCUS = 3;
constexpr int CBN_KILLFOCUS = 4;
constexpr int CBN_EDITCHANGE = 5;
constexpr int CB_ERR = -1;

class CComboBox : public CWnd {
public:
    CComboBox();
    ~CComboBox() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCSTR text);
    // An item with a picture (the extended combo box's items).
    int InsertItem(int index, LPCSTR text, HICON icon);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, CString& text) const;
    int FindStringExact(int start, LPCSTR text) const;
    void ResetContent();
    void LimitText(int count);
    void SetDroppedHeight(int height);
    // Index -1: the selection field; else the list's items (every item of
    // a fixed list, the one item of a variable list).
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    int SetItemData(int index, ULONG_PTR data);
    ULONG_PTR GetItemData(int index) const;
    BOOL IsOwnerDrawn() const;
    // Owner-drawn items, reached through the parent's handlers.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measure) {}
    virtual void DrawItem(LPDRAWITEMSTRUCT draw) {}
    // Asks the parent (or the control itself without one) to measure item
    // index, and to draw an item into a device context: the layer's
    // widgets do so when they paint.
    UINT MeasureOwnerItem(int index);
    void DrawOwnerItem(CDC* dc, int index, const RECT& rect, UINT state);
    // The font of the control: its face and size.
    void SetFont(const LOGFONTA& font);
    // The width the box needs to show text whole in its edit field, in its
    // font, with its frame and drop-down button.
    int GetWidthToShow(LPCSTR text) const;
    void SetEditSel(int start, int end);
    // Opens or closes the dropped list.
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
    // The edit field's text, or the selected item's without one.
    void SetWindowText(LPCSTR text) override;
    CString GetWindowText() const override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void OnPaint() override;
    void Notify(int code);

private:
    void InstallOwnerDrawing();

    bool m_hasFocus = false;
    int m_fieldHeight = -1;   // the selection field's, set by SetItemHeight(-1, ...)
    int m_itemHeight = -1;    // a fixed list's items, once measured or set
};

// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr int BN_CLICKED = 0;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

// A button by its style: a push button, a check box, a radio button or a
// group box; an owner-drawn push button draws itself in DrawItem with the
// state bits ODS_SELECTED (pressed), ODS_DISABLED and ODS_FOCUS. A click
// reaches the parent as BN_CLICKED.
class CButton : public CWnd {
public:
    CButton();
    ~CButton() override;
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Check boxes and radio buttons: BST_CHECKED or BST_UNCHECKED, and
    // BST_INDETERMINATE for a three-state check box.
    int GetCheck() const;
    void SetCheck(int check);
    // The button's caption.
    void SetWindowText(LPCSTR text) override;
    CString GetWindowText() const override;
    virtual void DrawItem(LPDRAWITEMSTRUCT draw) {}

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void OnPaint() override;

private:
    DWORD m_createStyle = 0;
};
