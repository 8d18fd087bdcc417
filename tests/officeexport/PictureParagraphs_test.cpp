// Paragraphs that hold pictures, written through the real Word and Ichitaro
// servers: the paragraph's text stays whole and in order around its
// picture, and the picture stays in its paragraph. An embedded object whose
// stored picture is missing is the crossed frame the editor draws, of the
// object's size, with the right-floating picture beside it still on its
// right; the export names the object.
#include "ExportWorksheet.h"
#include "OfficeDocumentFiles.h"

#include "model/CDrawingResources.h"
#include "model/CEditGraphic.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "officeexport/ObjectPicture.h"
#include "platform/CodePage.h"
#include "platform/GlobalMemory.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "printfile/PrintFileImport.h"
#include "tests/support/Occurrences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace picture_paragraphs_tests {

namespace {

std::string FixturePath(const char* name)
{
    const std::string data = VAKO_TEST_DATA_DIR; // tests/officeexport/data
    const std::string tests = data.substr(0, data.rfind('/', data.rfind('/') - 1));
    return tests + "/printfile/fixtures/" + name;
}

// The paragraphs of a document part in order, each as its text with a "#"
// where a picture stands. paragraph: the paragraph element ("text:p",
// "w:p"); picture: an element that marks a picture ("draw:frame",
// "w:drawing"); ruby readings are left out.
std::vector<std::string> Paragraphs(const std::string& xml, const std::string& paragraph, const std::string& picture,
                                    const std::string& skipped)
{
    std::vector<std::string> result;
    std::string current;
    int skipDepth = 0;
    size_t at = 0;
    while (at < xml.size()) {
        if (xml[at] != '<') {
            const size_t next = xml.find('<', at);
            if (!skipDepth)
                current += xml.substr(at, next - at);
            at = next;
            continue;
        }
        const size_t end = xml.find('>', at);
        const std::string tag = xml.substr(at + 1, end - at - 1);
        at = end + 1;
        const bool closing = tag[0] == '/';
        const bool empty = tag.back() == '/';
        const std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" />", closing ? 1 : 0) - (closing ? 1 : 0));
        if (name == skipped && !empty)
            skipDepth += closing ? -1 : 1;
        else if (name == picture && !closing)
            current += "#";
        else if (name == paragraph && closing) {
            result.push_back(current);
            current.clear();
        } else if (name == paragraph && empty) {
            result.push_back(std::string());
        }
    }
    return result;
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

