// The Word server driven through the wrappers as the export drives it; the
// saved .docx is opened and its document part read back.
#include "LibreOfficeConversion.h"
#include "officeexport/WordAutomation.h"
#include "officeexport/servers/word/WordServer.h"

#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/Clipboard.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <fstream>
#include <memory>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace word_server_tests {

namespace {

const VARIANT kMissing = VariantMissing();

// The entry of a zip archive; empty when it is not there.
std::string ZipEntry(const std::string& archivePath, const char* name)
{
    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return std::string();
    std::string out;
    zip_stat_t info;
    if (zip_stat(archive, name, 0, &info) == 0) {
        zip_file_t* file = zip_fopen(archive, name, 0);
        out.resize(info.size);
        if (file && zip_fread(file, out.data(), info.size) != static_cast<zip_int64_t>(info.size))
            out.clear();
        if (file)
            zip_fclose(file);
    }
    zip_close(archive);
    return out;
}

class WordServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::InstallPictureCodec();
        m_application.AttachDispatch(wordserver::CreateWordApplication());
        CWordDocuments documents(m_application.GetDocuments());
        m_document.AttachDispatch(documents.Add(kMissing, kMissing));
        CWordWindow window(m_document.GetActiveWindow());
        CWordPane pane(window.GetActivePane());
        m_selection.AttachDispatch(pane.GetSelection());
    }

    // Saves and loads word/document.xml with the w prefix declared.
    IXMLDOMDocumentPtr Save()
    {
        m_document.SaveAs(VariantString(Utf8ToUtf16(m_path)), kMissing, kMissing, kMissing, kMissing, kMissing,
                          kMissing, kMissing, kMissing, kMissing, kMissing);
        const std::string xml = ZipEntry(m_path, "word/document.xml");
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        EXPECT_TRUE(document.loadXML(Utf8ToUtf16(xml))) << xml.substr(0, 200);
        document.setProperty(u"SelectionNamespaces",
                             u"xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
                             u"xmlns:wp='http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing'");
        return document;
    }
    static std::u16string Value(const IXMLDOMDocumentPtr& document, const char16_t* path)
    {
        const IXMLDOMNodePtr node = document.selectSingleNode(path);
        return node ? node.text() : u"<none>";
    }
    // The texts of the body's paragraphs (outside tables), one per line.
    static std::u16string Paragraphs(const IXMLDOMDocumentPtr& document)
    {
        std::u16string out;
        const IXMLDOMNodeListPtr paragraphs = document.selectNodes(u"/w:document/w:body/w:p");
        for (LONG i = 0; i < paragraphs.length(); ++i)
            out += paragraphs.item(i).text() + u"|";
        return out;
    }
    CWordFont Font() { return CWordFont(m_selection.GetFont()); }
    CWordParagraphFormat Paragraph() { return CWordParagraphFormat(m_selection.GetParagraphFormat()); }

    vako::CPrivateTempFolder m_folder;
    std::string m_path = m_folder.FileUtf8("out.docx");
    CWordApplication m_application;
    CWordDocument m_document;
    CWordSelection m_selection;
};

TEST_F(WordServerTest, PageSetupBecomesTheSection)
{
    CWordPageSetup setup(m_document.GetPageSetup());
    setup.SetPageWidth(21000 * 72.0f / 2540);
    setup.SetPageHeight(29700 * 72.0f / 2540);
    setup.SetTopMargin(2000 * 72.0f / 2540);
    setup.SetLeftMargin(1500 * 72.0f / 2540);
    setup.SetGutter(0);
    setup.PutDispid83(0);
    CWordTextColumns(setup.GetTextColumns()).SetCount(2);
    CWordLineNumbering(setup.GetLineNumbering()).SetActive(0);
    m_selection.SetOrientation(1);
    m_selection.TypeText(u"縦");
    const IXMLDOMDocumentPtr document = Save();
    const IXMLDOMNodePtr size = document.selectSingleNode(u"//w:sectPr/w:pgSz");
    ASSERT_TRUE(size);
    // In vertical writing the page given as for horizontal text is turned,
    // as the editor shows it.
    EXPECT_EQ(size.getAttribute(u"w:w"), u"16838");
    EXPECT_EQ(size.getAttribute(u"w:h"), u"11906");
    EXPECT_EQ(size.getAttribute(u"w:orient"), u"landscape");
    const IXMLDOMNodePtr margins = document.selectSingleNode(u"//w:sectPr/w:pgMar");
    EXPECT_EQ(margins.getAttribute(u"w:top"), u"1134");
    EXPECT_EQ(margins.getAttribute(u"w:left"), u"850");
    EXPECT_EQ(document.selectSingleNode(u"//w:sectPr/w:cols").getAttribute(u"w:num"), u"2");
    EXPECT_EQ(document.selectSingleNode(u"//w:sectPr/w:textDirection").getAttribute(u"w:val"), u"tbRl");
}

