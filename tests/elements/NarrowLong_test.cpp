// A node's narrow numbers: every LONG comes back as it was set, the ones
// beyond the narrow type's range through the table beside the nodes, whose
// entries follow the fields (copied with them, gone with them and when a
// value that fits replaces them).
#include "elements/NarrowLong.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(NarrowLong, EveryValueComesBackAndOnlyThoseBeyondTheRangeAreKeptApart)
{
    struct Case {
        LONG value;
        bool kept;
    };
    const Case cases[] = {
        {0, false},        {1, false},        {-1, false},     {32767, false},  {-32767, false},
        {-32768, true},    {32768, true},     {-32769, true},  {INT32_MAX, true}, {INT32_MIN, true},
    };
    const std::size_t before = narrow_long::KeptCount();
    for (const Case& c : cases) {
        NarrowLong<std::int16_t> field;
        field = c.value;
        EXPECT_EQ(LONG(field), c.value);
        EXPECT_EQ(field.IsKept(), c.kept) << c.value;
        EXPECT_EQ(narrow_long::KeptCount(), before + (c.kept ? 1 : 0)) << c.value;
    }
    EXPECT_EQ(narrow_long::KeptCount(), before);

    NarrowLong<std::int8_t> byte{127};
    EXPECT_FALSE(byte.IsKept());
    byte += 1;
    EXPECT_EQ(LONG(byte), 128);
    EXPECT_TRUE(byte.IsKept());
    --byte;
    EXPECT_EQ(LONG(byte), 127);
    EXPECT_FALSE(byte.IsKept());
    EXPECT_EQ(narrow_long::KeptCount(), before);
}

TEST(NarrowLong, CopiesAndMovesKeepTheirOwnValues)
{
    const std::size_t before = narrow_long::KeptCount();
    {
        NarrowLong<std::int16_t> wide{100000};
        NarrowLong<std::int16_t> copy = wide;
        EXPECT_EQ(LONG(copy), 100000);
        copy = 5;
        EXPECT_EQ(LONG(wide), 100000);
        EXPECT_EQ(narrow_long::KeptCount(), before + 1);
        copy = wide;
        wide = -200000;
        EXPECT_EQ(LONG(copy), 100000);
        EXPECT_EQ(LONG(wide), -200000);
        wide = wide;
        EXPECT_EQ(LONG(wide), -200000);

        // Records holding them move in a growing vector, each value with
        // its own record.
        std::vector<NarrowLong<std::int16_t>> fields;
        for (LONG i = 0; i < 100; ++i)
            fields.emplace_back(i % 2 ? 40000 + i : i);
        for (LONG i = 0; i < 100; ++i)
            EXPECT_EQ(LONG(fields[static_cast<size_t>(i)]), i % 2 ? 40000 + i : i);
        EXPECT_EQ(narrow_long::KeptCount(), before + 2 + 50);
    }
    EXPECT_EQ(narrow_long::KeptCount(), before);
}

} // namespace
