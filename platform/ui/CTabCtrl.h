// Tab controls: a row of tabs over a display area that the owner fills with
// its own child windows. A change of the selected tab calls OnSelChange
// and then notifies the parent (WM_NOTIFY, TCN_SELCHANGE).
#pragma once

#include "platform/ui/CWnd.h"

constexpr DWORD TCS_MULTILINE = 0x0200;
constexpr DWORD TCS_FOCUSNEVER = 0x8000;
constexpr UINT TCN_SELCHANGE = UINT(-551);

class CTabCtrl : public CWnd {
public:
    CTabCtrl();
    ~CTabCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The new tab's index, or -1.
    int InsertItem(int index, LPCSTR label);
    // Removes every tab without notifying.
    BOOL DeleteAllItems();
    int GetItemCount() const;
    CString GetItemText(int index) const;
    // -1 when no tab is selected.
    int GetCurSel() const;
    // Selects without notifying; the previous selection, or -1.
    int SetCurSel(int index);
    // larger FALSE: the display area inside a window rectangle (client
    // coordinates of the control); TRUE: the window rectangle around a
    // display area.
    void AdjustRect(BOOL larger, LPRECT rect) const;
    // The tabs' face and pixel height.
    void SetFont(const LOGFONTA& font);
    // The tab's rectangle, client coordinates.
    BOOL GetItemRect(int index, LPRECT rect) const;
    // As a click of the user on the tab: selects it and notifies.
    void ClickTab(int index);

    void OnSize(UINT type, int cx, int cy) override;

protected:
    // The selected tab changed by the user.
    virtual void OnSelChange() {}
    QWidget* CreateWidget(QWidget* parent) override;

private:
    void PlaceTabBar();
    void NotifySelChange();
    bool m_bQuiet = false;
};
