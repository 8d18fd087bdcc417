#include "editor/ui/CConvertProgressDlg.h"

#include "platform/ui/DataExchange.h"

namespace {
constexpr int kMessageId = 1309;
constexpr int kProgressId = 1313;
}

CConvertProgressDlg::CConvertProgressDlg(CWnd* parent) : CDialog(IDD, parent) { Create(IDD, parent); }

CConvertProgressDlg::~CConvertProgressDlg()
{
    m_message.DestroyWindow();
    m_progress.DestroyWindow();
    DestroyWindow();
}

void CConvertProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kProgressId, m_progress);
    DDX_Control(pDX, kMessageId, m_message);
}

BOOL CConvertProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CConvertProgressDlg::SetMessage(LPCSTR text)
{
    if (!m_message.GetSafeHwnd())
        return;
    m_message.SetWindowText(text);
    m_message.UpdateWindow();
}

CString CConvertProgressDlg::GetMessage() const
{
    return m_message.GetSafeHwnd() ? m_message.GetWindowText() : CString();
}
