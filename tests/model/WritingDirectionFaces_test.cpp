// The faces text takes when it is carried into the other writing direction.
#include "CaretTestSupport.h"
#include "EditTestSupport.h"

#include "model/CEditChar.h"
#include "model/WritingDirectionFaces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CEditChar> CharacterIn(char16_t unit, const char* face)
{
    auto character = std::make_unique<CEditChar>(unit);
    std::strncpy(character->ChangeFormat()->m_logFont.lfFaceName, face, LF_FACESIZE - 1);
    return character;
}

std::string FaceOf(const CEditNode& node) { return node.Format().m_logFont.lfFaceName; }

TEST(WritingDirectionFaces, EachCharacterTakesTheFaceOfTheDirection)
{
    edit_test::InstalledFonts fonts;
    struct Case {
        const char* name;
        char16_t unit;
        const char* face;
        BOOL vertical; // the direction carried into
        const char* expected;
    };
    const Case cases[] = {
        {"horizontal default text face", u'あ', "ＭＳ Ｐ明朝", TRUE, "@ＭＳ 明朝"},
        {"vertical default text face", u'あ', "@ＭＳ 明朝", FALSE, "ＭＳ Ｐ明朝"},
        {"other Mincho face", u'あ', "ＭＳ 明朝", TRUE, "@ＭＳ 明朝"},
        {"Gothic face", u'あ', "ＭＳ ゴシック", TRUE, "@ＭＳ ゴシック"},
        {"vertical Gothic face", u'あ', "@ＭＳ ゴシック", FALSE, "ＭＳ ゴシック"},
        {"external characters", u'\uE000', "Korvane Gaiji", TRUE, "@Korvane Gaiji"},
        {"vertical external characters", u'\uE000', "@Korvane Gaiji", FALSE, "Korvane Gaiji"},
        {"face without a vertical form", u'あ', "Arial", TRUE, "@ＭＳ 明朝"},
        {"letter", u'a', "Times New Roman", TRUE, "Times New Roman"},
        {"letter in another face", u'a', "Arial", TRUE, "Arial"},
        {"letter in a vertical face", u'a', "@ＭＳ 明朝", FALSE, "ＭＳ 明朝"},
        {"digit", u'1', "Times New Roman", FALSE, "Times New Roman"},
        {"face of the direction already", u'あ', "@ＭＳ ゴシック", TRUE, "@ＭＳ ゴシック"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEditChar> character = CharacterIn(c.unit, c.face);
        writing_direction_faces::TurnFacesTo(*character, c.vertical);
        EXPECT_EQ(FaceOf(*character), c.expected);
    }
}

TEST(WritingDirectionFaces, FormulasKeepTheirFacesAndTellNoDirection)
{
    edit_test::InstalledFonts fonts;
    caret_test::KindContainer paragraph(kKindEditSentence);
    auto* formula = new caret_test::KindContainer(kKindEditMath);
    formula->AppendChild(CharacterIn(u'x', "@ＭＳ 明朝").release());
    paragraph.AppendChild(formula);
    auto* text = CharacterIn(u'あ', "ＭＳ Ｐ明朝").release();
    paragraph.AppendChild(text);
    EXPECT_FALSE(writing_direction_faces::HasVerticalFace(paragraph));

    writing_direction_faces::TurnFacesTo(paragraph, TRUE);
    EXPECT_EQ(FaceOf(*text), "@ＭＳ 明朝");
    EXPECT_EQ(FaceOf(*formula->GetEditChild(0)), "@ＭＳ 明朝");
    EXPECT_TRUE(writing_direction_faces::HasVerticalFace(paragraph));
    writing_direction_faces::TurnFacesTo(paragraph, FALSE);
    EXPECT_EQ(FaceOf(*text), "ＭＳ Ｐ明朝");
    EXPECT_EQ(FaceOf(*formula->GetEditChild(0)), "@ＭＳ 明朝");
}

} // namespace
