#include "model/ArchiveBlocks.h"

#include "elements/LoadedValueBounds.h"
#include "elements/PropertyGroups.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <cstring>

void StoreBlockCount(CArchive& ar, DWORD count)
{
    ar << count;
}

void LoadBlockCount(CArchive& ar, DWORD expected)
{
    DWORD count;
    ar >> count;
    if (count != expected)
        throw CArchiveException(CArchiveException::badIndex);
}

void StoreLogFont(CArchive& ar, const LOGFONTA& font)
{
    ar << font.lfHeight << font.lfWidth << font.lfEscapement << font.lfOrientation << font.lfWeight;
    ar << font.lfItalic << font.lfUnderline << font.lfStrikeOut << font.lfCharSet;
    ar << font.lfOutPrecision << font.lfClipPrecision << font.lfQuality << font.lfPitchAndFamily;
    ar.Write(font.lfFaceName, LF_FACESIZE);
}

void LoadLogFont(CArchive& ar, LOGFONTA& font)
{
    LOGFONTA loaded{};
    ar >> loaded.lfHeight >> loaded.lfWidth >> loaded.lfEscapement >> loaded.lfOrientation >> loaded.lfWeight;
    ar >> loaded.lfItalic >> loaded.lfUnderline >> loaded.lfStrikeOut >> loaded.lfCharSet;
    ar >> loaded.lfOutPrecision >> loaded.lfClipPrecision >> loaded.lfQuality >> loaded.lfPitchAndFamily;
    char face[LF_FACESIZE + 1] = {};
    ar.ReadExact(face, LF_FACESIZE);
    // A face without its terminating NUL (foreign data) is cut at a whole
    // character so that it ends inside the field.
    if (std::memchr(face, 0, LF_FACESIZE))
        std::memcpy(loaded.lfFaceName, face, LF_FACESIZE);
    else
        CopyFaceName(loaded.lfFaceName, LF_FACESIZE, face);
    loaded_bounds::Require(loaded_bounds::IsLength(loaded.lfHeight) && loaded_bounds::IsLength(loaded.lfWidth) &&
                           loaded_bounds::IsLength(loaded.lfEscapement) &&
                           loaded_bounds::IsLength(loaded.lfOrientation) && loaded_bounds::IsLength(loaded.lfWeight));
    font = loaded;
}

void StoreTextMetric(CArchive& ar, const TEXTMETRICA& m)
{
    ar << m.tmHeight << m.tmAscent << m.tmDescent << m.tmInternalLeading << m.tmExternalLeading;
    ar << m.tmAveCharWidth << m.tmMaxCharWidth << m.tmWeight << m.tmOverhang;
    ar << m.tmDigitizedAspectX << m.tmDigitizedAspectY;
    ar << m.tmFirstChar << m.tmLastChar << m.tmDefaultChar << m.tmBreakChar << m.tmItalic;
    ar << m.tmUnderlined << m.tmStruckOut << m.tmPitchAndFamily << m.tmCharSet;
    // Three bytes of padding complete the Windows layout.
    const BYTE padding[3] = {};
    ar.Write(padding, sizeof padding);
}

void LoadTextMetric(CArchive& ar, TEXTMETRICA& metrics)
{
    TEXTMETRICA m{};
    ar >> m.tmHeight >> m.tmAscent >> m.tmDescent >> m.tmInternalLeading >> m.tmExternalLeading;
    ar >> m.tmAveCharWidth >> m.tmMaxCharWidth >> m.tmWeight >> m.tmOverhang;
    ar >> m.tmDigitizedAspectX >> m.tmDigitizedAspectY;
    ar >> m.tmFirstChar >> m.tmLastChar >> m.tmDefaultChar >> m.tmBreakChar >> m.tmItalic;
    ar >> m.tmUnderlined >> m.tmStruckOut >> m.tmPitchAndFamily >> m.tmCharSet;
    BYTE padding[3];
    ar.ReadExact(padding, sizeof padding);
    using loaded_bounds::IsLength;
    loaded_bounds::Require(IsLength(m.tmHeight) && IsLength(m.tmAscent) && IsLength(m.tmDescent) &&
                           IsLength(m.tmInternalLeading) && IsLength(m.tmExternalLeading) &&
                           IsLength(m.tmAveCharWidth) && IsLength(m.tmMaxCharWidth) && IsLength(m.tmWeight) &&
                           IsLength(m.tmOverhang) && IsLength(m.tmDigitizedAspectX) && IsLength(m.tmDigitizedAspectY));
    metrics = m;
}

void StoreCountedLogFont(CArchive& ar, const LOGFONTA& font)
{
    StoreBlockCount(ar, kLogFontArchiveSize);
    StoreLogFont(ar, font);
}

void LoadCountedLogFont(CArchive& ar, LOGFONTA& font)
{
    LoadBlockCount(ar, kLogFontArchiveSize);
    LoadLogFont(ar, font);
}
