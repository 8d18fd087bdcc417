// The list boxes of the manual pages: the horizontal extent follows the
// widest row; selected rows look different in the active list.
#include "WizardFixture.h"

#include "search/wizard/HScrollListBox.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <QWidget>

namespace {

class ManualLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        ASSERT_TRUE(m_parent.Create(nullptr, "parent", WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
        m_parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_parent.DestroyWindow(); }
    CWnd m_parent;
};

TEST_F(ManualLists, TheExtentFollowsTheWidestRow)
{
    CHScrollListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, RECT{0, 0, 100, 100}, &m_parent, 1));
    list.AddString("short");
    const int shortWidth = list.GetHorizontalExtent();
    EXPECT_EQ(shortWidth, list.TextWidth("short"));
    list.AddString("a much longer row than the list is wide");
    const int longWidth = list.GetHorizontalExtent();
    EXPECT_GT(longWidth, shortWidth);
    list.InsertString(0, "mid");
    EXPECT_EQ(list.GetHorizontalExtent(), longWidth);
    list.DeleteString(2);
    EXPECT_EQ(list.GetHorizontalExtent(), shortWidth);
    list.ResetContent();
    EXPECT_EQ(list.GetHorizontalExtent(), 0);
}

TEST_F(ManualLists, SelectedRowsShowWhetherTheListIsTheActiveOne)
{
    CDistinctFocusStateListBox list;
    ASSERT_TRUE(list.Create(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VISIBLE, RECT{0, 0, 200, 100}, &m_parent, 2));
    list.AddString("first");
    list.AddString("second");
    list.SetCurSel(0);
    auto shade = [&] {
        RECT row;
        list.GetItemRect(0, &row);
        const QImage picture = list.GetWidget()->grab().toImage();
        const QColor color = picture.pixelColor(row.right - 4, (row.top + row.bottom) / 2 + 1);
        return RGB(color.red(), color.green(), color.blue());
    };
    EXPECT_EQ(shade(), GetSysColor(COLOR_BTNFACE));
    list.SetActiveLook(TRUE);
    EXPECT_EQ(shade(), GetSysColor(COLOR_HIGHLIGHT));
}

// The selected rows of either list can be read: the text stands out from
// its background; and a row is tall enough for the letters below the line
// ("g", "p") inside the row's one-pixel margins.
TEST_F(ManualLists, SelectedRowsAreReadableAndRowsHoldTheirDescenders)
{
    CDistinctFocusStateListBox list;
    ASSERT_TRUE(list.Create(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VISIBLE, RECT{0, 0, 200, 100}, &m_parent, 3));
    list.AddString("temple gyp");
    list.AddString("second");
    list.SetCurSel(0);
    const int fontHeight = list.GetWidget()->fontMetrics().height();
    EXPECT_GE(list.GetItemHeight(0), fontHeight + 2);
    auto contrast = [&] {
        RECT row;
        list.GetItemRect(0, &row);
        const QImage picture = list.GetWidget()->grab().toImage();
        const QColor back = picture.pixelColor(row.right - 4, (row.top + row.bottom) / 2);
        int most = 0;
        for (int y = row.top; y < row.bottom; ++y) {
            for (int x = row.left; x < row.left + 60; ++x)
                most = std::max(most, std::abs(qGray(picture.pixel(x, y)) - qGray(back.rgb())));
        }
        return most;
    };
    for (BOOL active : {FALSE, TRUE}) {
        list.SetActiveLook(active);
        EXPECT_GE(contrast(), 100) << "active " << active;
    }
}

} // namespace
