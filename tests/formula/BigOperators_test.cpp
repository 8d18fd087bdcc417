// Summation and integral signs, with limits to the right and in display
// form, on the recording device.
#include "FormulaTestSupport.h"

#include "formula/BigOperators.h"
#include "formula/CEditSigmaLimits.h"
#include "model/CDrawingResources.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace big_operators_tests {

using namespace formula_test;

namespace {

// The recording device at the doubled size of 10.5 pt (lfHeight -742).
constexpr LONG kSignEm = 742;
constexpr LONG kSignCell = 816;     // em + em / 10
constexpr LONG kSignAscent = 653;   // cell - cell / 5
constexpr LONG kSignDescent = 163;
constexpr LONG kSignLeading = 74;
constexpr LONG kSignHalf = 371;     // average width
constexpr LONG kScriptHalf = 106;

struct BigOperators : ::testing::Test {
    edit_test::InstalledFonts fonts;
    LayoutDevice device;

    // A formula holding construct followed by "x" at 10.5 pt.
    std::unique_ptr<CEditMath> Formula(CEditNode* construct)
    {
        auto math = MakeFormula(construct);
        Fill(*math, 0, u"x");
        return math;
    }
};

} // namespace

TEST_F(BigOperators, SigmaLeafIsTwiceItsSummandWithoutABaseline)
{
    auto* sigma = new CEditSigma;
    auto math = Formula(sigma);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(sigma->Format().m_logFont.lfHeight, kSize);
    EXPECT_EQ(sigma->m_textMetric->tmHeight, kSignCell);
    const LONG trim = (((2 * kSignHalf - kSignHalf) / 2) * 2) / 3;
    EXPECT_EQ(sigma->m_nTrim, trim);
    EXPECT_EQ(sigma->m_nWidth, 2 * kSignHalf - trim);
    EXPECT_EQ(sigma->m_nAscent, 0);
    EXPECT_EQ(sigma->m_nCentre, kSignCell / 2);
    EXPECT_EQ(std::string(sigma->Format().m_logFont.lfFaceName), std::string("ＭＳ Ｐ明朝"));
    // Centred on the line's axis.
    const CEditLine& line = *math->ArgumentLine(0);
    EXPECT_EQ(sigma->BoxRect().top + sigma->m_nCentre, math->BoxRect().top + line.m_nCentre);
    const auto calls = device.Draw(*math);
    ASSERT_GE(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, "TextOut");
    EXPECT_EQ(calls[0].state.font.lfHeight, -kSignEm);
    EXPECT_EQ(calls[0].points.at(0).x, sigma->BoxRect().left - trim);
    EXPECT_EQ(calls[0].state.textAlign, static_cast<UINT>(TA_LEFT | TA_TOP));
}

TEST(BigOperatorTrim, TrimIsTwoThirdsOfHalfTheNarrowedWidth)
{
    EXPECT_EQ(BigOperatorSign::TrimOf(700 - 300), 133);
    EXPECT_EQ(BigOperatorSign::TrimOf(701 - 300), 133);
    EXPECT_EQ(BigOperatorSign::TrimOf(699 - 300), 132);
}

TEST_F(BigOperators, IntegralLeafDrawsTheExternalCharacter)
{
    auto* integral = new CEditIntegral;
    auto math = Formula(integral);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(integral->GetText(), CStringW(u"\u222b"));
    EXPECT_EQ(integral->m_sign.m_char.GetText(), CStringW(u"\uff66"));
    EXPECT_EQ(integral->m_nHeight, kSignCell - kSignLeading);
    EXPECT_EQ(integral->m_nWidth, kSignHalf); // a half-width code
    EXPECT_EQ(integral->m_nAscent, 0);
    const auto calls = device.Draw(*integral);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, u"\uff66");
    EXPECT_EQ(std::string(calls[0].state.font.lfFaceName), std::string("Korvane Gaiji"));
}

TEST_F(BigOperators, SumWithLimitsToTheRight)
{
    auto* sum = MakeConstruct<CEditSigmaSubsup>();
    Fill(*sum, 0, u"n");
    Fill(*sum, 1, u"k=1");
    auto math = Formula(sum);
    Lay(device, *math, 0, 0);
    const BigOperatorSign& g = sum->m_sign;
    EXPECT_EQ(g.m_char.Format().m_logFont.lfHeight, -kSignEm);
    EXPECT_EQ(g.m_nWidth, 2 * kSignHalf - kSignHalf);
    EXPECT_EQ(g.m_nHeight, kSignCell - kSignDescent - kSignLeading);
    EXPECT_EQ(g.m_nTrim, ((g.m_nWidth / 2) * 2) / 3);
    const LONG x = sum->BoxRect().left;
    EXPECT_EQ(sum->GetEditChild(0)->HitRect().left, x + g.m_nWidth);
    EXPECT_EQ(sum->GetEditChild(2)->HitRect().left, x + g.m_nWidth);
    const CEditLine& upper = *sum->ArgumentLine(0);
    EXPECT_EQ(sum->m_nCentre, g.m_nCentre + upper.m_nCentre / 2);
    // The lower limit's baseline on the sign's bottom edge.
    const auto* k = static_cast<const CEditChar*>(sum->GetEditChild(2));
    EXPECT_EQ(k->TextOrigin().y, g.m_char.HitRect().top + g.m_nHeight);
    const auto calls = device.Draw(*sum);
    ASSERT_FALSE(calls.empty());
    bool signDrawn = false;
    for (const RecordedDrawCall& call : calls) {
        if (call.op == "TextOut" && call.text == u"\u03a3") {
            signDrawn = true;
            EXPECT_EQ(call.points.at(0).x, x - g.m_nTrim);
        }
    }
    EXPECT_TRUE(signDrawn);
}

