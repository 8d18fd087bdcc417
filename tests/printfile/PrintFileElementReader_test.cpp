#include "printfile/PrintFileElementReader.h"

#include "elements/CFoNode.h"
#include "elements/CQVXMLNode.h"
#include "elements/CQuestionNode.h"
#include "elements/ElementVocabulary.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace ElementKind;

const char16_t* const kFoNamespaces =
    u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"";

IXMLDOMDocumentPtr Parse(const std::u16string& xml)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    doc.put_preserveWhiteSpace(true);
    EXPECT_TRUE(doc.loadXML(xml));
    return doc;
}

std::unique_ptr<CQVXMLNode> Read(const std::u16string& body)
{
    IXMLDOMDocumentPtr doc = Parse(body);
    return std::unique_ptr<CQVXMLNode>(CreateNodeFromElement(doc.documentElement()));
}

TEST(PrintFileElementReader, CopiesKindsAttributesTextAndPartTypes)
{
    const std::u16string xml = std::u16string(u"<fo:root ") + kFoNamespaces +
        u"><fo:layout-master-set><fo:simple-page-master master-name=\"BodyPage\" margin-left=\"20mm\" "
        u"page-width=\"210mm\" page-height=\"297mm\"><fo:region-body column-count=\"2\"/>"
        u"</fo:simple-page-master></fo:layout-master-set>"
        u"<fo:page-sequence master-reference=\"BodyPage\"><fo:flow flow-name=\"xsl-region-body\">"
        u"<fo:block-container id=\"gai0012\"><fo:block><fo:inline>a<![CDATA[<b]]></fo:inline>"
        u"<fo:instream-foreign-object><dno/><hai/></fo:instream-foreign-object>"
        u"<unknown><fo:inline>lost</fo:inline></unknown></fo:block></fo:block-container>"
        u"</fo:flow></fo:page-sequence></fo:root>";
    std::unique_ptr<CQVXMLNode> root = Read(xml);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->m_nKind, FoRoot);
    ASSERT_EQ(root->GetChildCount(), 2);

    auto* master = dynamic_cast<CFoSimplePageMaster*>(root->GetChildAt(0)->GetChildAt(0));
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->m_nPageWidth, 21000);
    EXPECT_EQ(master->m_nPageHeight, 29700);
    auto* body = dynamic_cast<CFoRegionBody*>(master->GetChildAt(0));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->m_nColumnCount, 2);

    CQVXMLNode* container = root->GetChildAt(1)->GetChildAt(0)->GetChildAt(0);
    EXPECT_EQ(container->m_nKind, FoBlockContainer);
    EXPECT_EQ(container->m_nIdPartType, PART_TYPE_GAI);
    CQVXMLNode* block = container->GetChildAt(0);
    // The unknown element is skipped with its subtree; question elements
    // inside a foreign object are read.
    ASSERT_EQ(block->GetChildCount(), 2);
    // The last text child wins: "a" is followed by the CDATA section.
    EXPECT_EQ(std::u16string(block->GetChildAt(0)->GetText()), u"<b");
    CQVXMLNode* foreign = block->GetChildAt(1);
    ASSERT_EQ(foreign->GetChildCount(), 2);
    EXPECT_EQ(foreign->GetChildAt(0)->m_nKind, Dno);
    EXPECT_EQ(dynamic_cast<CDnoNode*>(foreign->GetChildAt(0))->m_nNumberStyle, -1);
    EXPECT_EQ(foreign->GetChildAt(1)->m_nKind, Hai);
}

TEST(PrintFileElementReader, TopElementMustBeXslOrFo)
{
    // Question data, MathML and unknown names are refused at the top; the
    // same names are read below an accepted element.
    for (const char16_t* xml : {u"<print/>", u"<math/>", u"<nothing/>", u"<dno/>"})
        EXPECT_FALSE(Read(xml)) << std::string(xml, xml + std::char_traits<char16_t>::length(xml));
    std::unique_ptr<CQVXMLNode> block = Read(std::u16string(u"<fo:block ") + kFoNamespaces + u"/>");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->m_nKind, FoBlock);
    EXPECT_EQ(block->GetChildCount(), 0);
    EXPECT_FALSE(CreateNodeFromElement(IXMLDOMNodePtr()));
}

TEST(PrintFileElementReader, TextOfSurrogatesAndSpacesKeptWhole)
{
    const std::u16string text = u"  \U0001F600 x  ";
    std::unique_ptr<CQVXMLNode> inl =
        Read(std::u16string(u"<fo:inline ") + kFoNamespaces + u">" + text + u"</fo:inline>");
    ASSERT_TRUE(inl);
    EXPECT_EQ(std::u16string(inl->GetText()), text);
}

} // namespace
