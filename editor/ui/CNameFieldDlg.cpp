#include "editor/ui/CNameFieldDlg.h"

#include "editor/resources/DialogIds.h"
#include "grid/CQVCell.h"
#include "model/CInstalledFontList.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSideHeadingWidth = 48;
constexpr int kRowHeight = 113;
constexpr int kCheckColumnWidth = 48;
constexpr int kPictureColumnWidth = 99;

} // namespace

BOOL CreateGridOnMarker(CDialog& dialog, CQVCtrl& grid, UINT marker)
{
    CWnd* place = dialog.GetDlgItem(marker);
    if (!place)
        return FALSE;
    RECT rect{};
    place->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    rect.left += 1;
    rect.top += 1;
    rect.right -= 1;
    rect.bottom -= 1;
    if (!grid.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, &dialog, 1))
        return FALSE;
    grid.SetFocus();
    return TRUE;
}

// A grid font of "ＭＳ Ｐゴシック" at 12 pixels; the installed list gives
// its character set, and the face stands as it is when it is not installed.
void MakeGridFont(CFont& font)
{
    LOGFONTA record{};
    std::strncpy(record.lfFaceName, "ＭＳ Ｐゴシック", sizeof(record.lfFaceName) - 1);
    record.lfCharSet = 128;
    FindInstalledFont("ＭＳ Ｐゴシック", &record);
    record.lfHeight = -12;
    record.lfWidth = 0;
    font.DeleteObject();
    font.CreateFontIndirect(&record);
}

CNameFieldGrid::~CNameFieldGrid()
{
    m_withBox.DeleteObject();
    m_withoutBox.DeleteObject();
    m_font.DeleteObject();
}

void CNameFieldGrid::OnSetup()
{
    try {
        MakeGridFont(m_font);
        SetDefFont(&m_font);
        AfxLoadPictureBitmap(IDB_NAME_BOX_ON, m_withBox);
        AfxLoadPictureBitmap(IDB_NAME_BOX_OFF, m_withoutBox);
        SetSideHdgWidth(kSideHeadingWidth);
        SetDefRowHeight(kRowHeight);
        SetDefColWidth(kCheckColumnWidth);
        SetRowCount(m_nPageCount, 1);
        SetColCount(m_nColumns, 1);
        CQVCell cell;
        GetCell(-1, -1, cell);
        cell.SetText("ページ");
        cell.SetFont(&m_font);
        SetCell(-1, -1, cell);
        GetCell(0, -1, cell);
        cell.SetText("記名欄");
        SetCell(0, -1, cell);
        SetColWidth(0, kCheckColumnWidth);
        SetColWidth(1, kPictureColumnWidth);
        for (int i = 0; i < m_nPageCount && i < int(m_flags.size()); ++i) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", i + 1);
            GetCell(-1, i, cell);
            cell.SetAlignment(QVALIGN_CENTER | QVALIGN_VCENTER);
            cell.SetText(number);
            SetCell(-1, i, cell);
            SetRowHeight(i, kRowHeight);
            GetCell(0, i, cell);
            cell.SetCellType(1);
            cell.SetText(m_flags[size_t(i)] ? "1" : "0");
            SetCell(0, i, cell);
            GetCell(1, i, cell);
            cell.SetBitmap(m_flags[size_t(i)] ? &m_withBox : &m_withoutBox);
            SetCell(1, i, cell);
        }
    } catch (...) {
        // The grid stays as far as it got.
    }
}

void CNameFieldGrid::SetPage(int row, BOOL on)
{
    CQVCell cell;
    GetCell(0, row, cell);
    cell.SetText(on ? "1" : "0");
    SetCell(0, row, cell);
    RedrawCell(0, row);
    GetCell(1, row, cell);
    cell.SetBitmap(on ? &m_withBox : &m_withoutBox);
    SetCell(1, row, cell);
    RedrawCell(1, row);
}

void CNameFieldGrid::OnTopHdgDblClick(int col, int, const RECT&, CPoint, int)
{
    if (col != 0)
        return;
    bool allOn = true;
    for (int i = 0; i < GetRowCount(); ++i) {
        CQVCell cell;
        GetCell(0, i, cell);
        allOn = allOn && cell.GetBool();
    }
    for (int i = 0; i < GetRowCount(); ++i)
        SetPage(i, allOn ? FALSE : TRUE);
}

void CNameFieldGrid::OnSideHdgDblClick(int, int row, const RECT&, CPoint, int)
{
    if (row < 0 || row >= GetRowCount())
        return;
    CQVCell cell;
    GetCell(0, row, cell);
    SetPage(row, cell.GetBool() ? FALSE : TRUE);
}

void CNameFieldGrid::OnCellLButton(int col, int row, int, const RECT&, CPoint, int)
{
    if (col != 0 || row < 0)
        return;
    // The picture follows the check box (which toggles on the release).
    CQVCell cell;
    GetCell(0, row, cell);
    const BOOL on = cell.GetBool();
    GetCell(1, row, cell);
    cell.SetBitmap(on ? &m_withBox : &m_withoutBox);
    SetCell(1, row, cell);
    RedrawCell(1, row);
}

CNameFieldDlg::CNameFieldDlg(CWnd* parent) : CDialog(IDD_NAME_FIELD, parent) {}

BOOL CNameFieldDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateGridOnMarker(*this, m_grid, IDC_GRID_PLACE);
    return FALSE;  // the focus is on the grid
}

void CNameFieldDlg::OnOK()
{
    try {
        for (int i = 0; i < m_grid.m_nPageCount && i < int(m_grid.m_flags.size()); ++i) {
            CQVCell cell;
            m_grid.GetCell(0, i, cell);
            m_grid.m_flags[size_t(i)] = cell.GetBool();
        }
    } catch (...) {
        // The copying stops where it is.
    }
    EndDialog(IDOK);
}
