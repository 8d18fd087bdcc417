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

} // namespace
