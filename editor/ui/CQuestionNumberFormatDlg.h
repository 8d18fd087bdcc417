// The question-number format dialog (446 "問題番号書式"): the style index
// (0..15) of the main-question numbers and of the sub-question numbers.
// The third style reads "一" in vertical writing and "１" otherwise.
#pragma once

#include "platform/ui/CDialog.h"

class CQuestionNumberFormatDlg : public CDialog {
public:
    explicit CQuestionNumberFormatDlg(CWnd* parent = nullptr);
    int m_nMainStyle = 0;
    int m_nSubStyle = 0;
    BOOL m_bVertical = FALSE;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
