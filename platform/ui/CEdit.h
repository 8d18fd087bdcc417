// An edit box: one line, or several with ES_MULTILINE (lines broken at
// the box's width, a vertical scroll bar with WS_VSCROLL). The owner hears
// of typing through WM_COMMAND with the control's id, EN_UPDATE (the text
// changed, not yet shown) and then EN_CHANGE.
#pragma once

#include "platform/ui/CWnd.h"

constexpr int EN_CHANGE = 0x0300;
constexpr int EN_UPDATE = 0x0400;

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetWindowText(LPCSTR text) override;
    CString GetWindowText() const override;
    void LimitText(int count);
    void SetSel(int start, int end);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    void CreateMultiLine(DWORD style);
    void NotifyTyping();
    bool m_multiLine = false;
    bool m_programChange = false;
};
