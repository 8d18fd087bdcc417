// Typing into a 100-page worksheet on the real fonts (offscreen toolkit),
// as the view does it for one key press: one undo step, the character
// inserted at the caret, the whole document laid out again and the page
// under the caret redrawn into an image at screen resolution; and one undo
// of that key press (replay, layout, redraw). Each is timed many times in
// the middle of the worksheet; the median and the 90th percentile are
// reported.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-typing-bench
#include "bench/BenchWorksheet.h"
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

constexpr LONG kTargetPages = 100;
constexpr int kScreenDpi = 96;
constexpr int kKeyPresses = 300;
constexpr double kTargetMs = 2.0;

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

    BenchWorksheet sheet(false);
    sheet.Grow(dc, mapper, kTargetPages);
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
