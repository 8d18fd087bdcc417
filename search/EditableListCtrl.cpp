#include "search/EditableListCtrl.h"

#include "platform/ui/DialogTemplate.h"

#include <algorithm>

namespace {
constexpr int kNarrowestEditableColumn = 5;
constexpr int kWidenMargin = 5;
}

// ---- CEditableListCtrl -----------------------------------------------------

void CEditableListCtrl::SetupStyles()
{
    ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_NOSORTHEADER);
    SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
}

int CEditableListCtrl::HitTestCell(CPoint point, int* column) const
{
    const int hit = HitTest(point);
    if (column)
        *column = 0;
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return hit;
    const int top = GetTopIndex();
    const int last = std::min(top + GetCountPerPage(), GetItemCount());
    for (int row = top; row < last; ++row) {
        RECT bounds{};
        if (!GetItemRect(row, &bounds, LVIR_BOUNDS))
            continue;
        if (point.y < bounds.top || point.y >= bounds.bottom || point.x < bounds.left || point.x >= bounds.right)
            continue;
        int left = bounds.left;
        for (int col = 0; col < GetColumnCount(); ++col) {
            const int width = GetColumnWidth(col);
            if (point.x >= left && point.x < left + width) {
                if (column)
                    *column = col;
                return row;
            }
            left += width;
        }
    }
    return -1;
}

CEdit* CEditableListCtrl::BeginEditCell(int row, int column)
{
    if (!EnsureVisible(row, TRUE))
        return nullptr;
    if (column < 0 || column >= GetColumnCount() || GetColumnWidth(column) < kNarrowestEditableColumn)
        return nullptr;
    int offset = 0;
    for (int col = 0; col < column; ++col)
        offset += GetColumnWidth(col);
    RECT rowRect{};
    GetItemRect(row, &rowRect, LVIR_BOUNDS);
    RECT client{};
    GetClientRect(&client);
    // Bring the cell's left edge into view.
    const int cellLeft = rowRect.left + offset;
    if (cellLeft < 0 || cellLeft > client.right) {
        Scroll(CSize(cellLeft, 0));
        rowRect.left -= cellLeft;
    }
    LVCOLUMNA info;
    info.mask = LVCF_FMT;
    GetColumn(column, &info);
    DWORD align = ES_LEFT;
    if ((info.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
        align = ES_RIGHT;
    else if ((info.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
        align = ES_CENTER;
    RECT cell{rowRect.left + offset, rowRect.top, rowRect.left + offset + GetColumnWidth(column), rowRect.bottom};
    cell.left += 1;
    cell.right -= 1;
    cell.top -= 2;
    cell.bottom += 2;
    cell.right = std::min(cell.right, client.right);
    auto* editor = new CEditForListCtrl(this, row, column, GetItemText(row, column));
    if (!editor->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | align, cell, this, IDC_EDIT_FOR_LIST)) {
        delete editor;
        return nullptr;
    }
    return editor;
}

void CEditableListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // The list's own handling selects and focuses the row first.
    Default();
    int column = 0;
    const int row = HitTestCell(point, &column);
    if (row == -1)
        return;
    const bool focused = GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED;
    if (focused && column > 0) {
        if (MayEditColumn(column))
            BeginEditCell(row, column);
        return;
    }
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CEditableListCtrl::OnKeyDown(UINT virtualKey, UINT repeat, UINT flags)
{
    if (virtualKey == VK_SPACE && m_editingEnabled && m_editColumn != -1) {
        const int row = GetNextItem(-1, LVNI_FOCUSED);
        if (row != -1)
            BeginEditCell(row, m_editColumn);
    }
    CListCtrl::OnKeyDown(virtualKey, repeat, flags);
}

BOOL CEditableListCtrl::OnNotifyReflect(NMHDR* header, LRESULT* result)
{
    if (header->code == LVN_BEGINLABELEDIT) {
        // The list's own editing edits the first column only.
        if (!MayEditColumn(0)) {
            *result = TRUE;
            return TRUE;
        }
        return FALSE;
    }
    if (header->code == LVN_ENDLABELEDIT)
        OnEditEnded(reinterpret_cast<NMLVDISPINFOA*>(header), result);
    // The owner hears of it too.
    return FALSE;
}

void CEditableListCtrl::OnEditEnded(NMLVDISPINFOA* info, LRESULT* result)
{
    const int row = info->item.iItem;
    const int column = info->item.iSubItem;
    if (info->item.pszText)
        SetItemText(row, column, info->item.pszText);
    OnCellEdited(info, result);
    const int next = row + m_rowStep;
    if (m_rowStep != 0 && next >= 0 && next < GetItemCount()) {
        SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
        SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        BeginEditCell(next, column);
    }
    m_rowStep = 0;
}

// ---- CEditForListCtrl ------------------------------------------------------

CEditForListCtrl::CEditForListCtrl(CEditableListCtrl* list, int row, int column, const CString& text)
    : m_list(list), m_row(row), m_column(column), m_startText(text)
{
}

BOOL CEditForListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CInPlaceEdit::Create(style, rect, parent, id))
        return FALSE;
    SetWindowText(m_startText);
    SetFocus();
    SetSel(0, -1);
    return TRUE;
}

void CEditForListCtrl::OnKeyDown(UINT virtualKey, UINT repeat, UINT flags)
{
    switch (virtualKey) {
    case VK_UP:
    case VK_DOWN:
        m_list->SetRowStep(virtualKey == VK_UP ? -1 : 1);
        m_list->SetFocus();
        return;
    case VK_TAB:
        m_list->SetRowStep(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        m_list->SetFocus();
        return;
    case VK_ESCAPE:
        m_cancelled = TRUE;
        m_list->SetFocus();
        return;
    case VK_RETURN:
        m_list->SetFocus();
        return;
    default:
        Default();
        return;
    }
}

void CEditForListCtrl::OnChar(UINT code, UINT repeat, UINT flags)
{
    // Tab, Esc and Enter ended the edit as keys.
    if (code == '\t' || code == VK_ESCAPE || code == '\r' || code == '\n')
        return;
    Default();
    WidenToText();
}

void CEditForListCtrl::WidenToText()
{
    RECT box{};
    GetWindowRect(&box);
    m_list->ScreenToClient(&box);
    RECT client{};
    m_list->GetClientRect(&client);
    const int wanted = GetTextWidth() + kWidenMargin;
    if (wanted <= box.right - box.left)
        return;
    const int right = std::min<int>(box.left + wanted, client.right);
    if (right > box.right)
        MoveWindow(box.left, box.top, right - box.left, box.bottom - box.top);
}

void CEditForListCtrl::OnKillFocus(CWnd* newWindow)
{
    Default();
    if (m_ended)
        return;
    m_ended = true;
    const CString text = GetWindowText();
    NMLVDISPINFOA notice;
    notice.hdr.code = LVN_ENDLABELEDIT;
    notice.item.mask = LVIF_TEXT;
    notice.item.iItem = m_row;
    notice.item.iSubItem = m_column;
    notice.item.pszText = m_cancelled ? nullptr : const_cast<LPSTR>(static_cast<LPCSTR>(text));
    notice.item.cchTextMax = m_cancelled ? 0 : text.GetLength();
    m_list->NotifyOwner(notice.hdr, IDC_EDIT_FOR_LIST);
    DestroyWindow();
}
