#include "WindowLayerFixture.h"

#include "platform/ui/CControlBar.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

#include <gtest/gtest.h>

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
IMPLEMENT_DYNCREATE(CTestView, CView)
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)

BOOL CTestDoc::OnSaveDocument(LPCSTR path)
{
    ++m_nSaves;
    return m_bSaveFails ? FALSE : CDocument::OnSaveDocument(path);
}

namespace {

class CommandRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CommandLog().clear();
        m_doc = OpenTestDocument(m_app);
        ASSERT_NE(m_doc, nullptr);
        m_frame = dynamic_cast<CFrameWnd*>(m_app.m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
        vako::ui::ProcessPendingEvents();
    }

    CTestApp m_app;
    CTestDoc* m_doc = nullptr;
    CFrameWnd* m_frame = nullptr;
};

TEST_F(CommandRoutingTest, CommandsTravelViewDocumentFrameApplication)
{
    struct Case {
        UINT id;
        std::vector<std::string> log;
    } cases[] = {
        {kViewCommand, {"view"}},
        {kDocCommand, {"doc"}},
        {kFrameCommand, {"frame"}},
        {kAppCommand, {"app"}},
        {kSharedCommand, {"view shared"}},
        {kRangeFirst + 3, {"range 40013"}},
        {kUnhandledCommand, {}},
    };
    for (const Case& c : cases) {
        CommandLog().clear();
        m_frame->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(CommandLog(), c.log) << c.id;
    }
}

TEST_F(CommandRoutingTest, UpdateHandlersEnableCheckAndDisableUnhandled)
{
    EXPECT_TRUE(m_frame->IsCommandEnabled(kViewCommand));   // handler, no update handler
    EXPECT_TRUE(m_frame->IsCommandEnabled(kAppCommand));
    EXPECT_FALSE(m_frame->IsCommandEnabled(kUnhandledCommand));
    EXPECT_TRUE(m_frame->IsCommandEnabled(kRangeFirst + 2));
    EXPECT_FALSE(m_frame->IsCommandEnabled(kRangeFirst + 3));

    CCmdUI state;
    state.m_nID = kCheckedCommand;
    state.DoUpdate(m_frame, TRUE);
    EXPECT_EQ(state.GetCheck(), 1);
}

TEST_F(CommandRoutingTest, PostedMessagesRunFromTheEventLoop)
{
    m_frame->PostMessage(WM_COMMAND, kFrameCommand, 0);
    EXPECT_TRUE(CommandLog().empty());
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(CommandLog(), std::vector<std::string>{"frame"});
}

TEST_F(CommandRoutingTest, RegisteredMessagesReachTheirHandler)
{
    LPARAM seen = 0;
    m_frame->MapMessage(WM_USER + 10, [&](WPARAM w, LPARAM l) -> LRESULT {
        seen = l;
        return LRESULT(w) * 2;
    });
    EXPECT_EQ(m_frame->SendMessage(WM_USER + 10, 21, 7), 42);
    EXPECT_EQ(seen, 7);
}

