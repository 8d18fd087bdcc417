#include "PrintGenTestSupport.h"

#include "platform/TempFiles.h"
#include "tests/support/OtherUser.h"

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

const char* const kParts[4] = {"dai", "ran", "kai", "setsu"};
const char* const kColumns[4] = {"DAI", "RAN", "KAI", "SETSU"};

std::string NumberBlock(bool header, bool hidden)
{
    return std::string("<fo:block-container") + (hidden ? " visibility=\"collapse\"" : "") +
           "><fo:block><fo:instream-foreign-object><xsl:copy-of select=\"" + (header ? "dno" : "no") +
           "[1]\"/></fo:instream-foreign-object><fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\">"
           "<xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block></fo:block-container>\r\n";
}

const std::string kHiddenEmpty =
    "<fo:block-container visibility=\"collapse\"><fo:block><fo:inline font-family=\"ＭＳ Ｐ明朝\" "
    "font-size=\"10.5pt\"><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block></fo:block-container>\r\n";

struct Row {
    int pathKind;  // 0 key database, 1 installed data database, 12 disc
    int key, seq;
    bool answerField = true;
};

// The print the generator must write for the rows, from the bank's
// fragments and the fixed texts.
class ExpectedPrint {
public:
    ExpectedPrint(GeneratorTest* test, std::function<std::string(int, int, int, const char*)> fragment)
        : m_fragment(std::move(fragment)) {}

    std::string Build(const std::vector<Row>& rows, bool preview, const std::string& searchInfo)
    {
        std::string data, styles, flow;
        int dai = 0, sub = 0;
        std::string sharedData, sharedStyle;
        for (const Row& row : rows) {
            bool header = row.seq == 0;
            if (header) {
                if (dai)
                    data += "</dmon>\r\n";
                ++dai;
                sub = 0;
                data += "<dmon>\r\n";
                sharedData.clear();
                sharedStyle.clear();
            } else {
                ++sub;
            }
            data += header ? "<mon>\r\n" : "<smon>\r\n";
            char path[64];
            for (int p = 0; p < 4; ++p) {
                if (header)
                    std::snprintf(path, sizeof path, "/print/dmon[%d]/mon/%s", dai, kParts[p]);
                else
                    std::snprintf(path, sizeof path, "/print/dmon[%d]/smon[%d]/%s", dai, sub, kParts[p]);
                std::string text = m_fragment(row.pathKind, row.key, row.seq, (std::string("M") + kColumns[p]).c_str());
                std::string style = m_fragment(row.pathKind, row.key, row.seq, (std::string("S") + kColumns[p]).c_str());
                data += std::string("<") + kParts[p] + ">\r\n";
                styles += std::string("<xsl:template match=\"") + path + "\">\r\n";
                if (p == 1 && !row.answerField) {
                    // not a string: nothing between the tags, nothing shared
                    if (header)
                        sharedData.clear(), sharedStyle.clear();
                } else if (p == 1 && header) {
                    sharedData = text;
                    sharedStyle = style;
                    data += "<dno/><sp></sp>\r\n";
                    styles += NumberBlock(true, true);
                } else if (p == 1) {
                    data += sharedData.empty() ? "<sp></sp>\r\n" : sharedData;
                    styles += sharedStyle.empty() ? kHiddenEmpty : sharedStyle;
                } else {
                    data += text.empty() ? (header ? "<dno/><sp></sp>\r\n" : "<no/><sp></sp>\r\n") : text;
                    styles += style.empty() ? NumberBlock(header, true) : style;
                }
                data += std::string("</") + kParts[p] + ">\r\n";
                styles += "</xsl:template>\r\n";
                if (!(preview && p == 1))
                    flow += std::string("<xsl:apply-templates select=\"") + path + "\"/>\r\n";
            }
            data += header ? "</mon>\r\n" : "</smon>\r\n";
        }
        if (dai)
            data += "</dmon>\r\n";
        int margin = preview ? 2 : 10;
        char masters[1024];
        std::snprintf(masters, sizeof masters,
            "<fo:layout-master-set>\r\n<fo:simple-page-master page-height=\"297mm\" page-width=\"210mm\" "
            "margin-top=\"%dmm\" margin-bottom=\"%dmm\" margin-left=\"%dmm\" margin-right=\"%dmm\" "
            "master-name=\"PageMaster\">\r\n<fo:region-body column-count=\"1\" margin-top=\"0mm\" "
            "margin-bottom=\"0mm\" margin-left=\"0mm\" margin-right=\"0mm\" reference-orientation=\"0\"/>\r\n"
            "</fo:simple-page-master>\r\n<fo:page-sequence-master master-name=\"SequenceMaster\">\r\n"
            "<fo:single-page-master-reference master-reference=\"BodyPage\"/>\r\n</fo:page-sequence-master>\r\n"
            "</fo:layout-master-set>\r\n",
            margin, margin, margin, margin);
        return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<print>\r\n" + searchInfo + data +
               "<xsl:stylesheet id=\"style1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
               "xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" version=\"1.0\">\r\n"
               "<xsl:template match=\"/\">\r\n<fo:root>\r\n" +
               masters +
               "<fo:page-sequence master-reference=\"SequenceMaster\">\r\n"
               "<fo:static-content flow-name=\"kimei-region\"/>\r\n"
               "<fo:static-content flow-name=\"xsl-region-before\"/>\r\n"
               "<fo:static-content flow-name=\"xsl-region-after\"/>\r\n"
               "<fo:flow flow-name=\"xsl-region-body\">\r\n" +
               flow + "</fo:flow>\r\n</fo:page-sequence>\r\n</fo:root>\r\n</xsl:template>\r\n" + styles +
               "</xsl:stylesheet>\r\n</print>\r\n";
    }

private:
    std::function<std::string(int, int, int, const char*)> m_fragment;
};

