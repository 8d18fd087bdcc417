// Archive forms, the font-size push and incremental layout of formulas.
#include "FormulaTestSupport.h"

#include "formula/CEditFenced.h"
#include "formula/CEditFrac.h"
#include "formula/CEditMathCyukai.h"
#include "formula/CEditMatrix.h"
#include "formula/CEditRoots.h"
#include "model/CDrawingResources.h"
#include "model/CFontDefaults.h"
#include "model/EditTreeChanges.h"
#include "model/ProgramFlags.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace formula_test;

namespace {

void WriteLong(std::vector<BYTE>& bytes, size_t offset, LONG value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Everything layout leaves on the nodes and in the boxes, in tree order.
void Snapshot(CEditNode& node, std::vector<LONG>& out)
{
    const LONG values[] = {node.m_nWidth,       node.m_nHeight,       node.m_nAscent,      node.m_nCentre,
                           node.BoxRect().left,   node.BoxRect().top,     node.BoxRect().right,  node.BoxRect().bottom,
                           node.HitRect().left,   node.HitRect().top,     node.HitRect().right,  node.HitRect().bottom,
                           node.DisplayLine(), node.IndexInLine(),  node.TextOrigin().x, node.TextOrigin().y,
                           node.Format().m_logFont.lfHeight};
    out.insert(out.end(), std::begin(values), std::end(values));
    if (auto* container = dynamic_cast<CEditContainer*>(&node)) {
        for (int b = 0; b < container->GetBoxCount(); ++b) {
            const CEditBox* box = container->GetBox(b);
            for (int i = 0; i < box->GetLineCount(); ++i) {
                const CEditLine& line = *box->GetLine(i);
                const LONG lineValues[] = {line.m_nWidth,      line.m_nHeight,     line.m_nAscent,
                                           line.m_nCentre,     line.BoxRect().left,  line.BoxRect().top,
                                           line.BoxRect().right, line.BoxRect().bottom, line.m_nFirstChild,
                                           line.m_nChildCount, line.ColumnWidth(), line.RowHeight()};
                out.insert(out.end(), std::begin(lineValues), std::end(lineValues));
            }
        }
    }
    if (auto* frac = dynamic_cast<CEditFrac*>(&node)) {
        const LONG stroke[] = {frac->m_ptStrokeStart.x, frac->m_ptStrokeStart.y, frac->m_ptStrokeEnd.x,
                               frac->m_ptStrokeEnd.y};
        out.insert(out.end(), std::begin(stroke), std::end(stroke));
    }
    for (int i = 0; i < node.GetChildCount(); ++i)
        Snapshot(*node.GetEditChild(i), out);
}

std::vector<LONG> Snapshot(CEditNode& root)
{
    std::vector<LONG> out;
    Snapshot(root, out);
    return out;
}

// A paragraph stand-in holding text, a formula with a fraction in a
// square root, and more text.
struct Worksheet {
    Worksheet()
    {
        AppendText(paragraph, u"ab");
        frac = MakeConstruct<CEditFrac>();
        Fill(*frac, 0, u"1");
        Fill(*frac, 1, u"2");
        sqrt = MakeConstruct<CEditSqrt>();
        sqrt->InsertChildAt(0, frac);
        auto math = MakeFormula(sqrt);
        formula = math.release();
        paragraph.AppendChild(formula);
        AppendText(paragraph, u"cd\n");
    }
    void Lay(LayoutDevice& device)
    {
        device.Measure(paragraph, 20000);
        device.Place(paragraph, 100, 200);
    }
    OpenContainer paragraph;
    CEditMath* formula = nullptr;
    CEditSqrt* sqrt = nullptr;
    CEditFrac* frac = nullptr;
};

} // namespace

TEST(FormulaArchive, ConstructsKeepTheirFields)
{
    auto* frac = MakeConstruct<CEditFrac>();
    frac->m_bBevelled = 1;
    Fill(*frac, 0, u"1");
    CEditFrac loadedFrac;
    Load(loadedFrac, Store(*frac));
    EXPECT_EQ(loadedFrac.m_bBevelled, 1);
    EXPECT_EQ(loadedFrac.GetChildCount(), 3);
    EXPECT_EQ(loadedFrac.GetEditChild(0)->m_nKind, kKindEditMathChar);
    EXPECT_EQ(loadedFrac.GetEditChild(1)->m_nKind, kKindEditMathCR);
    delete frac;

    CEditFenced fence;
    fence.m_openGlyph.SetText(u"[");
    fence.m_closeGlyph.SetText(u"\u3009");
    fence.m_closeGlyph.m_bStretchy = 1;
    fence.m_nExtraHeight = 30;
    CEditFenced loadedFence;
    Load(loadedFence, Store(fence));
    EXPECT_EQ(loadedFence.m_openGlyph.GetText(), CStringW(u"["));
    EXPECT_EQ(loadedFence.m_closeGlyph.GetText(), CStringW(u"\u3009"));
    EXPECT_EQ(loadedFence.m_closeGlyph.m_bStretchy, 1);
    EXPECT_EQ(loadedFence.m_nExtraHeight, 30);

    CEditMatrix matrix;
    matrix.ChangeFormat()->m_logFont.lfHeight = kSize;
    matrix.CreateDefaultLines(2, 3);
    matrix.m_nColumnSpacing = 140;
    CEditMatrix loadedMatrix;
    Load(loadedMatrix, Store(matrix));
    EXPECT_EQ(loadedMatrix.m_nRows, 2);
    EXPECT_EQ(loadedMatrix.m_nColumns, 3);
    EXPECT_EQ(loadedMatrix.m_nColumnSpacing, 140);
    EXPECT_EQ(loadedMatrix.GetChildCount(), 6);
}

TEST(FormulaArchive, BadCountsAndNegativeSizesFailAndChangeNothing)
{
    CEditMathCR lineEnd;
    lineEnd.m_nTextAlign = 2;
    auto bytes = Store(lineEnd);
    CEditMathCR loaded;
    Load(loaded, bytes);
    EXPECT_EQ(loaded.m_nTextAlign, 2);
    for (LONG count : {0, 12, 20, -1}) {
        auto damaged = bytes;
        WriteLong(damaged, 0, count);
        CEditMathCR target;
        EXPECT_THROW(Load(target, damaged), CArchiveException) << count;
        EXPECT_EQ(target.m_nTextAlign, 0);
    }

    CEditMatrix matrix;
    matrix.CreateDefaultLines(1, 2);
    auto matrixBytes = Store(matrix);
    for (size_t offset : {size_t{0}, size_t{4}}) {
        auto damaged = matrixBytes;
        WriteLong(damaged, offset, -3);
        CEditMatrix target;
        EXPECT_THROW(Load(target, damaged), CArchiveException);
        EXPECT_EQ(target.m_nRows, 0);
        EXPECT_EQ(target.GetChildCount(), 0);
    }
}

TEST(FormulaArchive, FormulaLeavesAreMadeByClassName)
{
    std::unique_ptr<CEditChar> ch(edit_tree::CreateTextLeaf(kKindEditMathChar));
    std::unique_ptr<CEditChar> cr(edit_tree::CreateTextLeaf(kKindEditMathCR));
    ASSERT_TRUE(ch);
    ASSERT_TRUE(cr);
    EXPECT_NE(dynamic_cast<CEditMathChar*>(ch.get()), nullptr);
    EXPECT_NE(dynamic_cast<CEditMathCR*>(cr.get()), nullptr);
}

TEST(FontSizePush, ScriptArgumentsKeepTheirSmallSize)
{
    auto* root = MakeConstruct<CEditRoot>();
    Fill(*root, 0, u"3");
    Fill(*root, 1, u"x");
    auto* frac = MakeConstruct<CEditFrac>();
    root->InsertChildAt(3, frac); // in the radicand
    auto math = MakeFormula(root);
    math->SetFontSizeSubtree(SIZE{0, 423}, TRUE, nullptr);
    EXPECT_EQ(math->Format().m_logFont.lfHeight, -423);
    EXPECT_EQ(root->Format().m_logFont.lfHeight, -423);
    EXPECT_EQ(root->GetEditChild(0)->Format().m_logFont.lfHeight, -241); // index "3"
    EXPECT_EQ(root->GetEditChild(1)->Format().m_logFont.lfHeight, -241); // its line end
    EXPECT_EQ(root->GetEditChild(2)->Format().m_logFont.lfHeight, -423); // "x"
    EXPECT_EQ(frac->GetEditChild(0)->Format().m_logFont.lfHeight, -423);

    // The document-wide size operation goes through the same push.
    OpenContainer paragraph;
    paragraph.AppendChild(math.release());
    CFontDefaults defaults;
    defaults.SetDefaultMathLetterSize(318);
    paragraph.ApplyDefaultSizes(defaults, nullptr);
    EXPECT_EQ(root->Format().m_logFont.lfHeight, -318);
    EXPECT_EQ(root->GetEditChild(0)->Format().m_logFont.lfHeight, -181);
    EXPECT_EQ(root->GetEditChild(2)->Format().m_logFont.lfHeight, -318);
}

TEST(FormulaIncrementalLayout, UnchangedFormulaKeepsItsLayout)
{
    LayoutDevice device;
    Worksheet sheet;
    sheet.Lay(device);
    const auto before = Snapshot(sheet.paragraph);
    const unsigned long generation = CEditContainer::LayoutGeneration();
    sheet.Lay(device);
    EXPECT_EQ(CEditContainer::LayoutGeneration(), generation);
    EXPECT_EQ(Snapshot(sheet.paragraph), before);
}

TEST(FormulaIncrementalLayout, TypingInAnArgumentGivesTheFullLayout)
{
    LayoutDevice device;
    Worksheet sheet;
    sheet.Lay(device);
    // Type "34" into the numerator, then remove the denominator's digit.
    auto* three = new CEditMathChar(u'3');
    three->ChangeFormat()->m_logFont.lfHeight = kSize;
    three->ChangeFormat()->m_logFont.lfItalic = 0;
    sheet.frac->InsertChildAt(1, three);
    sheet.Lay(device);
    auto* four = new CEditMathChar(u'4');
    four->ChangeFormat()->m_logFont.lfHeight = kSize;
    four->ChangeFormat()->m_logFont.lfItalic = 0;
    sheet.frac->InsertChildAt(2, four);
    sheet.Lay(device);
    const auto incremental = Snapshot(sheet.paragraph);
    EXPECT_EQ(sheet.frac->m_nWidth, 3 * kHalf + 371);
    sheet.paragraph.SetDirtyAll(TRUE);
    sheet.Lay(device);
    EXPECT_EQ(Snapshot(sheet.paragraph), incremental);

    CEditNode* two = sheet.frac->GetEditChild(4); // the denominator becomes empty
    sheet.frac->RemoveChild(two);
    delete two;
    sheet.Lay(device);
    const auto afterDelete = Snapshot(sheet.paragraph);
    EXPECT_EQ(sheet.frac->GetEditChild(4)->m_nWidth, kHalf); // an empty argument again
    sheet.paragraph.SetDirtyAll(TRUE);
    sheet.Lay(device);
    EXPECT_EQ(Snapshot(sheet.paragraph), afterDelete);

    sheet.frac->GetEditChild(0)->SetFontSize(SIZE{0, 600}, nullptr);
    sheet.Lay(device);
    const auto afterFont = Snapshot(sheet.paragraph);
    sheet.paragraph.SetDirtyAll(TRUE);
    sheet.Lay(device);
    EXPECT_EQ(Snapshot(sheet.paragraph), afterFont);
}

TEST(FormulaIncrementalLayout, BigOperatorTakesTheNextSizeAndMarksOnlyChanges)
{
    LayoutDevice device;
    auto math = MakeFormula();
    Fill(*math, 0, u"Sx");
    auto* sign = math->GetEditChild(0);
    sign->m_nKind = kKindEditSigma; // a big-operator leaf
    math->GetEditChild(1)->ChangeFormat()->m_logFont.lfHeight = -494;
    Lay(device, *math);
    EXPECT_EQ(sign->Format().m_logFont.lfHeight, -494);
    EXPECT_EQ(sign->m_nHeight, RecordingDCBackend::MetricsFor(sign->Format().m_logFont, 2540).tmHeight);
    const unsigned long generation = CEditContainer::LayoutGeneration();
    math->GetEditChild(1)->NoteChangeOnAncestors(); // something changed below, not the sizes
    Lay(device, *math);
    EXPECT_FALSE(sign->m_bDirty);
    // The line kept: no new breaking for an unchanged height.
    EXPECT_EQ(CEditContainer::LayoutGeneration(), generation);
    EXPECT_EQ(math->GetEditChild(2)->m_nWidth, 0);
}

TEST(FormulaNote, EmptyNoteShowsAMarkerOnScreenAndNothingWhenHidden)
{
    InitDrawingResources();
    LayoutDevice device;
    CEditMathCyukai note;
    note.ChangeFormat()->m_logFont.lfHeight = kSize;
    note.InitContent();
    ASSERT_EQ(note.GetChildCount(), 1);
    Lay(device, note);
    EXPECT_EQ(note.m_nWidth, note.GetEditChild(0)->m_textMetric->tmAveCharWidth);
    auto calls = device.Draw(note);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, "Rectangle");
    SetNoteDisplay(FALSE);
    EXPECT_TRUE(device.Draw(note).empty());
    SetNoteDisplay(TRUE);

