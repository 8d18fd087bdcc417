// The preview: the preview library loaded once for all viewers and freed
// with the last, its failures told, the picture of a real print scrolled
// by lines, pages, wheel notches and keys, the no-preview pictures, the
// right-to-left placement kept per viewer, and the preview dialog with its
// smallest size and the placement it keeps between showings.
#include "platform/CDC.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WindowPicture.h"
#include "search/preview/CMDlgPreview.h"
#include "search/preview/PreviewResourceIds.h"
#include "search/wizard/RukoResources.h"

#include "ViewerPixels.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A preview dialog whose library folder the test names.
class TestPreviewDialog : public CMDlgPreview {
public:
    std::string folder;
    CString GetLibraryFolder() override { return folder.c_str(); }
};

} // namespace

class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-preview-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        m_scope = std::make_unique<vako::ui::CResourceScope>(ruko::RukoResourceModule());
        std::filesystem::create_directories(m_root + "/inst");
        std::filesystem::copy_file(VAKO_TOVIKPV_LIBRARY, m_root + "/inst/libTovikPV.so");
        const std::filesystem::path sample(VAKO_SAMPLE_PRINT);
        for (const auto& entry : std::filesystem::directory_iterator(sample.parent_path()))
            if (entry.path().stem().string().rfind(sample.stem().string(), 0) == 0)
                std::filesystem::copy_file(entry.path(), m_root + "/" + entry.path().filename().string());
        m_print = m_root + "/" + sample.filename().string();
        ASSERT_TRUE(m_host.Create(nullptr, "host", WS_VISIBLE, RECT{0, 0, 600, 500}, nullptr, 0));
        m_host.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        m_scope.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // A viewer of the given client size over the library of the test.
    std::unique_ptr<QvpViewer> MakeViewer(int width, int height, UINT id = IDC_PREVIEW_VIEWER)
    {
        auto viewer = std::make_unique<QvpViewer>();
        viewer->SetLibraryFolder((m_root + "/inst").c_str());
        viewer->Create(id, RECT{0, 0, 10, 10}, &m_host);
        // The outer size that gives the wanted client area.
        viewer->MoveWindow(0, 0, width, height);
        RECT client;
        viewer->GetClientRect(&client);
        viewer->MoveWindow(0, 0, 2 * width - int(client.right), 2 * height - int(client.bottom));
        return viewer;
    }
    static void Wheel(QvpViewer& viewer, int delta) { TurnWheel(viewer, delta); }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& request : m_boxes.Shown())
            texts.push_back(request.text);
        return texts;
    }

    std::string m_root;
    std::string m_print;
    std::unique_ptr<vako::ui::CResourceScope> m_scope;
    CWnd m_host;
    vako::ui::CScriptedMessageBox m_boxes;
    vako::ui::CScriptedDialogs m_dialogs;
};

TEST_F(Preview, TwoViewersShareOneLoadOfTheLibrary)
{
    ASSERT_FALSE(QvpViewer::IsLibraryLoaded());
    auto first = MakeViewer(100, 100);
    auto second = MakeViewer(100, 100, 253);
    EXPECT_EQ(QvpViewer::GetLibraryUseCount(), 2);
    EXPECT_TRUE(QvpViewer::IsLibraryLoaded());
    first->DestroyWindow();
    EXPECT_EQ(QvpViewer::GetLibraryUseCount(), 1);
    EXPECT_TRUE(QvpViewer::IsLibraryLoaded());
    second.reset();
    EXPECT_EQ(QvpViewer::GetLibraryUseCount(), 0);
    EXPECT_FALSE(QvpViewer::IsLibraryLoaded());
    first.reset();
    EXPECT_EQ(QvpViewer::GetLibraryUseCount(), 0);
}

