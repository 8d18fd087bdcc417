// A report-view list whose cells the user edits in place: a click on an
// editable cell of the focused row, or Space, opens a small edit box
// (CEditForListCtrl, control id 999) over the cell. The end of an edit
// reaches the list's owner as the end of a label edit (LVN_ENDLABELEDIT
// with the row, the column and the new text, or no text when the edit was
// cancelled), after the list has stored the text. Enter, Tab, the arrows,
// a click elsewhere and scrolling commit; only Esc cancels. Up, Down, Tab
// and Shift+Tab move the edit to the neighbouring row.
#pragma once

#include "platform/ui/CInPlaceEdit.h"
#include "platform/ui/CListCtrl.h"

constexpr UINT IDC_EDIT_FOR_LIST = 999;

class CEditableListCtrl : public CListCtrl {
public:
    // Report view, selection always shown, label editing, no sorting
    // header; grid lines, full-row selection and tips.
    virtual void SetupStyles();
    virtual void EnableEditing(int enable) { m_editingEnabled = enable; }
    // The only column that may be edited; -1 any column.
    virtual void SetEditColumn(int column) { m_editColumn = column; }
    virtual int IsEditingEnabled() const { return m_editingEnabled; }
    virtual int GetEditColumn() const { return m_editColumn; }
    // Where the edit moves when the current one ends: -1 up, +1 down, 0
    // nowhere.
    virtual void SetRowStep(int step) { m_rowStep = step; }
    // The row of the cell under a client point (-1 for none) and its column.
    virtual int HitTestCell(CPoint point, int* column) const;
    // Opens the edit box over the cell; null when the cell cannot be
    // edited (out of view, no such column, or one narrower than 5 pixels).
    virtual CEdit* BeginEditCell(int row, int column);
    // Called after an edit was stored.
    virtual void OnCellEdited(NMLVDISPINFOA* info, LRESULT* result) {}

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT virtualKey, UINT repeat, UINT flags) override;

protected:
    BOOL OnNotifyReflect(NMHDR* header, LRESULT* result) override;

private:
    bool MayEditColumn(int column) const
    {
        return m_editingEnabled && (m_editColumn == -1 || m_editColumn == column);
    }
    void OnEditEnded(NMLVDISPINFOA* info, LRESULT* result);

    int m_editColumn = -1;
    int m_editingEnabled = 1;
    int m_rowStep = 0;
};

// The edit box over one cell of an editable list. It lives from the start
// of an edit to its end and deletes itself after its window is gone.
class CEditForListCtrl : public CInPlaceEdit {
public:
    CEditForListCtrl(CEditableListCtrl* list, int row, int column, const CString& text);

    // Makes the box with the cell's text, all of it selected, and gives it
    // the focus.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetRow() const { return m_row; }
    int GetColumn() const { return m_column; }
    BOOL IsCancelled() const { return m_cancelled; }

    void OnKeyDown(UINT virtualKey, UINT repeat, UINT flags) override;
    void OnChar(UINT code, UINT repeat, UINT flags) override;
    void OnKillFocus(CWnd* newWindow) override;

private:
    // Widens the box when its text outgrew it, up to the list's right edge.
    void WidenToText();

    CEditableListCtrl* m_list;
    int m_row;
    int m_column;
    CString m_startText;
    BOOL m_cancelled = FALSE;
    bool m_ended = false;
};
