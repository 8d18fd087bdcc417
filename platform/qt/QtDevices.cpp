#include "platform/qt/QtDevices.h"

#include "platform/qt/GuiApplication.h"
#include "platform/qt/QPainterDCBackend.h"

#include <QImage>

namespace vako::qt {

std::unique_ptr<CDC> CreateImageDC(QImage* image)
{
    if (!image)
        return nullptr;
    return std::make_unique<CDC>(QPainterDCBackend::ForImage(image));
}

std::unique_ptr<CDC> CreatePaintDeviceDC(QPaintDevice* device)
{
    if (!device)
        return nullptr;
    return std::make_unique<CDC>(QPainterDCBackend::ForPaintDevice(device));
}

std::unique_ptr<CDC> CreatePainterDC(QPainter* painter)
{
    if (!painter)
        return nullptr;
    return std::make_unique<CDC>(QPainterDCBackend::ForPainter(painter));
}

std::unique_ptr<CDC> CreatePdfPrinterDC(const std::string& path, int pageWidth, int pageHeight, int dpi)
{
    if (path.empty() || pageWidth <= 0 || pageHeight <= 0 || dpi <= 0)
        return nullptr;
    return std::make_unique<CDC>(QPainterDCBackend::ForPdf(path, pageWidth, pageHeight, dpi), TRUE);
}

bool SaveBitmapAsPng(HBITMAP bitmap, const std::string& path)
{
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0)
        return false;
    if (bitmap->selectedInto)
        bitmap->selectedInto->Flush();
    EnsureGuiApplication();
    const QImage image(reinterpret_cast<const uchar*>(bitmap->pixels.data()), bitmap->width, bitmap->height,
                       bitmap->width * 4, QImage::Format_RGB32);
    return image.save(QString::fromStdString(path), "PNG");
}

void InstallScreenDC()
{
    EnsureGuiApplication();
    SetScreenBackendFactory([]() -> std::unique_ptr<CDCBackend> { return QPainterDCBackend::ForScreen(); });
}

} // namespace vako::qt
