#include "printfile/CHtmlExporter.h"

#include "model/CEditPrint.h"
#include "model/ProgramFlags.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"
#include "printfile/PrintFileImport.h"
#include "tests/platform/CabinetBuilder.h"
#include "tests/printfile/FileSizeLimit.h"
#include "tests/printfile/HtmlTestSupport.h"
#include "tests/printfile/PrintFileFixture.h"
#include "tests/printfile/SavePrintFile.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/Occurrences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

namespace {

bool Exists(const std::string& pathUtf8)
{
    struct stat info {};
    return stat(pathUtf8.c_str(), &info) == 0;
}

// The names of the elements a page (UTF-16 with a byte-order mark) writes
// without an end tag, as "<name .../>".
std::set<std::u16string> SelfClosedElements(const std::string& pageUtf8)
{
    const std::string bytes = cabtest::ReadFile(pageUtf8);
    std::u16string text;
    for (size_t at = 2; at + 1 < bytes.size(); at += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
    std::set<std::u16string> names;
    for (size_t end = text.find(u"/>"); end != std::u16string::npos; end = text.find(u"/>", end + 2)) {
        const size_t start = text.rfind(u'<', end);
        names.insert(text.substr(start + 1, text.find_first_of(u" />", start + 1) - start - 1));
    }
    return names;
}

std::u16string Numbers(const std::u16string& element)
{
    return u"<fo:instream-foreign-object><xsl:copy-of select=\"" + element + u"\"/></fo:instream-foreign-object>";
}

// A worksheet with one main question holding a number, a run, a picture,
// an object, a points label, two formulas, a ruby and a table, and one
// sub-question with its number.
fixture::PrintFile Worksheet(bool vertical)
{
    fixture::PrintFile file;
    file.vertical = vertical;
    file.data = u"<dmon><mon><dai><dno/><sp>Read the text and answer.</sp><img src=\"sheet-01.png\"/>"
                u"<object data=\"sheet-02.bin\" width=\"20mm\" height=\"10mm\"/>"
                u"<hai type=\"4\" p3=\"5\" visibility=\"visible\"/>"
                u"<math><mfrac><mi>x</mi><mn>2</mn></mfrac></math><math><msqrt><mn>2</mn></msqrt></math>"
                u"<sp>漢字</sp><sp>かんじ</sp><sp>cell one</sp><sp>cell two</sp></dai><ran/><kai/><setsu/></mon>"
                u"<smon><dai><no/><sp>A sub-question here.</sp></dai><ran/><kai/><setsu/></smon></dmon>";
    file.flow = fixture::Apply(u"/print/dmon[1]/mon/dai") + fixture::Apply(u"/print/dmon[1]/smon[1]/dai");
    const std::u16string run = u"<fo:inline font-size=\"10.5pt\" color=\"red\"><xsl:value-of select=\"sp[1]\"/></fo:inline>";
    file.templates =
        fixture::Template(u"/print/dmon[1]/mon/dai",
                          u"<fo:block text-align=\"left\">" + Numbers(u"dno[1]") + run +
                              u"<fo:external-graphic src=\"{img[1]/@src}\" width=\"6mm\" height=\"3mm\"/>" +
                              Numbers(u"object[1]") + Numbers(u"hai") + Numbers(u"math[1]") + Numbers(u"math[2]") +
                              u"<fo:inline baseline-shift=\"super\">2</fo:inline></fo:block>"
                              u"<fo:block><fo:inline-container id=\"ruby0011\"><fo:block><fo:inline>"
                              u"<xsl:value-of select=\"sp[3]\"/></fo:inline></fo:block><fo:block><fo:inline>"
                              u"<xsl:value-of select=\"sp[2]\"/></fo:inline></fo:block></fo:inline-container></fo:block>"
                              u"<fo:block><fo:inline-container><fo:table-and-caption><fo:table><fo:table-body>"
                              u"<fo:table-row><fo:table-cell border-style=\"solid\"><fo:block><fo:inline>"
                              u"<xsl:value-of select=\"sp[4]\"/></fo:inline></fo:block></fo:table-cell>"
                              u"<fo:table-cell><fo:block><fo:inline><xsl:value-of select=\"sp[5]\"/></fo:inline>"
                              u"</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>"
                              u"</fo:table-and-caption></fo:inline-container></fo:block>") +
        fixture::Template(u"/print/dmon[1]/smon[1]/dai",
                          u"<fo:block>" + Numbers(u"no[1]") +
                              u"<fo:inline><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block>");
    return file;
}

class HtmlExport : public htmltest::ExportTest {
protected:
    std::string PrintPath() { return work.AnsiFolder() + "sheet.qvp"; }
    std::string PagePath() { return out.AnsiFolder() + "page.htm"; }

    void WriteWorksheet(const fixture::PrintFile& file)
    {
        fixture::WriteUtf16(work.FileUtf8("sheet.qvp"), fixture::Xml(file));
        cabtest::WriteFile(work.FileUtf8("sheet-01.png"), htmltest::BlackPng(24, 12));
        cabtest::WriteFile(work.FileUtf8("sheet-02.bin"), "object data without a picture");
    }

    int Export(const fixture::PrintFile& file, int deleteFlag = 0, const std::string& page = "")
    {
        WriteWorksheet(file);
        CHtmlExporter exporter;
        if (!exporter.Load(PrintPath().c_str()))
            return -1;
        return exporter.Export((page.empty() ? PagePath() : page).c_str(), deleteFlag);
    }

    IXMLDOMDocumentPtr ReadPage()
    {
        IXMLDOMDocumentPtr page = IXMLDOMDocumentPtr::Create();
        EXPECT_TRUE(page.load(std::string_view(PagePath()))) << Utf16ToUtf8(page.parseError().reason);
        return page;
    }

    std::vector<std::u16string> Values(const IXMLDOMDocumentPtr& page, const char16_t* xpath)
    {
        std::vector<std::u16string> values;
        for (const IXMLDOMNodePtr& node : page.selectNodes(xpath))
            values.push_back(node.nodeType() == NODE_ELEMENT ? node.text() : node.nodeValue());
        return values;
    }
};

} // namespace

TEST_F(HtmlExport, HorizontalPageHoldsEveryKindOfContent)
{
    ASSERT_EQ(Export(Worksheet(false)), 1) << messages.Shown().size();
    const std::string bytes = cabtest::ReadFile(out.FileUtf8("page.htm"));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE"); // UTF-16 with byte-order mark
    const IXMLDOMDocumentPtr page = ReadPage();
    EXPECT_EQ(page.documentElement().nodeName(), u"html");

    const std::vector<std::u16string> sources = Values(page, u"//img/@src");
    EXPECT_EQ(sources, (std::vector<std::u16string>{u"page.files/sheet-01.png", u"page.files/sheet-02o.png",
                                                    u"page.files/page01m.png", u"page.files/page02m.png"}));
    for (const std::u16string& src : sources)
        EXPECT_TRUE(Exists(out.FileUtf8(Utf16ToUtf8(src)))) << Utf16ToUtf8(src);
    EXPECT_EQ(cabtest::ReadFile(out.FileUtf8("page.files/sheet-01.png")), htmltest::BlackPng(24, 12));
    // 24 x 12 pixels, stored as whole millimetres: the print's 6.35 x 3.18 mm.
    EXPECT_EQ(Values(page, u"//img[1]/@style"), std::vector<std::u16string>{u"width:6.35mm; height:3.18mm; "});
    EXPECT_EQ(Values(page, u"//img[3]/@style"), std::vector<std::u16string>{u"vertical-align:middle;"});

    EXPECT_EQ(Values(page, u"(//span)[1]"), std::vector<std::u16string>{u"[1]"});
    EXPECT_EQ(Values(page, u"//span[@style='font-size:10.5pt; color:red; ']"),
              (std::vector<std::u16string>{u"Read the text and answer."}));
    EXPECT_EQ(Values(page, u"//span[contains(., '点')]"), std::vector<std::u16string>{u"(計5点)"});
    EXPECT_EQ(Values(page, u"//sup"), std::vector<std::u16string>{u"2"});
    EXPECT_EQ(Values(page, u"//ruby/rb"), std::vector<std::u16string>{u"漢字"});
    EXPECT_EQ(Values(page, u"//ruby/rt"), std::vector<std::u16string>{u"かんじ"});
    EXPECT_EQ(Values(page, u"//table/@style"), std::vector<std::u16string>{u"border-collapse:collapse;"});
    EXPECT_EQ(Values(page, u"//table/tr/td"), (std::vector<std::u16string>{u"cell one", u"cell two"}));
    // A border of no width of its own is the print's thin line.
    EXPECT_EQ(Values(page, u"//td[1]/@style"),
              std::vector<std::u16string>{u"border-style:solid; border-width:0.5pt; padding-inline:1mm; "});
    EXPECT_EQ(Values(page, u"//span[contains(., '(1)')]"), std::vector<std::u16string>{u"　(1)"});
    // The print file and its side files stay without the delete flag.
    EXPECT_TRUE(Exists(work.FileUtf8("sheet.qvp")));
    EXPECT_TRUE(Exists(work.FileUtf8("sheet-01.png")));
}

// The print shows question numbers on question text only, unless the
// worksheet has a separate answer sheet: an answer field reads "解答欄" and
// an empty answer shows nothing, the hidden number keeping its room. Shown
// or not, a number has the print's face and size, not the browser's.
TEST_F(HtmlExport, NumbersShowWhereThePrintShowsThemAtItsSize)
{
    const std::u16string number = u"//span[contains(@style, \"font-family:'ＭＳ Ｐゴシック', IPAPGothic, sans-serif; "
                                  u"font-size:10.5pt;\")]";
    const std::u16string shown = number + u"[not(contains(@style, 'visibility:hidden'))]";
    const std::u16string hidden = number + u"[contains(@style, 'visibility:hidden')]";
    fixture::PrintFile file = fixture::NumberedParts();
    ASSERT_EQ(Export(file), 1);
    IXMLDOMDocumentPtr page = ReadPage();
    EXPECT_EQ(Values(page, shown.c_str()), std::vector<std::u16string>{u"[1]"});
    EXPECT_EQ(Values(page, hidden.c_str()), (std::vector<std::u16string>{u"[1]", u"　(0)", u"[1]"}));
    EXPECT_EQ(Values(page, (u"//div[span[2]='解答欄']/span[1]" + hidden.substr(6)).c_str()).size(), 1u);

    for (const char16_t* mode : {u"1", u"3"}) {
        file.printAttributes = std::u16string(u" field-sequence=\"") + mode + u"\"";
        ASSERT_EQ(Export(file), 1);
        page = ReadPage();
        EXPECT_EQ(Values(page, shown.c_str()), (std::vector<std::u16string>{u"[1]", u"[1]", u"　(0)", u"[1]"}))
            << Utf16ToUtf8(mode);
        EXPECT_TRUE(Values(page, hidden.c_str()).empty()) << Utf16ToUtf8(mode);
    }

    file = fixture::NumberedParts();
    file.vertical = true;
    ASSERT_EQ(Export(file), 1);
    page = ReadPage();
    const std::u16string vertical = u"//span[contains(@style, \"font-family:'@ＭＳ 明朝', IPAMincho, serif; "
                                    u"font-size:10.5pt;\")]";
    EXPECT_EQ(Values(page, (vertical + u"[not(contains(@style, 'visibility:hidden'))]").c_str()),
              std::vector<std::u16string>{u"一"});
    EXPECT_EQ(Values(page, (vertical + u"[contains(@style, 'visibility:hidden')]").c_str()).size(), 3u);
}

// The print hangs a question text's lines after its number, and starts the
// lines of the question's answer field, answer and explanation there: the
// number's width, in the print's face and size, indents the part, and the
// number takes it back on its own line.
TEST_F(HtmlExport, PartsStartWhereThePrintStartsThemAfterTheNumber)
{
    fixture::PrintFile file;
    file.data = u"<dmon><mon><dai><dno/><sp>Question</sp></dai><ran/><kai/><setsu/></mon>"
                u"<smon><dai><no/><sp>Sub-question</sp></dai><ran/><kai/><setsu/></smon></dmon>";
    for (const char16_t* question : {u"mon", u"smon[1]"}) {
        for (const char16_t* part : {u"dai", u"ran", u"kai", u"setsu"}) {
            const std::u16string match = std::u16string(u"/print/dmon[1]/") + question + u"/" + part;
            file.flow += fixture::Apply(match);
            file.templates += fixture::Template(match, u"<fo:block>" + Numbers(u"dno[1]|no[1]") +
                                                           u"<fo:inline><xsl:value-of select=\"sp[1]\"/></fo:inline>"
                                                           u"</fo:block><fo:block><fo:inline>more</fo:inline></fo:block>");
        }
    }
    ASSERT_EQ(Export(file), 1);
    const IXMLDOMDocumentPtr page = ReadPage();
    const std::vector<std::u16string> indents = Values(page, u"/html/div/@style");
    // Main question 1 and its sub-question 1, each with four parts.
    ASSERT_EQ(indents.size(), 8u);
    const std::u16string main = indents[0];
    const std::u16string sub = indents[4];
    EXPECT_EQ(main.rfind(u"padding-inline-start:", 0), 0u) << Utf16ToUtf8(main);
    EXPECT_EQ(sub.rfind(u"padding-inline-start:", 0), 0u) << Utf16ToUtf8(sub);
    // "　(0)" is wider than "[1]".
    EXPECT_GT(std::stod(Utf16ToUtf8(sub.substr(21))), std::stod(Utf16ToUtf8(main.substr(21))));
    EXPECT_EQ(indents, (std::vector<std::u16string>{main, main, main, main, sub, sub, sub, sub}));
    const std::u16string width = main.substr(21, main.find(u';') - 21);
    EXPECT_EQ(Values(page, u"/html/div[1]/div/span[1]/@style"),
              std::vector<std::u16string>{u"font-family:'ＭＳ Ｐゴシック', IPAPGothic, sans-serif; font-size:10.5pt; "
                                          u"display:inline-block; inline-size:" + width +
                                          u"; margin-inline-start:-" + width + u"; "});
}

TEST_F(HtmlExport, VerticalPageTurnsNumbersAndKeepsPicturesAndTables)
{
    ASSERT_EQ(Export(Worksheet(true)), 1);
    const IXMLDOMDocumentPtr page = ReadPage();
    EXPECT_EQ(Values(page, u"/html/div/@style"), std::vector<std::u16string>{u"writing-mode:tb-rl"});
    EXPECT_EQ(Values(page, u"//span[contains(@style, \"font-family:'@ＭＳ 明朝', IPAMincho, serif; font-size:10.5pt;\")]"),
              (std::vector<std::u16string>{u"一", u"１"}));
    // The picture stands upright at its size on paper, as the print file keeps it.
    EXPECT_EQ(Values(page, u"//img[1]/@style"), std::vector<std::u16string>{u"width:6.35mm; height:3.18mm; "});
    EXPECT_EQ(Values(page, u"//span[contains(., '点')]"), std::vector<std::u16string>{u"(計５点)"});
    // The table stays a table, which the browser turns with the page.
    EXPECT_EQ(Values(page, u"//table/tr/td"), (std::vector<std::u16string>{u"cell one", u"cell two"}));
}

TEST_F(HtmlExport, DeleteFlagRemovesThePrintFileAndTheSideFilesItConsumed)
{
    cabtest::WriteFile(work.FileUtf8("unrelated.png"), "keep");
    ASSERT_EQ(Export(Worksheet(false), 1), 1);
    EXPECT_FALSE(Exists(work.FileUtf8("sheet.qvp")));
    EXPECT_FALSE(Exists(work.FileUtf8("sheet-01.png")));
    EXPECT_FALSE(Exists(work.FileUtf8("sheet-02.bin")));
    EXPECT_TRUE(Exists(work.FileUtf8("unrelated.png")));

    // A picture already in the picture folder is neither copied nor deleted.
    vako::CPrivateTempFolder same;
    ASSERT_EQ(mkdir(same.FileUtf8("sheet.files").c_str(), 0700), 0);
    fixture::PrintFile file = fixture::OnePart(
        u"<img src=\"a.png\"/>", u"<fo:block><fo:external-graphic src=\"{img[1]/@src}\"/></fo:block>");
    fixture::WriteUtf16(same.FileUtf8("sheet.files/sheet.qvp"), fixture::Xml(file));
    cabtest::WriteFile(same.FileUtf8("sheet.files/a.png"), htmltest::BlackPng(2, 2));
    CHtmlExporter exporter;
    ASSERT_EQ(exporter.Load((same.AnsiFolder() + "sheet.files/sheet.qvp").c_str()), 1);
    ASSERT_EQ(exporter.Export((same.AnsiFolder() + "sheet.htm").c_str(), 1), 1);
    EXPECT_TRUE(Exists(same.FileUtf8("sheet.files/a.png")));
}

TEST_F(HtmlExport, FormulaNumbersStartAgainWithEachExporter)
{
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(Export(Worksheet(false)), 1);
        const IXMLDOMDocumentPtr page = ReadPage();
        EXPECT_EQ(Values(page, u"//img[@style='vertical-align:middle;']/@src"),
                  (std::vector<std::u16string>{u"page.files/page01m.png", u"page.files/page02m.png"}));
    }
}

