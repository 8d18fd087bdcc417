#include "editor/ui/CTableFormatDlg.h"

#include "editor/resources/DialogIds.h"
#include "editor/ui/DialogLengthRules.h"
#include "elements/Units.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/DataExchange.h"

CTableFormatDlg::CTableFormatDlg(CWnd* parent) : CDialog(IDD_TABLE_FORMAT, parent)
{
    HandleDecimalSpin(*this, IDC_LINE_WIDTH_SPIN, IDC_LINE_WIDTH);
}

void CTableFormatDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_FRAME_LINE, m_bFrameLine);
    DDX_Text(pDX, IDC_LINE_WIDTH, m_strWidth);
}

BOOL CTableFormatDlg::OnInitDialog()
{
    m_strWidth = FormatPointSize(m_nLineWidth);
    CDialog::OnInitDialog();
    SetDlgSpinRange(*this, IDC_LINE_WIDTH_SPIN, 1, 10);
    return TRUE;
}

void CTableFormatDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    int width = 0;
    if (ReadLineWidthText(m_strWidth, width) != LineWidthResult::Accepted)
        return;
    m_nLineWidth = width;
    EndDialog(IDOK);
}
