// Reading MathML text into formula nodes: the construct chosen for each
// element and test, the order of the argument lines, the embedded glyphs,
// the formats of line ends, and the faults that must not cut a formula.
#include "MathMLSupport.h"

#include "formula/BigOperators.h"
#include "formula/CEditAccents.h"
#include "formula/CEditFenced.h"
#include "formula/CEditFrac.h"
#include "formula/CEditMathCyukai.h"
#include "formula/CEditMatrix.h"
#include "formula/CEditPrescripts.h"
#include "formula/CEditSigmaLimits.h"

using namespace mathml_test;

namespace {

std::u16string MathOf(std::u16string_view body)
{
    return u"<math>" + std::u16string(body) + u"</math>";
}

std::u16string ReadDescribed(std::u16string_view body)
{
    std::unique_ptr<CEditMath> root = Read(MathOf(body));
    return root ? Describe(*root) : u"(null)";
}

template <class Node>
Node* FirstAs(CEditMath& root)
{
    return dynamic_cast<Node*>(root.GetChildAt(0));
}

struct ReadCase {
    const char16_t* mathml;
    const char16_t* nodes;
};

} // namespace

TEST(MathMLReader, ElementsBecomeTheirConstructsWithLinesInOrder)
{
    const ReadCase cases[] = {
        {u"<mi>x</mi><mo>+</mo><mn>12</mn>", u"x+12"},
        {u"<mi>ab</mi>", u"ab"},
        {u"<mi>\u222B\u222B</mi>", u"\u222B\u222B"},
        {u"<mo>\u222B</mo><mo>\u03A3</mo>", u"CEditIntegral:\u222BCEditSigma:\u03A3"},
        {u"<mfrac><mi>a</mi><mi>b</mi></mfrac>", u"Frac[a|b]"},
        {u"<mfrac><mi>a</mi></mfrac>", u""},
        {u"<msqrt><mi>x</mi><mi>y</mi></msqrt>", u"Sqrt[x]"},
        {u"<mroot><mi>x</mi><mn>3</mn></mroot>", u"Root[3|x]"},
        {u"<mfenced open='[' close=']'><mi>a</mi><mi>b</mi></mfenced>", u"Fenced[ab]"},
        {u"<menclose notation='longdiv'><mn>7</mn></menclose>", u"Longdiv[7]"},
        {u"<msub><mi>x</mi><mi>i</mi></msub>", u"Sub[x|i]"},
        {u"<msup><mi>x</mi><mn>2</mn></msup>", u"Super[x|2]"},
        {u"<msubsup><mi>x</mi><mi>i</mi><mn>2</mn></msubsup>", u"Subsup[x|2|i]"},
        {u"<msubsup><mo>\u222B</mo><mn>0</mn><mn>1</mn></msubsup>", u"IntegralSubsup[1|0]"},
        {u"<msub><mo>\u03A3</mo><mi>k</mi></msub>", u"SigmaSub[k]"},
        {u"<msubsup><mo>\u03A3</mo><mi>k</mi><mi>n</mi></msubsup>", u"SigmaSubsup[n|k]"},
        {u"<msub><mo>\u222B</mo><mi>D</mi></msub>", u"IntegralSub[D]"},
        {u"<mover><mi>a</mi><mo>\u2192</mo></mover>", u"Over2[a]"},
        {u"<mover><mi>a</mi><mi>b</mi></mover>", u"Over[b|a]"},
        {u"<munder><mi>a</mi><mo>\uFE38</mo></munder>", u"Under2[a]"},
        {u"<munder><mi>a</mi><mi>b</mi></munder>", u"Under[a|b]"},
        {u"<munder><mo>\u03A3</mo><mo>\u2192</mo></munder>", u"SigmaUnder[\u2192]"},
        {u"<munderover><mo>\u03A3</mo><mi>k</mi><mi>n</mi></munderover>", u"SigmaUnderover[n|k]"},
        {u"<munderover><mo>\u21C4</mo><mi>a</mi><mi>b</mi></munderover>", u"OUnderover[b|a]"},
        {u"<munderover><mi>x</mi><mo>\uFE38</mo><mo>\u2192</mo></munderover>", u"Underover2[x]"},
        {u"<munderover><mi>x</mi><mi>a</mi><mi>b</mi></munderover>", u"Underover[b|x|a]"},
        {u"<mmultiscripts><mi>X</mi><mprescripts><none/><mi>k</mi></mprescripts></mmultiscripts>", u"Presuper[k|X]"},
        // Standard prescripts, outside the dialect, give nothing.
        {u"<mmultiscripts><mi>X</mi><mprescripts/><none/><mi>k</mi></mmultiscripts>", u""},
        {u"<mmultiscripts><mi>X</mi><mprescripts><mi>j</mi><none/></mprescripts></mmultiscripts>", u"Presub[j|X]"},
        {u"<mmultiscripts><mi>X</mi><mprescripts><mi>j</mi><mi>k</mi></mprescripts></mmultiscripts>",
         u"PresubPresup[k|j|X]"},
        {u"<mmultiscripts><mi>C</mi><mi>r</mi><none/><mprescripts><mi>n</mi><none/></mprescripts></mmultiscripts>",
         u"OPresubSub[n|r]"},
        {u"<mmultiscripts><mi>X</mi><mi>r</mi><none/><mprescripts><mi>n</mi><none/></mprescripts></mmultiscripts>",
         u"PresubSub[n|X|r]"},
        {u"<mmultiscripts><mi>X</mi><mi>a</mi><mi>b</mi><mprescripts><mi>c</mi><mi>d</mi></mprescripts></mmultiscripts>",
         u"Multi[d|c|X|b|a]"},
        {u"<mmultiscripts><mi>X</mi><mi>a</mi><mi>b</mi></mmultiscripts>", u""},
        {u"<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>"
         u"<mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable>",
         u"Matrix[a|b|c|d]"},
        {u"<mstyle><mi>x</mi></mstyle><mi>y</mi>", u"y"},
        {u"<mrow qvtype='cyukai'><mi>x</mi></mrow>", u"MathCyukai[x]"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ReadDescribed(c.mathml), std::u16string(c.nodes)) << Utf8(c.mathml) << " gave " << Utf8(ReadDescribed(c.mathml));
}

// A mathematical letter outside the basic plane (a surrogate pair) is one
// formula character, as typing and pasting make it.
TEST(MathMLReader, TokenCharacterOutsideTheBasicPlaneIsOneCharacter)
{
    std::unique_ptr<CEditMath> root = Read(MathOf(u"<mi>a\U0001D465b</mi>"));
    ASSERT_NE(root, nullptr);
    std::vector<std::u16string> texts;
    for (int i = 0; i < root->GetChildCount(); ++i)
        if (!dynamic_cast<const CEditMathCR*>(root->GetChildAt(i)))
            texts.emplace_back(static_cast<const CEditNode*>(root->GetChildAt(i))->TextView());
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"a", u"\U0001D465", u"b"}));
}