// The width and height a PNG file's header gives.
std::pair<uint32_t, uint32_t> PngSize(const std::string& pathUtf8)
{
    const std::string bytes = cabtest::ReadFile(pathUtf8);
    const auto at = [&](size_t i) {
        uint32_t value = 0;
        for (size_t k = 0; k < 4 && i + k < bytes.size(); ++k)
            value = value << 8 | static_cast<unsigned char>(bytes[i + k]);
        return value;
    };
    return {at(16), at(20)};
}

// A vertical page shows a formula as the editor draws it there, turned a
// quarter down its column: the fraction that stands tall on a horizontal
// page lies across the vertical one, the root that runs across stands.
TEST_F(HtmlExport, VerticalPageTurnsItsFormulas)
{
    std::vector<std::pair<uint32_t, uint32_t>> sizes[2];
    for (const bool vertical : {false, true}) {
        ASSERT_EQ(Export(Worksheet(vertical)), 1) << vertical;
        for (const char* name : {"page.files/page01m.png", "page.files/page02m.png"})
            sizes[vertical].push_back(PngSize(out.FileUtf8(name)));
    }
    for (size_t i = 0; i < 2; ++i) {
        const auto [width, height] = sizes[0][i];
        ASSERT_GT(width, 0u);
        ASSERT_NE(width, height);
        EXPECT_EQ(sizes[1][i], std::make_pair(height, width)) << i;
    }
}

