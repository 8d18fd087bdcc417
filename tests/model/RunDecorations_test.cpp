#include "LayoutTestSupport.h"

#include "model/CDrawingResources.h"
#include "model/KasenRenbanNumbering.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace layout_test;

namespace {

// y of an underline below text on the first line: the baseline, half a
// point and a point.
constexpr LONG kUnderlineY = kAscent + 18 + 35;

class RunDecorations : public ::testing::Test {
protected:
    void SetUp() override { InitDrawingResources(); }

    // Characters of text; format is applied to every character whose
    // position is in the mask ('x'), then the flow is laid out at width.
    CEditContainer& Build(const char16_t* text, const char* mask, const std::function<void(CEditNode&)>& format,
                          LONG width = 10000)
    {
        AppendText(container, text);
        for (int i = 0; mask[i]; ++i) {
            if (mask[i] == 'x')
                format(*Child(container, i));
        }
        layout.Lay(container, width);
        return container;
    }

    std::vector<RecordedDrawCall> Lines()
    {
        layout.Draw(container);
        return layout.CallsOf("Line");
    }

    OpenContainer container;
    LayoutDevice layout;
};

std::function<void(CEditNode&)> Underline(LONG kind, LONG width)
{
    return [=](CEditNode& n) {
        n.ChangeFormat()->m_nUnderlineKind = kind;
        n.ChangeFormat()->m_nUnderlineWidth = width;
    };
}

} // namespace

TEST_F(RunDecorations, UnderlineAcrossAWrapIsDrawnOncePerDisplayLine)
{
    Build(u"AAAAA\n", "xxxxx", Underline(1, 1), 565);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<POINT>{{0, kUnderlineY}, {3 * kHalf, kUnderlineY}}));
    EXPECT_EQ(lines[1].points, (std::vector<POINT>{{0, kCell + kUnderlineY}, {2 * kHalf, kCell + kUnderlineY}}));
    EXPECT_EQ(lines[0].state.pen.lopnWidth.x, 18);
    EXPECT_EQ(lines[0].state.pen.lopnColor, 0u);
}

TEST_F(RunDecorations, RunsAreCutWhereTheDecorationChanges)
{
    struct Case {
        const char* name;
        const char16_t* text;
        const char* mask;
        // Each second character gets width 3 when set.
        bool alternateWidths;
        std::vector<std::vector<POINT>> lines;
    } cases[] = {
        {"one run", u"AAA\n", "xxx", false, {{{0, kUnderlineY}, {3 * kHalf, kUnderlineY}}}},
        {"gap", u"AAA\n", "x.x", false,
         {{{0, kUnderlineY}, {kHalf, kUnderlineY}}, {{2 * kHalf, kUnderlineY}, {3 * kHalf, kUnderlineY}}}},
        // Same kind, other width: two runs; the thick one sits 17 lower.
        {"widths", u"AA\n", "xx", true,
         {{{0, kUnderlineY}, {kHalf, kUnderlineY}}, {{kHalf, kUnderlineY + 17}, {2 * kHalf, kUnderlineY + 17}}}},
        // Content without a final line end keeps its last run.
        {"open at the end", u"AAA", "xxx", false, {{{0, kUnderlineY}, {3 * kHalf, kUnderlineY}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        container.DeleteAllChildren();
        int index = 0;
        Build(c.text, c.mask, [&](CEditNode& n) {
            Underline(1, c.alternateWidths && (index++ % 2) ? 3 : 1)(n);
        });
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].points, c.lines[i]);
    }
}

TEST_F(RunDecorations, UnderlineKinds)
{
    struct Case {
        LONG kind, width;
        std::vector<LONG> lineYs; // Line calls
        int penWidth;
        UINT penStyle;
    } cases[] = {
        {1, 1, {kUnderlineY}, 18, PS_SOLID},
        {1, 3, {kUnderlineY + 17}, 35, PS_SOLID},
        {2, 1, {kUnderlineY, kUnderlineY + 50}, 18, PS_SOLID},
        {3, 1, {kUnderlineY}, 1, PS_DOT},
        {4, 1, {kUnderlineY}, 1, PS_DASH},
        {5, 1, {kUnderlineY}, 1, PS_DASHDOT},
        {6, 1, {kUnderlineY}, 1, PS_DASHDOTDOT},
        {8, 1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        container.DeleteAllChildren();
        Build(u"AA\n", "xx", Underline(c.kind, c.width));
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.lineYs.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].points[0].y, c.lineYs[i]);
            EXPECT_EQ(lines[i].points[1].x, 2 * kHalf);
            EXPECT_EQ(lines[i].state.pen.lopnWidth.x, c.penWidth);
            EXPECT_EQ(lines[i].state.pen.lopnStyle, c.penStyle);
        }
    }
}

