#include "platform/xml/XmlDom.h"

#include "tests/platform/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const std::u16string kSkeleton =
    u"<print><SearchProgID/><dmon><mon><dai/></mon></dmon>"
    u"<xsl:stylesheet version='1.0' id='style1' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
    u" xmlns:fo='http://www.w3.org/1999/XSL/Format'>"
    u"<xsl:template match='/'><fo:root><fo:flow flow-name='xsl-region-body'/></fo:root></xsl:template>"
    u"</xsl:stylesheet></print>";

IXMLDOMDocumentPtr Load(const std::u16string& text)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(doc.loadXML(text)) << U8(doc.parseError().reason);
    return doc;
}

std::vector<std::u16string> AttributeNames(const IXMLDOMNodePtr& element)
{
    std::vector<std::u16string> names;
    IXMLDOMNamedNodeMapPtr attributes = element.attributes();
    for (LONG i = 0; i < attributes.length(); ++i)
        names.push_back(attributes.item(i).nodeName() + u"=" + attributes.item(i).nodeValue());
    return names;
}

HRESULT ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ComError& e) {
        return e.Error();
    }
    return S_OK;
}

TEST(XmlDomEditing, PrefixedElementsTakeTheDocumentsNamespacesWithoutRepeatingThem)
{
    IXMLDOMDocumentPtr doc = Load(kSkeleton);
    IXMLDOMNodePtr stylesheet = doc.selectSingleNode(u"//xsl:stylesheet");
    IXMLDOMNodePtr templ = doc.createElement(u"xsl:template");
    templ.setAttribute(u"match", u"/print/dmon[1]/mon/dai");
    IXMLDOMNodePtr container = doc.createElement(u"fo:block-container");
    templ.appendChild(container);
    stylesheet.appendChild(templ);
    IXMLDOMNodePtr valueOf = container.appendChild(doc.createElement(u"fo:block"))
                                 .appendChild(doc.createElement(u"fo:inline"))
                                 .appendChild(doc.createElement(u"xsl:value-of"));
    valueOf.setAttribute(u"select", u"sp[1]");

    EXPECT_EQ(container.namespaceURI(), u"http://www.w3.org/1999/XSL/Format");
    EXPECT_EQ(valueOf.namespaceURI(), u"http://www.w3.org/1999/XSL/Transform");
    EXPECT_EQ(templ.xml(),
              u"<xsl:template xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
              u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" match=\"/print/dmon[1]/mon/dai\">"
              u"<fo:block-container><fo:block><fo:inline><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block>"
              u"</fo:block-container></xsl:template>");
    // Inside the stylesheet no element repeats the declarations.
    const std::string whole = U8(doc.xml());
    EXPECT_EQ(whole.find("xmlns:fo", whole.find("xmlns:fo") + 1), std::string::npos) << whole;
    EXPECT_TRUE(doc.selectSingleNode(u"//xsl:template[@match='/print/dmon[1]/mon/dai']/fo:block-container"));

    EXPECT_EQ(ErrorOf([&] { doc.createElement(u"zz:x"); }), E_FAIL);
    EXPECT_EQ(ErrorOf([&] { doc.createElement(u"a b"); }), E_FAIL);
}

TEST(XmlDomEditing, AttributesKeepDocumentOrderAndAreEditable)
{
    IXMLDOMDocumentPtr doc = Load(u"<hai type='2' visibility='visible' p1='5'/>");
    IXMLDOMNodePtr hai = doc.documentElement();
    hai.setAttribute(u"p2", u"4");
    hai.setAttribute(u"type", u"3");
    IXMLDOMNodePtr p3 = doc.createAttribute(u"p3");
    p3.put_nodeValue(u"20 & <more>");
    hai.attributes().setNamedItem(p3);
    EXPECT_EQ(AttributeNames(hai), (std::vector<std::u16string>{u"type=3", u"visibility=visible", u"p1=5", u"p2=4",
                                                                 u"p3=20 & <more>"}));
    EXPECT_EQ(hai.getAttribute(u"p3").value_or(u"?"), u"20 & <more>");
    EXPECT_FALSE(hai.getAttribute(u"fence").has_value());

    IXMLDOMNodePtr removed = hai.attributes().removeNamedItem(u"visibility");
    hai.removeAttribute(u"p1");
    EXPECT_EQ(removed.nodeValue(), u"visible");
    EXPECT_EQ(hai.attributes().length(), 3);
    // A removed attribute can go to another element; one in use cannot.
    IXMLDOMNodePtr other = doc.createElement(u"no");
    other.setAttributeNode(removed);
    EXPECT_EQ(other.xml(), u"<no visibility=\"visible\"/>");
    EXPECT_EQ(ErrorOf([&] { hai.setAttributeNode(removed); }), E_FAIL);

    IXMLDOMNodePtr space = doc.createAttribute(u"xml:space");
    space.put_text(u"preserve");
    hai.setAttributeNode(space);
    EXPECT_EQ(space.namespaceURI(), u"http://www.w3.org/XML/1998/namespace");
    EXPECT_NE(U8(hai.xml()).find("xml:space=\"preserve\""), std::string::npos);
}