TEST_F(HtmlExport, FailuresSayWhatFailedAndLeaveThePageAlone)
{
    cabtest::WriteFile(out.FileUtf8("page.htm"), "old page");
    struct Case {
        const char* what;
        std::u16string data;
        std::u16string body;
    } cases[] = {
        {"a picture outside the print file's folder", u"<img src=\"../outside.png\"/>",
         u"<fo:block><fo:external-graphic src=\"{img[1]/@src}\"/></fo:block>"},
        {"a picture with a folder", u"<img src=\"sub/inside.png\"/>",
         u"<fo:block><fo:external-graphic src=\"{img[1]/@src}\"/></fo:block>"},
        {"an object outside", u"<object data=\"/etc/passwd\" width=\"5mm\" height=\"5mm\"/>",
         u"<fo:block>" + Numbers(u"object[1]") + u"</fo:block>"},
        {"a missing object", u"<object data=\"none.bin\" width=\"5mm\" height=\"5mm\"/>",
         u"<fo:block>" + Numbers(u"object[1]") + u"</fo:block>"},
    };
    cabtest::WriteFile(work.PathUtf8() + "/../outside.png", "not ours");
    for (const Case& c : cases) {
        messages.Clear();
        EXPECT_EQ(Export(fixture::OnePart(c.data, c.body), 1), 0) << c.what;
        ASSERT_EQ(messages.Shown().size(), 1u) << c.what;
        EXPECT_EQ(cabtest::ReadFile(out.FileUtf8("page.htm")), "old page") << c.what;
    }
    EXPECT_EQ(cabtest::ReadFile(work.PathUtf8() + "/../outside.png"), "not ours");
    std::remove((work.PathUtf8() + "/../outside.png").c_str());

    CHtmlExporter unloaded;
    EXPECT_EQ(unloaded.Export(PagePath().c_str(), 0), 0);
    ASSERT_EQ(Export(Worksheet(false)), 1);
    EXPECT_EQ(Export(Worksheet(false), 0, out.AnsiFolder() + "missing/page.htm"), 0);
}

// An object whose data is no file to read (a FIFO, a socket, a device, a
// folder) fails the page, and the failure gives the cause in the words the
// worksheet's reader uses for it; a FIFO holds nothing.
TEST_F(HtmlExport, AnObjectThatIsNoFileToReadSaysWhyAsTheReaderDoes)
{
    const fixture::PrintFile file = fixture::OnePart(u"<object data=\"sheet-02.bin\" width=\"5mm\" height=\"5mm\"/>",
                                                     u"<fo:block>" + Numbers(u"object[1]") + u"</fo:block>");
    const std::string object = work.AnsiFolder() + "sheet-02.bin";
    for (const NonRegularFile& kind : NonRegularFiles()) {
        SCOPED_TRACE(kind.name);
        messages.Clear();
        WriteWorksheet(file);
        std::remove(work.FileUtf8("sheet-02.bin").c_str());
        kind.make(work.FileUtf8("sheet-02.bin"));
        CHtmlExporter exporter;
        ASSERT_EQ(exporter.Load(PrintPath().c_str()), 1);
        EXPECT_EQ(exporter.Export(PagePath().c_str(), 0), 0);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(AnsiToUtf8(messages.Shown()[0].text),
                  AnsiToUtf8("埋め込みオブジェクトを読み込めませんでした。\n" + object +
                             " は通常のファイルではありません（名前付きパイプや装置などです）。"));
        EXPECT_FALSE(Exists(out.FileUtf8("page.htm")));
        vako::RemoveTree(work.FileUtf8("sheet-02.bin"));
    }
}

// A page, a picture or the picture folder the system would not write says
// why after the path, and what to try: the page's folder is missing, or
// the page is larger than the place takes.
TEST_F(HtmlExport, WriteFailuresNameTheCauseAndWhatToTry)
{
    const std::string missing = out.AnsiFolder() + "missing/";
    const struct {
        const char* what;
        fixture::PrintFile file;
        std::string page;
        rlim_t sizeLimit;  // RLIM_INFINITY: none
        std::string start; // the first line and the path
        const char* cause; // the start of the last line
    } cases[] = {
        {"a folder that does not exist", Worksheet(false), missing + "page.htm", RLIM_INFINITY,
         "画像のフォルダを作成できませんでした。\n" + missing + "page.htm の画像のフォルダー「page.files」",
         "保存先のフォルダーが見つかりません。"},
        {"a page larger than the place takes", fixture::OnePart(u"<sp>x</sp>", u"<fo:block>x</fo:block>"),
         PagePath(), 64, "HTMLファイルを書き込めませんでした。\n" + PagePath(),
         "保存先のフォルダーに書き込めるか、ディスクに空きがあるか"},
    };
    for (const auto& c : cases) {
        messages.Clear();
        WriteWorksheet(c.file);
        CHtmlExporter exporter;
        ASSERT_EQ(exporter.Load(PrintPath().c_str()), 1) << c.what;
        int exported = 0;
        {
            CFileSizeLimit limit(c.sizeLimit);
            exported = exporter.Export(c.page.c_str(), 0);
        }
        EXPECT_EQ(exported, 0) << c.what;
        ASSERT_EQ(messages.Shown().size(), 1u) << c.what;
        const std::string shown = messages.Shown()[0].text;
        ASSERT_EQ(shown.rfind(c.start + "\n", 0), 0u) << c.what << ": " << AnsiToUtf8(shown);
        const std::string advice = shown.substr(c.start.size() + 1);
        EXPECT_EQ(advice.rfind(c.cause, 0), 0u) << c.what << ": " << AnsiToUtf8(advice);
        EXPECT_NE(advice.find("ください。"), std::string::npos) << c.what << ": what to try";
        EXPECT_FALSE(Exists(AnsiToUtf8(c.page))) << c.what;
    }
}

