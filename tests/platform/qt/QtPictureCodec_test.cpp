#include "platform/Dib.h"
#include "platform/qt/QtPictureCodec.h"
#include "tests/support/NonRegularFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using vako::qt::QtPictureCodec;

namespace {

class PictureCodecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::InstallPictureCodec();
        ASSERT_TRUE(dir.isValid());
    }

    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

    // The picture a file reads back as, through the toolkit alone.
    static QImage Reread(const std::string& path) { return QImage(QString::fromStdString(path)); }

    // The bitmap decoded to 0xAARRGGBB pixels.
    static DibImage Decode(const std::vector<BYTE>& dib)
    {
        DibImage image;
        EXPECT_TRUE(DecodePackedDib(dib.data(), dib.size(), image));
        return image;
    }

    QTemporaryDir dir;
    QtPictureCodec codec;
};

// More colours than a colour table can hold.
QImage TrueColorPicture()
{
    QImage image(64, 48, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    return image;
}

QImage PalettePicture()
{
    QImage image(10, 7, QImage::Format_Indexed8);
    QList<QRgb> colors;
    for (int i = 0; i < 16; ++i)
        colors.push_back(qRgb(i * 16, 255 - i * 16, i * 7));
    image.setColorTable(colors);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + y) % 16));
    return image;
}

QImage AlphaPicture()
{
    QImage image(5, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgba(200, 100, 50, x * 60));
    return image;
}

TEST_F(PictureCodecTest, FilesReadAtTheirOwnDepthAndWriteBackAtIt)
{
    struct Case {
        const char* name;
        QImage picture;
        const char* fileFormat;
        LONG format;
        LONG bits;
    };
    QImage mono(13, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 128), qRgb(255, 255, 0)});
    mono.fill(0);
    mono.setPixel(1, 1, 1);
    const Case cases[] = {
        {"true colour png", TrueColorPicture(), "png", PictureFormat::Png, 24},
        {"palette png", PalettePicture(), "png", PictureFormat::Png, 8},
        {"alpha png", AlphaPicture(), "png", PictureFormat::Png, 32},
        {"two-colour png", mono, "png", PictureFormat::Png, 1},
        {"true colour bmp", TrueColorPicture(), "bmp", PictureFormat::Bmp, 24},
        {"palette bmp", PalettePicture(), "bmp", PictureFormat::Bmp, 8},
    };
    for (const Case& c : cases) {
        const std::string in = Path("in"), out = Path("out");
        ASSERT_TRUE(c.picture.save(QString::fromStdString(in), c.fileFormat)) << c.name;
        PictureFileData read;
        ASSERT_TRUE(codec.Load(in, read)) << c.name;
        EXPECT_EQ(read.format, c.format) << c.name;
        EXPECT_EQ(read.bitsPerPixel, c.bits) << c.name;
        DibLayout layout;
        ASSERT_TRUE(ParsePackedDib(read.dib.data(), read.dib.size(), layout)) << c.name;
        EXPECT_EQ(layout.bitCount, c.bits) << c.name;

        ASSERT_TRUE(codec.Save(out, read.dib.data(), read.dib.size(), c.format, read.bitsPerPixel)) << c.name;
        const QImage written = Reread(out);
        ASSERT_FALSE(written.isNull()) << c.name;
        const QImage original = c.picture.convertToFormat(QImage::Format_ARGB32);
        const QImage back = written.convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(back, original) << c.name; // every pixel, every colour
        // The file keeps the depth: true colour stays true colour.
        if (c.bits >= 24)
            EXPECT_GE(written.depth(), 24) << c.name;
        else
            EXPECT_LE(written.depth(), 8) << c.name;
        PictureFileData again;
        ASSERT_TRUE(codec.Load(out, again)) << c.name;
        EXPECT_EQ(again.bitsPerPixel, c.bits) << c.name;
    }
}

TEST_F(PictureCodecTest, TrueColourPictureIsNotCutToAColourTable)
{
    const std::string in = Path("in.png"), out = Path("out.png");
    ASSERT_TRUE(TrueColorPicture().save(QString::fromStdString(in)));
    PictureFileData read;
    ASSERT_TRUE(codec.Load(in, read));
    const DibImage pixels = Decode(read.dib);
    EXPECT_EQ(pixels.width, 64);
    EXPECT_EQ(pixels.At(63, 47) & 0xFFFFFF, qRgb(252, 235, (63 * 47) % 256) & 0xFFFFFF);
    ASSERT_TRUE(codec.Save(out, read.dib.data(), read.dib.size(), PictureFormat::Png, read.bitsPerPixel));
    QImageReader reader(QString::fromStdString(out));
    EXPECT_NE(reader.imageFormat(), QImage::Format_Indexed8);
    // Asked for fewer bits, the picture is reduced to a colour table.
    ASSERT_TRUE(codec.Save(out, read.dib.data(), read.dib.size(), PictureFormat::Png, 8));
    EXPECT_EQ(Reread(out).format(), QImage::Format_Indexed8);
}

