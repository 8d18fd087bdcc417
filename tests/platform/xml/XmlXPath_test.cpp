#include "platform/xml/XmlDom.h"

#include "tests/platform/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

const std::u16string kPrint =
    u"<print field-sequence='2'><MondaiID>1,</MondaiID><MondaiID2>9,</MondaiID2>"
    u"<dmon><mon><dai><sp>q1</sp></dai></mon><smon><dai><sp>s1</sp></dai></smon></dmon>"
    u"<dmon><mon><dai><sp>q2</sp></dai></mon></dmon>"
    u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
    u" xmlns:fo='http://www.w3.org/1999/XSL/Format'>"
    u"<xsl:template match='/'><fo:root><fo:layout-master-set>"
    u"<fo:simple-page-master master-name='BodyPage' page-height='297mm' page-width='210mm' margin-top='10mm'/>"
    u"<fo:simple-page-master master-name='KimeiBodyPage' page-height='297mm' page-width='210mm' margin-top='10mm'/>"
    u"</fo:layout-master-set><fo:page-sequence><fo:flow>"
    u"<xsl:apply-templates select='/print/dmon[1]/mon/dai'/><xsl:apply-templates select='/print/dmon[1]/smon[1]/dai'/>"
    u"<fo:block-container id='kaipage0011' break-after='page'/>"
    u"<xsl:apply-templates select='/print/dmon[2]/mon/dai'/></fo:flow></fo:page-sequence></fo:root></xsl:template>"
    u"<xsl:template match='/print/dmon[1]/mon/dai'><fo:block-container width='95mm'/></xsl:template>"
    u"</xsl:stylesheet></print>";

class XmlXPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = IXMLDOMDocumentPtr::Create();
        ASSERT_TRUE(doc.loadXML(kPrint)) << U8(doc.parseError().reason);
        doc.setProperty(u"SelectionLanguage", u"XPath");
    }
    IXMLDOMDocumentPtr doc;
};

TEST_F(XmlXPath, XslAndFoPrefixesWorkWithOrWithoutSelectionNamespaces)
{
    EXPECT_EQ(doc.selectSingleNode(u"//xsl:stylesheet").nodeName(), u"xsl:stylesheet");
    EXPECT_EQ(doc.selectNodes(u"//fo:simple-page-master").length(), 2);

    doc.setProperty(u"SelectionNamespaces", u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
                                            u"xmlns:f=\"http://www.w3.org/1999/XSL/Format\"");
    EXPECT_EQ(doc.getProperty(u"SelectionNamespaces").substr(0, 10), u"xmlns:xsl=");
    IXMLDOMNodePtr stylesheet = doc.selectSingleNode(u"//xsl:stylesheet");
    IXMLDOMNodePtr flow = stylesheet.selectSingleNode(u".//f:flow");
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow.nodeName(), u"fo:flow");
    EXPECT_EQ(flow.selectNodes(u"xsl:apply-templates[starts-with(@select,'/print/dmon')]").length(), 3);
    EXPECT_FALSE(doc.selectSingleNode(u"//nothing"));
    EXPECT_EQ(doc.selectNodes(u"//nothing").length(), 0);
}

TEST_F(XmlXPath, SelectionsFollowThePrintFileQueries)
{
    struct Query {
        const char16_t* expression;
        LONG count;
        const char16_t* firstText;
    };
    const Query queries[] = {
        {u"//print/dmon/mon|//print/dmon/smon", 3, u"q1"},
        {u"//print/xsl:stylesheet/xsl:template[starts-with(@match,'/print/dmon')]", 1, u""},
        {u"//xsl:template[@match='/print/dmon[1]/mon/dai']/fo:block-container", 1, u""},
        {u"/print/dmon[2]/mon/dai", 1, u"q2"},
        {u"print/dmon[1]/smon[1]/dai", 1, u"s1"},
        {u"//@page-width", 2, u"210mm"},
        {u"//dai/sp/text()", 3, u"q1"},
        {u"/", 1, u"1,9,q1s1q2"},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(U8(q.expression));
        IXMLDOMNodeListPtr nodes = doc.selectNodes(q.expression);
        ASSERT_EQ(nodes.length(), q.count);
        EXPECT_EQ(nodes.item(0).text(), q.firstText);
    }
    EXPECT_EQ(doc.selectSingleNode(u"/"), doc);
}

TEST_F(XmlXPath, SelectedAttributesCanBeRewrittenInPlace)
{
    for (const IXMLDOMNodePtr& attr : doc.selectNodes(u"//fo:simple-page-master/@*")) {
        if (attr.nodeName() == u"page-width")
            attr.put_nodeValue(u"297mm");
        else if (attr.nodeName() == u"page-height")
            attr.put_text(u"210mm");
    }
    IXMLDOMNodePtr master = doc.selectSingleNode(u"//fo:simple-page-master[@master-name='KimeiBodyPage']");
    EXPECT_EQ(master.getAttribute(u"page-width").value_or(u""), u"297mm");
    EXPECT_EQ(master.getAttribute(u"page-height").value_or(u""), u"210mm");
    EXPECT_EQ(doc.documentElement().getAttribute(u"field-sequence").value_or(u""), u"2");
}

TEST_F(XmlXPath, SelectedListsStayFixedWhileChildListsFollowEdits)
{
    IXMLDOMNodePtr flow = doc.selectSingleNode(u"//fo:flow");
    IXMLDOMNodeListPtr calls = flow.selectNodes(u"xsl:apply-templates");
    IXMLDOMNodeListPtr children = flow.childNodes();
    ASSERT_EQ(calls.length(), 3);
    // Moving every call into a new flow empties the old one.
    IXMLDOMNodePtr newFlow = flow.cloneNode(false);
    for (const IXMLDOMNodePtr& call : calls)
        newFlow.appendChild(call);
    flow.parentNode().replaceChild(newFlow, flow);
    EXPECT_EQ(calls.length(), 3);
    EXPECT_EQ(children.length(), 1); // the page break stayed behind
    EXPECT_EQ(doc.selectNodes(u"//fo:flow/xsl:apply-templates").length(), 3);
    EXPECT_EQ(doc.selectNodes(u"//fo:flow").length(), 1);
}

TEST_F(XmlXPath, BadExpressionsThrow)
{
    const struct {
        const char16_t* expression;
        HRESULT code;
    } bad[] = {
        {u"//dmon[", E_INVALIDARG},
        {u"//zz:dmon", E_INVALIDARG},
        {u"count(//dmon)", E_FAIL},
        {u"", E_INVALIDARG},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(U8(b.expression));
        try {
            doc.selectSingleNode(b.expression);
            ADD_FAILURE() << "no error";
        } catch (const ComError& e) {
            EXPECT_EQ(e.Error(), b.code);
            EXPECT_FALSE(e.Description().empty());
        }
    }
}

} // namespace
