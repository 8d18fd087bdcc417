// Typing into a 100-page worksheet on the real fonts (offscreen toolkit),
// as the view does it for one key press: one undo step, the character
// inserted at the caret, the whole document laid out again and the page
// under the caret redrawn into an image at screen resolution; and one undo
// of that key press (replay, layout, redraw). Each is timed many times in
// the middle of the worksheet; the median and the 90th percentile are
// reported.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-typing-bench
#include "model/CDrawingResources.h"
#include "model/CEditCR.h"
#include "model/CEditCaret.h"
#include "model/CEditChar.h"
#include "model/CEditKimeiran.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/CEditUndoReplay.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"
#include "platform/qt/QtDevices.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include <time.h>

namespace {

// A monotonic clock in milliseconds (<chrono> is not used: its unit texts
// do not convert to the program's narrow code page).
double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

constexpr LONG kTargetPages = 100;
constexpr int kScreenDpi = 96;
constexpr int kKeyPresses = 300;
constexpr double kTargetMs = 2.0;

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

// Main questions with sub-questions, answer fields, answers and
// explanations, grown until the worksheet has the pages wanted.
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
    const LOGFONTA& AsciiFont() const { return m_asciiFont; }

    void Grow(CDC& dc, CEditMapper& mapper)
    {
        LONG mainNo = 1;
        do {
            for (int i = 0; i < 10; ++i)
                AddMainQuestion(mainNo++);
            LayoutWorksheet(m_root, &dc, &mapper);
        } while (m_root.GetPageCount() < kTargetPages);
        while (m_root.GetPageCount() > kTargetPages && m_root.GetChildCount() > 0) {
            m_root.DeleteChildAt(m_root.GetChildCount() - 1);
            LayoutWorksheet(m_root, &dc, &mapper);
        }
    }

private:
    void AddPart(LONG mainNo, LONG subNo, LONG kind, std::u16string_view text)
    {
        auto* paragraph = new CEditSentence;
        paragraph->m_nMainQuestionNo = mainNo;
        paragraph->m_nSubQuestionNo = subNo;
        paragraph->m_nPartKind = kind;
        paragraph->InitContent();
        if (kind == CEditSentence::kPartQuestion)
            paragraph->InsertChildAt(0, subNo == 0 ? static_cast<CEditNode*>(new CEditDmonno)
                                                   : new CEditMonno(CEditQuestionNumber::kStyleParen));
        for (char16_t c : text) {
            auto* ch = new CEditChar(static_cast<WCHAR>(c));
            ch->m_logFont = c < 0x80 ? m_asciiFont : m_textFont;
            paragraph->InsertChildAt(paragraph->GetChildCount() - 1, ch);
        }
        m_root.AppendChild(paragraph);
    }

