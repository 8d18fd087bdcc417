// Layout and drawing of the formula root and the constructs on the
// recording device.
#include "FormulaTestSupport.h"

#include "formula/CEditFenced.h"
#include "formula/CEditFrac.h"
#include "formula/CEditLongdiv.h"
#include "formula/CEditMatrix.h"
#include "formula/CEditRoots.h"
#include "model/CDrawingResources.h"
#include "model/ProgramFlags.h"

#include <gtest/gtest.h>

using namespace formula_test;

namespace {

std::vector<RecordedDrawCall> Lines(const std::vector<RecordedDrawCall>& calls)
{
    std::vector<RecordedDrawCall> lines;
    for (const RecordedDrawCall& call : calls) {
        if (call.op == "Line")
            lines.push_back(call);
    }
    return lines;
}

// Green marker rectangles among the calls.
int MarkerCount(const std::vector<RecordedDrawCall>& calls)
{
    int n = 0;
    for (const RecordedDrawCall& call : calls) {
        if (call.op == "Rectangle" && call.brush.lbColor == CEditMathContainer::kMarkerColor)
            ++n;
    }
    return n;
}

} // namespace

TEST(FormulaRoot, OperatorCellIsWiderAndItsGlyphCentred)
{
    LayoutDevice device;
    auto math = MakeFormula();
    Fill(*math, 0, u"x=1");
    Lay(device, *math);
    EXPECT_EQ(math->GetEditChild(0)->m_nWidth, kHalf);
    EXPECT_EQ(math->GetEditChild(1)->m_nWidth, kHalf + 100);
    EXPECT_EQ(math->GetEditChild(3)->m_nWidth, 0); // line end after text
    EXPECT_EQ(math->m_nWidth, 3 * kHalf + 100);
    EXPECT_EQ(math->ArgumentLine(0)->m_nMaxFontHeight, 371);
    const auto calls = device.Draw(*math);
    std::vector<LONG> xs;
    for (const RecordedDrawCall& call : calls) {
        if (call.op == "TextOut")
            xs.push_back(call.points.at(0).x);
    }
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_EQ(xs[1], 1000 + kHalf + 50);
    EXPECT_EQ(xs[2], 1000 + 2 * kHalf + 100);
}

TEST(FormulaRoot, EmptyFormulaIsOneAverageCharacterWithAMarkerOnScreenOnly)
{
    InitDrawingResources();
    LayoutDevice device;
    auto math = MakeFormula();
    Lay(device, *math);
    EXPECT_EQ(math->GetChildCount(), 1);
    EXPECT_EQ(math->m_nWidth, kHalf);
    EXPECT_EQ(MarkerCount(device.Draw(*math)), 1);

    LayoutDevice printer;
    printer.device = edit_test::RecordingDC(TRUE);
    Lay(printer, *math);
    EXPECT_EQ(MarkerCount(printer.Draw(*math)), 0);
}

TEST(FormulaRoot, SitsOnTheEnclosingBaselineAndNeverBreaksAtTheWidth)
{
    LayoutDevice device;
    auto math = MakeFormula();
    Fill(*math, 0, u"abcdefgh");
    device.Measure(*math, 200); // far narrower than the formula
    EXPECT_EQ(math->LineCount(), 1);
    EXPECT_EQ(math->m_nWidth, 8 * kHalf);
    CEditLayoutParams record;
    record.m_nPenX = 0;
    record.m_nLineTop = 100;
    record.m_nLineAscent = 500;
    record.m_nLineCentre = 300;
    math->Place(&record, FALSE);
    EXPECT_EQ(math->BoxRect().top, 100 + 500 - kAscent);
    EXPECT_EQ(static_cast<CEditChar*>(math->GetEditChild(0))->TextOrigin().y, 600);
}