TEST_F(WordServerTest, FontCallsOnTheInsertionPointFormatTheNextText)
{
    CWordFont font = Font();
    font.SetName("ＭＳ ゴシック");
    font.SetSize(12);
    font.SetBold(1);
    font.SetColorIndex(6);
    font.SetUnderline(6);
    m_selection.TypeText(u"赤");
    font.SetBold(0);
    font.SetSubscript(1);
    m_selection.TypeText(u"n");
    CWordBorder(CWordBorders(font.GetBorders()).Item(1)).SetLineStyle(1);
    font.SetSubscript(0);
    m_selection.TypeText(u"枠");
    const IXMLDOMDocumentPtr document = Save();
    const IXMLDOMNodeListPtr runs = document.selectNodes(u"//w:r");
    ASSERT_EQ(runs.length(), 3);
    EXPECT_EQ(Value(document, u"(//w:r)[1]/w:t"), u"赤");
    EXPECT_EQ(runs.item(0).selectSingleNode(u"w:rPr/w:rFonts").getAttribute(u"w:eastAsia"), u"ＭＳ ゴシック");
    EXPECT_TRUE(runs.item(0).selectSingleNode(u"w:rPr/w:b"));
    EXPECT_EQ(runs.item(0).selectSingleNode(u"w:rPr/w:color").getAttribute(u"w:val"), u"FF0000");
    EXPECT_EQ(runs.item(0).selectSingleNode(u"w:rPr/w:u").getAttribute(u"w:val"), u"thick");
    EXPECT_EQ(runs.item(0).selectSingleNode(u"w:rPr/w:sz").getAttribute(u"w:val"), u"24");
    EXPECT_FALSE(runs.item(1).selectSingleNode(u"w:rPr/w:b"));
    EXPECT_EQ(runs.item(1).selectSingleNode(u"w:rPr/w:vertAlign").getAttribute(u"w:val"), u"subscript");
    EXPECT_TRUE(runs.item(2).selectSingleNode(u"w:rPr/w:bdr"));
    EXPECT_FALSE(runs.item(2).selectSingleNode(u"w:rPr/w:vertAlign"));
}

