#include "printfile/PrintFileWriter.h"

#include "model/CEditGai.h"
#include "model/CEditKaiPage.h"
#include "model/CEditKimeiran.h"
#include "model/CEditPrint.h"
#include "elements/CFoBuildContext.h"
#include "elements/CFoNode.h"
#include "elements/CQuestionNode.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"
#include "model/ProgramFlags.h"
#include "platform/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDom.h"
#include "printfile/ExportModelBuilder.h"
#include "printfile/PrintFileImport.h"
#include "printfile/PrintFileResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace ElementKind;

std::string Utf8(const std::u16string& text)
{
    return Utf16ToUtf8(text);
}

// A writer over a fresh document with a part element and a layout element
// to write into.
class NodeWriters : public ::testing::Test {
protected:
    NodeWriters() : m_writer(m_root)
    {
        m_document = IXMLDOMDocumentPtr::Create();
        m_document.loadXML(u"<print xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                           u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><dai/><layout/></print>");
        m_writer.SetDocument(m_document);
        m_data = m_document.documentElement().firstChild();
        m_layout = m_document.documentElement().lastChild();
    }

    template <typename Element>
    std::unique_ptr<Element> Make(DWORD kind)
    {
        return std::unique_ptr<Element>(dynamic_cast<Element*>(CreateNode(kind)));
    }

    std::unique_ptr<CFoInline> Run(const std::u16string& text)
    {
        auto run = Make<CFoInline>(FoInline);
        run->SetFaceName("Century");
        run->m_nFontSize = 370;
        run->SetText(CStringW(text));
        return run;
    }

    // The layout element written for element, and the data written.
    std::string Layout() const { return Section("layout"); }
    std::string Data() const { return Section("dai"); }

    // One element of the document as the whole document's text shows it
    // (the namespace declarations stay on the document element).
    std::string Section(const std::string& tag) const
    {
        const std::string xml = Utf8(m_document.xml());
        const size_t open = xml.find("<" + tag);
        const std::string close = "</" + tag + ">";
        const size_t end = xml.find(close, open);
        if (open == std::string::npos)
            return {};
        if (end == std::string::npos)
            return xml.substr(open, xml.find("/>", open) + 2 - open);
        return xml.substr(open, end + close.size() - open);
    }

    IXMLDOMNodePtr NewLayout(const char16_t* name) const
    {
        return m_layout.appendChild(m_document.createElement(name));
    }

    CEditPrint m_root;
    CPrintFileWriter m_writer;
    IXMLDOMDocumentPtr m_document;
    IXMLDOMNodePtr m_data;
    IXMLDOMNodePtr m_layout;
    CFoBuildContext m_record;
};

// Spacing in points that read back as the units held: to the nearest
// tenth where that does (141 units, 4pt, a value of the spacing dialogs,
// stay 4pt rather than 3.9pt), else in hundredths (370 units are 10.49pt,
// where 10.5pt would read back as 371; the 44 units that 2.5 in the line
// spacing dialog leaves are 1.25pt, where 1.2pt would read back as 42).
TEST_F(NodeWriters, SpacingInPointsThatReadBackAsHeld)
{
    auto spacing = Make<CFoInitialPropertySet>(FoInitialPropertySet);
    const struct {
        LONG line;
        LONG letter;
    } written[] = {{370, 71}, {141, 176}, {44, 117}, {0, 0}};
    for (const auto& values : written) {
        spacing->m_nLineSpacing = values.line;
        spacing->m_nLetterSpacing = values.letter;
        m_writer.WriteSpacing(spacing.get(), NewLayout(u"fo:initial-property-set"));
    }
    EXPECT_EQ(Layout(), "<layout><fo:initial-property-set line-height.optimum=\"10.49pt\" "
                        "letter-spacing.optimum=\"2pt\"/><fo:initial-property-set line-height.optimum=\"4pt\" "
                        "letter-spacing.optimum=\"5pt\"/><fo:initial-property-set line-height.optimum=\"1.25pt\" "
                        "letter-spacing.optimum=\"3.3pt\"/><fo:initial-property-set/></layout>");
}