class PictureParagraphs : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
        InitDrawingResources();
    }
    void Load(const char* fixture)
    {
        ASSERT_EQ(LoadPrintFile(&m_root, FixturePath(fixture).c_str()), 1);
        LayOutExportWorksheet(m_root);
    }

    // The content part of the .odt written.
    std::string WriteOdt()
    {
        const std::string odt = m_folder.FileUtf8("written.odt");
        m_messages = WriteTaroDocumentFile(m_root, odt).messages;
        return ReadPackageEntry(odt, "content.xml");
    }

    // The document part of the .docx written.
    std::string WriteDocx()
    {
        const std::string docx = m_folder.FileUtf8("written.docx");
        m_messages = WriteWordDocumentFile(m_root, docx).messages;
        return ReadPackageEntry(docx, "word/document.xml");
    }

    bool MessagesName(const char* text) const
    {
        for (const CString& message : m_messages) {
            if (AnsiToUtf8(static_cast<const char*>(message)).find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    CEditPrint m_root;
    vako::CPrivateTempFolder m_folder;
    std::vector<CString> m_messages;
};

// Each question of the first page is its number, its text and its picture
// in one paragraph, and the three follow each other.
void ExpectQuestionsWhole(const std::vector<std::string>& paragraphs)
{
    std::string all;
    for (const std::string& p : paragraphs)
        all += p + "|";
    size_t from = 0;
    for (const char* question : {"Question 1234-0", "Question 1234-1", "Question 5678-0"}) {
        const auto found = std::find_if(paragraphs.begin(), paragraphs.end(), [&](const std::string& p) {
            return p.find(question) != std::string::npos;
        });
        ASSERT_NE(found, paragraphs.end()) << question << " in " << all;
        EXPECT_NE(found->find(std::string(question) + "#"), std::string::npos) << *found;
        const size_t index = static_cast<size_t>(found - paragraphs.begin());
        EXPECT_GE(index, from) << question << " in " << all;
        from = index + 1;
    }
}

TEST_F(PictureParagraphs, TheOdtKeepsTheTextAroundPictures)
{
    Load("library.qvp");
    ExpectQuestionsWhole(Paragraphs(WriteOdt(), "text:p", "draw:frame", "text:ruby-text"));
}

TEST_F(PictureParagraphs, TheDocxKeepsTheTextAroundPictures)
{
    Load("library.qvp");
    ExpectQuestionsWhole(Paragraphs(WriteDocx(), "w:p", "w:drawing", "w:rt"));
}

// The contents of each element of the kind in the document's order, each
// as its text with a "#" where a picture stands.
std::vector<std::string> ElementTexts(const std::string& xml, const std::string& element, const std::string& picture)
{
    std::vector<std::string> texts;
    for (size_t at = xml.find("<" + element + ">"); at != std::string::npos;
         at = xml.find("<" + element + ">", at + 1)) {
        const size_t from = at + element.size() + 2;
        const size_t end = xml.find("</" + element + ">", from);
        if (end == std::string::npos)
            break;
        texts.push_back(Paragraphs("<p>" + xml.substr(from, end - from) + "</p>", "p", picture, "")[0]);
    }
    return texts;
}

// A ruby whose base holds a picture is one ruby in both documents: the
// base's characters and its picture under one reading, given once.
class RubyOverPicture : public PictureParagraphs {
protected:
    void SetUp() override
    {
        PictureParagraphs::SetUp();
        BuildRubyOverPicture(m_root);
    }
};

TEST_F(RubyOverPicture, TheDocxWritesOneRubyOverTheWholeBase)
{
    const std::string xml = WriteDocx();
    EXPECT_EQ(ElementTexts(xml, "w:rubyBase", "w:drawing"), std::vector<std::string>{AnsiToUtf8("英#単語")}) << xml;
    EXPECT_EQ(ElementTexts(xml, "w:rt", "w:drawing"), std::vector<std::string>{AnsiToUtf8("えいたんご")});
    EXPECT_EQ(Occurrences(xml, AnsiToUtf8("えいたんご")), 1u);
    EXPECT_EQ(Occurrences(xml, AnsiToUtf8("英")), 1u);
}

TEST_F(RubyOverPicture, TheOdtWritesOneRubyOverTheWholeBase)
{
    const std::string xml = WriteOdt();
    EXPECT_EQ(ElementTexts(xml, "text:ruby-base", "draw:frame"), std::vector<std::string>{AnsiToUtf8("英#単語")}) << xml;
    EXPECT_EQ(ElementTexts(xml, "text:ruby-text", "draw:frame"), std::vector<std::string>{AnsiToUtf8("えいたんご")});
    EXPECT_EQ(Occurrences(xml, AnsiToUtf8("えいたんご")), 1u);
    EXPECT_EQ(Occurrences(xml, AnsiToUtf8("英")), 1u);
}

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

// The fixture's object reads a side file that holds no picture; the
// picture before it in the paragraph floats right.
TEST_F(PictureParagraphs, TheDocxShowsAnObjectWithoutItsPictureAsTheFrameLeftOfTheFloat)
{
    Load("editor.qvp");
    // 40 x 15 mm, then the picture of 30 x 20 mm on its right.
    const std::string xml = WriteDocx();
    EXPECT_EQ(Attributes(xml, "wp:extent", "cx"), (std::vector<double>{1440000, 1080000})) << xml;
    EXPECT_EQ(Attributes(xml, "wp:extent", "cy"), (std::vector<double>{540000, 720000}));
    EXPECT_TRUE(MessagesName("editor-02.bin"));
}

TEST_F(PictureParagraphs, TheOdtShowsAnObjectWithoutItsPictureAsTheFrameLeftOfTheFloat)
{
    Load("editor.qvp");
    const std::string xml = WriteOdt();
    const std::vector<double> widths = Attributes(xml, "draw:frame", "svg:width");
    const std::vector<double> heights = Attributes(xml, "draw:frame", "svg:height");
    ASSERT_EQ(widths.size(), 2u) << xml;
    ASSERT_EQ(heights.size(), 2u);
    // 40 x 15 mm (113.4 x 42.5 pt) to the pixel, then 30 x 20 mm (85.0 x 56.7 pt).
    EXPECT_NEAR(widths[0], 113.4, 0.8);
    EXPECT_NEAR(heights[0], 42.5, 0.8);
    EXPECT_NEAR(widths[1], 85.0, 0.8);
    EXPECT_NEAR(heights[1], 56.7, 0.8);
    EXPECT_TRUE(MessagesName("editor-02.bin"));
}

// In vertical writing both documents show a picture upright at its size
// on paper: the fixture's 96 x 64 picture read at its own size and at
// 30 x 10 mm, and before them the same picture inserted into the vertical
// line as the editor inserts it.
class VerticalPictures : public PictureParagraphs {
protected:
    void SetUp() override
    {
        PictureParagraphs::SetUp();
        Load("vertical-picture.qvp");
        CQVXMLNode* read = m_root.FindDescendantByKind(kKindEditGraphic);
        ASSERT_NE(read, nullptr);
        CEditMapper screen;
        screen.SetVertical(TRUE);
        auto inserted = std::make_unique<CEditGraphic>();
        const std::vector<BYTE> dib = MakeGreyDib(96, 64, 90);
        ASSERT_TRUE(inserted->AttachDib(GlobalAllocCopy(dib.data(), dib.size()), 75, 24, &screen));
        read->GetParent()->InsertChildAt(read->GetIndexInParent(), inserted.release());
        LayOutExportWorksheet(m_root);
    }
    void TearDown() override { SetVerticalWriting(FALSE); }
};

void ExpectNear(const std::vector<double>& values, const std::vector<double>& expected, double within)
{
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], within) << i;
}

TEST_F(VerticalPictures, TheDocxKeepsTheirSizeOnPaper)
{
    const std::string xml = WriteDocx();
    // English metric units, 36000 a millimetre.
    ExpectNear(Attributes(xml, "wp:extent", "cx"), {914400, 914400, 1080000}, 6000);
    ExpectNear(Attributes(xml, "wp:extent", "cy"), {609600, 609600, 360000}, 6000);
}

TEST_F(VerticalPictures, TheOdtKeepsTheirSizeOnPaper)
{
    const std::string xml = WriteOdt();
    // Points: 25.4 x 16.9 mm, then 30 x 10 mm.
    ExpectNear(Attributes(xml, "draw:frame", "svg:width"), {72.0, 72.0, 85.0}, 0.8);
    ExpectNear(Attributes(xml, "draw:frame", "svg:height"), {48.0, 48.0, 28.3}, 0.8);
}

} // namespace

} // namespace picture_paragraphs_tests
