// Pages of a 100-page worksheet on the real fonts (offscreen toolkit): the
// full layout of the document root (measure and place, from scratch), each
// page laid out at its origin and drawn into an image at screen resolution,
// and the whole worksheet printed to a PDF file. Reports the time per page.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-page-bench [PDF-PATH]
#include "model/CDrawingResources.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditHaiten.h"
#include "model/CEditKimeiran.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"
#include "platform/qt/QtDevices.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <time.h>

namespace {

// A monotonic clock in milliseconds. (<chrono> is not used: its unit
// texts do not convert to the program's narrow code page.)
double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

constexpr LONG kTargetPages = 100;
constexpr int kScreenDpi = 96;
constexpr int kRounds = 5;

constexpr std::u16string_view kQuestions[] = {
    u"次の英文を読んで、下線部の意味として最も適切なものを選びなさい。",
    u"次の日本文に合うように、（　）に適切な語を入れなさい。",
    u"日本の文化について、あなたの考えを三十語程度の英語で書きなさい。",
};
constexpr std::u16string_view kEnglish[] = {
    u"The students in the library were reading books about the history of Japan.",
    u"If it rains tomorrow, we will stay at home and watch a movie together.",
    u"She has lived in Tokyo since she was a child, so she knows the city well.",
};

class Worksheet {
public:
    Worksheet()
    {
        m_textFont = GetDefaultTextFont(FALSE);
        m_asciiFont = GetDefaultAsciiFont(FALSE);
        m_asciiFont.lfItalic = 0;
        m_textFont.lfHeight = m_asciiFont.lfHeight = -371;
        m_root.SetMargins(2000, 2000, 2000, 2000);
        m_root.GetNameBox().BuildDefault();
        auto* nameBox = new CEditKimeiran;
        nameBox->BuildDefault();
        m_root.GetNameBoxLayer().AppendChild(nameBox);
        m_root.SetPageNameBoxFlag(1, TRUE);
    }

    CEditPrint& Root() { return m_root; }

    // Appends main questions (with sub-questions) until the document has
    // the pages wanted.
    void Grow(CDC& dc, CEditMapper& mapper)
    {
        LONG mainNo = 1;
        while (true) {
            for (int i = 0; i < 10; ++i)
                AddMainQuestion(mainNo++);
            LayoutWorksheet(m_root, &dc, &mapper);
            if (m_root.GetPageCount() >= kTargetPages)
                break;
        }
        while (m_root.GetPageCount() > kTargetPages && m_root.GetChildCount() > 0) {
            m_root.DeleteChildAt(m_root.GetChildCount() - 1);
            LayoutWorksheet(m_root, &dc, &mapper);
        }
    }

private:
    void AddText(CEditSentence& paragraph, std::u16string_view text)
    {
        for (char16_t c : text) {
            auto* ch = new CEditChar(static_cast<WCHAR>(c));
            ch->m_logFont = c < 0x80 ? m_asciiFont : m_textFont;
            paragraph.InsertChildAt(paragraph.GetChildCount() - 1, ch);
        }
    }

    CEditSentence* AddPart(LONG mainNo, LONG subNo, LONG kind, std::u16string_view text)
    {
        auto* paragraph = new CEditSentence;
        paragraph->m_nMainQuestionNo = mainNo;
        paragraph->m_nSubQuestionNo = subNo;
        paragraph->m_nPartKind = kind;
        paragraph->InitContent();
        if (kind == CEditSentence::kPartQuestion)
            paragraph->InsertChildAt(0, subNo == 0 ? static_cast<CEditNode*>(new CEditDmonno)
                                                   : new CEditMonno(CEditQuestionNumber::kStyleParen));
        AddText(*paragraph, text);
        m_root.AppendChild(paragraph);
        return paragraph;
    }