TEST(XmlDomEditing, ChildrenAreInsertedRemovedReplacedAndCloned)
{
    IXMLDOMDocumentPtr doc = Load(u"<dai><sp>a</sp><sp>b</sp></dai>");
    IXMLDOMNodePtr dai = doc.documentElement();
    IXMLDOMNodeListPtr children = dai.childNodes(); // live
    IXMLDOMNodePtr first = dai.firstChild();
    IXMLDOMNodePtr second = first.nextSibling();

    IXMLDOMNodePtr dno = doc.createElement(u"dno");
    dai.insertBefore(dno, first);
    EXPECT_EQ(children.length(), 3);
    EXPECT_EQ(children.item(0), dno);
    EXPECT_EQ(second.previousSibling(), first);
    EXPECT_FALSE(children.item(3));

    IXMLDOMNodePtr copy = second.cloneNode(true);
    IXMLDOMNodePtr shallow = dai.cloneNode(false);
    EXPECT_FALSE(copy.parentNode());
    EXPECT_EQ(copy.xml(), u"<sp>b</sp>");
    EXPECT_EQ(shallow.xml(), u"<dai/>");

    IXMLDOMNodePtr old = dai.replaceChild(copy, first);
    EXPECT_EQ(old, first);
    EXPECT_FALSE(first.parentNode());
    EXPECT_EQ(dai.removeChild(second), second);
    EXPECT_EQ(dai.xml(), u"<dai><dno/><sp>b</sp></dai>");

    // A node taken out can be put back, its own subtree intact.
    dai.appendChild(first);
    EXPECT_EQ(dai.text(), u"ba");
    std::u16string names;
    for (const IXMLDOMNodePtr& child : dai.childNodes())
        names += child.nodeName() + u";";
    EXPECT_EQ(names, u"dno;sp;sp;");

    dai.put_text(u"<plain>");
    EXPECT_EQ(dai.xml(), u"<dai>&lt;plain&gt;</dai>");
    EXPECT_FALSE(dno.parentNode()); // still valid after put_text dropped it
    EXPECT_EQ(dno.nodeName(), u"dno");
}

TEST(XmlDomEditing, RefusedEditsLeaveTheTreeAsItWas)
{
    IXMLDOMDocumentPtr doc = Load(u"<a><b><c/></b></a>");
    IXMLDOMNodePtr a = doc.documentElement();
    IXMLDOMNodePtr b = a.firstChild();
    IXMLDOMNodePtr c = b.firstChild();
    IXMLDOMNodePtr null;

    EXPECT_EQ(ErrorOf([&] { c.appendChild(a); }), E_FAIL);             // into its own subtree
    EXPECT_EQ(ErrorOf([&] { b.appendChild(b); }), E_FAIL);
    EXPECT_EQ(ErrorOf([&] { doc.appendChild(doc.createElement(u"second")); }), E_FAIL);
    EXPECT_EQ(ErrorOf([&] { doc.appendChild(doc.createTextNode(u"x")); }), E_FAIL);
    EXPECT_EQ(ErrorOf([&] { a.removeChild(c); }), E_INVALIDARG);       // not a child
    EXPECT_EQ(ErrorOf([&] { a.insertBefore(doc.createElement(u"d"), c); }), E_INVALIDARG);
    EXPECT_EQ(ErrorOf([&] { c.appendChild(doc.createAttribute(u"x")); }), E_FAIL);
    EXPECT_EQ(ErrorOf([&] { a.appendChild(null); }), E_INVALIDARG);
    EXPECT_EQ(ErrorOf([&] { null.nodeName(); }), E_POINTER);
    EXPECT_EQ(ErrorOf([&] { null.selectSingleNode(u"a"); }), E_POINTER);
    EXPECT_EQ(ErrorOf([&] { a.put_nodeValue(u"x"); }), E_FAIL);
    EXPECT_EQ(ErrorOf([&] { doc.setProperty(u"SelectionNamespaces", u"xmlns:fo="); }), E_INVALIDARG);
    EXPECT_EQ(ErrorOf([&] { doc.setProperty(u"NoSuchProperty", u"1"); }), E_INVALIDARG);
    EXPECT_EQ(ErrorOf([&] { a.setAttribute(u"x", std::u16string(1, char16_t(0xDC00))); }), E_INVALIDARG);
    EXPECT_EQ(doc.xml(), u"<a><b><c/></b></a>\r\n");
}