TEST_F(Preview, AMissingLibraryOrEntryIsReportedAndLeavesNothingLoaded)
{
    // An empty folder, a missing file, a library without the entry.
    std::filesystem::create_directories(m_root + "/other");
    std::filesystem::copy_file(VAKO_RUKO_LIBRARY, m_root + "/other/libTovikPV.so");
    struct Case {
        std::string folder;
        bool loadErrorBox;
    };
    for (const Case& c : {Case{"", true}, Case{m_root + "/nowhere", true}, Case{m_root + "/other", false}}) {
        m_boxes.Clear();
        QvpViewer viewer;
        viewer.SetLibraryFolder(c.folder.c_str());
        int code = -1;
        try {
            viewer.Create(IDC_PREVIEW_VIEWER, RECT{0, 0, 10, 10}, &m_host);
        } catch (const QvpViewerException& failure) {
            code = failure.GetCode();
            failure.ReportError();
        }
        EXPECT_EQ(code, 0) << c.folder;
        EXPECT_FALSE(viewer.GetSafeHwnd());
        EXPECT_EQ(QvpViewer::GetLibraryUseCount(), 0);
        EXPECT_FALSE(QvpViewer::IsLibraryLoaded());
        ASSERT_EQ(m_boxes.Shown().size(), c.loadErrorBox ? 2u : 1u) << c.folder;
        EXPECT_EQ(m_boxes.Shown().front().caption, c.loadErrorBox ? "Error" : "");
        EXPECT_EQ(m_boxes.Shown().back().text, "TovikPV.dll の読込に失敗しました。");
    }
}

TEST_F(Preview, ThePictureOfAPrintScrollsByLinesPagesNotchesAndKeys)
{
    auto viewer = MakeViewer(200, 100);
    viewer->ShowFile(m_print.c_str());
    ASSERT_TRUE(viewer->HasPicture());
    // Pages of A4 at 96 dots per inch, one below the other.
    EXPECT_GT(viewer->GetPictureWidth(), 790);
    EXPECT_GT(viewer->GetPictureHeight(), 1100);
    // The bars took their room from the client area.
    RECT client;
    viewer->GetClientRect(&client);
    const int page = int(client.bottom);
    const int last = viewer->GetPictureHeight() - page;
    struct Case {
        int from;
        UINT message;
        int argument;
        int to;
    };
    const Case cases[] = {
        {100, WM_VSCROLL, SB_LINEDOWN, 120},
        {100, WM_VSCROLL, SB_LINEUP, 80},
        {10, WM_VSCROLL, SB_LINEUP, 0},
        {100, WM_VSCROLL, SB_PAGEDOWN, 100 + page},
        {100, WM_VSCROLL, SB_BOTTOM, last},
        {100, WM_VSCROLL, SB_ENDSCROLL, 100},
        {100, WM_MOUSEWHEEL, -120, 160},
        {100, WM_MOUSEWHEEL, -240, 220},
        {100, WM_MOUSEWHEEL, 120, 40},
        // Toward the top near the top stops at the top.
        {30, WM_MOUSEWHEEL, 120, 0},
        {100, WM_KEYDOWN, VK_DOWN, 120},
        {100, WM_KEYDOWN, VK_UP, 80},
        {100, WM_KEYDOWN, VK_SPACE, 120},
        {100, WM_KEYDOWN, VK_HOME, 0},
    };
    for (const Case& c : cases) {
        viewer->SendMessage(WM_VSCROLL, MAKELONG(SB_THUMBPOSITION, WORD(c.from)), 0);
        ASSERT_EQ(viewer->GetScrollY(), c.from);
        if (c.message == WM_MOUSEWHEEL)
            Wheel(*viewer, c.argument);
        else if (c.message == WM_KEYDOWN)
            viewer->SendMessage(WM_KEYDOWN, WPARAM(c.argument), 0);
        else
            viewer->SendMessage(c.message, MAKELONG(WORD(c.argument), 0), 0);
        EXPECT_EQ(viewer->GetScrollY(), c.to) << c.message << " " << c.argument;
        EXPECT_EQ(viewer->GetScrollPos(SB_VERT), c.to);
    }
    // A thumb past the end stops at the end.
    viewer->SendMessage(WM_VSCROLL, MAKELONG(SB_THUMBTRACK, 60000), 0);
    EXPECT_EQ(viewer->GetScrollY(), last);
    // Small wheel steps add up to a notch.
    viewer->SendMessage(WM_VSCROLL, MAKELONG(SB_TOP, 0), 0);
    for (int step = 0; step < 2; ++step)
        Wheel(*viewer, -40);
    EXPECT_EQ(viewer->GetScrollY(), 0);
    Wheel(*viewer, -40);
    EXPECT_EQ(viewer->GetScrollY(), 60);
    // Sideways by keys and by the bar.
    viewer->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(viewer->GetScrollX(), 20);
    viewer->SendMessage(WM_HSCROLL, MAKELONG(SB_PAGERIGHT, 0), 0);
    EXPECT_EQ(viewer->GetScrollX(), 20 + int(client.right));
    viewer->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(viewer->GetScrollX(), 0);
    EXPECT_EQ(viewer->GetScrollY(), 0);

    // What the viewer paints is the picture from the scroll position: the
    // grey margin at the top left, then the white paper.
    PaintAndRead(200, 100, [&](CDC* dc) { viewer->Draw(dc); }, [](const auto& pixel) {
        EXPECT_EQ(pixel(2, 2), 0x808080u);
        EXPECT_EQ(pixel(100, 50), 0xFFFFFFu);
    });
}

