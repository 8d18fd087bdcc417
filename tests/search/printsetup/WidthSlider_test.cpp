// The width sliders: steps of 10, the caption, the check box and the
// labels over the scale, the whole-print variant, and the list's rows.
#include "SheetFixture.h"

#include "search/printsetup/CWidthSliderContainer.h"

namespace {

class WidthSlider : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        m_parent.Create(nullptr, "", WS_POPUP, RECT{0, 0, 500, 400}, nullptr, 0);
        m_parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    static RECT Placed(CWnd& window, CWnd& within)
    {
        RECT rect{};
        window.GetWindowRect(&rect);
        within.ScreenToClient(&rect);
        return rect;
    }
    CWnd m_parent;
};

TEST_F(WidthSlider, ValuesGoInStepsOfTen)
{
    struct Case {
        int value;
        int position;
        int readBack;
    };
    const Case cases[] = {{35, 3, 30}, {0, 0, 0}, {100, 10, 100}, {50, 5, 50}, {99, 9, 90}};
    for (const Case& c : cases) {
        CWidthSliderContainer container;
        container.SetRecord({4, TRUE, c.value});
        ASSERT_TRUE(container.Create(RECT{0, 0, 400, 60}, &m_parent, 7, 0, 100, "大問"));
        EXPECT_EQ(container.Slider().GetPos(), c.position) << c.value;
        EXPECT_EQ(container.Slider().GetRangeMin(), 0);
        EXPECT_EQ(container.Slider().GetRangeMax(), 10);
        EXPECT_EQ(container.Slider().GetTics(), std::vector<int>({0, 5, 10}));
        WidthSliderRecord record;
        container.GetRecord(record);
        EXPECT_EQ(record.value, c.readBack) << c.value;
        EXPECT_EQ(record.mainNo, 4);
        EXPECT_TRUE(record.set);
    }
}

TEST_F(WidthSlider, CaptionCheckAndLabelsFollowTheRecordAndTheUser)
{
    CWidthSliderContainer container;
    container.SetRecord({3, FALSE, 50});
    ASSERT_TRUE(container.Create(RECT{0, 0, 400, 60}, &m_parent, 7, 0, 100, "大問"));
    EXPECT_EQ(std::string(container.Caption().GetWindowText()), "大問 3");
    EXPECT_EQ(std::string(container.QuestionLabel().GetWindowText()), "問題");
    EXPECT_EQ(std::string(container.AnswerLabel().GetWindowText()), "解答欄");
    EXPECT_EQ(std::string(container.NotSetLabel().GetWindowText()), "配置を設定しない");
    EXPECT_EQ(container.QuestionLabel().GetEdge(), 1);
    EXPECT_EQ(container.AnswerLabel().GetEdge(), 0);
    // Not set: the scale is off and says so.
    EXPECT_EQ(container.CheckBox().GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(container.Slider().IsWindowEnabled());
    EXPECT_TRUE(container.NotSetLabel().IsWindowVisible());
    EXPECT_FALSE(container.NotSetLabel().IsWindowEnabled());

    container.CheckBox().SetCheck(BST_CHECKED);
    container.OnCheckClicked();
    EXPECT_TRUE(container.Slider().IsWindowEnabled());
    EXPECT_TRUE(container.QuestionLabel().IsWindowEnabled());
    EXPECT_FALSE(container.NotSetLabel().IsWindowVisible());

    // The thumb moved to 80 %: "問題" reaches 80 % of the scale, "解答欄"
    // starts there.
    const RECT atHalf = Placed(container.QuestionLabel(), container);
    container.Slider().MoveThumb(8);
    const RECT question = Placed(container.QuestionLabel(), container);
    const RECT answer = Placed(container.AnswerLabel(), container);
    EXPECT_EQ(question.left, atHalf.left);
    EXPECT_EQ(question.right, answer.left);
    const int scale = container.Slider().ScaleLength();
    ASSERT_GT(scale, 100);
    EXPECT_EQ(question.right - question.left, scale * 80 / 100);
    EXPECT_EQ(atHalf.right - atHalf.left, scale / 2);
    WidthSliderRecord record;
    container.GetRecord(record);
    EXPECT_TRUE(record.set);
    EXPECT_EQ(record.value, 80);

    // Disabled as a whole it says "not set" whatever the check.
    container.EnableAll(FALSE);
    EXPECT_FALSE(container.IsWindowEnabled());
    EXPECT_TRUE(container.NotSetLabel().IsWindowVisible());
    container.EnableAll(TRUE);
    EXPECT_TRUE(container.IsWindowEnabled());
    EXPECT_FALSE(container.NotSetLabel().IsWindowVisible());
}

TEST_F(WidthSlider, TheWholePrintSliderIsAlwaysSet)
{
    CWidthSliderContForPack pack;
    pack.SetRecord({0, FALSE, 30});
    ASSERT_TRUE(pack.Create(RECT{0, 0, 400, 60}, &m_parent, 101, 0, 100, ""));
    EXPECT_EQ(std::string(pack.Caption().GetWindowText()), "一括設定");
    EXPECT_FALSE(pack.CheckBox().IsWindowVisible());
    EXPECT_TRUE(pack.Slider().IsWindowEnabled());
    WidthSliderRecord record;
    pack.GetRecord(record);
    EXPECT_TRUE(record.set);
    EXPECT_EQ(record.value, 30);
}

TEST_F(WidthSlider, TheListStacksOneRowPerMainQuestionAndScrolls)
{
    CWidthSliderGrid list;
    const WidthSliderRecord records[] = {{1, TRUE, 20}, {2, FALSE, 50}, {3, TRUE, 70}, {4, TRUE, 100}};
    list.SetRows(records, 4);
    ASSERT_TRUE(list.Create(RECT{0, 0, 400, 130}, &m_parent, 102, 0, 100, "大問", 60));
    ASSERT_EQ(list.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        CWidthSliderContainer* row = list.GetRow(i);
        EXPECT_EQ(row->GetDlgCtrlID(), i);
        EXPECT_EQ(Placed(*row, list).top, 59 * i) << i;
        EXPECT_EQ(Placed(*row, list).bottom - Placed(*row, list).top, 60) << i;
    }
    SCROLLINFO info;
    ASSERT_TRUE(list.GetScrollInfo(SB_VERT, &info, SIF_ALL));
    EXPECT_EQ(info.nMax, 59 * 4 + 1);
    list.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 10);
    EXPECT_EQ(Placed(*list.GetRow(1), list).top, 49);

    list.SetAllChecked(FALSE);
    std::vector<WidthSliderRecord> out(4);
    list.GetRows(out.data());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(out[size_t(i)].set) << i;
        EXPECT_EQ(out[size_t(i)].value, records[i].value) << i;
        EXPECT_EQ(out[size_t(i)].mainNo, i + 1);
    }
}

} // namespace