TEST(MathMLReader, EmbeddedCharactersComeFromTheTestedToken)
{
    std::unique_ptr<CEditMath> over = Read(MathOf(u"<mover><mi>a</mi><mo>\u2192</mo></mover>"));
    EXPECT_EQ(FirstAs<CEditOver2>(*over)->m_glyph.GetText(), CStringW(u"\u2192"));

    std::unique_ptr<CEditMath> both = Read(MathOf(u"<munderover><mi>x</mi><mo>\uFE38</mo><mo>\u2192</mo></munderover>"));
    EXPECT_EQ(FirstAs<CEditUnderover2>(*both)->m_overGlyph.GetText(), CStringW(u"\u2192"));
    EXPECT_EQ(FirstAs<CEditUnderover2>(*both)->m_underGlyph.GetText(), CStringW(u"\uFE38"));

    std::unique_ptr<CEditMath> letter = Read(MathOf(
        u"<mmultiscripts><mrow><mi>P</mi></mrow><mi>r</mi><none/><mprescripts><mi>n</mi><none/></mprescripts></mmultiscripts>"));
    EXPECT_EQ(FirstAs<CEditOPresubSub>(*letter)->m_letter.GetText(), CStringW(u"P"));

    std::unique_ptr<CEditMath> fence = Read(MathOf(u"<mfenced open='{' close='|'><mi>a</mi></mfenced>"));
    EXPECT_EQ(FirstAs<CEditFenced>(*fence)->m_openGlyph.GetText(), CStringW(u"{"));
    EXPECT_EQ(FirstAs<CEditFenced>(*fence)->m_closeGlyph.GetText(), CStringW(u"|"));

    std::unique_ptr<CEditMath> frac = Read(MathOf(u"<mfrac bevelled='true'><mi>a</mi><mi>b</mi></mfrac>"));
    EXPECT_EQ(FirstAs<CEditFrac>(*frac)->m_bBevelled, 1);
}

