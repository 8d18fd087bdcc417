#include "elements/NodeChildArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int*> Items(const NodeChildArray<int*>& array)
{
    return std::vector<int*>(array.begin(), array.end());
}

TEST(NodeChildArrayTest, TakesOnePointerAndKeepsItsItemsInOrderThroughGrowth)
{
    static_assert(sizeof(NodeChildArray<int*>) == sizeof(void*));
    int values[40] = {};
    NodeChildArray<int*> array;
    std::vector<int*> expected;
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(array.begin(), array.end());
    for (int i = 0; i < 40; ++i) {
        // Every third in front, every third in the middle, the rest behind.
        int* item = &values[i];
        const std::size_t at = i % 3 == 0 ? 0 : i % 3 == 1 ? expected.size() / 2 : expected.size();
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), item);
        if (at == array.size())
            array.push_back(item);
        else
            array.insert(array.begin() + at, item);
        ASSERT_EQ(Items(array), expected) << i;
    }
    EXPECT_GE(array.capacity(), array.size());
    EXPECT_EQ(array.front(), expected.front());
    EXPECT_EQ(array.back(), expected.back());

    array.erase(array.begin() + 5, array.begin() + 15);
    expected.erase(expected.begin() + 5, expected.begin() + 15);
    array.erase(array.begin());
    expected.erase(expected.begin());
    array.erase(array.end(), array.end());
    EXPECT_EQ(Items(array), expected);

    NodeChildArray<int*> other;
    other.swap(array);
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(Items(other), expected);
    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other.capacity(), 0u);
    other.push_back(&values[0]);
    EXPECT_EQ(Items(other), std::vector<int*>{&values[0]});
}

TEST(NodeChildArrayTest, ReserveKeepsTheItems)
{
    int a = 0, b = 0;
    NodeChildArray<int*> array;
    array.reserve(1);
    EXPECT_TRUE(array.empty());
    array.push_back(&a);
    array.reserve(100);
    array.push_back(&b);
    EXPECT_EQ(Items(array), (std::vector<int*>{&a, &b}));
    EXPECT_GE(array.capacity(), 100u);
}

TEST(NodeChildArrayTest, ShrinkGivesBackTheRoomAndKeepsTheItems)
{
    int values[9] = {};
    NodeChildArray<int*> array;
    array.shrink_to_fit();
    EXPECT_EQ(array.capacity(), 0u);
    std::vector<int*> expected;
    for (int& value : values) {
        array.push_back(&value);
        expected.push_back(&value);
    }
    ASSERT_GT(array.capacity(), array.size());
    array.shrink_to_fit();
    EXPECT_EQ(array.capacity(), 9u);
    EXPECT_EQ(Items(array), expected);
    array.push_back(&values[0]); // grows again from the trimmed room
    expected.push_back(&values[0]);
    EXPECT_EQ(Items(array), expected);

    array.erase(array.begin(), array.end());
    array.shrink_to_fit();
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_TRUE(array.empty());
}

// An item that counts how often a search compares it.
struct CountedItem {
    int* value = nullptr;
    static inline long comparisons = 0;
    bool operator==(const CountedItem& other) const
    {
        ++comparisons;
        return value == other.value;
    }
};

TEST(NodeChildArrayTest, FindGivesEachItemsIndexWhereverTheLastSearchEnded)
{
    int values[50] = {}, absent = 0;
    NodeChildArray<int*> array;
    EXPECT_EQ(array.find(&values[0]), -1);
    for (int& value : values)
        array.push_back(&value);
    // Searches from the front, the back and the middle, each item then
    // looked for wherever the search before stopped.
    for (int start : {0, 49, 25}) {
        ASSERT_EQ(array.find(&values[start]), start);
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(array.find(&values[(start + 7 * i) % 50]), (start + 7 * i) % 50) << start << " " << i;
    }
    EXPECT_EQ(array.find(&absent), -1);
    // The last search ended past what is left after an erase.
    ASSERT_EQ(array.find(&values[49]), 49);
    array.erase(array.begin() + 10, array.end());
    EXPECT_EQ(array.find(&values[9]), 9);
    EXPECT_EQ(array.find(&values[0]), 0);
    EXPECT_EQ(array.find(&values[49]), -1);
}

// Text typed or pasted goes in before the caret's node one character at a
// time, and the undo takes it out again from the last: each lookup of the
// caret's node and of the character before it must look at a few items, not
// at the whole paragraph.
TEST(NodeChildArrayTest, InsertingBeforeOneItemAgainAndAgainLooksAtFewItems)
{
    constexpr int kBefore = 2000, kInserted = 4000;
    std::vector<int> values(kBefore + kInserted + 1);
    NodeChildArray<CountedItem> array;
    for (int i = 0; i < kBefore; ++i)
        array.push_back({&values[size_t(i)]});
    const CountedItem caret{&values[kBefore + kInserted]};
    array.push_back(caret);
    CountedItem::comparisons = 0;
    for (int i = 0; i < kInserted; ++i) {
        const std::ptrdiff_t at = array.find(caret);
        ASSERT_EQ(at, kBefore + i);
        array.insert(array.begin() + at, {&values[size_t(kBefore + i)]});
    }
    for (int i = kInserted - 1; i >= 0; --i) {
        const std::ptrdiff_t at = array.find({&values[size_t(kBefore + i)]});
        ASSERT_EQ(at, kBefore + i);
        array.erase(array.begin() + at);
    }
    EXPECT_LE(CountedItem::comparisons, 4L * 2 * kInserted);
    EXPECT_EQ(array.size(), size_t(kBefore + 1));
}

} // namespace