TEST_F(PictureCodecTest, JpegAndGifAreRead)
{
    const std::string jpeg = Path("in.jpg");
    ASSERT_TRUE(TrueColorPicture().save(QString::fromStdString(jpeg), "jpeg"));
    PictureFileData read;
    ASSERT_TRUE(codec.Load(jpeg, read));
    EXPECT_EQ(read.format, PictureFormat::Jpeg);
    EXPECT_EQ(read.bitsPerPixel, 24);
    EXPECT_EQ(Decode(read.dib).height, 48);
    ASSERT_TRUE(codec.Save(Path("out.jpg"), read.dib.data(), read.dib.size(), PictureFormat::Jpeg, 24));
    EXPECT_EQ(Reread(Path("out.jpg")).width(), 64);

    // A one-pixel GIF with a two-colour table (white, black).
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    QFile file(QString::fromStdString(Path("in.gif")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(gif), sizeof gif);
    file.close();
    PictureFileData gifRead;
    ASSERT_TRUE(codec.Load(Path("in.gif"), gifRead));
    EXPECT_EQ(gifRead.format, PictureFormat::Gif);
    EXPECT_LE(gifRead.bitsPerPixel, 8);
    EXPECT_EQ(Decode(gifRead.dib).At(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PictureCodecTest, WhatCannotBeReadOrWrittenIsRefused)
{
    PictureFileData read;
    EXPECT_FALSE(codec.Load(Path("missing.png"), read));
    QFile junk(QString::fromStdString(Path("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();
    EXPECT_FALSE(codec.Load(Path("junk.png"), read));
    EXPECT_TRUE(read.dib.empty());
    // What is no regular file is refused at once: the open of a FIFO
    // waited for a writer for ever (the alarm ends such a wait).
    for (const NonRegularFile& other : NonRegularFiles()) {
        SCOPED_TRACE(other.name);
        const std::string path = Path("other.png");
        std::filesystem::remove_all(path);
        other.make(path);
        ::alarm(30);
        EXPECT_FALSE(codec.Load(path, read));
        ::alarm(0);
        EXPECT_TRUE(read.dib.empty());
    }

    ASSERT_TRUE(PalettePicture().save(dir.filePath("ok.png")));
    ASSERT_TRUE(codec.Load(Path("ok.png"), read));
    std::vector<BYTE> cut(read.dib.begin(), read.dib.end() - 5);
    EXPECT_FALSE(codec.Save(Path("cut.png"), cut.data(), cut.size(), PictureFormat::Png, 8));
    EXPECT_FALSE(codec.Save(Path("x.gif"), read.dib.data(), read.dib.size(), PictureFormat::Gif, 8));
    EXPECT_FALSE(codec.Save(Path("nodir/x.png"), read.dib.data(), read.dib.size(), PictureFormat::Png, 8));
    EXPECT_FALSE(codec.Save(Path("null.png"), nullptr, 0, PictureFormat::Png, 8));
}

// Small files that declare pictures far larger than a worksheet shows are
// refused before they are decoded.
TEST_F(PictureCodecTest, PicturesLargerThanAWorksheetShowsAreRefused)
{
    // 35 bytes: a 6000 x 5500 GIF screen holding one pixel (132 MB decoded).
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x70, 0x17, 0x7C, 0x15, 0x80, 0x00,
                                 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    // 78 bytes: a BMP of 15 x 5,000,000 pixels at 32 bits (300 MB).
    std::vector<unsigned char> bmp = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    const BITMAPINFOHEADER header{40, 15, 5'000'000, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const auto* headerBytes = reinterpret_cast<const unsigned char*>(&header);
    bmp.insert(bmp.end(), headerBytes, headerBytes + sizeof header);
    bmp.resize(78, 0x7F);
    const struct {
        const char* name;
        const unsigned char* bytes;
        size_t size;
    } cases[] = {{"gif.gif", gif, sizeof gif}, {"bmp.bmp", bmp.data(), bmp.size()}};
    for (const auto& c : cases) {
        QFile file(QString::fromStdString(Path(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(c.bytes), qint64(c.size));
        file.close();
        PictureFileData read;
        EXPECT_FALSE(codec.Load(Path(c.name), read)) << c.name;
        EXPECT_TRUE(read.dib.empty()) << c.name;
    }
}

TEST_F(PictureCodecTest, InstalledCodecServesTheProgram)
{
    ASSERT_TRUE(PalettePicture().save(dir.filePath("p.png")));
    PictureFileData read;
    EXPECT_TRUE(GetPictureCodec().Load(Path("p.png"), read));
    SetPictureCodec(nullptr);
    EXPECT_FALSE(GetPictureCodec().Load(Path("p.png"), read));
}

} // namespace
