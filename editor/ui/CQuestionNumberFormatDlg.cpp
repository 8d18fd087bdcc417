#include "editor/ui/CQuestionNumberFormatDlg.h"

#include "editor/resources/DialogIds.h"
#include "platform/ui/DataExchange.h"

CQuestionNumberFormatDlg::CQuestionNumberFormatDlg(CWnd* parent) : CDialog(IDD_QUESTION_NUMBER_FORMAT, parent) {}

void CQuestionNumberFormatDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, int(QuestionStyleId(true, 0)), m_nMainStyle);
    DDX_Radio(pDX, int(QuestionStyleId(false, 0)), m_nSubStyle);
}

BOOL CQuestionNumberFormatDlg::OnInitDialog()
{
    const char* third = m_bVertical ? "一" : "１";
    SetDlgItemText(int(QuestionStyleId(true, 2)), third);
    SetDlgItemText(int(QuestionStyleId(false, 2)), third);
    return CDialog::OnInitDialog();
}
