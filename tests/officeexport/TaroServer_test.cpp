// The Ichitaro server's page model and the OpenDocument text it saves,
// driven through the library's calls.
#include "ExportWorksheet.h"
#include "LibreOfficeConversion.h"

#include "officeexport/TaroAutomation.h"
#include "officeexport/servers/taro/TaroServer.h"
#include "platform/CodePage.h"
#include "platform/PictureCodec.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtPictureCodec.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const VARIANT kMissing = VariantMissing();
VARIANT L(LONG value) { return VariantLong(value); }


LONG Long(const VARIANT& value)
{
    LONG out = -1;
    VariantToLong(value, out);
    return out;
}

class TaroServerTest : public ::testing::Test {
protected:
    TaroServerTest() : m_application(taroserver::CreateTaroApplication()), m_library(m_application.GetTaroLibrary())
    {
        m_library.NewDocument();
    }
    std::string Save(const char* name)
    {
        const std::string path = m_folder.FileUtf8(name);
        m_library.SaveDocument(VariantString(Utf8ToUtf16(path)));
        return path;
    }
    void Position(LONG page, LONG line, LONG column)
    {
        EXPECT_EQ(Long(m_library.GetPage()), page);
        EXPECT_EQ(Long(m_library.GetRow()), line);
        EXPECT_EQ(Long(m_library.GetColumn()), column);
    }

    vako::CPrivateTempFolder m_folder;
    CTaroApplication m_application;
    CTaroLibrary m_library;
};

TEST_F(TaroServerTest, TheCursorCountsHalfWidthColumnsLinesAndPages)
{
    m_library.Insert(VariantString(u"ab漢"));
    Position(1, 1, 5);
    m_library.CursorLeft(L(1));
    Position(1, 1, 3);
    m_library.InsertReturn(L(2), L(1));
    Position(1, 3, 1);
    m_library.InsertPage(L(1));
    Position(2, 1, 1);
    // A jump past the end makes the lines it needs.
    m_library.Jump(L(3), L(5), L(7));
    Position(3, 5, 7);
    EXPECT_EQ(Long(m_library.GetLineType()), 1);
}

TEST_F(TaroServerTest, PageStyleVerticalWritingAndPaperReachTheDocument)
{
    struct Case {
        LONG direction;
        const char16_t* paper;
        const char* size;
        const char* mode;
    };
    const Case cases[] = {
        {1, u"A4 単票・縦方向", "fo:page-width=\"210.000mm\" fo:page-height=\"297.000mm\"", "lr-tb"},
        // A vertical worksheet's page lies as its name says, as the editor
        // shows it.
        {2, u"A4 単票・横方向", "fo:page-width=\"297.000mm\" fo:page-height=\"210.000mm\"", "tb-rl"},
        {1, u"B5 単票・横方向", "fo:page-width=\"257.000mm\" fo:page-height=\"182.000mm\"", "lr-tb"},
    };
    for (const Case& c : cases) {
        m_library.NewDocument();
        m_library.DocumentStyleLayout(L(40), L(36), VariantDouble(0.5), VariantDouble(3), L(1), L(c.direction), L(0));
        m_library.DocumentStylePaper(VariantString(c.paper));
        m_library.DocumentStyleMargin(L(15), L(16), L(17), L(18), L(1));
        m_library.Columns(L(2));
        const std::string styles = ReadPackageEntry(Save("style.odt"), "styles.xml");
        EXPECT_NE(styles.find(c.size), std::string::npos) << styles;
        EXPECT_NE(styles.find(std::string("style:writing-mode=\"") + c.mode), std::string::npos);
        EXPECT_NE(styles.find("fo:margin-top=\"15mm\" fo:margin-bottom=\"16mm\" fo:margin-left=\"17mm\""),
                  std::string::npos);
        EXPECT_NE(styles.find("fo:column-count=\"2\""), std::string::npos);
        // The grid of lines and characters, kept switched off so that the
        // pages break as the lines come.
        EXPECT_NE(styles.find("style:layout-grid-mode=\"none\" style:layout-grid-lines=\"36\" "
                              "style:layout-grid-base-height=\"10.500pt\" style:layout-grid-ruby-height=\"3.000pt\" "
                              "style:layout-grid-base-width=\"11.000pt\""),
                  std::string::npos)
            << styles;
        // Japanese text is marked Japanese, in the Asian slot.
        EXPECT_NE(styles.find("style:language-asian=\"ja\" style:country-asian=\"JP\""), std::string::npos)
            << styles;
    }
}

