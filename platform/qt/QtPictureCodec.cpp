#include "platform/qt/QtPictureCodec.h"

#include "platform/Dib.h"
#include "platform/qt/GuiApplication.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstring>
#include <limits>

namespace vako::qt {

namespace {

constexpr int kJpegQuality = 95;
// The memory the toolkit's readers may take for one picture: the largest
// picture at 32 bits per pixel. It holds readers whose declared size is not
// what they allocate (a GIF's frame may be far smaller than its screen).
constexpr int kMaxPictureAllocationMb = int((kMaxPicturePixels * 4 + (1 << 20) - 1) >> 20);

// ---------------------------------------------------------------- writing bitmaps

void PutWord(std::vector<BYTE>& out, WORD value)
{
    out.push_back(BYTE(value & 0xFF));
    out.push_back(BYTE(value >> 8));
}

void PutDword(std::vector<BYTE>& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE((value >> (8 * i)) & 0xFF));
}

size_t RowBytesFor(int width, int bitCount)
{
    return ((size_t(width) * size_t(bitCount) + 31) / 32) * 4;
}

// A bottom-up packed bitmap with an info header, its colour table and rows
// of rowBytes bytes; rowOf(y, row) fills image row y (from the top).
template <typename RowWriter>
std::vector<BYTE> MakePackedDib(const QImage& image, int bitCount, const QList<QRgb>& colors, RowWriter rowOf)
{
    const int width = image.width(), height = image.height();
    const size_t rowBytes = RowBytesFor(width, bitCount);
    std::vector<BYTE> dib;
    dib.reserve(40 + colors.size() * 4 + rowBytes * size_t(height));
    PutDword(dib, 40);
    PutDword(dib, DWORD(width));
    PutDword(dib, DWORD(height));
    PutWord(dib, 1);
    PutWord(dib, WORD(bitCount));
    PutDword(dib, BI_RGB);
    PutDword(dib, DWORD(rowBytes * size_t(height)));
    PutDword(dib, DWORD(std::max(image.dotsPerMeterX(), 0)));
    PutDword(dib, DWORD(std::max(image.dotsPerMeterY(), 0)));
    PutDword(dib, DWORD(colors.size()));
    PutDword(dib, 0);
    for (QRgb color : colors) {
        dib.push_back(BYTE(qBlue(color)));
        dib.push_back(BYTE(qGreen(color)));
        dib.push_back(BYTE(qRed(color)));
        dib.push_back(0);
    }
    const size_t bitsOffset = dib.size();
    dib.resize(bitsOffset + rowBytes * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        rowOf(y, dib.data() + bitsOffset + size_t(height - 1 - y) * rowBytes);
    return dib;
}

QList<QRgb> GreyColors()
{
    QList<QRgb> colors;
    for (int i = 0; i < 256; ++i)
        colors.push_back(qRgb(i, i, i));
    return colors;
}

// The image with a colour table of its own colours when it has at most
// 256; transparent pixels take the white of the page. A null image when
// there are more colours.
QImage WithExactColorTable(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(image.size(), QImage::Format_Indexed8);
    QList<QRgb> colors;
    QHash<QRgb, int> indexOf;
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb color = qAlpha(in[x]) == 0 ? qRgb(255, 255, 255) : (in[x] | 0xFF000000u);
            auto found = indexOf.constFind(color);
            if (found == indexOf.constEnd()) {
                if (colors.size() == 256)
                    return QImage();
                found = indexOf.insert(color, int(colors.size()));
                colors.push_back(color);
            }
            out[x] = uchar(found.value());
        }
    }
    indexed.setColorTable(colors);
    indexed.setDotsPerMeterX(source.dotsPerMeterX());
    indexed.setDotsPerMeterY(source.dotsPerMeterY());
    return indexed;
}

