#include "PreviewPicture.h"

#include "model/CDrawingResources.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/ProgramFlags.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/Gdi.h"
#include "platform/qt/QPainterDCBackend.h"
#include "platform/qt/QtDevices.h"
#include "printfile/PrintFileImport.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tovikpv {

namespace {

constexpr int kDotsPerInch = 96;
// A print of hundreds of pages would make a picture of gigabytes: the
// preview shows the first pages only.
constexpr long kMaxPages = 50;

void EnsureDrawingResources()
{
    static const bool ready = [] {
        vako::qt::InstallScreenDC();
        InitDrawingResources();
        return true;
    }();
    (void)ready;
}

// One page as it prints: without the editor's marks and in the paper's
// colours.
QImage DrawPage(CEditPrint& root, CEditMapper& mapper, long page, SIZE size)
{
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc(vako::qt::QPainterDCBackend::ForImage(&image), TRUE);
        // A vertical page lands left of the device origin (its lines run
        // right to left): its right edge goes to the picture's.
        if (mapper.IsVertical())
            dc.SetViewportOrg(int(size.cx), 0);
        DrawWorksheetPage(root, &dc, &mapper, page);
        dc.Flush();
    }
    return image;
}

} // namespace

bool MakePreviewPicture(const std::string& ansiPath, PreviewPicture& picture)
{
    EnsureDrawingResources();
    CEditPrint root;
    if (ansiPath.empty() || LoadPrintFile(&root, ansiPath.c_str()) != 1)
        return false;
    CEditMapper mapper;
    mapper.SetResolution(kDotsPerInch, kDotsPerInch, CEditMapper::kDefaultZoom);
    // A vertical print is shown as the editor shows it: lines running down
    // from the right.
    mapper.SetVertical(IsVerticalWriting());
    QImage measure(1, 1, QImage::Format_RGB32);
    {
        std::unique_ptr<CDC> dc = vako::qt::CreateImageDC(&measure);
        LayoutWorksheet(root, dc.get(), &mapper);
    }
    const long pages = std::min<long>(root.GetPageCount(), kMaxPages);
    SIZE size{root.m_nPageWidth, root.m_nPageHeight};
    mapper.LSizeToDSize(&size);
    if (pages < 1 || size.cx <= 0 || size.cy <= 0)
        return false;
    const int width = int(size.cx) + 2 * kPageGap;
    const int height = int(pages * (size.cy + kPageGap) + kPageGap);
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    {
        QPainter painter(&sheet);
        painter.setPen(QColor(64, 64, 64));
        for (long page = 1; page <= pages; ++page) {
            const int top = int(kPageGap + (page - 1) * (size.cy + kPageGap));
            painter.drawImage(kPageGap, top, DrawPage(root, mapper, page, size));
            painter.drawRect(kPageGap - 1, top - 1, int(size.cx) + 1, int(size.cy) + 1);
        }
    }
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(sheet.constScanLine(y));
        std::memcpy(&picture.pixels[size_t(y) * size_t(width)], row, size_t(width) * 4);
    }
    return true;
}

void* PackPicture(const PreviewPicture& picture)
{
    const size_t bits = picture.pixels.size() * 4;
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(BITMAPINFOHEADER) + bits));
    if (!block)
        return nullptr;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = picture.width;
    header.biHeight = -picture.height; // top-down
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(bits);
    std::memcpy(block, &header, sizeof header);
    std::memcpy(block + sizeof header, picture.pixels.data(), bits);
    return block;
}

} // namespace tovikpv