TEST_F(NodeWriters, RunsWithTheirAttributesInOrder)
{
    struct Case {
        std::u16string text;
        void (*set)(CFoInline&);
        const char* layout;
        const char* data;
    };
    const Case cases[] = {
        {u"Bold", [](CFoInline& r) { r.m_nFontWeight = 700; r.m_nFontStyle = 1; },
         "<fo:inline font-family=\"Century\" font-size=\"10.5pt\" font-weight=\"bold\" font-style=\"italic\">"
         "<xsl:value-of select=\"sp[1]\"/></fo:inline>",
         "<sp>Bold</sp>"},
        {u"u", [](CFoInline& r) { r.m_nFontWeight = 600; r.m_nUnderlineKind = 1; r.m_nUnderlineWidth = 3; },
         "<fo:inline font-family=\"Century\" font-size=\"10.5pt\" text-decoration=\"underline\" "
         "text-underline-style=\"solid\" text-underline-width=\"thick\"><xsl:value-of select=\"sp[1]\"/></fo:inline>",
         "<sp>u</sp>"},
        {u"w", [](CFoInline& r) { r.m_nUnderlineKind = 1; r.m_nLineThroughKind = 7; },
         "<fo:inline font-family=\"Century\" font-size=\"10.5pt\" text-decoration=\"underline line-through\" "
         "text-line-through-style=\"wave\"><xsl:value-of select=\"sp[1]\"/></fo:inline>",
         "<sp>w</sp>"},
        {u"  ", [](CFoInline&) {},
         "<fo:inline xml:space=\"preserve\" font-family=\"Century\" font-size=\"10.5pt\">"
         "<xsl:value-of select=\"sp[1]\"/></fo:inline>",
         "<sp xml:space=\"preserve\">  </sp>"},
        {u"a<b & c", [](CFoInline& r) { r.m_crColor = 0x0000FF; r.m_crBackground = 0x123456; },
         "<fo:inline font-family=\"Century\" font-size=\"10.5pt\" color=\"Red\" background-color=\"#563412\">"
         "<xsl:value-of select=\"sp[1]\"/></fo:inline>",
         "<sp><![CDATA[a<b & c]]></sp>"},
        {u"x]]>y & z", [](CFoInline& r) { r.m_nBaselineShift = 2; r.m_nLetterSpacing = -35; },
         "<fo:inline font-family=\"Century\" font-size=\"10.5pt\" baseline-shift=\"super\" "
         "letter-spacing.optimum=\"-1pt\"><xsl:value-of select=\"sp[1]\"/></fo:inline>",
         "<sp>x]]&gt;y &amp; z</sp>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        m_data.put_text(u"");
        m_layout.put_text(u"");
        CFoBuildContext record;
        auto run = Run(c.text);
        c.set(*run);
        m_writer.WriteInlineText(run.get(), m_data, NewLayout(u"fo:inline"), u"", record);
        EXPECT_EQ(Layout(), std::string("<layout>") + c.layout + "</layout>");
        EXPECT_EQ(Data(), std::string("<dai>") + c.data + "</dai>");
    }
}

TEST_F(NodeWriters, TextXmlCannotHoldFailsTheRun)
{
    for (const std::u16string& text : {std::u16string(u"a\u0001b"), std::u16string(1, u'\xD800'), std::u16string(u"\uFFFF")}) {
        auto run = Run(text);
        EXPECT_ANY_THROW(m_writer.WriteInlineText(run.get(), m_data, NewLayout(u"fo:inline"), u"", m_record));
    }
}

TEST_F(NodeWriters, BlocksNumbersPointsAndNestedUnderlines)
{
    auto block = Make<CFoBlock>(FoBlock);
    block->m_nTextAlign = 4;
    auto addForeign = [&](CQVXMLNode* content) {
        CQVXMLNode* foreign = CreateNode(FoInstreamForeignObject);
        block->AppendChild(foreign);
        foreign->AppendChild(content);
    };
    auto* dno = dynamic_cast<CDnoNode*>(CreateNode(Dno));
    dno->m_nNumberStyle = 0;
    addForeign(dno);
    auto* no = dynamic_cast<CNoNode*>(CreateNode(No));
    no->m_nNumberStyle = 4;
    addForeign(no);
    auto* hai = dynamic_cast<CHaiNode*>(CreateNode(Hai));
    hai->m_nHaiType = 2;
    hai->m_nHaiP1 = 5;
    hai->m_nHaiP2 = 4;
    hai->m_nHaiP3 = 20;
    hai->m_nHaiVisibility = 1;
    addForeign(hai);
    block->AppendChild(Run(u"a").release());
    for (int k = 0; k < 2; ++k) {
        CQVXMLNode* underline = CreateNode(FoInlineContainer);
        underline->m_nIdPartType = PART_TYPE_KASEN;
        CQVXMLNode* inner = CreateNode(FoBlock);
        inner->AppendChild(Run(u"k").release());
        underline->AppendChild(inner);
        block->AppendChild(underline);
    }
    block->AppendChild(Run(u"b").release());
    SetVerticalWriting(FALSE);
    m_writer.WriteBlock(block.get(), m_data, NewLayout(u"fo:block"), u"", m_record);
    const std::string font = " font-family=\"Century\" font-size=\"10.5pt\"";
    EXPECT_EQ(Layout(),
              "<layout><fo:block text-justify=\"distribute\">"
              "<fo:instream-foreign-object><xsl:copy-of select=\"dno[1]\"/></fo:instream-foreign-object>"
              "<fo:instream-foreign-object><xsl:copy-of select=\"no[1]\"/></fo:instream-foreign-object>"
              "<fo:instream-foreign-object><xsl:copy-of select=\"hai\"/></fo:instream-foreign-object>"
              "<fo:inline" + font + "><xsl:value-of select=\"sp[1]\"/></fo:inline>"
              "<fo:inline-container id=\"kasen0011\"><fo:block text-align=\"left\"><fo:inline" + font +
              "><xsl:value-of select=\"kasen[1]/sp[1]\"/></fo:inline></fo:block></fo:inline-container>"
              "<fo:inline-container id=\"kasen0012\"><fo:block text-align=\"left\"><fo:inline" + font +
              "><xsl:value-of select=\"kasen[2]/sp[1]\"/></fo:inline></fo:block></fo:inline-container>"
              "<fo:inline" + font + "><xsl:value-of select=\"sp[2]\"/></fo:inline></fo:block></layout>");
    EXPECT_EQ(Data(), "<dai><dno/><no type=\"e\"/><hai type=\"2\" visibility=\"visible\" p1=\"5\" p2=\"4\" p3=\"20\"/>"
                      "<sp>a</sp><kasen><sp>k</sp></kasen><kasen><sp>k</sp></kasen><sp>b</sp></dai>");
}

// The whole file of a small worksheet: header, data skeleton, flow and
// templates, with the running numbers of text boxes and page breaks.
TEST(PrintFileWriter, TenPageBreaksAndTwoTextBoxes)
{
    vako::ui::CScriptedMessageBox boxes;
    CEditPrint root;
    ASSERT_EQ(LoadPrintText(&root, LoadXmlResource(kResourceNewDocument), CString()), 1);
    for (int i = 0; i < 10; ++i) {
        auto pageBreak = std::make_unique<CEditKaiPage>();
        pageBreak->InitContent();
        root.InsertChildAt(1, pageBreak.release());
    }
    for (int i = 0; i < 2; ++i) {
        auto gai = std::make_unique<CEditGai>();
        gai->InitContent();
        root.InsertChildAt(i == 0 ? 0 : 3, gai.release());
    }
    root.m_nArrangementMode = 2;
    const auto dir = std::filesystem::temp_directory_path() / ("vako-writer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "small.qvp").string();
    root.SetFilePath(CString(path.c_str()));
    CExportModelBuilder builder(root, nullptr);
    std::unique_ptr<CQVXMLNode> nameBox(NewExportElement(FoBlockContainer));
    std::unique_ptr<CQVXMLNode> flow(NewExportElement(FoFlow));
    CFoBuildContext context;
    builder.BuildFoTree(&root, flow.get(), &context);
    ASSERT_EQ(CPrintFileWriter(root).SavePrintFile(flow.get(), CString(path.c_str()), nameBox.get()), 1);
    IXMLDOMDocumentPtr saved = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(saved.load(std::string_view(path)));
    std::filesystem::remove_all(dir);
    const std::string xml = Utf8(saved.xml());
    EXPECT_NE(xml.find("<print field-sequence=\"2\"><SearchProgID/><SearchInfo/><MondaiID>9998000100000,0,"
                       "</MondaiID><MondaiID2>999,0,0,0,0,0,99980001,0,0,</MondaiID2><gai><sp xml:space=\"preserve\"/></gai>"
                       "<dmon><mon><dai><sp xml:space=\"preserve\"/></dai><ran><sp xml:space=\"preserve\"/></ran>"
                       "<kai><sp xml:space=\"preserve\"/></kai><setsu><sp xml:space=\"preserve\"/></setsu></mon></dmon>"
                       "<gai><sp xml:space=\"preserve\"/></gai><xsl:stylesheet"),
              std::string::npos)
        << xml.substr(0, 600);
    EXPECT_NE(xml.find("id=\"kaipage00110\" break-after=\"page\"/><xsl:apply-templates select=\"/print/dmon[1]/mon/ran\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("<xsl:template match=\"/print/gai[2]\"><fo:block-container id=\"gai0012\">"), std::string::npos);
    EXPECT_EQ(xml.find("kaipage00111"), std::string::npos);
    // The empty runs' inlines keep their (empty) text as blank text too.
    EXPECT_NE(xml.find("<fo:inline xml:space=\"preserve\""), std::string::npos);
    EXPECT_NE(xml.find("page-height=\"297mm\" page-width=\"210mm\" margin-top=\"10mm\""), std::string::npos);
}

// The sequence master lists the pages laid out and, beyond them, the pages
// whose boxes the name-box layer still keeps (the n-th box belongs to the
// n-th flagged page): a worksheet of one page keeps page 3's box when the
// layer has one for it, and only then.
TEST(PrintFileWriter, PagesBeyondTheTextKeepTheirNameBoxes)
{
    struct Case {
        const char* name;
        std::vector<LONG> flagged;
        int boxes;
        std::vector<const char*> references;
    };
    const std::vector<Case> cases{
        {"no name box", {}, 0, {"BodyPage"}},
        {"page 1", {1}, 1, {"KimeiBodyPage"}},
        {"pages 1 and 3, both boxes kept", {1, 3}, 2, {"KimeiBodyPage", "BodyPage", "KimeiBodyPage"}},
        {"pages 1 and 3, page 3's box gone", {1, 3}, 1, {"KimeiBodyPage"}},
    };
    vako::ui::CScriptedMessageBox boxes;
    const auto dir = std::filesystem::temp_directory_path() / ("vako-writer-boxes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditPrint root;
        ASSERT_EQ(LoadPrintText(&root, LoadXmlResource(kResourceNewDocument), CString()), 1);
        root.GetNameBox().BuildDefault();
        for (LONG page : c.flagged)
            root.SetPageNameBoxFlag(page, TRUE);
        for (int i = 0; i < c.boxes; ++i) {
            auto box = std::make_unique<CEditKimeiran>();
            box->BuildDefault();
            root.GetNameBoxLayer().AppendChild(box.release());
        }
        ASSERT_EQ(root.GetPageCount(), 1);
        const std::string path = (dir / "boxes.qvp").string();
        root.SetFilePath(CString(path.c_str()));
        CExportModelBuilder builder(root, nullptr);
        std::unique_ptr<CQVXMLNode> nameBox(NewExportElement(FoBlockContainer));
        std::unique_ptr<CQVXMLNode> flow(NewExportElement(FoFlow));
        CFoBuildContext nameBoxContext;
        builder.BuildFoTree(&root.GetNameBox(), nameBox.get(), &nameBoxContext);
        CFoBuildContext context;
        builder.BuildFoTree(&root, flow.get(), &context);
        ASSERT_EQ(CPrintFileWriter(root).SavePrintFile(flow.get(), CString(path.c_str()), nameBox.get()), 1);
        IXMLDOMDocumentPtr saved = IXMLDOMDocumentPtr::Create();
        ASSERT_TRUE(saved.load(std::string_view(path)));
        const std::string xml = Utf8(saved.xml());
        std::string expected;
        for (const char* reference : c.references)
            expected += std::string("<fo:single-page-master-reference master-reference=\"") + reference + "\"/>";
        const size_t start = xml.find("<fo:single-page-master-reference");
        const size_t end = xml.find("</fo:page-sequence-master>");
        ASSERT_NE(start, std::string::npos);
        EXPECT_EQ(xml.substr(start, end - start), expected);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
