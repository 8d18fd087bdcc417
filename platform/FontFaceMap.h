// How the Windows font faces that documents name are drawn here.
//
// Documents and LOGFONTA records keep the original Windows face names
// ("ＭＳ 明朝", "@ＭＳ 明朝", "Times New Roman"); the drawing layer maps each
// to an installed family through one table: the Mincho faces to IPAMincho
// (the proportional "Ｐ" faces to IPAPMincho), the Gothic faces to IPAGothic
// and IPAPGothic, "Times New Roman" and "Century" to Liberation Serif,
// "Arial" to Liberation Sans. A leading "@" marks a vertical face. The
// external-character face "Korvane Gaiji" is drawn with a Mincho face after
// its private codes are replaced by the standard characters they stand for.
#pragma once

#include "platform/Gdi.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct WindowsFace {
    const char16_t* name;  // the Windows face name
    const char* family;    // installed family (UTF-8)
    BYTE charset;
    BYTE pitchAndFamily;
    bool japanese;         // offered with a vertical "@" face as well
    bool listed;           // reported by the font enumeration (aliases are not)
    bool externalCharacters;
};

// Every Windows face the table knows, listed faces first.
const std::vector<WindowsFace>& WindowsFaceTable();

// The family every resolved face falls back to for the characters its own
// family lacks (mathematical signs, brackets, arrows): one fixed family, so
// that such characters look alike on every machine.
constexpr const char* kSecondFontFamily = "STIXGeneral";

struct FontFaceResolution {
    std::string family;            // UTF-8 family to draw with
    std::string secondFamily = kSecondFontFamily; // for characters family lacks
    bool vertical = false;         // "@" face
    bool externalCharacters = false;
    bool japanese = false;         // a Japanese face (full-width glyphs)
};

// The face name of a LOGFONTA (code page 932, at most 31 bytes) in UTF-16.
std::u16string FaceNameOf(const LOGFONTA& font);

// Resolves a face: the table first, then the face itself when isInstalled
// says the system has it, then the Mincho and Gothic name patterns, else a
// fallback by character set, pitch and family.
FontFaceResolution ResolveFontFace(const LOGFONTA& font,
                                   const std::function<bool(const std::string& family)>& isInstalled);

// Makes the face the vertical ("@") form of itself: in vertical writing
// every character stands as its vertical orientation says, whatever face
// it is in. A face with no room left for the mark stays as it is.
void TakeVerticalFace(LOGFONTA& font);

// Text of the external-character face with its codes replaced by the
// characters drawn for them.
std::u16string SubstituteExternalCharacters(std::u16string_view text);

// How a character of a vertical ("@") face stands in a vertical line when
// the face has no vertical form for it (VerticalOrientation.h).
enum class VerticalGlyph {
    Upright,        // ideographs, kana, full-width forms, pictographs
    Turned,         // Latin, digits, half-width forms, dashes; brackets and
                    // the long vowel mark without a vertical form
    UprightShifted, // "、。，．" and small kana without a vertical form:
                    // upright, moved to the upper right of their cell
};

VerticalGlyph ClassifyVerticalGlyph(char32_t c);
// Whether the character takes the face's vertical form where it has one.
bool TakesVerticalForm(char32_t c);
