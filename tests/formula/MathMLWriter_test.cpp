// Writing formula nodes as MathML text: token runs, the element and line
// order of every construct, matrices, notes, the report of a formula not
// written whole, and the round trip through the reader.
#include "FormulaTestSupport.h"
#include "MathMLSupport.h"

#include "formula/BigOperators.h"
#include "formula/CEditAccents.h"
#include "formula/CEditFenced.h"
#include "formula/CEditFrac.h"
#include "formula/CEditLongdiv.h"
#include "formula/CEditMathCyukai.h"
#include "formula/CEditMatrix.h"
#include "formula/CEditPrescripts.h"
#include "formula/CEditRoots.h"
#include "formula/CEditScripts.h"
#include "formula/CEditSigmaLimits.h"
#include "formula/CEditUnderOver.h"
#include "formula/MathMLWriter.h"

#include <regex>

using namespace mathml_test;
using formula_test::Fill;
using formula_test::MakeConstruct;
using formula_test::MakeFormula;

namespace {

// The written text without attributes and without the math element.
std::string Bare(std::u16string_view xml)
{
    std::string text = std::regex_replace(Utf8(xml), std::regex(R"( [A-Za-z:-]+="[^"]*")"), "");
    text = std::regex_replace(text, std::regex("^<math>|</math>$|^<math/>$"), "");
    return text;
}

std::string WriteBare(CEditMath& root)
{
    return Bare(Write(root));
}

// A formula of the characters of text, all in one format.
std::unique_ptr<CEditMath> FormulaOfText(std::u16string_view text)
{
    std::unique_ptr<CEditMath> root = MakeFormula();
    Fill(*root, 0, text);
    return root;
}

// Every argument k filled with the letter 'a' + k.
template <class Construct>
Construct* Filled()
{
    auto* construct = MakeConstruct<Construct>();
    const int arguments = static_cast<CEditMathContainer*>(construct)->ArgumentCount();
    for (int k = 0; k < arguments; ++k)
        Fill(*construct, k, std::u16string(1, static_cast<char16_t>(u'a' + k)));
    return construct;
}

CEditMatrix* FilledMatrix(int rows, int columns)
{
    auto* matrix = new CEditMatrix;
    matrix->ChangeFormat()->m_logFont.lfHeight = formula_test::kSize;
    matrix->CreateDefaultLines(rows, columns);
    for (int k = 0; k < rows * columns; ++k)
        Fill(*matrix, k, std::u16string(1, static_cast<char16_t>(u'a' + k)));
    return matrix;
}

// One formula holding every construct the writer knows.
std::unique_ptr<CEditMath> EveryConstruct()
{
    std::unique_ptr<CEditMath> root = MakeFormula();
    auto add = [&root](CEditNode* node) { root->InsertChildAt(root->GetChildCount() - 1, node); };
    add(Filled<CEditFrac>());
    add(Filled<CEditRoot>());
    add(Filled<CEditSqrt>());
    add(Filled<CEditLongdiv>());
    auto* fenced = Filled<CEditFenced>();
    fenced->m_openGlyph.SetText(CStringW(u"["));
    fenced->m_closeGlyph.SetText(CStringW(u"]"));
    add(fenced);
    add(Filled<CEditSub>());
    add(Filled<CEditSuper>());
    add(Filled<CEditSubsup>());
    add(Filled<CEditPresub>());
    add(Filled<CEditPresuper>());
    add(Filled<CEditPresubPresup>());
    add(Filled<CEditMulti>());
    add(Filled<CEditPresubSub>());
    auto* combination = Filled<CEditOPresubSub>();
    combination->m_letter.SetText(CStringW(u"C"));
    add(combination);
    add(Filled<CEditUnder>());
    add(Filled<CEditOver>());
    add(Filled<CEditUnderover>());
    auto* under2 = Filled<CEditUnder2>();
    under2->m_glyph.SetText(CStringW(u"\uFE38"));
    add(under2);
    auto* over2 = Filled<CEditOver2>();
    over2->m_glyph.SetText(CStringW(u"\u2192"));
    add(over2);
    auto* underover2 = Filled<CEditUnderover2>();
    underover2->m_overGlyph.SetText(CStringW(u"\uFE37"));
    underover2->m_underGlyph.SetText(CStringW(u"\uFE38"));
    add(underover2);
    auto* arrows = Filled<CEditOUnderover>();
    arrows->m_operator.SetText(CStringW(u"\u21C4"));
    add(arrows);
    add(Filled<CEditIntegralSub>());
    add(Filled<CEditIntegralSubsup>());
    add(Filled<CEditSigmaSub>());
    add(Filled<CEditSigmaSubsup>());
    add(Filled<CEditSigmaUnder>());
    add(Filled<CEditSigmaUnderover>());
    auto* matrix = FilledMatrix(2, 2);
    matrix->ChangeFormat()->m_nBorderKind = 1;
    matrix->ChangeFormat()->m_nBorderWidth = 1;
    matrix->m_nTextAlign = 2;
    add(matrix);
    auto* note = new CEditMathCyukai;
    note->InitContent();
    Fill(*note, 0, u"n");
    add(note);
    root->InsertChildAt(root->GetChildCount() - 1, new CEditIntegral);
    Fill(*root, 0, u"(x)");
    return root;
}

} // namespace

// Shared with the DTD check.
std::unique_ptr<CEditMath> EveryConstructForDtd()
{
    return EveryConstruct();
}

namespace {

struct WriteCase {
    const char16_t* characters;
    const char* elements;
};

} // namespace

TEST(MathMLWriter, CharactersOfOneFormatAndClassShareAToken)
{
    const WriteCase cases[] = {
        {u"x+12", "<mi>x</mi><mo>+</mo><mn>12</mn>"},
        {u"ab", "<mi>ab</mi>"},
        {u"(x)", "<mo>(</mo><mi>x</mi><mo>)</mo>"},
        {u"+(", "<mo>+(</mo>"},
        // The ASCII equals sign is none of the operator characters.
        {u"=(", "<mi>=</mi><mo>(</mo>"},
        {u"+\u222B", "<mo>+</mo><mo>\xE2\x88\xAB</mo>"},
        {u"\u222B+", "<mo>\xE2\x88\xAB+</mo>"},
        {u"", ""},
    };
    for (const WriteCase& c : cases) {
        std::unique_ptr<CEditMath> root = FormulaOfText(c.characters);
        EXPECT_EQ(WriteBare(*root), c.elements) << Utf8(c.characters);
    }
}

TEST(MathMLWriter, TokensOfDifferentFormatsStaySeparate)
{
    std::unique_ptr<CEditMath> root = FormulaOfText(u"ab");
    static_cast<CEditNode*>(root->GetChildAt(1))->ChangeFormat()->m_logFont.lfWeight = 700;
    EXPECT_EQ(WriteBare(*root), "<mi>a</mi><mi>b</mi>");
}

// A sign leaf is its own operator, so it reads back as a sign.
TEST(MathMLWriter, SignLeavesStandAloneAndReadBackAsSigns)
{
    std::unique_ptr<CEditMath> root = MakeFormula(new CEditIntegral);
    Fill(*root, 0, u"(");
    root->InsertChildAt(2, new CEditSigma);
    Fill(*root, 0, u"+");
    const std::u16string written = Write(*root);
    EXPECT_EQ(Bare(written), "<mo>\xE2\x88\xAB</mo><mo>(</mo><mo>\xCE\xA3</mo><mo>+</mo>");
    EXPECT_EQ(Describe(*Read(written)), u"CEditIntegral:\u222B(CEditSigma:\u03A3+");
}

TEST(MathMLWriter, ConstructsWriteTheirElementsAndLinesInOrder)
{
    std::unique_ptr<CEditMath> root = EveryConstruct();
    const std::string bare = WriteBare(*root);
    const char* expected[] = {
        "<mfrac><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow></mfrac>",
        "<mroot><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></mroot>",
        "<msqrt><mrow><mi>a</mi></mrow></msqrt>",
        "<menclose><mrow><mi>a</mi></mrow></menclose>",
        "<mfenced><mrow><mi>a</mi></mrow></mfenced>",
        "<msub><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow></msub>",
        "<msup><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow></msup>",
        "<msubsup><mrow><mi>a</mi></mrow><mrow><mi>c</mi></mrow><mrow><mi>b</mi></mrow></msubsup>",
        "<mmultiscripts><mrow><mi>b</mi></mrow><mprescripts><mrow><mi>a</mi></mrow><none/></mprescripts></mmultiscripts>",
        "<mmultiscripts><mrow><mi>b</mi></mrow><mprescripts><none/><mrow><mi>a</mi></mrow></mprescripts></mmultiscripts>",
        "<mmultiscripts><mrow><mi>c</mi></mrow><mprescripts><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></mprescripts></mmultiscripts>",
        "<mmultiscripts><mrow><mi>c</mi></mrow><mrow><mi>e</mi></mrow><mrow><mi>d</mi></mrow><mprescripts><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></mprescripts></mmultiscripts>",
        "<mmultiscripts><mrow><mi>b</mi></mrow><mrow><mi>c</mi></mrow><none/><mprescripts><mrow><mi>a</mi></mrow><none/></mprescripts></mmultiscripts>",
        "<mmultiscripts><mo>C</mo><mrow><mi>b</mi></mrow><none/><mprescripts><mrow><mi>a</mi></mrow><none/></mprescripts></mmultiscripts>",
        "<munder><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow></munder>",
        "<mover><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></mover>",
        "<munderover><mrow><mi>b</mi></mrow><mrow><mi>c</mi></mrow><mrow><mi>a</mi></mrow></munderover>",
        "<munder><mrow><mi>a</mi></mrow><mo>\xEF\xB8\xB8</mo></munder>",
        "<mover><mrow><mi>a</mi></mrow><mo>\xE2\x86\x92</mo></mover>",
        "<munderover><mrow><mi>a</mi></mrow><mo>\xEF\xB8\xB8</mo><mo>\xEF\xB8\xB7</mo></munderover>",
        "<munderover><mo>\xE2\x87\x84</mo><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></munderover>",
        "<msub><mo>\xE2\x88\xAB</mo><mrow><mi>a</mi></mrow></msub>",
        "<msubsup><mo>\xE2\x88\xAB</mo><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></msubsup>",
        "<msub><mo>\xCE\xA3</mo><mrow><mi>a</mi></mrow></msub>",
        "<msubsup><mo>\xCE\xA3</mo><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></msubsup>",
        "<munder><mo>\xCE\xA3</mo><mrow><mi>a</mi></mrow></munder>",
        "<munderover><mo>\xCE\xA3</mo><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></munderover>",
        "<mtable><mtr><mtd><mrow><mi>a</mi></mrow></mtd><mtd><mrow><mi>b</mi></mrow></mtd></mtr>"
        "<mtr><mtd><mrow><mi>c</mi></mrow></mtd><mtd><mrow><mi>d</mi></mrow></mtd></mtr></mtable>",
        "<mrow><mi>n</mi></mrow>",
        "<mo>\xE2\x88\xAB</mo><mo>(</mo><mi>x</mi><mo>)</mo>",
    };
    std::string all;
    for (const char* element : expected)
        all += element;
    EXPECT_EQ(bare, all);
    const std::string xml = Utf8(Write(*root));
    EXPECT_NE(xml.find("<mfenced open=\"[\" close=\"]\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<mtable frame=\"solid\" columnalign=\"right\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<mrow qvtype=\"cyukai\">"), std::string::npos) << xml;
}

// What this program wrote reads back as the same constructs and writes
// again as the same text.
TEST(MathMLWriter, WrittenFormulasRoundTripUnchanged)
{
    std::unique_ptr<CEditMath> original = EveryConstruct();
    const std::u16string first = Write(*original);
    std::unique_ptr<CEditMath> read = Read(first);
    EXPECT_EQ(Describe(*read), Describe(*original));
    EXPECT_EQ(Utf8(Write(*read)), Utf8(first));

    const char16_t* texts[] = {
        u"<math><mfrac bevelled='true'><mi mathcolor='blue'>a</mi><mn>2</mn></mfrac></math>",
        u"<math><mover><mi>a</mi><mo stretchy='true'>\u2192</mo></mover></math>",
        u"<math><mtable columnalign='left'><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd><mtd><mi>c</mi></mtd></mtr></mtable></math>",
        u"<math qvtype='cyukai'><mi>x</mi></math>",
        u"<math><mfenced/><mrow qvtype='cyukai'/></math>",
    };
    for (const char16_t* text : texts) {
        const std::u16string once = Write(*Read(text));
        const std::u16string twice = Write(*Read(once));
        EXPECT_EQ(Utf8(twice), Utf8(once)) << Utf8(text);
        EXPECT_EQ(Describe(*Read(once)), Describe(*Read(text))) << Utf8(text);
    }
}

TEST(MathMLWriter, StretchedOverScriptIsAStretchyOperator)
{
    auto* over = MakeConstruct<CEditOver>();
    Fill(*over, 0, u"\u2192");
    Fill(*over, 1, u"v");
    over->m_bOverStretched = 1;
    std::unique_ptr<CEditMath> root = MakeFormula(over);
    const std::string xml = Utf8(Write(*root));
    EXPECT_NE(xml.find("stretchy=\"true\">\xE2\x86\x92</mo>"), std::string::npos) << xml;
}

TEST(MathMLWriter, MatrixOfTwoRowsAndThreeColumns)
{
    std::unique_ptr<CEditMath> root = MakeFormula(FilledMatrix(2, 3));
    EXPECT_EQ(WriteBare(*root),
              "<mtable><mtr><mtd><mrow><mi>a</mi></mrow></mtd><mtd><mrow><mi>b</mi></mrow></mtd><mtd><mrow><mi>c</mi></mrow></mtd></mtr>"
              "<mtr><mtd><mrow><mi>d</mi></mrow></mtd><mtd><mrow><mi>e</mi></mrow></mtd><mtd><mrow><mi>f</mi></mrow></mtd></mtr></mtable>");
}

// Rows × columns is used only when it is the number of lines held; else
// every line is one row, as the unshaped matrix is laid out.
TEST(MathMLWriter, MatrixSizeNotMatchingItsLinesWritesOneRowPerLine)
{
    const std::string oneRowPerLine =
        "<mtable><mtr><mtd><mrow><mi>a</mi></mrow></mtd></mtr><mtr><mtd><mrow><mi>b</mi></mrow></mtd></mtr>"
        "<mtr><mtd><mrow><mi>c</mi></mrow></mtd></mtr><mtr><mtd><mrow><mi>d</mi></mrow></mtd></mtr></mtable>";
    struct Case {
        LONG rows;
        LONG columns;
    } cases[] = {{200000, 1}, {2000, 3000}, {1, 1}, {1, 3}, {0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        CEditMatrix* matrix = FilledMatrix(2, 2);
        std::unique_ptr<CEditMath> root = MakeFormula(matrix);
        matrix->m_nRows = c.rows;
        matrix->m_nColumns = c.columns;
        // Cut short, so that a runaway table is not printed whole.
        EXPECT_EQ(WriteBare(*root).substr(0, 2 * oneRowPerLine.size()), oneRowPerLine);
    }
}

// Text XML 1.0 cannot hold makes the formula not whole, as it fails a run,
// so no print file is saved that could not be opened again.
TEST(MathMLWriter, TextXmlCannotHoldIsNotWrittenWhole)
{
    for (const std::u16string& bad : {std::u16string(u"\u0001"), std::u16string(u"\uFFFE"), std::u16string(u"\uFFFF"),
                                      std::u16string(1, u'\xD800')}) {
        SCOPED_TRACE(int(bad[0]));
        std::unique_ptr<CEditMath> root = MakeFormula();
        Fill(*root, 0, u"x" + bad + u"1");
        EXPECT_FALSE(WriteDocument(*root).whole);
        // Inside a construct's line too.
        auto* frac = MakeConstruct<CEditFrac>();
        Fill(*frac, 0, u"a");
        Fill(*frac, 1, bad);
        std::unique_ptr<CEditMath> nested = MakeFormula(frac);
        EXPECT_FALSE(WriteDocument(*nested).whole);
    }
    std::unique_ptr<CEditMath> fine = MakeFormula();
    Fill(*fine, 0, u"x\U0001D465");
    EXPECT_TRUE(WriteDocument(*fine).whole);
}

TEST(MathMLWriter, ReportsAFormulaNotWrittenWhole)
{
    // A fraction that lost its second line.
    auto* frac = MakeConstruct<CEditFrac>();
    Fill(*frac, 0, u"a");
    frac->DeleteChildAt(frac->GetChildCount() - 1);
    std::unique_ptr<CEditMath> root = MakeFormula(frac);
    Fill(*root, 0, u"y");
    WrittenMath written = WriteDocument(*root);
    EXPECT_FALSE(written.whole);
    // What follows the damaged construct is still written.
    EXPECT_NE(Bare(written.element.xml()).find("<mi>y</mi>"), std::string::npos);

    // A nested formula root has no form: nothing is written, nothing is missing.
    std::unique_ptr<CEditMath> nested = MakeFormula(MakeFormula().release());
    EXPECT_TRUE(WriteDocument(*nested).whole);
    EXPECT_FALSE(MathLineToMathML(nullptr, 0, nullptr));
}
