// An embedded object whose stored picture is missing: the editor draws a
// crossed frame of the object's size, and so must both documents, with the
// right-floating picture beside it still on its right; the export names
// the object.
#include "ExportWorksheet.h"

#include "model/CDrawingResources.h"
#include "model/CEditPrint.h"
#include "officeexport/ObjectPicture.h"
#include "officeexport/TaroAutomation.h"
#include "officeexport/TaroDocumentWriter.h"
#include "officeexport/WordAutomation.h"
#include "officeexport/WordDocumentWriter.h"
#include "officeexport/servers/taro/TaroServer.h"
#include "officeexport/servers/word/WordServer.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "printfile/PrintFileImport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace object_placeholder_tests {

namespace {

std::string FixturePath(const char* name)
{
    const std::string data = VAKO_TEST_DATA_DIR; // tests/officeexport/data
    const std::string tests = data.substr(0, data.rfind('/', data.rfind('/') - 1));
    return tests + "/printfile/fixtures/" + name;
}

// The numbers of attribute name="..." in every element of the kind, in the
// document's order.
std::vector<double> Attributes(const std::string& xml, const std::string& element, const std::string& name)
{
    std::vector<double> values;
    for (size_t at = xml.find("<" + element + " "); at != std::string::npos;
         at = xml.find("<" + element + " ", at + 1)) {
        const size_t end = xml.find('>', at);
        const size_t attribute = xml.find(" " + name + "=\"", at);
        if (attribute < end)
            values.push_back(std::atof(xml.c_str() + attribute + name.size() + 3));
    }
    return values;
}

bool NamesTheObject(const std::vector<CString>& messages)
{
    for (const CString& message : messages) {
        if (AnsiToUtf8(static_cast<const char*>(message)).find("editor-02.bin") != std::string::npos)
            return true;
    }
    return false;
}

class ObjectPlaceholder : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
        InitDrawingResources();
        // The object's side file holds no picture; the picture beside it
        // floats right.
        ASSERT_EQ(LoadPrintFile(&m_root, FixturePath("editor.qvp").c_str()), 1);
        LayOutExportWorksheet(m_root);
    }

    CEditPrint m_root;
    vako::CPrivateTempFolder m_folder;
};

TEST(CrossedFrame, IsTheObjectsSizeAtScreenResolutionWithAFrameAndBothDiagonals)
{
    // 40 x 15 mm at 96 dots per inch.
    const std::vector<BYTE> dib = CrossedFrameDib(4000, 1500);
    const auto field = [&](size_t at) { return dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 | dib[at + 3] << 24; };
    const int width = field(4), height = field(8);
    EXPECT_EQ(width, 151);
    EXPECT_EQ(height, 57);
    EXPECT_EQ(dib[14], 24);
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
    ASSERT_EQ(dib.size(), 40 + stride * static_cast<size_t>(height));
    // (x, y) from the top left; rows are stored bottom up.
    const auto black = [&](int x, int y) {
        const BYTE* pixel = &dib[40 + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3];
        return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
    };
    for (int x : {0, width / 2, width - 1}) {
        EXPECT_TRUE(black(x, 0)) << x;
        EXPECT_TRUE(black(x, height - 1)) << x;
    }
    EXPECT_TRUE(black(0, height / 2));
    EXPECT_TRUE(black(width - 1, height / 2));
    // The diagonals cross in the middle and pass a quarter of the way.
    EXPECT_TRUE(black(width / 2, height / 2));
    EXPECT_TRUE(black(width / 4, height / 4) || black(width / 4 + 1, height / 4));
    EXPECT_TRUE(black(width - 1 - width / 4, height / 4) || black(width - 2 - width / 4, height / 4));
    // Elsewhere white.
    EXPECT_FALSE(black(width / 2, height / 4));
    EXPECT_FALSE(black(5, height / 2));
}

TEST_F(ObjectPlaceholder, TheDocxShowsTheFrameBeforeTheFloatingPicture)
{
    const std::string docx = m_folder.FileUtf8("editor.docx");
    CWordApplication application(wordserver::CreateWordApplication());
    CWordDocuments documents(application.GetDocuments());
    const VARIANT missing = VariantMissing();
    CWordDocument document(documents.Add(missing, missing));
    CWordDocumentWriter writer(m_root, document.m_lpDispatch, nullptr);
    writer.ExportToWord();
    document.SaveAs(VariantString(Utf8ToUtf16(docx)), missing, missing, missing, missing, missing, missing, missing,
                    missing, missing, missing);
    // 40 x 15 mm, then the picture of 30 x 20 mm on its right.
    const std::string xml = ReadPackageEntry(docx, "word/document.xml");
    EXPECT_EQ(Attributes(xml, "wp:extent", "cx"), (std::vector<double>{1440000, 1080000})) << xml;
    EXPECT_EQ(Attributes(xml, "wp:extent", "cy"), (std::vector<double>{540000, 720000}));
    EXPECT_TRUE(NamesTheObject(writer.GetMessages()));
}

TEST_F(ObjectPlaceholder, TheOdtShowsTheFrameBeforeTheFloatingPicture)
{
    const std::string odt = m_folder.FileUtf8("editor.odt");
    CTaroApplication application(taroserver::CreateTaroApplication());
    CTaroLibrary library(application.GetTaroLibrary());
    library.NewDocument();
    CTaroDocumentWriter writer(m_root, library.m_lpDispatch, nullptr);
    writer.ExportToTaro();
    library.SaveDocument(VariantString(Utf8ToUtf16(odt)));
    const std::string xml = ReadPackageEntry(odt, "content.xml");
    const std::vector<double> widths = Attributes(xml, "draw:frame", "svg:width");
    const std::vector<double> heights = Attributes(xml, "draw:frame", "svg:height");
    ASSERT_EQ(widths.size(), 2u) << xml;
    ASSERT_EQ(heights.size(), 2u);
    // 40 x 15 mm (113.4 x 42.5 pt) to the pixel, then 30 x 20 mm (85.0 x 56.7 pt).
    EXPECT_NEAR(widths[0], 113.4, 0.8);
    EXPECT_NEAR(heights[0], 42.5, 0.8);
    EXPECT_NEAR(widths[1], 85.0, 0.8);
    EXPECT_NEAR(heights[1], 56.7, 0.8);
    EXPECT_TRUE(NamesTheObject(writer.GetMessages()));
}

} // namespace

} // namespace object_placeholder_tests
