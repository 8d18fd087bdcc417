#include "printfile/CTextExporter.h"

#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/ui/MessageBox.h"
#include "tests/platform/CabinetBuilder.h"
#include "tests/printfile/FileSizeLimit.h"
#include "tests/printfile/PrintFileFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class TextExport : public ::testing::Test {
protected:
    vako::CPrivateTempFolder dir;
    vako::ui::CScriptedMessageBox messages;

    std::string PrintPath() { return dir.AnsiFolder() + "sheet.qvp"; }
    std::string TextPath() { return dir.AnsiFolder() + "sheet.txt"; }

    // Exports the print file; the file's bytes, or "<failed>".
    std::string Export(const fixture::PrintFile& file, int deleteFlag = 0)
    {
        fixture::WriteUtf16(AnsiToUtf8(PrintPath()), fixture::Xml(file));
        CTextExporter exporter;
        if (!exporter.Load(PrintPath().c_str()) || !exporter.Export(TextPath().c_str(), deleteFlag))
            return "<failed>";
        return cabtest::ReadFile(AnsiToUtf8(TextPath()));
    }
};

} // namespace

TEST_F(TextExport, FragmentsGiveTheirExactBytes)
{
    struct Case {
        const char* what;
        std::u16string data;
        std::u16string body;
        std::string bytes; // code page 932
    } cases[] = {
        {"a line", u"<sp>abc</sp>", u"<fo:block><fo:inline><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block>",
         "abc\r\n"},
        {"an empty block", u"", u"<fo:block/>", "\r\n"},
        {"ruby: base, then reading", u"",
         u"<fo:block><fo:inline-container id=\"ruby0011\"><fo:block><fo:inline>かんじ</fo:inline></fo:block>"
         u"<fo:block><fo:inline>漢字</fo:inline></fo:block></fo:inline-container></fo:block>",
         "漢字かんじ\r\n"},
        {"ruby with one child", u"",
         u"<fo:block><fo:inline-container id=\"ruby0011\"><fo:block>x</fo:block></fo:inline-container></fo:block>",
         "\r\n"},
        {"external characters, one square per unit", u"",
         u"<fo:block><fo:inline font-family=\"Korvane Gaiji\">\uE000\uE001</fo:inline>a</fo:block>", "■■a\r\n"},
        {"external surrogate pair", u"",
         u"<fo:block><fo:inline font-family=\"Korvane Gaiji\">\U000F0000</fo:inline></fo:block>", "■■\r\n"},
        {"kanbun: the line of kanji and marks", u"",
         u"<fo:block><fo:inline-container id=\"kanA0011\"><fo:block>r</fo:block>"
         u"<fo:block><fo:inline>(</fo:inline><fo:inline>学</fo:inline><fo:inline>,</fo:inline></fo:block>"
         u"<fo:block>l</fo:block></fo:inline-container></fo:block>",
         "学\r\n"},
        {"plain inline container", u"",
         u"<fo:block><fo:inline-container id=\"cyukai0011\">ab<fo:block>c</fo:block></fo:inline-container></fo:block>",
         "abc\r\n"},
        {"formulas", u"<math><mfrac><mi>x</mi><mn>2</mn></mfrac></math><math><msqrt><mn>2</mn></msqrt></math>"
                     u"<math><msup><mi>x</mi><mn>2</mn></msup></math><math><msub><mi>x</mi><mn>1</mn></msub></math>"
                     u"<math><mroot><mi>x</mi><mn>3</mn></mroot></math>"
                     u"<math><mfenced open=\"(\" close=\")\"><mi>a</mi></mfenced></math>"
                     u"<math><mmultiscripts><mi>C</mi><mn>1</mn><mn>2</mn>"
                     u"<mprescripts><mn>3</mn><mn>4</mn></mprescripts></mmultiscripts></math>",
         u"<fo:block><fo:instream-foreign-object><xsl:copy-of select=\"math[1]\"/></fo:instream-foreign-object> "
         u"<fo:instream-foreign-object><xsl:copy-of select=\"math[2]\"/></fo:instream-foreign-object> "
         u"<fo:instream-foreign-object><xsl:copy-of select=\"math[3]\"/></fo:instream-foreign-object> "
         u"<fo:instream-foreign-object><xsl:copy-of select=\"math[4]\"/></fo:instream-foreign-object> "
         u"<fo:instream-foreign-object><xsl:copy-of select=\"math[5]\"/></fo:instream-foreign-object> "
         u"<fo:instream-foreign-object><xsl:copy-of select=\"math[6]\"/></fo:instream-foreign-object> "
         u"<fo:instream-foreign-object><xsl:copy-of select=\"math[7]\"/></fo:instream-foreign-object></fo:block>",
         "x/2√2x^2x13√x(a)43C21\r\n"},
        {"points label type 3", u"<hai type=\"3\" p1=\"2\" p3=\"10\" visibility=\"visible\"/>",
         u"<fo:block><fo:instream-foreign-object><xsl:copy-of select=\"hai\"/></fo:instream-foreign-object></fo:block>",
         "(各2点:計10点)\r\n"},
        {"points label type 4 in a main question", u"<hai type=\"4\" p3=\"5\"/>",
         u"<fo:block><fo:instream-foreign-object><xsl:copy-of select=\"hai\"/></fo:instream-foreign-object></fo:block>",
         "(計5点)\r\n"},
        {"points label type 0", u"<hai type=\"0\" p3=\"5\"/>",
         u"<fo:block><fo:instream-foreign-object><xsl:copy-of select=\"hai\"/></fo:instream-foreign-object></fo:block>",
         "\r\n"},
        {"pictures and objects leave no trace", u"<img src=\"sheet-01.png\"/><object data=\"sheet-02.bin\"/>",
         u"<fo:block>a<fo:external-graphic src=\"{img[1]/@src}\"/><fo:instream-foreign-object>"
         u"<xsl:copy-of select=\"object[1]\"/></fo:instream-foreign-object>b</fo:block>",
         "ab\r\n"},
        {"a hidden block is still written", u"",
         u"<fo:block visibility=\"collapse\">seen</fo:block>", "seen\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Export(fixture::OnePart(c.data, c.body)), c.bytes) << c.what;
}

TEST_F(TextExport, NumbersFollowTheFlowPartsNotTheNameBox)
{
    fixture::PrintFile file;
    file.data = u"<kim/><dmon><mon><dai/><ran/><kai>answer</kai><setsu/></mon>"
                u"<smon><dai/><ran/><kai/><setsu/></smon></dmon>"
                u"<dmon><mon><dai/><ran/><kai/><setsu/></mon></dmon>";
    const std::u16string numbers =
        u"<fo:block><fo:instream-foreign-object><dno/></fo:instream-foreign-object>"
        u"<fo:instream-foreign-object><no/></fo:instream-foreign-object></fo:block>";
    file.nameBox = u"<xsl:apply-templates select=\"/print/kim\"/>";
    file.flow = fixture::Apply(u"/print/dmon[1]/mon/kai") + fixture::Apply(u"/print/dmon[1]/smon[1]/dai") +
                u"<fo:block-container id=\"kaipage0011\" break-after=\"page\"/>" +
                fixture::Apply(u"/print/dmon[2]/mon/dai");
    file.templates = fixture::Template(u"/print/kim", numbers) +
                     fixture::Template(u"/print/dmon[1]/mon/kai", u"<fo:block>hidden</fo:block>",
                                       u" visibility=\"collapse\"") +
                     // a nested container takes its part's numbers
                     fixture::Template(u"/print/dmon[1]/smon[1]/dai",
                                       u"<fo:block-container>" + numbers + u"</fo:block-container>") +
                     fixture::Template(u"/print/dmon[2]/mon/dai", numbers);
    EXPECT_EQ(Export(file), "[0]　(0)\r\n[1]　(1)\r\n[2]　(0)\r\n");

    file.vertical = true;
    EXPECT_EQ(Export(file), "零０\r\n一１\r\n二０\r\n");
}

// As on the print: numbers on question text only, unless the worksheet
// has a separate answer sheet.
TEST_F(TextExport, NumbersShowWhereThePrintShowsThem)
{
    fixture::PrintFile file = fixture::NumberedParts();
    EXPECT_EQ(Export(file), "[1]Question\r\n解答欄\r\n\r\nBecause\r\n");
    file.printAttributes = u" field-sequence=\"2\"";
    EXPECT_EQ(Export(file), "[1]Question\r\n[1]解答欄\r\n　(0)\r\n[1]Because\r\n");
}

TEST_F(TextExport, PartsBeyondTheTableTakeNumberZero)
{
    // A template that makes two parts of one: the second has no entry of
    // its own in the part table.
    const std::u16string number = u"<fo:block><fo:instream-foreign-object><dno/></fo:instream-foreign-object></fo:block>";
    fixture::PrintFile file = fixture::OnePart(u"", number);
    file.templates = u"<xsl:template match=\"/print/dmon[1]/mon/dai\"><fo:block-container>" + number +
                     u"</fo:block-container><fo:block-container>" + number + u"</fo:block-container></xsl:template>";
    EXPECT_EQ(Export(file), "[1]\r\n[0]\r\n");
}

TEST_F(TextExport, VerticalPointsUseFullWidthDigits)
{
    fixture::PrintFile file = fixture::OnePart(
        u"<hai type=\"2\" p1=\"2\" p2=\"3\" p3=\"6\"/>",
        u"<fo:block><fo:instream-foreign-object><xsl:copy-of select=\"hai\"/></fo:instream-foreign-object></fo:block>");
    file.vertical = true;
    EXPECT_EQ(Export(file), "(各２点×３=６点)\r\n");
}

TEST_F(TextExport, FailuresLeaveAnExistingFileAndDeleteFlagRemovesThePrintFile)
{
    const fixture::PrintFile file = fixture::OnePart(u"<sp>x</sp>", u"<fo:block>x</fo:block>");
    cabtest::WriteFile(AnsiToUtf8(TextPath()), "old text");
    {
        CTextExporter exporter; // no Load
        EXPECT_EQ(exporter.Export(TextPath().c_str(), 0), 0);
        EXPECT_EQ(exporter.Export("", 0), 0);
    }
    {
        fixture::WriteUtf16(AnsiToUtf8(PrintPath()), u"\uFEFF<print><unclosed></print>");
        CTextExporter exporter;
        EXPECT_EQ(exporter.Load(PrintPath().c_str()), 0);
        EXPECT_EQ(exporter.Export(TextPath().c_str(), 0), 0);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].text.rfind("XML Parsing Error: Code=0x", 0), 0u);
    }
    {
        fixture::WriteUtf16(AnsiToUtf8(PrintPath()), fixture::Xml(file));
        CTextExporter exporter;
        ASSERT_EQ(exporter.Load(PrintPath().c_str()), 1);
        EXPECT_EQ(exporter.Export((dir.AnsiFolder() + "missing/sheet.txt").c_str(), 0), 0);
        EXPECT_FALSE(exporter.GetFailure().IsEmpty());
    }
    EXPECT_EQ(cabtest::ReadFile(AnsiToUtf8(TextPath())), "old text");

    EXPECT_EQ(Export(file, 1), "x\r\n");
    struct stat info {};
    EXPECT_NE(stat(AnsiToUtf8(PrintPath()).c_str(), &info), 0);
}

