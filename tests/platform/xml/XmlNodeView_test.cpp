#include "platform/xml/XmlNodeView.h"

#include "platform/CodePage.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a handle shows of a node and its subtree, one line a node.
std::string ThroughHandles(const IXMLDOMNodePtr& node)
{
    std::string out = std::to_string(node.nodeType()) + " " + Utf16ToUtf8(node.nodeName()) + " {" +
                      Utf16ToUtf8(node.namespaceURI()) + "} [" + Utf16ToUtf8(node.nodeType() == NODE_ELEMENT
                                                                                   ? node.text()
                                                                                   : node.nodeValue()) + "]";
    if (const IXMLDOMNamedNodeMapPtr attributes = node.attributes())
        for (LONG i = 0; i < attributes.length(); ++i)
            out += " " + Utf16ToUtf8(attributes.item(i).nodeName()) + "=" + Utf16ToUtf8(attributes.item(i).nodeValue());
    out += "\n";
    for (IXMLDOMNodePtr child = node.firstChild(); child; child = child.nextSibling())
        out += ThroughHandles(child);
    return out;
}

std::string NameOf(XmlNodeView node)
{
    switch (node.Type()) {
    case NODE_TEXT:
        return "#text";
    case NODE_CDATA_SECTION:
        return "#cdata-section";
    case NODE_COMMENT:
        return "#comment";
    case NODE_PROCESSING_INSTRUCTION:
        return node.QualifiedName();
    default:
        return node.QualifiedName();
    }
}

std::string ThroughView(XmlNodeView node)
{
    std::string out = std::to_string(node.Type()) + " " + NameOf(node) + " {" + std::string(node.NamespaceUri()) +
                      "} [" + node.Text() + "]";
    for (XmlNodeView attribute = node.FirstAttribute(); attribute; attribute = attribute.NextSibling())
        out += " " + attribute.QualifiedName() + "=" + attribute.Text();
    out += "\n";
    for (XmlNodeView child = node.FirstChild(); child; child = child.NextSibling())
        out += ThroughView(child);
    return out;
}

TEST(XmlNodeView, ShowsWhatTheHandlesShow)
{
    const std::u16string documents[] = {
        u"<a xmlns:p=\"urn:p\" xmlns=\"urn:d\" p:x=\"1\" y=\"&lt;2&gt;\"><p:b xml:space=\"preserve\"> t </p:b>"
        u"<c><![CDATA[<raw>]]>after<!--note--><?target data?></c></a>",
        u"<!DOCTYPE r [<!ENTITY e \"entity text\">]><r a=\"x&#10;y\">one &e; two<s>\U0001F600 日本</s></r>",
        u"<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><fo:block/></fo:root>",
    };
    for (const std::u16string& text : documents) {
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        ASSERT_TRUE(document.loadXML(text)) << Utf16ToUtf8(text);
        const IXMLDOMNodePtr top = document.documentElement();
        EXPECT_EQ(ThroughView(XmlNodeView::Of(top)), ThroughHandles(top));
        EXPECT_EQ(XmlNodeView::Of(top).Parent(), XmlNodeView::Of(document));
    }
}

TEST(XmlNodeView, NamesAndAttributesByQualifiedName)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(document.loadXML(u"<p:a xmlns:p=\"urn:p\" p:x=\"1\" x=\"2\" xml:lang=\"ja\"/>"));
    const XmlNodeView a = XmlNodeView::Of(document.documentElement());
    EXPECT_TRUE(a.NameIs("p:a"));
    EXPECT_FALSE(a.NameIs("a"));
    EXPECT_FALSE(a.NameIs("q:a"));
    EXPECT_FALSE(a.NameIs("pp:a"));
    EXPECT_EQ(a.LocalName(), "a");
    EXPECT_EQ(a.Prefix(), "p");
    EXPECT_EQ(a.Attribute("p:x"), std::optional<std::string>("1"));
    EXPECT_EQ(a.Attribute("x"), std::optional<std::string>("2"));
    EXPECT_EQ(a.Attribute("xml:lang"), std::optional<std::string>("ja"));
    EXPECT_EQ(a.Attribute("xmlns:p"), std::nullopt); // declarations are no attributes
    EXPECT_FALSE(XmlNodeView::Of(IXMLDOMNodePtr()));

    std::u16string buffer = u"left over";
    XmlNodeView::ToUtf16("\xF0\x9F\x98\x80 \xE6\x97\xA5", buffer);
    EXPECT_EQ(buffer, u"\U0001F600 日");
}

TEST(XmlNodeView, NamespaceDeclarationsOfTheElementItself)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(document.loadXML(u"<a xmlns=\"urn:d\" xmlns:p=\"urn:p\" p:x=\"1\"><p:b>t</p:b></a>"));
    const XmlNodeView a = XmlNodeView::Of(document.documentElement());
    std::string declared;
    for (const XmlNodeView::NamespaceDeclaration& declaration : a.NamespaceDeclarations())
        declared += std::string(declaration.prefix) + "=" + std::string(declaration.uri) + ";";
    EXPECT_EQ(declared, "=urn:d;p=urn:p;");
    // Used below, declared above: nothing of its own.
    EXPECT_TRUE(a.FirstChild().NamespaceDeclarations().empty());
    EXPECT_TRUE(a.FirstChild().FirstChild().NamespaceDeclarations().empty());
    EXPECT_TRUE(a.FirstAttribute().NamespaceDeclarations().empty());
    EXPECT_TRUE(XmlNodeView::Of(document).NamespaceDeclarations().empty());
}

} // namespace
