// Combo boxes: a drop-down list with or without an edit field. The owner
// hears of changes through WM_COMMAND with the control's id and the
// notification code (CBN_SELCHANGE, CBN_SETFOCUS, CBN_KILLFOCUS ...).
#pragma once

#include "platform/ui/CWnd.h"

constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_SORT = 0x0100;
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
    void SetItemHeight(int height);
    // The font of the control: its face and size.
    void SetFont(const LOGFONTA& font);
    void SetEditSel(int start, int end);
    // The edit field's text, or the selected item's without one.
    void SetWindowText(LPCSTR text) override;
    CString GetWindowText() const override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void Notify(int code);

private:
    bool m_hasFocus = false;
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

// A button by its style: a push button, a check box, a radio button or a
// group box; an owner-drawn push button draws itself in DrawItem with the
// state bits ODS_SELECTED (pressed), ODS_DISABLED and ODS_FOCUS. A click
// reaches the parent as BN_CLICKED.
class CButton : public CWnd {
public:
    CButton();
    ~CButton() override;
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Check boxes and radio buttons: BST_CHECKED or BST_UNCHECKED.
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