class PrintGeneration : public GeneratorTest {
protected:
    std::vector<Row> Rows()
    {
        auto installed = FindQuestion(1, true);
        auto disc = FindQuestion(12);
        // Main question 1: a header (key database) with an installed and a
        // disc sub-question; main question 2: the header alone; main
        // question 3: two sub-questions of the key database.
        return {{0, installed.first, 0}, {1, installed.first, installed.second}, {12, disc.first, disc.second},
            {0, MainQuestionKey(11), 0}, {0, MainQuestionKey(12), 0}, {1, installed.first, installed.second}, {12, disc.first, disc.second}};
    }
    void Load(const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            generator.Add(row.key, row.seq, row.pathKind);
            if (!row.answerField)
                generator.noAnswerField.insert({row.key, row.seq});
        }
    }
    std::string Expected(const std::vector<Row>& rows, bool preview, const std::string& info = "")
    {
        ExpectedPrint expected(this, [this](int kind, int key, int seq, const char* column) {
            return Fragment(kind, key, seq, column);
        });
        return "\xFF\xFE" + Le(expected.Build(rows, preview, info));
    }
};

TEST_F(PrintGeneration, HandOverFileIsWrittenByteForByte)
{
    std::vector<Row> rows = Rows();
    Load(rows);
    generator.WithoutFormatStep();
    generator.SetSearchInfoWriter([](CFile& file) { CUnicodeFileGenerator().WriteWide(file, u"<info/>\r\n"); });
    CString path;
    ASSERT_TRUE(generator.Generate(path));
    std::string print = AnsiToUtf8(path.str());
    EXPECT_EQ(ReadBytes(print), Expected(rows, false, "<info/>\r\n"));
    // The print and its side files have a folder of their own, beside the
    // call's own in the temporary folder: kept after the run.
    fs::path folder = fs::path(print).parent_path();
    EXPECT_NE(folder.string() + "/", Temp());
    EXPECT_EQ(folder.parent_path().string(), vako::TemporaryFolderBase());
    CPathManager::GetInstance()->DeleteTempFiles();
    EXPECT_TRUE(fs::exists(print));
    EXPECT_NE(AnsiOf(ReadBytes(print)).find("<xsl:template match=\"/print/dmon[3]/smon[2]/dai\">"), std::string::npos);
}

