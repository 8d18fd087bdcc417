#include "editor/ui/CZoomDlg.h"

#include "editor/resources/DialogIds.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/DataExchange.h"

namespace {
constexpr UINT kMinZoom = 50;
constexpr UINT kMaxZoom = 200;
}

CZoomDlg::CZoomDlg(CWnd* parent) : CDialog(IDD_ZOOM, parent) {}

void CZoomDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_ZOOM, m_nZoom);
    DDV_MinMaxUInt(pDX, m_nZoom, kMinZoom, kMaxZoom);
}

BOOL CZoomDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgSpinRange(*this, IDC_ZOOM_SPIN, int(kMinZoom), int(kMaxZoom));
    return TRUE;
}
