#include "editor/ui/COwnerDrawMenu.h"

#include "editor/resources/ResourceIds.h"
#include "platform/CDC.h"

#include <string>

namespace {

constexpr int kIconColumn = 20;

void FillRect(CDC* dc, int left, int top, int right, int bottom, COLORREF color)
{
    RECT area{left, top, right, bottom};
    if (right > left && bottom > top)
        dc->FillSolidRect(&area, color);
}

// Every other pixel of the area in the colour, the others left as they are.
void Dither(CDC* dc, const RECT& area, COLORREF color)
{
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left + ((y - area.top) & 1); x < area.right; x += 2)
            FillRect(dc, x, y, x + 1, y + 1, color);
    }
}

// The text before and after the tab: left-aligned from 24 pixels, right
// aligned 20 pixels from the right edge, both centred on one line.
void DrawItemText(CDC* dc, const RECT& item, const CString& text, COLORREF color, int offset)
{
    std::string all = text.str();
    size_t tab = all.find('\t');
    CString left = MenuTextWithoutMnemonics(all.substr(0, tab).c_str());
    CString right = tab == std::string::npos ? CString() : CString(all.substr(tab + 1));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    SIZE extent = dc->GetTextExtent(left);
    int y = item.top + (item.bottom - item.top - extent.cy) / 2 + offset;
    dc->TextOut(item.left + 24 + offset, y, left);
    if (!right.IsEmpty()) {
        SIZE rightExtent = dc->GetTextExtent(right);
        dc->TextOut(item.right - 20 - rightExtent.cx + offset, y, right);
    }
}

} // namespace

CString MenuTextWithoutMnemonics(const char* text)
{
    std::string out;
    for (const char* p = text; p && *p; ++p) {
        if (*p == '&') {
            if (p[1] == '&')
                out += *++p;
            continue;
        }
        out += *p;
    }
    return CString(out);
}

void DrawMenuFrame(CDC* dc, const RECT& rect, BOOL sunken)
{
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    COLORREF topLeft = sunken ? dark : light;
    COLORREF bottomRight = sunken ? light : dark;
    FillRect(dc, rect.left, rect.top, rect.right - 1, rect.top + 1, topLeft);
    FillRect(dc, rect.left, rect.top, rect.left + 1, rect.bottom - 1, topLeft);
    FillRect(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom, bottomRight);
    FillRect(dc, rect.right - 1, rect.top, rect.right, rect.bottom, bottomRight);
}

COwnerDrawMenu::COwnerDrawMenu(CMenuIconTable* icons, CMenuTextTable* texts)
    : m_icons(icons), m_texts(texts), m_checkMark(AfxLoadPictureIcon(IDI_CHECKMARK))
{
    GetNonClientMetrics(&m_metrics);
}

COwnerDrawMenu::~COwnerDrawMenu()
{
    if (m_checkMark)
        DestroyIcon(m_checkMark);
}

void COwnerDrawMenu::MeasureItem(LPMEASUREITEMSTRUCT measure) { MeasureMenuItem(measure, *m_texts, m_metrics); }

void COwnerDrawMenu::DrawItem(LPDRAWITEMSTRUCT draw) { DrawMenuItem(draw, *m_icons, *m_texts, m_metrics, m_checkMark); }

void COwnerDrawMenu::MeasureMenuItem(LPMEASUREITEMSTRUCT measure, const CMenuTextTable& texts,
                                     const NONCLIENTMETRICSA& metrics)
{
    if (measure->itemID == 0) {
        measure->itemWidth = 18;
        measure->itemHeight = UINT(metrics.iMenuHeight / 2);
        return;
    }
    CClientDC screen(nullptr);
    CFont font;
    font.CreateFontIndirect(&metrics.lfMenuFont);
    CFont* old = screen.SelectObject(&font);
    SIZE extent = screen.GetTextExtent(MenuTextWithoutMnemonics(texts.GetText(int(measure->itemData))));
    screen.SelectObject(old);
    measure->itemWidth = UINT(extent.cx + 42);
    measure->itemHeight = 20;
}

void COwnerDrawMenu::DrawMenuItem(LPDRAWITEMSTRUCT draw, const CMenuIconTable& icons, const CMenuTextTable& texts,
                                  const NONCLIENTMETRICSA& metrics, HICON checkMark)
{
    CDC* dc = draw->hDC;
    const RECT& item = draw->rcItem;
    CString text = texts.GetText(int(draw->itemData));
    HICON icon = icons.FindIcon(draw->itemID);
    BOOL selected = (draw->itemState & ODS_SELECTED) != 0;
    BOOL grayed = (draw->itemState & ODS_GRAYED) != 0;
    BOOL checked = (draw->itemState & ODS_CHECKED) != 0;
    RECT column{item.left, item.top, item.left + kIconColumn, item.bottom};
    COLORREF menu = GetSysColor(COLOR_MENU);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);

    CFont font;
    font.CreateFontIndirect(&metrics.lfMenuFont);
    CFont* oldFont = dc->SelectObject(&font);

    if (checked) {
        if (selected && !grayed)
            FillRect(dc, item.left, item.top, item.right, item.bottom, menu);
        if (!selected) {
            FillRect(dc, column.left, column.top, column.right, column.bottom, menu);
            Dither(dc, column, GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        DrawMenuFrame(dc, column, TRUE);
        DrawIconState(dc, icon ? icon : checkMark, item.left + 1, item.top + 2, 16, 15, grayed);
        FillRect(dc, column.right, item.top, item.right, item.bottom, selected ? highlight : menu);
        COLORREF ink = grayed ? GetSysColor(COLOR_GRAYTEXT)
                              : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        DrawItemText(dc, item, text, ink, 0);
    } else if (grayed) {
        int from = icon ? column.right : item.left;
        FillRect(dc, item.left, item.top, item.right, item.bottom, menu);
        FillRect(dc, from, item.top, item.right, item.bottom, selected ? highlight : menu);
        if (!selected)
            DrawItemText(dc, item, text, GetSysColor(COLOR_BTNHIGHLIGHT), 1);
        DrawItemText(dc, item, text, GetSysColor(COLOR_GRAYTEXT), 0);
        if (icon)
            DrawIconState(dc, icon, item.left + 1, item.top + 2, 16, 15, TRUE);
    } else {
        FillRect(dc, item.left, item.top, item.right, item.bottom, menu);
        if (selected) {
            int from = icon ? column.right : item.left;
            FillRect(dc, from, item.top, item.right, item.bottom, highlight);
            if (icon)
                DrawMenuFrame(dc, column, FALSE);
        }
        DrawItemText(dc, item, text, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT), 0);
        if (icon)
            DrawIconState(dc, icon, item.left + 1, item.top + 2, 16, 15, FALSE);
    }
    dc->SelectObject(oldFont);
}