TEST(Fraction, TenAndAHalfPointOneOverTwo)
{
    LayoutDevice device;
    auto* frac = MakeConstruct<CEditFrac>();
    Fill(*frac, 0, u"1");
    Fill(*frac, 1, u"2");
    auto math = MakeFormula(frac);
    Lay(device, *math, 0, 0);
    ASSERT_TRUE(frac->IsShaped());
    EXPECT_EQ(frac->m_nWidth, kHalf + 371);
    EXPECT_EQ(frac->m_nHeight, 2 * kCell + 53);
    EXPECT_EQ(frac->m_nCentre, kCell + 18);
    EXPECT_EQ(frac->m_nAscent, kCell + (kAscent - kCell / 2) + 18);
    const LONG left = frac->BoxRect().left;
    const LONG top = frac->BoxRect().top;
    // The bar overhangs each digit by 185.
    EXPECT_EQ(frac->GetEditChild(0)->BoxRect().left, left + 185);
    EXPECT_EQ(frac->GetEditChild(2)->BoxRect().top, top + kCell + 53);
    const auto lines = Lines(device.Draw(*math));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points.at(0), (POINT{left, top + kCell + 18}));
    EXPECT_EQ(lines[0].points.at(1), (POINT{left + kHalf + 371, top + kCell + 18}));
    EXPECT_EQ(lines[0].state.pen.lopnWidth.x, 17);
}

TEST(Fraction, MarginShrinksWithTheFontAndBevelledHasNone)
{
    LayoutDevice device;
    auto* small = MakeConstruct<CEditFrac>(-318);
    Fill(*small, 0, u"1");
    Fill(*small, 1, u"2");
    auto math = MakeFormula(small);
    Lay(device, *math);
    EXPECT_EQ(small->m_nWidth, 318 / 2 + 318 / 2); // digit 159 + margin 159

    auto* bevelled = MakeConstruct<CEditFrac>();
    bevelled->m_bBevelled = 1;
    Fill(*bevelled, 0, u"1");
    Fill(*bevelled, 1, u"2");
    auto formula = MakeFormula(bevelled);
    Lay(device, *formula, 0, 0);
    EXPECT_EQ(bevelled->m_nWidth, 2 * kHalf);
    EXPECT_EQ(bevelled->m_nHeight, 2 * kCell);
    const CEditNode* denominator = bevelled->GetEditChild(2);
    EXPECT_EQ(denominator->HitRect().left, bevelled->BoxRect().left + kHalf);
    EXPECT_EQ(bevelled->m_ptStrokeStart, (POINT{bevelled->BoxRect().left + 2 * kHalf, bevelled->BoxRect().top}));
    EXPECT_EQ(bevelled->m_ptStrokeEnd, (POINT{bevelled->BoxRect().left, bevelled->BoxRect().top + 2 * kCell}));
}

TEST(Fraction, EmptyNumeratorShowsOneMarkerAndNothingInAHiddenNote)
{
    InitDrawingResources();
    LayoutDevice device;
    auto* frac = MakeConstruct<CEditFrac>();
    Fill(*frac, 1, u"2");
    auto math = MakeFormula(frac);
    Lay(device, *math);
    EXPECT_EQ(MarkerCount(device.Draw(*frac)), 1);

    auto note = std::make_unique<CEditMathContainer>(kKindEditMathCyukai);
    auto* inNote = MakeConstruct<CEditFrac>();
    note->AppendChild(inNote);
    Lay(device, *note);
    SetNoteDisplay(FALSE);
    const auto hidden = device.Draw(*inNote);
    SetNoteDisplay(TRUE);
    EXPECT_EQ(Count(hidden, "Line"), 0);
    EXPECT_EQ(MarkerCount(hidden), 0);
    const auto shown = device.Draw(*inNote);
    EXPECT_EQ(Count(shown, "Line"), 1);
    EXPECT_EQ(MarkerCount(shown), 2);
}

TEST(Roots, SquareRootGeometry)
{
    LayoutDevice device;
    auto* sqrt = MakeConstruct<CEditSqrt>();
    Fill(*sqrt, 0, u"x");
    auto math = MakeFormula(sqrt);
    Lay(device, *math, 0, 0);
    const LONG rh = kCell + 53;
    EXPECT_EQ(sqrt->m_nWidth, rh / 2 + kHalf);
    EXPECT_EQ(sqrt->m_nHeight, rh + 18);
    const LONG x = sqrt->BoxRect().left;
    const LONG yTop = sqrt->BoxRect().top + 18;
    const LONG h = rh - 18;
    EXPECT_EQ(sqrt->m_radical[0], (POINT{x, yTop + h * 4 / 5}));
    EXPECT_EQ(sqrt->m_radical[3], (POINT{x + rh / 2, yTop}));
    EXPECT_EQ(sqrt->m_radical[4], (POINT{x + rh / 2 + kHalf, yTop}));
    EXPECT_EQ(sqrt->GetEditChild(0)->BoxRect().left, x + rh / 2);
    const auto calls = device.Draw(*math);
    ASSERT_EQ(Count(calls, "Polyline"), 1);
}

