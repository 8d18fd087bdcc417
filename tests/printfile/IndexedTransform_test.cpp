#include "printfile/IndexedTransform.h"

#include "platform/CodePage.h"
#include "platform/xml/XmlDom.h"
#include "printfile/PrintFileImport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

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

// load fills a fresh document with the print file.
Results TransformBothWays(const std::function<bool(IXMLDOMDocumentPtr&)>& load)
{
    Results results;
    IXMLDOMDocumentPtr slow = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(load(slow));
    IXMLDOMNodePtr slowStyle = SelectPrintStylesheet(slow);
    slow.documentElement().removeChild(slowStyle);
    EXPECT_TRUE(slow.loadXML(slow.transformNode(slowStyle)));
    results.libxslt = Utf16ToUtf8(slow.xml());

    IXMLDOMDocumentPtr fast = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(load(fast));
    IXMLDOMNodePtr fastStyle = SelectPrintStylesheet(fast);
    fast.documentElement().removeChild(fastStyle);
    if (const auto text = IndexedTransform(fast, fastStyle)) {
        results.taken = true;
        EXPECT_TRUE(fast.loadXMLUtf8(*text));
        results.indexed = Utf16ToUtf8(fast.xml());
    }
    return results;
}

Results TransformBothWays(const std::string& path)
{
    return TransformBothWays([&](IXMLDOMDocumentPtr& document) { return document.load(std::string_view(path)); });
}

Results TransformTextBothWays(const std::u16string& text)
{
    return TransformBothWays([&](IXMLDOMDocumentPtr& document) { return document.loadXML(text); });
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

// Data of shapes the writer does not write, copied or read by value: where
// the fast transform takes the file, its result is libxslt's.
TEST(IndexedTransform, TakesOtherDataOnlyWhereItsResultIsLibxslts)
{
    struct Case {
        const char* what;
        std::u16string prolog;
        std::u16string printAttributes;
        std::u16string data;
        bool taken;
        // A change to the stylesheet, made once.
        std::pair<std::u16string, std::u16string> edit = {};
    };
    const Case cases[] = {
        {"plain data", u"", u"", u"<dai><sp>a</sp><hai type=\"1\"/></dai>", true},
        {"an attribute of the xml namespace", u"", u"", u"<dai><sp xml:lang=\"en\">a</sp><hai/></dai>", true},
        {"a comment and a CDATA section", u"", u"", u"<dai><sp>a<!--c--><![CDATA[<b> & ]]]]></sp><hai/></dai>",
         true},
        {"character references", u"", u"", u"<dai><sp>&#x3042;&#13;&#9;&amp;&gt;</sp><hai/></dai>", true},
        {"a prefixed attribute declared above", u"", u"",
         u"<dai xmlns:a=\"urn:a\"><sp a:x=\"1\">a</sp><hai/></dai>", false},
        {"a prefixed attribute declared on the element", u"", u"",
         u"<dai><sp xmlns:a=\"urn:a\" a:x=\"1\">a</sp><hai/></dai>", false},
        {"a prefixed element", u"", u"", u"<dai><sp><a:b xmlns:a=\"urn:a\"/></sp><hai/></dai>", false},
        {"a default namespace", u"", u"", u"<dai><sp xmlns=\"urn:d\">a</sp><hai/></dai>", false},
        {"an unused namespace on the element", u"", u"", u"<dai><sp xmlns:a=\"urn:a\">a</sp><hai/></dai>", false},
        {"an unused namespace above", u"", u"", u"<dai xmlns:a=\"urn:a\"><sp>a</sp><hai/></dai>", false},
        {"a namespace on the print element", u"", u" xmlns:a=\"urn:a\"", u"<dai><sp>a</sp><hai/></dai>", false},
        {"an internal entity", u"<!DOCTYPE print [<!ENTITY e \"x<i>y</i>\">]>", u"",
         u"<dai><sp>a&e;b</sp><hai>&e;</hai></dai>", true},
        {"a processing instruction", u"", u"", u"<dai><sp>a<?pi x?></sp><hai/></dai>", false},
        {"another namespace on the stylesheet", u"", u"", u"<dai><sp>a</sp><hai/></dai>", false,
         {u"<xsl:stylesheet ", u"<xsl:stylesheet xmlns:b=\"urn:b\" "}},
        {"a namespace on a template", u"", u"", u"<dai><sp>a</sp><hai/></dai>", false,
         {u"<xsl:template match=\"/\"", u"<xsl:template xmlns:b=\"urn:b\" match=\"/\""}},
        {"a namespace on a literal element", u"", u"", u"<dai><sp>a</sp><hai/></dai>", false,
         {u"<fo:block>", u"<fo:block xmlns:b=\"urn:b\">"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string file =
            c.prolog + u"<print" + c.printAttributes + u"><dmon><mon>" + c.data +
            u"</mon></dmon><xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
            u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><xsl:template match=\"/\"><fo:root><fo:flow>"
            u"<xsl:apply-templates select=\"/print/dmon[1]/mon/dai\"/></fo:flow></fo:root></xsl:template>"
            u"<xsl:template match=\"/print/dmon[1]/mon/dai\"><fo:block><fo:inline><xsl:value-of select=\"sp\"/>"
            u"</fo:inline><fo:instream-foreign-object><xsl:copy-of select=\"sp\"/><xsl:copy-of select=\"hai\"/>"
            u"</fo:instream-foreign-object></fo:block></xsl:template></xsl:stylesheet></print>";
        if (!c.edit.first.empty()) {
            const size_t at = file.find(c.edit.first);
            ASSERT_NE(at, std::u16string::npos);
            file.replace(at, c.edit.first.size(), c.edit.second);
        }
        const Results results = TransformTextBothWays(file);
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
