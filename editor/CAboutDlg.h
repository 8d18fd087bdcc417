// CAboutDlg: the about box (dialog 100, "バージョン情報"): the
// application's title and version and an OK button. It has no members or
// handlers of its own; the application's About command shows it modally.
#pragma once

#include "platform/ui/CDialog.h"

class CAboutDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 100;
    explicit CAboutDlg(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}
};
