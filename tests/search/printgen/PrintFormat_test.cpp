#include "PrintFixture.h"
#include "SearchTestSupport.h"

#include "platform/CodePage.h"
#include "search/printgen/QvpFormatReader.h"
#include "search/printgen/QvpFormatter.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Three main questions: the first with two sub-questions.
std::vector<PrintRow> ThreeMains()
{
    return {{1, 0, 101, 0}, {1, 1, 101, 1}, {1, 2, 101, 2}, {2, 0, 102, 0}, {3, 0, 103, 0}};
}

class PrintFormat : public ::testing::Test {
protected:
    std::string Write(const std::string& text, const std::string& name = "print.xml")
    {
        std::string path = m_folder.Path() + "/" + name;
        WritePrint(path, text);
        return path;
    }
    // The selects of the flow's children, page breaks as "|".
    static std::string Flow(const std::string& path)
    {
        IXMLDOMDocumentPtr document;
        EXPECT_TRUE(LoadPrintDocument(document, path.c_str()));
        std::string out;
        for (IXMLDOMNodePtr child = document.selectSingleNode(u"//fo:flow").firstChild(); child;
             child = child.nextSibling()) {
            if (auto id = child.getAttribute(u"id"))
                out += "|" + Utf16ToUtf8(*id) + " ";
            else if (auto select = child.getAttribute(u"select"))
                out += Utf16ToUtf8(*select) + " ";
        }
        return out;
    }
    TempFolder m_folder;
};