TEST_F(TaroServerTest, TheDocumentStyleGivesFontsAndPageNumbers)
{
    m_library.DocumentStyleFont(VariantString(u"ＭＳ ゴシック"), VariantString(u"標準"), VariantString(u"Arial"),
                                VariantString(u"標準"), L(11), VariantDouble(12), L(3), L(100), L(100));
    m_library.DocumentStyleMargin(L(20), L(20), L(20), L(20), L(1));
    m_library.DocumentStylePage(L(0), L(0), L(1), VariantString(u"- ? -"), L(0), L(0), L(1), kMissing, kMissing,
                                kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing,
                                kMissing);
    m_library.SetDocumentStyle();
    m_library.Insert(VariantString(u"a"));
    const std::string styles = ReadPackageEntry(Save("style.odt"), "styles.xml");
    EXPECT_NE(styles.find(AnsiToUtf8("style:font-family-asian=\"'ＭＳ ゴシック'\"")), std::string::npos) << styles;
    EXPECT_NE(styles.find("fo:font-family=\"'Arial'\""), std::string::npos);
    EXPECT_NE(styles.find("fo:font-size=\"12.000pt\""), std::string::npos);
    // "- ? -" with the page's number in the footer, in the bottom margin.
    EXPECT_NE(styles.find("- <text:page-number text:select-page=\"current\"/> -"), std::string::npos) << styles;
    EXPECT_NE(styles.find("fo:margin-bottom=\"10.000mm\""), std::string::npos);
    EXPECT_NE(styles.find("fo:min-height=\"10.000mm\""), std::string::npos);
}

// A reader without the worksheet's Windows faces picks a face of the kind
// each declaration gives: Mincho is serif ("roman"), Gothic sans or fixed.
// The styles name the faces by their declarations.
TEST_F(TaroServerTest, EveryFaceIsDeclaredWithItsKindAndOtherName)
{
    m_library.DocumentStyleFont(VariantString(u"ＭＳ Ｐ明朝"), VariantString(u"標準"), VariantString(u"Century"),
                                VariantString(u"標準"), L(11), VariantDouble(10.5), L(3), L(100), L(100));
    m_library.SetDocumentStyle();
    m_library.InputFont(VariantString(u"ＭＳ ゴシック"), kMissing);
    m_library.Insert(VariantString(u"字"));
    m_library.InputFont(VariantString(u"ＭＳ 明朝"), kMissing);
    m_library.Insert(VariantString(u"字"));
    const std::string path = Save("faces.odt");
    const std::string content = ReadPackageEntry(path, "content.xml");
    const std::string styles = ReadPackageEntry(path, "styles.xml");
    const std::string gothic = AnsiToUtf8("<style:font-face style:name=\"ＭＳ ゴシック\" "
                                          "svg:font-family=\"'ＭＳ ゴシック', 'MS Gothic'\" "
                                          "style:font-family-generic=\"modern\" style:font-pitch=\"fixed\"/>");
    EXPECT_NE(content.find(gothic), std::string::npos) << content;
    EXPECT_NE(content.find(AnsiToUtf8("style:font-name=\"ＭＳ ゴシック\" style:font-name-asian=\"ＭＳ ゴシック\"")),
              std::string::npos);
    // Asked for a fixed pitch, LibreOffice takes a monospace face, a
    // Gothic for Japanese: the fixed-pitch Mincho is declared serif alone.
    EXPECT_NE(content.find(AnsiToUtf8("<style:font-face style:name=\"ＭＳ 明朝\" "
                                      "svg:font-family=\"'ＭＳ 明朝', 'MS Mincho'\" "
                                      "style:font-family-generic=\"roman\"/>")),
              std::string::npos)
        << content;
    const std::string mincho = AnsiToUtf8("<style:font-face style:name=\"ＭＳ Ｐ明朝\" "
                                          "svg:font-family=\"'ＭＳ Ｐ明朝', 'MS PMincho'\" "
                                          "style:font-family-generic=\"roman\" style:font-pitch=\"variable\"/>");
    EXPECT_NE(styles.find(mincho), std::string::npos) << styles;
    EXPECT_NE(styles.find("<style:font-face style:name=\"Century\" svg:font-family=\"'Century'\" "
                          "style:font-family-generic=\"roman\" style:font-pitch=\"variable\"/>"),
              std::string::npos);
    EXPECT_NE(styles.find(AnsiToUtf8("style:font-name=\"Century\" style:font-name-asian=\"ＭＳ Ｐ明朝\"")),
              std::string::npos);
}

