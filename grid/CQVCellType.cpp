#include "grid/CQVCellType.h"

#include "grid/CQVCtrl.h"
#include "platform/ui/WinUser.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CQVCellType, CObject)
IMPLEMENT_DYNAMIC(CQVCheckBoxType, CQVCellType)

namespace {

// The one black pen every cell border is drawn with.
CPen& BorderPen()
{
    static CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    return pen;
}

// How many lines a side has: 1, 2 or 3 by its bit in the three groups.
int SideLines(WORD border, WORD oneLine)
{
    if (border & (oneLine << 8))
        return 3;
    if (border & (oneLine << 4))
        return 2;
    return (border & oneLine) ? 1 : 0;
}

void Line(CDC* dc, int x0, int y0, int x1, int y1)
{
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

// A one-pixel frame: first colour on the left and top, second on the right
// and bottom.
void Frame3d(CDC* dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
    RECT top{r.left, r.top, r.right - 1, r.top + 1};
    RECT right{r.right - 1, r.top, r.right, r.bottom};
    RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
    dc->FillSolidRect(&left, topLeft);
    dc->FillSolidRect(&top, topLeft);
    dc->FillSolidRect(&right, bottomRight);
    dc->FillSolidRect(&bottom, bottomRight);
}

RECT Inset(const RECT& r, int d) { return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

} // namespace

RECT CQVCellType::DrawBorder(CDC* dc, const RECT& rect, const CQVCell& cell) const
{
    RECT inner = rect;
    const WORD border = cell.GetBorder();
    if (!border)
        return inner;
    CPen* oldPen = dc->SelectObject(&BorderPen());
    const int left = SideLines(border, QVBORDER_LEFT), top = SideLines(border, QVBORDER_TOP);
    const int right = SideLines(border, QVBORDER_RIGHT), bottom = SideLines(border, QVBORDER_BOTTOM);
    for (int i = 0; i < left; ++i)
        Line(dc, rect.left + i, rect.top, rect.left + i, rect.bottom);
    for (int i = 0; i < top; ++i)
        Line(dc, rect.left, rect.top + i, rect.right, rect.top + i);
    for (int i = 0; i < right; ++i)
        Line(dc, rect.right - 1 - i, rect.top, rect.right - 1 - i, rect.bottom);
    for (int i = 0; i < bottom; ++i)
        Line(dc, rect.left, rect.bottom - 1 - i, rect.right, rect.bottom - 1 - i);
    inner = RECT{rect.left + left, rect.top + top, rect.right - right, rect.bottom - bottom};
    if (border & (QVBORDER_SUNKEN | QVBORDER_RAISED)) {
        CPen* white = m_pControl ? &m_pControl->m_penWhite : nullptr;
        CPen* shadow = m_pControl ? &m_pControl->m_penShadow : nullptr;
        const bool sunken = (border & QVBORDER_SUNKEN) != 0;
        CPen* first = sunken ? shadow : white;
        CPen* second = sunken ? white : shadow;
        const RECT& r = inner;
        if (first) {
            dc->SelectObject(first);
            Line(dc, r.left, r.bottom - 1, r.left, r.top);
            Line(dc, r.left, r.top, r.right, r.top);
        }
        if (second) {
            dc->SelectObject(second);
            Line(dc, r.right - 1, r.top, r.right - 1, r.bottom);
            Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1);
        }
        inner = Inset(inner, 1);
    }
    dc->SelectObject(oldPen);
    return inner;
}

int CQVCellType::DrawBitmap(CDC* dc, const RECT& rect, CBitmap* bitmap, COLORREF back) const
{
    BITMAP info{};
    if (!bitmap->GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return 0;
    const int height = rect.bottom - rect.top;
    const int limit = height - 4;
    int drawWidth = info.bmWidth, drawHeight = info.bmHeight, y = rect.top + (height - info.bmHeight) / 2;
    if (info.bmHeight > limit) {
        drawHeight = limit;
        drawWidth = (limit * 100 / info.bmHeight) * info.bmWidth / 100;
        y = rect.top + 2;
    }
    drawWidth = std::max(0, std::min(drawWidth, int(rect.right - rect.left) - 4));
    RECT strip{rect.left, rect.top, rect.left + drawWidth + 4, rect.bottom};
    dc->FillSolidRect(&strip, back);
    if (drawWidth > 0 && drawHeight > 0) {
        CDC memory;
        if (memory.CreateCompatibleDC(dc)) {
            CBitmap* old = memory.SelectObject(bitmap);
            // A stretched bitmap is drawn whole; one kept at its size is cut
            // at the strip's width.
            const bool stretched = info.bmHeight > limit;
            dc->StretchBlt(rect.left + 2, y, drawWidth, drawHeight, &memory, 0, 0,
                           stretched ? info.bmWidth : drawWidth, stretched ? info.bmHeight : drawHeight, SRCCOPY);
            memory.SelectObject(old);
        }
    }
    return drawWidth + 4;
}

void CQVCellType::DrawText(CDC* dc, RECT rect, const CQVCell& cell, int selected) const
{
    const CString* text = nullptr;
    if (m_bUseLabel || cell.GetCellTypeParam() == QVPARAM_LABEL) {
        if (cell.HasAttribute(QVCELL_LABEL))
            text = &cell.GetLabel();
    } else if (cell.HasAttribute(QVCELL_TEXT)) {
        text = &cell.GetText();
    }
    CFont* oldFont = cell.GetFont() ? dc->SelectObject(cell.GetFont()) : nullptr;
    const COLORREF textColor = selected ? cell.GetSelTextColor() : cell.GetTextColor();
    const COLORREF backColor = selected ? cell.GetSelBackColor() : cell.GetBackColor();
    const COLORREF oldText = dc->SetTextColor(textColor);
    const COLORREF oldBack = dc->SetBkColor(backColor);
    const UINT oldAlign = dc->SetTextAlign(TA_TOP | TA_LEFT);

    if (CBitmap* bitmap = cell.GetBitmap())
        rect.left += DrawBitmap(dc, rect, bitmap, backColor);

    const CString empty;
    const CString& string = text ? *text : empty;
    const CSize size = string.IsEmpty() ? CSize(0, 0) : dc->GetTextExtent(string);
    TEXTMETRICA metrics{};
    dc->GetTextMetrics(&metrics);
    const int textHeight = string.IsEmpty() ? metrics.tmHeight : int(size.cy);
    const int margin = m_pControl ? m_pControl->GetSheetInfo()->m_nTextMargin : 4;
    const WORD align = cell.GetAlignment();
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    int x = rect.left + margin;
    if (align & QVALIGN_CENTER)
        x = rect.left + (width - int(size.cx)) / 2;
    else if (align & QVALIGN_RIGHT)
        x = rect.right - margin - int(size.cx);
    int y = rect.top + 1;
    if (align & QVALIGN_VCENTER)
        y = rect.top + (height - textHeight) / 2;
    else if (align & QVALIGN_BOTTOM)
        y = rect.bottom - textHeight - 1;

    const DWORD param = cell.GetCellTypeParam();
    if (param & QVPARAM_WRAP) {
        dc->FillSolidRect(&rect, backColor);
        RECT box = rect;
        UINT format = DT_WORDBREAK | DT_NOPREFIX;
        if (align & QVALIGN_CENTER) {
            format |= DT_CENTER;
        } else if (align & QVALIGN_RIGHT) {
            format |= DT_RIGHT;
            box.right -= 2;
        } else {
            box.left += 2;
        }
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        dc->DrawText(string, &box, format);
        dc->SetBkMode(oldMode);
    } else if ((param & QVPARAM_ELLIPSIS) && size.cx > width - 6) {
        const CString dots("...");
        const int dotsWidth = int(dc->GetTextExtent(dots).cx);
        RECT textPart{rect.left, rect.top, rect.right - (dotsWidth + 3), rect.bottom};
        RECT dotsPart{textPart.right, rect.top, rect.right, rect.bottom};
        dc->ExtTextOut(rect.left + 3, y, ETO_CLIPPED | ETO_OPAQUE, &textPart, string);
        dc->ExtTextOut(dotsPart.left, y, ETO_CLIPPED | ETO_OPAQUE, &dotsPart, dots);
    } else {
        dc->ExtTextOut(x, y, ETO_CLIPPED | ETO_OPAQUE, &rect, string);
    }

    dc->SetTextAlign(oldAlign);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    if (oldFont)
        dc->SelectObject(oldFont);
}

void CQVCellType::OnDraw(CDC* dc, const RECT& rect, int col, int row, const CQVCell& cell, int selected,
                         int current)
{
    const RECT inner = DrawBorder(dc, rect, cell);
    DrawText(dc, inner, cell, selected);
}

void CQVCellType::GetBestSize(CDC* dc, SIZE* size, const CQVCell& cell)
{
    CFont* font = cell.GetFont();
    if (!font && m_pControl)
        font = m_pControl->GetSheetInfo()->m_pDefFont;
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    if (cell.GetTextLength() > 0) {
        CSize extent = dc->GetTextExtent(cell.GetText());
        *size = SIZE{extent.cx + 6, extent.cy + 2};
    } else {
        *size = SIZE{9, 5};
    }
    if (oldFont)
        dc->SelectObject(oldFont);
}

// ---- check box --------------------------------------------------------------

CQVCheckBoxType::CQVCheckBoxType()
{
    m_bUseLabel = 1;
    m_penLight.CreatePen(PS_SOLID, 1, RGB(225, 225, 225));
    m_penShadow.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    m_penFace.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
}

RECT CQVCheckBoxType::BoxRect(const RECT& rect)
{
    const int height = rect.bottom - rect.top;
    const int size = std::min(height - 6, 12);
    if (size <= 5)
        return RECT{};
    const int left = rect.left + 18, top = rect.top + (height - size) / 2;
    return RECT{left, top, left + size, top + size};
}

void CQVCheckBoxType::DrawBox(CDC* dc, const RECT& box, DWORD param, int checked)
{
    if (param & QVCHECK_3D) {
        dc->FillSolidRect(&box, RGB(255, 255, 255));
        Frame3d(dc, box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        Frame3d(dc, Inset(box, 1), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNFACE));
    } else if (param & QVCHECK_FLAT) {
        dc->FillSolidRect(&box, RGB(255, 255, 255));
        Frame3d(dc, box, RGB(225, 225, 225), RGB(0, 0, 0));
        Frame3d(dc, Inset(box, 1), GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
    } else {
        dc->FillSolidRect(&box, RGB(255, 255, 255));
        CBrush black(RGB(0, 0, 0));
        dc->FrameRect(&box, &black);
    }
    if (!checked)
        return;
    const int size = box.right - box.left;
    const int thickness = size > 9 ? 3 : 1;
    CPen* oldPen = dc->SelectObject(&BorderPen());
    for (int k = 0; k < thickness; ++k) {
        const int d = k - thickness / 2;
        if (param & QVCHECK_TICK) {
            dc->MoveTo(box.left + 1, box.bottom - 4 + d);
            dc->LineTo(box.left + 3, box.bottom - 2 + d);
            dc->LineTo(box.right - 1, box.top + 2 + d);
        } else {
            Line(dc, box.left, box.top + d, box.right, box.bottom + d);
            Line(dc, box.right - 1, box.top + d, box.left - 1, box.bottom + d);
        }
    }
    dc->SelectObject(oldPen);
}

void CQVCheckBoxType::OnDraw(CDC* dc, const RECT& rect, int col, int row, const CQVCell& cell, int selected,
                             int current)
{
    const RECT inner = DrawBorder(dc, rect, cell);
    DrawText(dc, inner, cell, selected);
    const RECT box = BoxRect(inner);
    if (box.right > box.left)
        DrawBox(dc, box, cell.GetCellTypeParam(), cell.GetNumber() > 0);
}

int CQVCheckBoxType::OnLClick(int col, int row, int press, const RECT& rect, CPoint point)
{
    const RECT box = BoxRect(rect);
    if (press || box.right <= box.left || point.x < box.left || point.x >= box.right || point.y < box.top ||
        point.y >= box.bottom)
        return 0;
    if (!m_pControl)
        return 0;
    m_pControl->GetCellWithDefaults(col, row, m_cell);
    m_cell.SetNumber(m_cell.GetNumber() == 0 ? 1 : 0);
    m_pControl->SetCell(col, row, m_cell);
    m_pControl->RedrawCell(col, row);
    return 1;
}

int CQVCheckBoxType::OnDblClick(int col, int row, const RECT& rect, CPoint point)
{
    return OnLClick(col, row, 1, rect, point);
}

int CQVCheckBoxType::OnCharDown(int col, int row, UINT* character)
{
    if (!character || *character != ' ' || !m_pControl)
        return 0;
    m_pControl->GetCell(col, row, m_cell);
    const int checked = m_cell.GetBool();
    m_cell.SetNumber(checked == 1 ? 0 : 1);
    m_pControl->SetCell(col, row, m_cell);
    m_pControl->RedrawCell(col, row);
    return 1;
}
