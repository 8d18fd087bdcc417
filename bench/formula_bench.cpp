// Formulas in a 100-page worksheet on the real fonts (offscreen toolkit):
// about 30 formulas a page (10 to 40 nodes each, constructs nested up to
// three deep) inline in the question, answer and explanation paragraphs.
// Reports the full measure and place of the worksheet, one page laid out
// and drawn into an image at screen resolution, one character typed into a
// numerator and one into a subscript on page 51 (insertion, layout, page
// redrawn), and the mean layout and drawing of one formula.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-formula-bench
#include "bench/BenchEditor.h"
#include "bench/BenchWorksheet.h"
#include "formula/BigOperators.h"
#include "formula/CEditAccents.h"
#include "formula/CEditFenced.h"
#include "formula/CEditFrac.h"
#include "formula/CEditLongdiv.h"
#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "formula/CEditMatrix.h"
#include "formula/CEditPrescripts.h"
#include "formula/CEditRoots.h"
#include "formula/CEditScripts.h"
#include "formula/CEditSigmaLimits.h"
#include "model/CDrawingResources.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditSentence.h"
#include "model/CInstalledFontList.h"
#include "platform/qt/QtDevices.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr LONG kTargetPages = 100;
constexpr LONG kTypingPage = 51;
constexpr int kScreenDpi = 96;
constexpr int kRounds = 5;
constexpr int kKeyPresses = 200;
constexpr LONG kHeight = -371;

// ---------------------------------------------------------------- formulas

void Add(CEditMathContainer& construct, int argument, std::u16string_view text)
{
    const CEditNode* lineEnd = construct.GetArgumentEnd(argument);
    for (char16_t c : text) {
        auto* ch = new CEditMathChar(static_cast<WCHAR>(c));
        ch->ChangeFormat()->m_logFont.lfHeight = lineEnd ? lineEnd->Format().m_logFont.lfHeight : kHeight;
        if (!(c >= u'a' && c <= u'z'))
            ch->ChangeFormat()->m_logFont.lfItalic = 0;
        construct.AppendToArgument(argument, ch);
    }
}

template <typename Construct>
Construct* Make(LONG height = kHeight)
{
    auto* construct = new Construct;
    construct->ChangeFormat()->m_logFont.lfHeight = height;
    construct->CreateDefaultLines();
    return construct;
}

CEditFrac* Frac(std::u16string_view num, std::u16string_view den)
{
    auto* frac = Make<CEditFrac>();
    Add(*frac, 0, num);
    Add(*frac, 1, den);
    return frac;
}

// x = (a + 1) / sqrt(b - 1/c): three constructs deep.
void NestedFraction(CEditMath& math)
{
    Add(math, 0, u"x=");
    auto* frac = Frac(u"a+1", u"");
    auto* sqrt = Make<CEditSqrt>();
    Add(*sqrt, 0, u"b-");
    sqrt->AppendToArgument(0, Frac(u"1", u"c"));
    frac->AppendToArgument(1, sqrt);
    math.AppendToArgument(0, frac);
}

// A = ( matrix ) + cube root of 27.
void FencedMatrix(CEditMath& math)
{
    Add(math, 0, u"A=");
    auto* matrix = new CEditMatrix;
    matrix->ChangeFormat()->m_logFont.lfHeight = kHeight;
    matrix->CreateDefaultLines(2, 2);
    const char16_t* cells[] = {u"a", u"b", u"c", u"d"};
    for (int k = 0; k < 4; ++k)
        Add(*matrix, k, cells[k]);
    auto* fence = Make<CEditFenced>();
    fence->AppendToArgument(0, matrix);
    math.AppendToArgument(0, fence);
    Add(math, 0, u"+");
    auto* root = Make<CEditRoot>();
    Add(*root, 0, u"3");
    Add(*root, 1, u"27");
    math.AppendToArgument(0, root);
}

// 12 ) 144 = 12
void LongDivision(CEditMath& math)
{
    Add(math, 0, u"12");
    auto* division = Make<CEditLongdiv>();
    Add(*division, 0, u"144");
    math.AppendToArgument(0, division);
    Add(math, 0, u"=12");
}

// ((x+1)/(x-1)) + sqrt(y/2) + cube root of (a/b) = 0: the largest.
void Mixed(CEditMath& math)
{
    auto* fence = Make<CEditFenced>();
    fence->AppendToArgument(0, Frac(u"x+1", u"x-1"));
    math.AppendToArgument(0, fence);
    Add(math, 0, u"+");
    auto* sqrt = Make<CEditSqrt>();
    sqrt->AppendToArgument(0, Frac(u"y", u"2"));
    math.AppendToArgument(0, sqrt);
    Add(math, 0, u"+");
    auto* root = Make<CEditRoot>();
    Add(*root, 0, u"3");
    root->AppendToArgument(1, Frac(u"a", u"b"));
    math.AppendToArgument(0, root);
    Add(math, 0, u"=0");
}

template <typename Script>
Script* Scripted(std::u16string_view base, std::u16string_view script)
{
    auto* construct = Make<Script>();
    Add(*construct, 0, base);
    Add(*construct, 1, script);
    return construct;
}

