#include "platform/ui/CPreviewView.h"

#include "platform/qt/QPainterDCBackend.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/QtWndWidget.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

struct CPreviewView::Impl {
    QPointer<QPrintPreviewWidget> preview;
    QPointer<QToolBar> bar;
    QPointer<QWidget> replaced; // the view's widget while the preview shows
    // The frame whose middle the preview took; the view's widget, out of
    // the frame meanwhile, no longer finds it.
    CFrameWnd* frame = nullptr;
    CPrintInfo info;
};

CPreviewView::CPreviewView(CView* printView) : m_impl(std::make_unique<Impl>()), m_pPrintView(printView) {}

CPreviewView::~CPreviewView() = default;

QWidget* CPreviewView::CreateWidget(QWidget* parent)
{
    auto* page = new vako::ui::CWndWidget<QWidget>(this, parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(page);
    m_impl->bar = bar;
    QPrinter* printer = AfxGetApp() ? AfxGetApp()->GetPrinter() : new QPrinter(QPrinter::HighResolution);
    auto* preview = new QPrintPreviewWidget(printer, page);
    m_impl->preview = preview;
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, preview, [this](QPrinter* target) {
        CDC dc(vako::qt::QPainterDCBackend::ForPrinter(target), TRUE);
        CPrintInfo info = m_impl->info;
        const CDocument* document = m_pPrintView->GetDocument();
        m_pPrintView->PrintPages(&dc, &info, document ? document->GetTitle() : CString());
    });
    QObject::connect(bar->addAction(QString::fromUtf8("印刷")), &QAction::triggered, preview, [this] {
        CView* view = m_pPrintView;
        Close();
        view->OnFilePrintCommand(FALSE);
    });
    QObject::connect(bar->addAction(QString::fromUtf8("次ページ")), &QAction::triggered, preview,
                     [this] { SetCurrentPage(GetCurrentPage() + 1); });
    QObject::connect(bar->addAction(QString::fromUtf8("前ページ")), &QAction::triggered, preview,
                     [this] { SetCurrentPage(GetCurrentPage() - 1); });
    QObject::connect(bar->addAction(QString::fromUtf8("2ページ")), &QAction::triggered, preview,
                     [this] { SetPagesShown(m_nPagesShown == 1 ? 2 : 1); });
    QObject::connect(bar->addAction(QString::fromUtf8("拡大")), &QAction::triggered, preview, [preview] { preview->zoomIn(); });
    QObject::connect(bar->addAction(QString::fromUtf8("縮小")), &QAction::triggered, preview, [preview] { preview->zoomOut(); });
    QObject::connect(bar->addAction(QString::fromUtf8("閉じる")), &QAction::triggered, preview, [this] { Close(); });
    layout->addWidget(bar);
    layout->addWidget(preview, 1);
    return page;
}

CPreviewView* CPreviewView::Start(CView* printView)
{
    auto* preview = new CPreviewView(printView);
    preview->m_impl->info.m_bPreview = TRUE;
    if (!printView->OnPreparePrinting(&preview->m_impl->info)) {
        delete preview;
        return nullptr;
    }
    CFrameWnd* frame = printView->GetParentFrame();
    auto* window = frame ? qobject_cast<QMainWindow*>(frame->GetWidget()) : nullptr;
    if (window) {
        preview->m_impl->frame = frame;
        preview->m_impl->replaced = window->takeCentralWidget();
        if (preview->m_impl->replaced)
            preview->m_impl->replaced->hide();
        CREATESTRUCT cs;
        preview->CreateWindowFrom(cs, window);
        window->setCentralWidget(preview->GetWidget());
        // The preview is a view of the document and the frame's active view
        // while it shows: commands and bar updates reach it, not the view.
        if (CDocument* document = printView->GetDocument())
            document->AddView(preview);
        frame->OnSetPreviewMode(TRUE, preview);
        frame->SetActiveView(preview);
    } else {
        CREATESTRUCT cs;
        cs.cx = 800;
        cs.cy = 900;
        preview->CreateWindowFrom(cs, nullptr);
    }
    preview->SetPagesShown(int(preview->m_impl->info.m_nNumPreviewPages));
    preview->m_impl->preview->updatePreview();
    preview->SetCurrentPage(int(preview->m_impl->info.m_nCurPage));
    preview->ShowWindow(SW_SHOW);
    return preview;
}

void CPreviewView::Close()
{
    CFrameWnd* frame = m_impl->frame;
    auto* window = frame ? qobject_cast<QMainWindow*>(frame->GetWidget()) : nullptr;
    if (window && m_impl->replaced) {
        window->takeCentralWidget();
        window->setCentralWidget(m_impl->replaced);
        m_impl->replaced->show();
        frame->SetActiveView(m_pPrintView);
        frame->OnSetPreviewMode(FALSE, this);
    }
    m_pPrintView->OnEndPrintPreview();
    DestroyWindow();
    // The preview owns itself; it goes once its window has gone.
    delete this;
}

int CPreviewView::GetPageCount() const { return m_impl->preview ? m_impl->preview->pageCount() : 0; }

int CPreviewView::GetCurrentPage() const { return m_impl->preview ? m_impl->preview->currentPage() : 0; }

void CPreviewView::SetCurrentPage(int page)
{
    if (m_impl->preview && page >= 1 && page <= GetPageCount())
        m_impl->preview->setCurrentPage(page);
}

void CPreviewView::SetPagesShown(int pages)
{
    m_nPagesShown = pages == 2 ? 2 : 1;
    if (m_impl->preview) {
        if (m_nPagesShown == 2)
            m_impl->preview->setFacingPagesViewMode();
        else
            m_impl->preview->setSinglePageViewMode();
    }
}

void CPreviewView::AddBarCommand(LPCSTR text, std::function<void()> run)
{
    if (!m_impl->bar)
        return;
    QAction* action = m_impl->bar->addAction(vako::ui::FromAnsi(text));
    QObject::connect(action, &QAction::triggered, m_impl->bar, [run = std::move(run)] { run(); });
}
