#include "elements/CQVXMLNode.h"
#include "elements/NodeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lengths on both sides of what the node holds in itself.
const std::vector<std::u16string> kTexts = {u"", u"a", u"\U0001F600", u"abc", u"\u554f\u984c\u4f5c\u6210",
                                            std::u16string(300, u'x')};

TEST(NodeTextTest, HoldsEveryLengthWithAZeroAfterIt)
{
    for (const std::u16string& first : kTexts) {
        for (const std::u16string& second : kTexts) {
            NodeText text;
            text.Assign(first);
            EXPECT_EQ(text.View(), first);
            text.Assign(second);
            ASSERT_EQ(text.View(), second) << first.size() << " then " << second.size();
            EXPECT_EQ(text.View().data()[second.size()], u'\0');
            EXPECT_EQ(text.empty(), second.empty());
        }
    }
    EXPECT_TRUE(NodeText().View().empty());
}

TEST(NodeTextTest, TakesAPartOfItsOwnText)
{
    for (const std::u16string& whole : kTexts) {
        for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{2}, whole.size()}) {
            if (length > whole.size())
                continue;
            NodeText text;
            text.Assign(whole);
            text.Assign(text.View().substr(whole.size() - length));
            EXPECT_EQ(text.View(), whole.substr(whole.size() - length));
        }
    }
}

TEST(NodeTextTest, NodeTextSurvivesTheArchiveAndTheBlankFlag)
{
    for (const std::u16string& value : kTexts) {
        CQVXMLNode node(7);
        node.SetText(CStringW(value));
        EXPECT_EQ(node.TextView(), value);
        EXPECT_EQ(std::u16string(node.GetText().View()), value);
        EXPECT_EQ(node.m_bBlankText, value.empty() ? 1 : 0);

        // Through the archive form.
        CQVXMLNode copy(7);
        ASSERT_TRUE(node.CopyTo(&copy));
        EXPECT_EQ(copy.TextView(), value);
        EXPECT_EQ(copy.m_bBlankText, node.m_bBlankText);
    }
}

} // namespace
