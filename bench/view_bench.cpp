// The editing view on a 100-page worksheet in a 1280 x 960 window
// (offscreen toolkit): one typed character as the key handler makes it (one
// undo step, the insertion at the caret, the view's layout and its
// repaint of what changed, painted at once), and its undo; then scrolling
// from the top to the bottom by wheel notches and by pages at 50, 100 and
// 200 %, each frame a scroll and its repaint. Then what the window's own
// events cost: a key press at the widget (the event, its WM_CHAR, the
// insertion, layout and repaint), Backspace and Enter, a ten-character
// commit of the input method, and the copy and the paste of one page's
// paragraphs through the clipboard. Medians, 90th and 95th percentiles,
// maxima and the area repainted are reported.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-view-bench [edits]
//
// With "edits" only the typing and undo part runs (for profiling).
#include "bench/BenchWorksheet.h"
#include "editor/CTovikView.h"
#include "model/CEditCaret.h"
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

constexpr LONG kTargetPages = 100;
constexpr int kScreenDpi = 96;
constexpr int kKeyPresses = 300;
constexpr int kWidth = 1280;
constexpr int kHeight = 960;
constexpr double kEditTargetMs = 1.0;
constexpr double kFrameTargetMs = 8.0;
constexpr double kCommitTargetMs = 2.0;
constexpr double kClipboardTargetMs = 20.0;
constexpr int kCommits = 100;
constexpr int kClipboardRounds = 20;

double TimeKey(QWidget* widget, int key, const QString& text)
{
    const double start = NowMs();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    CWnd::FromWidget(widget)->UpdateWindow();
    return NowMs() - start;
}

void Report(const char* what, const std::vector<double>& times, double target)
{
    std::printf("%-44s median %6.3f ms, 90%% %6.3f ms (target median <= %.0f ms)\n", what, Percentile(times, 0.5),
                Percentile(times, 0.9), target);
}

// Key presses, input-method commits and clipboard round trips through the
// window, each undone again untimed so the worksheet stays as it was.
void WindowEvents(CTovikView& view, CEditPrint& root, CEditNode* at)
{
    QWidget* widget = view.GetWidget();
    CEditCaret& caret = view.GetCaret();
    caret.PutBefore(at);
    view.SetFocus();
    std::vector<double> keys, backspaces, enters, commits, copies, pastes;
    // Each key's step is undone and repainted again before the next key,
    // and the event loop runs once, as it does between real key presses
    // (it places what a layout left for later).
    auto undo = [&view] {
        view.OnEditUndo();
        view.UpdateWindow();
        vako::ui::ProcessPendingEvents();
    };
    for (int i = 0; i < kKeyPresses; ++i) {
        keys.push_back(TimeKey(widget, Qt::Key_A, QStringLiteral("a")));
        undo();
        backspaces.push_back(TimeKey(widget, Qt::Key_Backspace, QStringLiteral("\b")));
        undo();
        enters.push_back(TimeKey(widget, Qt::Key_Return, QStringLiteral("\r")));
        undo();
    }
    const QString ten = QString::fromUtf16(u"\u65E5\u672C\u8A9E\u306E\u6587\u5B57\u5217\u3067\u3059\u3002");
    for (int i = 0; i < kCommits; ++i) {
        const double start = NowMs();
        QInputMethodEvent event;
        event.setCommitString(ten);
        QApplication::sendEvent(widget, &event);
        view.UpdateWindow();
        commits.push_back(NowMs() - start);
        undo();
    }
    // One page's paragraphs, from the first on the caret's page to the
    // first of the next.
    CEditNode* first = nullptr;
    CEditNode* next = nullptr;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CEditNode* child = root.GetEditChild(i);
        if (!first && child->m_nPage == at->m_nPage)
            first = child;
        else if (first && child->m_nPage > at->m_nPage) {
            next = child;
            break;
        }
    }
    if (!first || !next)
        return;
    for (int i = 0; i < kClipboardRounds; ++i) {
        caret.PutBefore(next);
        caret.m_pAnchor = first;
        double start = NowMs();
        view.OnEditCopy();
        copies.push_back(NowMs() - start);
        caret.PutBefore(next);
        start = NowMs();
        view.OnEditPaste();
        view.UpdateWindow();
        pastes.push_back(NowMs() - start);
        undo();
    }
    Report("key press at the widget (event to repaint):", keys, kEditTargetMs);
    Report("Backspace at the widget:", backspaces, kEditTargetMs);
    Report("Enter at the widget:", enters, kEditTargetMs);
    Report("ten-character input-method commit:", commits, kCommitTargetMs);
    int paragraphs = 0;
    for (CQVXMLNode* node = first; node && node != next; node = node->GetNextSibling())
        ++paragraphs;
    std::printf("one page: %d paragraphs\n", paragraphs);
    Report("copy of one page:", copies, kClipboardTargetMs);
    Report("paste of one page (with layout and repaint):", pastes, kClipboardTargetMs);
}

