// CPreviewView: the framework's print preview. It takes the place of the
// view in the middle of its frame (a window of its own without a frame) and
// shows the pages the view prints, with a bar: print, next and previous
// page, one or two pages, zoom in and out, close. Closing puts the view
// back and calls its OnEndPrintPreview.
#pragma once

#include "platform/ui/CView.h"

#include <functional>
#include <memory>

class CPreviewView : public CView {
public:
    explicit CPreviewView(CView* printView);
    ~CPreviewView() override;

    // Starts the preview of printView; FALSE when it cannot start (the view
    // refused to prepare printing).
    static CPreviewView* Start(CView* printView);
    // Ends the preview (the bar's close button).
    void Close();

    CView* GetPrintView() const { return m_pPrintView; }
    int GetPageCount() const;
    int GetCurrentPage() const;
    void SetCurrentPage(int page);
    // 1 or 2 pages at once.
    void SetPagesShown(int pages);
    // A button of the program's own on the bar.
    void AddBarCommand(LPCSTR text, std::function<void()> run);
    int GetPagesShown() const { return m_nPagesShown; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    CView* m_pPrintView;
    int m_nPagesShown = 1;
};