// A text file the system would not write says why after the path, and what
// to try: its folder is missing, or the file is larger than the place
// takes.
TEST_F(TextExport, WriteFailureNamesTheCauseAndWhatToTry)
{
    const fixture::PrintFile file = fixture::OnePart(u"<sp>some text</sp>", u"<fo:block>some text</fo:block>");
    const struct {
        const char* what;
        std::string path;
        rlim_t sizeLimit; // RLIM_INFINITY: none
        const char* cause; // the start of the last line
    } cases[] = {
        {"a folder that does not exist", dir.AnsiFolder() + "missing/sheet.txt", RLIM_INFINITY,
         "保存先のフォルダーが見つかりません。"},
        {"a file larger than the place takes", TextPath(), 4, "ファイルが大きすぎて、保存先に書き込めません。"},
    };
    fixture::WriteUtf16(AnsiToUtf8(PrintPath()), fixture::Xml(file));
    for (const auto& c : cases) {
        messages.Clear();
        CTextExporter exporter;
        ASSERT_EQ(exporter.Load(PrintPath().c_str()), 1) << c.what;
        int exported = 0;
        {
            CFileSizeLimit limit(c.sizeLimit);
            exported = exporter.Export(c.path.c_str(), 0);
        }
        EXPECT_EQ(exported, 0) << c.what;
        ASSERT_EQ(messages.Shown().size(), 1u) << c.what;
        const std::string shown = messages.Shown()[0].text;
        EXPECT_EQ(exporter.GetFailure().str(), shown) << c.what;
        const std::string start = "テキストファイルを書き込めませんでした。\n" + c.path + "\n";
        ASSERT_EQ(shown.rfind(start, 0), 0u) << c.what << ": " << AnsiToUtf8(shown);
        const std::string advice = shown.substr(start.size());
        EXPECT_EQ(advice.rfind(c.cause, 0), 0u) << c.what << ": " << AnsiToUtf8(advice);
        EXPECT_NE(advice.find("ください。"), std::string::npos) << c.what << ": what to try";
    }
}