// A reader without the worksheet's Windows faces picks a face of the kind
// the font table gives: Mincho is serif ("roman"), Gothic sans or fixed.
TEST_F(WordServerTest, TheFontTableGivesEachFaceItsKindAndOtherName)
{
    for (const char* face : {"ＭＳ Ｐ明朝", "ＭＳ ゴシック", "Arial", "Korvane Gaiji"}) {
        Font().SetName(face);
        m_selection.TypeText(u"字");
    }
    Save();
    const std::string table = ZipEntry(m_path, "word/fontTable.xml");
    IXMLDOMDocumentPtr fonts = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(fonts.loadXML(Utf8ToUtf16(table))) << table;
    fonts.setProperty(u"SelectionNamespaces", u"xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'");
    struct Case {
        const char16_t* face;
        const char16_t* altName; // nullptr: none
        const char16_t* charset;
        const char16_t* family;
        const char16_t* pitch;
    } cases[] = {
        {u"ＭＳ 明朝", u"MS Mincho", u"80", u"roman", u"fixed"}, // the document's default face
        {u"Century", nullptr, u"00", u"roman", u"variable"},
        {u"ＭＳ Ｐ明朝", u"MS PMincho", u"80", u"roman", u"variable"},
        {u"ＭＳ ゴシック", u"MS Gothic", u"80", u"modern", u"fixed"},
        {u"Arial", nullptr, u"00", u"swiss", u"variable"},
        {u"Korvane Gaiji", nullptr, u"00", u"auto", u"default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.face));
        const std::u16string at = u"/w:fonts/w:font[@w:name='" + std::u16string(c.face) + u"']/";
        const auto value = [&](const char16_t* element) {
            const IXMLDOMNodePtr node = fonts.selectSingleNode(at + element);
            return node ? node.getAttribute(u"w:val").value_or(u"") : u"<none>";
        };
        EXPECT_EQ(value(u"w:altName"), c.altName ? c.altName : u"<none>");
        EXPECT_EQ(value(u"w:charset"), c.charset);
        EXPECT_EQ(value(u"w:family"), c.family);
        EXPECT_EQ(value(u"w:pitch"), c.pitch);
    }
    // Each face once; the package points to the table.
    EXPECT_EQ(fonts.selectNodes(u"/w:fonts/w:font").length(), 6);
    EXPECT_NE(ZipEntry(m_path, "word/_rels/document.xml.rels").find("Target=\"fontTable.xml\""), std::string::npos);
    EXPECT_NE(ZipEntry(m_path, "[Content_Types].xml").find("/word/fontTable.xml"), std::string::npos);
}

// What a reader without the Windows faces makes of the font table on a
// machine with the suite installed: LibreOffice shows each Mincho face's
// text in the IPA face the print draws it in.
TEST_F(WordServerTest, LibreOfficeShowsMinchoTextInAMinchoFace)
{
    Font().SetName("ＭＳ 明朝");
    m_selection.TypeText(u"明朝の文字で書いた問題文");
    m_selection.TypeParagraph();
    Font().SetName("ＭＳ Ｐ明朝");
    m_selection.TypeText(u"プロポーショナルの明朝で書いた問題文");
    Save();
    const std::optional<std::string> fonts = FacesLibreOfficeEmbeds(m_folder.PathUtf8(), m_path);
    if (!fonts)
        GTEST_SKIP() << "LibreOffice or pdffonts is not installed";
    EXPECT_NE(fonts->find("IPAMincho"), std::string::npos) << *fonts;
    EXPECT_NE(fonts->find("IPAPMincho"), std::string::npos) << *fonts;
    EXPECT_EQ(fonts->find("Gothic"), std::string::npos) << *fonts;
}

// The course bank's English face, which LibreOffice took for a sans-serif
// face, in the serif face the editor draws it in.
TEST_F(WordServerTest, LibreOfficeShowsCenturyTextInTheEditorsSerifFace)
{
    Font().SetName("Century");
    m_selection.TypeText(u"I study English every morning.");
    Save();
    const std::optional<std::string> fonts = FacesLibreOfficeEmbeds(m_folder.PathUtf8(), m_path);
    if (!fonts)
        GTEST_SKIP() << "LibreOffice or pdffonts is not installed";
    EXPECT_NE(fonts->find("LiberationSerif"), std::string::npos) << *fonts;
    EXPECT_EQ(fonts->find("Sans"), std::string::npos) << *fonts;
}

TEST_F(WordServerTest, ParagraphFormatsFollowTheSelectionAndCarryOver)
{
    CWordRange whole(m_document.Range(kMissing, kMissing));
    whole.Select();
    Paragraph().SetLineSpacingRule(3);
    Paragraph().SetLineSpacing(0.5f);
    Paragraph().SetAlignment(1);
    m_selection.TypeText(u"一");
    m_selection.TypeParagraph(); // the new paragraph keeps the format
    Paragraph().SetLeftIndent(20);
    Paragraph().SetFirstLineIndent(-15); // the first line hangs out under the number
    m_selection.TypeText(u"二");
    m_selection.InsertBreak(VariantLong(7));
    m_selection.TypeText(u"三");
    const IXMLDOMDocumentPtr document = Save();
    EXPECT_EQ(Paragraphs(document), u"一|二|三|");
    EXPECT_EQ(document.selectSingleNode(u"(//w:p)[2]/w:pPr/w:jc").getAttribute(u"w:val"), u"center");
    EXPECT_EQ(document.selectSingleNode(u"(//w:p)[2]/w:pPr/w:ind").getAttribute(u"w:left"), u"400");
    EXPECT_EQ(document.selectSingleNode(u"(//w:p)[2]/w:pPr/w:ind").getAttribute(u"w:hanging"), u"300");
    EXPECT_FALSE(document.selectSingleNode(u"(//w:p)[1]/w:pPr/w:ind"));
    const IXMLDOMNodePtr spacing = document.selectSingleNode(u"(//w:p)[1]/w:pPr/w:spacing");
    EXPECT_EQ(spacing.getAttribute(u"w:lineRule"), u"atLeast");
    EXPECT_EQ(spacing.getAttribute(u"w:line"), u"10");
    EXPECT_TRUE(document.selectSingleNode(u"(//w:p)[2]/w:r/w:br[@w:type='page']"));
}

TEST_F(WordServerTest, ShadingKeepsItsHatchAndWhiteIsNoBackground)
{
    struct Case {
        LONG index, texture;
        const char16_t* pattern; // empty: no shading
        const char16_t* fill;
    };
    const Case cases[] = {{8, 0, u"", u""},
                          {8, -12, u"thinDiagCross", u"FFFFFF"},
                          {7, 0, u"clear", u"FFFF00"},
                          {7, -1, u"horzStripe", u"FFFF00"},
                          {2, -9, u"thinReverseDiagStripe", u"0000FF"}};
    for (const Case& c : cases) {
        CWordShading shading(Font().GetShading());
        shading.SetBackgroundPatternColorIndex(c.index);
        shading.SetTexture(c.texture);
        m_selection.TypeText(u"x");
    }
    const IXMLDOMDocumentPtr document = Save();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::u16string run = u"(//w:r)[" + Utf8ToUtf16(std::to_string(i + 1)) + u"]/w:rPr/w:shd";
        const IXMLDOMNodePtr shading = document.selectSingleNode(run);
        EXPECT_EQ(static_cast<bool>(shading), *cases[i].pattern != 0) << i;
        if (shading) {
            EXPECT_EQ(shading.getAttribute(u"w:val"), cases[i].pattern) << i;
            EXPECT_EQ(shading.getAttribute(u"w:fill"), cases[i].fill) << i;
        }
    }
}

