// A picture's size on paper is the same in every route that reads a print
// file: opened (the editor, its print and the headless Word and Ichitaro
// conversions build on the opened tree) and exported as HTML. A print file
// stores sizes in whole millimetres, so a 48 x 32 pixel picture (12.70 x
// 8.47 mm at 96 dpi) is saved as 12 x 8 mm; read back, it is 12.70 x 8.47
// mm again.
#include "PrintFileFixture.h"
#include "SavePrintFile.h"

#include "model/CEditGraphic.h"
#include "model/CEditPrint.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "printfile/CHtmlExporter.h"
#include "printfile/PrintFileImport.h"
#include "printfile/PrintFileMessages.h"
#include "tests/platform/CabinetBuilder.h"
#include "tests/printfile/HtmlTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace picture_size_tests {

namespace {

// The picture's size as the opened worksheet holds it; 0 by 0 without one.
SIZE OpenedSize(const std::string& printPathUtf8)
{
    CEditPrint root;
    EXPECT_EQ(LoadPrintFile(&root, Utf8ToAnsi(printPathUtf8).c_str()), 1);
    const auto* picture = dynamic_cast<const CEditGraphic*>(root.FindDescendantByKind(kKindEditGraphic));
    return picture ? SIZE{picture->m_nWidth, picture->m_nHeight} : SIZE{0, 0};
}

// The style the HTML export gives the picture (or its empty place).
std::u16string HtmlStyle(const std::string& printPathUtf8, const vako::CPrivateTempFolder& out)
{
    CHtmlExporter exporter;
    EXPECT_EQ(exporter.Load(Utf8ToAnsi(printPathUtf8).c_str()), 1);
    EXPECT_EQ(exporter.Export(Utf8ToAnsi(out.FileUtf8("page.htm")).c_str(), 0), 1);
    IXMLDOMDocumentPtr page = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(page.load(std::string_view(Utf8ToAnsi(out.FileUtf8("page.htm")))));
    const IXMLDOMNodePtr style = page.selectSingleNode(u"//img/@style | //span[contains(@style,'inline-block')]/@style");
    return style ? style.nodeValue() : std::u16string(u"<none>");
}

fixture::PrintFile OnePicture(const std::u16string& source, const std::u16string& size)
{
    return fixture::OnePart(u"<img src=\"" + source + u"\"/>",
                            u"<fo:block><fo:external-graphic src=\"{img[1]/@src}\"" + size + u"/></fo:block>");
}

class PictureSize : public htmltest::ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        cabtest::WriteFile(work.FileUtf8("pic.png"), htmltest::BlackPng(48, 32));
    }

    std::string Write(const fixture::PrintFile& file)
    {
        const std::string path = work.FileUtf8("sheet.qvp");
        fixture::WriteUtf16(path, fixture::Xml(file));
        return path;
    }
};

} // namespace

TEST_F(PictureSize, OpenedAndHtmlTakeThePrintsSize)
{
    struct Case {
        const char* what;
        std::u16string source, size;
        LONG width, height;
        std::u16string style;
    } cases[] = {
        {"no size: the pixels", u"pic.png", u"", 1270, 847, u"<none>"},
        {"the pixels cut to whole millimetres", u"pic.png", u" width=\"12mm\" height=\"8mm\"", 1270, 847,
         u"width:12.70mm; height:8.47mm; "},
        {"another size", u"pic.png", u" width=\"20mm\" height=\"10mm\"", 2000, 1000, u"width:20mm; height:10mm; "},
        {"one length of the pixels, one other", u"pic.png", u" width=\"12mm\" height=\"20mm\"", 1200, 2000,
         u"width:12mm; height:20mm; "},
        {"a missing picture keeps its stored size", u"gone.png", u" width=\"12mm\" height=\"8mm\"", 1200, 800,
         u"display:inline-block; width:12mm; height:8mm; "},
    };
    for (const Case& c : cases) {
        const std::string path = Write(OnePicture(c.source, c.size));
        const SIZE opened = OpenedSize(path);
        EXPECT_EQ(opened.cx, c.width) << c.what;
        EXPECT_EQ(opened.cy, c.height) << c.what;
        EXPECT_EQ(HtmlStyle(path, out), c.style) << c.what;
    }
}

