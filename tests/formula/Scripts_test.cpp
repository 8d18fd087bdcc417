// Sub- and superscripts on the recording device.
#include "FormulaTestSupport.h"

#include "formula/CEditFenced.h"
#include "formula/CEditScripts.h"
#include "model/CDrawingResources.h"

#include <gtest/gtest.h>

using namespace formula_test;

namespace {

// Metrics of the recording device at the script size of 10.5 pt (-212).
constexpr LONG kScriptCell = 233;
constexpr LONG kScriptAscent = 187;
constexpr LONG kScriptCentre = 116;
constexpr LONG kScriptHalf = 106;

template <typename Construct>
Construct* Scripted(std::u16string_view base, std::u16string_view first, std::u16string_view second = {})
{
    auto* construct = MakeConstruct<Construct>();
    Fill(*construct, 0, base);
    Fill(*construct, 1, first);
    if (!second.empty())
        Fill(*construct, 2, second);
    return construct;
}

} // namespace

TEST(Scripts, ScriptLinesTakeTheScriptSize)
{
    auto* subsup = MakeConstruct<CEditSubsup>();
    EXPECT_EQ(subsup->GetEditChild(0)->Format().m_logFont.lfHeight, kSize);
    EXPECT_EQ(subsup->GetEditChild(1)->Format().m_logFont.lfHeight, -212);
    EXPECT_EQ(subsup->GetEditChild(2)->Format().m_logFont.lfHeight, -212);
    Fill(*subsup, 1, u"2");
    subsup->GetEditChild(1)->ChangeFormat()->m_logFont.lfHeight = -400;
    subsup->SetFontSizeAll(nullptr);
    EXPECT_EQ(subsup->GetEditChild(1)->Format().m_logFont.lfHeight, -212);
    delete subsup;
}

TEST(Scripts, SuperscriptOverAnOrdinaryBase)
{
    LayoutDevice device;
    auto* super = Scripted<CEditSuper>(u"x", u"2");
    auto math = MakeFormula(super);
    Lay(device, *math, 0, 0);
    const LONG r = kScriptCell / 10;
    EXPECT_EQ(super->m_nWidth, kHalf + kScriptHalf);
    EXPECT_EQ(super->m_nHeight, kCell + r);
    EXPECT_EQ(super->m_nAscent, kAscent + r);
    EXPECT_EQ(super->m_nCentre, kCell / 2 + r);
    EXPECT_EQ(super->GetEditChild(0)->HitRect().top, super->BoxRect().top + r);
    EXPECT_EQ(super->GetEditChild(2)->HitRect().top, super->BoxRect().top);
    EXPECT_EQ(super->GetEditChild(2)->HitRect().left, super->BoxRect().left + kHalf);
}

TEST(Scripts, RaiseOverABaseWithLittleAscentAndATallSuperscript)
{
    LayoutDevice device;
    auto* super = MakeConstruct<CEditSuper>(-212);
    super->GetEditChild(1)->ChangeFormat()->m_logFont.lfHeight = kSize; // a full-size superscript
    Fill(*super, 0, u"x");
    Fill(*super, 1, u"2");
    auto math = MakeFormula(super);
    Lay(device, *math, 0, 0);
    const LONG r = kCell / 2 - kCell / 10; // c(P) - h(P) / 10
    EXPECT_EQ(super->m_nAscent, kScriptAscent + r);
    // The superscript is taller than the raised base: the box reaches down to it.
    EXPECT_EQ(super->m_nHeight, kCell);
    EXPECT_EQ(super->GetEditChild(2)->HitRect().bottom, super->BoxRect().bottom);
}

TEST(Scripts, ItalicOverhangMovesASuperscriptButNotASubscript)
{
    LayoutDevice device;
    for (bool superscript : {true, false}) {
        CEditMathContainer* construct = superscript ? static_cast<CEditMathContainer*>(MakeConstruct<CEditSuper>(-160))
                                                    : MakeConstruct<CEditSub>(-160);
        Fill(*construct, 0, u"f");
        Fill(*construct, 1, u"2");
        CEditNode* f = construct->GetEditChild(0);
        f->ChangeFormat()->m_logFont.lfItalic = 1;
        f->ChangeFormat()->m_logFont.lfPitchAndFamily = VARIABLE_PITCH;
        auto math = MakeFormula(construct);
        Lay(device, *math, 0, 0);
        EXPECT_EQ(f->RightOverhang(), 20);
        const LONG scriptLeft = construct->GetEditChild(2)->HitRect().left - construct->BoxRect().left;
        EXPECT_EQ(scriptLeft, superscript ? 80 + 50 : 80) << superscript;
    }
}