TEST_F(PrintGeneration, PreviewHasNarrowMarginsNoAnswerFieldsNoSearchInfo)
{
    std::vector<Row> rows = Rows();
    Load(rows);
    bool asked = false;
    generator.SetSearchInfoWriter([&](CFile&) { asked = true; });
    generator.carryOver = generator.format = [&](const CString&) { asked = true; return TRUE; };
    generator.SetPreviewMode(TRUE);
    CString path;
    ASSERT_TRUE(generator.Generate(path));
    EXPECT_EQ(ReadBytes(AnsiToUtf8(path.str())), Expected(rows, true));
    EXPECT_FALSE(asked);
    // A preview lives in the temporary folder and goes at the end of the run.
    EXPECT_EQ(fs::path(AnsiToUtf8(path.str())).parent_path().string() + "/", Temp());
    CPathManager::GetInstance()->DeleteTempFiles();
    EXPECT_FALSE(fs::exists(AnsiToUtf8(path.str())));
}

TEST_F(PrintGeneration, HeaderWithoutAnswerFieldSharesNothingWithItsSubQuestions)
{
    std::vector<Row> rows = Rows();
    // A last main question whose header has no answer field, with one
    // sub-question.
    rows.push_back({0, MainQuestionKey(123), 0, false});
    rows.push_back({1, rows[1].key, rows[1].seq});
    Load(rows);
    generator.WithoutFormatStep();
    CString path;
    ASSERT_TRUE(generator.Generate(path));
    std::string text = AnsiOf(ReadBytes(AnsiToUtf8(path.str())).substr(2));
    EXPECT_EQ(ReadBytes(AnsiToUtf8(path.str())), Expected(rows, false));
    // The sub-question under the header without answer field gets the
    // empty answer field, not the earlier main question's.
    size_t last = text.rfind("<dmon>");
    size_t ran = text.find("<smon>\r\n", last);
    ran = text.find("<ran>\r\n", ran);
    EXPECT_EQ(text.substr(ran, 26), "<ran>\r\n<sp></sp>\r\n</ran>\r\n");
}

TEST_F(PrintGeneration, ConversionAndHandOverRunCarryOverThenFormat)
{
    generator.Add(MainQuestionKey(11), 0, 0);
    std::vector<std::string> steps;
    generator.carryOver = [&](const CString&) { steps.push_back("carry"); return TRUE; };
    generator.format = [&](const CString&) { steps.push_back("format"); return FALSE; };
    CString path;
    EXPECT_FALSE(generator.Generate(path));
    EXPECT_EQ(steps, (std::vector<std::string>{"carry", "format"}));
    // A failed generation leaves no print file (nor its folder).
    EXPECT_FALSE(fs::exists(AnsiToUtf8(path.str())));
    EXPECT_FALSE(fs::exists(fs::path(AnsiToUtf8(path.str())).parent_path()));

    steps.clear();
    generator.carryOver = [&](const CString&) { steps.push_back("carry"); return FALSE; };
    generator.SetConversionMode(TRUE);
    EXPECT_FALSE(generator.Generate(path));
    EXPECT_EQ(steps, (std::vector<std::string>{"carry"}));
    EXPECT_FALSE(fs::exists(AnsiToUtf8(path.str())));
}

