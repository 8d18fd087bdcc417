#include "PrintFixture.h"
#include "SearchTestSupport.h"

#include "platform/CodePage.h"
#include "search/printgen/QvpReflector.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class Reflection : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        std::string path = m_folder.Path() + "/" + name;
        WritePrint(path, text);
        return path;
    }
    IXMLDOMDocumentPtr Load(const std::string& path)
    {
        IXMLDOMDocumentPtr document;
        EXPECT_TRUE(LoadPrintDocument(document, path.c_str()));
        return document;
    }
    static std::string Text(const IXMLDOMDocumentPtr& document, const char16_t* xpath)
    {
        IXMLDOMNodePtr node = document.selectSingleNode(xpath);
        return node ? Utf16ToUtf8(node.text()) : "<none>";
    }
    TempFolder m_folder;
};

TEST(MondaiIdAnalyser, NineNumbersMakeARecord)
{
    QvpMondaiIdTagAnalizer analyser;
    ASSERT_TRUE(analyser.Parse(u"1,2,3,4,5,6,101,7,1\n0,0,0,0,0,0,102,0,2,55,66"));
    ASSERT_EQ(analyser.GetCount(), 2);
    EXPECT_EQ(analyser.Records()[0].codes[2], 3);
    EXPECT_EQ(analyser.Records()[0].key, 101);
    EXPECT_EQ(analyser.Records()[0].seq, 7);
    EXPECT_EQ(analyser.Records()[0].flag, 1);
    EXPECT_EQ(analyser.Records()[1].flag, 0);  // 2 is not "changed"
    EXPECT_FALSE(analyser.Parse(u""));
    EXPECT_EQ(analyser.GetCount(), 0);
    // Overlong digit runs are dropped, not overflowed.
    ASSERT_TRUE(analyser.Parse(u"99999999999999999999999999999999999 1 2 3 4 5 6 7 8 9"));
    EXPECT_EQ(analyser.GetCount(), 1);
    EXPECT_EQ(analyser.Records()[0].codes[0], 1);
}

TEST_F(Reflection, NoPreviousPrintLeavesTheNewFileAlone)
{
    std::string fresh = Write("new.xml", MakePrint({{1, 0, 101, 0}}));
    QvpReflector reflector;
    EXPECT_EQ(reflector.Reflect("", fresh.c_str()), 1);
    EXPECT_EQ(reflector.Reflect(nullptr, fresh.c_str()), 1);
    EXPECT_EQ(ReadAnsiText(fresh), MakePrint({{1, 0, 101, 0}}));
}

TEST_F(Reflection, ChangedQuestionMovesToItsNewPlaceAndKeepsTheNewPaths)
{
    std::string previous = Write("previous.xml",
        MakePrint({{1, 0, 101, 0}, {1, 1, 101, 5, 1, "edited"}, {2, 0, 102, 0}}));
    // The new print holds question 101-5 as the second main question's sub.
    std::string fresh =
        Write("new.xml", MakePrint({{1, 0, 103, 0}, {2, 0, 101, 0}, {2, 1, 101, 9}, {2, 2, 101, 5}}));
    QvpReflector reflector;
    ASSERT_EQ(reflector.Reflect(previous.c_str(), fresh.c_str()), 1);
    IXMLDOMDocumentPtr document = Load(fresh);
    EXPECT_EQ(Text(document, u"/print/dmon[2]/smon[2]/dai"), "edited-dai");
    EXPECT_EQ(Text(document, u"/print/dmon[2]/smon[1]/dai"), "Q101-9-dai");
    // The template keeps its new match and takes the previous content.
    IXMLDOMNodePtr style = document.selectSingleNode(u"//xsl:template[@match='/print/dmon[2]/smon[2]/kai']");
    ASSERT_TRUE(style);
    EXPECT_EQ(Utf16ToUtf8(style.xml()).find("/print/dmon[1]"), std::string::npos);
    EXPECT_EQ(document.selectNodes(u"//xsl:template[@match='/print/dmon[1]/smon[1]/dai']").length(), 0);
}