double Area(const RECT& r) { return double(r.right - r.left) * double(r.bottom - r.top); }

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

} // namespace

int main(int argc, char** argv)
{
    const bool editsOnly = argc > 1 && std::string(argv[1]) == "edits";
    BenchDevice device(kScreenDpi);
    vako::ui::CScriptedMessageBox quiet;
    BenchWorksheet sheet(false);
    sheet.Grow(device.dc, device.mapper, kTargetPages);
    CEditPrint& root = sheet.Root();
    CEditUndoHistory history;
    root.SetUndoHistory(&history);

    CTovikView view;
    view.ShowWorksheet(&root, &history);
    if (!view.Create(nullptr, "view", WS_VISIBLE, RECT{0, 0, kWidth, kHeight}, nullptr, 1)) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    view.OnInitialUpdate();
    view.ShowWindow(SW_SHOW);
    vako::ui::ProcessPendingEvents();

    CEditNode* at = MiddleOfWorksheet(root);
    if (!at) {
        std::fprintf(stderr, "no paragraph to type into\n");
        return 1;
    }
    CEditCaret& caret = view.GetCaret();
    caret.PutBefore(at);
    caret.m_logFont = sheet.AsciiFont();
    view.ScrollToCaret();
    view.Invalidate();
    view.UpdateWindow();

    std::vector<double> typed, undone, typedArea, undoneArea;
    for (int i = 0; i < kKeyPresses; ++i) {
        double start = NowMs();
        auto* step = new CEditUndoRecord;
        caret.DeleteSelection(step);
        caret.GetHolder()->InsertCharCode(&caret, static_cast<WCHAR>(u'a' + i % 26), step);
        if (step->GetCount() > 0)
            history.PushUndoRecord(step);
        else
            delete step;
        view.FinishEdit();
        view.UpdateWindow();
        typed.push_back(NowMs() - start);
        typedArea.push_back(Area(view.GetLastPaintRect()));

        start = NowMs();
        view.OnEditUndo();
        view.UpdateWindow();
        undone.push_back(NowMs() - start);
        undoneArea.push_back(Area(view.GetLastPaintRect()));
    }

    std::printf("worksheet: %ld pages, %d paragraphs; caret on page %ld; window %d x %d; %d key presses\n",
                static_cast<long>(root.GetPageCount()), root.GetChildCount(), static_cast<long>(at->m_nPage), kWidth,
                kHeight, kKeyPresses);
    std::printf("typed character (insert, layout, repaint): median %6.3f ms, 90%% %6.3f ms (target <= %.0f ms); "
                "area repainted median %.0f px (%.1f%% of the window)\n",
                Percentile(typed, 0.5), Percentile(typed, 0.9), kEditTargetMs, Percentile(typedArea, 0.5),
                100.0 * Percentile(typedArea, 0.5) / (kWidth * kHeight));
    std::printf("undo (replay, layout, repaint):            median %6.3f ms, 90%% %6.3f ms (target <= %.0f ms); "
                "area repainted median %.0f px (%.1f%% of the window)\n",
                Percentile(undone, 0.5), Percentile(undone, 0.9), kEditTargetMs, Percentile(undoneArea, 0.5),
                100.0 * Percentile(undoneArea, 0.5) / (kWidth * kHeight));

    WindowEvents(view, root, at);

    for (int zoom : {50, 100, 200}) {
        if (editsOnly)
            break;
        view.ApplyZoom(zoom, FALSE);
        const Frames wheel = ScrollDown(view, [&view] { view.OnMouseWheel(0, -WHEEL_DELTA, CPoint()); });
        const Frames pages = ScrollDown(view, [&view] { view.OnVScroll(SB_PAGEDOWN, 0, nullptr); });
        std::printf("scroll at %3d%%: wheel %5zu frames, 95%% %6.3f ms, max %6.3f ms; pages %4zu frames, 95%% %6.3f ms, "
                    "max %6.3f ms (target 95%% <= %.0f ms)\n",
                    zoom, wheel.times.size(), Percentile(wheel.times, 0.95), wheel.Max(), pages.times.size(),
                    Percentile(pages.times, 0.95), pages.Max(), kFrameTargetMs);
    }
    root.SetUndoHistory(nullptr);
    history.ClearUndoHistory(&root, &root.GetNameBoxLayer());
    return 0;
}
