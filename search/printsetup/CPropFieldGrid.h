// The visibility grid of the layout sheet: one row per part row of the
// print (a main question's own row, then its sub-questions), one check box
// per part that can be hidden (answer field, answer, explanation). The
// question itself always shows (the corner cell says so). CPropFieldGrid is
// the static of the page that hosts the grid and converts between the
// print-format manager's rows and the grid's records.
#pragma once

#include "grid/CQVCheckGrid.h"
#include "platform/GdiObject.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CStatic.h"
#include "search/printgen/PrintFormatRecords.h"

#include <vector>

// A row of the grid; a flag is 1 shown, -1 hidden.
struct VisibleRecord {
    int mainNo = 0;
    int subNo = 0;  // 0 the main question's own row
    int answerField = 1;
    int answer = 1;
    int explanation = 1;
};

class CVisibleGrid : public CQVCheckGrid {
public:
    ~CVisibleGrid() override;

    // Replaces the records with a copy; the grid gets count rows.
    void SetRecords(const VisibleRecord* records, int count);
    // The records with the grid's ticks; nothing without rows.
    void GetRecords(VisibleRecord* records, int count);
    // The whole-print patterns: 0 question and answer field, 1 question and
    // answer, 2 question, answer and explanation.
    void ApplyFieldPattern();
    void ApplyAnswerPattern();
    void ApplyExplanationPattern();

    // The parent's font face the grid's font is made from.
    void SetFontFace(const char* face) { m_fontFace = face; }

    void OnSetup() override;
    // A heading's double click ticks its column (row), or clears it when
    // every box was ticked.
    void OnTopHdgDblClick(int col, int row, const RECT& rect, CPoint point, int processed) override;
    void OnSideHdgDblClick(int col, int row, const RECT& rect, CPoint point, int processed) override;

private:
    void ApplyPattern(bool field, bool answer, bool explanation);
    bool IsMainWithSubQuestions(int row) const;

    int m_nRowCount = 0;
    int m_nColCount = 3;
    CFont m_font;
    CString m_fontFace = "MS UI Gothic";
    std::vector<VisibleRecord> m_records;
};

class CPropFieldGrid : public CStatic {
public:
    void SetRows(const PartViewRow* rows, int count);
    // Only once the grid window exists; the caller's rows stay otherwise.
    void GetRows(PartViewRow* rows);
    int GetRowCount() const { return int(m_rows.size()); }
    // 0, 1 or 2: the patterns of CVisibleGrid.
    void ApplyPattern(int pattern);
    // Takes over the dialog's control id and makes the grid inside it.
    BOOL AttachToDialog(CDialog& dialog, UINT id);
    BOOL CreateGrid();

    CVisibleGrid& Grid() { return m_grid; }
    bool HasGrid() const { return m_bGridCreated; }

private:
    std::vector<PartViewRow> m_rows;
    CVisibleGrid m_grid;
    bool m_bGridCreated = false;
};
