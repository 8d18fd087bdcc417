#include "EditTestSupport.h"
#include "PictureTestSupport.h"

#include "model/CEditGraphic.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/PictureCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace graphic_node_tests {

using namespace edit_test;
using namespace picture_test;

namespace {

// A codec that hands out a prepared picture and records what it is asked
// to save.
class FakeCodec : public CPictureCodec {
public:
    bool Load(const std::string& path, PictureFileData& picture) override
    {
        loadedPath = path;
        if (!succeed)
            return false;
        picture.dib = dib;
        picture.format = format;
        picture.bitsPerPixel = bitsPerPixel;
        return true;
    }
    // Load above hands out the prepared picture without reading a file.
    bool Decode(const BYTE*, std::size_t, PictureFileData&) override { return false; }
    bool Save(const std::string& path, const void* data, std::size_t size, LONG format, LONG bits) override
    {
        savedPath = path;
        savedBytes.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
        savedFormat = format;
        savedBits = bits;
        return true;
    }

    bool succeed = true;
    Bytes dib = MakeDib(40, 20, 24);
    LONG format = PictureFormat::Png;
    LONG bitsPerPixel = 24;
    std::string loadedPath, savedPath;
    Bytes savedBytes;
    LONG savedFormat = -1, savedBits = -1;
};

class GraphicTest : public ::testing::Test {
protected:
    GraphicTest() { SetPictureCodec(&codec); }
    ~GraphicTest() override { SetPictureCodec(nullptr); }

