// The property groups: small plain records that hold the formatting of a
// text run or a block. Each group is a base class of the nodes and elements
// that carry it, so it can be copied between carriers by its own assignment.
//
// Field names carry their group's prefix because one carrier inherits many
// groups side by side. The same holds for the initialisers; Store and Load
// share one name in every group and are called qualified on a carrier
// (node.CFontProperties::Store(ar)).
//
// Store and Load write and read the fields one by one in their order with
// fixed widths: integers as 4 bytes little-endian, face fields as 32 bytes
// in code page 932, strings in the CStringW archive form. kArchiveSize is the
// byte count of the fixed-size groups, which the edit node's archive form
// writes before each of them. Load reads the whole group before it changes
// anything, so a failed read leaves the group as it was.
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

#include <cstddef>

class CArchive;

// Bytes of a face-name field, the terminating NUL included.
constexpr int kFaceNameSize = 32;

// Line kind codes of borders, underlines and line-throughs.
enum LineKind : LONG {
    LINE_NONE = 0,
    LINE_SOLID = 1,
    LINE_DOUBLE = 2,
    LINE_DOTTED = 3,
    LINE_DASHED = 4,
    LINE_DOT_DASH = 5,
    LINE_DOT_DOT_DASH = 6,
    LINE_WAVE = 7,
};
// Line widths: 1 normal, 3 thick.
constexpr LONG kLineWidthNormal = 1;
constexpr LONG kLineWidthThick = 3;
// 0xFFFFFF in a background field means no background.
constexpr COLORREF kNoBackground = 0xFFFFFF;

// Copies a face name in code page 932 into a field of fieldSize bytes. A name
// that does not fit is cut at the last whole character that leaves room for
// the terminating NUL, never inside a double-byte character; the rest of the
// field is zero-filled. A null name gives an empty field.
void CopyFaceName(char* field, size_t fieldSize, const char* name);

// Font: face, size, stretch, style and weight.
class CFontProperties {
public:
    static constexpr UINT kArchiveSize = 48;

    CFontProperties();
    void InitFontProperties();
    // Sets the face, cut safely to the field (see CopyFaceName).
    void SetFaceName(const char* name);
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    char m_szFaceName[kFaceNameSize]; // code page 932, NUL-terminated
    LONG m_nFontSize;                 // hundredths of a millimetre
    LONG m_nFontStretch;              // 0 normal, 1 condensed, 2 expanded
    LONG m_nFontStyle;                // 0 normal, 1 italic
    LONG m_nFontWeight;               // 400 normal, 700 bold
};

// Text colour.
class CColorRelatedProperties {
public:
    static constexpr UINT kArchiveSize = 4;

    CColorRelatedProperties();
    void InitColorProperties();
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    COLORREF m_crColor;
};

// Background, hatch pattern and borders.
class CBorderPaddingBackgroundProperties {
public:
    static constexpr UINT kArchiveSize = 32;

    CBorderPaddingBackgroundProperties();
    void InitBorderProperties();
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    COLORREF m_crBackground;   // kNoBackground: none
    LONG m_nBackgroundPattern; // 0 none, 1..6 the GDI hatch styles
    LONG m_nBorderKind;        // LineKind of the whole border
    LONG m_nBorderWidth;       // 1 or 3 on runs; a length on blocks and cells
    LONG m_nBeforeEdgeKind;
    LONG m_nBeforeEdgeWidth;
    LONG m_nAfterEdgeKind;
    LONG m_nAfterEdgeWidth;
};

// A marker group of inline carriers without fields; archived as one byte.
class CInlineMarginProperties {
public:
    static constexpr UINT kArchiveSize = 1;

    void InitInlineMarginProperties() {}
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
};

// Alignment word and baseline shift.
class CAreaAlignmentProperties {
public:
    static constexpr UINT kArchiveSize = 8;

    CAreaAlignmentProperties();
    void InitAreaAlignmentProperties();
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    LONG m_nAlignmentWord;  // set by no attribute; 1
    LONG m_nBaselineShift;  // 0 none, 1 subscript, 2 superscript
};

// Width and height of an area.
class CAreaDimensionProperties {
public:
    static constexpr UINT kArchiveSize = 8;

    CAreaDimensionProperties();
    void InitAreaDimensionProperties();
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    LONG m_nAreaWidth;
    LONG m_nAreaHeight;
};

// Letter spacing, underline and line-through.
class CCharacterProperties {
public:
    static constexpr UINT kArchiveSize = 28;

    CCharacterProperties();
    void InitCharacterProperties();
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    LONG m_nCharReserved1;
    LONG m_nLetterSpacing;
    LONG m_nCharReserved2;
    LONG m_nUnderlineWidth;
    LONG m_nLineThroughWidth;
    LONG m_nUnderlineKind;
    LONG m_nLineThroughKind;
};

// The label of a numbered underline: forced number, numbering style, label
// font and the fixed label text of style 6. Variable in size (its string),
// so it has no kArchiveSize.
class CKasenRenbanProperties {
public:
    CKasenRenbanProperties();
    void InitKasenRenbanProperties();
    // Sets the label face, cut safely to the field (see CopyFaceName).
    void SetLabelFaceName(const char* name);
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    LONG m_nKasenForcedNumber;              // -1 none
    LONG m_nKasenStyle;                     // 0 none, 1..6 (6: m_strKasenLabel)
    char m_szKasenFaceName[kFaceNameSize];  // code page 932, NUL-terminated
    LONG m_nKasenFontSize;                  // hundredths of a millimetre
    CStringW m_strKasenLabel;
};

// Block margins.
class CBlockMarginProperties {
public:
    static constexpr UINT kArchiveSize = 16;

    CBlockMarginProperties();
    void InitBlockMarginProperties();
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    LONG m_nMarginLeft;
    LONG m_nMarginTop;
    LONG m_nMarginRight;
    LONG m_nMarginBottom;
};

// Line spacing and alignment of a block or line.
class CBlockLineRelatedProperties {
public:
    static constexpr UINT kArchiveSize = 16;

    CBlockLineRelatedProperties();
    void InitBlockLineProperties();
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    LONG m_nLineReserved1;
    LONG m_nLineSpacing; // added above and below every line
    LONG m_nLineReserved2;
    LONG m_nTextAlign;   // 0 left, 1 centre, 2 right, 3 justify, 4 distribute, 5 bulleted
};

// The points label record of the hai element.
class CHaiProperties {
public:
    CHaiProperties();
    void InitHaiProperties();
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    LONG m_nHaiType;        // label form 1..4
    LONG m_nHaiReserved;
    LONG m_nHaiP1;
    LONG m_nHaiP2;
    LONG m_nHaiP3;
    LONG m_nHaiVisibility;  // 1 visible, 0 hidden
    CStringW m_strHaiFence; // the opening bracket
};
