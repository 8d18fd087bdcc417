#include "elements/PropertyGroups.h"

#include "elements/LoadedValueBounds.h"
#include "platform/Archive.h"

#include <cstring>

namespace {

// The default face of text and labels (Shift-JIS bytes).
constexpr const char kDefaultFace[] = "ＭＳ Ｐ明朝";
// Default lengths in hundredths of a millimetre.
constexpr LONG kSize10_5pt = 371;
constexpr LONG kSize5pt = 176;
constexpr LONG kSpacing2pt = 71;

bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

void StoreLong(CArchive& ar, LONG value)
{
    ar << value;
}

LONG LoadLong(CArchive& ar)
{
    LONG value;
    ar >> value;
    return value;
}

void StoreFace(CArchive& ar, const char (&face)[kFaceNameSize])
{
    ar.Write(face, kFaceNameSize);
}

// Reads a 32-byte face field. A field without a terminating NUL (foreign
// data) is cut safely so that it always ends within the field.
void LoadFace(CArchive& ar, char (&face)[kFaceNameSize])
{
    char stored[kFaceNameSize + 1] = {};
    ar.ReadExact(stored, kFaceNameSize);
    if (std::memchr(stored, 0, kFaceNameSize))
        std::memcpy(face, stored, kFaceNameSize);
    else
        CopyFaceName(face, kFaceNameSize, stored);
}

void StoreString(CArchive& ar, const CStringW& text)
{
    CStringW copy(text);
    copy.Serialize(ar);
}

} // namespace

void CopyFaceName(char* field, size_t fieldSize, const char* name)
{
    if (!field || fieldSize == 0)
        return;
    size_t length = 0;
    if (name) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(name);
        while (bytes[length]) {
            const size_t charBytes = IsLeadByte(bytes[length]) ? 2 : 1;
            // A lead byte followed by the end of the text is no character.
            if (charBytes == 2 && bytes[length + 1] == 0)
                break;
            if (length + charBytes > fieldSize - 1)
                break;
            length += charBytes;
        }
        std::memmove(field, name, length);
    }
    std::memset(field + length, 0, fieldSize - length);
}

// --- CFontProperties

CFontProperties::CFontProperties()
{
    InitFontProperties();
}

void CFontProperties::InitFontProperties()
{
    SetFaceName(kDefaultFace);
    m_nFontSize = kSize10_5pt;
    m_nFontStretch = 0;
    m_nFontStyle = 0;
    m_nFontWeight = 400;
}

void CFontProperties::SetFaceName(const char* name)
{
    CopyFaceName(m_szFaceName, kFaceNameSize, name);
}

void CFontProperties::Store(CArchive& ar) const
{
    StoreFace(ar, m_szFaceName);
    StoreLong(ar, m_nFontSize);
    StoreLong(ar, m_nFontStretch);
    StoreLong(ar, m_nFontStyle);
    StoreLong(ar, m_nFontWeight);
}

void CFontProperties::Load(CArchive& ar)
{
    CFontProperties loaded;
    LoadFace(ar, loaded.m_szFaceName);
    loaded.m_nFontSize = LoadLong(ar);
    loaded.m_nFontStretch = LoadLong(ar);
    loaded.m_nFontStyle = LoadLong(ar);
    loaded.m_nFontWeight = LoadLong(ar);
    loaded_bounds::Require(loaded_bounds::IsLength(loaded.m_nFontSize));
    *this = loaded;
}

// --- CColorRelatedProperties

CColorRelatedProperties::CColorRelatedProperties()
{
    InitColorProperties();
}

void CColorRelatedProperties::InitColorProperties()
{
    m_crColor = 0;
}

void CColorRelatedProperties::Store(CArchive& ar) const
{
    ar << DWORD(m_crColor);
}

void CColorRelatedProperties::Load(CArchive& ar)
{
    DWORD color;
    ar >> color;
    m_crColor = color;
}