    void AddMainQuestion(LONG mainNo)
    {
        const size_t k = static_cast<size_t>(mainNo) % 3;
        AddPart(mainNo, 0, CEditSentence::kPartQuestion, kQuestions[k]);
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

// The view's side of a key press and of an undo: the document laid out
// again and the page under the caret drawn into the page image.
class Editor {
public:
    Editor(CEditPrint& root, CDC& dc, CEditMapper& mapper, CBitmap& page)
        : m_root(root), m_dc(dc), m_mapper(mapper), m_page(page), m_replay(m_history)
    {
        m_root.SetUndoHistory(&m_history);
    }

    ~Editor()
    {
        m_history.ClearUndoHistory(&m_root, &m_root.GetNameBoxLayer());
        m_root.SetUndoHistory(nullptr);
    }

    CEditCaret& Caret() { return m_caret; }

    double TypeChar(WCHAR code)
    {
        const double start = NowMs();
        auto* step = new CEditUndoRecord;
        m_caret.DeleteSelection(step);
        m_caret.GetHolder()->InsertCharCode(&m_caret, code, step);
        if (step->GetCount() > 0)
            m_history.PushUndoRecord(step);
        else
            delete step;
        m_caret.GetNode()->MarkParagraphModified(TRUE);
        Refresh();
        return NowMs() - start;
    }

    double Undo()
    {
        const double start = NowMs();
        const CEditUndoReplayResult result = m_replay.UndoNext();
        if (result.completed && result.caretNode)
            m_caret.PutBefore(result.caretNode);
        Refresh();
        return NowMs() - start;
    }

    // The layout of the unchanged worksheet, for the breakdown.
    double LayoutOnly()
    {
        const double start = NowMs();
        LayoutWorksheet(m_root, &m_dc, &m_mapper);
        return NowMs() - start;
    }

    // The cost of the redraw alone, for the breakdown.
    double RedrawOnly()
    {
        const double start = NowMs();
        DrawCaretPage();
        const double elapsed = NowMs() - start;
        LayoutWorksheet(m_root, &m_dc, &m_mapper);
        return elapsed;
    }

private:
    void Refresh()
    {
        LayoutWorksheet(m_root, &m_dc, &m_mapper);
        DrawCaretPage();
    }

    void DrawCaretPage()
    {
        const LONG page = m_caret.GetNode() ? m_caret.GetNode()->m_nPage : 1;
        CBitmap* previous = m_dc.SelectObject(&m_page);
        SIZE size{m_root.m_nPageWidth, m_root.m_nPageHeight};
        m_mapper.LSizeToDSize(&size);
        m_dc.PatBlt(0, 0, size.cx, size.cy, WHITENESS);
        DrawWorksheetPage(m_root, &m_dc, &m_mapper, page);
        m_dc.Flush();
        m_dc.SelectObject(previous);
    }

    CEditPrint& m_root;
    CDC& m_dc;
    CEditMapper& m_mapper;
    CBitmap& m_page;
    CEditUndoHistory m_history;
    CEditUndoReplay m_replay;
    CEditCaret m_caret;
};

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
    return values[index];
}

// The caret before the tenth character of the question text nearest the
// middle of the worksheet.
CEditNode* MiddleOfWorksheet(CEditPrint& root)
{
    for (int i = root.GetChildCount() / 2; i < root.GetChildCount(); ++i) {
        auto* paragraph = dynamic_cast<CEditSentence*>(root.GetChildAt(i));
        if (paragraph && paragraph->m_nPartKind == CEditSentence::kPartQuestion && paragraph->GetChildCount() > 10)
            return paragraph->GetEditChild(10);
    }
    return nullptr;
}

} // namespace

int main()
{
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
    SIZE pageSize{root.m_nPageWidth, root.m_nPageHeight};
    mapper.LSizeToDSize(&pageSize);
    CBitmap page;
    page.CreateCompatibleBitmap(screen, pageSize.cx, pageSize.cy);
    ReleaseDC(nullptr, screen);

    CEditNode* at = MiddleOfWorksheet(root);
    if (!at) {
        std::fprintf(stderr, "no paragraph to type into\n");
        return 1;
    }
    std::vector<double> typed, undone, redraw, unchanged;
    {
        Editor editor(root, dc, mapper, page);
        editor.Caret().PutBefore(at);
        editor.Caret().m_logFont = sheet.AsciiFont();
        for (int i = 0; i < kKeyPresses; ++i) {
            typed.push_back(editor.TypeChar(static_cast<WCHAR>(u'a' + i % 26)));
            undone.push_back(editor.Undo());
            redraw.push_back(editor.RedrawOnly());
            unchanged.push_back(editor.LayoutOnly());
        }
    }

    std::printf("worksheet: %ld pages, %d paragraphs; caret on page %ld; %d key presses\n",
                static_cast<long>(root.GetPageCount()), root.GetChildCount(), static_cast<long>(at->m_nPage),
                kKeyPresses);
    std::printf("typed character (insert, layout, page redrawn): median %6.3f ms, 90%% %6.3f ms (target < %.0f ms)\n",
                Percentile(typed, 0.5), Percentile(typed, 0.9), kTargetMs);
    std::printf("undo (replay, layout, page redrawn):            median %6.3f ms, 90%% %6.3f ms (target < %.0f ms)\n",
                Percentile(undone, 0.5), Percentile(undone, 0.9), kTargetMs);
    std::printf("breakdown: page redraw alone median %6.3f ms; layout of the unchanged worksheet median %6.3f ms\n",
                Percentile(redraw, 0.5), Percentile(unchanged, 0.5));
    return 0;
}