TEST_F(WordServerTest, ATableFittingItsContentsIsAsWideAsItsText)
{
    CWordTables tables(m_document.GetTables());
    CWordRange at(m_selection.GetRange());
    CWordTable table(tables.Add(at.m_lpDispatch, 1, 2));
    for (auto put : {&CWordTable::PutDispid71, &CWordTable::PutDispid72, &CWordTable::PutDispid73,
                     &CWordTable::PutDispid74})
        (table.*put)(0.0f);
    table.AutoFitBehavior(1);
    CWordRange(CWordSelection(table.Cell(1, 1)).GetRange()).Select();
    m_selection.TypeText(u"ab");
    CWordRange(CWordSelection(table.Cell(1, 2)).GetRange()).Select();
    m_selection.TypeText(u"漢字");
    const IXMLDOMDocumentPtr document = Save();
    // 10.5 pt text: two half-width letters about 11.6 pt, two kanji 21 pt,
    // each with room for the borders; nothing near half a page.
    const auto width = [&](int column) {
        const std::u16string path = u"(//w:tblGrid/w:gridCol)[" + Utf8ToUtf16(std::to_string(column)) + u"]";
        return std::stoi(Utf16ToUtf8(document.selectSingleNode(path).getAttribute(u"w:w").value_or(u"0")));
    };
    EXPECT_GT(width(1), 11 * 20);
    EXPECT_LT(width(1), 20 * 20);
    EXPECT_GT(width(2), 21 * 20);
    EXPECT_LT(width(2), 30 * 20);
    EXPECT_EQ(document.selectSingleNode(u"//w:tblCellMar/w:left").getAttribute(u"w:w"), u"0");
}

