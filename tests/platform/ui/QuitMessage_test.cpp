// A quit posted while no event loop runs (an application driven without its
// message loop, as a host or a test drives it) must not end the next loop
// the process starts: before, a popup menu shown after such a run closed at
// once.
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWnd.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QuitMessageTest, AQuitPostedOutsideEveryLoopEndsNoLaterLoop)
{
    vako::qt::EnsureWidgetApplication();
    AfxPostQuitMessage(0);
    EXPECT_TRUE(AfxIsQuitPending());
    vako::ui::ProcessPendingEvents();
    AfxClearQuitPending();

    QEventLoop loop;
    QTimer::singleShot(100, &loop, [&loop] { loop.exit(7); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(loop.exec(), 7);
    EXPECT_GE(clock.elapsed(), 90);
}

TEST(QuitMessageTest, AQuitPostedInALoopEndsIt)
{
    vako::qt::EnsureWidgetApplication();
    QEventLoop loop;
    QTimer::singleShot(0, [] { AfxPostQuitMessage(3); });
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(-1); });
    EXPECT_EQ(loop.exec(), 3);
    EXPECT_TRUE(AfxIsQuitPending());
    AfxClearQuitPending();
}