TEST(Roots, SquareRootCoversAnItalicOverhang)
{
    LayoutDevice device;
    auto* sqrt = MakeConstruct<CEditSqrt>();
    Fill(*sqrt, 0, u"f");
    auto* f = static_cast<CEditMathChar*>(sqrt->GetEditChild(0));
    f->ChangeFormat()->m_logFont.lfItalic = 1;
    f->ChangeFormat()->m_logFont.lfPitchAndFamily = VARIABLE_PITCH;
    auto math = MakeFormula(sqrt);
    Lay(device, *math);
    EXPECT_EQ(f->RightOverhang(), 371 / 8);
    EXPECT_EQ(sqrt->m_nWidth, (kCell + 53) / 2 + kHalf + 371 / 8);
}

TEST(Roots, NthRootIndexExcessAndHeight)
{
    LayoutDevice device;
    auto* root = MakeConstruct<CEditRoot>();
    EXPECT_EQ(root->GetEditChild(0)->Format().m_logFont.lfHeight, -212);
    Fill(*root, 0, u"abc");
    Fill(*root, 1, u"x");
    auto math = MakeFormula(root);
    Lay(device, *math, 0, 0);
    const LONG rh = kCell + 53;
    const LONG indexWidth = 3 * (212 / 2);
    const LONG excess = indexWidth - rh / 3;
    ASSERT_GT(excess, 0);
    EXPECT_EQ(root->m_nWidth, kHalf + rh / 2 + excess);
    EXPECT_EQ(root->m_radical[0].x, root->BoxRect().left + excess);
    EXPECT_EQ(root->GetEditChild(4)->BoxRect().left, root->BoxRect().left + rh / 2 + excess);
}

TEST(LongDivision, BarAndArcStartAtTheConstructTop)
{
    LayoutDevice device;
    auto* div = MakeConstruct<CEditLongdiv>();
    Fill(*div, 0, u"12");
    auto math = MakeFormula(div);
    Fill(*math, 0, u"3");
    math->GetEditChild(1)->ChangeFormat()->m_logFont.lfHeight = -600; // a taller neighbour
    Lay(device, *math, 0, 0);
    const LONG q = kCell / 4;
    EXPECT_EQ(div->m_nWidth, q + 2 * kHalf);
    const LONG top = div->BoxRect().top;
    EXPECT_EQ(div->m_ptBarStart, (POINT{div->BoxRect().left, top}));
    EXPECT_EQ(div->m_rcArc, (RECT{div->BoxRect().left - q, top, div->BoxRect().left + q, top + kCell}));
    // On the baseline: the digits stand on the formula's baseline.
    EXPECT_EQ(static_cast<CEditChar*>(div->GetEditChild(0))->TextOrigin().y,
              static_cast<CEditChar*>(math->GetEditChild(1))->TextOrigin().y);
    const auto calls = device.Draw(*div);
    ASSERT_EQ(Count(calls, "Arc"), 1);
    ASSERT_EQ(Lines(calls).size(), 1u);
}

TEST(LongDivision, ItalicFBeforeTheLineEndWidensTheBar)
{
    LayoutDevice device;
    auto* div = MakeConstruct<CEditLongdiv>();
    Fill(*div, 0, u"f");
    div->GetEditChild(0)->ChangeFormat()->m_logFont.lfItalic = 1;
    auto math = MakeFormula(div);
    Lay(device, *math);
    EXPECT_EQ(div->RightOverhang(), 50);
    EXPECT_EQ(div->m_nWidth, kCell / 4 + kHalf + 50);
}

