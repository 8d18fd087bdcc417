#include "search/wizard/MultiLineList.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "search/wizard/RukoResourceIds.h"

#include "platform/ui/CDialog.h"

#include <cstring>
#include <new>

using vako::ui::ShowMessageBox;

CMultiLineList::CMultiLineList() = default;
CMultiLineList::~CMultiLineList() = default;

BOOL CMultiLineList::LoadCheckBitmaps(UINT tickedId, UINT notTickedId, UINT partlyId)
{
    const UINT ids[3] = {tickedId, notTickedId, partlyId};
    BITMAP sizes[3]{};
    for (int i = 0; i < 3; ++i) {
        m_checks[size_t(i)].DeleteObject();
        if (!AfxLoadPictureBitmap(ids[i], m_checks[size_t(i)]))
            return FALSE;
        m_checks[size_t(i)].GetBitmap(&sizes[i]);
    }
    for (int i = 1; i < 3; ++i) {
        if (sizes[i].bmWidth != sizes[0].bmWidth || sizes[i].bmHeight != sizes[0].bmHeight)
            return FALSE;
    }
    m_checkWidth = sizes[0].bmWidth;
    m_checkHeight = sizes[0].bmHeight;
    m_checksLoaded = TRUE;
    return TRUE;
}

CMultiLineListItem* CMultiLineList::AddItem(const CString& text, CMultiLineListItem* parent, int state, BOOL shown,
                                            BOOL enabled, DWORD user)
{
    if (state < 0 || state > 2)
        return nullptr;
    std::unique_ptr<CMultiLineListItem> made(new (std::nothrow) CMultiLineListItem);
    if (!made) {
        ShowMessageBox("実行に必要なメモリが確保できません。", vako::ui::LoadResourceString(ruko::IDS_PRODUCT),
                       MB_ICONSTOP);
        return nullptr;
    }
    CMultiLineListItem* item = made.get();
    item->parent = parent;
    item->state = state;
    item->depth = parent ? parent->depth + 1 : 0;
    item->shown = shown ? 1 : 0;
    item->enabled = enabled ? 1 : 0;
    item->user = user;
    item->index = m_count++;
    item->text = text;
    if (shown)
        ++m_shownCount;
    (parent ? parent->children : m_items).push_back(std::move(made));
    AddString(text);
    if (parent) {
        UpdateAncestors(item);
        InvalidateRows();
    }
    return item;
}

CMultiLineListItem* CMultiLineList::Find(std::vector<std::unique_ptr<CMultiLineListItem>>& items, int index)
{
    for (auto& item : items) {
        if (m_searchCounter++ == index)
            return item.get();
        if (CMultiLineListItem* found = Find(item->children, index))
            return found;
    }
    return nullptr;
}

CMultiLineListItem* CMultiLineList::GetItem(int index)
{
    if (index < 0)
        return nullptr;
    m_searchCounter = 0;
    return Find(m_items, index);
}

int CMultiLineList::GetItemState(int index)
{
    CMultiLineListItem* item = GetItem(index);
    return item ? item->state : -1;
}

void CMultiLineList::RemoveAll()
{
    ResetContent();
    m_items.clear();
    m_count = 0;
    m_shownCount = 0;
}

void CMultiLineList::AddRows(CMultiLineListItem* item)
{
    AddString(item->text);
    for (auto& child : item->children)
        AddRows(child.get());
    if (!item->children.empty())
        UpdateAncestors(item->children.back().get());
}

void CMultiLineList::Rebuild()
{
    const int top = GetTopIndex();
    ResetContent();
    for (auto& item : m_items)
        AddRows(item.get());
    SetTopIndex(top);
}

void CMultiLineList::UpdateAncestors(CMultiLineListItem* item)
{
    for (CMultiLineListItem* parent = item ? item->parent : nullptr; parent; parent = parent->parent) {
        bool anyTicked = false, allTicked = true, anyPartly = false;
        for (auto& child : parent->children) {
            anyTicked |= child->state == 1;
            allTicked &= child->state == 1;
            anyPartly |= child->state == 2;
        }
        if (anyTicked)
            parent->state = allTicked ? 1 : 2;
        else
            parent->state = anyPartly ? 2 : 0;
    }
}