// Columns the writer set, which together keep within the text width, stay
// within it with the room the reader's faces need: the narrow columns keep
// their room, the widest gives it back.
TEST_F(WordServerTest, RoomBesideSetColumnsKeepsATableThatFitsWithinTheText)
{
    CWordTables tables(m_document.GetTables());
    CWordRange at(m_selection.GetRange());
    CWordTable table(tables.Add(at.m_lpDispatch, 1, 3));
    table.AutoFitBehavior(1);
    const float widths[] = {60, 290, 60}; // 410 of the A4 page's 415.3 points
    for (long c = 1; c <= 3; ++c) {
        CWordRange(CWordSelection(table.Cell(1, c)).GetRange()).Select();
        m_selection.TypeText(u"x");
        m_selection.SelectColumn();
        CWordColumns columns(m_selection.GetColumns());
        columns.PutDispid6A(3);
        columns.PutDispid69(widths[c - 1]);
    }
    const IXMLDOMDocumentPtr document = Save();
    const IXMLDOMNodeListPtr grid = document.selectNodes(u"//w:tblGrid/w:gridCol");
    ASSERT_EQ(grid.length(), 3);
    long total = 0;
    for (LONG i = 0; i < grid.length(); ++i)
        total += std::stol(Utf16ToUtf8(grid.item(i).getAttribute(u"w:w").value_or(u"0")));
    EXPECT_LE(total, std::lround(415.3 * 20));
    EXPECT_EQ(grid.item(0).getAttribute(u"w:w"), u"1320");
    EXPECT_EQ(grid.item(2).getAttribute(u"w:w"), u"1320");
}

TEST_F(WordServerTest, TablesAreFilledCellByCellAndLeftBehind)
{
    m_selection.TypeText(u"前");
    m_selection.TypeParagraph();
    CWordTables tables(m_document.GetTables());
    CWordRange at(m_selection.GetRange()); // released with the wrapper
    CWordTable table(tables.Add(at.m_lpDispatch, 3, 2));
    table.PutDispid71(0.0f);
    table.AutoFitBehavior(1);
    for (long r = 1; r <= 3; ++r) {
        for (long c = 1; c <= 2; ++c) {
            CWordRange(CWordSelection(table.Cell(r, c)).GetRange()).Select();
            m_selection.TypeText(Utf8ToUtf16(std::to_string(r) + "-" + std::to_string(c)));
        }
    }
    CWordRows rows(table.GetRows());
    EXPECT_EQ(rows.GetCount(), 3);
    CWordRow(rows.Item(2)).SetHeight(30);
    rows.PutDispid11(12);
    CWordRange(CWordSelection(table.Cell(1, 2)).GetRange()).Select();
    m_selection.SelectColumn();
    CWordColumns columns(m_selection.GetColumns());
    columns.PutDispid6A(3);
    columns.PutDispid69(100);
    CWordRange(CWordSelection(table.Cell(3, 2)).GetRange()).Select();
    EXPECT_EQ(m_selection.MoveRight(VariantLong(1), VariantLong(2), VariantLong(0)), 2);
    m_selection.TypeText(u"後");
    // With the whole table selected, text goes after it, never lost.
    table.m_lpDispatch->AddRef(); // for the second wrapper
    CWordRange(CWordSelection(table.m_lpDispatch).GetRange()).Select();
    m_selection.TypeText(u"次");
    const IXMLDOMDocumentPtr document = Save();
    EXPECT_EQ(Paragraphs(document), u"前|次後|");
    const IXMLDOMNodeListPtr cells = document.selectNodes(u"//w:tbl/w:tr/w:tc");
    ASSERT_EQ(cells.length(), 6);
    EXPECT_EQ(cells.item(0).text(), u"1-1");
    EXPECT_EQ(cells.item(5).text(), u"3-2");
    EXPECT_TRUE(document.selectSingleNode(u"//w:tblBorders/w:insideV[@w:val='single']"));
    EXPECT_EQ(document.selectSingleNode(u"(//w:tr)[2]/w:trPr/w:trHeight").getAttribute(u"w:val"), u"600");
    // 100 points and the room the reader's faces need beside the editor's.
    EXPECT_EQ(document.selectSingleNode(u"(//w:gridCol)[2]").getAttribute(u"w:w"), u"2120");
    EXPECT_EQ(document.selectSingleNode(u"//w:tblInd").getAttribute(u"w:w"), u"240");
    // The table stands between the two paragraphs.
    EXPECT_TRUE(document.selectSingleNode(u"/w:document/w:body/w:p[1]/following-sibling::*[1][self::w:tbl]"));
}