TEST_F(PrintFormat, PaperIsReadFromTheFirstPageMaster)
{
    struct Case {
        const char* size;
        int paper, orientation;
    } cases[] = {
        {"page-height=\"297mm\" page-width=\"210mm\"", 0, 0},
        {"page-height=\"210mm\" page-width=\"297mm\"", 0, 1},
        {"page-height=\"364mm\" page-width=\"257mm\"", 1, 0},
        {"page-height=\"182mm\" page-width=\"257mm\"", 2, 1},
        {"page-height=\"300mm\" page-width=\"200mm\"", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        PrintExtras extras;
        extras.pageSize = c.size;
        PageFormat format;
        format.paperSize = 2;
        format.orientation = 1;
        std::string path = Write(MakePrint(ThreeMains(), extras));
        std::vector<PartLayout> layouts(20);
        QvpFormatReader reader;
        ASSERT_EQ(reader.ReadAll(path.c_str(), &format, layouts.data(), 20), 1) << c.size;
        EXPECT_EQ(format.paperSize, c.paper) << c.size;
        EXPECT_EQ(format.orientation, c.orientation) << c.size;
        EXPECT_EQ(format.columns, 0);
        EXPECT_EQ(format.marginTop, 10);
        EXPECT_EQ(format.lineSpacing, 4);  // no initial-property-set
        EXPECT_EQ(format.letterSpacing, 0);
        EXPECT_EQ(format.fieldSequence, 0);
    }
}

TEST_F(PrintFormat, SelectPathsParseOrFail)
{
    struct Case {
        const char16_t* select;
        int result, mainNo, subNo, part;
    } cases[] = {
        {u"/print/dmon[3]/mon/kai", 1, 3, 0, 2},
        {u"/print/dmon[2]/smon[4]/setsu", 1, 2, 4, 3},
        {u"/print/dmon[2]/smon[4]/other", 1, 2, 4, -1},
        {u"/print/dmon[2]/smon/x", -1, 0, 0, 0},
        {u"/print/dmon/mon/dai", -1, 0, 0, 0},
    };
    QvpFormatReader reader;
    for (const Case& c : cases) {
        PartLayout record;
        EXPECT_EQ(reader.ParseSelect(c.select, record), c.result) << Utf16ToUtf8(c.select);
        if (c.result == 1) {
            EXPECT_EQ(record.mainNo, c.mainNo);
            EXPECT_EQ(record.subNo, c.subNo);
            EXPECT_EQ(record.part, c.part);
        }
    }
}

TEST_F(PrintFormat, WrittenFormatReadsBack)
{
    PrintExtras extras;
    extras.gai = {"2:section"};
    extras.flowTail = "<fo:block-container id=\"kaipage0001\" break-after=\"page\"/>";
    std::string path = Write(MakePrint(ThreeMains(), extras));
    PageFormat format;
    format.paperSize = 0;
    format.orientation = 1;
    format.columns = 1;
    format.marginTop = 150;
    format.marginBottom = -3;
    format.marginLeft = 15;
    format.lineSpacing = 12;
    format.letterSpacing = -2;
    std::vector<PartLayout> layouts = {{1, 1, 0, 95, 1}, {1, 1, 1, 0, 0}, {1, 2, 3, -1, -1}, {9, 0, 0, 50, 0}};
    QvpFormatter formatter;
    ASSERT_EQ(formatter.Open(path.c_str()), 1);
    EXPECT_EQ(formatter.SetPageFormat(format), 1);
    EXPECT_EQ(formatter.ApplyPartLayouts(layouts.data(), 4), 1);
    ASSERT_EQ(formatter.Save(path.c_str()), 1);

    std::string text = ReadAnsiText(path);
    EXPECT_NE(text.find("page-height=\"210mm\" page-width=\"297mm\""), std::string::npos);
    EXPECT_NE(text.find("margin-top=\"100mm\" margin-bottom=\"0mm\" margin-left=\"15mm\""), std::string::npos);
    EXPECT_NE(text.find("line-height.optimum=\"5.0pt\""), std::string::npos);
    EXPECT_NE(text.find("letter-spacing.optimum=\"0pt\""), std::string::npos);
    EXPECT_NE(text.find("column-count=\"2\""), std::string::npos);

    PageFormat read;
    std::vector<PartLayout> parts(20);
    QvpFormatReader reader;
    ASSERT_EQ(reader.ReadAll(path.c_str(), &read, parts.data(), 20), 1);
    EXPECT_EQ(read.orientation, 1);
    EXPECT_EQ(read.columns, 1);
    EXPECT_EQ(read.marginTop, 100);
    EXPECT_EQ(read.lineSpacing, 10);  // 5.0pt
    // The flow's gai call and page break are not parts: the fifth record is
    // the first sub-question's dai.
    EXPECT_EQ(parts[4].mainNo, 1);
    EXPECT_EQ(parts[4].subNo, 1);
    EXPECT_EQ(parts[4].width, 95);
    EXPECT_EQ(parts[4].visible, 1);
    EXPECT_EQ(parts[5].width, 0);
    EXPECT_EQ(parts[5].visible, 0);
    EXPECT_EQ(parts[19].mainNo, 3);
    EXPECT_EQ(parts[19].part, 3);
}

TEST_F(PrintFormat, GroupingPatternsReorderTheFlow)
{
    std::vector<PrintRow> rows = {{1, 0, 101, 0}, {2, 0, 102, 0}};
    struct Case {
        int pattern;
        const char* flow;
        const char* attribute;
    } cases[] = {
        {1,
            "D1 D2 |kaipage0011 R1 R2 |kaipage0012 K1 K2 |kaipage0013 S1 S2 ", "field-sequence=\"1\""},
        {2, "D1 D2 |kaipage0011 R1 R2 |kaipage0012 K1 S1 K2 S2 ", "field-sequence=\"2\""},
        {3, "D1 D2 |kaipage0011 R1 K1 S1 R2 K2 S2 ", "field-sequence=\"3\""},
        {0, "D1 R1 K1 S1 D2 R2 K2 S2 ", nullptr},
        {-1, "D1 R1 K1 S1 D2 R2 K2 S2 ", "field-sequence=\"7\""},
    };
    auto shortFlow = [](std::string flow) {
        const char* parts[4][2] = {{"/mon/dai", "D"}, {"/mon/ran", "R"}, {"/mon/kai", "K"}, {"/mon/setsu", "S"}};
        std::string out;
        size_t at = 0;
        while (at < flow.size()) {
            size_t end = flow.find(' ', at);
            std::string item = flow.substr(at, end - at);
            at = end + 1;
            if (item[0] == '|') {
                out += item + " ";
                continue;
            }
            for (auto& part : parts)
                if (item.find(part[0]) != std::string::npos)
                    out += std::string(part[1]) + item.substr(12, 1) + " ";
        }
        return out;
    };
    for (const Case& c : cases) {
        PrintExtras extras;
        extras.fieldSequence = "7";
        std::string path = Write(MakePrint(rows, extras));
        for (int run = 0; run < 2; ++run) {
            PageFormat format;
            format.fieldSequence = c.pattern;
            QvpFormatter formatter;
            ASSERT_EQ(formatter.Open(path.c_str()), 1);
            formatter.SetPageFormat(format);
            ASSERT_EQ(formatter.Save(path.c_str()), 1);
            EXPECT_EQ(shortFlow(Flow(path)), c.flow) << c.pattern << " run " << run;
        }
        std::string text = ReadAnsiText(path);
        if (c.attribute)
            EXPECT_NE(text.find(c.attribute), std::string::npos) << c.pattern;
        else
            EXPECT_EQ(text.find("field-sequence"), std::string::npos);
    }
}

TEST_F(PrintFormat, GaiCallsStayBeforeTheirPart)
{
    PrintExtras extras;
    extras.gai = {"2:section"};
    std::string path = Write(MakePrint({{1, 0, 101, 0}, {2, 0, 102, 0}}, extras));
    PageFormat format;
    format.fieldSequence = 1;
    QvpFormatter formatter;
    ASSERT_EQ(formatter.Open(path.c_str()), 1);
    formatter.SetPageFormat(format);
    ASSERT_EQ(formatter.Save(path.c_str()), 1);
    EXPECT_NE(Flow(path).find("/print/dmon[1]/mon/dai /print/gai[2] /print/dmon[2]/mon/dai "), std::string::npos)
        << Flow(path);
}

TEST_F(PrintFormat, InitialPropertySetsAreAddedOnceAndSizesNeverAdded)
{
    PrintExtras extras;
    extras.pageSize = "";
    std::string path = Write(MakePrint({{1, 0, 101, 0}}, extras));
    for (int run = 0; run < 2; ++run) {
        QvpFormatter formatter;
        ASSERT_EQ(formatter.Open(path.c_str()), 1);
        formatter.SetPageFormat(PageFormat());
        ASSERT_EQ(formatter.Save(path.c_str()), 1);
    }
    std::string text = ReadAnsiText(path);
    size_t sets = 0;
    for (size_t at = text.find("<fo:initial-property-set"); at != std::string::npos;
         at = text.find("<fo:initial-property-set", at + 1))
        ++sets;
    EXPECT_EQ(sets, 4u);
    EXPECT_EQ(text.find("page-width"), std::string::npos);
    EXPECT_NE(text.find("margin-right=\"10mm\""), std::string::npos);
}

TEST_F(PrintFormat, UnreadableFilesFailAndStayAsTheyWere)
{
    std::string path = Write("<print><broken>");
    QvpFormatReader reader;
    int total = 7;
    EXPECT_EQ(reader.CountParts(path.c_str(), &total, nullptr, nullptr), -1);
    EXPECT_EQ(total, 7);
    QvpFormatter formatter;
    EXPECT_EQ(formatter.Open(path.c_str()), -1);
    EXPECT_EQ(ReadAnsiText(path), "<print><broken>");
    // A flow part without a template fails the whole read.
    std::string text = MakePrint({{1, 0, 101, 0}});
    text.replace(text.find("match=\"/print/dmon[1]/mon/kai\""), 30, "match=\"/print/dmon[1]/mon/xxx\"");
    std::vector<PartLayout> parts(4);
    PageFormat format;
    EXPECT_EQ(reader.ReadAll(Write(text).c_str(), &format, parts.data(), 4), -1);
}

TEST_F(PrintFormat, TemplateIndexFindsWhatTheXPathFinds)
{
    std::string text = MakePrint(ThreeMains());
    // A second template of one match: the first in document order counts.
    text.replace(text.find("</xsl:stylesheet>"), 0,
        "<xsl:template match=\"/print/dmon[2]/mon/dai\"><fo:block-container width=\"1mm\"/></xsl:template>\n");
    IXMLDOMDocumentPtr document;
    ASSERT_TRUE(LoadPrintDocument(document, Write(text).c_str()));
    PrintTemplateIndex index;
    index.Build(document);
    for (const IXMLDOMNodePtr& style : document.selectNodes(u"//xsl:template")) {
        std::u16string match = *style.getAttribute(u"match");
        EXPECT_TRUE(index.Find(match) == document.selectSingleNode(u"//xsl:template[@match='" + match + u"']"))
            << Utf16ToUtf8(match);
    }
    EXPECT_FALSE(index.Find(u"/print/none"));
}

} // namespace