// A picture whose file is missing (by name or with no name at all) keeps
// its empty place on the page and the rest is written; a failure after
// pictures were copied takes them away again.
TEST_F(HtmlExport, MissingPictureKeepsItsPlaceAndFailureLeavesNoFolder)
{
    const std::u16string picture = u"<fo:external-graphic src=\"{img[1]/@src}\" width=\"6mm\" height=\"3mm\"/>";
    const fixture::PrintFile file = fixture::OnePart(
        u"<img src=\"sheet-01.png\"/><img src=\"gone.png\"/><img src=\"\"/><sp>after the pictures</sp>",
        u"<fo:block>" + picture +
            u"<fo:external-graphic src=\"{img[2]/@src}\" width=\"8mm\" height=\"4mm\"/>"
            u"<fo:external-graphic src=\"{img[3]/@src}\" width=\"5mm\" height=\"2mm\"/>"
            u"<fo:inline><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block>");
    ASSERT_EQ(Export(file), 1);
    EXPECT_TRUE(messages.Shown().empty());
    const IXMLDOMDocumentPtr page = ReadPage();
    EXPECT_EQ(Values(page, u"//img/@src"), std::vector<std::u16string>{u"page.files/sheet-01.png"});
    const std::vector<std::u16string> places = Values(page, u"//span[contains(@style,'inline-block')]/@style");
    ASSERT_EQ(places.size(), 2u);
    EXPECT_NE(places[0].find(u"width:8mm"), std::u16string::npos);
    EXPECT_NE(places[1].find(u"height:2mm"), std::u16string::npos);
    const std::vector<std::u16string> texts = Values(page, u"//span");
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"after the pictures"), texts.end());
    EXPECT_TRUE(Exists(out.FileUtf8("page.files/sheet-01.png")));

    // The first picture is copied, the second names a file outside: the
    // export fails and takes its folder with it.
    vako::RemoveTree(out.FileUtf8("page.files"));
    vako::RemoveTree(out.FileUtf8("page.htm"));
    messages.Clear();
    const fixture::PrintFile failing = fixture::OnePart(
        u"<img src=\"sheet-01.png\"/><img src=\"../outside.png\"/>",
        u"<fo:block>" + picture + u"<fo:external-graphic src=\"{img[2]/@src}\"/></fo:block>");
    EXPECT_EQ(Export(failing), 0);
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_FALSE(Exists(out.FileUtf8("page.files")));
    EXPECT_FALSE(Exists(out.FileUtf8("page.htm")));
}

// Browsers read the page as HTML, where "<span/>" opens a span that
// carries its style over the text after it: only img may be written
// without an end tag.
TEST_F(HtmlExport, EmptyElementsAreWrittenWithEndTags)
{
    const fixture::PrintFile file = fixture::OnePart(
        u"<sp xml:space=\"preserve\"/><sp>I (</sp><cyukai><sp>play</sp></cyukai><sp>) tennis.</sp>"
        u"<img src=\"sheet-01.png\"/>",
        u"<fo:block><fo:inline text-decoration=\"underline\"><xsl:value-of select=\"sp[1]\"/></fo:inline>"
        u"<fo:inline><xsl:value-of select=\"sp[2]\"/></fo:inline><fo:inline-container id=\"cyukai0011\">"
        u"<fo:block text-align=\"left\"><fo:inline><xsl:value-of select=\"cyukai[1]/sp[1]\"/></fo:inline>"
        u"</fo:block></fo:inline-container><fo:inline><xsl:value-of select=\"sp[3]\"/></fo:inline>"
        u"<fo:external-graphic src=\"{img[1]/@src}\"/></fo:block><fo:block/>");
    ASSERT_EQ(Export(file), 1);
    EXPECT_EQ(SelfClosedElements(out.FileUtf8("page.htm")), std::set<std::u16string>{u"img"});

    const IXMLDOMDocumentPtr page = ReadPage();
    EXPECT_EQ(Values(page, u"//span[@style='text-decoration:underline; ']"), std::vector<std::u16string>{u""});
}

namespace {

// "I ( play ) tennis." with the answer "play" (a run of its own colour) in
// a line that is centred.
fixture::PrintFile AnsweredSentence()
{
    return fixture::OnePart(
        u"<sp>I (</sp><cyukai><sp>play</sp><sp>テニス</sp></cyukai><sp>) tennis.</sp>",
        u"<fo:block text-align=\"center\"><fo:inline font-family=\"Century\"><xsl:value-of select=\"sp[1]\"/>"
        u"</fo:inline><fo:inline-container id=\"cyukai0011\"><fo:block text-align=\"left\">"
        u"<fo:inline font-family=\"Century\" color=\"Blue\"><xsl:value-of select=\"cyukai[1]/sp[1]\"/></fo:inline>"
        u"<fo:inline font-family=\"ＭＳ 明朝\"><xsl:value-of select=\"cyukai[1]/sp[2]\"/></fo:inline>"
        u"</fo:block></fo:inline-container><fo:inline><xsl:value-of select=\"sp[2]\"/></fo:inline></fo:block>");
}

// Sets whether the view shows in-sentence answers while it lives.
class AnswerDisplay {
public:
    explicit AnswerDisplay(BOOL on) : m_before(IsNoteDisplayOn()) { SetNoteDisplay(on); }
    ~AnswerDisplay() { SetNoteDisplay(m_before); }
    AnswerDisplay(const AnswerDisplay&) = delete;
    AnswerDisplay& operator=(const AnswerDisplay&) = delete;

private:
    BOOL m_before;
};

} // namespace

// In-sentence answers are in the page as the view shows them: shown, in
// the print's red whatever their runs' colour; hidden, only blanks of
// their width stand in their place, and the answer's text is nowhere in
// the file. The print file is the same either way.
TEST_F(HtmlExport, InSentenceAnswersFollowTheViewAndThePrintsRed)
{
    const std::u16string answer = u"//span[contains(@style,'inline-block')]";
    {
        AnswerDisplay shown(TRUE);
        ASSERT_EQ(Export(AnsweredSentence()), 1);
        const IXMLDOMDocumentPtr page = ReadPage();
        EXPECT_EQ(Values(page, answer.c_str()), std::vector<std::u16string>{u"playテニス"});
        EXPECT_EQ(Values(page, (answer + u"/@style").c_str()),
                  std::vector<std::u16string>{u"display:inline-block; color:red;"});
        EXPECT_TRUE(Values(page, u"//span[contains(@style,'Blue')]").empty());
    }
    const std::string stored = cabtest::ReadFile(work.FileUtf8("sheet.qvp"));
    {
        AnswerDisplay hidden(FALSE);
        ASSERT_EQ(Export(AnsweredSentence()), 1);
        EXPECT_EQ(cabtest::ReadFile(work.FileUtf8("sheet.qvp")), stored);
        const IXMLDOMDocumentPtr page = ReadPage();
        EXPECT_EQ(Values(page, answer.c_str()), std::vector<std::u16string>{u"\u00A0\u00A0\u00A0\u00A0\u3000\u3000\u3000"});
        const std::u16string text = page.documentElement().text();
        EXPECT_EQ(text.find(u"play"), std::u16string::npos);
        EXPECT_EQ(text.find(u"テニス"), std::u16string::npos);
        EXPECT_EQ(Values(page, u"//span[contains(., ') tennis.')]"), std::vector<std::u16string>{u") tennis."});
    }
}