TEST_F(Reflection, NameFieldIsCarriedInFourSteps)
{
    PrintExtras extras;
    extras.kim = "name";
    extras.gai = {"2:section two"};
    std::string previous = Write("previous.xml", MakePrint({{1, 0, 101, 0}, {2, 0, 102, 0}}, extras));
    std::string fresh = Write("new.xml", MakePrint({{1, 0, 101, 0}, {2, 0, 104, 0}}));
    QvpReflector reflector;
    ASSERT_EQ(reflector.Reflect(previous.c_str(), fresh.c_str()), 1);
    IXMLDOMDocumentPtr document = Load(fresh);
    IXMLDOMNodePtr kim = document.selectSingleNode(u"/print/kim");
    ASSERT_TRUE(kim);
    // Before the first dmon, then the gai data.
    EXPECT_EQ(Utf16ToUtf8(kim.nextSibling().nodeName()), "gai");
    EXPECT_EQ(Utf16ToUtf8(kim.nextSibling().nextSibling().nodeName()), "dmon");
    IXMLDOMNodePtr root = document.selectSingleNode(u"//xsl:template[@match='/']");
    EXPECT_EQ(Utf16ToUtf8(*root.nextSibling().getAttribute(u"match")), "/print/kim");
    EXPECT_TRUE(document.selectSingleNode(
        u"//fo:static-content[@flow-name='kimei-region']/xsl:apply-templates[@select='/print/kim']"));
    EXPECT_EQ(Utf16ToUtf8(*document.selectSingleNode(u"//fo:single-page-master-reference")
                               .getAttribute(u"master-reference")),
        "KimeiBodyPage");
    // The gai template and call land before the second main question's.
    IXMLDOMNodePtr call = document.selectSingleNode(u"//fo:flow/xsl:apply-templates[@select='/print/gai[2]']");
    ASSERT_TRUE(call);
    EXPECT_EQ(Utf16ToUtf8(*call.nextSibling().getAttribute(u"select")), "/print/dmon[2]/mon/dai");
    EXPECT_TRUE(document.selectSingleNode(u"//xsl:template[@match='/print/gai[2]']"));
}

TEST_F(Reflection, FailuresLeaveTheNewFileAsWritten)
{
    std::string fresh = Write("new.xml", MakePrint({{1, 0, 101, 0}}));
    std::string noIds = MakePrint({{1, 0, 101, 0, 1}});
    noIds.replace(noIds.find("<MondaiID2>"), 11, "<Other>").replace(noIds.find("</MondaiID2>"), 12, "</Other>");
    std::string badPath = MakePrint({{1, 0, 101, 0, 1}});
    badPath.replace(badPath.find("match=\"/print/dmon[1]/mon/dai\""), 30, "match=\"/print/dmon[1]/xx/dai\"");
    for (const std::string& text : {std::string("<print><broken"), noIds, badPath}) {
        std::string previous = Write("previous.xml", text);
        QvpReflector reflector;
        EXPECT_EQ(reflector.Reflect(previous.c_str(), fresh.c_str()), 0);
        EXPECT_EQ(ReadAnsiText(fresh), MakePrint({{1, 0, 101, 0}}));
    }
}

TEST_F(Reflection, EraserDeletesOnlyCopiedBareNamesNoLongerReferenced)
{
    // The generator copied 101-5-01.jpg for question 101-5, which the user's
    // version replaces; the user's version references its own picture.
    fs::create_directories(m_folder.Path() + "/sub");
    std::string previous = Write("sub/previous.xml",
        MakePrint({{1, 0, 101, 0, 1}, {1, 1, 101, 5, 1, "edited", "mine.png"}}));
    std::string freshText = MakePrint({{1, 0, 101, 0, 0, "", "../outside.jpg"}, {1, 1, 101, 5, 0, "", "101-5-01.jpg"}});
    std::string fresh = Write("sub/new.xml", freshText);
    for (const char* name : {"sub/101-5-01.jpg", "sub/mine.png", "outside.jpg"})
        WriteText(m_folder.Path() + "/" + name, "x");
    QvpReflector reflector;
    reflector.Eraser().SetCopiedFiles({"101-5-01.jpg", "../outside.jpg", "mine.png"});
    // The header's user version no longer references ../outside.jpg, but a
    // name with a separator is never deleted.
    std::string text = ReadAnsiText(previous);
    testing::internal::CaptureStdout();
    ASSERT_EQ(reflector.Reflect(previous.c_str(), fresh.c_str()), 1);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fs::exists(m_folder.Path() + "/sub/101-5-01.jpg"));
    EXPECT_TRUE(fs::exists(m_folder.Path() + "/sub/mine.png"));
    EXPECT_TRUE(fs::exists(m_folder.Path() + "/outside.jpg"));
    EXPECT_EQ(printed, "Erase file : " + m_folder.Path() + "/sub/101-5-01.jpg\n");
    EXPECT_FALSE(QvpForeignFileEraser::IsBareName("..\\..\\x"));
    EXPECT_FALSE(QvpForeignFileEraser::IsBareName(".."));
    EXPECT_FALSE(QvpForeignFileEraser::IsBareName("c:x"));
    EXPECT_TRUE(QvpForeignFileEraser::IsBareName("12-3-01.jpg"));
}

TEST_F(Reflection, NothingToCarrySavesTheSameContent)
{
    std::string previous = Write("previous.xml", MakePrint({{1, 0, 101, 0}}));
    std::string fresh = Write("new.xml", MakePrint({{1, 0, 101, 0}, {1, 1, 101, 2, 0, "", "101-2-01.jpg"}}));
    WriteText(m_folder.Path() + "/101-2-01.jpg", "x");
    QvpReflector reflector;
    reflector.Eraser().SetCopiedFiles({"101-2-01.jpg"});
    ASSERT_EQ(reflector.Reflect(previous.c_str(), fresh.c_str()), 1);
    EXPECT_TRUE(fs::exists(m_folder.Path() + "/101-2-01.jpg"));
    EXPECT_EQ(Text(Load(fresh), u"/print/dmon[1]/smon[1]/dai"), "Q101-2-dai");
}

} // namespace
