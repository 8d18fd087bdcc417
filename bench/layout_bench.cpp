// Layout of a worksheet of 100 pages of mixed Japanese and English
// paragraphs with underlines, measured and placed on the real fonts through
// the toolkit (offscreen): a full layout, and the layout after one
// character was typed into one paragraph.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-layout-bench
#include "model/CDrawingResources.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditContainer.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CEditSentence.h"
#include "model/CFontDefaults.h"
#include "platform/CDC.h"
#include "platform/qt/QtDevices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

namespace {

constexpr LONG kColumnWidth = 17000;  // 170 mm
constexpr LONG kPageBodyHeight = 25700; // A4 less 20 mm margins
constexpr int kPages = 100;
constexpr LONG kLineSpacing = 70;       // 2 pt above and below every line

constexpr std::u16string_view kJapanese[] = {
    u"次の英文を読んで、下線部の意味として最も適切なものを選びなさい。",
    u"彼は毎朝早く起きて、学校へ行く前に公園を散歩します。",
    u"日本の文化について、あなたの考えを三十語程度の英語で書きなさい。",
};
constexpr std::u16string_view kEnglish[] = {
    u"The students in the library were reading books about the history of Japan. ",
    u"If it rains tomorrow, we will stay at home and watch a movie together. ",
    u"She has lived in Tokyo since she was a child, so she knows the city well. ",
};

class Worksheet {
public:
    Worksheet()
    {
        vako::qt::InstallScreenDC();
        InitDrawingResources();
        m_dc.CreateCompatibleDC(nullptr);
        m_dc.SetMapMode(MM_ANISOTROPIC);
        m_dc.SetWindowExt(2540, 2540);
        m_dc.SetViewportExt(96, 96);
        m_textFont = GetDefaultTextFont(FALSE);
        m_asciiFont = GetFontDefaults().GetDefaultAsciiFont(FALSE);
        m_textFont.lfHeight = m_asciiFont.lfHeight = -371;

        // One paragraph's height tells how many make the pages.
        m_root = std::make_unique<CEditContainer>(kKindEditEdit);
        m_root->AppendChild(MakeParagraph(0));
        Layout();
        const LONG perParagraph = m_root->m_nHeight;
        const int count = static_cast<int>((static_cast<long long>(kPages) * kPageBodyHeight) / perParagraph + 1);
        for (int i = 1; i < count; ++i)
            m_root->AppendChild(MakeParagraph(i));
        Layout();
    }

    void Layout()
    {
        CEditLayoutParams measure;
        measure.m_nAvailWidth = measure.m_nChildAvailWidth = kColumnWidth;
        measure.m_nLineSpacing = kLineSpacing;
        m_root->Measure(&m_dc, &m_mapper, &measure);
        CEditLayoutParams place;
        place.m_nPenX = 2000;
        place.m_nLineTop = 2000;
        place.m_nLineAscent = m_root->m_nAscent;
        place.m_nLineCentre = m_root->m_nCentre;
        place.m_nPage = 1;
        place.m_nLineSpacing = kLineSpacing;
        m_root->Place(&place, FALSE);
    }

    CEditContainer& Root() { return *m_root; }
    CEditContainer& MiddleParagraph()
    {
        return *static_cast<CEditContainer*>(m_root->GetEditChild(m_root->GetChildCount() / 2));
    }
    double Pages() const { return static_cast<double>(m_root->m_nHeight) / kPageBodyHeight; }
    double CharacterCount() const
    {
        double count = 0;
        for (int i = 0; i < m_root->GetChildCount(); ++i)
            count += m_root->GetChildAt(i)->GetChildCount();
        return count;
    }

    CEditChar* MakeChar(char16_t c, bool underline) const
    {
        auto* node = new CEditChar(static_cast<WCHAR>(c));
        node->m_logFont = c < 0x80 ? m_asciiFont : m_textFont;
        if (underline) {
            node->m_nUnderlineKind = 1;
            node->m_nUnderlineWidth = 1;
        }
        return node;
    }

private:
    // A question-text paragraph of Japanese and English sentences with an
    // underlined stretch in each English one, ending in a line end.
    CEditSentence* MakeParagraph(int index) const
    {
        auto* paragraph = new CEditSentence;
        paragraph->m_nMainQuestionNo = index + 1;
        paragraph->m_nPartKind = CEditSentence::kPartQuestion;
        for (int s = 0; s < 3; ++s) {
            const std::u16string_view japanese = kJapanese[(index + s) % 3];
            const std::u16string_view english = kEnglish[(index + 2 * s) % 3];
            for (char16_t c : japanese)
                paragraph->AppendChild(MakeChar(c, false));
            for (size_t i = 0; i < english.size(); ++i)
                paragraph->AppendChild(MakeChar(english[i], i >= 4 && i < 20));
        }
        paragraph->AppendChild(new CEditCR);
        return paragraph;
    }

    CDC m_dc;
    CEditMapper m_mapper;
    LOGFONTA m_textFont{};
    LOGFONTA m_asciiFont{};
    std::unique_ptr<CEditContainer> m_root;
};

Worksheet& SharedWorksheet()
{
    static Worksheet sheet;
    return sheet;
}

void FullLayout(benchmark::State& state)
{
    Worksheet& sheet = SharedWorksheet();
    for (auto _ : state) {
        state.PauseTiming();
        sheet.Root().SetDirtyAll(TRUE);
        state.ResumeTiming();
        sheet.Layout();
    }
    state.counters["pages"] = sheet.Pages();
    state.counters["paragraphs"] = sheet.Root().GetChildCount();
    state.counters["characters"] = sheet.CharacterCount();
}

void OneCharacterRelayout(benchmark::State& state)
{
    Worksheet& sheet = SharedWorksheet();
    sheet.Root().SetDirtyAll(TRUE);
    sheet.Layout();
    CEditContainer& paragraph = sheet.MiddleParagraph();
    bool inserted = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Typing one character, then taking it back: one edit each time.
        if (inserted)
            paragraph.DeleteChildAt(10);
        else
            paragraph.InsertChildAt(10, sheet.MakeChar(u'語', false));
        inserted = !inserted;
        state.ResumeTiming();
        sheet.Layout();
    }
    state.counters["pages"] = sheet.Pages();
}

} // namespace

BENCHMARK(FullLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(OneCharacterRelayout)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
