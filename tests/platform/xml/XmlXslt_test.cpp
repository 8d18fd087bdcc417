#include "platform/xml/XmlDom.h"

#include "tests/platform/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// A print file: question data, then its own stylesheet laying the parts out
// as XSL-FO through relative select paths.
const std::u16string kData =
    u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
    u"<print field-sequence=\"1\">\n"
    u"  <SearchProgID>RukoS</SearchProgID>\n"
    u"  <SearchInfo/>\n"
    u"  <MondaiID>9998000100001,0,</MondaiID>\n"
    u"  <dmon>\n"
    u"    <mon><dai><dno/><sp>次の英文を読み、問いに答えなさい。</sp><sp xml:space=\"preserve\"> </sp>"
    u"<sp><![CDATA[x < y]]></sp><img src=\"print-01.png\"/></dai>"
    u"<ran><sp>(1)</sp></ran><kai><sp>answer &amp; key</sp></kai><setsu><sp/></setsu></mon>\n"
    u"    <smon><dai><no type=\"c\"/><sp>小問１</sp><hai type=\"2\" visibility=\"visible\" p1=\"5\" p2=\"4\" p3=\"20\"/></dai>"
    u"<ran><sp/></ran><kai><sp>ｂ</sp></kai><setsu><sp/></setsu></smon>\n"
    u"  </dmon>\n";

const std::u16string kStylesheet =
    u"<xsl:stylesheet id=\"style1\" version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"\n"
    u"    xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">\n"
    u"  <xsl:template match=\"/\">\n"
    u"    <fo:root>\n"
    u"      <fo:layout-master-set><fo:simple-page-master master-name=\"BodyPage\" page-height=\"297mm\""
    u" page-width=\"210mm\"><fo:region-body column-count=\"1\"/></fo:simple-page-master></fo:layout-master-set>\n"
    u"      <fo:page-sequence master-reference=\"SequenceMaster\"><fo:flow flow-name=\"xsl-region-body\">\n"
    u"        <xsl:apply-templates select=\"/print/dmon[1]/mon/dai\"/>\n"
    u"        <xsl:apply-templates select=\"/print/dmon[1]/mon/kai\"/>\n"
    u"        <fo:block-container id=\"kaipage0011\" break-after=\"page\"/>\n"
    u"        <xsl:apply-templates select=\"/print/dmon[1]/smon[1]/dai\"/>\n"
    u"      </fo:flow></fo:page-sequence>\n"
    u"    </fo:root>\n"
    u"  </xsl:template>\n"
    u"  <xsl:template match=\"/print/dmon[1]/mon/dai\">\n"
    u"    <fo:block-container><fo:initial-property-set line-height.optimum=\"2pt\"/>\n"
    u"      <fo:block text-align=\"left\"><fo:instream-foreign-object><xsl:copy-of select=\"dno[1]\"/></fo:instream-foreign-object>"
    u"<fo:inline font-family=\"ＭＳ 明朝\" font-size=\"10.5pt\"><xsl:value-of select=\"sp[1]\"/></fo:inline>"
    u"<fo:inline xml:space=\"preserve\"><xsl:value-of select=\"sp[2]\"/></fo:inline>"
    u"<fo:inline><xsl:value-of select=\"sp[3]\"/></fo:inline>"
    u"<fo:external-graphic src=\"{img[1]/@src}\" width=\"20mm\" height=\"10mm\"/></fo:block>\n"
    u"    </fo:block-container>\n"
    u"  </xsl:template>\n"
    u"  <xsl:template match=\"/print/dmon[1]/mon/kai\">\n"
    u"    <fo:block-container visibility=\"collapse\"><fo:block><xsl:for-each select=\"sp\">"
    u"<fo:inline><xsl:value-of select=\".\"/></fo:inline></xsl:for-each></fo:block></fo:block-container>\n"
    u"  </xsl:template>\n"
    u"  <xsl:template match=\"/print/dmon[1]/smon[1]/dai\">\n"
    u"    <fo:block-container><fo:block><fo:instream-foreign-object><xsl:copy-of select=\"no[1]\"/></fo:instream-foreign-object>"
    u"<fo:inline><xsl:value-of select=\"sp[1]\"/></fo:inline>"
    u"<fo:instream-foreign-object><xsl:copy-of select=\"hai\"/></fo:instream-foreign-object></fo:block></fo:block-container>\n"
    u"  </xsl:template>\n"
    u"</xsl:stylesheet>";