TEST(Fence, GlyphsTakeTheContentHeightAndBarsAreHalfTenAndAHalfPoints)
{
    LayoutDevice device;
    auto* fence = MakeConstruct<CEditFenced>();
    Fill(*fence, 0, u"x");
    auto math = MakeFormula(fence);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(fence->m_openGlyph.Format().m_logFont.lfHeight, -kCell);
    EXPECT_EQ(fence->m_openGlyph.Format().m_logFont.lfCharSet, 128);
    EXPECT_EQ(fence->m_nAscent, 0);
    EXPECT_EQ(fence->m_nCentre, kCell / 2);
    EXPECT_EQ(fence->m_nWidth, 2 * (kCell / 2) + kHalf);
    auto calls = device.Draw(*fence);
    EXPECT_EQ(Count(calls, "Arc"), 2); // both parentheses as strokes
    EXPECT_EQ(Count(calls, "TextOut"), 1);

    fence->m_openGlyph.SetText(u"|");
    fence->m_closeGlyph.SetText(u"|");
    fence->SetDirtyAll(TRUE);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(fence->m_openGlyph.m_nWidth, 185);
    EXPECT_EQ(fence->m_nWidth, 2 * 185 + kHalf);
    const auto lines = Lines(device.Draw(*fence));
    ASSERT_EQ(lines.size(), 2u);
    const RECT& glyph = fence->m_openGlyph.BoxRect();
    EXPECT_EQ(lines[0].points.at(0), (POINT{glyph.left + 92, glyph.top}));
    EXPECT_EQ(lines[0].points.at(1), (POINT{glyph.left + 92, glyph.bottom}));
}

TEST(Fence, OtherTextsDrawAsTextAndExtraHeightIsAddedOnce)
{
    LayoutDevice device;
    auto* fence = MakeConstruct<CEditFenced>();
    fence->m_openGlyph.SetText(u"\u230a");
    fence->m_closeGlyph.SetText(u"(");  // an opening glyph on the closing side
    Fill(*fence, 0, u"x");
    auto math = MakeFormula(fence);
    Lay(device, *math);
    const auto calls = device.Draw(*fence);
    EXPECT_EQ(Count(calls, "TextOut"), 3);
    EXPECT_EQ(Count(calls, "Arc"), 0);

    fence->SetExtraHeight(200);
    Lay(device, *math);
    EXPECT_EQ(fence->m_nHeight, kCell + 200);
    EXPECT_EQ(fence->m_nExtraHeight, 0);
    fence->SetDirtyAll(TRUE);
    Lay(device, *math);
    EXPECT_EQ(fence->m_nHeight, kCell);
}

TEST(Matrix, CellsColumnsAndTheGrid)
{
    LayoutDevice device;
    auto* matrix = new CEditMatrix;
    matrix->ChangeFormat()->m_logFont.lfHeight = kSize;
    ASSERT_TRUE(matrix->CreateDefaultLines(2, 2));
    Fill(*matrix, 0, u"1");
    Fill(*matrix, 1, u"22");
    Fill(*matrix, 2, u"3");
    Fill(*matrix, 3, u"4");
    auto math = MakeFormula(matrix);
    Lay(device, *math, 0, 0);
    EXPECT_EQ(matrix->m_nWidth, kHalf + 2 * kHalf + 100);
    EXPECT_EQ(matrix->m_nHeight, 2 * kCell);
    // "4" is centred in the column of "22".
    const CEditNode* four = matrix->GetEditChild(matrix->GetChildCount() - 2);
    EXPECT_EQ(four->BoxRect().left, matrix->BoxRect().left + kHalf + 100 + kHalf / 2);
    EXPECT_EQ(four->BoxRect().top, matrix->BoxRect().top + kCell);
    EXPECT_EQ(matrix->ArgumentLine(3)->ColumnWidth(), 2 * kHalf);
    EXPECT_EQ(matrix->ArgumentLine(3)->RowHeight(), kCell);

    auto* row = new CEditMatrix;
    row->ChangeFormat()->m_logFont.lfHeight = kSize;
    row->CreateDefaultLines(1, 3);
    row->ChangeFormat()->m_nBorderKind = 1;
    for (int k = 0; k < 3; ++k)
        Fill(*row, k, u"1");
    auto framed = MakeFormula(row);
    Lay(device, *framed, 0, 0);
    const auto lines = Lines(device.Draw(*row));
    ASSERT_EQ(lines.size(), 4u + 2u);
    const LONG left = row->BoxRect().left;
    EXPECT_EQ(lines[0].points.at(0).x, left);
    EXPECT_EQ(lines[1].points.at(0).x, left + kHalf + 50);
    EXPECT_EQ(lines[2].points.at(0).x, left + 2 * kHalf + 150);
    EXPECT_EQ(lines[3].points.at(0).x, row->BoxRect().right);
    EXPECT_EQ(lines[0].state.pen.lopnWidth.x, 18);
}

