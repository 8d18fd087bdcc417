// The framework's printing of a view: the print dialog, the print job on the
// application's printer and the page loop.
#include "platform/ui/CDocument.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/QtWndWidget.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QPainterDCBackend.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

QPrinter* ApplicationPrinter()
{
    if (CWinApp* app = AfxGetApp())
        return app->GetPrinter();
    static QPrinter* fallback = nullptr;
    if (!fallback) {
        vako::qt::EnsureWidgetApplication();
        fallback = new QPrinter(QPrinter::HighResolution);
    }
    return fallback;
}

// Without any printer on the system the job goes into a PDF file beside
// the document (or in the home folder), named after the document.
void PrintToPdfWithoutPrinter(QPrinter* printer, const CDocument* document)
{
    if (printer->outputFormat() == QPrinter::PdfFormat || !QPrinterInfo::availablePrinters().isEmpty())
        return;
    printer->setOutputFormat(QPrinter::PdfFormat);
    if (!printer->outputFileName().isEmpty())
        return;
    QString path = document ? vako::ui::FromAnsi(document->GetPathName()) : QString();
    if (path.isEmpty())
        path = QDir::home().filePath(document ? vako::ui::FromAnsi(document->GetTitle()) : QString("print"));
    const int dot = path.lastIndexOf('.');
    if (dot > path.lastIndexOf('/'))
        path.truncate(dot);
    printer->setOutputFileName(path + ".pdf");
}

} // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (info->m_bPreview || info->m_bDirect)
        return TRUE;
    QPrinter* printer = ApplicationPrinter();
    if (!vako::ui::ExecPrintDialog(printer, GetWidget(), int(info->GetMinPage()), int(info->GetMaxPage())))
        return FALSE;
    // The dialog leaves on the printer exactly the pages to print.
    if (printer->printRange() == QPrinter::PageRange && !printer->pageRanges().isEmpty()) {
        std::vector<std::pair<UINT, UINT>> runs;
        for (const QPageRanges::Range& run : printer->pageRanges().toRangeList())
            runs.emplace_back(UINT(run.from), UINT(run.to));
        info->SetPrintRange(runs.front().first, runs.back().second);
        info->ChoosePages(std::move(runs));
    }
    return TRUE;
}

int CView::OnFilePrint(BOOL direct)
{
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!OnPreparePrinting(&info))
        return -1;
    QPrinter* printer = ApplicationPrinter();
    PrintToPdfWithoutPrinter(printer, m_pDocument);
    CDC dc(vako::qt::QPainterDCBackend::ForPrinter(printer), TRUE);
    const CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    return PrintPages(&dc, &info, title);
}

int CView::PrintPages(CDC* dc, CPrintInfo* info, LPCSTR documentName)
{
    OnBeginPrinting(dc, info);
    if (dc->StartDoc(documentName ? documentName : "") <= 0) {
        OnEndPrinting(dc, info);
        return -1;
    }
    // The device context's origin is the paper's corner; the printable area
    // starts at the printer's offset.
    const int left = dc->GetDeviceCaps(PHYSICALOFFSETX);
    const int top = dc->GetDeviceCaps(PHYSICALOFFSETY);
    info->m_rectDraw = RECT{left, top, left + dc->GetDeviceCaps(HORZRES), top + dc->GetDeviceCaps(VERTRES)};
    int printed = 0;
    for (UINT page = info->GetFromPage(); page <= info->GetToPage() && info->m_bContinuePrinting; ++page) {
        if (!info->IsPageChosen(page))
            continue;
        info->m_nCurPage = page;
        if (dc->StartPage() <= 0)
            break;
        OnPrepareDC(dc, info);
        OnPrint(dc, info);
        dc->EndPage();
        ++printed;
    }
    dc->EndDoc();
    OnEndPrinting(dc, info);
    return printed;
}

void AfxSetPrinterPaperSize(LONG width, LONG height)
{
    if (width <= 0 || height <= 0)
        return;
    QPrinter* printer = ApplicationPrinter();
    const QSizeF portrait(std::min(width, height) / 100.0, std::max(width, height) / 100.0);
    printer->setPageSize(QPageSize(portrait, QPageSize::Millimeter));
    printer->setPageOrientation(width > height ? QPageLayout::Landscape : QPageLayout::Portrait);
}
