// The view's side of editing in the benchmarks: a key press or an undo
// followed by the layout of the whole worksheet and the redraw of the page
// under the caret.
#pragma once

#include "bench/BenchWorksheet.h"
#include "model/CEditCaret.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/CEditUndoReplay.h"
#include "model/CEditMapper.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

// The view's side of a key press and of an undo: the document laid out
// again and the page under the caret drawn into the page image.
class BenchEditor {
public:
    BenchEditor(CEditPrint& root, CDC& dc, CEditMapper& mapper, CBitmap& page)
        : m_root(root), m_dc(dc), m_mapper(mapper), m_page(page), m_replay(m_history)
    {
        m_root.SetUndoHistory(&m_history);
    }

    ~BenchEditor()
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
        const LONG page = m_caret.GetNode() ? m_caret.GetNode()->PlacedPage() : 1;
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


