// The start-up splash (142): a modeless window without a title showing
// bitmap 143 in static 1271, as large as the bitmap. Enter and Escape do
// nothing; its creator destroys it.
#pragma once

#include "platform/ui/CDialog.h"

class CSplashDlg : public CDialog {
public:
    CSplashDlg();
    BOOL Create(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
};