// A line keeps its alignment and the print's spacing; faces are named with the family the editor
// draws them in and their generic family; a border without a width of its
// own is drawn at the print's thin line, a thick one at its thick line.
TEST_F(HtmlExport, LinesFacesAndBordersAsThePrintDrawsThem)
{
    ASSERT_EQ(Export(AnsweredSentence()), 1);
    EXPECT_EQ(Values(ReadPage(), u"//div[span]/@style"),
              (std::vector<std::u16string>{u"text-align:center; ", u"text-align:left; "}));
    // The part's line spacing stands above and below each of its lines
    // (not the lines inside an answer).
    fixture::PrintFile spaced = AnsweredSentence();
    const std::u16string container = u"<fo:block-container>";
    spaced.templates.insert(spaced.templates.find(container) + container.size(),
                            u"<fo:initial-property-set line-height.optimum=\"3.9pt\"/>");
    ASSERT_EQ(Export(spaced), 1);
    EXPECT_EQ(Values(ReadPage(), u"//div[span]/@style"),
              (std::vector<std::u16string>{u"text-align:center; padding-block:3.9pt; ", u"text-align:left; "}));

    struct Case {
        const char16_t* attributes;
        const char16_t* style;
    } cases[] = {
        {u"font-family=\"ＭＳ 明朝\"", u"font-family:'ＭＳ 明朝', IPAMincho, serif; "},
        {u"font-family=\"ＭＳ Ｐ明朝\"", u"font-family:'ＭＳ Ｐ明朝', IPAPMincho, serif; "},
        {u"font-family=\"@ＭＳ 明朝\"", u"font-family:'@ＭＳ 明朝', IPAMincho, serif; "},
        {u"font-family=\"ＭＳ Ｐゴシック\"", u"font-family:'ＭＳ Ｐゴシック', IPAPGothic, sans-serif; "},
        {u"font-family=\"ＭＳ ゴシック\"", u"font-family:'ＭＳ ゴシック', IPAGothic, sans-serif; "},
        {u"font-family=\"Century\"", u"font-family:'Century', Liberation Serif, serif; "},
        {u"font-family=\"Arial\"", u"font-family:'Arial', Liberation Sans, sans-serif; "},
        {u"border-style=\"solid\"", u"border-style:solid; border-width:0.5pt; "},
        {u"border-style=\"solid\" border-width=\"thick\"", u"border-style:solid; border-width:1pt; "},
        {u"border-style=\"dotted\"", u"border-style:dotted; border-width:0.5pt; "},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Export(fixture::OnePart(u"<sp>run</sp>", std::u16string(u"<fo:block><fo:inline ") + c.attributes +
                                                                u"><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block>")),
                  1);
        EXPECT_EQ(Values(ReadPage(), u"//span/@style"), std::vector<std::u16string>{c.style}) << Utf16ToUtf8(c.attributes);
    }
}

namespace {

// 学ビテ時ニ習フレ之ヲ: kanbun blocks whose kana to the right hold the
// okurigana, whose lines hold the kanji with a return mark lowered beside
// it, and one kana to the left.
fixture::PrintFile Kanbun()
{
    const auto block = [](int first, const char16_t* id) {
        const auto run = [](int n, const char16_t* attributes) {
            return std::u16string(u"<fo:inline font-family=\"@ＭＳ 明朝\"") + attributes +
                   u"><xsl:value-of select=\"sp[" + Utf8ToUtf16(std::to_string(n)) + u"]\"/></fo:inline>";
        };
        return std::u16string(u"<fo:inline-container id=\"") + id + u"\"><fo:block><fo:block>" +
               run(first, u" font-size=\"7pt\"") + u"</fo:block></fo:block><fo:block>" + run(first + 1, u"") +
               run(first + 2, u" font-size=\"14pt\"") + run(first + 3, u" baseline-shift=\"super\"") +
               run(first + 4, u" baseline-shift=\"sub\"") + run(first + 5, u"") + u"</fo:block><fo:block><fo:block>" +
               run(first + 6, u" font-size=\"7pt\"") + u"</fo:block></fo:block></fo:inline-container>";
    };
    const std::u16string empty = u"<sp xml:space=\"preserve\"/>";
    fixture::PrintFile file = fixture::OnePart(
        u"<sp>ビテ</sp>" + empty + u"<sp>学</sp>" + empty + empty + empty + empty + u"<sp>フ</sp>" + empty +
            u"<sp>習</sp>" + empty + u"<sp>レ</sp>" + empty + u"<sp>まなブ</sp>",
        u"<fo:block>" + block(1, u"kanA0011") + block(8, u"kanA0012") + u"</fo:block>");
    return file;
}

} // namespace

// A kanbun block keeps its kunten: the okurigana beside the kanji as ruby,
// the return marks as lowered text in the line, the kana to the left as
// ruby under the line.
TEST_F(HtmlExport, KanbunKeepsItsKunten)
{
    for (const bool vertical : {false, true}) {
        fixture::PrintFile file = Kanbun();
        file.vertical = vertical;
        ASSERT_EQ(Export(file), 1);
        const IXMLDOMDocumentPtr page = ReadPage();
        EXPECT_EQ(Values(page, u"//ruby[@style='ruby-position:over;']/rb"), (std::vector<std::u16string>{u"学", u"習レ"}))
            << vertical;
        EXPECT_EQ(Values(page, u"//ruby[@style='ruby-position:over;']/rt"), (std::vector<std::u16string>{u"ビテ", u"フ"}))
            << vertical;
        EXPECT_EQ(Values(page, u"//sub"), (std::vector<std::u16string>{u"", u"レ"})) << vertical;
        EXPECT_EQ(Values(page, u"//ruby[@style='ruby-position:under;']/rt"), std::vector<std::u16string>{u"まなブ"})
            << vertical;
    }
}

namespace {

// Runs headless Chromium on a page: a screenshot and a PDF file from one
// run (a start of the browser costs several seconds of processor time).
bool RenderInBrowser(const std::string& pageUtf8, const std::string& screenshotUtf8, const std::string& pdfUtf8,
                     const std::string& profileUtf8)
{
    const std::string sandbox = geteuid() == 0 ? " --no-sandbox" : "";
    const std::string command = "timeout 120 chromium --headless" + sandbox +
                                " --disable-gpu --hide-scrollbars --no-first-run --no-pdf-header-footer"
                                " --window-size=900,700 --user-data-dir='" + profileUtf8 + "' --screenshot='" +
                                screenshotUtf8 + "' --print-to-pdf='" + pdfUtf8 + "' 'file://" + pageUtf8 +
                                "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace

// The pages go through a real browser: both writing directions are drawn
// (a screenshot and a PDF file of each land in the test output folder), and
// on these small pages the vertical page's ink runs taller than wide, the
// horizontal page's wider than tall.
TEST_F(HtmlExport, BrowserDrawsBothWritingDirections)
{
    ASSERT_EQ(std::system("command -v chromium >/dev/null 2>&1"), 0) << "chromium is not installed (scripts/setup.sh)";
    const std::string output = VAKO_TEST_OUTPUT_DIR;
    ASSERT_EQ(std::system(("mkdir -p '" + output + "'").c_str()), 0);
    for (const bool vertical : {false, true}) {
        const std::string name = vertical ? "vertical" : "horizontal";
        const std::string page = output + "/" + name + ".htm";
        ASSERT_EQ(Export(Worksheet(vertical), 0, Utf8ToAnsi(page)), 1) << name;

        // Well-formed UTF-16 with a byte-order mark, every picture present.
        EXPECT_EQ(cabtest::ReadFile(page).substr(0, 2), "\xFF\xFE") << name;
        IXMLDOMDocumentPtr html = IXMLDOMDocumentPtr::Create();
        ASSERT_TRUE(html.load(std::string_view(Utf8ToAnsi(page))));
        for (const IXMLDOMNodePtr& src : html.selectNodes(u"//img/@src"))
            EXPECT_TRUE(Exists(output + "/" + Utf16ToUtf8(src.nodeValue()))) << Utf16ToUtf8(src.nodeValue());

        const std::string screenshot = output + "/" + name + ".png";
        const std::string pdf = output + "/" + name + ".pdf";
        std::remove(screenshot.c_str());
        std::remove(pdf.c_str());
        vako::CPrivateTempFolder profile;
        ASSERT_TRUE(RenderInBrowser(page, screenshot, pdf, profile.PathUtf8())) << name;
        EXPECT_EQ(cabtest::ReadFile(pdf).substr(0, 5), "%PDF-") << name;

        htmltest::Ink ink;
        ASSERT_TRUE(htmltest::MeasureInk(screenshot, ink)) << name;
        ASSERT_GT(ink.width, 0) << name;
        if (vertical)
            EXPECT_GT(ink.height, ink.width) << name << ": " << ink.width << " x " << ink.height;
        else
            EXPECT_GT(ink.width, ink.height) << name << ": " << ink.width << " x " << ink.height;
    }
}

namespace {

// The text of a PDF file as pdftotext reads it (UTF-8); "<unreadable>"
// when it cannot be read.
std::string PdfText(const std::string& pdfUtf8)
{
    const std::string text = pdfUtf8 + ".txt";
    if (std::system(("pdftotext -enc UTF-8 '" + pdfUtf8 + "' '" + text + "'").c_str()) != 0)
        return "<unreadable>";
    return cabtest::ReadFile(text);
}

// Text without its blanks (ASCII white space, no-break and ideographic
// spaces, page breaks): the print and the browser wrap lines and space
// words each its own way.
std::string WithoutBlanks(const std::string& text)
{
    std::string kept;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\xE3\x80\x80") == 0) {
            i += 2;
        } else if (text.compare(i, 2, "\xC2\xA0") == 0) {
            i += 1;
        } else if (!std::isspace(static_cast<unsigned char>(text[i]))) {
            kept += text[i];
        }
    }
    return kept;
}

// The pictures of a PDF file in order, each its pixel size and dots per
// inch as pdfimages lists them.
std::vector<std::string> PdfPictures(const std::string& pdfUtf8)
{
    const std::string list = pdfUtf8 + ".pictures";
    std::vector<std::string> pictures;
    if (std::system(("pdfimages -list '" + pdfUtf8 + "' > '" + list + "'").c_str()) != 0)
        return {"<unreadable>"};
    std::istringstream lines(cabtest::ReadFile(list));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
        if (field.size() >= 14 && std::isdigit(static_cast<unsigned char>(field[0][0])))
            pictures.push_back(field[3] + "x" + field[4] + " at " + field[12] + "x" + field[13]);
    }
    return pictures;
}

} // namespace