TEST_F(BigOperators, IntegralLimitsAndTheUpperLimitInsideTheBox)
{
    auto* integral = MakeConstruct<CEditIntegralSubsup>();
    Fill(*integral, 0, u"b");
    Fill(*integral, 1, u"a");
    auto math = Formula(integral);
    Lay(device, *math, 0, 0);
    const LONG gw = integral->m_sign.m_nWidth;
    const LONG x = integral->BoxRect().left;
    EXPECT_EQ(gw, kSignHalf);
    EXPECT_EQ(integral->GetEditChild(0)->HitRect().left, x + gw + gw / 8);
    EXPECT_EQ(integral->GetEditChild(2)->HitRect().left, x + (5 * gw) / 8);
    EXPECT_EQ(integral->m_nWidth, gw + std::max(gw / 8 + kScriptHalf, kScriptHalf - gw / 8));
    EXPECT_LE(integral->GetEditChild(0)->HitRect().right, integral->BoxRect().right);
    EXPECT_EQ(integral->m_nCentre, integral->m_sign.m_nCentre + integral->ArgumentLine(0)->m_nCentre);
}

TEST_F(BigOperators, ConstructTakesTheSizeOfWhatFollowsIt)
{
    auto* sum = MakeConstruct<CEditSigmaSub>();
    auto math = Formula(sum);
    math->GetEditChild(1)->ChangeFormat()->m_logFont.lfHeight = -494;
    Lay(device, *math, 0, 0);
    EXPECT_EQ(sum->Format().m_logFont.lfHeight, -494);
    EXPECT_EQ(sum->m_sign.m_char.Format().m_logFont.lfHeight, -988);
    // The limit keeps the size it was given.
    EXPECT_EQ(sum->GetEditChild(0)->Format().m_logFont.lfHeight, -212);
}

TEST_F(BigOperators, MarkersOfEmptyLimitsAreNeverPrinted)
{
    InitDrawingResources();
    for (BOOL printing : {FALSE, TRUE}) {
        LayoutDevice local;
        local.device = edit_test::RecordingDC(printing);
        auto* sum = MakeConstruct<CEditSigmaSub>();
        auto math = Formula(sum);
        Lay(local, *math, 0, 0);
        EXPECT_EQ(Count(local.Draw(*sum), "Rectangle"), printing ? 0 : 1);
    }
}

TEST_F(BigOperators, DisplaySumCentresSignAndLimitsInAColumn)
{
    auto* sum = MakeConstruct<CEditSigmaUnderover>();
    Fill(*sum, 0, u"abcdefgh");
    Fill(*sum, 1, u"\u2192");
    auto math = Formula(sum);
    Lay(device, *math, 0, 0);
    const BigOperatorSign& g = sum->m_sign;
    const LONG column = 8 * kScriptHalf;
    EXPECT_EQ(sum->m_nColumnWidth, column);
    EXPECT_EQ(sum->m_nWidth, column + g.m_nTrim);
    EXPECT_EQ(g.m_char.HitRect().left, sum->BoxRect().left + (column - g.m_nWidth) / 2);
    ASSERT_TRUE(sum->m_bLowerStretched);
    const CEditNode* arrow = sum->GetEditChild(9);
    EXPECT_EQ(arrow->m_nWidth, g.m_nWidth);
    EXPECT_EQ(arrow->HitRect().top, g.m_char.HitRect().top + g.m_nHeight);
    EXPECT_EQ(sum->m_nAscent, 0);
    const auto calls = device.Draw(*sum);
    EXPECT_EQ(Count(calls, "Polygon"), 1);
    EXPECT_EQ(Count(calls, "TextOut"), 9); // the sign and the upper limit
}

TEST_F(BigOperators, ArchivesKeepTheSignAndRefuseOtherFontCounts)
{
    auto* sum = MakeConstruct<CEditSigmaUnderover>();
    sum->m_sign.m_nTrim = 77;
    sum->m_nColumnWidth = 555;
    sum->m_bLowerStretched = 1;
    auto bytes = Store(*sum);
    CEditSigmaUnderover loaded;
    Load(loaded, bytes);
    EXPECT_EQ(loaded.m_sign.m_nTrim, 77);
    EXPECT_EQ(loaded.m_nColumnWidth, 555);
    EXPECT_EQ(loaded.m_bLowerStretched, 1);
    EXPECT_EQ(loaded.m_sign.m_char.GetText(), CStringW(u"\u03a3"));
    EXPECT_EQ(std::memcmp(&loaded.m_sign.m_font, &sum->m_sign.m_font, sizeof(LOGFONTA)), 0);
    // The font count follows the two flags.
    std::vector<BYTE> damaged = bytes;
    const LONG bad = 64;
    std::memcpy(damaged.data() + 8, &bad, 4);
    CEditSigmaUnderover refused;
    EXPECT_THROW(Load(refused, damaged), CArchiveException);
    EXPECT_EQ(refused.m_nColumnWidth, 0);
    EXPECT_EQ(refused.GetChildCount(), 0);
    delete sum;

    CEditIntegralSub integral;
    integral.ChangeFormat()->m_logFont.lfHeight = kSize;
    integral.CreateDefaultLines();
    CEditIntegralSub loadedIntegral;
    Load(loadedIntegral, Store(integral));
    EXPECT_EQ(loadedIntegral.m_sign.m_char.GetText(), CStringW(u"\uff66"));
    EXPECT_EQ(loadedIntegral.GetChildCount(), 1);
}

} // namespace big_operators_tests