// A text that two documents share exactly when they hold the same elements
// (by namespace URI and local name), attributes (in any order) and text.
std::u16string Canonical(const IXMLDOMNodePtr& node)
{
    switch (node.nodeType()) {
    case NODE_DOCUMENT:
    case NODE_ELEMENT: {
        std::u16string text;
        if (node.nodeType() == NODE_ELEMENT) {
            text = u"<{" + node.namespaceURI() + u"}" + node.baseName();
            std::vector<std::u16string> attributes;
            IXMLDOMNamedNodeMapPtr map = node.attributes();
            for (LONG i = 0; i < map.length(); ++i) {
                IXMLDOMNodePtr attr = map.item(i);
                attributes.push_back(u"{" + attr.namespaceURI() + u"}" + attr.baseName() + u"=\"" + attr.nodeValue() + u"\"");
            }
            std::sort(attributes.begin(), attributes.end());
            for (const std::u16string& attribute : attributes)
                text += u" " + attribute;
            text += u">";
        }
        std::u16string pendingText;
        bool inText = false;
        for (const IXMLDOMNodePtr& child : node.childNodes()) {
            const DOMNodeType type = child.nodeType();
            if (type == NODE_TEXT || type == NODE_CDATA_SECTION) {
                pendingText += child.nodeValue();
                inText = true;
                continue;
            }
            if (inText)
                text += u"[" + pendingText + u"]";
            pendingText.clear();
            inText = false;
            text += Canonical(child);
        }
        if (inText)
            text += u"[" + pendingText + u"]";
        if (node.nodeType() == NODE_ELEMENT)
            text += u"</>";
        return text;
    }
    case NODE_COMMENT:
        return u"<!--" + node.nodeValue() + u"-->";
    case NODE_PROCESSING_INSTRUCTION:
        return u"<?" + node.nodeName() + u" " + node.nodeValue() + u"?>";
    default:
        return u"";
    }
}

IXMLDOMDocumentPtr LoadPreserving(const std::u16string& text)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    doc.put_preserveWhiteSpace(true);
    EXPECT_TRUE(doc.loadXML(text)) << U8(doc.parseError().reason);
    return doc;
}

