// The table format dialog (323 "表書式"): the frame line check box and the
// line width in hundredths of a millimetre, typed in points by the width
// rule; the line kind combo is shown disabled and not exchanged.
#pragma once

#include "platform/ui/CDialog.h"

class CTableFormatDlg : public CDialog {
public:
    explicit CTableFormatDlg(CWnd* parent = nullptr);

    int m_bFrameLine = 0;
    int m_nLineWidth = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_strWidth;
};
