// The editing view on a worksheet of 100 pages (and 400) in a 1280 x 960
// window (offscreen toolkit). Every edit is timed as the user waits for it:
// from the window's own event to the event loop idle again, everything the
// edit posted (the placement of the paragraphs off the pages in view among
// it) done. The keys: a typed character, Backspace and Enter at the widget,
// the undo of each, a ten-character commit of the input method, Enter and
// its undo again with the placement they leave for later (the paragraphs
// they only moved) as the next click at the caret pays it, and apart the
// rest of the document placed at once as a save pays it, a typed
// character that starts a new line at the end of a paragraph and the
// Backspace that takes it back, and the
// copy and the paste of one page's paragraphs through the clipboard, with
// medians and 90th percentiles and the area a typed character repainted.
// Then scrolling from the top to the bottom by wheel notches and by pages at
// 50, 100 and 200 % on the 100 pages, each frame a scroll and its repaint
// (95th percentile and maximum).
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-view-bench [edits]
//
// With "edits" only the keys run, on 100 pages (for profiling); with
// "edits400" on 400. ProfiledSpans.h tells how a profiler samples only the
// timed keys that change lines.
#include "bench/BenchWorksheet.h"
#include "bench/ProfiledSpans.h"
#include "bench/ShownWorksheet.h"
#include "editor/CTovikView.h"
#include "model/CEditCaret.h"
#include "model/CEditChar.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QWidget>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kScreenDpi = 96;
constexpr int kKeyPresses = 300;
constexpr int kWidth = 1280;
constexpr int kHeight = 960;
constexpr double kEditTargetMs = 1.0;
constexpr double kLongEditTargetMs = 1.5; // at 400 pages
constexpr double kFrameTargetMs = 8.0;
constexpr double kCommitTargetMs = 2.0;
constexpr double kClipboardTargetMs = 20.0;
constexpr int kCommits = 100;
constexpr int kClipboardRounds = 20;

// Runs the event loop until nothing the last edit posted is left: the
// deferred placement's message and whatever that posts in turn.
double Area(const RECT& r) { return double(r.right - r.left) * double(r.bottom - r.top); }

void Report(const char* what, const std::vector<double>& times, double target)
{
    std::printf("%-46s median %6.3f ms, 90%% %6.3f ms (target median <= %.1f ms)\n", what, Percentile(times, 0.5),
                Percentile(times, 0.9), target);
}

// The view on a worksheet grown to the pages asked for, shown in the
// window, the caret in the middle of it in the worksheet's Latin face,
// scrolled into view.
class WorksheetAtCaret : public ShownWorksheet {
public:
    WorksheetAtCaret(BenchDevice& device, LONG pages) : ShownWorksheet(device, kWidth, kHeight, pages)
    {
        if (!Ready())
            return;
        View().GetCaret().PutBefore(At());
        View().GetCaret().m_logFont = Sheet().AsciiFont();
        View().ScrollToCaret();
        View().Invalidate();
        View().UpdateWindow();
        UntilIdle(View());
    }

    // A key press at the widget until the event loop is idle again.
    double Key(int key, const QString& text)
    {
        const double start = NowMs();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(View().GetWidget(), &press);
        View().UpdateWindow();
        UntilIdle(View());
        return NowMs() - start;
    }

    // The undo command until the event loop is idle again.
    double Undo()
    {
        const double start = NowMs();
        View().OnEditUndo();
        View().UpdateWindow();
        UntilIdle(View());
        return NowMs() - start;
    }

    // The placement an edit left for later (the paragraphs it only moved)
    // as the next click pays it: a click at the caret's place hit-tests the
    // document there. (A paint of other pages places what it shows.)
    double PlaceLeftovers()
    {
        const double start = NowMs();
        if (const CEditNode* node = View().GetCaret().GetNode()) {
            const RECT box = node->CanvasBox();
            int side = 0;
            Root().HitTest((box.left + box.right) / 2, (box.top + box.bottom) / 2, side);
        }
        return NowMs() - start;
    }

    // Everything left for later placed at once, as a command that may read
    // any paragraph (save, find, export) pays it before it starts.
    double PlaceEverything()
    {
        const double start = NowMs();
        View().PlaceDeferredNodes();
        return NowMs() - start;
    }

    // Readies the caret's paragraph so that one more character typed at its
    // end starts a new line; the node that ends it, or null when no
    // character did.
    CEditNode* MakeTypingWrap(BenchDevice& device)
    {
        CEditChar probe(u'a');
        probe.ChangeFormat()->m_logFont = Sheet().AsciiFont();
        CEditNode* paragraph = At()->GetEditParent();
        CEditNode* end = paragraph->GetEditChild(paragraph->GetChildCount() - 1);
        const bool ok = FillUntilProbeWraps(Root(), *end, probe, device.dc, device.mapper);
        View().Invalidate();
        View().UpdateWindow();
        UntilIdle(View());
        View().PlaceDeferredNodes();
        return ok ? end : nullptr;
    }

