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

// The loop is the application's own, as the program's message loop is: the
// toolkit's exit marks every later loop of the thread as ended until the
// application's loop returns, so a plain loop here would end the loops of
// the tests that run after this one in the same process.
TEST(QuitMessageTest, AQuitPostedInALoopEndsIt)
{
    vako::qt::EnsureWidgetApplication();
    QTimer::singleShot(0, [] { AfxPostQuitMessage(3); });
    QObject guard; // the limit goes with the test
    QTimer::singleShot(5000, &guard, [] { QCoreApplication::exit(-1); });
    EXPECT_EQ(QCoreApplication::exec(), 3);
    EXPECT_TRUE(AfxIsQuitPending());
    AfxClearQuitPending();

    QEventLoop later;
    QTimer::singleShot(0, &later, [&later] { later.exit(7); });
    EXPECT_EQ(later.exec(), 7);
}
