// Cell types drawn on the recording device: exact coordinates of borders,
// text, shortened text, bitmaps and check boxes.
#include "grid/CQVCtrl.h"
#include "platform/RecordingDCBackend.h"
#include "platform/qt/GuiApplication.h"

#include <gtest/gtest.h>

namespace {

class GridCellTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        LOGFONTA lf{};
        lf.lfHeight = -12;  // 13 pixels high, 6 wide per character on the recording device
        font.CreateFontIndirect(&lf);
        auto backend = std::make_unique<RecordingDCBackend>();
        recorder = backend.get();
        dc = std::make_unique<CDC>(std::move(backend));
        dc->SelectObject(&font);
        grid.SetColCount(2, 0);
        grid.SetRowCount(2, 0);
    }
    // Draws cell (0, 0) in rect through its type.
    void Draw(const CQVCell& stored, RECT rect)
    {
        grid.SetCell(0, 0, stored);
        CQVCell cell;
        grid.GetCellWithDefaults(0, 0, cell);
        recorder->ClearCalls();
        grid.GetCellTypeAt(0, 0)->OnDraw(dc.get(), rect, 0, 0, cell, 0, 0);
    }
    std::vector<RecordedDrawCall> Texts() const { return recorder->CallsOf("TextOut"); }
    bool HasLine(POINT from, POINT to) const
    {
        for (const RecordedDrawCall& call : recorder->CallsOf("Line"))
            if (call.points[0].x == from.x && call.points[0].y == from.y && call.points[1].x == to.x &&
                call.points[1].y == to.y)
                return true;
        return false;
    }

    CQVCtrl grid;
    CFont font;
    RecordingDCBackend* recorder = nullptr;
    std::unique_ptr<CDC> dc;
};

TEST_F(GridCellTypes, BorderLinesAreDrawnInwardFromTheEdges)
{
    struct Case {
        WORD border;
        std::vector<std::pair<POINT, POINT>> lines;
        RECT inner;
    } cases[] = {
        {12, {{{74, 0}, {74, 20}}, {{0, 19}, {75, 19}}}, {0, 0, 74, 19}},
        {0x10 | 0x2, {{{0, 0}, {0, 20}}, {{1, 0}, {1, 20}}, {{0, 0}, {75, 0}}}, {2, 1, 75, 20}},
        {0x800, {{{0, 19}, {75, 19}}, {{0, 18}, {75, 18}}, {{0, 17}, {75, 17}}}, {0, 0, 75, 17}},
    };
    for (const Case& c : cases) {
        CQVCell cell;
        cell.SetBorder(c.border);
        cell.SetText("ab");
        Draw(cell, RECT{0, 0, 75, 20});
        for (const auto& [from, to] : c.lines)
            EXPECT_TRUE(HasLine(from, to)) << c.border << " " << from.x << "," << from.y;
        ASSERT_EQ(Texts().size(), 1u);
        const RecordedDrawCall text = Texts()[0];
        EXPECT_TRUE(text.state.hasClip);
        EXPECT_EQ(text.state.clip.left, c.inner.left) << c.border;
        EXPECT_EQ(text.state.clip.top, c.inner.top) << c.border;
        EXPECT_EQ(text.state.clip.right, c.inner.right) << c.border;
        EXPECT_EQ(text.state.clip.bottom, c.inner.bottom) << c.border;
    }
}

TEST_F(GridCellTypes, RaisedFrameTakesOnePixelEachSide)
{
    CQVCell cell;
    cell.SetBorder(QVBORDER_RAISED);
    cell.SetText("ab");
    Draw(cell, RECT{0, 0, 40, 20});
    EXPECT_TRUE(HasLine({0, 19}, {0, 0}));    // white, left
    EXPECT_TRUE(HasLine({39, 0}, {39, 20}));  // shadow, right
    const RECT clip = Texts()[0].state.clip;
    EXPECT_EQ(clip.left, 1);
    EXPECT_EQ(clip.top, 1);
    EXPECT_EQ(clip.right, 39);
    EXPECT_EQ(clip.bottom, 19);
}

TEST_F(GridCellTypes, AlignmentPlacesTheText)
{
    // Inner rectangle 74 × 19 (border 12); "ab" is 12 × 13.
    struct Case {
        WORD alignment;
        int x, y;
    } cases[] = {
        {0, 4, 1},  {QVALIGN_LEFT | QVALIGN_VCENTER, 4, 3}, {QVALIGN_CENTER | QVALIGN_VCENTER, 31, 3},
        {QVALIGN_RIGHT, 58, 1}, {QVALIGN_BOTTOM, 4, 5},
    };
    for (const Case& c : cases) {
        CQVCell cell;
        cell.SetBorder(12);
        cell.SetText("ab");
        cell.SetAlignment(c.alignment);
        Draw(cell, RECT{0, 0, 75, 20});
        ASSERT_EQ(Texts().size(), 1u);
        EXPECT_EQ(Texts()[0].points[0].x, c.x) << c.alignment;
        EXPECT_EQ(Texts()[0].points[0].y, c.y) << c.alignment;
    }
}