    FakeCodec codec;
    CEditMapper mapper; // 96 dpi, 100 %
};

Bytes Store(CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.Detach();
}

void Load(CObject& object, const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

// Offsets in the archive form of a node whose path is "a.png".
constexpr size_t kPaletteAt = 6 + 8;
constexpr size_t kInfoAt = kPaletteAt + 4;
constexpr size_t kCountAt = kInfoAt + CEditGraphic::kFileInfoSize;
constexpr size_t kDibAt = kCountAt + 4;

TEST_F(GraphicTest, LoadFileKeepsThePictureAndSizesTheNode)
{
    for (BOOL vertical : {FALSE, TRUE}) {
        mapper.SetVertical(vertical);
        CEditGraphic node;
        ASSERT_TRUE(node.LoadFile("pict.png", &mapper));
        EXPECT_EQ(codec.loadedPath, "pict.png");
        EXPECT_EQ(BytesOf(node.GetDib()), codec.dib);
        EXPECT_EQ(node.GetPixelWidth(), 40);
        EXPECT_EQ(node.GetPixelHeight(), 20);
        // 40 and 20 pixels at 96 dpi are 1058 and 529 hundredths of a
        // millimetre; vertical writing exchanges them.
        EXPECT_EQ(node.m_nWidth, vertical ? 529 : 1058);
        EXPECT_EQ(node.m_nHeight, vertical ? 1058 : 529);
        EXPECT_EQ(node.GetFileFormat(), PictureFormat::Png);
        EXPECT_EQ(node.GetBitsPerPixel(), 24);
        EXPECT_EQ(node.GetPath(), "pict.png");
        EXPECT_EQ(node.GetPalette(), nullptr); // true colour has no colour table
    }
}

TEST_F(GraphicTest, PictureWithAColourTableGetsAPalette)
{
    codec.dib = MakeDib(8, 8, 8);
    codec.bitsPerPixel = 8;
    CEditGraphic node;
    ASSERT_TRUE(node.LoadFile("grey.png", &mapper));
    ASSERT_NE(node.GetPalette(), nullptr);
    EXPECT_EQ(node.GetPalette()->entries.size(), 256u);
}

TEST_F(GraphicTest, PicturesThatCannotBeUsedAreRefused)
{
    struct Case {
        const char* name;
        bool codecSucceeds;
        Bytes dib;
    };
    Bytes empty = MakeDib(0, 0, 24);
    Bytes cutShort = MakeDib(16, 16, 24);
    cutShort.resize(cutShort.size() - 10);
    const Case cases[] = {
        {"unreadable file", false, MakeDib(4, 4, 24)},
        {"0 x 0 pixels", true, empty},
        {"rows missing", true, cutShort},
        {"no header", true, Bytes{1, 2, 3}},
    };
    for (const Case& c : cases) {
        codec.succeed = c.codecSucceeds;
        codec.dib = c.dib;
        CEditGraphic node;
        EXPECT_FALSE(node.LoadFile("x.png", &mapper)) << c.name;
        EXPECT_EQ(node.GetDib(), nullptr) << c.name;
        EXPECT_EQ(node.GetPixelWidth(), 0) << c.name;
    }
}

TEST_F(GraphicTest, SavingKeepsTheDepthAndWritesAFormatThatExists)
{
    struct Case {
        LONG format;
        const char* extension;
        LONG written;
    };
    const Case cases[] = {
        {PictureFormat::Png, "png", PictureFormat::Png},
        {PictureFormat::Gif, "png", PictureFormat::Png}, // no writer for GIF
        {6, "bmp", PictureFormat::Bmp},
        {84, "bmp", PictureFormat::Bmp},
        {10, "jpg", PictureFormat::Jpeg},
        {101, "jpg", PictureFormat::Jpeg},
        {3, "png", PictureFormat::Png}, // TIFF
        {12, "png", PictureFormat::Png},
    };
    for (const Case& c : cases) {
        codec.format = c.format;
        CEditGraphic node;
        ASSERT_TRUE(node.LoadFile("in", &mapper));
        CString extension;
        node.GetSaveExtension(extension);
        EXPECT_EQ(extension, c.extension) << c.format;
        // A true-colour picture is written with its 24 bits, never cut
        // down to 256 colours.
        EXPECT_EQ(node.GetBitsPerPixel(), 24) << c.format;
        ASSERT_TRUE(node.SaveFile("out"));
        EXPECT_EQ(codec.savedFormat, c.written) << c.format;
        EXPECT_EQ(codec.savedBits, 24) << c.format;
        EXPECT_EQ(codec.savedBytes, codec.dib) << c.format;
    }
    CEditGraphic empty;
    EXPECT_FALSE(empty.SaveFile("out"));
}

TEST_F(GraphicTest, LaysOutFromTheLineTopAndDrawsTheWholePicture)
{
    CEditGraphic node;
    ASSERT_TRUE(node.LoadFile("in", &mapper));
    node.m_nWidth = 2000;
    node.m_nHeight = 1000;
    RecordingDC device;
    CEditLayoutParams params;
    node.Measure(device.dc.get(), &mapper, &params);
    EXPECT_EQ(node.m_nAscent, 500);
    EXPECT_EQ(node.m_nCentre, 500);
    params.m_nPenX = 254;
    params.m_nLineTop = 508;
    params.m_nLineAscent = 300;
    node.Place(&params, FALSE);
    EXPECT_EQ(node.BoxRect().left, 254);
    EXPECT_EQ(node.BoxRect().top, 508);
    EXPECT_EQ(node.BoxRect().right, 2254);
    EXPECT_EQ(node.BoxRect().bottom, 1508);

    node.Draw(device.dc.get(), &mapper, &params);
    const auto images = device.backend->CallsOf("DrawImage");
    ASSERT_EQ(images.size(), 1u);
    // 254 units are 10 pixels; the picture is stretched into the box.
    EXPECT_EQ(images[0].rect.left, 10);
    EXPECT_EQ(images[0].rect.top, 19);
    EXPECT_EQ(images[0].rect.right, 85);
    EXPECT_EQ(images[0].rect.bottom, 57);
    EXPECT_EQ(images[0].image.width, 40);
    EXPECT_EQ(images[0].image.height, 20);

    RecordingDC other;
    CEditGraphic noPicture;
    noPicture.Draw(other.dc.get(), &mapper, &params);
    EXPECT_TRUE(other.backend->Calls().empty());
}

// ---------------------------------------------------------------- archive

TEST_F(GraphicTest, ArchiveRoundTripIsByteExact)
{
    codec.dib = MakeDib(8, 4, 8);
    codec.bitsPerPixel = 8;
    CEditGraphic node;
    ASSERT_TRUE(node.LoadFile("a.png", &mapper));
    const Bytes stored = Store(node);
    EXPECT_EQ(GetDword(stored, kPaletteAt), 0u); // no handle travels
    EXPECT_EQ(GetDword(stored, kInfoAt), DWORD(PictureFormat::Png));
    EXPECT_EQ(GetDword(stored, kInfoAt + 28), 8u);
    EXPECT_EQ(GetDword(stored, kCountAt), codec.dib.size());

    CEditGraphic loaded;
    Load(loaded, stored);
    EXPECT_EQ(Store(loaded), stored);
    EXPECT_EQ(BytesOf(loaded.GetDib()), codec.dib);
    EXPECT_EQ(loaded.GetPixelWidth(), 8);
    EXPECT_EQ(loaded.GetPath(), "a.png");
    EXPECT_NE(loaded.GetPalette(), nullptr); // rebuilt from the colour table
    EXPECT_EQ(loaded.m_nWidth, node.m_nWidth);

    CEditGraphic empty;
    const Bytes none = Store(empty);
    EXPECT_EQ(GetDword(none, 1 + 8 + 4 + CEditGraphic::kFileInfoSize), 0u);
    CEditGraphic loadedEmpty;
    Load(loadedEmpty, none);
    EXPECT_EQ(loadedEmpty.GetDib(), nullptr);
    EXPECT_EQ(Store(loadedEmpty), none);
}

TEST_F(GraphicTest, ArchivedPaletteValueIsNeverUsed)
{
    codec.dib = MakeDib(4, 4, 24);
    CEditGraphic node;
    ASSERT_TRUE(node.LoadFile("a.png", &mapper));
    node.SetBoxRect(RECT{0, 0, 254, 254});
    Bytes stored = Store(node);
    PutDword(stored, kPaletteAt, 0xDEADBEEF);
    CEditGraphic loaded;
    Load(loaded, stored);
    EXPECT_EQ(loaded.GetPalette(), nullptr);
    RecordingDC device;
    loaded.Draw(device.dc.get(), &mapper, nullptr);
    EXPECT_EQ(device.backend->CallsOf("DrawImage").size(), 1u);
}

TEST_F(GraphicTest, MalformedArchivesAreRefusedAndLeaveTheNodeAlone)
{
    codec.dib = MakeDib(4, 4, 24);
    CEditGraphic source;
    ASSERT_TRUE(source.LoadFile("a.png", &mapper));
    const Bytes stored = Store(source);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes tooLarge = stored;
    PutDword(tooLarge, kCountAt, DWORD(stored.size()));
    Bytes huge = stored;
    PutDword(huge, kCountAt, 0xFFFFFFF0);
    Bytes badNodeCount = stored;
    PutDword(badNodeCount, kDibAt + codec.dib.size(), 271); // the node block's count
    const Case cases[] = {
        {"bitmap size beyond the data", tooLarge},
        {"huge bitmap size", huge},
        {"bad node block count", badNodeCount},
        {"cut in the file information", Bytes(stored.begin(), stored.begin() + kInfoAt + 100)},
        {"cut in the bitmap", Bytes(stored.begin(), stored.begin() + kDibAt + 10)},
    };
    for (const Case& c : cases) {
        codec.dib = MakeDib(2, 2, 8);
        CEditGraphic node;
        ASSERT_TRUE(node.LoadFile("keep.png", &mapper));
        const Bytes before = Store(node);
        EXPECT_THROW(Load(node, c.bytes), CArchiveException) << c.name;
        EXPECT_EQ(Store(node), before) << c.name;
    }
}

} // namespace

} // namespace graphic_node_tests