// A sign, accent, operator or letter construct is built only from a lone
// token, so nothing beside that token is dropped.
TEST(MathMLReader, SignAndAccentConstructsNeedALoneToken)
{
    const ReadCase cases[] = {
        {u"<msub><mrow><mo>\u03A3</mo><mi>x</mi></mrow><mi>k</mi></msub>", u"Sub[CEditSigma:\u03A3x|k]"},
        {u"<msub><mrow><mo>\u03A3</mo></mrow><mi>k</mi></msub>", u"SigmaSub[k]"},
        {u"<msubsup><mrow><mo>\u222B</mo><mi>f</mi></mrow><mn>0</mn><mn>1</mn></msubsup>",
         u"Subsup[CEditIntegral:\u222Bf|1|0]"},
        {u"<mover><mi>a</mi><mrow><mo>\u2192</mo><mi>v</mi></mrow></mover>", u"Over[\u2192v|a]"},
        {u"<munderover><mrow><mo>\u21C4</mo><mi>q</mi></mrow><mi>a</mi><mi>b</mi></munderover>",
         u"Underover[b|\u21C4q|a]"},
        {u"<mmultiscripts><mrow><mi>C</mi><mi>x</mi></mrow><mi>r</mi><none/><mprescripts><mi>n</mi><none/></mprescripts></mmultiscripts>",
         u"PresubSub[n|Cx|r]"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ReadDescribed(c.mathml), std::u16string(c.nodes)) << Utf8(c.mathml) << " gave " << Utf8(ReadDescribed(c.mathml));
}

TEST(MathMLReader, EmptyFencesNotesAndShortTableRowsGetTheirLines)
{
    std::unique_ptr<CEditMath> fence = Read(MathOf(u"<mfenced/>"));
    ASSERT_NE(FirstAs<CEditFenced>(*fence), nullptr);
    EXPECT_EQ(FirstAs<CEditFenced>(*fence)->GetChildCount(), 1);

    std::unique_ptr<CEditMath> note = Read(MathOf(u"<mrow qvtype='cyukai'/>"));
    ASSERT_NE(FirstAs<CEditMathCyukai>(*note), nullptr);
    EXPECT_EQ(FirstAs<CEditMathCyukai>(*note)->GetChildCount(), 1);

    std::unique_ptr<CEditMath> table = Read(MathOf(
        u"<mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable>"));
    auto* matrix = FirstAs<CEditMatrix>(*table);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->m_nRows, 2);
    EXPECT_EQ(matrix->m_nColumns, 3);
    EXPECT_EQ(Describe(*matrix), u"a|||b|c|d");
}

// Short rows are padded up to the longest one only within a bound: n
// one-cell rows and one n-cell row would make n² cells of 2n given.
TEST(MathMLReader, TablePaddedFarBeyondItsCellsIsRefused)
{
    auto ragged = [](int rows) {
        std::u16string table = u"<mtable>";
        for (int r = 0; r < rows; ++r)
            table += u"<mtr><mtd><mi>a</mi></mtd></mtr>";
        table += u"<mtr>";
        for (int c = 0; c < rows; ++c)
            table += u"<mtd><mi>b</mi></mtd>";
        return table + u"</mtr></mtable>";
    };
    std::unique_ptr<CEditMath> small = Read(MathOf(ragged(12)));
    auto* matrix = FirstAs<CEditMatrix>(*small);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->m_nRows * matrix->m_nColumns, 13 * 12);

    std::unique_ptr<CMathMLMath> large = ParseMath(MathOf(ragged(300)));
    EXPECT_THROW(ReadFormula(large.get()), std::runtime_error);
    // Read into an existing container, nothing of it is left behind.
    CEditMath target;
    EXPECT_THROW(MathMLToEditNodes(large->GetChildAt(0), &target), std::runtime_error);
    EXPECT_EQ(target.GetChildCount(), 0);
}

TEST(MathMLReader, TableTakesItsFrameAndAlignment)
{
    std::unique_ptr<CEditMath> root = Read(MathOf(
        u"<mtable frame='solid' columnalign='left'><mtr><mtd><mi>a</mi></mtd></mtr></mtable>"));
    auto* matrix = FirstAs<CEditMatrix>(*root);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->Format().m_nBorderKind, 1);
    EXPECT_EQ(matrix->m_nTextAlign, 0);
}

TEST(MathMLReader, LineEndTakesTheFormatOfTheLastTokenBeforeIt)
{
    std::unique_ptr<CEditMath> root = Read(MathOf(
        u"<msub><mrow><mi mathcolor='red'>x</mi><mfrac><mi>a</mi><mi>b</mi></mfrac></mrow><mi>i</mi></msub>"));
    auto* sub = FirstAs<CEditMathContainer>(*root);
    ASSERT_NE(sub, nullptr);
    const CEditNode* firstEnd = sub->GetArgumentEnd(0);
    ASSERT_NE(firstEnd, nullptr);
    const auto* x = static_cast<const CEditNode*>(sub->GetChildAt(0));
    EXPECT_EQ(firstEnd->Format().m_crColor, x->Format().m_crColor);
    EXPECT_NE(x->Format().m_crColor, CEditMathCR().Format().m_crColor);
}

TEST(MathMLReader, MathMarkedAsNoteReadsAsFormulaHoldingANote)
{
    std::unique_ptr<CEditMath> root = Read(u"<math qvtype='cyukai'><mi>x</mi></math>");
    EXPECT_EQ(Describe(*root), u"MathCyukai[x]");
}

TEST(MathMLReader, NothingButAMathElementMakesAFormula)
{
    CMathMLRow row;
    EXPECT_EQ(ReadFormula(&row), nullptr);
    EXPECT_EQ(ReadFormula(nullptr), nullptr);
}