TEST_F(GridCellTypes, LongTextIsShortenedWithDots)
{
    CQVCell cell;
    cell.SetBorder(12);
    cell.SetText("abcdefghij");  // 60 wide in 39
    cell.SetCellTypeParam(QVPARAM_ELLIPSIS);
    Draw(cell, RECT{0, 0, 40, 20});
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"abcdefghij");
    EXPECT_EQ(texts[0].points[0].x, 3);
    EXPECT_EQ(texts[0].state.clip.right, 39 - (18 + 3));
    EXPECT_EQ(texts[1].text, u"...");
    EXPECT_EQ(texts[1].points[0].x, 18);
    EXPECT_EQ(texts[1].state.clip.left, 18);
    EXPECT_EQ(texts[1].state.clip.right, 39);

    // A text that fits is drawn once.
    cell.SetText("abc");
    Draw(cell, RECT{0, 0, 40, 20});
    EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(GridCellTypes, LabelParameterShowsOnlyTheLabel)
{
    CQVCell cell;
    cell.SetText("text");
    cell.SetCellTypeParam(QVPARAM_LABEL);
    Draw(cell, RECT{0, 0, 75, 20});
    EXPECT_TRUE(Texts().empty());
    cell.SetLabel("label");
    Draw(cell, RECT{0, 0, 75, 20});
    EXPECT_EQ(Texts()[0].text, u"label");
}

TEST_F(GridCellTypes, TallBitmapIsStretchedAndTheTextFollowsIt)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(10, 32, 1, 32, nullptr));
    CQVCell cell;
    cell.SetBitmap(&bitmap);  // also border 12: inner 74 × 19
    cell.SetText("ab");
    Draw(cell, RECT{0, 0, 75, 20});
    const auto images = recorder->CallsOf("DrawImage");
    ASSERT_EQ(images.size(), 1u);
    // B = 15; width = (15 * 100 / 32) * 10 / 100 = 4.
    EXPECT_EQ(images[0].rect.left, 2);
    EXPECT_EQ(images[0].rect.top, 2);
    EXPECT_EQ(images[0].rect.right, 6);
    EXPECT_EQ(images[0].rect.bottom, 17);
    EXPECT_EQ(Texts()[0].points[0].x, 8 + 4);

    // A right-aligned text goes to the right edge; the bitmap stays left.
    cell.SetAlignment(QVALIGN_RIGHT);
    Draw(cell, RECT{0, 0, 75, 20});
    EXPECT_EQ(recorder->CallsOf("DrawImage")[0].rect.left, 2);
    EXPECT_EQ(Texts()[0].points[0].x, 74 - 4 - 12);
}

TEST_F(GridCellTypes, CheckBoxOfASixteenPixelCell)
{
    CQVCell cell;
    cell.SetCellType(1);
    cell.SetNumber(1);
    Draw(cell, RECT{0, 0, 75, 16});
    // Inner 74 × 15: a 9-pixel box 18 pixels in, centred: (18, 3)-(27, 12).
    bool whiteBox = false;
    for (const RecordedDrawCall& fill : recorder->CallsOf("FillRect"))
        if (fill.rect.left == 18 && fill.rect.top == 3 && fill.rect.right == 27 && fill.rect.bottom == 12 &&
            fill.brush.lbColor == RGB(255, 255, 255))
            whiteBox = true;
    EXPECT_TRUE(whiteBox);
    // The tick, one pixel thick.
    EXPECT_TRUE(HasLine({19, 8}, {21, 10}));
    EXPECT_TRUE(HasLine({21, 10}, {26, 5}));
    EXPECT_EQ(recorder->CallsOf("Line").size(), 2u + 2u);  // border lines and the tick

    // Unchecked: no tick.
    cell.SetNumber(0);
    Draw(cell, RECT{0, 0, 75, 16});
    EXPECT_FALSE(HasLine({19, 8}, {21, 10}));

    // 11 pixels: no box at all.
    cell.SetNumber(1);
    Draw(cell, RECT{0, 0, 75, 11});
    for (const RecordedDrawCall& fill : recorder->CallsOf("FillRect"))
        EXPECT_NE(fill.rect.left, 18);
    EXPECT_EQ(recorder->CallsOf("Line").size(), 2u);
}

TEST_F(GridCellTypes, CheckBoxTogglesOnReleaseInsideTheBox)
{
    CQVCell cell;
    cell.SetCellType(1);
    grid.SetCell(0, 0, cell);
    CQVCellType* type = grid.GetCellTypeAt(0, 0);
    const RECT rect{0, 0, 75, 16};
    // Whole rectangle (no border inset): box (18, 2)-(27, 11).
    EXPECT_EQ(type->OnLClick(0, 0, 1, rect, CPoint(20, 5)), 0);  // press: nothing
    EXPECT_EQ(type->OnLClick(0, 0, 0, rect, CPoint(5, 5)), 0);   // outside
    CQVCell read;
    grid.GetCell(0, 0, read);
    EXPECT_EQ(read.GetBool(), 0);
    EXPECT_EQ(type->OnLClick(0, 0, 0, rect, CPoint(20, 5)), 1);
    grid.GetCell(0, 0, read);
    EXPECT_STREQ(read.GetText(), "1.000000");
    EXPECT_EQ(type->OnRClick(0, 0, 0, rect, CPoint(20, 5)), 0);
    UINT space = ' ', letter = 'a';
    EXPECT_EQ(type->OnCharDown(0, 0, &letter), 0);
    EXPECT_EQ(type->OnCharDown(0, 0, &space), 1);
    grid.GetCell(0, 0, read);
    EXPECT_STREQ(read.GetText(), "0.000000");
}

TEST_F(GridCellTypes, BestSizeAddsMargins)
{
    CQVCell cell;
    SIZE size{};
    grid.GetCellType(0)->GetBestSize(dc.get(), &size, cell);
    EXPECT_EQ(size.cx, 9);
    EXPECT_EQ(size.cy, 5);
    cell.SetText("ab");
    grid.GetCellType(0)->GetBestSize(dc.get(), &size, cell);
    EXPECT_EQ(size.cx, 12 + 6);
    EXPECT_EQ(size.cy, 13 + 2);
}

} // namespace
