#include "grid/CQVCell.h"

#include "platform/ui/WinUser.h"

#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CQVCell, CObject)

namespace {
const CString& EmptyText()
{
    static const CString empty;
    return empty;
}
} // namespace

void CQVCell::Clear()
{
    m_mask = 0;
    m_text = CString();
}

int CQVCell::SetText(const char* text)
{
    m_text = CString(text ? text : "");
    m_valueKind = 1;
    m_mask |= QVCELL_TEXT | QVCELL_VALUEKIND;
    return 0;
}

int CQVCell::SetNumber(double value)
{
    char buffer[512];
    if (m_mask & QVCELL_DECIMALS) {
        char format[32];
        std::snprintf(format, sizeof format, "%%1.%dlf", int(m_decimals));
        std::snprintf(buffer, sizeof buffer, format, value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%lf", value);
    }
    m_text = CString(buffer);
    m_valueKind = 2;
    m_mask |= QVCELL_TEXT | QVCELL_VALUEKIND;
    return 0;
}

const CString& CQVCell::GetText() const { return (m_mask & QVCELL_TEXT) ? m_text : EmptyText(); }
int CQVCell::GetTextLength() const { return GetText().GetLength(); }
const CString& CQVCell::GetLabel() const { return (m_mask & QVCELL_LABEL) ? m_label : EmptyText(); }

double CQVCell::GetNumber() const
{
    if (!(m_mask & QVCELL_TEXT))
        return 0;
    return std::strtod(m_text, nullptr);
}

int CQVCell::GetBool() const
{
    const CString& text = GetText();
    if (text.IsEmpty())
        return 0;
    if (text[0] == 'T' || text[0] == 't')
        return 1;
    return std::strtol(text, nullptr, 10) != 0 ? 1 : 0;
}

int CQVCell::SetBackColor(COLORREF color)
{
    m_backColor = color;
    m_mask |= QVCELL_BACKCOLOR;
    return 0;
}

int CQVCell::SetAlignment(WORD bits)
{
    m_alignment = bits;
    m_mask |= QVCELL_ALIGNMENT;
    return 0;
}

int CQVCell::SetBorder(WORD bits)
{
    m_border = bits;
    m_mask |= QVCELL_BORDER;
    return 0;
}

int CQVCell::SetFont(CFont* font)
{
    m_font = font;
    m_mask |= QVCELL_FONT;
    return 0;
}

int CQVCell::SetBitmap(CBitmap* bitmap)
{
    m_bitmap = bitmap;
    if (bitmap)
        m_mask |= QVCELL_BITMAP;
    else
        m_mask &= ~QVCELL_BITMAP;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetBorder(QVBORDER_RIGHT | QVBORDER_BOTTOM);
    return 0;
}

int CQVCell::SetCellType(int index)
{
    m_cellType = index;
    m_mask |= QVCELL_CELLTYPE;
    if (index == 1)
        SetCellTypeParam(QVCHECK_3D | QVCHECK_TICK);
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetBorder(QVBORDER_RIGHT | QVBORDER_BOTTOM);
    return 0;
}

int CQVCell::SetCellTypeParam(DWORD value)
{
    m_cellTypeParam = value;
    m_mask |= QVCELL_CELLTYPEPARAM;
    return 0;
}

int CQVCell::SetLabel(const char* label)
{
    m_label = CString(label ? label : "");
    m_mask |= QVCELL_LABEL;
    return 0;
}

COLORREF CQVCell::GetTextColor() const
{
    return (m_mask & QVCELL_TEXTCOLOR) ? m_textColor : GetSysColor(COLOR_WINDOWTEXT);
}
COLORREF CQVCell::GetBackColor() const
{
    return (m_mask & QVCELL_BACKCOLOR) ? m_backColor : GetSysColor(COLOR_WINDOW);
}
COLORREF CQVCell::GetSelTextColor() const
{
    return (m_mask & QVCELL_SELTEXTCOLOR) ? m_selTextColor : GetSysColor(COLOR_HIGHLIGHTTEXT);
}
COLORREF CQVCell::GetSelBackColor() const
{
    return (m_mask & QVCELL_SELBACKCOLOR) ? m_selBackColor : GetSysColor(COLOR_HIGHLIGHT);
}
WORD CQVCell::GetAlignment() const { return (m_mask & QVCELL_ALIGNMENT) ? m_alignment : 0; }
WORD CQVCell::GetBorder() const { return (m_mask & QVCELL_BORDER) ? m_border : 0; }
CFont* CQVCell::GetFont() const { return (m_mask & QVCELL_FONT) ? m_font : nullptr; }
CBitmap* CQVCell::GetBitmap() const { return (m_mask & QVCELL_BITMAP) ? m_bitmap : nullptr; }
CQVCell* CQVCell::GetLinkedCell() const { return (m_mask & QVCELL_LINKED) ? m_linked : nullptr; }
int CQVCell::GetCellTypeIndex() const { return (m_mask & QVCELL_CELLTYPE) ? m_cellType : 0; }
DWORD CQVCell::GetCellTypeParam() const { return (m_mask & QVCELL_CELLTYPEPARAM) ? m_cellTypeParam : 0; }

void CQVCell::CopyAttributes(CQVCell& o, DWORD bits) const
{
    if (bits & QVCELL_LINKED) o.m_linked = m_linked;
    if (bits & QVCELL_TEXT) o.m_text = m_text;
    if (bits & QVCELL_STRING2) o.m_string2 = m_string2;
    if (bits & QVCELL_LABEL) o.m_label = m_label;
    if (bits & QVCELL_VALUEKIND) o.m_valueKind = m_valueKind;
    if (bits & QVCELL_SPARE1) o.m_spare1 = m_spare1;
    if (bits & QVCELL_DECIMALS) o.m_decimals = m_decimals;
    if (bits & QVCELL_CELLTYPE) o.m_cellType = m_cellType;
    if (bits & QVCELL_CELLTYPEPARAM) o.m_cellTypeParam = m_cellTypeParam;
    if (bits & QVCELL_TEXTCOLOR) o.m_textColor = m_textColor;
    if (bits & QVCELL_BACKCOLOR) o.m_backColor = m_backColor;
    if (bits & QVCELL_SELTEXTCOLOR) o.m_selTextColor = m_selTextColor;
    if (bits & QVCELL_SELBACKCOLOR) o.m_selBackColor = m_selBackColor;
    if (bits & QVCELL_BORDER) o.m_border = m_border;
    if (bits & QVCELL_SPARE2) o.m_spare2 = m_spare2;
    if (bits & QVCELL_FONT) o.m_font = m_font;
    if (bits & QVCELL_BITMAP) o.m_bitmap = m_bitmap;
    if (bits & QVCELL_ALIGNMENT) o.m_alignment = m_alignment;
}

void CQVCell::CopyTo(CQVCell& other) const
{
    if (&other == this)
        return;
    other.m_mask = m_mask;
    CopyAttributes(other, m_mask);
}

void CQVCell::MergeInto(CQVCell& other) const
{
    if (&other == this)
        return;
    other.m_mask |= m_mask;
    CopyAttributes(other, m_mask);
}
