#include "bench/BenchWorksheet.h"

#include "model/CDrawingResources.h"
#include "model/CEditChar.h"
#include "model/CEditContainer.h"
#include "model/CEditHaiten.h"
#include "model/CEditKimeiran.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "model/WorksheetPrinting.h"
#include "platform/qt/QtDevices.h"

#include <algorithm>

#include <time.h>

namespace {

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

} // namespace

double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
    return values[index];
}

BenchDevice::BenchDevice(int dpi)
{
    vako::qt::InstallScreenDC();
    InitDrawingResources();
    HDC screen = GetDC(nullptr);
    dc.CreateCompatibleDC(screen);
    CInstalledFontList fonts;
    fonts.Fill(screen);
    ReleaseDC(nullptr, screen);
    mapper.SetResolution(dpi, dpi, CEditMapper::kDefaultZoom);
}

void BenchDevice::MakePageBitmap(const CEditPrint& root, CBitmap& bitmap, SIZE& size)
{
    size = SIZE{root.m_nPageWidth, root.m_nPageHeight};
    mapper.LSizeToDSize(&size);
    // Compatible with the screen: the memory device context's own bitmap
    // is monochrome.
    HDC screen = GetDC(nullptr);
    bitmap.CreateCompatibleBitmap(screen, size.cx, size.cy);
    ReleaseDC(nullptr, screen);
}

BenchWorksheet::BenchWorksheet(bool withPointsLabels) : m_withPointsLabels(withPointsLabels)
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

void BenchWorksheet::Grow(CDC& dc, CEditMapper& mapper, LONG targetPages)
{
    LONG mainNo = 1;
    do {
        for (int i = 0; i < 10; ++i)
            AddMainQuestion(mainNo++);
        LayoutWorksheet(m_root, &dc, &mapper);
    } while (m_root.GetPageCount() < targetPages);
    while (m_root.GetPageCount() > targetPages && m_root.GetChildCount() > 0) {
        m_root.DeleteChildAt(m_root.GetChildCount() - 1);
        LayoutWorksheet(m_root, &dc, &mapper);
    }
}

void BenchWorksheet::AddText(CEditSentence& paragraph, std::u16string_view text)
{
    for (char16_t c : text) {
        auto* ch = new CEditChar(static_cast<WCHAR>(c));
        ch->ChangeFormat()->m_logFont = c < 0x80 ? m_asciiFont : m_textFont;
        paragraph.InsertChildAt(paragraph.GetChildCount() - 1, ch);
    }
}

CEditSentence* BenchWorksheet::AddPart(LONG mainNo, LONG subNo, LONG kind, std::u16string_view text)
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
    if (m_partHook)
        m_partHook(*paragraph, kind);
    m_root.AppendChild(paragraph);
    return paragraph;
}

void BenchWorksheet::AddMainQuestion(LONG mainNo)
{
    const size_t k = static_cast<size_t>(mainNo) % 3;
    CEditSentence* text = AddPart(mainNo, 0, CEditSentence::kPartQuestion, kQuestions[k]);
    if (m_withPointsLabels) {
        auto* points = new CEditHaiten;
        points->m_nHaiType = 3;
        points->m_nHaiP1 = 2;
        points->m_nHaiP3 = 6;
        text->InsertChildAt(text->GetChildCount() - 1, points);
    }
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

CEditNode* MiddleOfWorksheet(CEditPrint& root)
{
    for (int i = root.GetChildCount() / 2; i < root.GetChildCount(); ++i) {
        auto* paragraph = dynamic_cast<CEditSentence*>(root.GetChildAt(i));
        if (paragraph && paragraph->m_nPartKind == CEditSentence::kPartQuestion && paragraph->GetChildCount() > 10)
            return paragraph->GetEditChild(10);
    }
    return nullptr;
}

long LinesOf(const CEditNode& paragraph)
{
    const CEditContainer* container = CEditContainer::FromNode(const_cast<CEditNode*>(&paragraph));
    long lines = 0;
    for (int b = 0; container && b < container->GetBoxCount(); ++b) {
        if (const CEditBox* box = container->GetBox(b))
            lines += box->GetLineCount();
    }
    return lines;
}

bool FillUntilProbeWraps(CEditPrint& root, CEditNode& at, const CEditChar& probe, CDC& dc, CEditMapper& mapper)
{
    CEditNode* paragraph = at.GetEditParent();
    if (!paragraph || paragraph->GetChildCount() < 1)
        return false;
    auto copyOfProbe = [&probe] {
        auto* node = new CEditChar;
        node->CopyFrom(probe);
        return node;
    };
    constexpr int kMostAdded = 400;
    for (int added = 0; added < kMostAdded; ++added) {
        LayoutWorksheet(root, &dc, &mapper);
        const long lines = LinesOf(*paragraph);
        paragraph->InsertChildAt(at.GetIndexInParent(), copyOfProbe());
        LayoutWorksheet(root, &dc, &mapper);
        const long withProbe = LinesOf(*paragraph);
        paragraph->DeleteChildAt(at.GetIndexInParent() - 1);
        if (withProbe > lines) {
            LayoutWorksheet(root, &dc, &mapper);
            return true;
        }
        paragraph->InsertChildAt(paragraph->GetChildCount() - 1, copyOfProbe());
    }
    LayoutWorksheet(root, &dc, &mapper);
    return false;
}
