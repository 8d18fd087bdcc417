#include "editor/ui/CHaitenDisplayDlg.h"

#include "editor/resources/DialogIds.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DataExchange.h"

#include <cstring>

CHaitenDisplayDlg::CHaitenDisplayDlg(CWnd* parent) : CDialog(IDD_HAITEN_DISPLAY, parent)
{
    MapCommand(IDC_HIDE_POINTS, [this] { OnShowClicked(); });
    MapCommand(IDC_SHOW_POINTS, [this] { OnShowClicked(); });
    MapCommand(IDC_ROUND_BRACKETS, [this] { OnBracketClicked(); });
    MapCommand(IDC_SQUARE_BRACKETS, [this] { OnBracketClicked(); });
}

CHaitenDisplayDlg::~CHaitenDisplayDlg() { m_form.DestroyWindow(); }

void CHaitenDisplayDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_ROUND_BRACKETS, m_nBracketStyle);
    DDX_Radio(pDX, IDC_HIDE_POINTS, m_nShowPoints);
}

BOOL CHaitenDisplayDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The form takes the place of static 1254, its height a multiple of
    // seven slots.
    RECT place{};
    if (CWnd* marker = GetDlgItem(IDC_FORM_PLACE)) {
        marker->GetWindowRect(&place);
        ScreenToClient(&place);
        marker->DestroyWindow();
    }
    place.bottom = place.top + (place.bottom - place.top) / CHaitenListForm::kSlots * CHaitenListForm::kSlots;
    m_form.CreateForm(this, place);
    LOGFONTA bold{};
    bold.lfHeight = 16;
    bold.lfWeight = 800;
    bold.lfCharSet = 128;
    bold.lfOutPrecision = 3;
    bold.lfClipPrecision = 2;
    bold.lfQuality = 1;
    bold.lfPitchAndFamily = 17;
    std::strncpy(bold.lfFaceName, "ＭＳ ゴシック", sizeof(bold.lfFaceName) - 1);
    m_bold.DeleteObject();
    m_bold.CreateFontIndirect(&bold);
    for (UINT id : {IDC_POINTS_TOTAL, IDC_POINTS_TOTAL_LABEL, IDC_POINTS_TOTAL_UNIT}) {
        if (CWnd* control = GetDlgItem(id))
            control->SetWindowFont(bold);
    }
    ApplyShowFlag();
    m_form.SetBracketStyle(m_nBracketStyle);
    return TRUE;
}

void CHaitenDisplayDlg::ApplyShowFlag()
{
    const BOOL show = m_nShowPoints == 1;
    EnableDlgItem(IDC_ROUND_BRACKETS, show);
    EnableDlgItem(IDC_SQUARE_BRACKETS, show);
    CheckRadioButton(IDC_HIDE_POINTS, IDC_SHOW_POINTS, show ? IDC_SHOW_POINTS : IDC_HIDE_POINTS);
    m_form.SetShowPoints(m_nShowPoints == 1 ? 1 : 0);
}

void CHaitenDisplayDlg::OnShowClicked()
{
    m_nShowPoints = IsDlgButtonChecked(IDC_SHOW_POINTS) == BST_CHECKED ? 1 : 0;
    ApplyShowFlag();
}

void CHaitenDisplayDlg::OnBracketClicked()
{
    m_nBracketStyle = IsDlgButtonChecked(IDC_SQUARE_BRACKETS) == BST_CHECKED ? 1 : 0;
    m_form.SetBracketStyle(m_nBracketStyle);
}
