// CQVCheckGrid: a grid control whose body cells are check boxes (the text
// "1" ticked, "0" not), with a corner and column headings, and the usual
// heading double clicks: a column's (row's) boxes are all ticked, or all
// cleared when every one of them was ticked already.
#pragma once

#include "grid/CQVCtrl.h"

#include <vector>

class CQVCheckGrid : public CQVCtrl {
public:
    BOOL IsChecked(int col, int row);
    // Sets a box and redraws its cell at once.
    void SetChecked(int col, int row, BOOL on);
    void ToggleColumn(int col);
    void ToggleRow(int row);

protected:
    // The corner's text in font, the columns' headings, each column width
    // pixels wide.
    void SetHeadings(CFont* font, const char* corner, const std::vector<const char*>& columns, int width);
    // The cell as a check box, ticked or not.
    void SetCheckCell(int col, int row, BOOL on);
};