// --- CBorderPaddingBackgroundProperties

CBorderPaddingBackgroundProperties::CBorderPaddingBackgroundProperties()
{
    InitBorderProperties();
}

void CBorderPaddingBackgroundProperties::InitBorderProperties()
{
    m_crBackground = kNoBackground;
    m_nBackgroundPattern = 0;
    m_nBorderKind = LINE_NONE;
    m_nBorderWidth = kLineWidthNormal;
    m_nBeforeEdgeKind = LINE_NONE;
    m_nBeforeEdgeWidth = kLineWidthNormal;
    m_nAfterEdgeKind = LINE_NONE;
    m_nAfterEdgeWidth = kLineWidthNormal;
}

void CBorderPaddingBackgroundProperties::Store(CArchive& ar) const
{
    ar << DWORD(m_crBackground);
    StoreLong(ar, m_nBackgroundPattern);
    StoreLong(ar, m_nBorderKind);
    StoreLong(ar, m_nBorderWidth);
    StoreLong(ar, m_nBeforeEdgeKind);
    StoreLong(ar, m_nBeforeEdgeWidth);
    StoreLong(ar, m_nAfterEdgeKind);
    StoreLong(ar, m_nAfterEdgeWidth);
}

void CBorderPaddingBackgroundProperties::Load(CArchive& ar)
{
    CBorderPaddingBackgroundProperties loaded;
    DWORD background;
    ar >> background;
    loaded.m_crBackground = background;
    loaded.m_nBackgroundPattern = LoadLong(ar);
    loaded.m_nBorderKind = LoadLong(ar);
    loaded.m_nBorderWidth = LoadLong(ar);
    loaded.m_nBeforeEdgeKind = LoadLong(ar);
    loaded.m_nBeforeEdgeWidth = LoadLong(ar);
    loaded.m_nAfterEdgeKind = LoadLong(ar);
    loaded.m_nAfterEdgeWidth = LoadLong(ar);
    loaded_bounds::Require(loaded_bounds::IsLength(loaded.m_nBorderWidth) &&
                           loaded_bounds::IsLength(loaded.m_nBeforeEdgeWidth) &&
                           loaded_bounds::IsLength(loaded.m_nAfterEdgeWidth));
    *this = loaded;
}

// --- CInlineMarginProperties

void CInlineMarginProperties::Store(CArchive& ar) const
{
    ar << BYTE(0);
}

void CInlineMarginProperties::Load(CArchive& ar)
{
    BYTE ignored;
    ar >> ignored;
}

// --- CAreaAlignmentProperties

CAreaAlignmentProperties::CAreaAlignmentProperties()
{
    InitAreaAlignmentProperties();
}

void CAreaAlignmentProperties::InitAreaAlignmentProperties()
{
    m_nAlignmentWord = 1;
    m_nBaselineShift = 0;
}

void CAreaAlignmentProperties::Store(CArchive& ar) const
{
    StoreLong(ar, m_nAlignmentWord);
    StoreLong(ar, m_nBaselineShift);
}

void CAreaAlignmentProperties::Load(CArchive& ar)
{
    const LONG word = LoadLong(ar);
    const LONG shift = LoadLong(ar);
    m_nAlignmentWord = word;
    m_nBaselineShift = shift;
}

// --- CAreaDimensionProperties

CAreaDimensionProperties::CAreaDimensionProperties()
{
    InitAreaDimensionProperties();
}

void CAreaDimensionProperties::InitAreaDimensionProperties()
{
    m_nAreaWidth = 0;
    m_nAreaHeight = 0;
}

void CAreaDimensionProperties::Store(CArchive& ar) const
{
    StoreLong(ar, m_nAreaWidth);
    StoreLong(ar, m_nAreaHeight);
}