    double Commit(const QString& text)
    {
        const double start = NowMs();
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(View().GetWidget(), &event);
        View().UpdateWindow();
        UntilIdle(View());
        return NowMs() - start;
    }

};

// Each key and its undo, in turns, back at the caret's place every time.
void Keys(WorksheetAtCaret& shown, double target)
{
    std::vector<double> keys, keyUndos, backspaces, backspaceUndos, enters, enterUndos, commits, commitUndos, area;
    CEditCaret& caret = shown.View().GetCaret();
    for (int i = 0; i < kKeyPresses; ++i) {
        caret.PutBefore(shown.At());
        keys.push_back(shown.Key(Qt::Key_A, QStringLiteral("a")));
        area.push_back(Area(shown.View().GetLastPaintRect()));
        keyUndos.push_back(shown.Undo());
        backspaces.push_back(shown.Key(Qt::Key_Backspace, QStringLiteral("\b")));
        backspaceUndos.push_back(shown.Undo());
        enters.push_back(shown.Key(Qt::Key_Return, QStringLiteral("\r")));
        enterUndos.push_back(shown.Undo());
    }
    const QString ten = QString::fromUtf16(u"\u65E5\u672C\u8A9E\u306E\u6587\u5B57\u5217\u3067\u3059\u3002");
    for (int i = 0; i < kCommits; ++i) {
        caret.PutBefore(shown.At());
        commits.push_back(shown.Commit(ten));
        commitUndos.push_back(shown.Undo());
    }
    Report("typed character (key press to idle):", keys, target);
    std::printf("%-46s median %.0f px (%.1f%% of the window)\n", "  area it repainted:", Percentile(area, 0.5),
                100.0 * Percentile(area, 0.5) / (kWidth * kHeight));
    Report("undo of the typed character:", keyUndos, target);
    Report("Backspace:", backspaces, target);
    Report("undo of Backspace:", backspaceUndos, target);
    Report("Enter:", enters, target);
    Report("undo of Enter:", enterUndos, target);
    Report("ten-character input-method commit:", commits, kCommitTargetMs);
    Report("undo of the commit:", commitUndos, target);
}

// The keys whose cost reaches past the paragraph: Enter and its undo, with
// the placement they leave for the next click (a paint of other pages
// places what it shows; a save or a command the rest, timed apart); then a
// typed character that starts a new line and Backspace that takes it back,
// each with what it left. Everything is placed between the keys, untimed.
void LineChangingKeys(WorksheetAtCaret& shown, BenchDevice& device, double target)
{
    ProfiledSpans profiled;
    std::vector<double> enters, enterUndos, everything;
    CEditCaret& caret = shown.View().GetCaret();
    for (int i = 0; i < kKeyPresses; ++i) {
        caret.PutBefore(shown.At());
        profiled.Begin();
        double elapsed = shown.Key(Qt::Key_Return, QStringLiteral("\r"));
        enters.push_back(elapsed + shown.PlaceLeftovers());
        profiled.End();
        everything.push_back(shown.PlaceEverything());
        profiled.Begin();
        elapsed = shown.Undo();
        enterUndos.push_back(elapsed + shown.PlaceLeftovers());
        profiled.End();
        shown.PlaceEverything();
    }
    Report("Enter with the placement it leaves:", enters, target);
    Report("undo of Enter with the placement it leaves:", enterUndos, target);
    std::printf("%-46s median %6.3f ms, 90%% %6.3f ms (paid once by a save or a command)\n",
                "  the rest of the document placed at once:", Percentile(everything, 0.5),
                Percentile(everything, 0.9));
    CEditNode* end = shown.MakeTypingWrap(device);
    if (!end) {
        std::printf("no typed character wraps the caret's line\n");
        return;
    }
    std::vector<double> wraps, unwraps;
    long wrapped = 0;
    const CEditNode& paragraph = *shown.At()->GetEditParent();
    for (int i = 0; i < kKeyPresses; ++i) {
        caret.PutBefore(end);
        const long lines = LinesOf(paragraph);
        profiled.Begin();
        double elapsed = shown.Key(Qt::Key_A, QStringLiteral("a"));
        wraps.push_back(elapsed + shown.PlaceLeftovers());
        profiled.End();
        shown.PlaceEverything();
        wrapped += LinesOf(paragraph) > lines ? 1 : 0;
        profiled.Begin();
        elapsed = shown.Key(Qt::Key_Backspace, QStringLiteral("\b"));
        unwraps.push_back(elapsed + shown.PlaceLeftovers());
        profiled.End();
        shown.PlaceEverything();
    }
    std::printf("a typed character starting a new line (it did %ld times of %d), with what it leaves:\n", wrapped,
                kKeyPresses);
    Report("  typed character that wraps its line:", wraps, target);
    Report("  Backspace that unwraps it:", unwraps, target);
}

