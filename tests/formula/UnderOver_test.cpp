// Under and over scripts with stretched characters.
#include "FormulaTestSupport.h"

#include "formula/CEditUnderOver.h"
#include "model/CDrawingResources.h"

#include <gtest/gtest.h>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace under_over_tests {

using namespace formula_test;

namespace {

constexpr LONG kScriptCell = 233;
constexpr LONG kScriptHalf = 106;

} // namespace

TEST(UnderOver, ArrowOverAThreeLetterBase)
{
    LayoutDevice device;
    auto* over = MakeConstruct<CEditOver>();
    Fill(*over, 0, u"\u2192");
    Fill(*over, 1, u"abc");
    auto math = MakeFormula(over);
    Lay(device, *math, 0, 0);
    ASSERT_TRUE(over->m_bOverStretched);
    const CEditNode* arrow = over->GetEditChild(0);
    EXPECT_EQ(arrow->m_nWidth, 3 * kHalf);
    EXPECT_EQ(arrow->m_nHeight, kScriptCell / 4);
    EXPECT_EQ(over->ArgumentLine(0)->m_nHeight, kScriptCell / 4);
    EXPECT_EQ(over->m_nAscent, kScriptCell / 4 + kAscent);
    EXPECT_EQ(over->m_nWidth, 3 * kHalf);
    const auto calls = device.Draw(*over);
    EXPECT_EQ(Count(calls, "Polygon"), 1);
    EXPECT_EQ(Count(calls, "TextOut"), 3); // the base only
    // Laid out again from scratch the arrow is no smaller.
    math->SetDirtyAll(TRUE);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(arrow->m_nHeight, kScriptCell / 4);
    over->GetEditChild(2)->SetFontSize(SIZE{0, 371}, nullptr);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(arrow->m_nHeight, kScriptCell / 4);
}

TEST(UnderOver, TwoNodesOrTheReactionArrowAloneInAPlainScriptAreText)
{
    LayoutDevice device;
    auto* over = MakeConstruct<CEditOver>();
    Fill(*over, 0, u"\u2192a");
    Fill(*over, 1, u"x");
    auto* under = MakeConstruct<CEditUnder>();
    Fill(*under, 0, u"x");
    Fill(*under, 1, u"\u21c4");
    auto math = MakeFormula(over);
    math->InsertChildAt(1, under);
    Lay(device, *math, 0, 0);
    EXPECT_FALSE(over->m_bOverStretched);
    EXPECT_FALSE(under->m_bUnderStretched);
    EXPECT_EQ(Count(device.Draw(*over), "TextOut"), 3);
    EXPECT_EQ(Count(device.Draw(*under), "TextOut"), 2);
}

TEST(UnderOver, ReactionArrowBaseReachesPastTheScripts)
{
    LayoutDevice device;
    auto* both = MakeConstruct<CEditUnderover>();
    Fill(*both, 0, u"abcd");
    Fill(*both, 1, u"\u21c4");
    Fill(*both, 2, u"ab");
    auto math = MakeFormula(both);
    Lay(device, *math, 0, 0);
    ASSERT_TRUE(both->m_bBaseStretched);
    EXPECT_EQ(both->ArgumentLine(1)->m_nWidth, 4 * kScriptHalf + 500);
    EXPECT_EQ(both->m_nWidth, 4 * kScriptHalf + 500);
    const auto calls = device.Draw(*both);
    EXPECT_EQ(Count(calls, "Polygon"), 2); // two stacked arrows
    EXPECT_EQ(Count(calls, "TextOut"), 6);
    // The scripts are centred on the arrow.
    EXPECT_EQ(both->GetEditChild(0)->HitRect().left, both->BoxRect().left + 250);
}

TEST(UnderOver, UnderSitsOnTheCentreLineAndOverOnTheBaseline)
{
    LayoutDevice device;
    auto* under = MakeConstruct<CEditUnder>();
    Fill(*under, 0, u"x");
    Fill(*under, 1, u"\ufe38");
    auto* over = MakeConstruct<CEditOver>();
    Fill(*over, 0, u"\ufe36");
    Fill(*over, 1, u"y");
    auto math = MakeFormula(under);
    math->InsertChildAt(1, over);
    Fill(*math, 0, u"z");
    math->GetEditChild(2)->ChangeFormat()->m_logFont.lfHeight = -700; // a taller neighbour
    Lay(device, *math, 0, 0);
    const CEditLine& line = *math->ArgumentLine(0);
    const LONG lineTop = math->BoxRect().top;
    EXPECT_EQ(under->GetEditChild(0)->HitRect().top + kCell / 2, lineTop + line.m_nCentre);
    const auto* y = static_cast<const CEditChar*>(over->GetEditChild(2));
    EXPECT_EQ(y->TextOrigin().y, lineTop + line.m_nAscent);
    // The upside-down arc is drawn, the brace as a brace.
    EXPECT_EQ(Count(device.Draw(*over), "Arc"), 1);
    EXPECT_EQ(Count(device.Draw(*under), "Arc"), 4);
}

TEST(UnderOver, EmptyScriptsShowMarkersOnScreenOnly)
{
    InitDrawingResources();
    for (BOOL printing : {FALSE, TRUE}) {
        LayoutDevice device;
        device.device = edit_test::RecordingDC(printing);
        auto* both = MakeConstruct<CEditUnderover>();
        Fill(*both, 1, u"x");
        auto math = MakeFormula(both);
        Lay(device, *math, 0, 0);
        EXPECT_EQ(Count(device.Draw(*both), "Rectangle"), printing ? 0 : 2);
    }
}

TEST(UnderOver, FlagsTravelInTheArchive)
{
    CEditUnderover both;
    both.m_bOverStretched = 1;
    both.m_bUnderStretched = 1;
    CEditUnderover loaded;
    Load(loaded, Store(both));
    EXPECT_EQ(loaded.m_bOverStretched, 1);
    EXPECT_EQ(loaded.m_bBaseStretched, 0);
    EXPECT_EQ(loaded.m_bUnderStretched, 1);
}

} // namespace under_over_tests