// x^2 + a_n = sum_{k=1}^{n} k + integral_a^b f dx
void ScriptsAndOperators(CEditMath& math)
{
    math.AppendToArgument(0, Scripted<CEditSuper>(u"x", u"2"));
    Add(math, 0, u"+");
    math.AppendToArgument(0, Scripted<CEditSub>(u"a", u"n"));
    Add(math, 0, u"=");
    auto* sum = Make<CEditSigmaUnderover>();
    Add(*sum, 0, u"n");
    Add(*sum, 1, u"k=1");
    math.AppendToArgument(0, sum);
    Add(math, 0, u"k+");
    auto* integral = Make<CEditIntegralSubsup>();
    Add(*integral, 0, u"b");
    Add(*integral, 1, u"a");
    math.AppendToArgument(0, integral);
    Add(math, 0, u"fdx");
}

// nCr = arc AB, and a reaction arrow with its conditions.
void NotationsAndArrows(CEditMath& math)
{
    auto* combination = new CEditOPresubSub;
    combination->ChangeFormat()->m_logFont.lfHeight = kHeight;
    combination->m_letter.SetCharCode(u'C');
    combination->m_letter.ChangeFormat()->m_logFont.lfHeight = kHeight;
    combination->CreateDefaultLines();
    Add(*combination, 0, u"n");
    Add(*combination, 1, u"r");
    math.AppendToArgument(0, combination);
    Add(math, 0, u"=");
    auto* arc = new CEditOver2;
    arc->ChangeFormat()->m_logFont.lfHeight = kHeight;
    arc->CreateDefaultLines();
    arc->m_glyph.SetCharCode(0x2322);
    Add(*arc, 0, u"AB");
    math.AppendToArgument(0, arc);
    Add(math, 0, u"+");
    auto* arrow = new CEditOUnderover;
    arrow->ChangeFormat()->m_logFont.lfHeight = kHeight;
    arrow->m_operator.SetCharCode(0xF577);
    arrow->CreateDefaultLines();
    Add(*arrow, 0, u"heat");
    Add(*arrow, 1, u"Pt");
    math.AppendToArgument(0, arrow);
    math.AppendToArgument(0, Scripted<CEditSub>(u"O", u"2"));
}

CEditMath* MakeFormula(int variant)
{
    auto* math = new CEditMath;
    math->ChangeFormat()->m_logFont.lfHeight = kHeight;
    math->CreateDefaultLine(FALSE);
    switch (variant % 6) {
    case 0: NestedFraction(*math); break;
    case 1: FencedMatrix(*math); break;
    case 2: LongDivision(*math); break;
    case 3: ScriptsAndOperators(*math); break;
    case 4: NotationsAndArrows(*math); break;
    default: Mixed(*math); break;
    }
    return math;
}

int CountNodes(const CQVXMLNode& node)
{
    int count = 1;
    for (int i = 0; i < node.GetChildCount(); ++i)
        count += CountNodes(*node.GetChildAt(i));
    return count;
}

// The line end of argument `argument` of the first construct of the class
// placed on the page as a child of a formula root.
template <typename Construct>
CEditNode* ArgumentEndOnPage(const std::vector<CEditMath*>& formulas, LONG page, int argument)
{
    for (CEditMath* math : formulas) {
        if (math->PlacedPage() != page)
            continue;
        for (int i = 0; i < math->GetChildCount(); ++i) {
            if (auto* construct = dynamic_cast<Construct*>(math->GetEditChild(i)); construct && construct->GetChildCount() > 3)
                return construct->GetArgumentEnd(argument);
        }
    }
    return nullptr;
}

// Typing at the caret before lineEnd: each key press timed with the
// layout and the page redrawn, then undone.
bool TypeBefore(CEditNode* lineEnd, CEditPrint& root, BenchDevice& device, CBitmap& bitmap,
                std::vector<double>& typed, std::vector<double>& undone)
{
    BenchEditor editor(root, device.dc, device.mapper, bitmap);
    editor.Caret().PutBefore(lineEnd);
    editor.Caret().m_logFont = lineEnd->Format().m_logFont;
    CEditNode* holder = lineEnd->GetEditParent();
    const int before = holder->GetChildCount();
    for (int i = 0; i < kKeyPresses; ++i) {
        typed.push_back(editor.TypeChar(static_cast<WCHAR>(u'a' + i % 26)));
        if (i == 0 && holder->GetChildCount() != before + 1)
            return false;
        undone.push_back(editor.Undo());
    }
    return true;
}

} // namespace