namespace {

// The two PDF files of one worksheet: the editor's print and the browser's
// print of the worksheet's HTML page.
struct PrintBesidePage {
    std::string printPdf;
    std::string page;
    std::string browserPdf;
};

// A print of the search wizard's (with its pictures, copied into work) is
// printed as the editor prints it and exported as HTML as the editor
// exports it (through a print file written from the opened worksheet),
// which a browser prints. The page, its screenshot and both PDF files land
// in the test output folder under the print's name, or the name given.
void PrintAndBrowse(const vako::CPrivateTempFolder& work, const std::string& name, PrintBesidePage& files,
                    const std::string& outputName = "")
{
    ASSERT_EQ(std::system("command -v chromium >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1"), 0)
        << "chromium or pdftotext is not installed (scripts/setup.sh)";
    const std::string output = std::string(VAKO_TEST_OUTPUT_DIR) + "/" + (outputName.empty() ? name : outputName);
    vako::RemoveTree(output);
    ASSERT_EQ(std::system(("mkdir -p '" + output + "' && cp '" VAKO_WIZARD_PRINT_DIR "'/* '" + work.PathUtf8() + "'")
                              .c_str()),
              0);

    CEditPrint root;
    ASSERT_EQ(LoadPrintFile(&root, Utf8ToAnsi(work.FileUtf8(name + ".qvp")).c_str()), 1);
    files.printPdf = output + "/print.pdf";
    std::unique_ptr<CDC> printer =
        vako::qt::CreatePdfPrinterDC(files.printPdf, root.m_nPageWidth, root.m_nPageHeight);
    ASSERT_TRUE(printer);
    ASSERT_GT(PrintWorksheet(root, printer.get(), "worksheet"), 0);
    printer.reset(); // the PDF file is complete once its device is gone

    vako::CPrivateTempFolder written;
    const std::string print = Utf8ToAnsi(written.FileUtf8("worksheet.tmp"));
    ASSERT_EQ(fixture::SavePrintFile(root, print), 1);
    CHtmlExporter exporter;
    ASSERT_EQ(exporter.Load(print.c_str()), 1);
    files.page = output + "/worksheet.htm";
    ASSERT_EQ(exporter.Export(Utf8ToAnsi(files.page).c_str(), 1), 1);
    files.browserPdf = output + "/browser.pdf";
    vako::CPrivateTempFolder profile;
    ASSERT_TRUE(RenderInBrowser(files.page, output + "/browser.png", files.browserPdf, profile.PathUtf8()));
}

// The lines of a PDF file's text as pdftotext lays them out, each without
// its blanks, that hold part; with columns > 1 the first page is read
// column by column, side by side as wide as the page.
std::vector<std::string> LinesHolding(const std::string& pdfUtf8, const std::string& part, int columns = 1)
{
    int width = 0;
    const std::string info = pdfUtf8 + ".info";
    if (std::system(("pdfinfo '" + pdfUtf8 + "' > '" + info + "'").c_str()) != 0)
        return {"<unreadable>"};
    const std::string sizes = cabtest::ReadFile(info);
    const size_t size = sizes.find("Page size:");
    if (size != std::string::npos)
        width = std::atoi(sizes.c_str() + size + 10);
    std::vector<std::string> lines;
    for (int column = 0; column < columns; ++column) {
        const std::string text = pdfUtf8 + ".column" + std::to_string(column) + ".txt";
        const std::string crop = columns == 1 ? "" : " -f 1 -l 1 -x " + std::to_string(width * column / columns) +
                                                         " -y 0 -W " + std::to_string(width / columns) + " -H 10000";
        if (std::system(("pdftotext -enc UTF-8 -layout" + crop + " '" + pdfUtf8 + "' '" + text + "'").c_str()) != 0)
            return {"<unreadable>"};
        std::istringstream read(cabtest::ReadFile(text));
        std::string line;
        while (std::getline(read, line)) {
            if (line.find(part) != std::string::npos)
                lines.push_back(WithoutBlanks(line));
        }
    }
    return lines;
}

} // namespace

// A worksheet the search wizard made from the sample bank (questions with
// answer fields, empty answers and pictures) is printed as the editor
// prints it and exported as HTML as the editor exports it (through a print
// file written from the opened worksheet), which a browser prints: the two
// show the same text, answer-field lines without numbers included, and
// their pictures at the same size. The page, its screenshot and both PDF
// files land in the test output folder.
TEST_F(HtmlExport, BrowserShowsThePrintsTextAnswerFieldsIncluded)
{
    PrintBesidePage files;
    ASSERT_NO_FATAL_FAILURE(PrintAndBrowse(work, "wizard", files));
    const std::string& printPdf = files.printPdf;
    const std::string& browserPdf = files.browserPdf;

    const std::string printed = WithoutBlanks(PdfText(printPdf));
    const std::string shown = WithoutBlanks(PdfText(browserPdf));
    // pdftotext writes UTF-8; this file's narrow literals are code page 932.
    const std::string answerField = Utf16ToUtf8(u"解答欄");
    // Five main questions of four questions, each with an answer field;
    // the main questions' own fields are hidden parts.
    EXPECT_EQ(Occurrences(printed, answerField), 20u);
    EXPECT_EQ(Occurrences(shown, answerField), Occurrences(printed, answerField));
    for (const std::string& numbered : {"]" + answerField, ")" + answerField})
        EXPECT_EQ(Occurrences(shown, numbered), Occurrences(printed, numbered)) << numbered;
    if (shown != printed) {
        size_t at = 0;
        while (at < shown.size() && at < printed.size() && shown[at] == printed[at])
            ++at;
        const size_t from = at < 30 ? 0 : at - 30;
        ADD_FAILURE() << "the texts part at byte " << at << ":\n  print:   " << printed.substr(from, 90)
                      << "\n  browser: " << shown.substr(from, 90);
    }

    // Four pictures of 48 x 32 pixels at 96 dots per inch: 12.70 x 8.47 mm.
    const std::vector<std::string> printedPictures = PdfPictures(printPdf);
    EXPECT_EQ(printedPictures, std::vector<std::string>(4, "48x32 at 96x96"));
    EXPECT_EQ(PdfPictures(browserPdf), printedPictures);
}