TEST(Matrix, SizesThatDoNotMatchTheLinesArePlacedAsAPlainContainer)
{
    LayoutDevice device;
    auto* matrix = new CEditMatrix;
    matrix->ChangeFormat()->m_logFont.lfHeight = kSize;
    EXPECT_FALSE(matrix->CreateDefaultLines(0, 3));
    EXPECT_FALSE(matrix->CreateDefaultLines(-2, 3));
    EXPECT_FALSE(matrix->CreateDefaultLines(65536, 65536));
    ASSERT_TRUE(matrix->CreateDefaultLines(2, 2));
    matrix->m_nColumns = 3; // damaged: 6 cells said, 4 lines held
    Fill(*matrix, 3, u"9");
    auto math = MakeFormula(matrix);
    Lay(device, *math, 0, 0);
    EXPECT_FALSE(matrix->IsShaped());
    EXPECT_EQ(matrix->m_nHeight, 4 * kCell);
    // Every line placed, stacked at the left.
    for (int i = 0; i < matrix->GetChildCount(); ++i) {
        const CEditNode* child = matrix->GetEditChild(i);
        if (child->IndexInLine() == 0) {
            EXPECT_EQ(child->HitRect().left, matrix->BoxRect().left) << i;
        }
    }
    EXPECT_EQ(matrix->GetEditChild(4)->BoxRect().top, matrix->BoxRect().top + 3 * kCell);
}

TEST(Constructs, ExtraLineEndsFromADamagedArchivePlaceEveryLine)
{
    LayoutDevice device;
    auto* frac = MakeConstruct<CEditFrac>();
    frac->AppendChild(new CEditMathCR);
    Fill(*frac, 2, u"7");
    auto math = MakeFormula(frac);
    Lay(device, *math, 0, 0);
    EXPECT_FALSE(frac->IsShaped());
    const CEditNode* seven = frac->GetEditChild(2);
    EXPECT_EQ(seven->HitRect().left, frac->BoxRect().left);
    EXPECT_GT(seven->BoxRect().top, frac->BoxRect().top + kCell);
    EXPECT_EQ(Lines(device.Draw(*frac)).size(), 0u);
}

TEST(Constructs, ArgumentsNeverWrapAtTheAvailableWidth)
{
    LayoutDevice device;
    auto* frac = MakeConstruct<CEditFrac>();
    Fill(*frac, 0, u"abcdefghij");
    Fill(*frac, 1, u"2");
    auto math = MakeFormula(frac);
    device.Measure(*math, 300);
    device.Place(*math, 0, 0);
    ASSERT_TRUE(frac->IsShaped());
    EXPECT_EQ(frac->LineCount(), 2);
    // The denominator is the real one, below the numerator.
    EXPECT_EQ(frac->GetEditChild(11)->BoxRect().top, frac->BoxRect().top + kCell + 53);
}

TEST(Constructs, HitTestInTheLineMargins)
{
    LayoutDevice device;
    auto* frac = MakeConstruct<CEditFrac>();
    Fill(*frac, 0, u"1");
    Fill(*frac, 1, u"22");
    auto math = MakeFormula(frac);
    Lay(device, *math, 0, 0);
    const CEditLine& num = *frac->ArgumentLine(0);
    int side = -1;
    // The numerator line is centred: left of its first child lies the line's own box.
    EXPECT_EQ(frac->HitTest(num.BoxRect().left, num.BoxRect().top + 10, side), frac->GetEditChild(0));
    EXPECT_EQ(side, 0);
    EXPECT_EQ(frac->HitTest(num.BoxRect().right, num.BoxRect().top + 10, side), frac->GetEditChild(1));
    EXPECT_EQ(frac->HitTest(frac->BoxRect().right + 500, num.BoxRect().top, side), nullptr);
}

TEST(Constructs, LineEndAfterAConstructTakesItsHeight)
{
    LayoutDevice device;
    auto* frac = MakeConstruct<CEditFrac>();
    Fill(*frac, 0, u"1");
    Fill(*frac, 1, u"2");
    auto math = MakeFormula(frac);
    Lay(device, *math);
    const CEditNode* lineEnd = math->GetEditChild(1);
    EXPECT_EQ(lineEnd->m_nWidth, 0);
    EXPECT_EQ(lineEnd->m_nHeight, frac->m_nHeight);
    EXPECT_EQ(lineEnd->m_textMetric->tmAscent, frac->m_nAscent);
    EXPECT_EQ(lineEnd->m_textMetric->tmDescent, frac->m_nHeight - frac->m_nAscent);
}
