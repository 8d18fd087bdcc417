// The stroke routines of stretchy glyphs as recorded calls.
#include "FormulaTestSupport.h"

#include "formula/StretchyGlyphs.h"
#include "platform/GdiObject.h"

#include <gtest/gtest.h>

using namespace formula_test;
using namespace stretchy;

namespace {

struct StrokeDevice {
    StrokeDevice() { dc.dc->SelectObject(&callerPen); }
    std::vector<RecordedDrawCall> Calls(const std::string& op) const { return dc.backend->CallsOf(op); }
    edit_test::RecordingDC dc;
    CPen callerPen{PS_SOLID, 3, 0x123456};
};

} // namespace

TEST(StretchyGlyphs, HorizontalBraceFlattensItsCurlsToHalfTheHeight)
{
    StrokeDevice device;
    DrawHorizontalBrace(device.dc.dc.get(), 2, RECT{0, 0, 40, 10}, kTipUp, 0);
    const auto arcs = device.Calls("Arc");
    ASSERT_EQ(arcs.size(), 4u);
    // r = 5 (half the height), not 10 (a quarter of the width).
    EXPECT_EQ(arcs[0].rect, (RECT{0, 5, 10, 15}));
    EXPECT_EQ(arcs[1].rect, (RECT{10, -5, 20, 5}));
    EXPECT_EQ(arcs[2].rect, (RECT{20, -5, 30, 5}));
    EXPECT_EQ(arcs[3].rect, (RECT{30, 5, 40, 15}));
    EXPECT_EQ(arcs[0].points.at(0), (POINT{5, 5}));  // from the top point
    EXPECT_EQ(arcs[0].points.at(1), (POINT{0, 10})); // to the left point
    EXPECT_EQ(arcs[0].state.pen.lopnWidth.x, 2);
    // The caller's pen is selected back.
    EXPECT_EQ(device.dc.dc->GetCurrentPen(), &device.callerPen);
}

TEST(StretchyGlyphs, BracketsPutTheirBarAThirdIn)
{
    StrokeDevice device;
    DrawSquareBracket(device.dc.dc.get(), 1, RECT{0, 0, 30, 90}, kOpening, 0);
    DrawSquareBracket(device.dc.dc.get(), 1, RECT{0, 0, 30, 90}, kClosing, 0);
    DrawTortoiseBracket(device.dc.dc.get(), 1, RECT{0, 0, 30, 80}, kOpening, 0);
    DrawAngleBracket(device.dc.dc.get(), 1, RECT{0, 0, 30, 90}, kClosing, 0);
    const auto lines = device.Calls("Polyline");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].points, (std::vector<POINT>{{30, 0}, {10, 0}, {10, 90}, {30, 90}}));
    EXPECT_EQ(lines[1].points, (std::vector<POINT>{{0, 0}, {20, 0}, {20, 90}, {0, 90}}));
    EXPECT_EQ(lines[2].points, (std::vector<POINT>{{30, 0}, {10, 10}, {10, 70}, {30, 80}}));
    EXPECT_EQ(lines[3].points, (std::vector<POINT>{{0, 0}, {20, 45}, {0, 90}}));
    EXPECT_EQ(device.dc.dc->GetCurrentPen(), &device.callerPen);
}

TEST(StretchyGlyphs, ClosingBraceMirrorsTheOpeningOne)
{
    StrokeDevice device;
    // r = min(100 / 4, 60 / 2) = 25: the box is wider than 2r.
    DrawVerticalBrace(device.dc.dc.get(), 1, RECT{0, 0, 60, 100}, kOpening, 0);
    DrawVerticalBrace(device.dc.dc.get(), 1, RECT{0, 0, 60, 100}, kClosing, 0);
    const auto arcs = device.Calls("Arc");
    ASSERT_EQ(arcs.size(), 8u);
    EXPECT_EQ(arcs[0].rect, (RECT{25, 0, 75, 50}));
    EXPECT_EQ(arcs[1].rect, (RECT{-25, 0, 25, 50}));
    // The closing brace: ends at right - 2r, point at the right edge.
    EXPECT_EQ(arcs[4].rect, (RECT{-15, 0, 35, 50}));
    EXPECT_EQ(arcs[5].rect, (RECT{35, 0, 85, 50}));
    EXPECT_EQ(arcs[7].rect, (RECT{-15, 50, 35, 100}));
    const auto lines = device.Calls("Line");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].points.at(0).x, lines[2].points.at(1).x); // straight stems
    EXPECT_EQ(lines[2].points.at(0).x, 35);
}