// The bitmap of an image, keeping its depth.
std::vector<BYTE> ImageToDib(QImage image, LONG& bitCount)
{
    if (image.format() == QImage::Format_MonoLSB)
        image = image.convertToFormat(QImage::Format_Mono);
    const size_t width = size_t(image.width());
    switch (image.format()) {
    case QImage::Format_Mono: {
        bitCount = 1;
        QList<QRgb> colors = image.colorTable();
        if (colors.size() != 2)
            colors = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        return MakePackedDib(image, 1, colors, [&](int y, BYTE* row) {
            std::memcpy(row, image.constScanLine(y), (width + 7) / 8);
        });
    }
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8: {
        bitCount = 8;
        const QList<QRgb> colors =
            image.format() == QImage::Format_Grayscale8 ? GreyColors() : image.colorTable();
        return MakePackedDib(image, 8, colors, [&](int y, BYTE* row) {
            std::memcpy(row, image.constScanLine(y), width);
        });
    }
    default:
        break;
    }
    if (image.hasAlphaChannel()) {
        // Blue, green, red, alpha in memory: the order of a 32-bit bitmap.
        bitCount = 32;
        image = image.convertToFormat(QImage::Format_ARGB32);
        return MakePackedDib(image, 32, {}, [&](int y, BYTE* row) {
            std::memcpy(row, image.constScanLine(y), width * 4);
        });
    }
    bitCount = 24;
    image = image.convertToFormat(QImage::Format_BGR888);
    return MakePackedDib(image, 24, {}, [&](int y, BYTE* row) {
        std::memcpy(row, image.constScanLine(y), width * 3);
    });
}

LONG FormatCodeOf(const QByteArray& format)
{
    const QByteArray name = format.toLower();
    if (name == "png")
        return PictureFormat::Png;
    if (name == "jpeg" || name == "jpg")
        return PictureFormat::Jpeg;
    if (name == "bmp")
        return PictureFormat::Bmp;
    if (name == "gif")
        return PictureFormat::Gif;
    return PictureFormat::Unknown;
}

// ---------------------------------------------------------------- reading bitmaps

const BYTE* RowOf(const BYTE* dib, const DibLayout& layout, int y)
{
    const int stored = layout.topDown ? y : layout.height - 1 - y;
    return dib + layout.bitsOffset + size_t(stored) * layout.rowBytes;
}

QList<QRgb> ColorTableOf(const BYTE* dib, const DibLayout& layout)
{
    QList<QRgb> colors;
    // Indexes beyond the stored table show black rather than reading past it.
    const int entries = 1 << layout.bitCount;
    for (int i = 0; i < entries; ++i) {
        if (i < layout.colorCount) {
            const BYTE* entry = dib + layout.colorTableOffset + size_t(i) * size_t(layout.colorEntrySize);
            colors.push_back(qRgb(entry[2], entry[1], entry[0]));
        } else {
            colors.push_back(qRgb(0, 0, 0));
        }
    }
    return colors;
}

QImage MonoImage(const BYTE* dib, const DibLayout& layout)
{
    QImage image(layout.width, layout.height, QImage::Format_Mono);
    image.setColorTable(ColorTableOf(dib, layout));
    for (int y = 0; y < layout.height; ++y)
        std::memcpy(image.scanLine(y), RowOf(dib, layout, y), (size_t(layout.width) + 7) / 8);
    return image;
}

QImage IndexedImage(const BYTE* dib, const DibLayout& layout)
{
    QImage image(layout.width, layout.height, QImage::Format_Indexed8);
    QList<QRgb> colors = ColorTableOf(dib, layout);
    image.setColorTable(colors);
    const int bits = layout.bitCount;
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int y = 0; y < layout.height; ++y) {
        const BYTE* row = RowOf(dib, layout, y);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < layout.width; ++x) {
            const int shift = 8 - bits * (x % perByte + 1);
            out[x] = uchar((row[x / perByte] >> shift) & mask);
        }
    }
    return image;
}

// 32-bit bitmaps whose top bytes are not all zero carry an alpha channel.
bool HasAlphaBytes(const BYTE* dib, const DibLayout& layout)
{
    if (layout.bitCount != 32 || layout.compression != BI_RGB)
        return false;
    for (int y = 0; y < layout.height; ++y) {
        const BYTE* row = RowOf(dib, layout, y);
        for (int x = 0; x < layout.width; ++x) {
            if (row[size_t(x) * 4 + 3] != 0)
                return true;
        }
    }
    return false;
}

QImage AlphaImage(const BYTE* dib, const DibLayout& layout)
{
    QImage image(layout.width, layout.height, QImage::Format_ARGB32);
    for (int y = 0; y < layout.height; ++y)
        std::memcpy(image.scanLine(y), RowOf(dib, layout, y), size_t(layout.width) * 4);
    return image;
}

QImage TrueColorImage(const BYTE* dib, size_t size)
{
    DibImage decoded;
    if (!DecodePackedDib(dib, size, decoded))
        return QImage();
    QImage image(decoded.width, decoded.height, QImage::Format_RGB32);
    for (int y = 0; y < decoded.height; ++y)
        std::memcpy(image.scanLine(y), decoded.pixels.data() + size_t(y) * size_t(decoded.width),
                    size_t(decoded.width) * 4);
    return image;
}