TEST_F(PrintGeneration, SideFilesAreCopiedInExtensionOrderAndWritable)
{
    std::string pictures = m_root + "/pictures/";
    for (const char* name : {"12-3-01.jpg", "12-3-02.jpg", "12-3-01.bmp", "12-3-01.png", "12-3-03.bmp",
             "12-3-02.png", "12-3-01.bin", "12-4-01.jpg"}) {
        WriteText(pictures + name, name);
        chmod((pictures + name).c_str(), 0444);
    }
    fs::remove(pictures + "12-3-02.png");
    generator.pictureFolder = pictures;
    generator.SetPreviewMode(TRUE);
    generator.CopySideFiles(12, 3, FALSE);
    EXPECT_EQ(generator.CopiedSideFiles(),
        (std::vector<std::string>{"12-3-01.bin", "12-3-01.jpg", "12-3-02.jpg", "12-3-01.bmp", "12-3-01.png"}));
    for (const std::string& name : generator.CopiedSideFiles()) {
        EXPECT_EQ(ReadBytes(Temp() + name), name);
        EXPECT_EQ(access((Temp() + name).c_str(), W_OK), 0) << name;
    }
    // A preview's copies go at the end of the run.
    CPathManager::GetInstance()->DeleteTempFiles();
    EXPECT_FALSE(fs::exists(Temp() + "12-3-01.jpg"));
}

// A bank's picture folder shared by nobody (mode 1777) whose first
// picture of a question is nobody's link to a private file of the
// teacher's: that picture is not copied (nobody chose where the link
// leads), and the question's pictures after it are copied all the same.
TEST_F(PrintGeneration, APictureThatIsAnotherUsersLinkIsPassedOverAndTheNextCopied)
{
    const std::string pictures = m_root + "/shared/", teachers = m_root + "/private/";
    // nobody reaches the shared folder, never the private one.
    fs::permissions(m_root, fs::perms(0711));
    fs::create_directories(pictures);
    fs::create_directories(teachers);
    fs::permissions(teachers, fs::perms(0700));
    WriteText(teachers + "grades.png", "the teacher's picture");
    fs::permissions(teachers + "grades.png", fs::perms(0600));
    if (!MakeOtherUsersSharedFolder(pictures) || !MakeLinkAsOtherUser(pictures, "12-3-01.png", teachers + "grades.png") ||
        !WriteFileAsOtherUser(pictures + "12-3-02.png", "nobody's picture"))
        GTEST_SKIP() << "no other user to own the bank's pictures (the test must run as root)";
    generator.pictureFolder = pictures;
    generator.SetPreviewMode(TRUE);
    generator.CopySideFiles(12, 3, FALSE);
    EXPECT_EQ(generator.CopiedSideFiles(), std::vector<std::string>{"12-3-02.png"});
    EXPECT_FALSE(fs::exists(Temp() + "12-3-01.png"));
    EXPECT_EQ(ReadBytes(Temp() + "12-3-02.png"), "nobody's picture");
    CPathManager::GetInstance()->DeleteTempFiles();
}

// The bank's pictures, installed and on the disc, are copied beside the
// handed-over print as they are.
TEST_F(PrintGeneration, HandOverCopiesTheBanksPicturesBesideThePrint)
{
    auto installed = FindQuestion(1, true);
    auto disc = FindQuestion(12, true);
    generator.Add(installed.first, 0, 0);
    generator.Add(installed.first, installed.second, 1);
    generator.Add(disc.first, disc.second, 12);
    CString path;
    ASSERT_TRUE(generator.Generate(path));
    fs::path folder = fs::path(AnsiToUtf8(path.str())).parent_path();
    const std::pair<std::pair<int, int>, std::string> pictures[] = {{installed, SampleBank() + "/IMAGE/"},
                                                                    {disc, SampleBank() + "/disc/DATA/IMAGE/"}};
    for (const auto& [question, source] : pictures) {
        const std::string name = std::to_string(question.first) + "-" + std::to_string(question.second) + "-01.bmp";
        SCOPED_TRACE(name);
        const std::string bytes = ReadBytes(source + name);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(ReadBytes((folder / name).string()), bytes);
        const std::string text = Fragment(question == disc ? 12 : 1, question.first, question.second, "MDAI");
        EXPECT_NE(text.find("<img src=\"" + name + "\""), std::string::npos) << text;
    }
    CPathManager::GetInstance()->DeleteTempFiles();
    EXPECT_TRUE(fs::exists(folder / (std::to_string(installed.first) + "-" + std::to_string(installed.second) + "-01.bmp")));
}