    LayoutDevice printer;
    printer.device = edit_test::RecordingDC(TRUE);
    Lay(printer, note);
    EXPECT_TRUE(printer.Draw(note).empty());
}

TEST(FormulaNote, CentredOnTheEnclosingLineWithoutLineSpacing)
{
    LayoutDevice device;
    CEditMathCyukai note;
    note.InitContent();
    Fill(note, 0, u"x");
    device.Measure(note, 10000, 60);
    EXPECT_EQ(note.m_nHeight, kCell);
    CEditLayoutParams record;
    record.m_nPenX = 10;
    record.m_nLineTop = 1000;
    record.m_nLineAscent = 700;
    record.m_nLineCentre = 500;
    record.m_nLineSpacing = 60;
    note.Place(&record, FALSE);
    EXPECT_EQ(note.BoxRect().top, 1000 + 500 - note.m_nCentre);
    EXPECT_EQ(note.GetEditChild(0)->BoxRect().top, note.BoxRect().top);
}

TEST(FormulaRootLines, DefaultLineTakesTheFormulaFontOrTenAndAHalfPoints)
{
    CEditMath withDefaults;
    ASSERT_TRUE(withDefaults.CreateDefaultLine(TRUE));
    const LOGFONTA expected = GetDefaultMathLetterFont();
    const CEditNode* lineEnd = withDefaults.GetEditChild(0);
    EXPECT_EQ(lineEnd->m_nKind, kKindEditMathCR);
    EXPECT_EQ(std::string(lineEnd->Format().m_logFont.lfFaceName), std::string(expected.lfFaceName));
    EXPECT_EQ(lineEnd->Format().m_logFont.lfHeight, -GetDefaultMathLetterSize());
    EXPECT_EQ(lineEnd->Format().m_logFont.lfWidth, 0);

    CEditMath plain;
    plain.ChangeFormat()->m_logFont.lfHeight = -600;
    ASSERT_TRUE(plain.CreateDefaultLine(FALSE));
    EXPECT_EQ(plain.GetEditChild(0)->Format().m_logFont.lfHeight, -371);
    EXPECT_EQ(plain.GetFirstLineEnd(), plain.GetEditChild(0));
}