TEST_F(CommandRoutingTest, MenuPopupIsUpdatedWhenItOpens)
{
    CMenu* menu = m_frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    CMenu* edit = menu->GetSubMenu(1);
    ASSERT_NE(edit, nullptr);
    m_frame->OnInitMenuPopup(edit, 1, FALSE);
    EXPECT_EQ(edit->GetMenuState(kViewCommand, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(edit->GetMenuState(kUnhandledCommand, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(edit->GetMenuState(kCheckedCommand, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    CMenu* sub = edit->GetSubMenu(3);
    ASSERT_NE(sub, nullptr);
    m_frame->OnInitMenuPopup(sub, 3, FALSE);
    EXPECT_EQ(sub->GetMenuState(kRangeFirst, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(sub->GetMenuState(kRangeFirst + 1, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
}

TEST_F(CommandRoutingTest, RecentFilesReplaceTheirMenuItem)
{
    m_app.LoadStdProfileSettings(4);
    m_app.AddToRecentFileList("/tmp/a.tst");
    m_app.AddToRecentFileList("/tmp/b.tst");
    m_app.AddToRecentFileList("/tmp/a.tst");
    CMenu* file = m_frame->GetMenu()->GetSubMenu(0);
    m_frame->OnInitMenuPopup(file, 0, FALSE);
    CString first, second;
    file->GetMenuString(ID_FILE_MRU_FILE1, first, MF_BYCOMMAND);
    file->GetMenuString(ID_FILE_MRU_FILE1 + 1, second, MF_BYCOMMAND);
    EXPECT_STREQ(first, "&1 /tmp/a.tst");
    EXPECT_STREQ(second, "&2 /tmp/b.tst");
    EXPECT_EQ(file->GetMenuItemCount(), 5u);
}

TEST_F(CommandRoutingTest, ToolBarButtonsFollowUpdateHandlersAtIdle)
{
    vako::ui::RegisterToolBarResource(kTestResource, {{kViewCommand, 0, kUnhandledCommand, kRangeFirst + 1}, 16, 15, {}});
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, {}, 555));
    ASSERT_TRUE(bar.LoadToolBar(kTestResource));
    m_frame->ShowWindow(SW_SHOW);
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.CommandToIndex(kUnhandledCommand), 2);
    m_app.OnIdle(0);
    QList<QAction*> actions = bar.GetToolkitBar()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_FALSE(actions[3]->isEnabled());
    EXPECT_TRUE(bar.DeleteButton(bar.CommandToIndex(kUnhandledCommand)));
    EXPECT_EQ(bar.CommandToIndex(kUnhandledCommand), -1);
    EXPECT_FALSE(bar.DeleteButton(7));
}

TEST_F(CommandRoutingTest, IdleWorkRunsOncePerBurst)
{
    struct CountingApp {
        int idle = 0;
    };
    static int idleCount;
    idleCount = 0;
    class CCountingFrame : public CFrameWnd {
    public:
        void OnIdleUpdateCmdUI() override { ++idleCount; }
    };
    // The application's event loop, driven by hand: a burst of posted
    // calls gives one idle pass.
    CCountingFrame frame;
    frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(frame.LoadFrame(0));
    CWnd* main = m_app.m_pMainWnd;
    m_app.m_pMainWnd = &frame;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
        for (int i = 0; i < 5; ++i)
            frame.PostMessage(WM_COMMAND, kUnhandledCommand, 0);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                      Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    m_app.Run();
    m_app.m_pMainWnd = main;
    EXPECT_GE(idleCount, 1);
    EXPECT_LE(idleCount, 2);
    frame.DestroyWindow();
}

} // namespace

namespace {

class CNotifiedView : public CTestView {
public:
    CNotifiedView()
    {
        MapNotify(32779, 13, [this](NMHDR* header, LRESULT* result) {
            seen = header->code;
            *result = 7;
        });
        MapControl(32779, 1, [this] { selectionChanges++; });
    }
    UINT seen = 0;
    int selectionChanges = 0;
};

TEST(NotificationRouting, BarNotificationsReachTheViewThroughTheFrame)
{
    CTestApp app;
    vako::qt::EnsureWidgetApplication();
    CFrameWnd frame;
    frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(frame.LoadFrame(0));
    CNotifiedView view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &frame, AFX_IDW_PANE_FIRST));
    frame.SetActiveView(&view);
    NMHDR header;
    header.idFrom = 32779;
    header.code = 13;
    EXPECT_EQ(frame.SendMessage(WM_NOTIFY, 32779, reinterpret_cast<LPARAM>(&header)), 7);
    EXPECT_EQ(view.seen, 13u);
    header.code = 1025;  // nobody's
    EXPECT_EQ(frame.SendMessage(WM_NOTIFY, 32779, reinterpret_cast<LPARAM>(&header)), 0);
    frame.SendMessage(WM_COMMAND, MAKELONG(32779, 1), 0);
    EXPECT_EQ(view.selectionChanges, 1);
    frame.SetActiveView(nullptr);
    view.DestroyWindow();
    frame.DestroyWindow();
    vako::ui::ProcessPendingEvents();
}

} // namespace
