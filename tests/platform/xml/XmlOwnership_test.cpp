// Handles keep what they refer to alive, and nothing else: these cases are
// meant to be run under AddressSanitizer, which turns a dangling node or a
// forgotten subtree into a failure.
#include "platform/xml/XmlDom.h"

#include "tests/platform/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

const std::u16string kStylesheetDoc =
    u"<print><kim><sp>name</sp></kim>"
    u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
    u" xmlns:fo='http://www.w3.org/1999/XSL/Format'>"
    u"<xsl:template match='/print/kim'><fo:block-container fo:note='n'><fo:block xml:space='preserve'>"
    u"<xsl:value-of select='sp[1]'/></fo:block></fo:block-container></xsl:template></xsl:stylesheet></print>";

TEST(XmlOwnership, NodesOfAReloadedDocumentStayUsableAndCanMoveIn)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(doc.loadXML(kStylesheetDoc));
    IXMLDOMNodePtr block = doc.selectSingleNode(u"//fo:block");
    IXMLDOMNodePtr note = doc.selectSingleNode(u"//fo:block-container/@fo:note");
    ASSERT_TRUE(doc.loadXML(u"<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'><fo:flow/></fo:root>"));

    EXPECT_EQ(block.parentNode().nodeName(), u"fo:block-container");
    EXPECT_EQ(note.nodeValue(), u"n");
    // From the old content into the new one, with the namespaces it had in
    // scope that the new place lacks.
    doc.selectSingleNode(u"//fo:flow").appendChild(block);
    EXPECT_EQ(doc.documentElement().xml(),
              u"<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><fo:flow>"
              u"<fo:block xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" xml:space=\"preserve\">"
              u"<xsl:value-of select=\"sp[1]\"/></fo:block></fo:flow></fo:root>");
    note = nullptr;
    block = nullptr;
    ASSERT_TRUE(doc.loadXML(u"<empty/>"));
    EXPECT_EQ(doc.xml(), u"<empty/>\r\n");
}

TEST(XmlOwnership, AGrandchildKeepsItsDetachedSubtree)
{
    IXMLDOMNodePtr value;
    IXMLDOMNodePtr note;
    {
        IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
        ASSERT_TRUE(doc.loadXML(kStylesheetDoc));
        IXMLDOMNodePtr stylesheet = doc.selectSingleNode(u"//xsl:stylesheet");
        value = doc.selectSingleNode(u"//xsl:value-of");
        IXMLDOMNodePtr container = doc.selectSingleNode(u"//fo:block-container");
        note = container.attributes().removeNamedItem(u"fo:note");
        doc.documentElement().removeChild(stylesheet);
    }
    EXPECT_EQ(value.parentNode().parentNode().nodeName(), u"fo:block-container");
    EXPECT_EQ(value.selectSingleNode(u"ancestor::xsl:template").getAttribute(u"match").value_or(u""), u"/print/kim");
    EXPECT_EQ(note.xml(), u"fo:note=\"n\"");

    // The attribute goes to an element of another document, keeping its
    // namespace, which that document did not know.
    IXMLDOMDocumentPtr other = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(other.loadXML(u"<a/>"));
    other.documentElement().setAttributeNode(note);
    EXPECT_EQ(other.documentElement().xml(),
              u"<a xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" fo:note=\"n\"/>");
    value = nullptr;
    EXPECT_EQ(note.ownerDocument().documentElement().nodeName(), u"a");
}

TEST(XmlOwnership, AClearedDocumentIsEmptyWhileHeldNodesStayUsable)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    doc.setProperty(u"SelectionNamespaces", u"xmlns:fo='http://www.w3.org/1999/XSL/Format'");
    ASSERT_TRUE(doc.loadXML(kStylesheetDoc));
    IXMLDOMNodePtr value = doc.selectSingleNode(u"//xsl:value-of");
    IXMLDOMNodePtr kim = doc.selectSingleNode(u"/print/kim");
    kim = nullptr; // the only other handle goes before the content does

    doc.clear();
    EXPECT_FALSE(doc.documentElement());
    EXPECT_EQ(doc.xml(), u"");
    EXPECT_EQ(doc.getProperty(u"SelectionNamespaces"), u"xmlns:fo='http://www.w3.org/1999/XSL/Format'");
    EXPECT_EQ(value.getAttribute(u"select").value_or(u""), u"sp[1]");
    EXPECT_EQ(value.selectSingleNode(u"ancestor::xsl:template").getAttribute(u"match").value_or(u""),
              u"/print/kim");

    // The document takes new content and keeps working after the held
    // node of the dropped one goes.
    ASSERT_TRUE(doc.loadXML(u"<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'><fo:flow/></fo:root>"));
    value = nullptr;
    EXPECT_EQ(doc.selectSingleNode(u"//fo:flow").nodeName(), u"fo:flow");
}

TEST(XmlOwnership, DroppedNodesAreFreedAndKeptOnesAreNot)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(doc.loadXML(u"<a><b><c>1</c></b><d/></a>"));
    IXMLDOMNodePtr a = doc.documentElement();
    for (int i = 0; i < 100; ++i) {
        IXMLDOMNodePtr made = doc.createElement(u"x");
        made.appendChild(doc.createTextNode(u"t"));
        made.setAttribute(u"xml:space", u"preserve");
        if (i % 2)
            a.appendChild(made);
    }
    a.removeChild(a.firstChild());               // dropped at once
    IXMLDOMNodePtr d = a.removeChild(a.firstChild());
    doc.put_documentElement(doc.createElement(u"z"));
    a.put_text(u"replaced");
    EXPECT_EQ(a.childNodes().length(), 1);
    EXPECT_EQ(d.nodeName(), u"d");
    EXPECT_EQ(doc.xml(), u"<z/>\r\n");
    IXMLDOMNodePtr attr = doc.createAttribute(u"xml:lang");
    IXMLDOMNodePtr clone = attr.cloneNode(false);
    EXPECT_EQ(clone.nodeName(), u"xml:lang");
}

} // namespace
