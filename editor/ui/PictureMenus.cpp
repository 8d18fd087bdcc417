#include "editor/ui/PictureMenus.h"

#include "editor/ui/COwnerDrawMenu.h"
#include "model/CDrawingResources.h"
#include "platform/CDC.h"

#include <vector>

namespace {

const std::vector<PictureMenuRow>& Colors(UINT first)
{
    static const COLORREF colors[16] = {0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x000080, 0x0000FF,
                                        0x800080, 0xFF00FF, 0x008000, 0x00FF00, 0x008080, 0x00FFFF,
                                        0x800000, 0xFF0000, 0x808000, 0xFFFF00};
    static std::vector<PictureMenuRow> text, back;
    std::vector<PictureMenuRow>& rows = first == 32818 ? text : back;
    if (rows.empty()) {
        for (int i = 0; i < 16; ++i)
            rows.push_back({first + UINT(i), colors[i]});
    }
    return rows;
}

int Find(const std::vector<PictureMenuRow>& rows, UINT id)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == id)
            return int(i);
    }
    return -1;
}

BOOL Fill(CMenu& menu, const std::vector<PictureMenuRow>& rows)
{
    if (!menu.CreatePopupMenu())
        return FALSE;
    for (const PictureMenuRow& row : rows)
        menu.AppendMenu(MF_OWNERDRAW, row.id, reinterpret_cast<LPCSTR>(ULONG_PTR(row.id)));
    return TRUE;
}

const PictureMenuRow* RowOf(const std::vector<PictureMenuRow>& rows, UINT id)
{
    int index = Find(rows, id);
    return index < 0 ? nullptr : &rows[size_t(index)];
}

// The item's background and the swatch rectangle inside it.
RECT PrepareItem(LPDRAWITEMSTRUCT draw)
{
    CDC* dc = draw->hDC;
    dc->FillSolidRect(&draw->rcItem, dc->GetBkColor());
    return RECT{draw->rcItem.left + 2, draw->rcItem.top + 2, draw->rcItem.left + 14, draw->rcItem.bottom - 2};
}

void FrameIfSelected(LPDRAWITEMSTRUCT draw)
{
    if (draw->itemState & ODS_SELECTED)
        DrawMenuFrame(draw->hDC, draw->rcItem, FALSE);
}

} // namespace

const std::vector<PictureMenuRow>& ColorMenuRows(int kind) { return Colors(kind == 0 ? 32818 : 32800); }

const std::vector<PictureMenuRow>& ShadingMenuRows()
{
    static const std::vector<PictureMenuRow> rows = {{32864, 4}, {32865, 5}, {32866, 6}, {32867, 3},
                                                     {32868, 1}, {32869, 2}, {32863, 0}};
    return rows;
}

const std::vector<PictureMenuRow>& LineStyleMenuRows(int kind)
{
    static const std::vector<PictureMenuRow> underline = {{32938, 1}, {32939, 2}, {32940, 3}, {32942, 4}, {32941, 5},
                                                          {32943, 6}, {32944, 7}, {32945, 8}, {32937, 0}};
    static const std::vector<PictureMenuRow> lineThrough = {{32947, 1}, {32948, 2}, {32949, 3},
                                                            {32951, 4}, {32950, 5}, {32952, 6},
                                                            {32953, 7}, {32954, 8}, {32946, 0}};
    static const std::vector<PictureMenuRow> frame = {{32956, 1}, {32957, 2}, {32958, 3}, {32960, 4},
                                                      {32959, 5}, {32961, 6}, {32962, 7}, {32955, 0}};
    return kind == 0 ? underline : kind == 1 ? lineThrough : frame;
}

int FindColorMenuItem(UINT id)
{
    int index = Find(ColorMenuRows(0), id);
    return index >= 0 ? index : Find(ColorMenuRows(1), id);
}

int FindShadingMenuItem(UINT id) { return Find(ShadingMenuRows(), id); }

int FindLineStyleMenuItem(UINT id)
{
    for (int kind = 0; kind < 3; ++kind) {
        int index = Find(LineStyleMenuRows(kind), id);
        if (index >= 0)
            return index;
    }
    return -1;
}

int FindMathTemplateMenuItem(UINT) { return -1; }

// ---- colours ---------------------------------------------------------------

BOOL CColorMenu::CreatePopup(int kind) { return Fill(*this, ColorMenuRows(kind)); }

