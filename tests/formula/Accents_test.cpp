// Accents and operators held as embedded glyphs.
#include "FormulaTestSupport.h"

#include "formula/CEditAccents.h"

#include <gtest/gtest.h>

#include <cstring>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace accents_tests {

using namespace formula_test;

namespace {

constexpr LONG kScriptCell = 233;
constexpr LONG kScriptHalf = 106;

template <typename Construct>
Construct* Accented(std::u16string_view base)
{
    auto* construct = new Construct;
    construct->ChangeFormat()->m_logFont.lfHeight = kSize;
    construct->CreateDefaultLines();
    Fill(*construct, 0, base);
    return construct;
}

} // namespace

TEST(Accents, ArrowOverTheBaseSpansItAtAQuarterHeight)
{
    LayoutDevice device;
    auto* over = Accented<CEditOver2>(u"abcd");
    over->m_glyph.SetCharCode(0x2192);
    EXPECT_EQ(over->m_glyph.Format().m_logFont.lfHeight, -212);
    auto math = MakeFormula(over);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(over->m_glyph.m_nWidth, 4 * kHalf);
    EXPECT_EQ(over->m_glyph.m_nHeight, kScriptCell / 4);
    EXPECT_EQ(over->m_glyph.BoxRect(), (RECT{over->BoxRect().left, over->BoxRect().top, over->BoxRect().left + 4 * kHalf,
                                            over->BoxRect().top + kScriptCell / 4}));
    EXPECT_EQ(over->m_nAscent, kScriptCell / 4 + kAscent);
    const auto calls = device.Draw(*over);
    EXPECT_EQ(Count(calls, "Polygon"), 1);
    EXPECT_EQ(Count(calls, "TextOut"), 4);
    int side = 0;
    EXPECT_EQ(over->HitTest(over->BoxRect().left + 10, over->BoxRect().top + 2, side), nullptr);
}

TEST(Accents, BraceUnderTheBaseOnTheCentreLine)
{
    LayoutDevice device;
    auto* under = Accented<CEditUnder2>(u"xy");
    under->m_glyph.SetCharCode(0xFE38);
    auto math = MakeFormula(under);
    Fill(*math, 0, u"z");
    math->GetEditChild(1)->ChangeFormat()->m_logFont.lfHeight = -700;
    Lay(device, *math, 0, 0);
    EXPECT_EQ(under->m_glyph.m_nWidth, 2 * kHalf);
    EXPECT_EQ(under->m_nHeight, kCell + kScriptCell);
    const CEditLine& line = *math->ArgumentLine(0);
    EXPECT_EQ(under->BoxRect().top + under->m_nCentre, math->BoxRect().top + line.m_nCentre);
    EXPECT_EQ(Count(device.Draw(*under), "Arc"), 4);
}

TEST(Accents, BracesOverAndUnder)
{
    LayoutDevice device;
    auto* both = Accented<CEditUnderover2>(u"abc");
    both->m_overGlyph.SetCharCode(0xFE37);
    both->m_underGlyph.SetCharCode(0xFE38);
    auto math = MakeFormula(both);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(both->m_overGlyph.m_nWidth, 3 * kHalf);
    EXPECT_EQ(both->m_underGlyph.m_nWidth, 3 * kHalf);
    EXPECT_EQ(both->m_nAscent, kScriptCell + kAscent);
    EXPECT_EQ(both->m_nHeight, 2 * kScriptCell + kCell);
    EXPECT_EQ(Count(device.Draw(*both), "Arc"), 8);
}

TEST(Accents, AGlyphWithoutACharacterDrawsNothing)
{
    LayoutDevice device;
    auto* over = Accented<CEditOver2>(u"ab");
    auto math = MakeFormula(over);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(over->m_nWidth, 2 * kHalf);
    const auto calls = device.Draw(*over);
    EXPECT_EQ(Count(calls, "TextOut"), 2);
    EXPECT_EQ(Count(calls, "Polygon") + Count(calls, "Arc") + Count(calls, "Line"), 0);
}

