// Text from another program pasted into the editing view (1280 x 960,
// offscreen) of a one-page worksheet, each paste timed from the command
// until the event loop is idle, then undone untimed: a megabyte of lines
// (11,190 lines, some 220 pages) three times, each followed by three pastes
// of the lines of one of its pages (the reference), then single lines of
// 2,000 and 200,000 characters. The cost must grow with the text, not
// faster: the megabyte at no more than the page's cost per page, the long
// line at no more than the short one's per character.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-paste-bench [BYTES]
//
// BYTES (default 1,000,000) sizes the long paste, for profiling.
#include "bench/BenchWorksheet.h"
#include "bench/PastedLines.h"
#include "bench/ProbedRun.h"
#include "bench/ShownWorksheet.h"
#include "editor/CTovikView.h"
#include "model/CEditCaret.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoHistory.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kScreenDpi = 96;
constexpr int kWidth = 1280;
constexpr int kHeight = 960;
constexpr size_t kMegabyte = 1000000;
constexpr int kPageRounds = 9;
constexpr int kLongRounds = 3;
constexpr int kShortLine = 2000;
constexpr int kLongLine = 200000;

// One line of the given number of characters, mixed as the material is.
std::u16string OneLine(int characters)
{
    std::u16string text;
    for (size_t i = 0; int(text.size()) < characters; ++i)
        text.append(kPastedLines[i % std::size(kPastedLines)]);
    text.resize(size_t(characters));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t bytes = argc > 1 ? size_t(std::strtoul(argv[1], nullptr, 10)) : kMegabyte;
    BenchDevice device(kScreenDpi);
    vako::ui::CScriptedMessageBox quiet;
    ShownWorksheet shown(device, kWidth, kHeight);
    if (!shown.Ready()) {
        std::fprintf(stderr, "no window or no paragraph to paste into\n");
        return 1;
    }
    std::printf("load average %s; a one-page worksheet, window %d x %d, caret in a question's text; each paste "
                "timed until the event loop is idle, then undone\n",
                LoadAverage().c_str(), kWidth, kHeight);
    // The long paste, three times, each followed by three pastes of one of
    // its pages (the reference): the load of the machine moves both alike.
    int longLines = 0;
    const std::u16string longText = PastedLines(bytes, longLines);
    std::vector<double> longTimes, pageTimes;
    long longPages = 0, unused = 0;
    std::u16string page;
    int lines = 0;
    for (int round = 0; round < kLongRounds; ++round) {
        // The pages are counted at the first: the worksheet has its one page.
        longTimes.push_back(shown.Paste(longText, round == 0 ? longPages : unused));
        if (page.empty()) {
            const int pageLines = std::max(1, int(longLines / std::max(1L, longPages)));
            page = PastedLines(Utf8Bytes(longText) / size_t(longLines) * size_t(pageLines), lines);
        }
        for (int i = 0; i < kPageRounds / kLongRounds; ++i)
            pageTimes.push_back(shown.Paste(page, unused));
    }
    const double pageMs = Percentile(pageTimes, 0.5);
    const double longMs = Percentile(longTimes, 0.5);
    std::printf("one page: %d lines, %zu characters: median of %zu %.1f ms\n", lines, page.size(), pageTimes.size(),
                pageMs);
    std::printf("long paste: %zu bytes, %d lines, %zu characters, %ld pages: median of %d %.0f ms (the first %.0f), "
                "%.2f ms a page (target: at most the page's %.2f ms a page, %.0f ms in all)\n",
                Utf8Bytes(longText), longLines, longText.size(), longPages, kLongRounds, longMs, longTimes.front(),
                longMs / double(std::max(1L, longPages)), pageMs, pageMs * double(longPages));

    std::vector<double> shortTimes;
    for (int i = 0; i < kPageRounds; ++i)
        shortTimes.push_back(shown.Paste(OneLine(kShortLine), unused));
    const double shortMs = Percentile(shortTimes, 0.5);
    std::vector<double> longLineTimes;
    for (int i = 0; i < kLongRounds; ++i)
        longLineTimes.push_back(shown.Paste(OneLine(kLongLine), unused));
    const double longLineMs = Percentile(longLineTimes, 0.5);
    std::printf("one line of %d characters: median of %d %.2f ms, %.2f us a character\n", kShortLine, kPageRounds,
                shortMs, 1000.0 * shortMs / kShortLine);
    std::printf("one line of %d characters: median of %d %.0f ms, %.2f us a character (target: at most the short "
                "line's)\n",
                kLongLine, kLongRounds, longLineMs, 1000.0 * longLineMs / kLongLine);
    std::printf("load average %s\n", LoadAverage().c_str());
    return 0;
}