TEST(StretchyGlyphs, ArrowHeadsAreRaisedToThree)
{
    StrokeDevice device;
    DrawHorizontalArrow(device.dc.dc.get(), 1, RECT{0, 0, 1, 10}, 1, 1, kHeadRight, 0);
    const auto heads = device.Calls("Polygon");
    ASSERT_EQ(heads.size(), 1u);
    // Head length 3 less 1: the head reaches 2 left of the right edge.
    EXPECT_EQ(heads[0].points.at(1), (POINT{-1, 4}));
    EXPECT_EQ(device.dc.dc->GetCurrentPen(), &device.callerPen);
}

TEST(StretchyGlyphs, FlatAndNarrowBoxesDrawAStraightLine)
{
    StrokeDevice device;
    DrawArcAccent(device.dc.dc.get(), 1, RECT{0, 10, 40, 10}, 0, 0);
    DrawArcAccent(device.dc.dc.get(), 1, RECT{0, 10, 40, 11}, 0, 0); // b = 0 too
    DrawParenthesis(device.dc.dc.get(), 1, RECT{5, 0, 5, 40}, kOpening, 0);
    DrawInvertedArcAccent(device.dc.dc.get(), 1, RECT{0, 10, 40, 10}, 0, 0);
    EXPECT_TRUE(device.Calls("Arc").empty());
    const auto lines = device.Calls("Line");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].points, (std::vector<POINT>{{5, 0}, {5, 40}}));
    EXPECT_EQ(device.dc.dc->GetCurrentPen(), &device.callerPen);
}

TEST(StretchyGlyphs, ArcAccentAndItsUpsideDownForm)
{
    StrokeDevice device;
    // a = 40, b = 10: r = (1600 + 100) / 10 / 2 = 85.
    DrawArcAccent(device.dc.dc.get(), 1, RECT{0, 0, 80, 20}, 15, 0);
    DrawInvertedArcAccent(device.dc.dc.get(), 1, RECT{0, 0, 80, 20}, 15, 0);
    const auto arcs = device.Calls("Arc");
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0].rect, (RECT{40 - 85, 10, 40 + 85, 10 + 170}));
    EXPECT_EQ(arcs[0].points, (std::vector<POINT>{{80, 15}, {0, 15}}));
    EXPECT_EQ(arcs[1].rect, (RECT{40 - 85, 10 - 170, 40 + 85, 10}));
    EXPECT_EQ(arcs[1].points, (std::vector<POINT>{{0, 5}, {80, 5}}));
}

TEST(StretchyGlyphs, ParenthesisArcs)
{
    StrokeDevice device;
    // W = 30, H = 120: t = 10, hh = 60, rr = (3600 + 900) / 30 / 2 = 75.
    DrawParenthesis(device.dc.dc.get(), 1, RECT{0, 0, 30, 120}, kOpening, 0);
    DrawParenthesis(device.dc.dc.get(), 1, RECT{0, 0, 30, 120}, kClosing, 0);
    const auto arcs = device.Calls("Arc");
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0].rect, (RECT{10, -15 - 10, 10 + 150, 150 + 10}));
    EXPECT_EQ(arcs[0].points, (std::vector<POINT>{{25, 0}, {25, 120}}));
    EXPECT_EQ(arcs[1].rect, (RECT{20 - 150, -25, 20, 160}));
    EXPECT_EQ(arcs[1].points, (std::vector<POINT>{{5, 120}, {5, 0}}));
}