// What a reader without the Windows faces makes of the declarations on a
// machine with the suite installed: LibreOffice shows each Mincho face's
// text in the IPA face the print draws it in (declared with its fixed
// pitch, the text came out in a monospace Gothic).
TEST_F(TaroServerTest, LibreOfficeShowsMinchoTextInAMinchoFace)
{
    m_library.InputFont(VariantString(u"ＭＳ 明朝"), kMissing);
    m_library.Insert(VariantString(u"明朝の文字で書いた問題文"));
    m_library.InputFont(VariantString(u"ＭＳ Ｐ明朝"), kMissing);
    m_library.Insert(VariantString(u"プロポーショナルの明朝で書いた問題文"));
    const std::optional<std::string> fonts = FacesLibreOfficeEmbeds(m_folder.PathUtf8(), Save("mincho.odt"));
    if (!fonts)
        GTEST_SKIP() << "LibreOffice or pdffonts is not installed";
    EXPECT_NE(fonts->find("IPAMincho"), std::string::npos) << *fonts;
    EXPECT_NE(fonts->find("IPAPMincho"), std::string::npos) << *fonts;
    EXPECT_EQ(fonts->find("Gothic"), std::string::npos) << *fonts;
}

// The course bank's English face, which LibreOffice took for a sans-serif
// face, in the serif face the editor draws it in.
TEST_F(TaroServerTest, LibreOfficeShowsCenturyTextInTheEditorsSerifFace)
{
    m_library.InputFont(VariantString(u"Century"), kMissing);
    m_library.Insert(VariantString(u"I study English every morning."));
    const std::optional<std::string> fonts = FacesLibreOfficeEmbeds(m_folder.PathUtf8(), Save("century.odt"));
    if (!fonts)
        GTEST_SKIP() << "LibreOffice or pdffonts is not installed";
    EXPECT_NE(fonts->find("LiberationSerif"), std::string::npos) << *fonts;
    EXPECT_EQ(fonts->find("Sans"), std::string::npos) << *fonts;
}

TEST_F(TaroServerTest, RunsAlignmentRubyAndBoxedTextAreSaved)
{
    m_library.InputBold(L(1));
    m_library.InputDecoration(VariantString(u"R255G0B0"), kMissing, L(1), L(0), kMissing, L(0), kMissing);
    m_library.Insert(VariantString(u"Red"));
    m_library.FormatCenter(kMissing);
    m_library.InputBold(L(0));
    m_library.InputDecoration(VariantString(u"R0G0B0"), kMissing, L(0), L(0), kMissing, L(0), kMissing);
    m_library.Insert(VariantString(u"漢字"));
    m_library.CursorLeft(L(2));
    m_library.SelectRangeStart(L(1));
    m_library.CursorRight(L(2));
    m_library.Ruby(L(1), VariantString(u"かんじ"), L(1), kMissing, kMissing, kMissing, kMissing, kMissing, kMissing,
                   L(1));
    m_library.CancelSelectRange();
    const std::string content = ReadPackageEntry(Save("runs.odt"), "content.xml");
    EXPECT_NE(content.find("fo:text-align=\"center\""), std::string::npos);
    EXPECT_NE(content.find("fo:font-weight=\"bold\""), std::string::npos);
    EXPECT_NE(content.find("fo:color=\"#ff0000\""), std::string::npos);
    EXPECT_NE(content.find(">Red<"), std::string::npos);
    EXPECT_NE(content.find(AnsiToUtf8("<text:ruby-base>漢字</text:ruby-base><text:ruby-text>かんじ</text:ruby-text>")),
              std::string::npos)
        << content;
}

