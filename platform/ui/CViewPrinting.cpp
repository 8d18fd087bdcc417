// The framework's printing of a view: the print dialog, the print job on the
// application's printer and the page loop.
#include "platform/ui/CDocument.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/PrintSystem.h"
#include "platform/ui/PrintSystemAsking.h"
#include "platform/ui/QtWndWidget.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QPainterDCBackend.h"
#include "platform/CodePage.h"

#include <QPrinter>

#include <algorithm>
#include <cmath>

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

// Why the job the printer took was not made, or nothing when it was: the
// print system's answer for a queue; for a PDF file, whether it is there.
vako::ui::PrintRefusal RefusalAfterPrint(QPrinter* printer, const std::string& queue, int printed)
{
    if (!queue.empty()) {
        vako::ui::PrintRefusal refusal = vako::ui::SubmitRefusal(queue);
        if (refusal.IsEmpty() && printed <= 0)
            refusal = vako::ui::NoPagePrintedRefusal(queue);
        return refusal;
    }
    if (printed <= 0 && printer->outputFormat() == QPrinter::PdfFormat)
        return vako::ui::PdfNotWrittenRefusal(printer->outputFileName().toStdString());
    if (printed <= 0)
        return vako::ui::NoPagePrintedRefusal({});
    return {};
}

// The job takes the pages and their order the dialog left on the printer.
// The program prints the pages in that order on every printer, the PDF file
// included: the toolkit orders neither a queue's job nor a file, and the
// printer is left first page first so that nothing orders them again.
// A printer that makes no copies itself (the PDF file) is given every copy
// the teacher chose, page by page.
void TakeDialogChoices(QPrinter* printer, CPrintInfo* info)
{
    if (!printer->supportsMultipleCopies()) {
        info->m_nCopies = UINT(std::max(printer->copyCount(), 1));
        info->m_bCollate = printer->collateCopies();
    }
    if (printer->printRange() == QPrinter::PageRange && !printer->pageRanges().isEmpty()) {
        std::vector<std::pair<UINT, UINT>> runs;
        for (const QPageRanges::Range& run : printer->pageRanges().toRangeList())
            runs.emplace_back(UINT(run.from), UINT(run.to));
        info->SetPrintRange(runs.front().first, runs.back().second);
        info->ChoosePages(std::move(runs));
    }
    info->m_bReverse = printer->pageOrder() == QPrinter::LastPageFirst;
    printer->setPageOrder(QPrinter::FirstPageFirst);
}

} // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (info->m_bPreview || info->m_bDirect)
        return TRUE;
    QPrinter* printer = ApplicationPrinter();
    if (!vako::ui::ExecPrintDialog(printer, GetWidget(), int(info->GetMinPage()), int(info->GetMaxPage()),
                                   &info->m_strPrinterChosen))
        return FALSE;
    TakeDialogChoices(printer, info);
    return TRUE;
}

int CView::OnFilePrint(BOOL direct)
{
    vako::ui::PrintRefusal refusal;
    const int printed = PrintDocument(direct, refusal);
    if (!refusal.IsEmpty())
        AfxMessageBox(Utf8ToAnsi(vako::ui::PrintRefusalMessage(refusal)).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return printed;
}

void CView::OnFilePrintCommand(BOOL direct)
{
    vako::ui::AfterPrintSystemAnswers(this, [this, direct] { OnFilePrint(direct); });
}

int CView::PrintDocument(BOOL direct, vako::ui::PrintRefusal& refusal)
{
    refusal = {};
    // The toolkit asks the print system (the default printer, the dialog's
    // printers) without a bound on its wait.
    const vako::ui::PrintSystemGate gate;
    const bool answered = gate.Refusal().IsEmpty();
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!OnPreparePrinting(&info))
        return -1;
    QPrinter* printer = ApplicationPrinter();
    // The print system stopped answering while the dialog was open: the
    // toolkit, turned away from it, may have left the printer chosen
    // writing a file that was never named, and without its name.
    if (answered && !gate.Refusal().IsEmpty() &&
        (printer->outputFormat() == QPrinter::NativeFormat || printer->outputFileName().isEmpty())) {
        refusal = gate.Refusal();
        refusal.printer =
            info.m_strPrinterChosen.empty() ? printer->printerName().toStdString() : info.m_strPrinterChosen;
        return -1;
    }
    // The toolkit hands a queue's job over without a word when the
    // scheduler refuses it: the queue is asked first (it may have gone, or
    // stopped taking jobs, while the dialog was open), the handing over
    // after.
    const std::string queue =
        printer->outputFormat() == QPrinter::NativeFormat ? printer->printerName().toStdString() : std::string();
    if (printer->outputFormat() == QPrinter::NativeFormat) {
        refusal = queue.empty() ? vako::ui::NoPagePrintedRefusal({}) : vako::ui::QueueRefusal(queue);
        if (!refusal.IsEmpty())
            return -1;
    }
    CDC dc(vako::qt::QPainterDCBackend::ForPrinter(printer), TRUE);
    const CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    const int printed = PrintPages(&dc, &info, title);
    refusal = RefusalAfterPrint(printer, queue, printed);
    return refusal.IsEmpty() ? printed : -1;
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
    bool going = true;
    const auto printPage = [&](UINT page) {
        info->m_nCurPage = page;
        going = dc->StartPage() > 0;
        if (!going)
            return;
        OnPrepareDC(dc, info);
        OnPrint(dc, info);
        dc->EndPage();
        ++printed;
    };
    const UINT first = info->GetFromPage();
    const UINT last = info->GetToPage();
    const UINT copies = std::max(info->m_nCopies, 1u);
    const UINT sets = info->m_bCollate ? copies : 1;
    const UINT sheetsOfAPage = info->m_bCollate ? 1 : copies;
    for (UINT set = 0; set < sets && going && info->m_bContinuePrinting; ++set) {
        for (UINT step = 0; first + step <= last && going && info->m_bContinuePrinting; ++step) {
            const UINT page = info->m_bReverse ? last - step : first + step;
            for (UINT sheet = 0; sheet < sheetsOfAPage && going && info->IsPageChosen(page); ++sheet)
                printPage(page);
        }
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

void AfxGetPrinterPaperSize(LONG& width, LONG& height)
{
    const QSizeF paper = ApplicationPrinter()->pageLayout().fullRect(QPageLayout::Millimeter).size();
    width = std::lround(paper.width() * 100);
    height = std::lround(paper.height() * 100);
}
