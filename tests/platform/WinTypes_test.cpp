#include "platform/WinTypes.h"

#include <gtest/gtest.h>

TEST(MulDiv, RoundsHalvesAwayFromZeroAndRefusesZeroDivisor)
{
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {10, 2540, 72, 353},    // 352.78
        {5, 254, 72, 18},       // 17.64
        {1, 2540, 72, 35},      // one point in hundredths of a millimetre
        {1, 1, 2, 1},           // 0.5 rounds up
        {-1, 1, 2, -1},         // -0.5 rounds away from zero
        {3, 1, -2, -2},         // -1.5
        {-3, -1, 2, 2},         // 1.5
        {7, 0, 3, 0},
        {1, 1, 0, -1},          // zero divisor
        {0x40000000, 4, 2, -1}, // does not fit 32 bits
        {0x40000000, 4, 4, 0x40000000}, // 64-bit intermediate
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Rect, IntersectAndUnionFollowTheWindowsRules)
{
    CRect r;
    EXPECT_TRUE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(r, CRect(5, 5, 10, 10));
    EXPECT_FALSE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    EXPECT_TRUE(r.IsRectNull());

    EXPECT_TRUE(r.UnionRect(CRect(0, 0, 0, 0), CRect(1, 2, 3, 4)));
    EXPECT_EQ(r, CRect(1, 2, 3, 4));
    EXPECT_TRUE(r.UnionRect(CRect(0, 0, 1, 1), CRect(5, 5, 6, 6)));
    EXPECT_EQ(r, CRect(0, 0, 6, 6));

    EXPECT_TRUE(CRect(0, 0, 2, 2).PtInRect(CPoint(1, 1)));
    EXPECT_FALSE(CRect(0, 0, 2, 2).PtInRect(CPoint(2, 1))); // right edge is outside
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
}
