#include "LayoutTestSupport.h"

#include "model/CDrawingResources.h"
#include "model/CEditKasen.h"

#include <gtest/gtest.h>

using namespace layout_test;

namespace {

// The label font, lfHeight -176: em 176, cell 193, ascent 155.
constexpr LONG kLabelCell = 193;
constexpr LONG kLabelAscent = 155;

class KasenLayout : public ::testing::Test {
protected:
    void SetUp() override { InitDrawingResources(); }

    // Lays the block out as the only child of a line.
    void Lay(LONG width)
    {
        layout.Measure(kasen, width);
        layout.Place(kasen, 0, 0);
    }

    edit_test::InstalledFonts fonts;
    CEditKasen kasen;
    LayoutDevice layout;
};

} // namespace

TEST_F(KasenLayout, LabelShowsTheNumberInTheWritingDirection)
{
    struct Case {
        LONG number;
        BOOL vertical;
        const char16_t* label;
        const char* face;
    } cases[] = {
        {1, FALSE, u"①", "ＭＳ Ｐ明朝"},
        {1, TRUE, u"㊀", "@ＭＳ Ｐ明朝"},
        {0, FALSE, u"⓪", "ＭＳ Ｐ明朝"},
        {21, FALSE, u"●", "ＭＳ Ｐ明朝"},
        {21, TRUE, u"㊀", "@ＭＳ Ｐ明朝"},
    };
    AppendText(kasen, u"A");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        kasen.m_nNumber = c.number;
        layout.mapper.SetVertical(c.vertical);
        layout.Measure(kasen, 10000);
        EXPECT_EQ(std::u16string(kasen.GetLabel().GetText().GetString()), c.label);
        EXPECT_STREQ(kasen.GetLabel().Format().m_logFont.lfFaceName, c.face);
        EXPECT_EQ(kasen.GetLabel().Format().m_logFont.lfHeight, -176);
    }
}

TEST_F(KasenLayout, OneLineBlockStandsOnItsLineWithTheLabelBelow)
{
    AppendText(kasen, u"AB");
    Lay(10000);
    EXPECT_EQ(kasen.m_nWidth, 2 * kHalf);
    EXPECT_EQ(kasen.m_nHeight, kLabelCell + kCell);
    EXPECT_EQ(kasen.m_nAscent, kAscent);
    EXPECT_EQ(kasen.m_nCentre, kCell / 2);

    EXPECT_EQ(kasen.BoxRect(), (RECT{0, 0, 2 * kHalf, kLabelCell + kCell}));
    EXPECT_EQ(Child(kasen, 1)->BoxRect(), (RECT{kHalf, 0, 2 * kHalf, kCell}));
    EXPECT_EQ(kasen.GetLabel().BoxRect().top, kCell);
    EXPECT_EQ(kasen.GetLabel().HitRect(), (RECT{0, kCell, kasen.GetLabel().m_nWidth, kCell + kLabelCell}));

    layout.Draw(kasen);
    const auto lines = layout.CallsOf("Line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<POINT>{{0, kCell}, {2 * kHalf, kCell}}));
    EXPECT_EQ(lines[0].state.pen.lopnWidth.x, 18);
    const auto texts = layout.CallsOf("TextOut");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text, u"①");
    EXPECT_EQ(texts[2].points[0], (POINT{0, kCell + kLabelAscent}));
}

TEST_F(KasenLayout, VerticalBlockPutsTheLabelBeforeTheText)
{
    AppendText(kasen, u"AB");
    layout.mapper.SetVertical(TRUE);
    layout.Measure(kasen, 10000);
    EXPECT_EQ(kasen.m_nAscent, kLabelCell + kAscent);
    EXPECT_EQ(kasen.m_nCentre, kLabelCell + kCell / 2);
    layout.Place(kasen, 0, 0);
    EXPECT_EQ(kasen.GetLabel().BoxRect().top, 0);
    EXPECT_EQ(Child(kasen, 0)->BoxRect().top, kLabelCell);
}

TEST_F(KasenLayout, WrappedContentIsLaidOutAndUnderlinedOnEveryLine)
{
    AppendText(kasen, u"AAAAA");
    Lay(565);
    ASSERT_EQ(kasen.GetBox(0)->GetLineCount(), 2);
    EXPECT_EQ(kasen.m_nWidth, 3 * kHalf);
    EXPECT_EQ(kasen.m_nHeight, kLabelCell + 2 * kCell);

    // The second line follows the label band below the first.
    const CEditNode* fourth = Child(kasen, 4);
    EXPECT_EQ(fourth->BoxRect(), (RECT{kHalf, kCell + kLabelCell, 2 * kHalf, 2 * kCell + kLabelCell}));
    EXPECT_EQ(fourth->DisplayLine(), 1);
    EXPECT_EQ(fourth->IndexInLine(), 1);

    layout.Draw(kasen);
    EXPECT_EQ(layout.CallsOf("TextOut").size(), 6u);
    const auto lines = layout.CallsOf("Line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<POINT>{{0, kCell}, {3 * kHalf, kCell}}));
    const LONG secondBottom = 2 * kCell + kLabelCell;
    EXPECT_EQ(lines[1].points, (std::vector<POINT>{{0, secondBottom}, {2 * kHalf, secondBottom}}));
}

TEST_F(KasenLayout, EmptyBlockHasNoExtentAndDrawsNothing)
{
    Lay(10000);
    EXPECT_EQ(kasen.m_nWidth, 0);
    EXPECT_EQ(kasen.m_nHeight, 0);
    EXPECT_TRUE(layout.Draw(kasen).empty());
}

TEST_F(KasenLayout, HitTestAsksTheChildrenFirst)
{
    AppendText(kasen, u"AB");
    Lay(10000);
    int side = -1;
    EXPECT_EQ(kasen.HitTest(kHalf + 10, 10, side), Child(kasen, 1));
    EXPECT_EQ(side, 0);
    EXPECT_EQ(kasen.HitTest(5000, 10, side), nullptr);
}

// On a line whose centre lies lower than the block's own (a taller
// neighbour), the block moves down to the line's centre while the label is
// placed from the line record's top.
TEST_F(KasenLayout, LabelIsPlacedFromTheLineRecordsTop)
{
    AppendText(kasen, u"AB");
    for (BOOL vertical : {FALSE, TRUE}) {
        SCOPED_TRACE(vertical);
        layout.mapper.SetVertical(vertical);
        layout.Measure(kasen, 10000);
        CEditLayoutParams record;
        record.m_nLineTop = 1000;
        record.m_nLineAscent = kasen.m_nAscent + 100;
        record.m_nLineCentre = kasen.m_nCentre + 100;
        kasen.Place(&record, vertical);
        EXPECT_EQ(kasen.BoxRect().top, 1100);
        EXPECT_EQ(kasen.GetLabel().BoxRect().top, vertical ? 1000 : 1000 + kCell);
    }
}
