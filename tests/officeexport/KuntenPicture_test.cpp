// The pictures the word-processor servers draw of the sibling editors'
// objects, as the editor prints what they stand for: a kunten block with
// its readings and marks small beside the kanji, the line running down its
// column on a vertical page; a formula turned down the column on a vertical
// page.
#include "ExportWorksheet.h"
#include "LibreOfficeConversion.h"
#include "OfficeDocumentFiles.h"

#include "model/CDrawingResources.h"
#include "model/CEditPrint.h"
#include "model/ProgramFlags.h"
#include "officeexport/servers/word/WordPictures.h"
#include "platform/CodePage.h"
#include "platform/PictureCodec.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "printfile/PrintFileImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// The file's helpers stand in a namespace of their own: the unity batch it
// is compiled in holds other test files with helpers of the same names.
namespace kunten_picture_tests {

namespace {

// The dark pixels of a PNG picture.
struct Ink {
    int width = 0;
    int height = 0;
    std::vector<bool> dark;
};

// The bounding box of ink, from left and top up to right and bottom
// (exclusive); empty when right <= left.
struct InkBox {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool Empty() const { return right <= left; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
};

Ink InkOf(const std::vector<unsigned char>& png, vako::CPrivateTempFolder& folder)
{
    const std::string path = folder.FileUtf8("ink.png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Ink ink;
    PictureFileData data;
    if (!GetPictureCodec().Load(path, data) || data.dib.size() < 40)
        return ink;
    int32_t width = 0, height = 0;
    uint16_t bits = 0;
    std::memcpy(&width, data.dib.data() + 4, 4);
    std::memcpy(&height, data.dib.data() + 8, 4);
    std::memcpy(&bits, data.dib.data() + 14, 2);
    if (bits < 24)
        return ink;
    const int bytes = bits / 8;
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const int rows = std::abs(height);
    ink.width = width;
    ink.height = rows;
    ink.dark.resize(static_cast<size_t>(width) * static_cast<size_t>(rows));
    for (int y = 0; y < rows; ++y) {
        const int stored = height < 0 ? y : rows - 1 - y; // bottom-up unless negative
        const BYTE* row = data.dib.data() + 40 + stride * static_cast<size_t>(stored);
        for (int x = 0; x < width; ++x) {
            const BYTE* pixel = row + x * bytes;
            ink.dark[static_cast<size_t>(y) * width + x] = pixel[0] < 128 && pixel[1] < 128 && pixel[2] < 128;
        }
    }
    return ink;
}

InkBox InkWithin(const Ink& ink, int left, int top, int right, int bottom)
{
    InkBox box;
    for (int y = std::max(top, 0); y < std::min(bottom, ink.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, ink.width); ++x) {
            if (!ink.dark[static_cast<size_t>(y) * ink.width + x])
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

// The ink in a stretch along the line (from and to in pixels along it),
// across the whole line.
InkBox InkAlong(const Ink& ink, bool vertical, int from, int to)
{
    return vertical ? InkWithin(ink, 0, from, ink.width, to) : InkWithin(ink, from, 0, to, ink.height);
}

// A kanbun block as the export model writes it: the right kana, the line
// of bracket, kanji, punctuation, return mark and bracket, the left kana.
std::string KanbunBlock(const std::string& face, const char* reading, const char* kanji, const char* mark)
{
    const std::string big = "<fo:inline font-family='" + face + "' font-size='14pt'";
    const std::string small = "<fo:inline font-family='" + face + "' font-size='7pt'";
    return "<fo:inline-container id='kanA0011'><fo:block><fo:block>" + small + ">" + reading +
           "</fo:inline></fo:block></fo:block><fo:block>" + big + "/>" + big + ">" + kanji + "</fo:inline>" + small +
           " baseline-shift='super'/>" + small + " baseline-shift='sub'>" + mark + "</fo:inline>" + big +
           "/></fo:block><fo:block><fo:block>" + small + "/></fo:block></fo:block></fo:inline-container>";
}

std::string KuntenFragment(const std::string& blocks)
{
    return "<?xml version='1.0' encoding='UTF-8'?>"
           "<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' version='1.0'>"
           "<fo:block-container width='100mm' height='20mm'><fo:block>" +
           blocks + "</fo:block></fo:block-container></fo:root>";
}

std::string FormulaFragment()
{
    return "<?xml version='1.0' encoding='UTF-8'?>"
           "<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' version='1.0'>"
           "<fo:block-container width='100mm' height='20mm'><fo:block><fo:instream-foreign-object>"
           "<math><mi>x</mi><mo>+</mo><mi>y</mi><mo>=</mo><mn>10</mn></math>"
           "</fo:instream-foreign-object></fo:block></fo:block-container></fo:root>";
}

class KuntenPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
        InitDrawingResources();
    }
    void TearDown() override { SetVerticalWriting(FALSE); }

    wordserver::Picture Draw(const char16_t* classType, const std::string& fragment, bool vertical)
    {
        const std::string path = m_folder.FileUtf8("object.qvh");
        std::ofstream(path, std::ios::binary) << fragment;
        wordserver::Picture picture;
        EXPECT_TRUE(wordserver::PictureFromFragment(classType, path, vertical, picture));
        return picture;
    }

    vako::CPrivateTempFolder m_folder;
};

TEST_F(KuntenPicture, TheReadingIsDrawnAboveTheKanji)
{
    for (const bool withReading : {true, false}) {
        const std::string reading = withReading ? "\xE3\x81\xBE\xE3\x81\xAA\xE3\x81\xB6" : "";
        const wordserver::Picture picture = Draw(
            u"Halvo.Document", KuntenFragment(KanbunBlock(Utf16ToUtf8(u"ＭＳ 明朝"), reading.c_str(), "\xE5\xAD\xA6", "")), false);
        const Ink ink = InkOf(picture.png, m_folder);
        EXPECT_EQ(!InkWithin(ink, 0, 0, ink.width, ink.height / 4).Empty(), withReading) << withReading;
    }
}

// Two blocks, 学 and 不 with the return mark 二, at 14 points: the line is
// two blocks of two kanji long and three kanji across, along the page's
// lines; the mark is drawn small after its kanji, on the left of a
// vertical column and low in a horizontal line.
TEST_F(KuntenPicture, MarksStandSmallBesideTheirKanjiInThePageDirection)
{
    for (const bool vertical : {true, false}) {
        const std::string face = Utf16ToUtf8(vertical ? u"@ＭＳ 明朝" : u"ＭＳ 明朝");
        const std::string blocks =
            KanbunBlock(face, "", "\xE5\xAD\xA6", "") + KanbunBlock(face, "", "\xE4\xB8\x8D", "\xE4\xBA\x8C");
        const wordserver::Picture picture = Draw(u"Halvo.Document", KuntenFragment(blocks), vertical);
        const float along = vertical ? picture.height : picture.width;
        const float across = vertical ? picture.width : picture.height;
        EXPECT_NEAR(along, 4 * 14.0f, 1.5f) << vertical;
        EXPECT_GE(across, 3 * 14.0f - 1.5f) << vertical;
        EXPECT_LE(across, 3 * 14.0f * 1.4f) << vertical;

        const Ink ink = InkOf(picture.png, m_folder);
        const int length = vertical ? ink.height : ink.width;
        const int block = length / 2;
        // The second block: its kanji from a sixth to two thirds of it,
        // its marks after.
        const InkBox kanji = InkAlong(ink, vertical, block + block / 6, block + 2 * block / 3);
        const InkBox mark = InkAlong(ink, vertical, block + 2 * block / 3, length);
        ASSERT_FALSE(kanji.Empty()) << vertical;
        ASSERT_FALSE(mark.Empty()) << vertical;
        EXPECT_LE(mark.Width(), 0.6 * kanji.Width()) << vertical;
        EXPECT_LE(mark.Height(), 0.6 * kanji.Height()) << vertical;
        if (vertical)
            EXPECT_LT(mark.CentreX(), kanji.CentreX());
        else
            EXPECT_GT(mark.CentreY(), kanji.CentreY());
    }
}

// A formula on a vertical page is the horizontal one turned a quarter
// clockwise: its width is the horizontal one's height and its start at
// the top.
TEST_F(KuntenPicture, FormulaTurnsDownTheColumnOnAVerticalPage)
{
    const wordserver::Picture across = Draw(u"Nirra.Document", FormulaFragment(), false);
    const wordserver::Picture down = Draw(u"Nirra.Document", FormulaFragment(), true);
    ASSERT_GT(across.width, across.height);
    EXPECT_NEAR(down.width, across.height, 1.0f);
    EXPECT_NEAR(down.height, across.width, 1.0f);
}

// The kanbun line of the vertical sample, 学而時習レ之、不二亦説一乎。 in
// nine blocks of 14 points, is one picture nine blocks of two kanji long
// and three kanji across, standing down its column in both documents.
TEST_F(KuntenPicture, TheVerticalSamplesKanbunRunsDownItsColumnInBothDocuments)
{
    CEditPrint root;
    const std::string sample = (SourceTestsFolder().parent_path() / "samples" / "prints" / "vertical.qvp").string();
    ASSERT_EQ(LoadPrintFile(&root, sample.c_str()), 1);
    LayOutExportWorksheet(root);
    constexpr double kAlong = 9 * 2 * 14.0;
    constexpr double kEmuPerPoint = 12700.0;

    const std::string docx = m_folder.FileUtf8("vertical.docx");
    WriteWordDocumentFile(root, docx);
    const std::string body = ReadPackageEntry(docx, "word/document.xml");
    const size_t extent = body.find("<wp:extent ");
    ASSERT_NE(extent, std::string::npos);
    const double cx = std::atof(body.c_str() + body.find("cx=\"", extent) + 4) / kEmuPerPoint;
    const double cy = std::atof(body.c_str() + body.find("cy=\"", extent) + 4) / kEmuPerPoint;
    EXPECT_NEAR(cy, kAlong, 3.0);
    EXPECT_GE(cx, 3 * 14.0 - 1.5);
    EXPECT_LE(cx, 3 * 14.0 * 1.4);

    const std::string odt = m_folder.FileUtf8("vertical.odt");
    WriteTaroDocumentFile(root, odt);
    const std::string content = ReadPackageEntry(odt, "content.xml");
    const size_t frame = content.find("<draw:frame ");
    ASSERT_NE(frame, std::string::npos);
    const double width = std::atof(content.c_str() + content.find("svg:width=\"", frame) + 11);
    const double height = std::atof(content.c_str() + content.find("svg:height=\"", frame) + 12);
    EXPECT_NEAR(height, kAlong, 3.0);
    EXPECT_NEAR(width, cx, 0.5);
}

} // namespace

} // namespace kunten_picture_tests
