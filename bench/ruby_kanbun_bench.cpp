// Ruby, kanbun blocks and formulas in a 100-page vertical worksheet on the
// real fonts (offscreen toolkit): every paragraph carries rubies and kanbun
// blocks between its characters and one formula. Reports the full measure
// and place of the worksheet and one character typed into a ruby base on
// page 51 (insertion, layout, page redrawn).
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-ruby-kanbun-bench
#include "bench/BenchEditor.h"
#include "bench/BenchWorksheet.h"
#include "formula/CEditFrac.h"
#include "formula/CEditKan.h"
#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "formula/CEditRuby.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditSentence.h"
#include "model/WorksheetPrinting.h"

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
constexpr int kInlineBlocksPerParagraph = 6;

void AppendChars(CEditContainer& container, std::u16string_view text, LONG height)
{
    for (char16_t c : text) {
        auto* ch = new CEditChar(static_cast<WCHAR>(c));
        ch->ChangeFormat()->m_logFont.lfHeight = height;
        container.AppendChild(ch);
    }
    auto* lineEnd = new CEditCR;
    lineEnd->ChangeFormat()->m_logFont.lfHeight = height;
    container.AppendChild(lineEnd);
}

CEditRuby* MakeRuby()
{
    auto* ruby = new CEditRuby;
    auto* base = new CEditRubyBase;
    AppendChars(*base, u"漢字", kHeight);
    auto* text = new CEditRubyText;
    AppendChars(*text, u"かんじ", kHeight / 2);
    ruby->AppendChild(base);
    ruby->AppendChild(text);
    return ruby;
}

CEditKan* MakeKanbun()
{
    auto* block = new CEditKan;
    block->CreatePartsFromText(CStringW(u"学"), FALSE, nullptr);
    block->SetReturnMarkText(CStringW(u"レ"), nullptr);
    block->ApplyKanjiSize(nullptr);
    return block;
}

CEditMath* MakeFormula()
{
    auto* math = new CEditMath;
    math->ChangeFormat()->m_logFont.lfHeight = kHeight;
    math->CreateDefaultLine(FALSE);
    auto* frac = new CEditFrac;
    frac->ChangeFormat()->m_logFont.lfHeight = kHeight;
    frac->CreateDefaultLines();
    frac->AppendToArgument(0, new CEditMathChar(static_cast<WCHAR>(u'a')));
    frac->AppendToArgument(1, new CEditMathChar(static_cast<WCHAR>(u'2')));
    math->InsertChildAt(0, frac);
    return math;
}

// Rubies and kanbun blocks spread over the paragraph's characters, and a
// formula before its line end.
void AddInlineBlocks(CEditSentence& paragraph)
{
    const int characters = paragraph.GetChildCount() - 1;
    for (int k = kInlineBlocksPerParagraph; k >= 1; --k) {
        const int at = characters * k / (kInlineBlocksPerParagraph + 1);
        paragraph.InsertChildAt(at, k % 2 ? static_cast<CEditNode*>(MakeRuby()) : MakeKanbun());
    }
    paragraph.InsertChildAt(paragraph.GetChildCount() - 1, MakeFormula());
}

} // namespace

int main()
{
    BenchDevice device(kScreenDpi);
    CDC& dc = device.dc;
    CEditMapper& mapper = device.mapper;
    mapper.SetVertical(TRUE);

    BenchWorksheet sheet(true);
    sheet.SetPartHook([](CEditSentence& paragraph, LONG) { AddInlineBlocks(paragraph); });
    sheet.Grow(dc, mapper, kTargetPages);
    CEditPrint& root = sheet.Root();
    const LONG pages = root.GetPageCount();
    std::vector<CEditRuby*> rubies;
    CollectNodesOfKind(root, kKindEditRuby, rubies);

    std::vector<double> layout;
    for (int r = 0; r < kRounds; ++r) {
        root.SetDirtyAll(TRUE);
        const double start = NowMs();
        LayoutWorksheet(root, &dc, &mapper);
        layout.push_back(NowMs() - start);
    }

    CEditRuby* target = nullptr;
    for (CEditRuby* ruby : rubies) {
        if (ruby->PlacedPage() == kTypingPage) {
            target = ruby;
            break;
        }
    }
    if (!target || !target->GetBase()) {
        std::fprintf(stderr, "no ruby on page %ld\n", static_cast<long>(kTypingPage));
        return 1;
    }
    SIZE pageSize{};
    CBitmap bitmap;
    device.MakePageBitmap(root, bitmap, pageSize);
    std::vector<double> typed, undone;
    {
        BenchEditor editor(root, dc, mapper, bitmap);
        CEditNode* lineEnd = target->GetBase()->GetEditChild(target->GetBase()->GetChildCount() - 1);
        editor.Caret().PutBefore(lineEnd);
        editor.Caret().m_logFont = lineEnd->Format().m_logFont;
        for (int i = 0; i < kKeyPresses; ++i) {
            typed.push_back(editor.TypeChar(static_cast<WCHAR>(u'あ' + i % 40)));
            undone.push_back(editor.Undo());
        }
    }

    std::printf("worksheet: %ld pages, vertical, %zu rubies, %d inline blocks and one formula a paragraph\n",
                static_cast<long>(pages), rubies.size(), kInlineBlocksPerParagraph);
    std::printf("full measure and place:                          median %8.3f ms (target < 150 ms)\n",
                Percentile(layout, 0.5));
    std::printf("character typed into a ruby base on page %ld:    median %8.3f ms, 90%% %8.3f ms (target < 2 ms)\n",
                static_cast<long>(kTypingPage), Percentile(typed, 0.5), Percentile(typed, 0.9));
    std::printf("undo of it:                                      median %8.3f ms, 90%% %8.3f ms\n",
                Percentile(undone, 0.5), Percentile(undone, 0.9));
    return 0;
}