TEST(XmlXslt, EmbeddedStylesheetGivesWhatXsltprocGives)
{
    TempDir dir;
    WriteBytes(dir.File("style.xsl"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + U8(kStylesheet));
    std::string input = U8(kData);
    input.replace(input.find("UTF-16"), 6, "UTF-8");
    WriteBytes(dir.File("input.xml"), input + "</print>\n");
    const std::string command = "xsltproc -o '" + dir.File("expected.xml") + "' '" + dir.File("style.xsl") + "' '" +
                                dir.File("input.xml") + "' 2>'" + dir.File("xsltproc.log") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadBytes(dir.File("xsltproc.log"));
    IXMLDOMDocumentPtr expected = IXMLDOMDocumentPtr::Create();
    expected.put_preserveWhiteSpace(true);
    ASSERT_TRUE(expected.load(dir.File("expected.xml"))) << U8(expected.parseError().reason);

    // As the import does it: load, take the stylesheet out, transform the
    // data with it, and read the result back into the same document.
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(doc.loadXML(kData + kStylesheet + u"</print>")) << U8(doc.parseError().reason);
    doc.setProperty(u"SelectionNamespaces", u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'");
    IXMLDOMNodePtr stylesheet = doc.selectSingleNode(u"//xsl:stylesheet");
    ASSERT_TRUE(stylesheet);
    doc.documentElement().removeChild(stylesheet);

    IXMLDOMDocumentPtr result = doc.transformNodeToDocument(stylesheet);
    const std::u16string text = doc.transformNode(stylesheet);
    EXPECT_EQ(text.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", 0), 0u) << U8(text);
    EXPECT_EQ(Canonical(result), Canonical(expected));
    EXPECT_EQ(Canonical(LoadPreserving(text)), Canonical(expected));

    ASSERT_TRUE(doc.loadXML(text)) << U8(doc.parseError().reason);
    EXPECT_EQ(doc.documentElement().nodeName(), u"fo:root");
    IXMLDOMNodePtr first = doc.selectSingleNode(u"//fo:flow/fo:block-container/fo:block");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.selectSingleNode(u"fo:inline[1]").text(), u"次の英文を読み、問いに答えなさい。");
    EXPECT_EQ(first.selectSingleNode(u"fo:inline[2]").text(), u" ");
    EXPECT_EQ(first.selectSingleNode(u"fo:inline[3]").text(), u"x < y");
    EXPECT_EQ(first.selectSingleNode(u"fo:external-graphic").getAttribute(u"src").value_or(u""), u"print-01.png");
    EXPECT_TRUE(doc.selectSingleNode(u"//fo:instream-foreign-object/hai[@p3='20']"));
    // The stylesheet taken out is still whole.
    EXPECT_EQ(stylesheet.selectNodes(u"xsl:template").length(), 4);
}

TEST(XmlXslt, StylesheetsThatDoNotCompileOrStopAreReportedQuietly)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(doc.loadXML(u"<print><dmon/></print>"));
    const struct {
        const char* name;
        std::u16string stylesheet;
        const char* messagePart;
    } cases[] = {
        {"select missing",
         u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
         u"<xsl:template match='/'><xsl:value-of/></xsl:template></xsl:stylesheet>",
         "select"},
        {"bad pattern",
         u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
         u"<xsl:template match='dmon[['/></xsl:stylesheet>",
         "dmon[["},
        {"not a stylesheet", u"<a/>", "stylesheet"},
        {"terminating message",
         u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
         u"<xsl:template match='/'><xsl:message terminate='yes'>stopped here</xsl:message></xsl:template>"
         u"</xsl:stylesheet>",
         "stopped here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IXMLDOMDocumentPtr style = IXMLDOMDocumentPtr::Create();
        ASSERT_TRUE(style.loadXML(c.stylesheet));
        testing::internal::CaptureStderr();
        HRESULT code = S_OK;
        std::string description;
        try {
            doc.transformNode(style.documentElement());
        } catch (const ComError& e) {
            code = e.Error();
            description = U8(e.Description());
        }
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, E_FAIL);
        EXPECT_NE(description.find(c.messagePart), std::string::npos) << description;
        EXPECT_EQ(printed, "");
    }
}

TEST(XmlXslt, BrokenPrintFileDoesNotLoad)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    std::u16string broken = kData + kStylesheet + u"</print>";
    broken.replace(broken.find(u"</xsl:template>"), 15, u"</xsl:templat>");
    EXPECT_FALSE(doc.loadXML(broken));
    EXPECT_GT(doc.parseError().line, 1);
    EXPECT_FALSE(doc.parseError().reason.empty());
}

TEST(XmlXslt, TransformLeavesTheSourceAndItsHandlesAlone)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    doc.put_preserveWhiteSpace(true);
    ASSERT_TRUE(doc.loadXML(u"<a>\n  <b>x</b>\n  <b>y</b>\n</a>"));
    IXMLDOMNodePtr blank = doc.documentElement().firstChild();
    ASSERT_EQ(blank.nodeType(), NODE_TEXT);
    IXMLDOMDocumentPtr style = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(style.loadXML(
        u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        u"<xsl:strip-space elements='*'/><xsl:output method='text'/>"
        u"<xsl:template match='/'><xsl:for-each select='a/node()'>[<xsl:value-of select='.'/>]</xsl:for-each>"
        u"</xsl:template></xsl:stylesheet>"));
    EXPECT_EQ(doc.transformNode(style), u"[x][y]");
    EXPECT_EQ(blank.nodeValue(), u"\n  ");
    EXPECT_EQ(doc.documentElement().childNodes().length(), 5);
}


