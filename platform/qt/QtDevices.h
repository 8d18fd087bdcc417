// Device contexts on the toolkit's paint devices.
#pragma once

#include "platform/CDC.h"

#include <memory>
#include <string>

class QImage;
class QPainter;
class QPaintDevice;

namespace vako::qt {

// Draws into image (which must outlive the device context); the pixels are
// complete after CDC::Flush or when the device context is deleted.
std::unique_ptr<CDC> CreateImageDC(QImage* image);
// Draws on a paint device such as a widget during its paint event.
std::unique_ptr<CDC> CreatePaintDeviceDC(QPaintDevice* device);
// Draws through a painter that is already active.
std::unique_ptr<CDC> CreatePainterDC(QPainter* painter);
// A printer device context that writes a PDF file: pages of the given size
// in hundredths of a millimetre at dpi dots per inch. IsPrinting is true.
std::unique_ptr<CDC> CreatePdfPrinterDC(const std::string& path, int pageWidth, int pageHeight, int dpi = 600);

// Writes a bitmap's pixels as a PNG file (UTF-8 path); drawing still
// pending in a device context that has the bitmap selected is completed
// first.
bool SaveBitmapAsPng(HBITMAP bitmap, const std::string& path);

// Makes GetDC(NULL) answer with the screen (and makes sure the toolkit's
// application object exists).
void InstallScreenDC();

} // namespace vako::qt
