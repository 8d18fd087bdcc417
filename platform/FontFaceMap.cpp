#include "platform/FontFaceMap.h"

#include "platform/CodePage.h"
#include "platform/VerticalOrientation.h"

#include <cstring>

namespace {

constexpr BYTE kFixedRoman = FIXED_PITCH | FF_ROMAN;
constexpr BYTE kVariableRoman = VARIABLE_PITCH | FF_ROMAN;
constexpr BYTE kFixedModern = FIXED_PITCH | FF_MODERN;
constexpr BYTE kVariableSwiss = VARIABLE_PITCH | FF_SWISS;

constexpr const char* kMincho = "IPAMincho";
constexpr const char* kPMincho = "IPAPMincho";
constexpr const char* kGothic = "IPAGothic";
constexpr const char* kPGothic = "IPAPGothic";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kSans = "Liberation Sans";
constexpr const char* kMono = "Liberation Mono";

bool Contains(std::u16string_view text, std::u16string_view part)
{
    return text.find(part) != std::u16string_view::npos;
}

bool IsProportionalJapanese(std::u16string_view face)
{
    return Contains(face, u"Ｐ明朝") || Contains(face, u"P明朝") || Contains(face, u"Ｐゴシック") ||
           Contains(face, u"Pゴシック") || Contains(face, u"UI Gothic") || Contains(face, u"PMincho") ||
           Contains(face, u"PGothic");
}

const char* JapaneseFamilyByPattern(std::u16string_view face)
{
    const bool proportional = IsProportionalJapanese(face);
    if (Contains(face, u"明朝") || Contains(face, u"Mincho"))
        return proportional ? kPMincho : kMincho;
    if (Contains(face, u"ゴシック") || Contains(face, u"Gothic"))
        return proportional ? kPGothic : kGothic;
    return nullptr;
}

const char* FallbackFamily(const LOGFONTA& font)
{
    const BYTE family = font.lfPitchAndFamily & 0xF0;
    const bool variable = (font.lfPitchAndFamily & 0x03) == VARIABLE_PITCH;
    if (font.lfCharSet == SHIFTJIS_CHARSET) {
        if (family == FF_SWISS || family == FF_MODERN)
            return variable ? kPGothic : kGothic;
        return variable ? kPMincho : kMincho;
    }
    if (family == FF_SWISS)
        return kSans;
    if (family == FF_MODERN)
        return kMono;
    return kSerif;
}

bool IsJapaneseFamily(const std::string& family)
{
    return family.rfind("IPA", 0) == 0;
}

} // namespace

const std::vector<WindowsFace>& WindowsFaceTable()
{
    static const std::vector<WindowsFace> table = {
        {u"ＭＳ 明朝", kMincho, SHIFTJIS_CHARSET, kFixedRoman, true, true, false},
        {u"ＭＳ Ｐ明朝", kPMincho, SHIFTJIS_CHARSET, kVariableRoman, true, true, false},
        {u"ＭＳ ゴシック", kGothic, SHIFTJIS_CHARSET, kFixedModern, true, true, false},
        {u"ＭＳ Ｐゴシック", kPGothic, SHIFTJIS_CHARSET, kVariableSwiss, true, true, false},
        {u"MS UI Gothic", kPGothic, SHIFTJIS_CHARSET, kVariableSwiss, true, true, false},
        {u"Korvane Gaiji", kMincho, SHIFTJIS_CHARSET, FIXED_PITCH | FF_DONTCARE, true, true, true},
        {u"Times New Roman", kSerif, ANSI_CHARSET, kVariableRoman, false, true, false},
        {u"Century", kSerif, ANSI_CHARSET, kVariableRoman, false, true, false},
        {u"Arial", kSans, ANSI_CHARSET, kVariableSwiss, false, true, false},
        {u"Courier New", kMono, ANSI_CHARSET, kFixedModern, false, true, false},
        // Names that documents may carry but the enumeration does not offer.
        {u"MS Mincho", kMincho, SHIFTJIS_CHARSET, kFixedRoman, true, false, false},
        {u"MS PMincho", kPMincho, SHIFTJIS_CHARSET, kVariableRoman, true, false, false},
        {u"MS Gothic", kGothic, SHIFTJIS_CHARSET, kFixedModern, true, false, false},
        {u"MS PGothic", kPGothic, SHIFTJIS_CHARSET, kVariableSwiss, true, false, false},
        {u"MS Sans Serif", kSans, ANSI_CHARSET, kVariableSwiss, false, false, false},
    };
    return table;
}