TEST_F(TaroServerTest, RaisedAndLoweredTextKeepsItsPosition)
{
    // The 11th attribute argument places the selection: 2 raised, 1 lowered, 0 back on the line.
    auto position = [this](const char16_t* text, LONG value) {
        m_library.Insert(VariantString(text));
        m_library.CursorLeft(L(1));
        m_library.SelectRangeStart(L(1));
        m_library.CursorRight(L(1));
        const VARIANT& m = kMissing;
        m_library.CharacterAttribute(m, m, m, m, m, m, m, m, m, m, L(value), m, m, m, m, m, m, m, m, m, m, m, m, m, m,
                                     m, m);
        m_library.CancelSelectRange();
    };
    m_library.Insert(VariantString(u"x"));
    position(u"2", 2);
    position(u"n", 1);
    position(u"z", 0);
    const std::string content = ReadPackageEntry(Save("shift.odt"), "content.xml");
    // The style that carries a position, and the text written in it.
    auto styledText = [&content](const std::string& position) {
        const size_t at = content.find("style:text-position=\"" + position + "\"");
        if (at == std::string::npos)
            return std::string();
        const size_t name = content.rfind("style:name=\"", at);
        const std::string style = content.substr(name + 12, content.find('"', name + 12) - name - 12);
        const std::string span = "text:style-name=\"" + style + "\">";
        const size_t text = content.find(span);
        return text == std::string::npos ? std::string() : content.substr(text + span.size(), 1);
    };
    EXPECT_EQ(styledText("super"), "2") << content;
    EXPECT_EQ(styledText("sub"), "n") << content;
    EXPECT_EQ(content.find("text-position=\"0"), std::string::npos);
    EXPECT_NE(content.find(">z<"), std::string::npos);
}

TEST_F(TaroServerTest, RuledBoxesBecomeATableWithTheTextTypedInThem)
{
    m_library.Insert(VariantString(u"before"));
    m_library.InsertReturn(L(3), L(1));
    // Two boxes side by side, one line high, from line 2 column 1.
    m_library.KeisenMode(L(2), L(2), L(3));
    m_library.Jump(L(1), L(2), L(1));
    m_library.KeisenStart();
    m_library.Jump(L(1), L(3), L(4));
    m_library.KeisenEnd();
    m_library.Keisen(L(1), L(1), VariantString(u"R0G0B0"));
    m_library.Jump(L(1), L(2), L(4));
    m_library.KeisenStart();
    m_library.Jump(L(1), L(3), L(7));
    m_library.KeisenEnd();
    m_library.Keisen(L(1), L(1), VariantString(u"R0G0B0"));
    m_library.CancelMode();
    m_library.Jump(L(1), L(3), L(2));
    EXPECT_EQ(Long(m_library.GetLineType()), 2);
    m_library.Insert(VariantString(u"x"));
    m_library.Jump(L(1), L(3), L(2));
    m_library.RightCell(L(1));
    Position(1, 3, 5);
    m_library.Insert(VariantString(u"y"));
    m_library.Jump(L(1), L(4), L(1));
    EXPECT_EQ(Long(m_library.GetLineType()), 1);
    m_library.Insert(VariantString(u"after"));
    const std::string content = ReadPackageEntry(Save("table.odt"), "content.xml");
    const size_t before = content.find(">before<");
    const size_t x = content.find(">x<");
    const size_t y = content.find(">y<");
    const size_t after = content.find(">after<");
    const size_t table = content.find("<table:table ");
    ASSERT_NE(table, std::string::npos) << content;
    EXPECT_LT(before, table);
    EXPECT_LT(table, x);
    EXPECT_LT(x, y);
    EXPECT_LT(y, after);
    EXPECT_NE(after, std::string::npos);
}

TEST_F(TaroServerTest, AFailedSaveIsReportedWithItsReason)
{
    m_library.Insert(VariantString(u"a"));
    const std::string path = m_folder.FileUtf8("missing/out.odt");
    try {
        m_library.SaveDocument(VariantString(Utf8ToUtf16(path)));
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const COleDispatchException& e) {
        // The reason follows the message, as the Word server gives it: the
        // place's trouble and what to try, then the file.
        const std::string description = AnsiToUtf8(e.m_strDescription.str());
        EXPECT_EQ(description.rfind(AnsiToUtf8("文書を保存できません。保存先のフォルダーが見つかりません。"), 0), 0u)
            << description;
        EXPECT_NE(description.find(path), std::string::npos) << description;
    }
}

