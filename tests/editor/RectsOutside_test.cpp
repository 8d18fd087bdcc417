// What a set of rectangles leaves of an area: every pixel of the area
// outside them lies in exactly one of the rectangles given back, and no
// other pixel in any.
#include "editor/RectsOutside.h"

#include <gtest/gtest.h>

#include <vector>

namespace rects_outside_tests {

namespace {

bool Holds(const RECT& r, LONG x, LONG y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

} // namespace

TEST(RectsOutside, CoverEveryUncoveredPixelOnceAndNoOther)
{
    const RECT area{10, 20, 60, 90};
    struct Case {
        const char* name;
        std::vector<RECT> covered;
        size_t mostRects; // the gaps joined down the area come as one
    } cases[] = {
        {"nothing covered", {}, 1},
        {"all covered", {{0, 0, 100, 100}}, 0},
        {"pages one below the other, desk beside them",
         {{15, 10, 50, 40}, {15, 45, 50, 75}, {15, 80, 50, 120}},
         8},
        {"pages side by side (writing downwards)", {{0, 25, 20, 85}, {25, 25, 45, 85}, {50, 25, 70, 85}}, 4},
        {"overlapping and touching rectangles", {{12, 30, 30, 50}, {20, 40, 40, 60}, {40, 40, 55, 60}}, 6},
        {"a rectangle outside the area", {{100, 100, 120, 130}}, 1},
        {"an empty and an inverted rectangle", {{20, 30, 20, 50}, {40, 60, 30, 50}}, 1},
        {"edges on the area's edges", {{10, 20, 60, 21}, {10, 89, 60, 90}, {10, 20, 11, 90}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RECT> gaps = vako::RectsOutside(area, c.covered);
        EXPECT_LE(gaps.size(), c.mostRects);
        int wrong = 0;
        for (LONG y = 0; y < 130; ++y) {
            for (LONG x = 0; x < 130; ++x) {
                bool covered = false;
                for (const RECT& r : c.covered)
                    covered = covered || Holds(r, x, y);
                const int expected = Holds(area, x, y) && !covered ? 1 : 0;
                int count = 0;
                for (const RECT& gap : gaps)
                    count += Holds(gap, x, y) ? 1 : 0;
                wrong += count != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_TRUE(vako::RectsOutside(RECT{5, 5, 5, 9}, {}).empty());
}

} // namespace rects_outside_tests
