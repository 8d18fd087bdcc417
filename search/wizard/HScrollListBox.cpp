#include "search/wizard/HScrollListBox.h"

#include "platform/ui/CCmdTarget.h"

#include <algorithm>

int CHScrollListBox::TextWidth(const CString& text)
{
    CClientDC dc(this);
    if (!(GetStyle() & LBS_USETABSTOPS))
        return int(dc.GetTextExtent(text).cx) + 3;
    // Tab stops every 32 dialog units: eight average characters.
    const int stop = std::max(1, int(dc.GetTextExtent(CString("x")).cx) * 8);
    int x = 0;
    const std::string& all = text.str();
    size_t start = 0;
    while (true) {
        const size_t tab = all.find('\t', start);
        const std::string part = all.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        x += part.empty() ? 0 : int(dc.GetTextExtent(CString(part)).cx);
        if (tab == std::string::npos)
            break;
        x = (x / stop + 1) * stop;
        start = tab + 1;
    }
    return x + 2;
}

void CHScrollListBox::Widen(const CString& text)
{
    const int width = TextWidth(text);
    if (width > GetHorizontalExtent())
        SetHorizontalExtent(width);
}

void CHScrollListBox::RecomputeExtent()
{
    CCmdTarget wait;
    wait.BeginWaitCursor();
    int widest = 0;
    for (int row = 0; row < GetCount(); ++row) {
        CString text;
        GetText(row, text);
        widest = std::max(widest, TextWidth(text));
    }
    SetHorizontalExtent(widest);
    wait.EndWaitCursor();
}

int CHScrollListBox::AddString(LPCSTR text)
{
    const int row = CListBox::AddString(text);
    if (row >= 0)
        Widen(CString(text));
    return row;
}

int CHScrollListBox::InsertString(int index, LPCSTR text)
{
    const int row = CListBox::InsertString(index, text);
    if (row >= 0)
        Widen(CString(text));
    return row;
}

int CHScrollListBox::DeleteString(int index)
{
    const int left = CListBox::DeleteString(index);
    if (left != LB_ERR)
        RecomputeExtent();
    return left;
}

void CHScrollListBox::ResetContent()
{
    CListBox::ResetContent();
    SetHorizontalExtent(0);
}

void CHScrollListBox::DrawItem(LPDRAWITEMSTRUCT draw)
{
    CString text;
    if (GetText(int(draw->itemID), text) != LB_ERR)
        Widen(text);
}

void CDistinctFocusStateListBox::SetActiveLook(BOOL active)
{
    m_active = active ? 1 : 0;
    InvalidateRows();
}

void CDistinctFocusStateListBox::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    // The list's font height comes in; the text is drawn one pixel in from
    // the row's top and bottom.
    measure->itemHeight += 2;
}

void CDistinctFocusStateListBox::DrawItem(LPDRAWITEMSTRUCT draw)
{
    CHScrollListBox::DrawItem(draw);
    CString text;
    if (GetText(int(draw->itemID), text) == LB_ERR)
        return;
    CDC* dc = draw->hDC;
    COLORREF back = GetSysColor(COLOR_WINDOW);
    COLORREF fore = GetSysColor(COLOR_WINDOWTEXT);
    // The other list's selection is shaded in the button face; its text
    // takes the button text colour, which the face is made to carry (the
    // highlight text, white, is unreadable on a light face).
    if (draw->itemState & ODS_SELECTED) {
        back = GetSysColor(m_active ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        fore = GetSysColor(m_active ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    }
    const COLORREF kept = dc->GetTextColor();
    dc->FillSolidRect(&draw->rcItem, back);
    if (draw->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&draw->rcItem);
    RECT inside{draw->rcItem.left + 2, draw->rcItem.top + 1, draw->rcItem.right - 2, draw->rcItem.bottom - 1};
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(fore);
    dc->DrawText(text, &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(kept);
}