TEST_F(RunDecorations, WaveIsABezierOfHalfWaves)
{
    Build(u"AAA\n", "xxx", Underline(7, 1));
    layout.Draw(container);
    const auto curves = layout.CallsOf("PolyBezier");
    ASSERT_EQ(curves.size(), 1u);
    // 555 / 50 = 11 half-waves: 34 points, starting on the lower level.
    const auto& p = curves[0].points;
    ASSERT_EQ(p.size(), 34u);
    EXPECT_EQ(p[0], (POINT{0, kUnderlineY + 50}));
    EXPECT_EQ(p[1], (POINT{25, kUnderlineY + 50}));
    EXPECT_EQ(p[2], (POINT{25, kUnderlineY}));
    EXPECT_EQ(p[3], (POINT{50, kUnderlineY}));
    EXPECT_EQ(p[6], (POINT{100, kUnderlineY + 50}));
    EXPECT_EQ(p[33], (POINT{50 * 11 + 25, kUnderlineY}));

    // A run shorter than half a millimetre draws no wave.
    container.DeleteAllChildren();
    Build(u"A\n", "x", [](CEditNode& n) {
        Underline(7, 1)(n);
        n.ChangeFormat()->m_logFont.lfHeight = -60; // 30 wide
    });
    layout.Draw(container);
    EXPECT_TRUE(layout.CallsOf("PolyBezier").empty());
}

TEST_F(RunDecorations, LineThroughAndBorders)
{
    Build(u"AAA\n", "xxx", [](CEditNode& n) {
        n.ChangeFormat()->m_nLineThroughKind = 2;
        n.ChangeFormat()->m_nLineThroughWidth = 1;
        n.ChangeFormat()->m_nBorderKind = 1;
        n.ChangeFormat()->m_nBorderWidth = 3;
    });
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<POINT>{{0, kCell / 2 - 25}, {3 * kHalf, kCell / 2 - 25}}));
    EXPECT_EQ(lines[1].points[0].y, kCell / 2 + 25);
    const auto frames = layout.CallsOf("Rectangle");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].rect, (RECT{0, 0, 3 * kHalf, kCell}));
    EXPECT_EQ(frames[0].state.pen.lopnWidth.x, 35);

    for (int i = 0; i < 3; ++i)
        Child(container, i)->ChangeFormat()->m_nBorderKind = 2;
    layout.Draw(container);
    const auto doubles = layout.CallsOf("Rectangle");
    ASSERT_EQ(doubles.size(), 2u);
    EXPECT_EQ(doubles[0].rect, (RECT{25, 25, 3 * kHalf - 25, kCell - 25}));
    EXPECT_EQ(doubles[1].rect, (RECT{-25, -25, 3 * kHalf + 25, kCell + 25}));
}

TEST_F(RunDecorations, BackgroundsArePaintedBehindTheText)
{
    Build(u"AB\n", "x.", [](CEditNode& n) {
        n.ChangeFormat()->m_crBackground = 0x00FF00;
        n.ChangeFormat()->m_nBackgroundPattern = 3;
    });
    const auto calls = layout.Draw(container);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "Rectangle");
    EXPECT_EQ(calls[0].rect, (RECT{0, 0, kHalf, kCell}));
    EXPECT_EQ(calls[0].state.pen.lopnColor, 0x00FF00u);
    EXPECT_EQ(calls[1].op, "FillRect");
    EXPECT_EQ(calls[1].rect, (RECT{0, 0, kHalf, kCell}));
    EXPECT_EQ(calls[2].op, "TextOut");
}