int main()
{
    BenchDevice device(kScreenDpi);
    CDC& dc = device.dc;
    CEditMapper& mapper = device.mapper;

    BenchWorksheet sheet(true);
    int made = 0;
    sheet.SetPartHook([&made](CEditSentence& paragraph, LONG kind) {
        const int count = kind == CEditSentence::kPartQuestion ? 3 : 1;
        for (int i = 0; i < count; ++i)
            paragraph.InsertChildAt(paragraph.GetChildCount() - 1, MakeFormula(made++));
    });
    sheet.Grow(dc, mapper, kTargetPages);
    CEditPrint& root = sheet.Root();
    const LONG pages = root.GetPageCount();
    std::vector<CEditMath*> formulas;
    CollectNodesOfKind(root, kKindEditMath, formulas);
    long nodes = 0;
    int fewest = 1 << 30, most = 0;
    for (CEditMath* math : formulas) {
        const int n = CountNodes(*math);
        nodes += n;
        fewest = std::min(fewest, n);
        most = std::max(most, n);
    }

    SIZE pageSize{};
    CBitmap bitmap;
    device.MakePageBitmap(root, bitmap, pageSize);

    // Full measure and place, and each page laid out and drawn.
    std::vector<double> layout, pageDraw;
    for (int r = 0; r < kRounds; ++r) {
        root.SetDirtyAll(TRUE);
        double start = NowMs();
        LayoutWorksheet(root, &dc, &mapper);
        layout.push_back(NowMs() - start);
        CBitmap* previous = dc.SelectObject(&bitmap);
        for (LONG page = 1; page <= pages; ++page) {
            start = NowMs();
            dc.PatBlt(0, 0, pageSize.cx, pageSize.cy, WHITENESS);
            DrawWorksheetPage(root, &dc, &mapper, page);
            dc.Flush();
            pageDraw.push_back(NowMs() - start);
        }
        dc.SelectObject(previous);
        LayoutWorksheet(root, &dc, &mapper);
    }

    // Each formula measured, placed and drawn on its own.
    CBitmap* previous = dc.SelectObject(&bitmap);
    double perFormula = 0;
    for (int r = 0; r < kRounds; ++r) {
        const double start = NowMs();
        for (CEditMath* math : formulas) {
            math->SetDirtyAll(TRUE);
            CEditLayoutParams measure;
            measure.m_nAvailWidth = measure.m_nChildAvailWidth = root.m_nPageWidth;
            math->Measure(&dc, &mapper, &measure);
            CEditLayoutParams place;
            place.m_nPenX = 1000;
            place.m_nLineTop = 1000;
            place.m_nLineAscent = math->m_nAscent;
            place.m_nLineCentre = math->m_nCentre;
            math->Place(&place, FALSE);
            CEditLayoutParams draw;
            math->Draw(&dc, &mapper, &draw);
        }
        dc.Flush();
        perFormula += (NowMs() - start) / static_cast<double>(formulas.size());
    }
    perFormula /= kRounds;
    dc.SelectObject(previous);
    LayoutWorksheet(root, &dc, &mapper);

    // Typing into a numerator and into a subscript on page 51.
    CEditNode* numeratorEnd = ArgumentEndOnPage<CEditFrac>(formulas, kTypingPage, 0);
    CEditNode* subscriptEnd = ArgumentEndOnPage<CEditSub>(formulas, kTypingPage, 1);
    if (!numeratorEnd || !subscriptEnd) {
        std::fprintf(stderr, "no fraction or subscript on page %ld\n", static_cast<long>(kTypingPage));
        return 1;
    }
    std::vector<double> typed, undone, typedScript, undoneScript;
    if (!TypeBefore(numeratorEnd, root, device, bitmap, typed, undone) ||
        !TypeBefore(subscriptEnd, root, device, bitmap, typedScript, undoneScript)) {
        std::fprintf(stderr, "the character did not go into the argument\n");
        return 1;
    }

    std::printf("worksheet: %ld pages, %d paragraphs, %zu formulas (%.1f a page), %.1f nodes a formula (%d to %d)\n",
                static_cast<long>(pages), root.GetChildCount(), formulas.size(),
                static_cast<double>(formulas.size()) / pages, static_cast<double>(nodes) / formulas.size(), fewest,
                most);
    std::printf("full measure and place:                          median %8.3f ms (target < 100 ms)\n",
                Percentile(layout, 0.5));
    std::printf("one page laid out and drawn (%d dpi):            median %8.3f ms, 90%% %8.3f ms (target < 5 ms)\n",
                kScreenDpi, Percentile(pageDraw, 0.5), Percentile(pageDraw, 0.9));
    std::printf("character typed into a numerator on page %ld:    median %8.3f ms, 90%% %8.3f ms (target < 2 ms)\n",
                static_cast<long>(kTypingPage), Percentile(typed, 0.5), Percentile(typed, 0.9));
    std::printf("undo of it:                                      median %8.3f ms, 90%% %8.3f ms\n",
                Percentile(undone, 0.5), Percentile(undone, 0.9));
    std::printf("character typed into a subscript on page %ld:    median %8.3f ms, 90%% %8.3f ms (target < 2 ms)\n",
                static_cast<long>(kTypingPage), Percentile(typedScript, 0.5), Percentile(typedScript, 0.9));
    std::printf("undo of it:                                      median %8.3f ms, 90%% %8.3f ms\n",
                Percentile(undoneScript, 0.5), Percentile(undoneScript, 0.9));
    std::printf("one formula measured, placed and drawn:          mean   %8.4f ms\n", perFormula);
    return 0;
}