// The bitmap as an image of its own depth.
QImage DibToImage(const BYTE* dib, size_t size)
{
    DibLayout layout;
    if (!ParsePackedDib(dib, size, layout))
        return QImage();
    QImage image;
    if (layout.bitCount == 1)
        image = MonoImage(dib, layout);
    else if (layout.bitCount <= 8)
        image = IndexedImage(dib, layout);
    else if (HasAlphaBytes(dib, layout))
        image = AlphaImage(dib, layout);
    else
        image = TrueColorImage(dib, size);
    if (image.isNull() || layout.coreHeader)
        return image;
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib, sizeof header);
    if (header.biXPelsPerMeter > 0 && header.biYPelsPerMeter > 0) {
        image.setDotsPerMeterX(header.biXPelsPerMeter);
        image.setDotsPerMeterY(header.biYPelsPerMeter);
    }
    return image;
}

// The image converted to the depth asked for; colours are reduced only
// when fewer bits are asked for than the image has.
QImage ToDepth(const QImage& image, LONG bitsPerPixel)
{
    const bool indexed = image.format() == QImage::Format_Mono || image.format() == QImage::Format_Indexed8;
    if (bitsPerPixel <= 0)
        return image;
    if (bitsPerPixel == 1)
        return image.format() == QImage::Format_Mono ? image : image.convertToFormat(QImage::Format_Mono);
    if (bitsPerPixel <= 8)
        return indexed ? image.convertToFormat(QImage::Format_Indexed8, image.colorTable())
                       : image.convertToFormat(QImage::Format_Indexed8);
    if (bitsPerPixel <= 24)
        return image.convertToFormat(QImage::Format_RGB888);
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

const char* WriterFormatOf(LONG format)
{
    switch (format) {
    case PictureFormat::Png: return "png";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Bmp: return "bmp";
    default: return nullptr;
    }
}

bool IsShowableSize(const QSize& size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
           size.height() <= kMaxPictureSide && LONGLONG(size.width()) * size.height() <= kMaxPicturePixels;
}

} // namespace

bool QtPictureCodec::Decode(const BYTE* bytes, std::size_t size, PictureFileData& picture)
{
    if (!bytes || size > std::size_t(std::numeric_limits<int>::max()))
        return false;
    // Read in place: the bytes outlive the reader.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const LONG format = FormatCodeOf(reader.format());
    // The size the file declares is checked before anything is decoded (a
    // reader that cannot tell is held by the allocation limit), and the
    // decoded image again.
    const QSize declared = reader.size();
    if (declared.isValid() && !IsShowableSize(declared))
        return false;
    QImage image;
    if (!reader.read(&image) || image.isNull() || !IsShowableSize(image.size()))
        return false;
    // The toolkit hands out GIF pictures in true colour; the file holds
    // at most 256 colours, and so does the bitmap.
    if (format == PictureFormat::Gif && image.depth() > 8) {
        const QImage indexed = WithExactColorTable(image);
        if (!indexed.isNull())
            image = indexed;
    }
    LONG bitCount = 0;
    std::vector<BYTE> dib = ImageToDib(image, bitCount);
    if (dib.empty())
        return false;
    picture.dib = std::move(dib);
    picture.format = format;
    picture.bitsPerPixel = bitCount;
    return true;
}

bool QtPictureCodec::Save(const std::string& path, const void* dib, std::size_t size, LONG format,
                          LONG bitsPerPixel)
{
    const char* writerFormat = WriterFormatOf(format);
    if (!dib || !writerFormat)
        return false;
    const QImage image = DibToImage(static_cast<const BYTE*>(dib), size);
    if (image.isNull())
        return false;
    QImageWriter writer(QString::fromStdString(path), writerFormat);
    if (format == PictureFormat::Jpeg)
        writer.setQuality(kJpegQuality);
    return writer.write(ToDepth(image, bitsPerPixel));
}

void InstallPictureCodec()
{
    static QtPictureCodec codec;
    EnsureGuiApplication();
    QImageReader::setAllocationLimit(kMaxPictureAllocationMb);
    SetPictureCodec(&codec);
}

std::vector<BYTE> ImageToPackedDib(const QImage& image, LONG& bitCount)
{
    bitCount = 0;
    if (image.isNull())
        return {};
    return ImageToDib(image, bitCount);
}

QImage PackedDibToImage(const void* dib, std::size_t size)
{
    return dib ? DibToImage(static_cast<const BYTE*>(dib), size) : QImage();
}

} // namespace vako::qt