TEST_F(Preview, NoPicturesAndPlaceholdersFollowTheWritingDirection)
{
    auto viewer = MakeViewer(200, 400);
    // An empty path shows nothing and says nothing.
    viewer->ShowFile("");
    EXPECT_FALSE(viewer->HasPicture());
    EXPECT_EQ(viewer->GetPictureWidth(), 0);
    viewer->ShowPlaceholder();
    EXPECT_TRUE(viewer->IsShowingPlaceholder());
    EXPECT_EQ(viewer->GetPictureWidth(), 300);
    EXPECT_EQ(viewer->GetPictureHeight(), 50);
    viewer->SetRightToLeft(TRUE);
    viewer->ShowPlaceholder();
    EXPECT_EQ(viewer->GetPictureWidth(), 50);
    EXPECT_EQ(viewer->GetPictureHeight(), 300);
    // Narrower than the window: against the right edge, and no scrolling.
    EXPECT_EQ(viewer->GetScrollX(), 0);
    viewer->SendMessage(WM_HSCROLL, MAKELONG(SB_LINERIGHT, 0), 0);
    viewer->SendMessage(WM_VSCROLL, MAKELONG(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(viewer->GetScrollX(), 0);
    EXPECT_EQ(viewer->GetScrollY(), 0);
    PaintAndRead(200, 400, [&](CDC* dc) { viewer->Draw(dc); }, [](const auto& pixel) {
        EXPECT_EQ(pixel(10, 100), 0xFFFFFFu);
        EXPECT_EQ(pixel(160, 6), 0xF0F0F0u);
    });
    EXPECT_TRUE(MessageTexts().empty());

    // A file that is no print: the picture could not be made.
    const std::string broken = m_root + "/broken.qvp";
    std::ofstream(broken) << "not a print";
    int code = -1;
    try {
        viewer->ShowFile(broken.c_str());
    } catch (const QvpViewerException& failure) {
        code = failure.GetCode();
        EXPECT_STREQ(failure.GetMessage(), "プレビューイメージの作成に失敗しました。");
    }
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(viewer->HasPicture());
}

TEST_F(Preview, EachRightToLeftViewerKeepsItsOwnPreviousSize)
{
    // Two right-to-left viewers over pictures wider than themselves start
    // at the right end; narrowing one keeps its picture's right edge in
    // place, measured against its own previous width, not the other's.
    auto narrow = MakeViewer(100, 100);
    auto wide = MakeViewer(150, 100, 253);
    for (QvpViewer* viewer : {narrow.get(), wide.get()}) {
        viewer->SetRightToLeft(FALSE);
        viewer->ShowPlaceholder(); // 300 x 50
        viewer->SetRightToLeft(TRUE);
        viewer->ResetScroll();
    }
    EXPECT_EQ(narrow->GetScrollX(), 200);
    EXPECT_EQ(wide->GetScrollX(), 150);
    RECT client;
    narrow->MoveWindow(0, 0, 90, 100);
    vako::ui::ProcessPendingEvents();
    narrow->GetClientRect(&client);
    const int narrowed = 100 - int(client.right);
    EXPECT_EQ(narrow->GetScrollX(), 200 + narrowed);
    wide->GetClientRect(&client);
    RECT outer;
    wide->GetWindowRect(&outer);
    wide->MoveWindow(0, 0, int(outer.right - outer.left) - 10, int(outer.bottom - outer.top));
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(wide->GetScrollX(), 160);
}

TEST_F(Preview, TheDialogShowsThePrintKeepsItsSmallestSizeAndItsPlacement)
{
    TestPreviewDialog dialog;
    dialog.folder = m_root + "/inst";
    dialog.CreateStorage();
    ASSERT_NE(dialog.GetStorage(), nullptr);
    dialog.SetPrintPath(m_print.c_str());
    dialog.SetContentText("第1問");
    RECT closedAt{};
    m_dialogs.QueueStep([&](CDialog& shown) {
        auto& preview = static_cast<TestPreviewDialog&>(shown);
        EXPECT_EQ(preview.GetWindowText().str(), "内容表示");
        EXPECT_EQ(preview.GetDlgItem(IDC_PREVIEW_CONTENT)->GetWindowText().str(), "第1問");
        ASSERT_TRUE(preview.GetViewer().HasPicture());
        preview.ResizeWindow(100, 100);
        RECT window;
        preview.GetWindowRect(&window);
        EXPECT_GE(window.right - window.left, 320);
        EXPECT_GE(window.bottom - window.top, 240);
        preview.ResizeWindow(640, 560);
        vako::ui::ProcessPendingEvents();
        // The viewer fills the frame's corner to 30 from the right and 50
        // from the bottom; the close button sits 30 from the right, 40 up.
        RECT client, viewer, close;
        preview.GetClientRect(&client);
        preview.GetViewer().GetWindowRect(&viewer);
        preview.ScreenToClient(&viewer);
        EXPECT_EQ(viewer.right, client.right - 30);
        EXPECT_EQ(viewer.bottom, client.bottom - 50);
        preview.GetDlgItem(IDOK)->GetWindowRect(&close);
        preview.ScreenToClient(&close);
        EXPECT_EQ(close.right, client.right - 30);
        EXPECT_EQ(close.top, client.bottom - 40);
        std::filesystem::create_directories(VAKO_SCREEN_OUTPUT);
        vako::ui::SaveWindowPicture(&preview, VAKO_SCREEN_OUTPUT "/preview-dialog.png");
        preview.GetWindowRect(&closedAt);
        vako::ui::ClickDlgItem(preview, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(QvpViewer::GetLibraryUseCount(), 1);
    RECT saved{};
    ASSERT_TRUE(dialog.GetSavedPlacement(saved));

    // The second showing comes back where the first was closed, and an
    // empty path shows nothing and reports nothing.
    dialog.SetPrintPath("");
    m_dialogs.QueueStep([&](CDialog& shown) {
        RECT window;
        shown.GetWindowRect(&window);
        EXPECT_EQ(window.right - window.left, closedAt.right - closedAt.left);
        EXPECT_EQ(window.bottom - window.top, closedAt.bottom - closedAt.top);
        EXPECT_FALSE(static_cast<TestPreviewDialog&>(shown).GetViewer().HasPicture());
        shown.OnCancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(Preview, AVerticalPrintReadsFromTheTopRight)
{
    const std::filesystem::path vertical = std::filesystem::path(VAKO_SAMPLE_PRINT).parent_path() / "vertical.qvp";
    auto viewer = MakeViewer(1500, 1100);
    viewer->ShowFile(vertical.string().c_str());
    ASSERT_TRUE(viewer->HasPicture());
    // One landscape page whose lines run down from its right edge.
    EXPECT_GT(viewer->GetPictureWidth(), viewer->GetPictureHeight());
    const int width = viewer->GetPictureWidth();
    const int height = viewer->GetPictureHeight();
    PaintAndRead(width, height, [&](CDC* dc) { viewer->Draw(dc); }, [&](const auto& pixel) {
        // The worksheet fills the page from the right: its ink starts near
        // the right edge at the top, and more of it stands in the right half.
        int right = 0, top = height, dark = 0, darkOnTheRight = 0;
        for (int y = 10; y < height - 10; ++y) {
            for (int x = 10; x < width - 10; ++x) {
                if ((pixel(x, y) & 0xFF) < 100) {
                    right = std::max(right, x);
                    top = std::min(top, y);
                    ++dark;
                    darkOnTheRight += x >= width / 2;
                }
            }
        }
        EXPECT_GT(dark, 50);
        EXPECT_GT(right, width * 3 / 4);
        EXPECT_LT(top, height / 4);
        EXPECT_GT(darkOnTheRight * 2, dark);
    });
}
