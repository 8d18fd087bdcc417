// The answer visibility dialog (318 "解答・解説　の表示・非表示"): three
// presets for the whole worksheet and a grid of check boxes, a row per
// main question and sub-question, a column each for the answer field, the
// answer and the explanation.
#pragma once

#include "editor/ui/DocumentRows.h"
#include "grid/CQVCheckGrid.h"
#include "platform/GdiObject.h"
#include "platform/ui/CDialog.h"

#include <vector>

class CAnswerVisibilityGrid : public CQVCheckGrid {
public:
    ~CAnswerVisibilityGrid() override;

    int m_nRowCount = 0;
    int m_nColumns = 3;
    std::vector<ANSWER_VISIBILITY_ROW> m_rows;

    void OnSetup() override;
    void OnTopHdgDblClick(int col, int row, const RECT& rect, CPoint point, int processed) override;
    void OnSideHdgDblClick(int col, int row, const RECT& rect, CPoint point, int processed) override;
    // A preset: column shown gets the rule value (a main question with
    // sub-questions stays off), the others off.
    void ApplyPreset(bool fields, bool answers, bool explanations);
    // What the whole-worksheet choices gave a main question's own parts
    // over sub-questions in column (0 to 2), had such a row been there:
    // 1 shown, 0 hidden, -1 no such choice made (a preset hides them, a
    // column turned on or off turns them with it).
    int MainOverSubsChoice(int column) const { return column >= 0 && column < 3 ? m_mainOverSubs[column] : -1; }

private:
    CFont m_font;
    int m_mainOverSubs[3] = {-1, -1, -1};
};

class CAnswerVisibilityDlg : public CDialog {
public:
    explicit CAnswerVisibilityDlg(CWnd* parent = nullptr);

    void SetRows(const ANSWER_VISIBILITY_ROW* rows, int count);
    // 0 for count 0 or no rows given; otherwise the rows from the grid.
    int GetRows(ANSWER_VISIBILITY_ROW* rows, int count);
    BOOL OnInitDialog() override;

    CAnswerVisibilityGrid m_grid;
};