TEST(Accents, LongOperatorArrowReachesPastItsConditions)
{
    LayoutDevice device;
    auto* arrow = new CEditOUnderover;
    arrow->ChangeFormat()->m_logFont.lfHeight = kSize;
    arrow->m_operator.SetCharCode(0xF577);
    arrow->CreateDefaultLines();
    Fill(*arrow, 0, u"abcdefgh");
    Fill(*arrow, 1, u"abc");
    auto math = MakeFormula(arrow);
    Lay(device, *math, 0, 0);
    ASSERT_TRUE(arrow->m_bOperatorStretched);
    EXPECT_EQ(arrow->m_operator.m_nWidth, 8 * kScriptHalf + 500);
    EXPECT_EQ(arrow->m_nWidth, 8 * kScriptHalf + 500);
    EXPECT_EQ(arrow->GetEditChild(0)->HitRect().left, arrow->BoxRect().left + 250);
    EXPECT_EQ(arrow->GetEditChild(9)->HitRect().left, arrow->BoxRect().left + (8 * kScriptHalf + 500 - 3 * kScriptHalf) / 2);
    const auto calls = device.Draw(*arrow);
    EXPECT_EQ(Count(calls, "Polygon"), 1);
    EXPECT_EQ(Count(calls, "TextOut"), 11);
}

TEST(Accents, ShortOperatorKeepsItsWidthAndScriptArrowsTakeIt)
{
    LayoutDevice device;
    auto* plain = new CEditOUnderover;
    plain->ChangeFormat()->m_logFont.lfHeight = kSize;
    plain->m_operator.SetCharCode(0x2192);
    plain->CreateDefaultLines();
    auto math = MakeFormula(plain);
    Lay(device, *math, 0, 0);
    EXPECT_FALSE(plain->m_bOperatorStretched);
    EXPECT_EQ(plain->m_operator.m_nWidth, 2 * kHalf);
    EXPECT_EQ(plain->m_operator.m_nHeight, kCell / 4);

    auto* reaction = new CEditOUnderover;
    reaction->ChangeFormat()->m_logFont.lfHeight = kSize;
    reaction->m_operator.SetCharCode(0x21C4);
    reaction->CreateDefaultLines();
    Fill(*reaction, 0, u"\u2192");
    Fill(*reaction, 1, u"abcdefghij");
    auto formula = MakeFormula(reaction);
    Lay(device, *formula, 0, 0);
    ASSERT_TRUE(reaction->m_bOverStretched);
    EXPECT_EQ(reaction->GetEditChild(0)->m_nWidth, 2 * kHalf); // the operator as measured
    EXPECT_EQ(reaction->m_operator.m_nWidth, 10 * kScriptHalf + 500);
    EXPECT_EQ(Count(device.Draw(*reaction), "Polygon"), 3);
}

TEST(Accents, ArchiveOrders)
{
    CEditOUnderover arrow;
    arrow.m_bOperatorStretched = 1;
    arrow.m_bUnderStretched = 1;
    arrow.m_operator.SetCharCode(0xF577);
    const auto bytes = Store(arrow);
    LONG first = 0, second = 0, third = 0;
    std::memcpy(&first, bytes.data(), 4);
    std::memcpy(&second, bytes.data() + 4, 4);
    std::memcpy(&third, bytes.data() + 8, 4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1);
    CEditOUnderover loaded;
    Load(loaded, bytes);
    EXPECT_EQ(loaded.m_operator.GetText(), CStringW(u"\uf577"));
    EXPECT_EQ(loaded.m_bOperatorStretched, 1);

    CEditUnderover2 both;
    both.m_overGlyph.SetCharCode(0xFE37);
    both.m_underGlyph.SetCharCode(0xFE38);
    CEditUnderover2 loadedBoth;
    Load(loadedBoth, Store(both));
    EXPECT_EQ(loadedBoth.m_overGlyph.GetText(), CStringW(u"\ufe37"));
    EXPECT_EQ(loadedBoth.m_underGlyph.GetText(), CStringW(u"\ufe38"));
}

} // namespace accents_tests