// A reader turns every table of a section of vertical text: a written row
// becomes a strip down the page, the rows follow from right to left. The
// writer gives a vertical table as it lies on the paper (3 rows down the
// page, 2 columns, the first line of the box on the right), so it must
// stand turned back in the file: one written row a column, rightmost first.
TEST_F(WordServerTest, AVerticalTableInVerticalTextIsWrittenAsTheReaderTurnsIt)
{
    m_selection.SetOrientation(1);
    CWordTables tables(m_document.GetTables());
    CWordRange at(m_selection.GetRange());
    CWordTable table(tables.Add(at.m_lpDispatch, 3, 2));
    table.PutDispid71(0.0f);
    table.AutoFitBehavior(1);
    table.m_lpDispatch->AddRef(); // for the range wrapper
    CWordRange(table.m_lpDispatch).Select();
    m_selection.SetOrientation(1);
    CWordRows rows(table.GetRows());
    const float heights[] = {30, 100, 30};
    for (long r = 1; r <= 3; ++r) {
        CWordRow(rows.Item(r)).SetHeight(heights[r - 1]);
        for (long c = 1; c <= 2; ++c) {
            CWordRange(CWordSelection(table.Cell(r, c)).GetRange()).Select();
            m_selection.TypeText(Utf8ToUtf16(std::to_string(r) + "-" + std::to_string(c)));
        }
    }
    CWordRange(CWordSelection(table.Cell(1, 1)).GetRange()).Select();
    m_selection.SelectColumn();
    CWordColumns columns(m_selection.GetColumns());
    columns.PutDispid6A(3);
    columns.PutDispid69(40);
    const IXMLDOMDocumentPtr document = Save();
    const IXMLDOMNodeListPtr strips = document.selectNodes(u"//w:tbl/w:tr");
    ASSERT_EQ(strips.length(), 2);
    const auto cells = [&](LONG strip) {
        std::u16string text;
        const IXMLDOMNodeListPtr list = strips.item(strip).selectNodes(u"w:tc");
        for (LONG i = 0; i < list.length(); ++i)
            text += list.item(i).text() + u"|";
        return text;
    };
    EXPECT_EQ(cells(0), u"1-2|2-2|3-2|");
    EXPECT_EQ(cells(1), u"1-1|2-1|3-1|");
    // Each strip is as long as its rows were high, with room for the
    // reader's longer text; the column's width is its strip's.
    const IXMLDOMNodeListPtr grid = document.selectNodes(u"//w:tblGrid/w:gridCol");
    ASSERT_EQ(grid.length(), 3);
    EXPECT_EQ(grid.item(0).getAttribute(u"w:w"), u"720");
    EXPECT_EQ(grid.item(1).getAttribute(u"w:w"), u"2120");
    EXPECT_EQ(grid.item(2).getAttribute(u"w:w"), u"720");
    EXPECT_FALSE(strips.item(0).selectSingleNode(u"w:trPr/w:trHeight"));
    EXPECT_EQ(strips.item(1).selectSingleNode(u"w:trPr/w:trHeight").getAttribute(u"w:val"), u"800");
    EXPECT_TRUE(document.selectSingleNode(u"//w:tc/w:tcPr/w:textDirection[@w:val='tbRl']"));
}