// A print file's stylesheet reads the print file and files in its folder,
// nothing else: document() of a file elsewhere fails the transformation, and
// nothing of that file reaches the result or the error.
TEST(XmlXslt, StylesheetReadsOnlyTheDocumentAndItsOwnFolder)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("print"));
    std::filesystem::create_directory(dir.File("elsewhere"));
    WriteBytes(dir.File("elsewhere/secret.xml"), "<s>TOPSECRET</s>");
    WriteBytes(dir.File("secret.txt"), "ENTITYSECRET");
    WriteBytes(dir.File("print/side.xml"), "<s>beside</s>");
    WriteBytes(dir.File("print/entity.xml"), "<!DOCTYPE s [<!ENTITY x SYSTEM \"file://" + dir.File("secret.txt") +
                                                 "\">]><s>[&x;]</s>");
    std::filesystem::create_symlink(dir.File("elsewhere/secret.xml"), dir.File("print/link.xml"));
    const auto styleReading = [](const std::u16string& uri) {
        return u"<print><xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
               u"<xsl:output method='text'/><xsl:template match='/'>"
               u"<xsl:value-of select=\"document('" +
               uri + u"')\"/>|<xsl:value-of select='/print/@n'/></xsl:template></xsl:stylesheet></print>";
    };
    const struct {
        const char* name;
        std::u16string uri;
        const char16_t* result; // null: the transformation fails
    } cases[] = {
        {"file in its folder", u"side.xml", u"beside|"},
        {"the document itself", u"", u"||"},
        {"absolute path elsewhere", dir.FileW("elsewhere/secret.xml"), nullptr},
        {"file URL elsewhere", u"file://" + dir.FileW("elsewhere/secret.xml"), nullptr},
        {"up and out of the folder", u"../elsewhere/secret.xml", nullptr},
        {"link out of the folder", u"link.xml", nullptr},
        {"system file", u"/etc/passwd", nullptr},
        {"entity of a file in the folder", u"entity.xml", u"[]|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("print/print.xml"), U8(styleReading(c.uri)));
        IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
        ASSERT_TRUE(doc.load(dir.FileW("print/print.xml"))) << U8(doc.parseError().reason);
        doc.setProperty(u"SelectionNamespaces", u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'");
        IXMLDOMNodePtr style = doc.selectSingleNode(u"//xsl:stylesheet");
        ASSERT_TRUE(style);
        testing::internal::CaptureStderr();
        std::string output;
        bool failed = false;
        try {
            output = U8(doc.transformNode(style));
        } catch (const ComError& e) {
            failed = true;
            EXPECT_EQ(e.Error(), E_FAIL);
            output = U8(e.Description());
        }
        output += testing::internal::GetCapturedStderr();
        EXPECT_EQ(failed, c.result == nullptr) << output;
        if (c.result) {
            EXPECT_EQ(output, U8(c.result));
        }
        EXPECT_EQ(output.find("SECRET"), std::string::npos) << output;
    }

    // A document read from text has no folder: no file at all.
    IXMLDOMDocumentPtr text = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(text.loadXML(styleReading(Utf8ToUtf16(dir.File("print/side.xml")))));
    text.setProperty(u"SelectionNamespaces", u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'");
    testing::internal::CaptureStderr();
    EXPECT_THROW(text.transformNode(text.selectSingleNode(u"//xsl:stylesheet")), ComError);
    testing::internal::GetCapturedStderr();
}

} // namespace
