// CQVCell: the value and look of one grid cell, or of a default cell. Every
// attribute is optional and present only while its bit is set in the mask;
// cells are copied and merged attribute by attribute.
#pragma once

#include "platform/AnsiString.h"
#include "platform/GdiObject.h"
#include "platform/Object.h"

// Attribute mask bits.
constexpr DWORD QVCELL_TEXT = 0x0001;
constexpr DWORD QVCELL_STRING2 = 0x0002;
constexpr DWORD QVCELL_LABEL = 0x0004;
constexpr DWORD QVCELL_VALUEKIND = 0x0008;
constexpr DWORD QVCELL_SPARE1 = 0x0010;
constexpr DWORD QVCELL_CELLTYPE = 0x0020;
constexpr DWORD QVCELL_CELLTYPEPARAM = 0x0040;
constexpr DWORD QVCELL_TEXTCOLOR = 0x0080;
constexpr DWORD QVCELL_BACKCOLOR = 0x0100;
constexpr DWORD QVCELL_SELTEXTCOLOR = 0x0200;
constexpr DWORD QVCELL_SELBACKCOLOR = 0x0400;
constexpr DWORD QVCELL_BORDER = 0x0800;
constexpr DWORD QVCELL_SPARE2 = 0x1000;
constexpr DWORD QVCELL_FONT = 0x2000;
constexpr DWORD QVCELL_BITMAP = 0x4000;
constexpr DWORD QVCELL_ALIGNMENT = 0x8000;
constexpr DWORD QVCELL_LINKED = 0x800000;
constexpr DWORD QVCELL_DECIMALS = 0x2000000;

// Alignment bits.
constexpr WORD QVALIGN_LEFT = 0x01;
constexpr WORD QVALIGN_RIGHT = 0x02;
constexpr WORD QVALIGN_CENTER = 0x04;
constexpr WORD QVALIGN_BOTTOM = 0x10;
constexpr WORD QVALIGN_VCENTER = 0x20;

// Border bits.
constexpr WORD QVBORDER_LEFT = 0x1;
constexpr WORD QVBORDER_TOP = 0x2;
constexpr WORD QVBORDER_RIGHT = 0x4;
constexpr WORD QVBORDER_BOTTOM = 0x8;
constexpr WORD QVBORDER_SUNKEN = 0x1000;
constexpr WORD QVBORDER_RAISED = 0x2000;

// Cell-type parameters of the normal type.
constexpr DWORD QVPARAM_WRAP = 2;
constexpr DWORD QVPARAM_ELLIPSIS = 4;
constexpr DWORD QVPARAM_LABEL = 8;
// Of the check-box type.
constexpr DWORD QVCHECK_3D = 0x100;
constexpr DWORD QVCHECK_FLAT = 0x200;
constexpr DWORD QVCHECK_TICK = 0x1000;

class CQVCell : public CObject {
    DECLARE_DYNAMIC(CQVCell)
public:
    CQVCell() = default;
    CQVCell(const CQVCell& other) : CObject() { other.CopyTo(*this); }
    CQVCell& operator=(const CQVCell& other)
    {
        other.CopyTo(*this);
        return *this;
    }

    void Clear();

    int SetText(const char* text);
    int SetNumber(double value);
    const CString& GetText() const;
    int GetTextLength() const;
    const CString& GetLabel() const;
    double GetNumber() const;
    int GetBool() const;

    int SetBackColor(COLORREF color);
    int SetAlignment(WORD bits);
    int SetBorder(WORD bits);
    int SetFont(CFont* font);
    int SetBitmap(CBitmap* bitmap);
    int SetCellType(int index);
    int SetCellTypeParam(DWORD value);
    int SetLabel(const char* label);

    COLORREF GetTextColor() const;
    COLORREF GetBackColor() const;
    COLORREF GetSelTextColor() const;
    COLORREF GetSelBackColor() const;
    WORD GetAlignment() const;
    WORD GetBorder() const;
    CFont* GetFont() const;
    CBitmap* GetBitmap() const;
    CQVCell* GetLinkedCell() const;
    int GetCellTypeIndex() const;
    DWORD GetCellTypeParam() const;
    DWORD GetMask() const { return m_mask; }
    int SetMask(DWORD mask)
    {
        m_mask = mask;
        return 0;
    }
    int HasAttribute(DWORD bits) const { return (m_mask & bits) != 0 ? 1 : 0; }

    // Replace the target's mask with the source's and copy every present
    // attribute.
    void CopyTo(CQVCell& other) const;
    void CopyFrom(const CQVCell& other) { other.CopyTo(*this); }
    // Add the source's bits to the target's and copy every present
    // attribute; no bit of the target is ever cleared.
    void MergeInto(CQVCell& other) const;
    void MergeFrom(const CQVCell& other) { other.MergeInto(*this); }

private:
    void CopyAttributes(CQVCell& other, DWORD bits) const;

    DWORD m_mask = 0;
    CQVCell* m_linked = nullptr;
    CString m_text;
    CString m_string2;
    CString m_label;
    int m_valueKind = 0;
    int m_spare1 = 0;
    short m_decimals = 0;
    int m_cellType = 0;
    DWORD m_cellTypeParam = 0;
    COLORREF m_textColor = 0;
    COLORREF m_backColor = 0;
    COLORREF m_selTextColor = 0;
    COLORREF m_selBackColor = 0;
    WORD m_border = 0;
    int m_spare2 = 0;
    CFont* m_font = nullptr;
    CBitmap* m_bitmap = nullptr;
    WORD m_alignment = 0;
};
