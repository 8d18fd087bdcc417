#include "search/printsetup/CPropFieldGrid.h"

#include "grid/CQVCell.h"
#include "platform/ui/CDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSideHeadingWidth = 72;
constexpr int kColumnWidth = 48;

} // namespace

// ---- the grid ----------------------------------------------------------------

CVisibleGrid::~CVisibleGrid() { m_font.DeleteObject(); }

void CVisibleGrid::SetRecords(const VisibleRecord* records, int count)
{
    count = std::max(count, 0);
    m_records.assign(records, records + (records ? count : 0));
    m_nRowCount = records ? count : 0;
    if (IsConstructed())
        OnSetup();
}

void CVisibleGrid::GetRecords(VisibleRecord* records, int count)
{
    if (m_nRowCount <= 0 || !records)
        return;
    const int rows = std::min<int>(m_nRowCount, int(m_records.size()));
    for (int i = 0; i < rows; ++i) {
        VisibleRecord& record = m_records[size_t(i)];
        int* flags[] = {&record.answerField, &record.answer, &record.explanation};
        for (int j = 0; j < 3; ++j)
            *flags[j] = IsChecked(j, i) ? 1 : -1;
    }
    std::copy_n(m_records.begin(), std::min<size_t>(size_t(std::max(count, 0)), m_records.size()), records);
}

void CVisibleGrid::OnSetup()
{
    LOGFONTA face{};
    std::strncpy(face.lfFaceName, m_fontFace, sizeof(face.lfFaceName) - 1);
    face.lfCharSet = SHIFTJIS_CHARSET;
    face.lfHeight = -12;
    face.lfWidth = 0;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&face);
    SetDefFont(&m_font);
    SetSideHdgWidth(kSideHeadingWidth);
    SetDefColWidth(kColumnWidth);
    SetRowCount(m_nRowCount, 1);
    SetColCount(m_nColCount, 1);
    SetHeadings(&m_font, "問題", {"解答欄", "解答", "解説"}, kColumnWidth);
    CQVCell cell;
    for (int i = 0; i < m_nRowCount && i < int(m_records.size()); ++i) {
        const VisibleRecord& record = m_records[size_t(i)];
        char text[32];
        if (record.subNo <= 0)
            std::snprintf(text, sizeof text, "  大問 %d", record.mainNo);
        else
            std::snprintf(text, sizeof text, "    小問 %d", record.subNo);
        GetCell(-1, i, cell);
        cell.SetAlignment(QVALIGN_CENTER | QVALIGN_VCENTER);
        cell.SetText(text);
        SetCell(-1, i, cell);
        const int flags[] = {record.answerField, record.answer, record.explanation};
        for (int j = 0; j < 3; ++j)
            SetCheckCell(j, i, flags[j] != -1);
    }
}

// A main question's own row when sub-questions follow it: its parts are
// its sub-questions'.
bool CVisibleGrid::IsMainWithSubQuestions(int row) const
{
    const int rows = std::min<int>(m_nRowCount, int(m_records.size()));
    return m_records[size_t(row)].subNo == 0 && row + 1 < rows && m_records[size_t(row + 1)].subNo != 0;
}

void CVisibleGrid::ApplyPattern(bool field, bool answer, bool explanation)
{
    const bool shown[] = {field, answer, explanation};
    const int rows = std::min<int>(m_nRowCount, int(m_records.size()));
    for (int i = 0; i < rows; ++i) {
        const bool own = !IsMainWithSubQuestions(i);
        for (int j = 0; j < 3; ++j)
            SetChecked(j, i, shown[j] && own ? TRUE : FALSE);
    }
}

void CVisibleGrid::ApplyFieldPattern() { ApplyPattern(true, false, false); }
void CVisibleGrid::ApplyAnswerPattern() { ApplyPattern(false, true, false); }
void CVisibleGrid::ApplyExplanationPattern() { ApplyPattern(false, true, true); }

void CVisibleGrid::OnTopHdgDblClick(int col, int, const RECT&, CPoint, int) { ToggleColumn(col); }

void CVisibleGrid::OnSideHdgDblClick(int, int row, const RECT&, CPoint, int) { ToggleRow(row); }

// ---- the host ----------------------------------------------------------------

void CPropFieldGrid::SetRows(const PartViewRow* rows, int count)
{
    m_rows.assign(rows, rows + (rows ? std::max(count, 0) : 0));
    std::vector<VisibleRecord> records;
    for (const PartViewRow& row : m_rows)
        records.push_back({row.mainNo, row.subNo, row.showAnswerField > 0 ? 1 : -1, row.showAnswer > 0 ? 1 : -1,
                           row.showExplanation > 0 ? 1 : -1});
    m_grid.SetRecords(records.data(), int(records.size()));
}

void CPropFieldGrid::GetRows(PartViewRow* rows)
{
    if (!m_bGridCreated || !rows)
        return;
    std::vector<VisibleRecord> records(m_rows.size());
    m_grid.GetRecords(records.data(), int(records.size()));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const VisibleRecord& record = records[i];
        m_rows[i] = {record.mainNo, record.subNo, 1, record.answerField != -1 ? 1 : 0, record.answer != -1 ? 1 : 0,
                     record.explanation != -1 ? 1 : 0};
    }
    std::copy(m_rows.begin(), m_rows.end(), rows);
}

void CPropFieldGrid::ApplyPattern(int pattern)
{
    switch (pattern) {
    case 0: m_grid.ApplyFieldPattern(); break;
    case 1: m_grid.ApplyAnswerPattern(); break;
    case 2: m_grid.ApplyExplanationPattern(); break;
    default: break;
    }
}

BOOL CPropFieldGrid::AttachToDialog(CDialog& dialog, UINT id)
{
    if (!SubclassDlgItem(id, &dialog))
        return FALSE;
    return CreateGrid();
}

BOOL CPropFieldGrid::CreateGrid()
{
    CWnd* dialog = GetParent();
    if (!dialog)
        return FALSE;
    RECT rect{};
    GetWindowRect(&rect);
    dialog->ScreenToClient(&rect);
    rect = RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    if (!m_grid.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, dialog, 1))
        return FALSE;
    m_bGridCreated = true;
    m_grid.SetFocus();
    return TRUE;
}
