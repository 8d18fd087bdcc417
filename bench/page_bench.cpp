// Pages of a 100-page worksheet on the real fonts (offscreen toolkit): the
// full layout of the document root (measure and place, from scratch), each
// page laid out at its origin and drawn into an image at screen resolution,
// and the whole worksheet printed to a PDF file. Reports the time per page.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-page-bench [PDF-PATH]
#include "bench/BenchWorksheet.h"
#include "model/CDrawingResources.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditHaiten.h"
#include "model/CEditKimeiran.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"
#include "platform/qt/QtDevices.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <time.h>

namespace {

constexpr LONG kTargetPages = 100;
constexpr int kScreenDpi = 96;
constexpr int kRounds = 5;

struct Round {
    double layout = 0;
    double draw = 0;
    double print = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string pdfPath =
        argc > 1 ? argv[1] : (std::filesystem::temp_directory_path() / "vako-page-bench.pdf").string();

    BenchDevice device(kScreenDpi);
    CDC& dc = device.dc;
    CEditMapper& mapper = device.mapper;

    BenchWorksheet sheet(true);
    sheet.Grow(dc, mapper, kTargetPages);
    CEditPrint& root = sheet.Root();
    const LONG pages = root.GetPageCount();

    SIZE pageSize{};
    CBitmap bitmap;
    device.MakePageBitmap(root, bitmap, pageSize);

    std::vector<Round> rounds;
    for (int r = 0; r < kRounds; ++r) {
        Round round;
        root.SetDirtyAll(TRUE);
        double start = NowMs();
        LayoutWorksheet(root, &dc, &mapper);
        round.layout = NowMs() - start;

        CBitmap* previous = dc.SelectObject(&bitmap);
        start = NowMs();
        for (LONG page = 1; page <= pages; ++page) {
            dc.PatBlt(0, 0, pageSize.cx, pageSize.cy, WHITENESS);
            DrawWorksheetPage(root, &dc, &mapper, page);
            dc.Flush();
        }
        round.draw = NowMs() - start;
        dc.SelectObject(previous);

        start = NowMs();
        std::unique_ptr<CDC> printer = vako::qt::CreatePdfPrinterDC(pdfPath, root.m_nPageWidth, root.m_nPageHeight);
        const int printed = printer ? PrintWorksheet(root, printer.get(), "bench") : -1;
        printer.reset();
        round.print = NowMs() - start;
        if (printed != pages) {
            std::fprintf(stderr, "printing failed (%d of %ld pages)\n", printed, static_cast<long>(pages));
            return 1;
        }
        rounds.push_back(round);
    }

    std::vector<double> layout, draw, print;
    for (const Round& round : rounds) {
        layout.push_back(round.layout / pages);
        draw.push_back(round.draw / pages);
        print.push_back(round.print / pages);
    }
    const double layoutPerPage = Percentile(layout, 0.5);
    const double drawPerPage = Percentile(draw, 0.5);
    std::printf("worksheet: %ld pages, %d paragraphs (median of %d rounds)\n", static_cast<long>(pages),
                root.GetChildCount(), kRounds);
    std::printf("layout (measure and place, from scratch): %7.3f ms per page\n", layoutPerPage);
    std::printf("page drawn into an image (%d dpi):        %7.3f ms per page\n", kScreenDpi, drawPerPage);
    std::printf("layout and drawing together:             %7.3f ms per page (target < 5 ms)\n",
                layoutPerPage + drawPerPage);
    std::printf("printed to PDF (layout included):         %7.3f ms per page  -> %s\n", Percentile(print, 0.5),
                pdfPath.c_str());
    return 0;
}