void CAreaDimensionProperties::Load(CArchive& ar)
{
    const LONG width = LoadLong(ar);
    const LONG height = LoadLong(ar);
    loaded_bounds::Require(loaded_bounds::IsLength(width) && loaded_bounds::IsLength(height));
    m_nAreaWidth = width;
    m_nAreaHeight = height;
}

// --- CCharacterProperties

CCharacterProperties::CCharacterProperties()
{
    InitCharacterProperties();
}

void CCharacterProperties::InitCharacterProperties()
{
    m_nCharReserved1 = 0;
    m_nLetterSpacing = 0;
    m_nCharReserved2 = 0;
    m_nUnderlineWidth = 0;
    m_nLineThroughWidth = 0;
    m_nUnderlineKind = LINE_NONE;
    m_nLineThroughKind = LINE_NONE;
}

void CCharacterProperties::Store(CArchive& ar) const
{
    StoreLong(ar, m_nCharReserved1);
    StoreLong(ar, m_nLetterSpacing);
    StoreLong(ar, m_nCharReserved2);
    StoreLong(ar, m_nUnderlineWidth);
    StoreLong(ar, m_nLineThroughWidth);
    StoreLong(ar, m_nUnderlineKind);
    StoreLong(ar, m_nLineThroughKind);
}

void CCharacterProperties::Load(CArchive& ar)
{
    CCharacterProperties loaded;
    loaded.m_nCharReserved1 = LoadLong(ar);
    loaded.m_nLetterSpacing = LoadLong(ar);
    loaded.m_nCharReserved2 = LoadLong(ar);
    loaded.m_nUnderlineWidth = LoadLong(ar);
    loaded.m_nLineThroughWidth = LoadLong(ar);
    loaded.m_nUnderlineKind = LoadLong(ar);
    loaded.m_nLineThroughKind = LoadLong(ar);
    loaded_bounds::Require(loaded_bounds::IsLength(loaded.m_nLetterSpacing) &&
                           loaded_bounds::IsLength(loaded.m_nUnderlineWidth) &&
                           loaded_bounds::IsLength(loaded.m_nLineThroughWidth));
    *this = loaded;
}

// --- CKasenRenbanProperties

CKasenRenbanProperties::CKasenRenbanProperties()
{
    InitKasenRenbanProperties();
}

void CKasenRenbanProperties::InitKasenRenbanProperties()
{
    m_nKasenForcedNumber = -1;
    m_nKasenStyle = 0;
    SetLabelFaceName(kDefaultFace);
    m_nKasenFontSize = kSize5pt;
    m_strKasenLabel.Empty();
}

void CKasenRenbanProperties::SetLabelFaceName(const char* name)
{
    CopyFaceName(m_szKasenFaceName, kFaceNameSize, name);
}

void CKasenRenbanProperties::Store(CArchive& ar) const
{
    StoreLong(ar, m_nKasenForcedNumber);
    StoreLong(ar, m_nKasenStyle);
    StoreFace(ar, m_szKasenFaceName);
    StoreLong(ar, m_nKasenFontSize);
    StoreString(ar, m_strKasenLabel);
}

void CKasenRenbanProperties::Load(CArchive& ar)
{
    CKasenRenbanProperties loaded;
    loaded.m_nKasenForcedNumber = LoadLong(ar);
    loaded.m_nKasenStyle = LoadLong(ar);
    LoadFace(ar, loaded.m_szKasenFaceName);
    loaded.m_nKasenFontSize = LoadLong(ar);
    loaded.m_strKasenLabel.Serialize(ar);
    loaded_bounds::Require(loaded_bounds::IsNumber(loaded.m_nKasenForcedNumber) &&
                           loaded_bounds::IsLength(loaded.m_nKasenFontSize));
    *this = loaded;
}

// --- CBlockMarginProperties

CBlockMarginProperties::CBlockMarginProperties()
{
    InitBlockMarginProperties();
}

void CBlockMarginProperties::InitBlockMarginProperties()
{
    m_nMarginLeft = 0;
    m_nMarginTop = 0;
    m_nMarginRight = 0;
    m_nMarginBottom = 0;
}

