// A static text control: a label the program sets; SS_CENTER centres it.
// Long text wraps at the control's width, line breaks in the text stay.
#pragma once

#include "platform/ui/CWnd.h"
#include "platform/ui/DialogTemplate.h"

class CStatic : public CWnd {
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = IDC_STATIC);
    void SetWindowText(LPCSTR text) override;
    CString GetWindowText() const override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
};
