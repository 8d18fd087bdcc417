#include "officeexport/servers/word/FaceKinds.h"

namespace officeserver {

namespace {

struct KnownFace {
    std::u16string_view name;
    const char* asciiName;
    FaceFamily family;
    bool fixedPitch;
    bool japanese;
};

// The faces the editor and the search library write, and the Latin faces
// that stand beside them.
constexpr KnownFace kKnownFaces[] = {
    {u"ＭＳ 明朝", "MS Mincho", FaceFamily::Roman, true, true},
    {u"ＭＳ Ｐ明朝", "MS PMincho", FaceFamily::Roman, false, true},
    {u"ＭＳ ゴシック", "MS Gothic", FaceFamily::Modern, true, true},
    {u"ＭＳ Ｐゴシック", "MS PGothic", FaceFamily::Swiss, false, true},
    {u"ＭＳ ＵＩ Ｇｏｔｈｉｃ", "MS UI Gothic", FaceFamily::Swiss, false, true},
    {u"Century", "", FaceFamily::Roman, false, false},
    {u"Times New Roman", "", FaceFamily::Roman, false, false},
    {u"Arial", "", FaceFamily::Swiss, false, false},
    {u"Courier New", "", FaceFamily::Modern, true, false},
};

bool Contains(std::u16string_view face, std::u16string_view part) { return face.find(part) != face.npos; }

} // namespace

FaceKind KindOfFace(std::u16string_view face)
{
    for (const KnownFace& known : kKnownFaces) {
        if (known.name == face)
            return {known.asciiName, known.family, known.fixedPitch, known.japanese};
    }
    // Other Japanese faces say their kind in their names.
    FaceKind kind;
    if (Contains(face, u"明朝") || Contains(face, u"Mincho"))
        kind.family = FaceFamily::Roman;
    else if (Contains(face, u"ゴシック") || Contains(face, u"Gothic"))
        kind.family = FaceFamily::Swiss;
    kind.japanese = kind.family != FaceFamily::Unknown;
    return kind;
}

const char* FaceFamilyName(FaceFamily family)
{
    switch (family) {
    case FaceFamily::Roman: return "roman";
    case FaceFamily::Swiss: return "swiss";
    case FaceFamily::Modern: return "modern";
    default: return "";
    }
}

} // namespace officeserver
