// The scrolling form of the points dialog (257, or 401 on screens of more
// than 96 dots per inch): seven slots of controls, each showing one row of
// the points table (a main question with its label type and points, or a
// sub-question's own total), over which the rows scroll. The form keeps
// its own copy of the rows; the dialog hands them in and takes them back.
#pragma once

#include "editor/ui/DocumentRows.h"
#include "platform/ui/CDialog.h"

#include <vector>

class CHaitenListForm : public CDialog {
public:
    static constexpr int kSlots = 7;

    CHaitenListForm();

    // Makes the form inside parent on rect (pixels of parent's client).
    BOOL CreateForm(CWnd* parent, const RECT& rect);
    BOOL OnInitDialog() override;
    // Enter moves the focus to the next control and Escape to the previous
    // one; neither closes the form or its dialog.
    BOOL PreTranslateMessage(MSG* message) override;
    void OnOK() override { NextDlgCtrl(FALSE); }
    void OnCancel() override { NextDlgCtrl(TRUE); }

    void SetRows(const HAITEN_ROW* rows, int count);
    int GetRows(HAITEN_ROW* rows, int count) const;
    const std::vector<HAITEN_ROW>& Rows() const { return m_rows; }
    int GetBracketStyle() const { return m_nBracketStyle; }
    int GetFirstRow() const { return m_nFirst; }

    void SetBracketStyle(int style);
    void SetShowPoints(int flag);
    void FillSlots();
    // row: an index into the rows, or -1 for none.
    void FillSlot(int slot, int row);
    void UpdateTotal();
    void OnTypeClicked(int slot);
    void OnPointsEdited(int slot);

protected:
    void OnPaint() override;
    void OnVScroll(UINT code, UINT position, CScrollBar* bar) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;

private:
    UINT Id(int kind, int slot, int position) const;
    int RowOfSlot(int slot) const;
    int CheckedType(int slot) const;
    int ReadNumber(int slot, int edit) const;
    void ShowNumber(int slot, int edit, int value);
    void PlaceSlots();
    void SetUpScrollBar();
    void ScrollBy(int amount);
    void DrawSlotLines(CDC* dc, int slot, const HAITEN_ROW& row, int width);

    std::vector<HAITEN_ROW> m_rows;
    int m_nFirst = 1;          // the first row shown, from 1
    int m_nBracketStyle = 0;
    int m_nShowPoints = 0;
    int m_nSlotHeight = 0;
    int m_nBusy = 0;
    BOOL m_bPainted = FALSE;
    BOOL m_bScrolling = FALSE;
    std::vector<RECT> m_slotOne;  // the places of slot 1's controls
    std::vector<int> m_columns;   // x of the four radio columns and the sub column
};
