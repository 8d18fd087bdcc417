// CConvertProgressDlg: the small modeless window shown while a worksheet is
// converted into a Word or Ichitaro document (dialog 458 "変換中"): a
// message and a progress bar that the writers advance once per top-level
// paragraph. Made at construction, destroyed with the object.
#pragma once

#include "platform/ui/CDialog.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CStatic.h"

class CConvertProgressDlg : public CDialog {
public:
    enum { IDD = 458 };

    // Creates the dialog modeless over parent (the main window, or none).
    explicit CConvertProgressDlg(CWnd* parent);
    ~CConvertProgressDlg() override;

    // Sets the message and repaints it at once: the conversion runs without
    // pumping messages.
    void SetMessage(LPCSTR text);
    CProgressCtrl& GetProgress() { return m_progress; }
    CString GetMessage() const;

    BOOL OnInitDialog() override;
    void OnCancel() override {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProgressCtrl m_progress;
    CStatic m_message;
};