TEST_F(RunDecorations, VerticalUnderlineRunsAlongTheTopOfTheCharacters)
{
    layout.mapper.SetVertical(TRUE);
    Build(u"AA\n", "xx", Underline(2, 1));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The second line of a double underline lies 50 above in vertical writing.
    POINT from{0, 0}, to{2 * kHalf, 0}, secondFrom{0, -50};
    layout.mapper.LPtoDP(&from);
    layout.mapper.LPtoDP(&to);
    layout.mapper.LPtoDP(&secondFrom);
    EXPECT_EQ(lines[0].points, (std::vector<POINT>{from, to}));
    EXPECT_EQ(lines[1].points[0], secondFrom);
}

TEST_F(RunDecorations, ChildrenThatAreNoTextLeavesDrawInTheirOwnFont)
{
    AppendText(container, u"AB\n");
    // A leaf of another family (a points label, say) after a character.
    Child(container, 1)->m_nKind = kKindEditHaiten;
    Child(container, 1)->ChangeFormat()->m_logFont.lfHeight = -742;
    layout.Lay(container, 10000);
    layout.Draw(container);
    const auto texts = layout.CallsOf("TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].state.font.lfHeight, -371);
    EXPECT_EQ(texts[1].state.font.lfHeight, -742);
}

TEST_F(RunDecorations, EdgeLinesOfBlocks)
{
    struct Case {
        const char* name;
        DWORD kind;
        bool before;
        POINT from, to;
    } cases[] = {
        {"after edge", kKindEditCell, false, {100, 700}, {1300, 700}},
        // A formula reaching less than 1 mm below its baseline is underlined.
        {"shallow formula", kKindEditMath, false, {100, 100 + 520 + 53}, {1300, 100 + 520 + 53}},
        // Bit 0 of a kanbun block's kind shortens the left end by a sixth.
        {"before edge", kKindEditKan, true, {100 + 200, 100 + 200}, {1300, 100 + 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenContainer block(c.kind);
        block.SetBoxRect(RECT{100, 100, 1300, 700});
        block.m_nHeight = 600;
        block.m_nAscent = 520; // 80 below the baseline
        block.ChangeFormat()->m_nAfterEdgeKind = 1;
        block.ChangeFormat()->m_nBeforeEdgeKind = 1;
        block.ChangeFormat()->m_nAfterEdgeWidth = 1;
        block.ChangeFormat()->m_nBeforeEdgeWidth = 1;
        layout.device.backend->ClearCalls();
        if (c.before)
            block.DrawBeforeEdgeLine(layout.device.dc.get(), &layout.mapper);
        else
            block.DrawAfterEdgeLine(layout.device.dc.get(), &layout.mapper);
        const auto lines = layout.CallsOf("Line");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points, (std::vector<POINT>{c.from, c.to}));
    }
}

// ---------------------------------------------------------------- labels

namespace {

std::function<void(CEditNode&)> Numbered(LONG style)
{
    return [=](CEditNode& n) {
        n.ChangeFormat()->m_nKasenStyle = style;
        n.ChangeFormat()->m_nUnderlineKind = 1;
        n.ChangeFormat()->m_nUnderlineWidth = 1;
    };
}

std::vector<std::u16string> Texts(const std::vector<RecordedDrawCall>& calls)
{
    std::vector<std::u16string> texts;
    for (const RecordedDrawCall& c : calls)
        texts.push_back(c.text);
    return texts;
}

} // namespace

TEST_F(RunDecorations, LabelRunsShowTheirNumberOnceAtTheirFirstCharacter)
{
    Build(u"AAxAA\n", "xx.xx", Numbered(1));
    NumberAllKasenRenbanRuns(container);
    layout.Draw(container);
    const auto texts = layout.CallsOf("TextOut");
    // Five characters (the line end draws nothing) and two labels.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[5].text, u"①");
    EXPECT_EQ(texts[6].text, u"②");
    const CEditNode* first = Child(container, 0);
    EXPECT_EQ(texts[5].points[0], (POINT{0, first->BoxRect().bottom}));
    EXPECT_EQ(texts[5].state.textAlign, static_cast<UINT>(TA_BOTTOM | TA_LEFT));
    EXPECT_EQ(texts[5].state.font.lfHeight, first->Format().m_nKasenFontSize);
    EXPECT_EQ(texts[6].points[0].x, 3 * kHalf);
}

TEST_F(RunDecorations, LabelStyles)
{
    struct Case {
        LONG style;
        const char16_t* label;
    } cases[] = {
        {1, u"①"}, {2, u"(１)"}, {3, u"(ア)"}, {4, u"(ａ)"}, {5, u"(Ａ)"}, {6, u"注"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        container.DeleteAllChildren();
        Build(u"A\n", "x", [&](CEditNode& n) {
            Numbered(c.style)(n);
            n.ChangeFormat()->m_strKasenLabel = CStringW(u"注");
        });
        NumberAllKasenRenbanRuns(container);
        layout.Draw(container);
        const auto texts = layout.CallsOf("TextOut");
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1].text, c.label);
    }
}

TEST_F(RunDecorations, NumberedUnderlineContinuingIntoTheNextBoxIsLabelledOnce)
{
    // Box 0 holds "AA", box 1 "AA" (continuing the run) and, after a plain
    // character, a second run.
    Build(u"AAAAxA\n", "xxxx.x", Numbered(1));
    NumberAllKasenRenbanRuns(container);
    auto* box1 = new CEditBox;
    box1->SetIndex(1);
    container.SetBoxAtGrow(1, box1);
    for (int i = 2; i < container.GetChildCount(); ++i)
        Child(container, i)->m_nBoxIndex = 1;

    CEditLayoutParams first;
    first.m_pBoxFilter = container.GetBox(0);
    layout.Draw(container, &first);
    EXPECT_EQ(Texts(layout.CallsOf("TextOut")), (std::vector<std::u16string>{u"A", u"A", u"①"}));
    EXPECT_EQ(first.m_pLastDrawn, Child(container, 1));

    CEditLayoutParams second;
    second.m_pBoxFilter = box1;
    second.m_pLastDrawn = first.m_pLastDrawn;
    layout.Draw(container, &second);
    EXPECT_EQ(Texts(layout.CallsOf("TextOut")),
              (std::vector<std::u16string>{u"A", u"A", u"x", u"A", u"②"}));
    EXPECT_EQ(second.m_pLastDrawn, Child(container, 6));

    // A run of another style that starts the box is a run of its own.
    Child(container, 2)->ChangeFormat()->m_nKasenStyle = 2;
    Child(container, 3)->ChangeFormat()->m_nKasenStyle = 2;
    NumberAllKasenRenbanRuns(container);
    layout.Draw(container, &second);
    EXPECT_EQ(Texts(layout.CallsOf("TextOut")),
              (std::vector<std::u16string>{u"A", u"A", u"x", u"A", u"(１)", u"②"}));
}

TEST(KasenRenbanNumbering, NumbersRunsAndRestartsAtAForcedNumber)
{
    // Runs: [0 1] [3] [5 (forced 5) 6], [8] of another width; a nested
    // container is numbered through.
    OpenContainer root;
    AppendText(root, u"AAxAxAAxA");
    auto* nested = new OpenContainer;
    AppendText(*nested, u"xA");
    root.AppendChild(nested);
    const char* mask = "xx.x.xx.x";
    for (int i = 0; mask[i]; ++i) {
        if (mask[i] == 'x')
            Numbered(1)(*Child(root, i));
    }
    Numbered(1)(*Child(*nested, 1));
    Child(root, 5)->ChangeFormat()->m_nKasenForcedNumber = 5;
    // Another pair is numbered on its own.
    Child(root, 8)->ChangeFormat()->m_nUnderlineWidth = 3;

    NumberAllKasenRenbanRuns(root);
    const LONG expected[] = {1, 1, -1, 2, -1, 5, 5, -1, 1};
    for (int i = 0; i < 9; ++i) {
        if (expected[i] > 0) {
            EXPECT_EQ(Child(root, i)->KasenNumber(), expected[i]) << i;
        }
    }
    // The first match inside a container continues the current number.
    EXPECT_EQ(Child(*nested, 1)->KasenNumber(), 5);
}
