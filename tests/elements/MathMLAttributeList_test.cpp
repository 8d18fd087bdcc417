#include "elements/CMathMLNode.h"
#include "elements/ElementAttributeReader.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"
#include "elements/MathMLAttributeList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ElementKind;
using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

std::unique_ptr<CMathMLNode> Make(DWORD kind)
{
    return std::unique_ptr<CMathMLNode>(dynamic_cast<CMathMLNode*>(CreateNode(kind)));
}

Pairs PairsOf(const MathMLAttributeList& list)
{
    Pairs pairs;
    for (const AttributeValue& a : list.attributes)
        pairs.emplace_back(std::u16string(a.name.View()), std::u16string(a.value.View()));
    return pairs;
}

struct WriteCase {
    const char* label;
    DWORD kind;
    std::function<void(CMathMLNode&)> prepare;
    Pairs expected;
};

TEST(MathMLAttributeListTest, AttributesInOrder)
{
    const WriteCase cases[] = {
        {"default token", MathMi, [](CMathMLNode&) {},
         {{u"mathfamily", u"Times New Roman"}, {u"mathsize", u"10.5pt"}}},
        {"blank token", MathMi, [](CMathMLNode& e) { e.SetText(u" "); },
         {{u"xml:space", u"preserve"}, {u"mathfamily", u"Times New Roman"}, {u"mathsize", u"10.5pt"}}},
        {"bold italic coloured token", MathMn,
         [](CMathMLNode& e) {
             e.m_nFontWeight = 700;
             e.m_nFontStyle = 1;
             e.m_nFontSize = 423;
             e.m_crColor = 0x0000FF;
             e.m_crBackground = RGB(18, 52, 86);
         },
         {{u"mathfamily", u"Times New Roman"}, {u"mathsize", u"12pt"}, {u"mathvariant", u"bold-italic"},
          {u"mathcolor", u"Red"}, {u"mathbackground", u"#123456"}}},
        {"negative size is written as its magnitude", MathMi, [](CMathMLNode& e) { e.m_nFontSize = -371; },
         {{u"mathfamily", u"Times New Roman"}, {u"mathsize", u"10.5pt"}}},
        {"thick solid underline", MathMi,
         [](CMathMLNode& e) {
             e.m_nUnderlineKind = 1;
             e.m_nUnderlineWidth = 3;
         },
         {{u"mathfamily", u"Times New Roman"}, {u"mathsize", u"10.5pt"}, {u"mathunderlinestyle", u"solid"},
          {u"mathunderlinewidth", u"thick"}}},
        {"thick double underline", MathMi,
         [](CMathMLNode& e) {
             e.m_nUnderlineKind = 2;
             e.m_nUnderlineWidth = 3;
         },
         {{u"mathfamily", u"Times New Roman"}, {u"mathsize", u"10.5pt"}, {u"mathunderlinestyle", u"double"}}},
        {"underline kind out of range", MathMi, [](CMathMLNode& e) { e.m_nUnderlineKind = 8; },
         {{u"mathfamily", u"Times New Roman"}, {u"mathsize", u"10.5pt"}}},
        {"stretchy operator with label", MathMo,
         [](CMathMLNode& e) {
             dynamic_cast<CMathMLOperator&>(e).m_bStretchy = 1;
             e.m_nKasenStyle = 2;
             e.m_nKasenForcedNumber = 0;
         },
         {{u"mathfamily", u"Times New Roman"}, {u"mathsize", u"10.5pt"}, {u"stretchy", u"true"},
          {u"bango-type", u"kakko"}, {u"bango-font-family", u"ＭＳ Ｐ明朝"}, {u"bango-font-size", u"5pt"}}},
        {"mrow label without after edge", MathMrow, [](CMathMLNode& e) { e.m_nKasenStyle = 2; }, {}},
        {"mrow note with line underline", MathMrow,
         [](CMathMLNode& e) {
             e.m_nPartType = 2;
             e.m_nAfterEdgeKind = 1;
             e.m_nAfterEdgeWidth = 3;
             e.m_nKasenStyle = 6;
             e.m_strKasenLabel = u"A";
             e.m_nKasenForcedNumber = 7;
             e.m_szKasenFaceName[0] = 0;
             e.m_nKasenFontSize = 0;
         },
         {{u"border-after-style", u"solid"}, {u"border-after-width", u"thick"}, {u"bango-type", u"string"},
          {u"bango-string", u"A"}, {u"bango-force", u"7"}, {u"qvtype", u"cyukai"}}},
        {"after edge out of range writes its width only", MathMsub,
         [](CMathMLNode& e) {
             e.m_nAfterEdgeKind = 9;
             e.m_nAfterEdgeWidth = 3;
             e.m_nKasenStyle = 7;
             e.m_nKasenForcedNumber = -1;
         },
         {{u"border-after-width", u"thick"}, {u"bango-type", u""}, {u"bango-font-family", u"ＭＳ Ｐ明朝"},
          {u"bango-font-size", u"5pt"}}},
        {"bevelled fraction", MathMfrac, [](CMathMLNode& e) { dynamic_cast<CMathMLFrac&>(e).m_bBevelled = 1; },
         {{u"bevelled", u"true"}}},
        {"fences always", MathMfenced, [](CMathMLNode& e) { dynamic_cast<CMathMLFenced&>(e).m_strClose = u""; },
         {{u"open", u"("}, {u"close", u""}}},
        {"table centred", MathMtable, [](CMathMLNode&) {}, {}},
        {"table framed, alignment 3", MathMtable,
         [](CMathMLNode& e) {
             e.m_nBorderKind = 1;
             e.m_nTextAlign = 3;
         },
         {{u"frame", u"solid"}, {u"columnalign", u"center"}}},
        {"table left", MathMtable, [](CMathMLNode& e) { e.m_nTextAlign = 0; }, {{u"columnalign", u"left"}}},
        {"mtd qvtype not written", MathMtd, [](CMathMLNode& e) { e.m_nPartType = 2; }, {}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto element = Make(c.kind);
        c.prepare(*element);
        EXPECT_EQ(PairsOf(MathMLAttributesOf(*element)), c.expected);
    }
}

TEST(MathMLAttributeListTest, TokenTextForms)
{
    struct Case {
        const char16_t* text;
        MathMLTextForm form;
    };
    const Case cases[] = {
        {u"x", MathMLTextForm::Text}, {u"", MathMLTextForm::Text},   {u"<", MathMLTextForm::CData},
        {u"a>b", MathMLTextForm::CData}, {u"&", MathMLTextForm::Text}, {u"]]>", MathMLTextForm::Text},
    };
    for (const Case& c : cases) {
        auto mo = Make(MathMo);
        mo->SetText(c.text);
        const MathMLAttributeList list = MathMLAttributesOf(*mo);
        EXPECT_EQ(list.textForm, c.form) << "case " << (&c - cases);
        EXPECT_EQ(std::u16string(list.text.View()), c.text);
    }
    // Other elements write no text.
    auto row = Make(MathMrow);
    row->SetText(u"ignored");
    EXPECT_EQ(MathMLAttributesOf(*row).textForm, MathMLTextForm::None);
    // A plain node with a token kind writes its text only.
    CQVXMLNode plain(MathMi);
    plain.SetText(u"y");
    const MathMLAttributeList list = MathMLAttributesOf(plain);
    EXPECT_TRUE(list.attributes.empty());
    EXPECT_EQ(list.textForm, MathMLTextForm::Text);
}

// What is written reads back into the fields it came from.
TEST(MathMLAttributeListTest, WrittenAttributesReadBack)
{
    auto token = Make(MathMi);
    token->SetFaceName("ＭＳ ゴシック");
    token->m_nFontSize = 423;
    token->m_nFontWeight = 700;
    token->m_crColor = RGB(1, 2, 3);
    token->m_crBackground = 0x00FF00;
    token->m_nUnderlineKind = 1;
    token->m_nUnderlineWidth = 3;
    token->m_nKasenStyle = 6;
    token->m_strKasenLabel = u"問";
    token->m_nKasenForcedNumber = 12;
    token->SetLabelFaceName("Arial");
    token->m_nKasenFontSize = 212;

    auto back = Make(MathMi);
    for (const AttributeValue& a : MathMLAttributesOf(*token).attributes)
        SetElementAttribute(back.get(), a.name, a.value);
    EXPECT_STREQ(back->m_szFaceName, "ＭＳ ゴシック");
    EXPECT_EQ(back->m_nFontSize, 423);
    EXPECT_EQ(back->m_nFontWeight, 700);
    EXPECT_EQ(back->m_nFontStyle, 0);
    EXPECT_EQ(back->m_crColor, RGB(1, 2, 3));
    EXPECT_EQ(back->m_crBackground, 0x00FF00u);
    EXPECT_EQ(back->m_nUnderlineKind, 1);
    EXPECT_EQ(back->m_nUnderlineWidth, 3);
    EXPECT_EQ(back->m_nKasenStyle, 6);
    EXPECT_EQ(std::u16string(back->m_strKasenLabel.View()), u"問");
    EXPECT_EQ(back->m_nKasenForcedNumber, 12);
    EXPECT_STREQ(back->m_szKasenFaceName, "Arial");
    EXPECT_EQ(back->m_nKasenFontSize, 212);
}

} // namespace
