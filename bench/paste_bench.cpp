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

// The lines of the pasted text: a teacher's material, English and Japanese.
const char16_t* const kLines[] = {
    u"The students in the library were reading books about the history of Japan.",
    u"次の英文を読んで、下線部の意味として最も適切なものを選びなさい。",
    u"If it rains tomorrow, we will stay at home and watch a movie together.",
    u"日本の文化について、あなたの考えを三十語程度の英語で書きなさい。",
    u"She has lived in Tokyo since she was a child, so she knows the city well.",
    u"次の日本文に合うように、（　）に適切な語を入れなさい。",
    u"（1）図書館で本を読んでいた生徒たちは、日本の歴史について学んでいました。",
    u"（2）明日雨が降ったら、私たちは家にいて一緒に映画を見るつもりです。",
};

size_t Utf8Bytes(std::u16string_view text)
{
    size_t bytes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00) {
            bytes += 4;
            ++i;
        } else {
            bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        }
    }
    return bytes;
}

// Lines of the material, CR LF after each, until it holds bytes of UTF-8.
std::u16string Lines(size_t bytes, int& lineCount)
{
    std::u16string text;
    size_t size = 0;
    lineCount = 0;
    for (size_t i = 0; size < bytes; ++i) {
        const std::u16string_view line = kLines[i % std::size(kLines)];
        text.append(line);
        text.append(u"\r\n");
        size += Utf8Bytes(line) + 2;
        ++lineCount;
    }
    return text;
}

// One line of the given number of characters, mixed as the material is.
std::u16string OneLine(int characters)
{
    std::u16string text;
    for (size_t i = 0; int(text.size()) < characters; ++i)
        text.append(kLines[i % std::size(kLines)]);
    text.resize(size_t(characters));
    return text;
}

// Runs the event loop until nothing a paste posted is left.
void UntilIdle(CTovikView& view)
{
    int passes = 0;
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (view.IsPlacementPosted() && ++passes < 100);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A one-page worksheet in the window, the caret in a question's text.
class ShownWorksheet {
public:
    explicit ShownWorksheet(BenchDevice& device) : m_sheet(false)
    {
        m_sheet.Grow(device.dc, device.mapper, 1);
        Root().SetUndoHistory(&m_history);
        m_view.ShowWorksheet(&Root(), &m_history);
        m_ok = m_view.Create(nullptr, "view", WS_VISIBLE, RECT{0, 0, kWidth, kHeight}, nullptr, 1);
        if (!m_ok)
            return;
        m_view.OnInitialUpdate();
        m_view.ShowWindow(SW_SHOW);
        vako::ui::ProcessPendingEvents();
        m_at = MiddleOfWorksheet(Root());
        m_view.SetFocus();
        UntilIdle(m_view);
    }

    ~ShownWorksheet()
    {
        Root().SetUndoHistory(nullptr);
        m_history.ClearUndoHistory(&Root(), &Root().GetNameBoxLayer());
    }

    bool Ready() const { return m_ok && m_at; }
    CEditPrint& Root() { return m_sheet.Root(); }

    // The text pasted at the caret's place until the loop is idle; the
    // pages it added in pagesAdded; then undone, untimed.
    double Paste(const std::u16string& text, long& pagesAdded)
    {
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
        m_view.PlaceDeferredNodes();
        const long pages = Root().GetPageCount();
        m_view.GetCaret().PutBefore(m_at);
        const double start = NowMs();
        m_view.OnEditPaste();
        m_view.UpdateWindow();
        UntilIdle(m_view);
        const double elapsed = NowMs() - start;
        m_view.PlaceDeferredNodes();
        pagesAdded = Root().GetPageCount() - pages;
        m_view.OnEditUndo();
        UntilIdle(m_view);
        return elapsed;
    }

private:
    BenchWorksheet m_sheet;
    CEditUndoHistory m_history;
    CTovikView m_view;
    bool m_ok = false;
    CEditNode* m_at = nullptr;
};

} // namespace

std::string LoadAverage()
{
    char text[64] = {};
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, file))
            text[0] = 0;
        std::fclose(file);
    }
    std::string load(text);
    return load.substr(0, load.find(' '));
}

int main(int argc, char** argv)
{
    const size_t bytes = argc > 1 ? size_t(std::strtoul(argv[1], nullptr, 10)) : kMegabyte;
    BenchDevice device(kScreenDpi);
    vako::ui::CScriptedMessageBox quiet;
    ShownWorksheet shown(device);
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
    const std::u16string longText = Lines(bytes, longLines);
    std::vector<double> longTimes, pageTimes;
    long longPages = 0, unused = 0;
    std::u16string page;
    int lines = 0;
    for (int round = 0; round < kLongRounds; ++round) {
        // The pages are counted at the first: the worksheet has its one page.
        longTimes.push_back(shown.Paste(longText, round == 0 ? longPages : unused));
        if (page.empty()) {
            const int pageLines = std::max(1, int(longLines / std::max(1L, longPages)));
            page = Lines(Utf8Bytes(longText) / size_t(longLines) * size_t(pageLines), lines);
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