TEST(XmlDomEditing, RemovedNodesOutliveTheirTreeAndTheirDocumentHandle)
{
    IXMLDOMNodePtr templ;
    IXMLDOMNodePtr inline_;
    {
        IXMLDOMDocumentPtr doc = Load(kSkeleton);
        IXMLDOMNodePtr stylesheet = doc.selectSingleNode(u"//xsl:stylesheet");
        templ = doc.selectSingleNode(u"//xsl:template");
        inline_ = doc.selectSingleNode(u"//fo:flow");
        stylesheet.removeChild(templ);
        // The stylesheet, which declared the namespaces, goes away entirely.
        doc.documentElement().removeChild(stylesheet);
        ASSERT_TRUE(doc.loadXML(u"<other/>"));
    }
    EXPECT_EQ(templ.nodeName(), u"xsl:template");
    EXPECT_EQ(inline_.parentNode().nodeName(), u"fo:root");
    EXPECT_EQ(U8(templ.xml()).rfind("<xsl:template xmlns:xsl=", 0), 0u) << U8(templ.xml());
    EXPECT_TRUE(templ.selectSingleNode(u"fo:root/fo:flow"));
    EXPECT_EQ(templ.ownerDocument().documentElement().nodeName(), u"other");
}

TEST(XmlDomEditing, NodesMoveBetweenDocuments)
{
    IXMLDOMDocumentPtr previous = Load(kSkeleton);
    IXMLDOMDocumentPtr fresh = Load(
        u"<print><dmon><mon><dai><sp>new</sp></dai></mon></dmon>"
        u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/></print>");
    IXMLDOMNodePtr edited = previous.selectSingleNode(u"//dai");
    edited.appendChild(previous.createElement(u"sp")).put_text(u"edited");

    // The changed question's data replaces the generated one.
    IXMLDOMNodePtr generated = fresh.selectSingleNode(u"//dai");
    generated.parentNode().replaceChild(edited, generated);
    // A template moves with its namespaces into a stylesheet that lacks fo.
    IXMLDOMNodePtr templ = previous.selectSingleNode(u"//xsl:template");
    fresh.selectSingleNode(u"//xsl:stylesheet").appendChild(templ);
    // A copy goes across while the original stays.
    IXMLDOMNodePtr copied = fresh.importNode(previous.selectSingleNode(u"//SearchProgID"), true);
    fresh.documentElement().insertBefore(copied, fresh.documentElement().firstChild());
    previous = nullptr;

    EXPECT_EQ(edited.ownerDocument().documentElement(), fresh.documentElement());
    EXPECT_EQ(fresh.selectSingleNode(u"//dai/sp").text(), u"edited");
    IXMLDOMNodePtr flow = fresh.selectSingleNode(u"//xsl:template/fo:root/fo:flow");
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow.getAttribute(u"flow-name").value_or(u""), u"xsl-region-body");
    EXPECT_EQ(fresh.documentElement().firstChild().nodeName(), u"SearchProgID");

    // What was written out loads again as the same document.
    IXMLDOMDocumentPtr reread = Load(fresh.xml());
    EXPECT_EQ(reread.xml(), fresh.xml());
    EXPECT_EQ(generated.text(), u"new");
}

TEST(XmlDomEditing, DocumentCloneIsIndependent)
{
    IXMLDOMDocumentPtr doc = Load(u"<a><b/></a>");
    IXMLDOMDocumentPtr clone(doc.cloneNode(true));
    ASSERT_TRUE(clone);
    clone.documentElement().appendChild(clone.createElement(u"c"));
    EXPECT_EQ(doc.xml(), u"<a><b/></a>\r\n");
    EXPECT_EQ(clone.xml(), u"<a><b/><c/></a>\r\n");
    EXPECT_FALSE(IXMLDOMDocumentPtr(doc.documentElement()));
}

} // namespace