void CMultiLineList::SetTree(CMultiLineListItem* item, int state)
{
    for (auto& child : item->children) {
        // Each list of children stops at its first disabled entry.
        if (!child->enabled)
            break;
        child->state = state;
        SetTree(child.get(), state);
    }
}

void CMultiLineList::ToggleCurrent()
{
    CMultiLineListItem* item = GetItem(GetCaretIndex());
    if (!item || !item->enabled)
        return;
    item->state = item->state == 1 ? 0 : 1;
    SetTree(item, item->state);
    UpdateAncestors(item);
    InvalidateRows();
    Notify(LBN_SELCHANGE);
}

void CMultiLineList::MakeRowFont(CFont& font)
{
    auto* dialog = dynamic_cast<CDialog*>(GetParent());
    const DialogTemplate* made = dialog ? vako::ui::FindDialogResource(dialog->GetTemplateId()) : nullptr;
    LOGFONTA face{};
    face.lfHeight = -MulDiv(made ? made->fontPoints : 9, 96, 72);
    face.lfCharSet = SHIFTJIS_CHARSET;
    std::strncpy(face.lfFaceName, made ? made->fontFace.c_str() : "MS UI Gothic", sizeof(face.lfFaceName) - 1);
    font.CreateFontIndirect(&face);
}

void CMultiLineList::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    CMultiLineListItem* item = GetItem(int(measure->itemID));
    if (!item || !item->shown) {
        measure->itemHeight = 0;
        return;
    }
    CClientDC dc(this);
    CFont font;
    MakeRowFont(font);
    CFont* old = dc.SelectObject(&font);
    RECT client;
    GetClientRect(&client);
    RECT text{(item->depth + 1) * kIndent + 1, 1, std::max(int(client.right), int(measure->itemWidth)) - 1, 1};
    dc.DrawText(COutputColorText::StripMarkers(item->text), &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    dc.SelectObject(old);
    measure->itemHeight = UINT(text.bottom - text.top + 2);
    measure->itemWidth = UINT(std::max(0, int(client.right) - 2));
}

void CMultiLineList::DrawItem(LPDRAWITEMSTRUCT draw)
{
    CMultiLineListItem* item = GetItem(int(draw->itemID));
    if (!item || !item->shown)
        return;
    CDC* dc = draw->hDC;
    const RECT& r = draw->rcItem;
    const bool enabled = !(draw->itemState & ODS_DISABLED) && item->enabled;
    dc->FillSolidRect(&r, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (m_checksLoaded && item->state >= 0 && item->state <= 2) {
        const int picture = item->state == 1 ? 0 : item->state == 0 ? 1 : 2;
        RECT client;
        GetClientRect(&client);
        const int height = std::min(m_checkHeight, int(client.bottom - (r.top + 3)));
        if (height > 0) {
            CDC memory;
            memory.CreateCompatibleDC(dc);
            CBitmap* old = memory.SelectObject(&m_checks[size_t(picture)]);
            dc->BitBlt(r.left + item->depth * kIndent + 3, r.top + 3, m_checkWidth, height, &memory, 0, 0, SRCCOPY);
            memory.SelectObject(old);
        }
    }
    if (draw->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&r);
    const RECT text{r.left + (item->depth + 1) * kIndent + 1, r.top + 1, r.right - 1, r.bottom - 1};
    dc->SetBkMode(TRANSPARENT);
    CFont font;
    MakeRowFont(font);
    CFont* old = dc->SelectObject(&font);
    m_painter.Draw(dc, item->text, text);
    dc->SelectObject(old);
}

void CMultiLineList::OnLButtonDown(UINT flags, CPoint point)
{
    Default();
    RECT current;
    if (GetItemRect(GetCaretIndex(), &current) == 0 && point.x >= current.left && point.x < current.right &&
        point.y >= current.top && point.y < current.bottom)
        ToggleCurrent();
}

void CMultiLineList::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_SPACE) {
        ToggleCurrent();
        Default();
        return;
    }
    if (key == VK_UP || key == VK_DOWN) {
        // Hidden rows are passed over; with no shown row that way the key
        // does nothing.
        const int step = key == VK_UP ? -1 : 1;
        int row = GetCaretIndex() + step;
        while (row >= 0 && row < GetCount()) {
            CMultiLineListItem* item = GetItem(row);
            if (item && item->shown)
                break;
            row += step;
        }
        if (row < 0 || row >= GetCount())
            return;
    }
    Default();
}