std::u16string FaceNameOf(const LOGFONTA& font)
{
    return AnsiToUtf16(std::string_view(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)));
}

FontFaceResolution ResolveFontFace(const LOGFONTA& font,
                                   const std::function<bool(const std::string& family)>& isInstalled)
{
    FontFaceResolution result;
    std::u16string face = FaceNameOf(font);
    if (!face.empty() && face[0] == u'@') {
        result.vertical = true;
        face.erase(0, 1);
    }
    for (const WindowsFace& entry : WindowsFaceTable()) {
        if (face == entry.name) {
            result.family = entry.family;
            result.externalCharacters = entry.externalCharacters;
            result.japanese = entry.japanese;
            return result;
        }
    }
    const std::string own = Utf16ToUtf8(face);
    if (!own.empty() && isInstalled && isInstalled(own)) {
        result.family = own;
    } else if (const char* family = JapaneseFamilyByPattern(face)) {
        result.family = family;
        result.japanese = true;
        return result;
    } else {
        result.family = FallbackFamily(font);
    }
    result.japanese = font.lfCharSet == SHIFTJIS_CHARSET || IsJapaneseFamily(result.family);
    return result;
}

void TakeVerticalFace(LOGFONTA& font)
{
    const size_t length = strnlen(font.lfFaceName, LF_FACESIZE);
    if (length == 0 || font.lfFaceName[0] == '@' || length + 1 >= LF_FACESIZE)
        return;
    std::memmove(font.lfFaceName + 1, font.lfFaceName, length);
    font.lfFaceName[0] = '@';
    font.lfFaceName[length + 1] = '\0';
}

std::u16string SubstituteExternalCharacters(std::u16string_view text)
{
    struct Substitute {
        char16_t code;
        char16_t drawn;
    };
    // The external-character font holds the integral sign under the code of
    // the half-width katakana WO; its other glyphs stand at the positions of
    // the characters they show.
    static const Substitute table[] = {
        {u'\xFF66', u'\x222B'},
    };
    std::u16string out(text);
    for (char16_t& c : out) {
        for (const Substitute& s : table) {
            if (c == s.code) {
                c = s.drawn;
                break;
            }
        }
    }
    return out;
}

VerticalGlyph ClassifyVerticalGlyph(char32_t c)
{
    switch (VerticalOrientationOf(c)) {
    case VerticalOrientation::Upright:
        return VerticalGlyph::Upright;
    case VerticalOrientation::Rotated:
    case VerticalOrientation::TransformedOrRotated:
        return VerticalGlyph::Turned;
    case VerticalOrientation::TransformedOrUpright:
        break;
    }
    // The small punctuation and small kana stand where their vertical
    // forms would.
    switch (c) {
    case U'、': case U'。': case U'，': case U'．':
    case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ': case U'っ': case U'ゃ': case U'ゅ':
    case U'ょ': case U'ゎ': case U'ゕ': case U'ゖ':
    case U'ァ': case U'ィ': case U'ゥ': case U'ェ': case U'ォ': case U'ッ': case U'ャ': case U'ュ':
    case U'ョ': case U'ヮ': case U'ヵ': case U'ヶ':
        return VerticalGlyph::UprightShifted;
    default:
        return VerticalGlyph::Upright;
    }
}

bool TakesVerticalForm(char32_t c)
{
    const VerticalOrientation o = VerticalOrientationOf(c);
    return o == VerticalOrientation::TransformedOrUpright || o == VerticalOrientation::TransformedOrRotated;
}
