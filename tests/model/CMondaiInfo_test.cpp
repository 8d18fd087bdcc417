#include "model/CMondaiInfo.h"

#include "model/CEditSentence.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace mondai_info_tests {

namespace {

std::u16string Text(const CStringW& text)
{
    return std::u16string(text.View());
}

} // namespace

TEST(MondaiInfo, NewRecordIsUnregisteredWithoutIds)
{
    const CMondaiInfo info;
    EXPECT_EQ(info.m_nKind, 1);
    EXPECT_TRUE(info.IsUnregistered());
    EXPECT_EQ(info.m_nQuestionId, -1);
    EXPECT_EQ(info.m_nSubId, -1);
    EXPECT_EQ(info.m_nChanged, 0);
}

TEST(MondaiInfo, OnlyTheExactEditorCodesAreUnregistered)
{
    struct Case {
        LONG codes[6];
        BOOL unregistered;
    };
    const Case cases[] = {
        {{999, 0, 0, 0, 0, 0}, TRUE},
        {{999, 0, 0, 0, 0, 1}, FALSE},
        {{998, 0, 0, 0, 0, 0}, FALSE},
        {{0, 0, 0, 0, 0, 0}, FALSE},
    };
    for (const Case& c : cases) {
        CMondaiInfo info;
        info.SetCodes(c.codes);
        EXPECT_EQ(info.IsUnregistered(), c.unregistered) << c.codes[0] << " " << c.codes[5];
    }
}

TEST(MondaiInfo, ThreeValueTextsFormatWithTheirWidthsAndParseBack)
{
    struct Case {
        LONG questionId, subId, changed;
        const char16_t *question, *sub, *flag;
    };
    const Case cases[] = {
        {99980001, 20001, 1, u"99980001", u"20001", u"1"},
        {7, 0, 0, u"00000007", u"00000", u"0"},
        {123456789, 123456, 0, u"123456789", u"123456", u"0"},
        {-1, -1, 0, u"-0000001", u"-0001", u"0"},
    };
    for (const Case& c : cases) {
        CMondaiInfo info;
        info.SetIds(c.questionId, c.subId, c.changed);
        CStringW question, sub, flag;
        info.FormatIds(question, sub, flag);
        EXPECT_EQ(Text(question), c.question);
        EXPECT_EQ(Text(sub), c.sub);
        EXPECT_EQ(Text(flag), c.flag);

        CMondaiInfo parsed;
        parsed.ParseIds(question, sub, flag);
        EXPECT_EQ(parsed.m_nQuestionId, c.questionId);
        EXPECT_EQ(parsed.m_nSubId, c.subId);
        EXPECT_EQ(parsed.m_nChanged, c.changed);
    }
}

TEST(MondaiInfo, ParsingReadsLeadingDecimalsAndClampsToThirtyTwoBits)
{
    struct Case {
        const char16_t* text;
        LONG value;
    };
    const Case cases[] = {
        {u"", 0}, {u"12ab", 12}, {u"  42", 42}, {u"x9", 0},
        {u"99999999999", INT32_MAX}, {u"-99999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        CMondaiInfo info;
        info.ParseIds(c.text, c.text, c.text);
        EXPECT_EQ(info.m_nQuestionId, c.value) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
}

TEST(MondaiInfo, NineValuesTravelThroughTextsAndListNodes)
{
    CMondaiInfo info;
    const LONG codes[6] = {1, 22, 333, 4, 5, 6};
    info.SetCodes(codes);
    info.SetIds(99980002, 20003, 1);

    CStringW texts[9];
    info.FormatAll(texts);
    const char16_t* expected[9] = {u"1", u"22", u"333", u"4", u"5", u"6", u"99980002", u"20003", u"1"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Text(texts[i]), expected[i]);
    CMondaiInfo fromTexts;
    fromTexts.ParseAll(texts);

    int32_t values[9];
    fromTexts.GetIdNode2(values);
    CMondaiInfo fromNode;
    fromNode.SetFromIdNode2(values);
    EXPECT_FALSE(fromNode.IsUnregistered());
    EXPECT_EQ(fromNode.m_nCodes[2], 333);
    EXPECT_EQ(fromNode.m_nQuestionId, 99980002);
    EXPECT_EQ(fromNode.m_nSubId, 20003);
    EXPECT_EQ(fromNode.m_nChanged, 1);

    CMondaiInfo copy(2);
    copy.CopyFrom(fromNode);
    EXPECT_EQ(copy.m_nKind, 1);
    EXPECT_TRUE(copy.HasSameIds(info));
}

TEST(MondaiInfo, ListNodeKeyJoinsQuestionAndSubId)
{
    CMondaiInfo info;
    info.SetIds(12345, 7, 1);
    MONDAI_ID_NODE node;
    info.GetIdNode(node);
    EXPECT_EQ(node.key, 12345.0 * 100000.0 + 7.0);
    EXPECT_EQ(node.changed, 1);
    EXPECT_EQ(node.next, nullptr);

    info.SetIds(99980001, 20001, 0);
    info.GetIdNode(node);
    EXPECT_EQ(node.key, 9998000120001.0);
}

TEST(ParagraphIdentity, LivesInTheParagraphsOwnFieldAndOutOfItsAttributesAndArchiveForm)
{
    CEditSentence paragraph;
    EXPECT_TRUE(paragraph.m_identity.IsUnregistered());
    EXPECT_EQ(paragraph.m_identity.m_nQuestionId, -1);

    CMondaiInfo info;
    const LONG codes[6] = {3, 1, 4, 1, 5, 9};
    info.SetCodes(codes);
    info.SetIds(2653, 5, 1);
    paragraph.m_identity.CopyFrom(info);
    EXPECT_EQ(paragraph.m_identity.m_nCodes[5], 9);
    EXPECT_EQ(paragraph.m_identity.m_nQuestionId, 2653);
    EXPECT_EQ(paragraph.m_identity.m_nSubId, 5);
    EXPECT_EQ(paragraph.m_identity.m_nChanged, 1);

    // The print-file writer writes the attribute map: nothing of the
    // identity may travel there.
    EXPECT_TRUE(paragraph.Attributes().IsEmpty());

    CEditSentence copy;
    ASSERT_TRUE(paragraph.CopyTo(&copy));
    EXPECT_TRUE(copy.m_identity.IsUnregistered());
}

} // namespace mondai_info_tests
