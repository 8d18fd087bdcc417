// Opens a print file in the editing view on the real display and writes
// what the view shows and what it prints: the first screen at 100 %, the
// middle of the worksheet at 200 %, and the whole worksheet printed to PDF
// through the application's printer.
//
//   tests/support/OnDisplay.sh -- build/demo/vako-view-shots FILE.qvp OUTDIR
#include "editor/CTovikDoc.h"
#include "editor/CTovikView.h"
#include "model/CEditPrint.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintSystem.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 760;

bool SaveScreen(CTovikView& view, const std::string& path)
{
    vako::ui::ProcessPendingEvents();
    view.UpdateWindow();
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(view.GetWidget()->winId()).toImage();
    return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vako-view-shots FILE.qvp OUTDIR\n");
        return 2;
    }
    CWinApp app("Vako");
    vako::qt::InstallScreenDC();
    vako::qt::InstallPictureCodec();
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    const std::string stem = std::filesystem::path(argv[1]).stem().string();

    CTovikDoc document;
    if (!document.OnOpenDocument(argv[1])) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    CTovikView view;
    view.SetTovikDocument(&document);
    if (!view.Create(nullptr, "Vako", WS_VISIBLE, RECT{0, 0, kWidth, kHeight}, nullptr, 1))
        return 1;
    view.OnInitialUpdate();
    view.ShowWindow(SW_SHOW);
    view.SetFocus();
    vako::ui::ProcessPendingEvents();
    bool ok = SaveScreen(view, (out / (stem + "-100.png")).string());

    // The middle of the worksheet at 200 %.
    view.ApplyZoom(200, FALSE);
    SCROLLINFO info;
    const int bar = view.GetMapper().IsVertical() ? SB_HORZ : SB_VERT;
    if (view.GetScrollInfo(SB_VERT, &info) && info.nMax > 0)
        view.OnVScroll(SB_THUMBTRACK, UINT((info.nMax - int(info.nPage)) / 2), nullptr);
    if (bar == SB_HORZ && view.GetScrollInfo(SB_HORZ, &info) && info.nMax > 0)
        view.OnHScroll(SB_THUMBTRACK, UINT((info.nMax - int(info.nPage)) / 2), nullptr);
    ok = SaveScreen(view, (out / (stem + "-200-middle.png")).string()) && ok;

    QPrinter* printer = app.GetPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString((out / (stem + ".pdf")).string()));
    printer->setFullPage(true);
    // A print that fails is said here: a message box would wait for a click
    // nobody gives.
    vako::ui::PrintRefusal refusal;
    const int pages = view.PrintDocument(TRUE, refusal);
    if (!refusal.IsEmpty())
        std::fprintf(stderr, "%s: %s %s\n", argv[1], refusal.cause.c_str(), refusal.remedy.c_str());
    std::printf("%s: %d pages printed; wrote %s-100.png, %s-200-middle.png, %s.pdf in %s\n", argv[1], pages,
                stem.c_str(), stem.c_str(), stem.c_str(), out.string().c_str());
    view.DestroyWindow();
    return ok && pages > 0 ? 0 : 1;
}
