#include "editor/ui/CGridSizeDlg.h"

#include "editor/resources/DialogIds.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/DataExchange.h"

namespace {
constexpr UINT kMinCount = 1;
constexpr UINT kMaxCount = 99;
}

CGridSizeDlg::CGridSizeDlg(UINT templateId, bool columnsFirst, CWnd* parent)
    : CDialog(templateId, parent), m_bColumnsFirst(columnsFirst)
{
}

void CGridSizeDlg::DoDataExchange(CDataExchange* pDX)
{
    auto columns = [&] {
        DDX_Text(pDX, IDC_COLUMNS, m_nColumns);
        DDV_MinMaxUInt(pDX, m_nColumns, kMinCount, kMaxCount);
    };
    auto rows = [&] {
        DDX_Text(pDX, IDC_ROWS, m_nRows);
        DDV_MinMaxUInt(pDX, m_nRows, kMinCount, kMaxCount);
    };
    if (m_bColumnsFirst) {
        columns();
        rows();
    } else {
        rows();
        columns();
    }
}

BOOL CGridSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (UINT id : {IDC_MATRIX_ROWS_SPIN, IDC_MATRIX_COLUMNS_SPIN}) {
        SetDlgSpinRange(*this, id, int(kMinCount), int(kMaxCount));
    }
    return TRUE;
}

CMatrixDlg::CMatrixDlg(CWnd* parent) : CGridSizeDlg(IDD_MATRIX, true, parent) {}

CTableInsertDlg::CTableInsertDlg(CWnd* parent) : CGridSizeDlg(IDD_TABLE_INSERT, false, parent) {}
