// Tracking a rectangle over a window: the outline shown while the mouse
// moves is the tracker's own and goes at the end, the window's own child
// windows stay.
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CRectTracker.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/DialogTemplate.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

QMouseEvent* MouseAt(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    return new QMouseEvent(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
}

TEST(RectTracker, ARubberBandLeavesTheWindowsChildrenAndNoOutline)
{
    vako::qt::EnsureWidgetApplication();
    CWnd window;
    ASSERT_TRUE(window.Create(nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    QWidget* widget = window.GetWidget();
    ASSERT_NE(widget, nullptr);
    // Children made before the tracking, the first of them a plain widget.
    QPointer<QWidget> plain = new QWidget(widget);
    QPointer<QLabel> label = new QLabel("name", widget);
    const int childrenBefore = int(widget->children().size());

    QCoreApplication::postEvent(widget, MouseAt(widget, QEvent::MouseMove, QPoint(90, 70), Qt::NoButton, Qt::LeftButton));
    QCoreApplication::postEvent(widget,
                                MouseAt(widget, QEvent::MouseButtonRelease, QPoint(90, 70), Qt::LeftButton, Qt::NoButton));
    CRectTracker tracker;
    EXPECT_TRUE(tracker.TrackRubberBand(&window, CPoint(20, 30), TRUE));

    EXPECT_EQ(tracker.m_rect.left, 20);
    EXPECT_EQ(tracker.m_rect.top, 30);
    EXPECT_EQ(tracker.m_rect.right, 90);
    EXPECT_EQ(tracker.m_rect.bottom, 70);
    EXPECT_TRUE(plain);
    EXPECT_TRUE(label);
    EXPECT_EQ(int(widget->children().size()), childrenBefore);
}

} // namespace
