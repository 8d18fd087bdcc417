#include "editor/ui/CFontSizeDlg.h"

#include "editor/resources/ResourceIds.h"
#include "elements/Units.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CSpinButtonCtrl.h"

CFontSizeDlg::CFontSizeDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CFontSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (UINT id : {IDC_KUNTEN_LEFT_SPIN, IDC_KUNTEN_RIGHT_SPIN}) {
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange(1, 99);
    }
    m_size.SubclassDlgItem(IDC_KUNTEN_KANJI_SIZE, this);
    m_size.Initialise();
    m_size.SetSize(m_nKanjiSize);
    for (UINT id : {IDC_KUNTEN_LEFT_SIZE, IDC_KUNTEN_RIGHT_SIZE}) {
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
            edit->LimitText(4);
    }
    SetDlgItemText(IDC_KUNTEN_LEFT_SIZE, FormatPointSize(m_nLeftSize));
    SetDlgItemText(IDC_KUNTEN_RIGHT_SIZE, FormatPointSize(m_nRightSize));
    const UINT focus = m_nFocus == kFocusLeft    ? IDC_KUNTEN_LEFT_SIZE
                       : m_nFocus == kFocusRight ? IDC_KUNTEN_RIGHT_SIZE
                                                 : IDC_KUNTEN_KANJI_SIZE;
    if (CWnd* control = GetDlgItem(focus))
        control->SetFocus();
    return FALSE;
}

void CFontSizeDlg::OnOK()
{
    // An unreadable kanji size keeps the old one; the kana sizes are taken
    // as the reading gives them.
    m_size.GetSize(m_nKanjiSize);
    CString text;
    GetDlgItemText(IDC_KUNTEN_LEFT_SIZE, text);
    m_nLeftSize = PointTextToUnits(text);
    GetDlgItemText(IDC_KUNTEN_RIGHT_SIZE, text);
    m_nRightSize = PointTextToUnits(text);
    EndDialog(IDOK);
}
