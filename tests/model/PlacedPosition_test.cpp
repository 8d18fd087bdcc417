// A placed position holds every value it is given exactly, whether it fits
// the 16-bit form or needs the wide record, which it keeps once dealt.
#include "model/PlacedPosition.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batches compile it beside other test files with helpers of the same names.
namespace placed_position_tests {
namespace {

using Values = PlacedPosition::Values;

auto Fields(const Values& v)
{
    return std::make_tuple(v.box.left, v.box.top, v.box.right, v.box.bottom, v.hit.left, v.hit.top, v.hit.right,
                           v.hit.bottom, v.textOrigin.x, v.textOrigin.y, v.line, v.indexInLine);
}

// A character on its line: box, a hit rectangle the height of the line,
// text origin on the baseline.
Values Character(LONG x, LONG top)
{
    return Values{RECT{x, top, x + 350, top + 420}, RECT{x, top - 40, x + 350, top + 500}, POINT{x, top + 330}, 3, 17};
}

struct Case {
    const char* name;
    Values values;
    bool wide;
};

std::vector<Case> Cases()
{
    Values longParagraph = Character(0, 0);
    longParagraph.line = 40000;
    Values longLine = Character(0, 0);
    longLine.indexInLine = 32768;
    Values lastCompactLine = Character(0, 0);
    lastCompactLine.line = 32767;
    Values markLine = Character(0, 0);
    markLine.line = SHRT_MIN; // the number that marks the wide form
    Values negativeLine = Character(0, 0);
    negativeLine.line = -1;
    Values tallHit = Character(100, 100);
    tallHit.hit.bottom = 100 + 32768; // 16-bit as a value, not as an offset
    Values farText = Character(-20000, 0);
    farText.textOrigin.x = 20000; // both fit, the offset does not
    return {
        {"all zero", Values{}, false},
        {"character on its line", Character(1200, 0), false},
        {"largest compact corner", Values{RECT{-32767, -32767, 32767, 32767}, RECT{-32767, -32767, 0, 0}, POINT{}, 0, 0},
         false},
        {"last compact line", lastCompactLine, false},
        {"negative line", negativeLine, false},
        {"far down a long worksheet", Character(2500, 29700 * 40 + 800), true},
        {"beyond the right of a wide line", Character(32500, 0), true},
        {"left of the origin", Character(-32768, 0), true},
        {"largest canvas values",
         Values{RECT{INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX}, RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                POINT{INT32_MIN, INT32_MAX}, INT32_MAX, INT32_MIN},
         true},
        {"line of a long paragraph", longParagraph, true},
        {"index in a long line", longLine, true},
        {"line equal to the wide mark", markLine, true},
        {"hit far below the box", tallHit, true},
        {"text origin far from the box", farText, true},
    };
}

} // namespace

TEST(PlacedPosition, HoldsEveryValueExactlyAndWidensOnlyWhenOneDoesNotFit)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        PlacedPosition placed;
        placed.Set(c.values);
        EXPECT_EQ(placed.IsWide(), c.wide);
        EXPECT_EQ(Fields(placed.Get()), Fields(c.values));
        const Values& v = c.values;
        EXPECT_EQ(std::make_tuple(placed.Box().left, placed.Box().top, placed.Box().right, placed.Box().bottom),
                  std::make_tuple(v.box.left, v.box.top, v.box.right, v.box.bottom));
        EXPECT_EQ(std::make_tuple(placed.Hit().left, placed.Hit().top, placed.Hit().right, placed.Hit().bottom),
                  std::make_tuple(v.hit.left, v.hit.top, v.hit.right, v.hit.bottom));
        EXPECT_EQ(std::make_tuple(placed.TextOrigin().x, placed.TextOrigin().y, placed.Line(), placed.IndexInLine()),
                  std::make_tuple(v.textOrigin.x, v.textOrigin.y, v.line, v.indexInLine));
    }
}