    void AddMainQuestion(LONG mainNo)
    {
        const size_t k = static_cast<size_t>(mainNo) % 3;
        CEditSentence* text = AddPart(mainNo, 0, CEditSentence::kPartQuestion, kQuestions[k]);
        auto* points = new CEditHaiten;
        points->m_nHaiType = 3;
        points->m_nHaiP1 = 2;
        points->m_nHaiP3 = 6;
        text->InsertChildAt(text->GetChildCount() - 1, points);
        AddPart(mainNo, 0, CEditSentence::kPartAnswerField, u"（1）　　　（2）　　　（3）");
        AddPart(mainNo, 0, CEditSentence::kPartAnswer, u"（1）ア　（2）イ　（3）ウ");
        AddPart(mainNo, 0, CEditSentence::kPartExplanation, kQuestions[(k + 1) % 3]);
        for (LONG sub = 1; sub <= 3; ++sub) {
            const size_t e = (k + static_cast<size_t>(sub)) % 3;
            AddPart(mainNo, sub, CEditSentence::kPartQuestion, kEnglish[e]);
            AddPart(mainNo, sub, CEditSentence::kPartAnswerField, u"（　　　　　　）");
            AddPart(mainNo, sub, CEditSentence::kPartAnswer, kEnglish[(e + 1) % 3]);
            AddPart(mainNo, sub, CEditSentence::kPartExplanation, kQuestions[e]);
        }
    }

    CEditPrint m_root;
    LOGFONTA m_textFont{};
    LOGFONTA m_asciiFont{};
};

struct Round {
    double layout = 0;
    double draw = 0;
    double print = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const std::string pdfPath =
        argc > 1 ? argv[1] : (std::filesystem::temp_directory_path() / "vako-page-bench.pdf").string();

    vako::qt::InstallScreenDC();
    InitDrawingResources();
    HDC screen = GetDC(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(screen);
    {
        CInstalledFontList fonts;
        fonts.Fill(screen);
    }
    CEditMapper mapper;
    mapper.SetResolution(kScreenDpi, kScreenDpi, CEditMapper::kDefaultZoom);

    Worksheet sheet;
    sheet.Grow(dc, mapper);
    CEditPrint& root = sheet.Root();
    const LONG pages = root.GetPageCount();

    SIZE pageSize{root.m_nPageWidth, root.m_nPageHeight};
    mapper.LSizeToDSize(&pageSize);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(screen, pageSize.cx, pageSize.cy);
    ReleaseDC(nullptr, screen);

    std::vector<Round> rounds;
    for (int r = 0; r < kRounds; ++r) {
        Round round;
        root.SetDirtyAll(TRUE);
        double start = NowMs();
        LayoutWorksheet(root, &dc, &mapper);
        round.layout = NowMs() - start;

        CBitmap* previous = dc.SelectObject(&bitmap);
        start = NowMs();
        for (LONG page = 1; page <= pages; ++page) {
            dc.PatBlt(0, 0, pageSize.cx, pageSize.cy, WHITENESS);
            DrawWorksheetPage(root, &dc, &mapper, page);
            dc.Flush();
        }
        round.draw = NowMs() - start;
        dc.SelectObject(previous);

        start = NowMs();
        std::unique_ptr<CDC> printer = vako::qt::CreatePdfPrinterDC(pdfPath, root.m_nPageWidth, root.m_nPageHeight);
        const int printed = printer ? PrintWorksheet(root, printer.get(), "bench") : -1;
        printer.reset();
        round.print = NowMs() - start;
        if (printed != pages) {
            std::fprintf(stderr, "printing failed (%d of %ld pages)\n", printed, static_cast<long>(pages));
            return 1;
        }
        rounds.push_back(round);
    }

    std::vector<double> layout, draw, print;
    for (const Round& round : rounds) {
        layout.push_back(round.layout / pages);
        draw.push_back(round.draw / pages);
        print.push_back(round.print / pages);
    }
    const double layoutPerPage = Median(layout);
    const double drawPerPage = Median(draw);
    std::printf("worksheet: %ld pages, %d paragraphs (median of %d rounds)\n", static_cast<long>(pages),
                root.GetChildCount(), kRounds);
    std::printf("layout (measure and place, from scratch): %7.3f ms per page\n", layoutPerPage);
    std::printf("page drawn into an image (%d dpi):        %7.3f ms per page\n", kScreenDpi, drawPerPage);
    std::printf("layout and drawing together:             %7.3f ms per page (target < 5 ms)\n",
                layoutPerPage + drawPerPage);
    std::printf("printed to PDF (layout included):         %7.3f ms per page  -> %s\n", Median(print),
                pdfPath.c_str());
    return 0;
}