// The wizard's print gives its pictures no size; the editor's save writes
// the size it shows, in whole millimetres. Opened again, converted or
// exported, the saved worksheet shows the picture as the first print did.
TEST_F(PictureSize, ASavedWorksheetKeepsThePictureSize)
{
    CEditPrint first;
    ASSERT_EQ(LoadPrintFile(&first, Utf8ToAnsi(Write(OnePicture(u"pic.png", u""))).c_str()), 1);
    vako::CPrivateTempFolder saved;
    const std::string path = saved.FileUtf8("saved.qvp");
    ASSERT_EQ(fixture::SavePrintFile(first, Utf8ToAnsi(path)), 1);

    const SIZE opened = OpenedSize(path);
    EXPECT_EQ(opened.cx, 1270);
    EXPECT_EQ(opened.cy, 847);
    EXPECT_EQ(HtmlStyle(path, out), u"width:12.70mm; height:8.47mm; ");
    EXPECT_TRUE(messages.Shown().empty());
}

// A picture that cannot be had is left out and recorded for the open to
// name, once for each name: missing, or there but no picture.
TEST_F(PictureSize, PicturesLeftOutAreRecordedOncePerName)
{
    cabtest::WriteFile(work.FileUtf8("bad.png"), "not a picture");
    fixture::PrintFile file = fixture::OnePart(
        u"<img src=\"gone.png\"/><img src=\"pic.png\"/><img src=\"bad.png\"/><img src=\"gone.png\"/>",
        u"<fo:block><fo:external-graphic src=\"{img[1]/@src}\"/><fo:external-graphic src=\"{img[2]/@src}\"/>"
        u"<fo:external-graphic src=\"{img[3]/@src}\"/><fo:external-graphic src=\"{img[4]/@src}\"/></fo:block>");
    CEditPrint root;
    ASSERT_EQ(LoadPrintFile(&root, Utf8ToAnsi(Write(file)).c_str()), 1);
    std::vector<std::u16string> named;
    for (const auto& [name, unreadable] : root.GetPicturesLeftOut())
        named.push_back(AnsiToUtf16(MissingPictureMessageText(name, unreadable).str()));
    EXPECT_EQ(named, (std::vector<std::u16string>{u"画像「gone.png」がないため、省きました。",
                                                  u"画像「bad.png」を読み込めないため、省きました。"}));
    EXPECT_TRUE(messages.Shown().empty()); // the open names them, not the read
}

// A vertical line runs down the paper and its picture stands upright
// across it: along the line the picture takes its height on paper. The
// print file holds the size on paper, as the page's own size, and the HTML
// shows it so; a save stores what was read.
TEST_F(PictureSize, InVerticalWritingThePictureStandsUpright)
{
    struct Case {
        const char* what;
        std::u16string size;
        LONG along, across;
        std::u16string style, saved;
    } cases[] = {
        {"no size: the pixels", u"", 847, 1270, u"<none>", u"width=\"12mm\" height=\"8mm\""},
        {"the pixels cut to whole millimetres", u" width=\"12mm\" height=\"8mm\"", 847, 1270,
         u"width:12.70mm; height:8.47mm; ", u"width=\"12mm\" height=\"8mm\""},
        {"another size", u" width=\"20mm\" height=\"10mm\"", 1000, 2000, u"width:20mm; height:10mm; ",
         u"width=\"20mm\" height=\"10mm\""},
    };
    for (const Case& c : cases) {
        fixture::PrintFile file = OnePicture(u"pic.png", c.size);
        file.vertical = true;
        const std::string path = Write(file);
        const SIZE opened = OpenedSize(path);
        EXPECT_EQ(opened.cx, c.along) << c.what;
        EXPECT_EQ(opened.cy, c.across) << c.what;
        EXPECT_EQ(HtmlStyle(path, out), c.style) << c.what;

        CEditPrint root;
        ASSERT_EQ(LoadPrintFile(&root, Utf8ToAnsi(path).c_str()), 1);
        vako::CPrivateTempFolder saved;
        ASSERT_EQ(fixture::SavePrintFile(root, Utf8ToAnsi(saved.FileUtf8("saved.qvp"))), 1);
        const std::string bytes = cabtest::ReadFile(saved.FileUtf8("saved.qvp"));
        const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
        EXPECT_NE(text.find(c.saved), std::u16string::npos) << c.what;
    }
    SetVerticalWriting(FALSE);
    EXPECT_TRUE(messages.Shown().empty());
}

} // namespace picture_size_tests