void CBlockMarginProperties::Store(CArchive& ar) const
{
    StoreLong(ar, m_nMarginLeft);
    StoreLong(ar, m_nMarginTop);
    StoreLong(ar, m_nMarginRight);
    StoreLong(ar, m_nMarginBottom);
}

void CBlockMarginProperties::Load(CArchive& ar)
{
    CBlockMarginProperties loaded;
    loaded.m_nMarginLeft = LoadLong(ar);
    loaded.m_nMarginTop = LoadLong(ar);
    loaded.m_nMarginRight = LoadLong(ar);
    loaded.m_nMarginBottom = LoadLong(ar);
    loaded_bounds::Require(loaded_bounds::IsLength(loaded.m_nMarginLeft) && loaded_bounds::IsLength(loaded.m_nMarginTop) &&
                           loaded_bounds::IsLength(loaded.m_nMarginRight) &&
                           loaded_bounds::IsLength(loaded.m_nMarginBottom));
    *this = loaded;
}

// --- CBlockLineRelatedProperties

CBlockLineRelatedProperties::CBlockLineRelatedProperties()
{
    InitBlockLineProperties();
}

void CBlockLineRelatedProperties::InitBlockLineProperties()
{
    m_nLineReserved1 = 0;
    m_nLineSpacing = kSpacing2pt;
    m_nLineReserved2 = 0;
    m_nTextAlign = 0;
}

void CBlockLineRelatedProperties::Store(CArchive& ar) const
{
    StoreLong(ar, m_nLineReserved1);
    StoreLong(ar, m_nLineSpacing);
    StoreLong(ar, m_nLineReserved2);
    StoreLong(ar, m_nTextAlign);
}

void CBlockLineRelatedProperties::Load(CArchive& ar)
{
    CBlockLineRelatedProperties loaded;
    loaded.m_nLineReserved1 = LoadLong(ar);
    loaded.m_nLineSpacing = LoadLong(ar);
    loaded.m_nLineReserved2 = LoadLong(ar);
    loaded.m_nTextAlign = LoadLong(ar);
    loaded_bounds::Require(loaded_bounds::IsLength(loaded.m_nLineSpacing));
    *this = loaded;
}

// --- CHaiProperties

CHaiProperties::CHaiProperties()
{
    InitHaiProperties();
}

void CHaiProperties::InitHaiProperties()
{
    m_nHaiType = 1;
    m_nHaiReserved = 0;
    m_nHaiP1 = 0;
    m_nHaiP2 = 0;
    m_nHaiP3 = 0;
    m_nHaiVisibility = 0;
    m_strHaiFence = u"（";
}

void CHaiProperties::Store(CArchive& ar) const
{
    StoreLong(ar, m_nHaiType);
    StoreLong(ar, m_nHaiReserved);
    StoreLong(ar, m_nHaiP1);
    StoreLong(ar, m_nHaiP2);
    StoreLong(ar, m_nHaiP3);
    StoreLong(ar, m_nHaiVisibility);
    StoreString(ar, m_strHaiFence);
}

void CHaiProperties::Load(CArchive& ar)
{
    CHaiProperties loaded;
    loaded.m_nHaiType = LoadLong(ar);
    loaded.m_nHaiReserved = LoadLong(ar);
    loaded.m_nHaiP1 = LoadLong(ar);
    loaded.m_nHaiP2 = LoadLong(ar);
    loaded.m_nHaiP3 = LoadLong(ar);
    loaded.m_nHaiVisibility = LoadLong(ar);
    loaded.m_strHaiFence.Serialize(ar);
    loaded_bounds::Require(loaded_bounds::IsNumber(loaded.m_nHaiP1) && loaded_bounds::IsNumber(loaded.m_nHaiP2) &&
                           loaded_bounds::IsNumber(loaded.m_nHaiP3));
    *this = loaded;
}