TEST(PlacedPosition, MovesBetweenTheFormsAndCopiesKeepTheirOwnValues)
{
    // Every pair of cases, one set after the other, in one position and in
    // copies of it: no value of the first survives, no copy shares a record.
    const std::vector<Case> cases = Cases();
    for (const Case& first : cases) {
        for (const Case& second : cases) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            PlacedPosition placed;
            placed.Set(first.values);
            PlacedPosition copy(placed);
            placed.Set(second.values);
            // A record once dealt is kept, not freed and dealt back.
            EXPECT_EQ(placed.IsWide(), first.wide || second.wide);
            EXPECT_EQ(Fields(placed.Get()), Fields(second.values));
            EXPECT_EQ(Fields(copy.Get()), Fields(first.values));
            copy = placed;
            placed.Set(first.values);
            EXPECT_EQ(Fields(copy.Get()), Fields(second.values));
            EXPECT_EQ(Fields(placed.Get()), Fields(first.values));
            const PlacedPosition& same = copy;
            copy = same;
            EXPECT_EQ(Fields(copy.Get()), Fields(second.values));

            // The same, one value at a time, with the box set before and
            // after the values kept as offsets from it.
            using Setter = void (*)(PlacedPosition&, const Values&);
            const Setter box = [](PlacedPosition& p, const Values& v) { p.SetBox(v.box); };
            const Setter hit = [](PlacedPosition& p, const Values& v) { p.SetHit(v.hit); };
            const Setter text = [](PlacedPosition& p, const Values& v) { p.SetTextOrigin(v.textOrigin); };
            const Setter line = [](PlacedPosition& p, const Values& v) { p.SetLine(v.line); };
            const Setter index = [](PlacedPosition& p, const Values& v) { p.SetIndexInLine(v.indexInLine); };
            for (const std::vector<Setter>& order :
                 {std::vector<Setter>{line, hit, box, index, text}, std::vector<Setter>{box, text, hit, index, line}}) {
                PlacedPosition oneByOne;
                oneByOne.Set(first.values);
                for (Setter set : order)
                    set(oneByOne, second.values);
                // Set one at a time, the values may need the record on the
                // way (a box far from the hit still kept as offsets from it).
                if (first.wide || second.wide) {
                    EXPECT_TRUE(oneByOne.IsWide());
                }
                EXPECT_EQ(Fields(oneByOne.Get()), Fields(second.values));
            }
        }
    }
}

TEST(PlacedPosition, MovesItsValuesExactlyInEitherForm)
{
    // Moves within the 16-bit form, out of it and back, on positions held
    // in either form: the placed rectangle alone, or all three.
    const std::vector<POINT> moves{{-5, 7}, {0, 40000}, {-70000, -3}, {3, -40000}};
    for (const Case& c : Cases()) {
        for (const POINT move : moves) {
            SCOPED_TRACE(std::string(c.name) + " by " + std::to_string(move.x) + ", " + std::to_string(move.y));
            const auto shift = [&](RECT r) {
                return RECT{r.left + move.x, r.top + move.y, r.right + move.x, r.bottom + move.y};
            };
            if (c.values.box.right > INT32_MAX - 70000 || c.values.hit.bottom > INT32_MAX - 40000)
                continue; // would leave 32 bits
            Values boxMoved = c.values;
            boxMoved.box = shift(c.values.box);
            PlacedPosition box;
            box.Set(c.values);
            box.MoveBox(move.x, move.y);
            EXPECT_EQ(Fields(box.Get()), Fields(boxMoved));

            Values allMoved = boxMoved;
            allMoved.hit = shift(c.values.hit);
            allMoved.textOrigin = POINT{c.values.textOrigin.x + move.x, c.values.textOrigin.y + move.y};
            PlacedPosition all;
            all.Set(c.values);
            all.MoveAll(move.x, move.y);
            EXPECT_EQ(Fields(all.Get()), Fields(allMoved));
        }
    }
}

} // namespace placed_position_tests
