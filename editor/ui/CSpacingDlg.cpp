#include "editor/ui/CSpacingDlg.h"

#include "editor/resources/DialogIds.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/DataExchange.h"

namespace {
constexpr int kSpacingDlgMaxSpacingPoints = 10;
}

CSpacingDlg::CSpacingDlg(UINT templateId, UINT edit, UINT spin, const char* caption, CWnd* parent)
    : CDialog(templateId, parent), m_editId(edit), m_spinId(spin), m_caption(caption)
{
    HandleDecimalSpin(*this, spin, edit);
}

void CSpacingDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, int(m_editId), m_strSpacing); }

BOOL CSpacingDlg::OnInitDialog()
{
    m_strSpacing = m_text.Open(m_nSpacing);
    CDialog::OnInitDialog();
    SetDlgSpinRange(*this, m_spinId, 0, kSpacingDlgMaxSpacingPoints);
    return TRUE;
}

void CSpacingDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    int spacing = 0;
    if (!m_text.Read(m_strSpacing, m_caption, spacing))
        return;
    m_nSpacing = spacing;
    EndDialog(IDOK);
}

CLineSpacingDlg::CLineSpacingDlg(CWnd* parent)
    : CSpacingDlg(IDD_LINE_SPACING, IDC_LINE_SPACING, IDC_LINE_SPACING_SPIN, "行間", parent)
{
}

CCharSpacingDlg::CCharSpacingDlg(CWnd* parent)
    : CSpacingDlg(IDD_CHAR_SPACING, IDC_CHAR_SPACING, IDC_CHAR_SPACING_SPIN, "文字間", parent)
{
}
