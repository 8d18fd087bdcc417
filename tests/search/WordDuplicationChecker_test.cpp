#include "search/WordDuplicationChecker.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatCodes, GroupsKindsAndMasks)
{
    struct Case {
        int code, group, kind;
    } cases[] = {{11, 0, 0}, {12, 0, 1}, {13, 0, 2}, {63, 5, 2}, {111, 10, 0}, {123, 11, 2}, {71, -1, 0},
        {14, 0, -1}, {10, 0, -1}, {5, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatGroup(c.code), c.group) << c.code;
        EXPECT_EQ(FormatKind(c.code), c.kind) << c.code;
    }
    const WDCK_MASK masks[16] = {62446, 65533, 65531, 62455, 62446, 65503, 0, 0, 0, 0, 64486, 63462, 0, 0, 0, 0};
    for (int g = 0; g < 16; ++g)
        EXPECT_EQ(BlockingMask(g), masks[g]);
}

// One word, the formats of a table of steps: register, use, ask.
TEST(WordRecord, BlockingRules)
{
    struct Step {
        const char* what;
        std::vector<int> registered;
        std::vector<int> marked;
        int asked;
        int available;
    } steps[] = {
        {"after 12, 51 may", {12, 51}, {12}, 51, 1},
        {"after 31, 12 may not", {12, 31}, {31}, 12, 0},
        {"11 twice refused", {11}, {11}, 11, 0},
        {"13 never blocked", {13, 21, 31, 41, 51, 61, 111, 121}, {21, 31, 41, 51, 61, 111, 121}, 13, 1},
        {"13 blocks nothing", {13, 22, 33}, {13, 33}, 22, 1},
        {"not offered", {12}, {}, 52, 0},
        {"120 blocked by 110", {111, 121}, {111}, 121, 0},
        {"110 shares with 10", {11, 111}, {11}, 111, 1},
    };
    for (const Step& s : steps) {
        WDCK_DATA word("apple");
        for (int code : s.registered)
            word.Register(code);
        for (int code : s.marked)
            word.Mark(code, true);
        EXPECT_EQ(word.IsAvailable(s.asked), s.available) << s.what;
    }
}

TEST(WordRecord, CountsAndMarks)
{
    WDCK_DATA word("apple");
    EXPECT_EQ(word.Register(11), 1);
    EXPECT_EQ(word.Register(11), 0);
    EXPECT_EQ(word.offeredCount[0][0], 1);
    EXPECT_EQ(word.Register(12), 1);
    EXPECT_EQ(word.Register(12), 1);
    EXPECT_EQ(word.offeredCount[0][1], 2);

    word.Mark(12, false);  // off at 0
    EXPECT_EQ(word.usedCount[0][1], 0);
    EXPECT_EQ(word.used[1], 0);
    word.Mark(12, true);
    word.Mark(12, true);
    word.Mark(12, false);
    EXPECT_EQ(word.used[1], 1);
    word.Mark(12, false);
    EXPECT_EQ(word.used[1], 0);
    EXPECT_EQ(word.Mark(52, true), 0);  // not offered
    word.Mark(11, true);
    word.ResetUsage();
    EXPECT_EQ(word.used[0], 0);
    EXPECT_EQ(word.usedCount[0][0], 0);

    // Codes outside the masks never index them.
    EXPECT_EQ(word.Register(71), 0);
    EXPECT_EQ(word.Register(19), 0);
    EXPECT_EQ(word.IsAvailable(71), 1);
    EXPECT_EQ(word.Mark(71, true), 0);
}

TEST(WordList, SortedSearchAndWordsNotInTheList)
{
    CWordDuplicationChecker checker;
    checker.SetWords({"abcd", "\xe9xyz", "abc", "Zebra", "apple"});
    ASSERT_EQ(checker.GetWordCount(), 5);
    EXPECT_EQ(checker.GetWord(0)->word, "Zebra");
    EXPECT_EQ(checker.GetWord(1)->word, "abc");
    EXPECT_EQ(checker.GetWord(2)->word, "abcd");
    EXPECT_EQ(checker.GetWord(4)->word, "\xe9xyz");  // unsigned bytes: above every ASCII letter
    EXPECT_EQ(checker.FindWord("abcd"), 2);
    EXPECT_EQ(checker.FindWord("ab"), -1);
    EXPECT_EQ(checker.FindWord("\xe9xyz"), 4);

    int apple = checker.RegisterWord("apple", 12);
    EXPECT_EQ(apple, 3);
    EXPECT_EQ(checker.RegisterWord("apple\t", 31), kNoWordIndex);
    EXPECT_EQ(checker.IsWordAvailable(kNoWordIndex, 31), 1);
    checker.MarkWord(kNoWordIndex, 31, true);  // nothing to mark
    checker.MarkWord(-1, 31, true);
    checker.RegisterWord("apple", 31);
    checker.MarkWord(apple, 12, true);
    EXPECT_EQ(checker.IsWordAvailable(apple, 31), 0);
    checker.ResetUsage();
    EXPECT_EQ(checker.IsWordAvailable(apple, 31), 1);
}

} // namespace
