// An up-down control: two arrows beside an edit box (its buddy) that step
// the whole number the box shows within a range. Before a step the owner
// hears UDN_DELTAPOS through WM_NOTIFY with an NMUPDOWN; a non-zero answer
// keeps the control from stepping (the owner did it).
#pragma once

#include "platform/ui/CWnd.h"

constexpr UINT UDN_DELTAPOS = UINT(-722);

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;    // the position before the step
    int iDelta = 0;  // +1 up, -1 down
};

class CSpinButtonCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    void SetBuddy(CWnd* buddy) { m_buddy = buddy ? buddy->GetSafeHwnd() : nullptr; }
    CWnd* GetBuddy() const { return CWnd::FromHandle(m_buddy); }
    // The number the buddy shows (the last position when it shows none).
    int GetPos() const;
    void SetPos(int position);
    // A click on an arrow: +1 the upper one, -1 the lower one.
    void Step(int delta);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    HWND m_buddy = nullptr;
};

// The range of the up-down id of a dialog (nothing when it has none).
void SetDlgSpinRange(CWnd& dialog, UINT id, int lower, int upper);
