#include "editor/ui/CAnswerVisibilityDlg.h"

#include "editor/resources/DialogIds.h"
#include "editor/ui/CNameFieldDlg.h"
#include "grid/CQVCell.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kAnswerVisibilityDlgSideHeadingWidth = 72;
constexpr int kColumnWidth = 48;
constexpr int kHidden = 2;
}

CAnswerVisibilityGrid::~CAnswerVisibilityGrid() { m_font.DeleteObject(); }

void CAnswerVisibilityGrid::OnSetup()
{
    try {
        MakeGridFont(m_font);
        SetDefFont(&m_font);
        SetSideHdgWidth(kAnswerVisibilityDlgSideHeadingWidth);
        SetDefColWidth(kColumnWidth);
        SetRowCount(m_nRowCount, 1);
        SetColCount(m_nColumns, 1);
        SetHeadings(&m_font, "問題", {"解答欄", "解答", "解説"}, kColumnWidth);
        CQVCell cell;
        for (int i = 0; i < m_nRowCount && i < int(m_rows.size()); ++i) {
            const ANSWER_VISIBILITY_ROW& row = m_rows[size_t(i)];
            char text[32];
            if (row.subNo <= 0)
                std::snprintf(text, sizeof text, "  大問 %d", int(row.mainNo));
            else
                std::snprintf(text, sizeof text, "    小問 %d", int(row.subNo));
            GetCell(-1, i, cell);
            cell.SetAlignment(QVALIGN_LEFT | QVALIGN_VCENTER);
            cell.SetText(text);
            SetCell(-1, i, cell);
            const int values[] = {row.fieldVisibility, row.answerVisibility, row.explanationVisibility};
            for (int j = 0; j < 3; ++j)
                SetCheckCell(j, i, values[j] != kHidden);
        }
    } catch (...) {
        // The grid stays as far as it got.
    }
}

void CAnswerVisibilityGrid::ApplyPreset(bool fields, bool answers, bool explanations)
{
    const bool shown[] = {fields, answers, explanations};
    const int rows = std::min<int>(m_nRowCount, int(m_rows.size()));
    for (int i = 0; i < rows; ++i) {
        // A main question with sub-questions keeps its own parts off: they
        // belong to its sub-questions.
        const bool mainWithSubs = m_rows[size_t(i)].subNo == 0 && i + 1 < rows && m_rows[size_t(i + 1)].subNo != 0;
        for (int j = 0; j < 3; ++j)
            SetChecked(j, i, shown[j] && !mainWithSubs);
    }
    for (int& choice : m_mainOverSubs)
        choice = 0;
}

void CAnswerVisibilityGrid::OnTopHdgDblClick(int col, int, const RECT&, CPoint, int)
{
    ToggleColumn(col);
    if (col >= 0 && col < 3 && m_nRowCount > 0)
        m_mainOverSubs[col] = IsChecked(col, 0) ? 1 : 0;
}

void CAnswerVisibilityGrid::OnSideHdgDblClick(int, int row, const RECT&, CPoint, int) { ToggleRow(row); }

CAnswerVisibilityDlg::CAnswerVisibilityDlg(CWnd* parent) : CDialog(IDD_ANSWER_VISIBILITY, parent)
{
    MapCommand(IDC_PRESET_FIELDS, [this] { m_grid.ApplyPreset(true, false, false); });
    MapCommand(IDC_PRESET_ANSWERS, [this] { m_grid.ApplyPreset(false, true, false); });
    MapCommand(IDC_PRESET_EXPLANATIONS, [this] { m_grid.ApplyPreset(false, true, true); });
}

void CAnswerVisibilityDlg::SetRows(const ANSWER_VISIBILITY_ROW* rows, int count)
{
    if (count > 0 && rows)
        m_grid.m_rows.assign(rows, rows + count);
    m_grid.m_nRowCount = count;
}

int CAnswerVisibilityDlg::GetRows(ANSWER_VISIBILITY_ROW* rows, int count)
{
    if (count <= 0 || !rows || m_grid.m_rows.empty())
        return 0;
    const int gridRows = std::min<int>(m_grid.m_nRowCount, int(m_grid.m_rows.size()));
    for (int i = 0; i < gridRows; ++i) {
        ANSWER_VISIBILITY_ROW& row = m_grid.m_rows[size_t(i)];
        row.fieldVisibility = m_grid.IsChecked(0, i) ? 0 : kHidden;
        row.answerVisibility = m_grid.IsChecked(1, i) ? 0 : kHidden;
        row.explanationVisibility = m_grid.IsChecked(2, i) ? 0 : kHidden;
    }
    std::copy_n(m_grid.m_rows.begin(), std::min<size_t>(size_t(count), m_grid.m_rows.size()), rows);
    return 1;
}

BOOL CAnswerVisibilityDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateGridOnMarker(*this, m_grid, IDC_GRID_PLACE);
    return FALSE;
}
