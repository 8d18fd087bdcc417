#include "platform/FontFaceMap.h"
#include "platform/MbString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

LOGFONTA Face(const char* face, BYTE charset = SHIFTJIS_CHARSET, BYTE pitchAndFamily = 0)
{
    LOGFONTA lf{};
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

} // namespace

TEST(FontFaceMap, WindowsFacesMapToInstalledFamilies)
{
    const std::set<std::string> installed = {"DejaVu Sans", "URW Gothic", "IPAMincho"};
    auto isInstalled = [&](const std::string& family) { return installed.count(family) > 0; };
    struct Case {
        const char* face;
        BYTE charset;
        BYTE pitchAndFamily;
        const char* family;
        bool vertical;
        bool external;
    } cases[] = {
        {"ＭＳ 明朝", SHIFTJIS_CHARSET, 0x11, "IPAMincho", false, false},
        {"@ＭＳ 明朝", SHIFTJIS_CHARSET, 0x11, "IPAMincho", true, false},
        {"ＭＳ Ｐ明朝", SHIFTJIS_CHARSET, 0x12, "IPAPMincho", false, false},
        {"ＭＳ ゴシック", SHIFTJIS_CHARSET, 0x31, "IPAGothic", false, false},
        {"@ＭＳ Ｐゴシック", SHIFTJIS_CHARSET, 0x22, "IPAPGothic", true, false},
        {"ＨＧＰ明朝Ｅ", SHIFTJIS_CHARSET, 0x12, "IPAPMincho", false, false},
        {"HG明朝B", SHIFTJIS_CHARSET, 0x11, "IPAMincho", false, false},
        {"Times New Roman", ANSI_CHARSET, 0x12, "Liberation Serif", false, false},
        {"Century", ANSI_CHARSET, 0x12, "Liberation Serif", false, false},
        {"Arial", ANSI_CHARSET, 0x22, "Liberation Sans", false, false},
        {"Korvane Gaiji", SHIFTJIS_CHARSET, 0x01, "IPAMincho", false, true},
        {"@Korvane Gaiji", SHIFTJIS_CHARSET, 0x01, "IPAMincho", true, true},
        {"DejaVu Sans", ANSI_CHARSET, 0x22, "DejaVu Sans", false, false},
        {"URW Gothic", ANSI_CHARSET, 0x22, "URW Gothic", false, false}, // installed: not taken for a Japanese Gothic
        {"@IPAMincho", SHIFTJIS_CHARSET, 0x11, "IPAMincho", true, false},
        {"No Such Face", ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "Liberation Sans", false, false},
        {"No Such Face", ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Liberation Mono", false, false},
        {"No Such Face", ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN, "Liberation Serif", false, false},
        {"無い書体", SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_ROMAN, "IPAPMincho", false, false},
        {"無い書体", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, "IPAGothic", false, false},
    };
    for (const Case& c : cases) {
        const FontFaceResolution r = ResolveFontFace(Face(c.face, c.charset, c.pitchAndFamily), isInstalled);
        EXPECT_EQ(r.family, c.family) << c.face;
        EXPECT_EQ(r.vertical, c.vertical) << c.face;
        EXPECT_EQ(r.externalCharacters, c.external) << c.face;
    }
}

TEST(FontFaceMap, ListedFacesAreUniqueAndFitTheFaceField)
{
    std::set<std::u16string> names;
    for (const WindowsFace& face : WindowsFaceTable()) {
        EXPECT_TRUE(names.insert(face.name).second);
        EXPECT_LT(std::u16string(face.name).size(), size_t(LF_FACESIZE / 2));
    }
    EXPECT_TRUE(names.count(u"ＭＳ 明朝"));
    EXPECT_TRUE(names.count(u"Korvane Gaiji"));
}

TEST(FontFaceMap, VerticalFormsOfCharacters)
{
    struct Case {
        char32_t c;
        VerticalGlyph form;
    } cases[] = {
        {U'A', VerticalGlyph::Turned},         {U'7', VerticalGlyph::Turned},
        {U'ｱ', VerticalGlyph::Turned},         {U'ー', VerticalGlyph::Turned},
        {U'「', VerticalGlyph::Turned},        {U'（', VerticalGlyph::Turned},
        {U'〜', VerticalGlyph::Turned},        {U'…', VerticalGlyph::Turned},
        {U'あ', VerticalGlyph::Upright},       {U'漢', VerticalGlyph::Upright},
        {U'Ａ', VerticalGlyph::Upright},       {U'α', VerticalGlyph::Turned},
        {U'§', VerticalGlyph::Upright},        {U'×', VerticalGlyph::Upright},
        {U'①', VerticalGlyph::Upright},        {U'\U00020BB7', VerticalGlyph::Upright},
        {U'\U0001F600', VerticalGlyph::Upright}, {U'\U0001D400', VerticalGlyph::Turned},
        {U'！', VerticalGlyph::Upright},       {U'＝', VerticalGlyph::Turned},
        {U'○', VerticalGlyph::Upright},        {U'\U00020B9F', VerticalGlyph::Upright},
        {U'、', VerticalGlyph::UprightShifted}, {U'。', VerticalGlyph::UprightShifted},
        {U'ぁ', VerticalGlyph::UprightShifted}, {U'ッ', VerticalGlyph::UprightShifted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyVerticalGlyph(c.c), c.form) << std::hex << unsigned(c.c);
}

TEST(FontFaceMap, VerticalFacesOfFaces)
{
    struct Case {
        const char* face;
        const char* vertical;
    } cases[] = {
        {"Times New Roman", "@Times New Roman"},
        {"@ＭＳ 明朝", "@ＭＳ 明朝"},
        {"", ""},
        // No room left for the mark.
        {"0123456789012345678901234567890", "0123456789012345678901234567890"},
        {"012345678901234567890123456789", "@012345678901234567890123456789"},
    };
    for (const Case& c : cases) {
        LOGFONTA font = Face(c.face);
        TakeVerticalFace(font);
        EXPECT_STREQ(font.lfFaceName, c.vertical);
    }
}

TEST(FontFaceMap, ExternalCharacterCodesAreSubstituted)
{
    EXPECT_EQ(SubstituteExternalCharacters(u"\xFF66x\x24B6"), u"\x222Bx\x24B6");
}

TEST(MbString, ComparesShiftJisCharacterByCharacter)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"@ＭＳ 明朝", "ＭＳ 明朝", -1},
        {"ＭＳ 明朝", "Arial", 1},
        {"ｱ", "ＭＳ", -1}, // a single-byte katakana sorts before every double-byte character
        {"Arial", "Arial", 0},
        {"Ari", "Arial", -1},
        {"arial", "Arial", 1},
    };
    for (const Case& c : cases) {
        const int r = _mbscmp(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
}