class NoDiscDrive : public GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        CPathManager::GetInstance()->SetCdDrive("");
    }
};

TEST_F(NoDiscDrive, DiscQuestionStopsWithTheMessage)
{
    generator.Add(MainQuestionKey(11), 0, 0);
    generator.Add(MainQuestionKey(11), 5, 12);
    CString path;
    EXPECT_FALSE(generator.Generate(path));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "CD-ROMドライブが検出できません。");
    EXPECT_TRUE(path.IsEmpty());
}

} // namespace

#include "PrintFixture.h"

namespace {

TEST_F(GeneratorTest, ReSearchPrintGoesIntoAFolderOfItsOwnAndTouchesNothingBesideThePreviousPrint)
{
    // The previous print: a question the teacher changed, showing a picture
    // of their own, beside a file named as the bank's picture of the
    // question the new print copies.
    auto question = FindQuestion(1, true);
    const std::string bankPicture =
        std::to_string(question.first) + "-" + std::to_string(question.second) + "-01.bmp";
    std::string folder = m_root + "/documents";
    fs::create_directories(folder);
    PrintExtras extras;
    extras.kim = "name";
    PrintRow changed{1, 1, question.first, question.second, 1, "", "teacher.png"};
    WritePrint(folder + "/previous.xml", MakePrint({{1, 0, question.first, 0}, changed}, extras));
    WriteText(folder + "/teacher.png", "teacher's picture");
    WriteText(folder + "/" + bankPicture, "teacher's own file");
    WriteText(folder + "/unused.png", "not referenced");
    generator.SetPreviousPrint(Utf8ToAnsi(folder + "/previous.xml").c_str());
    const std::string ids = "<MondaiID2>0,0,0,0,0,0," + std::to_string(question.first) + ",0,0\n0,0,0,0,0,0," +
                            std::to_string(question.first) + "," + std::to_string(question.second) + ",0</MondaiID2>\r\n";
    generator.SetSearchInfoWriter([ids](CFile& file) {
        CUnicodeFileGenerator().WriteWide(file, std::u16string(ids.begin(), ids.end()));
    });
    generator.Add(question.first, 0, 0);
    generator.Add(question.first, question.second, 1);
    CString path;
    ASSERT_TRUE(generator.Generate(path));
    std::string print = AnsiToUtf8(path.str());
    const fs::path own = fs::path(print).parent_path();
    EXPECT_NE(own.string(), folder);
    EXPECT_EQ(own.parent_path().string(), vako::TemporaryFolderBase());
    // The carry-over ran: the name field and the changed question came
    // along, and the picture it shows beside it.
    const std::string text = ReadAnsiText(print);
    EXPECT_NE(text.find("<kim>"), std::string::npos);
    EXPECT_NE(text.find("teacher.png"), std::string::npos);
    EXPECT_EQ(ReadBytes((own / "teacher.png").string()), "teacher's picture");
    EXPECT_FALSE(fs::exists(own / "unused.png"));
    // Nothing of the previous print's folder changed.
    EXPECT_EQ(ReadBytes(folder + "/" + bankPicture), "teacher's own file");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);

    // A previous print that cannot be read fails the generation and leaves
    // nothing behind: no print, no folder, no copied file.
    WritePrint(folder + "/previous.xml", "<print>");
    CString failed;
    EXPECT_FALSE(generator.Generate(failed));
    EXPECT_FALSE(fs::exists(fs::path(AnsiToUtf8(failed.str())).parent_path()));
    EXPECT_TRUE(fs::exists(print));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);
}

} // namespace