TEST(Scripts, SubscriptSitsFlushOrHangsOnTheBaseBottom)
{
    LayoutDevice device;
    auto* sub = Scripted<CEditSub>(u"a", u"n");
    auto math = MakeFormula(sub);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(sub->m_nHeight, kCell);
    EXPECT_EQ(sub->m_nAscent, kAscent);
    EXPECT_EQ(sub->GetEditChild(2)->HitRect().bottom, sub->BoxRect().top + kCell);

    // A subscript taller than the base's ascent hangs by its baseline.
    auto* hanging = MakeConstruct<CEditSub>(-212);
    hanging->GetEditChild(1)->ChangeFormat()->m_logFont.lfHeight = -260;
    Fill(*hanging, 0, u"a");
    Fill(*hanging, 1, u"n");
    auto formula = MakeFormula(hanging);
    Lay(device, *formula, 0, 0);
    const TEXTMETRICA big = RecordingDCBackend::MetricsFor(hanging->GetEditChild(2)->Format().m_logFont, 2540);
    EXPECT_EQ(hanging->m_nHeight, kScriptCell + big.tmHeight - big.tmAscent);
    const CEditNode* n = hanging->GetEditChild(2);
    EXPECT_EQ(static_cast<const CEditChar*>(n)->TextOrigin().y, hanging->BoxRect().top + kScriptCell);
}

TEST(Scripts, ASubscriptTallerThanTheWholeBaseStaysInsideTheBox)
{
    LayoutDevice device;
    auto* sub = MakeConstruct<CEditSub>(-212);
    sub->GetEditChild(1)->ChangeFormat()->m_logFont.lfHeight = -600;
    Fill(*sub, 0, u"a");
    Fill(*sub, 1, u"n");
    auto math = MakeFormula(sub);
    Lay(device, *math, 0, 0);
    const CEditNode* n = sub->GetEditChild(2);
    EXPECT_GE(n->HitRect().top, sub->BoxRect().top);
    EXPECT_LE(n->HitRect().bottom, sub->BoxRect().bottom);
    const CEditNode* a = sub->GetEditChild(0);
    EXPECT_EQ(sub->m_nAscent, a->HitRect().top - sub->BoxRect().top + kScriptAscent);
}

TEST(Scripts, SubsupSitsOnTheBaselineWithBothScriptsAtTheBaseAdvance)
{
    LayoutDevice device;
    auto* subsup = Scripted<CEditSubsup>(u"x", u"2", u"n");
    auto math = MakeFormula(subsup);
    Fill(*math, 0, u"y");
    math->GetEditChild(1)->ChangeFormat()->m_logFont.lfHeight = -600; // a taller neighbour
    Lay(device, *math, 0, 0);
    const LONG r = kScriptCell / 10;
    EXPECT_EQ(subsup->m_nWidth, kHalf + kScriptHalf);
    EXPECT_EQ(subsup->m_nHeight, kCell + r);
    const auto* x = static_cast<const CEditChar*>(subsup->GetEditChild(0));
    const auto* y = static_cast<const CEditChar*>(math->GetEditChild(1));
    EXPECT_EQ(x->TextOrigin().y, y->TextOrigin().y);
    // The subscript's bottom is flush with the base's bottom, counted from the base.
    EXPECT_EQ(subsup->GetEditChild(4)->HitRect().bottom, x->HitRect().top + kCell);
    EXPECT_EQ(subsup->GetEditChild(4)->HitRect().left, subsup->BoxRect().left + kHalf);
}

TEST(Scripts, SubsupStretchesAFenceAtTheStartOfItsBase)
{
    LayoutDevice device;
    auto* fence = MakeConstruct<CEditFenced>(-212);
    Fill(*fence, 0, u"x");
    auto* subsup = MakeConstruct<CEditSubsup>(-212);
    subsup->InsertChildAt(0, fence);
    subsup->GetEditChild(2)->ChangeFormat()->m_logFont.lfHeight = kSize;
    subsup->GetEditChild(3)->ChangeFormat()->m_logFont.lfHeight = kSize;
    Fill(*subsup, 1, u"2");
    Fill(*subsup, 2, u"n");
    auto math = MakeFormula(subsup);
    Lay(device, *math, 0, 0);
    const LONG v = 2 * kCell - kScriptCell;
    EXPECT_EQ(fence->m_nHeight, kScriptCell + v);
    EXPECT_EQ(subsup->GetEditChild(2)->HitRect().left, subsup->BoxRect().left + fence->m_nWidth);
    // Laid out again the fence keeps the same stretch, and again after a full layout.
    Lay(device, *math, 0, 0);
    EXPECT_EQ(fence->m_nHeight, kScriptCell + v);
    math->SetDirtyAll(TRUE);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(fence->m_nHeight, kScriptCell + v);
    // Smaller scripts take the stretch back.
    subsup->GetEditChild(2)->SetFontSize(SIZE{0, 212}, nullptr);
    subsup->GetEditChild(3)->SetFontSize(SIZE{0, 212}, nullptr);
    subsup->GetEditChild(4)->SetFontSize(SIZE{0, 212}, nullptr);
    subsup->GetEditChild(5)->SetFontSize(SIZE{0, 212}, nullptr);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(fence->m_nHeight, kScriptCell + (2 * kScriptCell - kScriptCell));
}

TEST(Scripts, EmptyScriptsShowMarkersOnScreenOnly)
{
    InitDrawingResources();
    for (BOOL printing : {FALSE, TRUE}) {
        LayoutDevice device;
        device.device = edit_test::RecordingDC(printing);
        auto* sub = Scripted<CEditSub>(u"a", u"");
        auto math = MakeFormula(sub);
        Lay(device, *math, 0, 0);
        int markers = 0;
        for (const RecordedDrawCall& call : device.Draw(*sub))
            markers += call.op == "Rectangle" ? 1 : 0;
        EXPECT_EQ(markers, printing ? 0 : 1) << printing;
    }
}
