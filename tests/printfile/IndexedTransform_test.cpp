#include "printfile/IndexedTransform.h"

#include "platform/CodePage.h"
#include "platform/xml/XmlDom.h"
#include "printfile/PrintFileImport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string FixturePath(const std::string& name)
{
    const std::string data = VAKO_TEST_DATA_DIR;
    return data.substr(0, data.rfind('/')) + "/fixtures/" + name;
}

// The document a print file becomes through libxslt, and through the
// indexed transform when it takes the file.
struct Results {
    std::string libxslt;
    std::string indexed;
    bool taken = false;
};

Results TransformBothWays(const std::string& path)
{
    Results results;
    IXMLDOMDocumentPtr slow = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(slow.load(std::string_view(path)));
    IXMLDOMNodePtr slowStyle = SelectPrintStylesheet(slow);
    slow.documentElement().removeChild(slowStyle);
    EXPECT_TRUE(slow.loadXML(slow.transformNode(slowStyle)));
    results.libxslt = Utf16ToUtf8(slow.xml());

    IXMLDOMDocumentPtr fast = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(fast.load(std::string_view(path)));
    IXMLDOMNodePtr fastStyle = SelectPrintStylesheet(fast);
    fast.documentElement().removeChild(fastStyle);
    if (const auto text = IndexedTransform(fast, fastStyle)) {
        results.taken = true;
        EXPECT_TRUE(fast.loadXMLUtf8(*text));
        results.indexed = Utf16ToUtf8(fast.xml());
    }
    return results;
}

TEST(IndexedTransform, GivesLibxsltsResultOnEveryFixture)
{
    struct Case {
        const char* file;
        bool taken;
    };
    const Case cases[] = {
        {"minimal.qvp", true},        {"editor.qvp", true},     {"library.qvp", true},
        {"library-preview.qvp", true}, {"vertical.qvp", true},   {"short-ids.qvp", true},
        {"bad-names.qvp", true},      {"many-pages.qvp", true},
        // A root template that writes a bare container with an absolute
        // path is not the writer's shape: libxslt does it.
        {"fragment.qvp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Results results = TransformBothWays(FixturePath(c.file));
        EXPECT_EQ(results.taken, c.taken);
        EXPECT_NE(results.libxslt.find("<fo:block"), std::string::npos);
        if (results.taken) {
            EXPECT_EQ(results.indexed, results.libxslt);
        }
    }
}

TEST(IndexedTransform, OtherShapesGoToLibxslt)
{
    const std::u16string head = u"<print><dmon><mon><dai><sp>a</sp></dai></mon></dmon><xsl:stylesheet version=\"1.0\" "
                                u"xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                                u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">";
    const std::u16string rootTemplate = u"<xsl:template match=\"/\"><fo:root><fo:flow><xsl:apply-templates "
                                        u"select=\"/print/dmon[1]/mon/dai\"/></fo:flow></fo:root></xsl:template>";
    const std::u16string others[] = {
        // a template for any element
        rootTemplate + u"<xsl:template match=\"*\"><fo:block/></xsl:template>",
        // an instruction other than value-of and copy-of
        rootTemplate + u"<xsl:template match=\"/print/dmon[1]/mon/dai\"><xsl:for-each select=\"sp\"/></xsl:template>",
        // literal text
        rootTemplate + u"<xsl:template match=\"/print/dmon[1]/mon/dai\"><fo:block>x</fo:block></xsl:template>",
        // two templates for one part
        rootTemplate + u"<xsl:template match=\"/print/dmon[1]/mon/dai\"/><xsl:template match=\"print/dmon[1]/mon/dai\"/>",
        // a part without its template
        rootTemplate,
        // a template for something other than a part
        rootTemplate + u"<xsl:template match=\"/print/dmon[1]/mon/dai\"/><xsl:template match=\"no-such-element\"/>",
        // a predicate other than a position
        rootTemplate + u"<xsl:template match=\"/print/dmon[1]/mon/dai\"><xsl:value-of select=\"sp[@x]\"/></xsl:template>",
    };
    for (const std::u16string& body : others) {
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        ASSERT_TRUE(document.loadXML(head + body + u"</xsl:stylesheet></print>"));
        IXMLDOMNodePtr stylesheet = SelectPrintStylesheet(document);
        document.documentElement().removeChild(stylesheet);
        EXPECT_FALSE(IndexedTransform(document, stylesheet).has_value()) << Utf16ToUtf8(body);
    }
}

} // namespace
