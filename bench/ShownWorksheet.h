// A worksheet of the benchmark's shape shown in the editing view
// (offscreen), the caret in a question's text, and text pasted into it as
// from another program, through the clipboard: what the paste, reopen and
// view benchmarks share.
#pragma once

#include "bench/BenchWorksheet.h"
#include "editor/CTovikView.h"
#include "model/CEditCaret.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoHistory.h"
#include "platform/ui/CWnd.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>

#include <string>

// Runs the event loop until nothing a paste posted is left.
inline void UntilIdle(CTovikView& view)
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
    ShownWorksheet(BenchDevice& device, int width, int height, LONG pages = 1) : m_sheet(false)
    {
        m_sheet.Grow(device.dc, device.mapper, pages);
        Root().SetUndoHistory(&m_history);
        m_view.ShowWorksheet(&Root(), &m_history);
        m_ok = m_view.Create(nullptr, "view", WS_VISIBLE, RECT{0, 0, width, height}, nullptr, 1);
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
    BenchWorksheet& Sheet() { return m_sheet; }
    CTovikView& View() { return m_view; }
    CEditNode* At() const { return m_at; }

    // The text pasted at the caret's place until the loop is idle; the
    // pages it added in pagesAdded; then undone, untimed.
    double Paste(const std::u16string& text, long& pagesAdded)
    {
        m_view.PlaceDeferredNodes();
        const long pages = Root().GetPageCount();
        const double elapsed = PasteAndKeep(text);
        m_view.PlaceDeferredNodes();
        pagesAdded = Root().GetPageCount() - pages;
        m_view.OnEditUndo();
        UntilIdle(m_view);
        return elapsed;
    }

    // The text pasted at the caret's place until the loop is idle, kept.
    double PasteAndKeep(const std::u16string& text)
    {
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
        m_view.GetCaret().PutBefore(m_at);
        const double start = NowMs();
        m_view.OnEditPaste();
        m_view.UpdateWindow();
        UntilIdle(m_view);
        return NowMs() - start;
    }

private:
    BenchWorksheet m_sheet;
    CEditUndoHistory m_history;
    CTovikView m_view;
    bool m_ok = false;
    CEditNode* m_at = nullptr;
};