// The main job's worksheet from the course bank has in-sentence answers in
// its blanks, "I （play） basketball every day.": the browser keeps each
// blank's sentence on one line, as the print does, and no style of an
// empty run spills over the text after it.
TEST_F(HtmlExport, BrowserKeepsInSentenceAnswersInTheirLines)
{
    PrintBesidePage files;
    ASSERT_NO_FATAL_FAILURE(PrintAndBrowse(work, "course-worksheet", files));
    // pdftotext writes UTF-8; this file's narrow literals are code page 932.
    // A blank holding its English answer: "（" and a letter.
    const std::string blank = Utf16ToUtf8(u"（");
    const auto answered = [&](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const std::string& line : lines) {
            const size_t at = line.find(blank);
            if (std::isalpha(static_cast<unsigned char>(line[at + blank.size()])))
                kept.push_back(line);
        }
        return kept;
    };
    // The print's first page has two columns.
    const std::vector<std::string> printed = answered(LinesHolding(files.printPdf, blank, 2));
    const std::vector<std::string> shown = answered(LinesHolding(files.browserPdf, blank));
    EXPECT_EQ(printed.size(), 4u);
    for (const std::string& line : printed)
        EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end()) << "the browser breaks " << line;
    EXPECT_EQ(SelfClosedElements(files.page), std::set<std::u16string>{u"img"});
}

namespace {

// A copy of a page (UTF-16, as the export writes it) as UTF-8 HTML, with
// head written before the page's content and tail at its end; false when
// the page holds no html element.
bool CopyAsUtf8Page(const std::string& pageUtf8, const std::string& copyUtf8, const std::string& head,
                    const std::string& tail)
{
    const std::string bytes = cabtest::ReadFile(pageUtf8);
    std::u16string text;
    for (size_t at = 2; at + 1 < bytes.size(); at += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
    std::string page = Utf16ToUtf8(text);
    page.erase(0, page.find("?>") + 2); // the XML declaration
    const size_t end = page.rfind("</html>");
    if (end == std::string::npos)
        return false;
    page.insert(end, tail);
    page.insert(0, "<meta charset=\"utf-8\">" + head);
    cabtest::WriteFile(copyUtf8, page);
    return true;
}

} // namespace

// The name box at the head of the main job's worksheet keeps each label on
// one line in the browser's print, as the editor's print does: on the
// browser's own paper and on A4 upright and across, narrower than the box
// the print draws, its blanks give way and its words stay whole.
TEST_F(HtmlExport, BrowserKeepsTheNameBoxLabelsOnOneLine)
{
    PrintBesidePage files;
    ASSERT_NO_FATAL_FAILURE(PrintAndBrowse(work, "course-worksheet", files, "course-name-box"));
    const std::string output = files.page.substr(0, files.page.rfind('/'));
    std::vector<std::pair<std::string, std::string>> prints = {{"print", files.printPdf},
                                                               {"browser's paper", files.browserPdf}};
    vako::CPrivateTempFolder profile;
    for (const std::string paper : {"A4 portrait", "A4 landscape"}) {
        const std::string name = paper == "A4 portrait" ? "a4-portrait" : "a4-landscape";
        const std::string copy = output + "/" + name + ".htm";
        ASSERT_TRUE(CopyAsUtf8Page(files.page, copy, "<style>@page { size: " + paper + "; }</style>", ""));
        const std::string pdf = output + "/" + name + ".pdf";
        ASSERT_TRUE(RenderInBrowser(copy, output + "/" + name + ".png", pdf, profile.PathUtf8())) << paper;
        prints.emplace_back(paper, pdf);
    }
    // pdftotext writes UTF-8; this file's narrow literals are code page 932.
    for (const std::u16string label : {u"テスト", u"年", u"組", u"番（名前）", u"得点", u"／１００"}) {
        for (const auto& [paper, pdf] : prints)
            EXPECT_EQ(LinesHolding(pdf, Utf16ToUtf8(label)).size(), 1u) << paper << ": " << Utf16ToUtf8(label);
    }
}

namespace {

// What a browser lays out, read by a script run on the page: every text
// (not blanks) with its colour and box, every bordered span with its line
// width and the texts outside it that its box overlaps, every table cell
// with its box, the offset of centred lines from the middle of their line.
constexpr char kLayoutProbe[] = R"(<script>
(function () {
    const lines = [];
    const box = r => [r.left, r.top, r.right, r.bottom].map(v => v.toFixed(1)).join(' ');
    const texts = [];
    const walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
        const node = walker.currentNode;
        if (!node.nodeValue.trim() || node.parentElement.closest('script'))
            continue;
        const range = document.createRange();
        range.selectNodeContents(node);
        for (const rect of range.getClientRects()) {
            if (rect.width > 0 && rect.height > 0)
                texts.push({node, rect});
        }
        lines.push('text|' + node.nodeValue.trim() + '|' + getComputedStyle(node.parentElement).color);
    }
    for (const element of document.querySelectorAll('span')) {
        const style = getComputedStyle(element);
        if (style.borderTopStyle === 'none')
            continue;
        lines.push('border|' + parseFloat(style.borderTopWidth));
        const frame = element.getBoundingClientRect();
        for (const text of texts) {
            const across = Math.min(frame.right, text.rect.right) - Math.max(frame.left, text.rect.left);
            const down = Math.min(frame.bottom, text.rect.bottom) - Math.max(frame.top, text.rect.top);
            if (!element.contains(text.node) && across > 0 && down > 0)
                lines.push('overlap|' + text.node.nodeValue.trim());
        }
    }
    for (const cell of document.querySelectorAll('td'))
        lines.push('cell|' + cell.textContent.trim() + '|' + box(cell.getBoundingClientRect()));
    // The room between a cell's words and its frame at the lines' end.
    for (const cell of document.querySelectorAll('td')) {
        const style = getComputedStyle(cell);
        const vertical = style.writingMode.startsWith('vertical');
        const frame = cell.getBoundingClientRect();
        const inside = vertical ? frame.bottom - parseFloat(style.borderBottomWidth)
                                : frame.right - parseFloat(style.borderRightWidth);
        let end = -Infinity;
        for (const text of texts) {
            if (cell.contains(text.node))
                end = Math.max(end, vertical ? text.rect.bottom : text.rect.right);
        }
        if (end > -Infinity)
            lines.push('room|' + cell.textContent.trim() + '|' + (inside - end).toFixed(1));
    }
    for (const line of document.querySelectorAll('div')) {
        if (getComputedStyle(line).textAlign !== 'center' || !line.firstElementChild)
            continue;
        const range = document.createRange();
        range.selectNodeContents(line);
        const text = range.getBoundingClientRect(), whole = line.getBoundingClientRect();
        lines.push('centred|' + line.textContent.trim() + '|' +
                   Math.abs((text.left + text.right) / 2 - (whole.left + whole.right) / 2).toFixed(1));
    }
    const result = document.createElement('pre');
    result.id = 'vako-layout';
    result.textContent = '\n' + lines.join('\n') + '\n';
    document.documentElement.appendChild(result);
})();
</script>)";

// The lines the layout probe writes for a page (UTF-16, as the export
// writes it) laid out by headless Chromium, each split at "|"; a copy of
// the page with the probe stands beside it.
std::vector<std::vector<std::string>> LayoutInBrowser(const std::string& pageUtf8, const std::string& profileUtf8)
{
    const std::string probe = pageUtf8 + ".probe.htm";
    const std::string dump = pageUtf8 + ".probe.txt";
    if (!CopyAsUtf8Page(pageUtf8, probe, "", kLayoutProbe))
        return {{"<no page>"}};
    const std::string sandbox = geteuid() == 0 ? " --no-sandbox" : "";
    const std::string command = "timeout 120 chromium --headless" + sandbox +
                                " --disable-gpu --no-first-run --window-size=900,700 --user-data-dir='" + profileUtf8 +
                                "' --dump-dom 'file://" + probe + "' > '" + dump + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return {{"<no browser>"}};
    const std::string dom = cabtest::ReadFile(dump);
    const size_t from = dom.find("<pre id=\"vako-layout\">");
    std::vector<std::vector<std::string>> lines;
    std::istringstream read(dom.substr(from == std::string::npos ? dom.size() : from,
                                       dom.find("</pre>", from == std::string::npos ? 0 : from) - from));
    std::string line;
    std::getline(read, line); // the element's start tag
    while (std::getline(read, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '|');)
            fields.push_back(field);
        if (!fields.empty())
            lines.push_back(fields);
    }
    return lines;
}

// The probe's lines of one kind.
std::vector<std::vector<std::string>> OfKind(const std::vector<std::vector<std::string>>& lines, const std::string& kind)
{
    std::vector<std::vector<std::string>> kept;
    for (const std::vector<std::string>& line : lines) {
        if (line[0] == kind)
            kept.push_back(line);
    }
    return kept;
}