TEST_F(WordServerTest, PhoneticGuideCoversTheSelectedBase)
{
    m_selection.TypeText(u"春の");
    m_selection.TypeText(u"漢字");
    EXPECT_EQ(m_selection.MoveStart(VariantLong(1), VariantLong(-2)), -2);
    CWordRange(m_selection.GetRange()).PhoneticGuide(u"かんじ", 2, 0, 5, "ＭＳ 明朝");
    m_selection.Move(VariantLong(1), VariantLong(2));
    m_selection.TypeText(u"だ");
    const IXMLDOMDocumentPtr document = Save();
    EXPECT_EQ(Value(document, u"//w:ruby/w:rt"), u"かんじ");
    EXPECT_EQ(Value(document, u"//w:ruby/w:rubyBase"), u"漢字");
    EXPECT_EQ(document.selectSingleNode(u"//w:rubyPr/w:hps").getAttribute(u"w:val"), u"10");
    EXPECT_EQ(document.selectSingleNode(u"//w:rubyPr/w:rubyAlign").getAttribute(u"w:val"), u"distributeSpace");
    EXPECT_EQ(Paragraphs(document), u"春のかんじ漢字だ|");
}

TEST_F(WordServerTest, GoToAPageTypesAtItsStart)
{
    m_selection.TypeText(u"一頁");
    m_selection.InsertBreak(VariantLong(7));
    m_selection.TypeText(u"二頁");
    COleDispatchDriver(m_selection.GoTo(VariantLong(1), VariantLong(2), kMissing, VariantLong(2)));
    m_selection.TypeText(u"名前");
    m_selection.TypeParagraph();
    COleDispatchDriver(m_selection.GoTo(VariantLong(1), VariantLong(2), kMissing, VariantLong(1)));
    m_selection.TypeText(u"先");
    EXPECT_THROW(m_selection.GoTo(VariantLong(1), VariantLong(2), kMissing, VariantLong(5)), COleDispatchException);
    const IXMLDOMDocumentPtr document = Save();
    EXPECT_EQ(Paragraphs(document), u"先一頁|名前|二頁|");
}

TEST_F(WordServerTest, PastedPicturesAreSizedAsTheyCameAndEmbedded)
{
    // A 2 x 1 true-colour packed bitmap.
    std::vector<BYTE> dib(40 + 8, 0);
    dib[0] = 40;
    dib[4] = 2;
    dib[8] = 1;
    dib[12] = 1;
    dib[14] = 24;
    CAutomationClipboard::SetData(CF_DIB, dib);
    m_selection.Paste();
    EXPECT_EQ(m_selection.MoveStart(VariantLong(1), VariantLong(-1)), -1);
    CWordInlineShapes shapes(m_selection.GetInlineShapes());
    CWordInlineShape shape(shapes.Item(1));
    shape.SetWidth(72);
    shape.SetHeight(36);
    CAutomationClipboard::Clear();
    EXPECT_THROW(m_selection.Paste(), COleDispatchException);
    const IXMLDOMDocumentPtr document = Save();
    const IXMLDOMNodePtr extent = document.selectSingleNode(u"//wp:inline/wp:extent");
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent.getAttribute(u"cx"), u"914400");
    EXPECT_EQ(extent.getAttribute(u"cy"), u"457200");
    EXPECT_EQ(ZipEntry(m_path, "word/media/image1.png").substr(1, 3), "PNG");
}

TEST_F(WordServerTest, UnknownMembersAndFailedSavesReachTheCaller)
{
    COleDispatchDriver selection(m_selection.m_lpDispatch);
    m_selection.m_lpDispatch->AddRef();
    EXPECT_THROW(selection.CallMethod(u"NoSuchMember"), COleException);
    EXPECT_THROW(Font().SetSize(0), COleDispatchException);
    // A failed save leaves the file there as it was.
    const std::string existing = m_folder.FileUtf8("keep.docx");
    std::ofstream(existing) << "old";
    const std::string blocked = m_folder.FileUtf8("missing/x.docx");
    EXPECT_THROW(m_document.SaveAs(VariantString(Utf8ToUtf16(blocked)), kMissing, kMissing, kMissing, kMissing,
                                   kMissing, kMissing, kMissing, kMissing, kMissing, kMissing),
                 COleDispatchException);
    std::ifstream in(existing);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
}

} // namespace

} // namespace word_server_tests