// Enter pressed again and again at the same place, as when a user opens
// up space: each until idle, then all undone untimed.
void EntersInARow(WorksheetAtCaret& shown, double target)
{
    std::vector<double> enters;
    shown.View().GetCaret().PutBefore(shown.At());
    for (int i = 0; i < 50; ++i)
        enters.push_back(shown.Key(Qt::Key_Return, QStringLiteral("\r")));
    for (int i = 0; i < 50; ++i)
        shown.Undo();
    Report("Enter, 50 in a row:", enters, target);
}

// The copy and the paste of one page's paragraphs (from the first on the
// caret's page to the first of the next), each until idle; the paste undone.
void Clipboard(WorksheetAtCaret& shown)
{
    CEditPrint& root = shown.Root();
    // The pages are read from the nodes: whatever only moved is placed first.
    shown.View().PlaceDeferredNodes();
    CEditNode* first = nullptr;
    CEditNode* next = nullptr;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CEditNode* child = root.GetEditChild(i);
        if (!first && child->PlacedPage() == shown.At()->PlacedPage())
            first = child;
        else if (first && child->PlacedPage() > shown.At()->PlacedPage()) {
            next = child;
            break;
        }
    }
    if (!first || !next)
        return;
    CTovikView& view = shown.View();
    CEditCaret& caret = view.GetCaret();
    std::vector<double> copies, pastes, undos;
    for (int i = 0; i < kClipboardRounds; ++i) {
        caret.PutBefore(next);
        caret.m_pAnchor = first;
        double start = NowMs();
        view.OnEditCopy();
        UntilIdle(view);
        copies.push_back(NowMs() - start);
        caret.PutBefore(next);
        start = NowMs();
        view.OnEditPaste();
        view.UpdateWindow();
        UntilIdle(view);
        pastes.push_back(NowMs() - start);
        undos.push_back(shown.Undo());
    }
    int paragraphs = 0;
    for (CQVXMLNode* node = first; node && node != next; node = node->GetNextSibling())
        ++paragraphs;
    std::printf("one page: %d paragraphs\n", paragraphs);
    Report("copy of one page:", copies, kClipboardTargetMs);
    Report("paste of one page:", pastes, kClipboardTargetMs);
    Report("undo of the paste:", undos, kClipboardTargetMs);
}

struct Frames {
    std::vector<double> times;
    double Max() const { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }
};

// Scrolls from the top until the origin stops moving, timing each frame.
Frames ScrollDown(CTovikView& view, const std::function<void()>& step)
{
    Frames frames;
    view.GetMapper().SetOrigin(0, 0);
    view.UpdateScrollBars();
    view.Invalidate();
    view.UpdateWindow();
    for (int i = 0; i < 100000; ++i) {
        const CPoint before = view.GetMapper().GetOrigin();
        const double start = NowMs();
        step();
        view.UpdateWindow();
        frames.times.push_back(NowMs() - start);
        if (view.GetMapper().GetOrigin() == before)
            break;
    }
    return frames;
}

void Scrolling(CTovikView& view)
{
    for (int zoom : {50, 100, 200}) {
        view.ApplyZoom(zoom, FALSE);
        const Frames wheel = ScrollDown(view, [&view] { view.OnMouseWheel(0, -WHEEL_DELTA, CPoint()); });
        const Frames pages = ScrollDown(view, [&view] { view.OnVScroll(SB_PAGEDOWN, 0, nullptr); });
        std::printf("scroll at %3d%%: wheel %5zu frames, 95%% %6.3f ms, max %6.3f ms; pages %4zu frames, 95%% %6.3f ms, "
                    "max %6.3f ms (target 95%% <= %.0f ms)\n",
                    zoom, wheel.times.size(), Percentile(wheel.times, 0.95), wheel.Max(), pages.times.size(),
                    Percentile(pages.times, 0.95), pages.Max(), kFrameTargetMs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // "edits": only the keys at 100 pages; "edits400": only those at 400.
    const std::string only = argc > 1 ? argv[1] : "";
    const bool editsOnly = only == "edits" || only == "edits400";
    BenchDevice device(kScreenDpi);
    vako::ui::CScriptedMessageBox quiet;
    for (LONG pages : {100, 400}) {
        if (editsOnly && pages != (only == "edits" ? 100 : 400))
            continue;
        WorksheetAtCaret shown(device, pages);
        if (!shown.Ready()) {
            std::fprintf(stderr, "no window or no paragraph to type into\n");
            return 1;
        }
        std::printf("worksheet: %ld pages, %d paragraphs; caret on page %ld; window %d x %d; %d key presses of "
                    "each kind, each timed until the event loop is idle\n",
                    static_cast<long>(shown.Root().GetPageCount()), shown.Root().GetChildCount(),
                    static_cast<long>(shown.At()->PlacedPage()), kWidth, kHeight, kKeyPresses);
        const double target = pages > 100 ? kLongEditTargetMs : kEditTargetMs;
        Keys(shown, target);
        EntersInARow(shown, target);
        LineChangingKeys(shown, device, target);
        if (editsOnly)
            break;
        if (pages == 100) {
            Clipboard(shown);
            Scrolling(shown.View());
        }
    }
    return 0;
}
