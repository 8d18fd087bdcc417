// The trackbar: its range and position, and what the parent hears when the
// user moves the thumb (with the keys, a click on the scale or a drag) and
// when the program sets the position.
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/WinUser.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ScrollLog : public CWnd {
public:
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override
    {
        heard.push_back(std::to_string(code) + ":" + std::to_string(position) +
                        (reinterpret_cast<CWnd*>(bar) == from ? "" : " from another"));
    }
    std::vector<std::string> heard;
    CWnd* from = nullptr;
};

TEST(SliderCtrl, UserMovesReachTheParentAndTheProgramsDoNot)
{
    vako::qt::EnsureWidgetApplication();
    ScrollLog parent;
    ASSERT_TRUE(parent.Create(nullptr, "", WS_POPUP, RECT{0, 0, 300, 80}, nullptr, 0));
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(TBS_HORZ | TBS_TOP | WS_VISIBLE, RECT{10, 10, 290, 50}, &parent, 102));
    parent.from = &slider;
    slider.SetRange(0, 10);
    for (int tic : {0, 5, 10})
        EXPECT_TRUE(slider.SetTic(tic));
    EXPECT_FALSE(slider.SetTic(11));
    auto* widget = qobject_cast<QSlider*>(slider.GetWidget());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->tickPosition(), QSlider::TicksAbove);
    EXPECT_EQ(widget->tickInterval(), 5);

    slider.SetPos(14);
    EXPECT_EQ(slider.GetPos(), 10);
    slider.SetPos(3);
    EXPECT_TRUE(parent.heard.empty());

    widget->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(slider.GetPos(), 4);
    widget->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(slider.GetPos(), 2);
    widget->triggerAction(QAbstractSlider::SliderToMaximum);
    // A drag to 7, then the release.
    widget->setSliderDown(true);
    widget->setSliderPosition(7);
    widget->setSliderDown(false);
    EXPECT_EQ(slider.GetPos(), 7);
    const std::vector<std::string> expected{"1:4", "8:4", "2:2", "8:2", "7:10", "8:10", "5:7", "4:7", "8:7"};
    EXPECT_EQ(parent.heard, expected);

    RECT channel{};
    slider.GetChannelRect(&channel);
    EXPECT_GT(channel.right - channel.left, 200);
    EXPECT_LT(channel.right - channel.left, 280);
    parent.DestroyWindow();
}

} // namespace