// The font names of a PDF file as pdffonts lists them, without the subset
// prefix ("IPAMincho").
std::set<std::string> PdfFonts(const std::string& pdfUtf8)
{
    const std::string list = pdfUtf8 + ".fonts";
    if (std::system(("pdffonts '" + pdfUtf8 + "' > '" + list + "'").c_str()) != 0)
        return {"<unreadable>"};
    std::istringstream lines(cabtest::ReadFile(list));
    std::set<std::string> fonts;
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
    }
    while (std::getline(lines, line)) {
        std::string name = line.substr(0, line.find(' '));
        if (name.size() > 7 && name[6] == '+')
            name.erase(0, 7);
        fonts.insert(name);
    }
    return fonts;
}

// English answers in the blanks of the main job's worksheet that its other
// text does not hold.
const std::vector<std::string> kCourseAnswers = {"drinks", "fifteen", "cloudy"};

} // namespace

// The main job's worksheet as the student's copy (the in-sentence answers
// hidden in the view) and as the answer key (shown): the browser's print of
// its HTML page holds the answers exactly when the editor's print does,
// shown ones in the print's red; the answer boxes are drawn at the print's
// thin line and overlap no text; Mincho text is drawn in a Mincho face.
TEST_F(HtmlExport, BrowserShowsTheStudentCopyAndTheKeyAsThePrintDoes)
{
    for (const BOOL shown : {FALSE, TRUE}) {
        const AnswerDisplay display(shown);
        const std::string name = shown ? "course-key" : "course-student";
        PrintBesidePage files;
        ASSERT_NO_FATAL_FAILURE(PrintAndBrowse(work, "course-worksheet", files, name));
        const std::string printed = PdfText(files.printPdf);
        const std::string browsed = PdfText(files.browserPdf);
        for (const std::string& answer : kCourseAnswers) {
            EXPECT_EQ(Occurrences(printed, answer), shown ? 1u : 0u) << name << ": " << answer;
            EXPECT_EQ(Occurrences(browsed, answer), Occurrences(printed, answer)) << name << ": " << answer;
        }

        vako::CPrivateTempFolder profile;
        const std::vector<std::vector<std::string>> layout = LayoutInBrowser(files.page, profile.PathUtf8());
        const std::vector<std::vector<std::string>> borders = OfKind(layout, "border");
        EXPECT_GE(borders.size(), 20u) << name; // the answer fields' boxes
        for (const std::vector<std::string>& border : borders)
            EXPECT_LE(std::atof(border[1].c_str()), 1.0) << name << ": a box drawn " << border[1] << " px wide";
        for (const std::vector<std::string>& overlap : OfKind(layout, "overlap"))
            ADD_FAILURE() << name << ": a box overlaps \"" << overlap[1] << "\"";
        for (const std::vector<std::string>& text : OfKind(layout, "text")) {
            if (std::find(kCourseAnswers.begin(), kCourseAnswers.end(), text[1]) != kCourseAnswers.end()) {
                EXPECT_EQ(text[2], "rgb(255, 0, 0)") << name << ": " << text[1];
            }
        }

        // The Japanese faces are the print's: Mincho text, Gothic numbers.
        const auto japanese = [](const std::set<std::string>& fonts) {
            std::set<std::string> kept;
            std::copy_if(fonts.begin(), fonts.end(), std::inserter(kept, kept.end()),
                         [](const std::string& font) { return font.rfind("IPA", 0) == 0; });
            return kept;
        };
        const std::set<std::string> printFaces = japanese(PdfFonts(files.printPdf));
        EXPECT_EQ(printFaces, (std::set<std::string>{"IPAPGothic", "IPAPMincho"})) << name;
        EXPECT_EQ(japanese(PdfFonts(files.browserPdf)), printFaces) << name;
    }
}

namespace {

// A vertical worksheet's table: "Name", "Age" in its first row, "Ken",
// "14" in its second, ruled as the name box is.
fixture::PrintFile VerticalTable()
{
    const auto cell = [](int n) {
        return u"<fo:table-cell border-style=\"solid\" border-width=\"0.5pt\"><fo:block><fo:inline "
               u"font-family=\"@ＭＳ 明朝\" font-size=\"10.5pt\"><xsl:value-of select=\"sp[" +
               Utf8ToUtf16(std::to_string(n)) + u"]\"/></fo:inline></fo:block></fo:table-cell>";
    };
    fixture::PrintFile file = fixture::OnePart(
        u"<sp>Name</sp><sp>Age</sp><sp>Ken</sp><sp>14</sp>",
        u"<fo:block><fo:inline-container><fo:table-and-caption><fo:table><fo:table-body><fo:table-row>" + cell(1) +
            cell(2) + u"</fo:table-row><fo:table-row>" + cell(3) + cell(4) +
            u"</fo:table-row></fo:table-body></fo:table></fo:table-and-caption></fo:inline-container></fo:block>");
    file.vertical = true;
    return file;
}

struct CellBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

} // namespace

// In a vertical worksheet the browser draws a table as a table turned with
// the page (each row a column, the first on the right, its cells from the
// top down, no two overlapping), and a kanbun passage with its kunten.
// A table cell's words keep a room inside its frame at their lines' end in
// the browser, as in the print (1 mm, 3.8 px, of which the collapsed
// border takes half its width), in both writing directions.
TEST_F(HtmlExport, BrowserKeepsCellWordsOffTheirFrames)
{
    const std::string output = std::string(VAKO_TEST_OUTPUT_DIR) + "/cell-room";
    vako::RemoveTree(output);
    ASSERT_EQ(std::system(("mkdir -p '" + output + "'").c_str()), 0);
    vako::CPrivateTempFolder profile;
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        fixture::PrintFile file = VerticalTable();
        file.vertical = vertical;
        const std::string page = output + (vertical ? "/vertical.htm" : "/horizontal.htm");
        ASSERT_EQ(Export(file, 0, Utf8ToAnsi(page)), 1);
        const std::vector<std::vector<std::string>> rooms = OfKind(LayoutInBrowser(page, profile.PathUtf8()), "room");
        EXPECT_EQ(rooms.size(), 4u);
        for (const std::vector<std::string>& room : rooms)
            EXPECT_GE(std::stod(room[2]), 3.0) << room[1];
    }
}

TEST_F(HtmlExport, BrowserTurnsVerticalTablesAndKeepsKunten)
{
    const std::string output = std::string(VAKO_TEST_OUTPUT_DIR) + "/vertical-parts";
    vako::RemoveTree(output);
    ASSERT_EQ(std::system(("mkdir -p '" + output + "'").c_str()), 0);
    vako::CPrivateTempFolder profile;

    const std::string table = output + "/table.htm";
    ASSERT_EQ(Export(VerticalTable(), 0, Utf8ToAnsi(table)), 1);
    std::map<std::string, CellBox> cells;
    for (const std::vector<std::string>& cell : OfKind(LayoutInBrowser(table, profile.PathUtf8()), "cell")) {
        CellBox& box = cells[cell[1]];
        std::istringstream(cell[2]) >> box.left >> box.top >> box.right >> box.bottom;
    }
    ASSERT_EQ(cells.size(), 4u) << "the table is no table in the browser";
    EXPECT_LE(cells["Name"].bottom, cells["Age"].top);
    EXPECT_LE(cells["Ken"].bottom, cells["14"].top);
    EXPECT_LE(cells["Ken"].right, cells["Name"].left);
    EXPECT_LE(cells["14"].right, cells["Age"].left);

    fixture::PrintFile kanbun = Kanbun();
    kanbun.vertical = true;
    const std::string page = output + "/kanbun.htm";
    ASSERT_EQ(Export(kanbun, 0, Utf8ToAnsi(page)), 1);
    const std::string pdf = output + "/kanbun.pdf";
    ASSERT_TRUE(RenderInBrowser(page, output + "/kanbun.png", pdf, profile.PathUtf8()));
    const std::string shown = WithoutBlanks(PdfText(pdf));
    for (const char16_t* text : {u"学", u"ビ", u"テ", u"習", u"フ", u"レ", u"ま", u"な", u"ブ"})
        EXPECT_NE(shown.find(Utf16ToUtf8(text)), std::string::npos) << Utf16ToUtf8(text) << " in " << shown;
}
