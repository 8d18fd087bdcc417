// What a reader needs to stand in for a worksheet face it does not have:
// the face's common ASCII name, its generic family and its pitch. The
// worksheets name Windows' Japanese faces ("ＭＳ 明朝"), which other
// machines lack; told that Mincho is a serif face of proportional or
// fixed pitch, a reader picks a Mincho of its own instead of a sans face.
#pragma once

#include <string>
#include <string_view>

namespace officeserver {

enum class FaceFamily { Unknown, Roman, Swiss, Modern };

struct FaceKind {
    std::string asciiName; // empty when the face has no other name
    FaceFamily family = FaceFamily::Unknown;
    bool fixedPitch = false;
    bool japanese = false; // the Shift JIS character set
};

FaceKind KindOfFace(std::u16string_view face);

// The family as Word's font table and ODF's generic family name it:
// "roman", "swiss", "modern"; empty for Unknown.
const char* FaceFamilyName(FaceFamily family);

} // namespace officeserver
