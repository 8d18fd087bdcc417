#include "printfile/FoElementTreeSink.h"

#include "elements/CQVXMLNode.h"
#include "platform/CodePage.h"
#include "platform/xml/XmlDom.h"
#include "printfile/IndexedTransform.h"
#include "printfile/PrintFileElementReader.h"
#include "printfile/PrintFileImport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The attributes the cases below set.
const char16_t* const kAttributeNames[] = {u"font-family", u"font-size", u"xml:space", u"type", u"p3",
                                           u"writing-mode", u"master-name", u"src"};

// Kind, text, the attributes above and the children of an element tree.
std::string Dump(const CQVXMLNode* node, int depth = 0)
{
    if (!node)
        return "(none)";
    std::string out(depth * 2, ' ');
    out += std::to_string(node->m_nKind) + " [" + Utf16ToUtf8(node->TextView()) + "]";
    for (const char16_t* name : kAttributeNames) {
        CStringW value;
        if (node->Attributes().Lookup(CStringW(name), value))
            out += " " + Utf16ToUtf8(name) + "=" + Utf16ToUtf8(std::u16string(static_cast<const char16_t*>(value)));
    }
    out += "\n";
    for (int i = 0; i < node->GetChildCount(); ++i)
        out += Dump(node->GetChildAt(i), depth + 1);
    return out;
}

IXMLDOMDocumentPtr LoadWithoutStylesheet(const std::u16string& file, IXMLDOMNodePtr& stylesheet)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(document.loadXML(file));
    stylesheet = SelectPrintStylesheet(document);
    EXPECT_TRUE(static_cast<bool>(stylesheet));
    document.documentElement().removeChild(stylesheet);
    return document;
}

// The element tree the long way: the fast transform's text, loaded and
// read element by element.
std::string ThroughText(const std::u16string& file)
{
    IXMLDOMNodePtr stylesheet;
    IXMLDOMDocumentPtr document = LoadWithoutStylesheet(file, stylesheet);
    const std::optional<std::string> text = IndexedTransform(document, stylesheet);
    EXPECT_TRUE(text.has_value());
    IXMLDOMDocumentPtr result = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(result.loadXMLUtf8(*text));
    const std::unique_ptr<CQVXMLNode> tree(CreateNodeFromElement(result.documentElement()));
    return Dump(tree.get());
}

struct Direct {
    bool taken = false;
    std::string tree;
    std::optional<std::string> writingMode;
};

Direct ThroughSink(const std::u16string& file)
{
    IXMLDOMNodePtr stylesheet;
    IXMLDOMDocumentPtr document = LoadWithoutStylesheet(file, stylesheet);
    FoElementTreeSink sink;
    Direct direct;
    EXPECT_TRUE(IndexedTransformTo(document, stylesheet, sink));
    direct.taken = sink.Taken();
    direct.writingMode = sink.FirstMasterWritingMode();
    const std::unique_ptr<CQVXMLNode> tree = sink.TakeTree();
    direct.tree = Dump(tree.get());
    return direct;
}

std::u16string PrintFile(const std::u16string& data, const std::u16string& rootBody, const std::u16string& part)
{
    return u"<print><dmon><mon><dai>" + data +
           u"</dai></mon></dmon><xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
           u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><xsl:template match=\"/\">" +
           rootBody + u"</xsl:template><xsl:template match=\"/print/dmon[1]/mon/dai\">" + part +
           u"</xsl:template></xsl:stylesheet></print>";
}

const std::u16string kMasters =
    u"<fo:layout-master-set><fo:simple-page-master master-name=\"A\" writing-mode=\"tb-rl\"/>"
    u"<fo:simple-page-master master-name=\"B\" writing-mode=\"lr-tb\"/></fo:layout-master-set>";

std::u16string InRoot(const std::u16string& flowContent)
{
    return u"<fo:root>" + kMasters + u"<fo:page-sequence><fo:flow>" + flowContent + u"</fo:flow></fo:page-sequence></fo:root>";
}

const std::u16string kApply = u"<xsl:apply-templates select=\"/print/dmon[1]/mon/dai\"/>";

TEST(FoElementTreeSink, BuildsTheTreeTheResultsTextLoadsInto)
{
    struct Case {
        const char* what;
        std::u16string data;
        std::u16string part;
    };
    const Case cases[] = {
        {"values joined into one text", u"<sp>first </sp><sp>second</sp>",
         u"<fo:block><fo:inline font-size=\"10pt\"><xsl:value-of select=\"sp[1]\"/><xsl:value-of "
         u"select=\"sp[2]\"/></fo:inline></fo:block>"},
        {"blank text dropped", u"<sp xml:space=\"preserve\">   </sp>",
         u"<fo:block><fo:inline font-family=\"x\"><xsl:value-of select=\"sp\"/></fo:inline></fo:block>"},
        {"blank text kept under xml:space", u"<sp xml:space=\"preserve\"> <b xml:space=\"default\"> </b>  </sp>",
         u"<fo:block><fo:instream-foreign-object><xsl:copy-of select=\"sp\"/></fo:instream-foreign-object></fo:block>"},
        {"a comment splits the text, the last part wins", u"<hai type=\"1\" p3=\"5\">before<!--note-->after</hai>",
         u"<fo:block><fo:instream-foreign-object><xsl:copy-of select=\"hai\"/></fo:instream-foreign-object></fo:block>"},
        {"an element without a class is skipped with its subtree",
         u"<nothing-of-the-kind><hai type=\"2\">x</hai></nothing-of-the-kind><hai type=\"3\">y</hai>",
         u"<fo:block><fo:instream-foreign-object><xsl:copy-of select=\"nothing-of-the-kind\"/><xsl:copy-of "
         u"select=\"hai\"/></fo:instream-foreign-object></fo:block>"},
        {"characters escaped in the text come back", u"<sp>a &amp; b &lt;c&gt; &#13;\"q\"</sp>",
         u"<fo:block><fo:inline font-family=\"{sp/@src}\"><xsl:value-of select=\"sp\"/></fo:inline></fo:block>"},
        {"attribute values with line ends and tabs", u"<img src=\"a&#10;b&#9;c&#13;\"/>",
         u"<fo:block><fo:external-graphic src=\"{img/@src}\"/></fo:block>"},
        {"an empty value writes no text", u"<sp/>",
         u"<fo:block><fo:inline><xsl:value-of select=\"sp\"/></fo:inline></fo:block>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string file = PrintFile(c.data, InRoot(kApply), c.part);
        const Direct direct = ThroughSink(file);
        EXPECT_TRUE(direct.taken);
        EXPECT_EQ(direct.tree, ThroughText(file));
        EXPECT_EQ(direct.writingMode, std::optional<std::string>("tb-rl"));
    }
}

TEST(FoElementTreeSink, LeavesOtherResultsToTheLongWay)
{
    const std::u16string part = u"<fo:block/>";
    const std::u16string roots[] = {
        // no fo:root: the import wraps it
        u"<fo:block>" + kApply + u"</fo:block>",
        // two result elements: the long way reports the parse error
        InRoot(kApply) + u"<fo:block/>",
        // text beside the result element
        u"<xsl:value-of select=\"print/dmon/mon/dai/sp\"/>" + InRoot(kApply),
    };
    for (const std::u16string& root : roots) {
        const Direct direct = ThroughSink(PrintFile(u"<sp>t</sp>", root, part));
        EXPECT_FALSE(direct.taken) << Utf16ToUtf8(root);
        EXPECT_EQ(direct.tree, "(none)");
    }
}

} // namespace