TEST_F(TaroServerTest, DecorationCodesAreDrawnAsTheirLines)
{
    // The writer's codes: 4 the editor's dotted and dashed lines, 8
    // dot-dash, 10 dot-dot-dash, 12 wave; odd codes above 1 are heavy.
    struct Code {
        LONG code;
        const char* style;
        const char* width;
    };
    const Code codes[] = {{1, "solid", "auto"},        {2, "solid", "bold"},         {4, "dash", "auto"},
                          {5, "dash", "bold"},         {8, "dot-dash", "auto"},      {9, "dot-dash", "bold"},
                          {10, "dot-dot-dash", "auto"}, {11, "dot-dot-dash", "bold"}, {12, "wave", "auto"},
                          {13, "wave", "bold"}};
    for (const Code& c : codes) {
        m_library.NewDocument();
        m_library.InputDecoration(VariantString(u"R0G0B0"), kMissing, L(c.code), L(0), kMissing, L(0), kMissing);
        m_library.Insert(VariantString(u"x"));
        const std::string content = ReadPackageEntry(Save("line.odt"), "content.xml");
        EXPECT_NE(content.find(std::string("style:text-underline-style=\"") + c.style +
                               "\" style:text-underline-width=\"" + c.width + "\""),
                  std::string::npos)
            << c.code << "\n" << content;
    }
}

TEST_F(TaroServerTest, APictureKeepsAZoomPastTenTimes)
{
    vako::qt::InstallPictureCodec();
    // A 4 x 3 pixel source shown 30 x 20 mm: about 1880 and 1670 per cent.
    const std::vector<BYTE> dib = MakeGreyDib(4, 3, 0x40);
    const std::string picture = m_folder.FileUtf8("small.png");
    ASSERT_TRUE(GetPictureCodec().Save(picture, dib.data(), dib.size(), PictureFormat::Png, 24));
    const LONG frame = Long(m_library.InsertPicture(VariantString(Utf8ToUtf16(picture)), L(0), L(1), L(1), L(3), L(0),
                                                   L(0), L(1)));
    ASSERT_EQ(frame, 1);
    m_library.SelectFrameID(L(frame));
    m_library.ZoomFrame(L(1889), L(1674), L(0));
    const std::string content = ReadPackageEntry(Save("zoom.odt"), "content.xml");
    // 4 px at 96 per inch is 3 pt; 3 px 2.25 pt.
    EXPECT_NE(content.find("svg:width=\"56.670pt\" svg:height=\"37.665pt\""), std::string::npos) << content;
}

} // namespace

namespace {

// A line's indent and the first line's start from it, in whole
// millimetres; a first line never starts left of the margin.
TEST_F(TaroServerTest, IndentsGiveTheLineItsMarginAndFirstLine)
{
    m_library.Indent(L(1), L(9), L(0), L(-9), L(0), L(1));
    m_library.Insert(VariantString(u"(1) hangs"));
    m_library.InsertReturn(L(1), L(1));
    m_library.Indent(L(1), L(9), L(0), L(-5), L(0), L(1));
    m_library.Insert(VariantString(u"answer field"));
    m_library.InsertReturn(L(1), L(1));
    m_library.Indent(L(1), L(3), L(0), L(-8), L(0), L(1));
    m_library.Insert(VariantString(u"clamped"));
    const std::string content = ReadPackageEntry(Save("indents.odt"), "content.xml");
    EXPECT_NE(content.find("fo:margin-left=\"9mm\" fo:text-indent=\"-9mm\""), std::string::npos) << content;
    EXPECT_NE(content.find("fo:margin-left=\"9mm\" fo:text-indent=\"-5mm\""), std::string::npos) << content;
    EXPECT_NE(content.find("fo:margin-left=\"3mm\" fo:text-indent=\"-3mm\""), std::string::npos) << content;
}

} // namespace
