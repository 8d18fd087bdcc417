// Typing into a 100-page worksheet on the real fonts (offscreen toolkit),
// as the view does it for one key press: one undo step, the character
// inserted at the caret, the whole document laid out again and the page
// under the caret redrawn into an image at screen resolution; and one undo
// of that key press (replay, layout, redraw). Each is timed many times in
// the middle of the worksheet; the median and the 90th percentile are
// reported.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-typing-bench
#include "bench/BenchEditor.h"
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

} // namespace

int main()
{
    BenchDevice device(kScreenDpi);
    CDC& dc = device.dc;
    CEditMapper& mapper = device.mapper;

    BenchWorksheet sheet(false);
    sheet.Grow(dc, mapper, kTargetPages);
    CEditPrint& root = sheet.Root();
    SIZE pageSize{};
    CBitmap page;
    device.MakePageBitmap(root, page, pageSize);

    CEditNode* at = MiddleOfWorksheet(root);
    if (!at) {
        std::fprintf(stderr, "no paragraph to type into\n");
        return 1;
    }
    std::vector<double> typed, undone, redraw, unchanged;
    {
        BenchEditor editor(root, dc, mapper, page);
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
                static_cast<long>(root.GetPageCount()), root.GetChildCount(), static_cast<long>(at->PlacedPage()),
                kKeyPresses);
    std::printf("typed character (insert, layout, page redrawn): median %6.3f ms, 90%% %6.3f ms (target < %.0f ms)\n",
                Percentile(typed, 0.5), Percentile(typed, 0.9), kTargetMs);
    std::printf("undo (replay, layout, page redrawn):            median %6.3f ms, 90%% %6.3f ms (target < %.0f ms)\n",
                Percentile(undone, 0.5), Percentile(undone, 0.9), kTargetMs);
    std::printf("breakdown: page redraw alone median %6.3f ms; layout of the unchanged worksheet median %6.3f ms\n",
                Percentile(redraw, 0.5), Percentile(unchanged, 0.5));
    return 0;
}