void CColorMenu::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    measure->itemWidth = 5;
    measure->itemHeight = 16;
}

void CColorMenu::DrawItem(LPDRAWITEMSTRUCT draw)
{
    if (draw->itemData != draw->itemID)
        return;
    RECT swatch = PrepareItem(draw);
    const PictureMenuRow* row = RowOf(ColorMenuRows(draw->itemID >= 32818 ? 0 : 1), draw->itemID);
    draw->hDC->FillSolidRect(&swatch, row ? row->value : GetSysColor(COLOR_WINDOWTEXT));
    FrameIfSelected(draw);
}

// ---- shading ---------------------------------------------------------------

BOOL CShadingMenu::CreatePopup() { return Fill(*this, ShadingMenuRows()); }

void CShadingMenu::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    measure->itemWidth = 5;
    measure->itemHeight = 16;
}

void CShadingMenu::DrawItem(LPDRAWITEMSTRUCT draw)
{
    if (draw->itemData != draw->itemID)
        return;
    RECT swatch = PrepareItem(draw);
    const PictureMenuRow* row = RowOf(ShadingMenuRows(), draw->itemID);
    if (row && row->value >= 1 && row->value <= 6) {
        if (CBrush* brush = GetShadingPatternBrush(int(row->value) - 1))
            draw->hDC->FillRect(&swatch, brush);
    }
    FrameIfSelected(draw);
}

// ---- line styles -------------------------------------------------------------

CLineStyleMenu::CLineStyleMenu()
{
    m_thickPen.CreatePen(0, 96 * 3 / 144, RGB(0, 0, 0));
}

BOOL CLineStyleMenu::CreatePopup(int kind)
{
    m_nKind = kind;
    return Fill(*this, LineStyleMenuRows(kind));
}

void CLineStyleMenu::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    measure->itemWidth = 32;
    measure->itemHeight = 16;
}

void CLineStyleMenu::DrawItem(LPDRAWITEMSTRUCT draw)
{
    if (draw->itemData != draw->itemID)
        return;
    CDC* dc = draw->hDC;
    PrepareItem(draw);
    const RECT& r = draw->rcItem;
    int h = r.bottom - r.top;
    int middle = r.top + h / 2;
    const PictureMenuRow* row = RowOf(LineStyleMenuRows(m_nKind), draw->itemID);
    int sample = row ? int(row->value) : 0;
    auto line = [&](CPen* pen, int y) {
        CPen* old = pen ? dc->SelectObject(pen) : static_cast<CPen*>(dc->SelectStockObject(BLACK_PEN));
        dc->MoveTo(r.left, y);
        dc->LineTo(r.right, y);
        dc->SelectObject(old);
    };
    switch (sample) {
    case 1: line(nullptr, middle); break;
    case 2: line(nullptr, r.top + 2 * h / 5); line(nullptr, r.top + 3 * h / 5); break;
    case 3: line(&m_thickPen, middle); break;
    case 4: line(GetDashPen(0), middle); break;
    case 5: line(GetDotPen(0), middle); break;
    case 6: line(GetDashDotPen(0), middle); break;
    case 7: line(GetDashDotDotPen(0), middle); break;
    case 8: {
        // A wave: segments of h/5, each three points alternating between
        // 2h/5 below the top and 2h/5 above the bottom.
        int step = std::max(1, h / 5);
        std::vector<POINT> points{POINT{r.left, r.top + 2 * h / 5}};
        bool down = true;
        for (int x = r.left; x + step <= r.right; x += step, down = !down) {
            int from = down ? r.top + 2 * h / 5 : r.bottom - 2 * h / 5;
            int to = down ? r.bottom - 2 * h / 5 : r.top + 2 * h / 5;
            points.push_back(POINT{x + h / 10, from});
            points.push_back(POINT{x + step - h / 10, to});
            points.push_back(POINT{x + step, to});
        }
        CPen* old = dc->SelectObject(GetSolidPen(0));
        dc->PolyBezier(points.data(), int(points.size()));
        dc->SelectObject(old);
        break;
    }
    default: {
        std::u16string none = u"なし";
        dc->SetBkMode(TRANSPARENT);
        SIZE extent{};
        dc->GetTextExtentPoint32W(none.c_str(), int(none.size()), &extent);
        dc->TextOutW(r.left + 2, r.top + (h - extent.cy) / 2, none.c_str(), int(none.size()));
        break;
    }
    }
    FrameIfSelected(draw);
}
