// Prescripts, multiscripts and the combination notation.
#include "FormulaTestSupport.h"

#include "formula/CEditPrescripts.h"

#include <gtest/gtest.h>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace prescripts_tests {

using namespace formula_test;

namespace {
constexpr LONG kScriptCell = 233;
constexpr LONG kScriptHalf = 106;
} // namespace

TEST(Prescripts, PrescriptsEndWhereTheBaseStarts)
{
    LayoutDevice device;
    auto* both = MakeConstruct<CEditPresubPresup>();
    Fill(*both, 0, u"abc");
    Fill(*both, 1, u"n");
    Fill(*both, 2, u"X");
    auto math = MakeFormula(both);
    Lay(device, *math, 0, 0);
    const LONG x = both->BoxRect().left;
    const LONG column = 3 * kScriptHalf;
    EXPECT_EQ(both->m_nWidth, column + kHalf);
    EXPECT_EQ(both->GetEditChild(0)->HitRect().left, x);
    EXPECT_EQ(both->GetEditChild(4)->HitRect().left, x + column - kScriptHalf); // "n"
    EXPECT_EQ(both->GetEditChild(6)->HitRect().left, x + column);                // "X"
    const LONG r = kScriptCell / 10;
    EXPECT_EQ(both->m_nHeight, kCell + r);
    EXPECT_EQ(both->GetEditChild(4)->HitRect().bottom, both->BoxRect().top + r + kCell);
}

TEST(Prescripts, MultiscriptsRaiseByTheLargerUpperCentre)
{
    LayoutDevice device;
    auto* multi = MakeConstruct<CEditMulti>();
    const char16_t* texts[] = {u"a", u"b", u"X", u"cde", u"f"};
    for (int k = 0; k < 5; ++k)
        Fill(*multi, k, texts[k]);
    auto math = MakeFormula(multi);
    Lay(device, *math, 0, 0);
    const LONG r = (kScriptCell / 2) / 10;
    EXPECT_EQ(r, 11);
    EXPECT_EQ(multi->m_nAscent, kAscent + r);
    EXPECT_EQ(multi->m_nWidth, kScriptHalf + kHalf + 3 * kScriptHalf);
    const LONG after = multi->BoxRect().left + kScriptHalf + kHalf;
    EXPECT_EQ(multi->ArgumentLine(3)->BoxRect().left, after);
    EXPECT_EQ(multi->ArgumentLine(4)->BoxRect().left, after);
    EXPECT_EQ(multi->ArgumentLine(4)->BoxRect().bottom, multi->ArgumentLine(2)->BoxRect().bottom);
}

TEST(Prescripts, TallPresubscriptStaysInsideTheBox)
{
    LayoutDevice device;
    auto* presub = MakeConstruct<CEditPresub>(-212);
    presub->GetEditChild(0)->ChangeFormat()->m_logFont.lfHeight = -600;
    Fill(*presub, 0, u"n");
    Fill(*presub, 1, u"X");
    auto math = MakeFormula(presub);
    Lay(device, *math, 0, 0);
    const CEditLine& pre = *presub->ArgumentLine(0);
    const CEditLine& base = *presub->ArgumentLine(1);
    EXPECT_GE(pre.BoxRect().top, presub->BoxRect().top);
    EXPECT_EQ(pre.BoxRect().bottom, base.BoxRect().bottom);
    EXPECT_EQ(presub->m_nHeight, pre.m_nHeight);
}

TEST(Prescripts, CombinationNotation)
{
    LayoutDevice device;
    auto* comb = new CEditOPresubSub;
    comb->ChangeFormat()->m_logFont.lfHeight = kSize;
    comb->m_letter.SetCharCode(u'C');
    comb->m_letter.ChangeFormat()->m_logFont = comb->Format().m_logFont;
    comb->m_letter.ChangeFormat()->m_logFont.lfItalic = 0;
    comb->CreateDefaultLines();
    Fill(*comb, 0, u"5");
    Fill(*comb, 1, u"2");
    auto math = MakeFormula(comb);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(comb->m_nWidth, kScriptHalf + kHalf + kScriptHalf);
    EXPECT_EQ(comb->m_nHeight, kCell);
    EXPECT_EQ(comb->m_letter.HitRect().left, comb->BoxRect().left + kScriptHalf);
    EXPECT_EQ(comb->GetEditChild(0)->HitRect().bottom, comb->m_letter.HitRect().bottom);
    EXPECT_EQ(comb->GetEditChild(2)->HitRect().left, comb->BoxRect().left + kScriptHalf + kHalf);
    int side = 0;
    EXPECT_EQ(comb->HitTest(comb->m_letter.HitRect().left + 20, comb->m_letter.HitRect().top + 5, side), nullptr);
    int texts = 0;
    for (const RecordedDrawCall& call : device.Draw(*comb))
        texts += call.op == "TextOut" ? 1 : 0;
    EXPECT_EQ(texts, 3);

    comb->ChangeFormat()->m_logFont.lfHeight = -423;
    comb->SetFontSizeAll(nullptr);
    EXPECT_EQ(comb->m_letter.Format().m_logFont.lfHeight, -423);
    EXPECT_EQ(comb->GetEditChild(0)->Format().m_logFont.lfHeight, -241);

    CEditOPresubSub loaded;
    Load(loaded, Store(*comb));
    EXPECT_EQ(loaded.m_letter.GetText(), CStringW(u"C"));
    EXPECT_EQ(loaded.GetChildCount(), 4);
}

} // namespace prescripts_tests
