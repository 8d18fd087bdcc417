// What the window layer gives owner-drawn controls: clipped and boxed text,
// focus frames, scroll bars that move only when told, update regions.
#include "platform/RecordingDCBackend.h"
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Cursor.h"

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class LayerDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        LOGFONTA lf{};
        lf.lfHeight = -12;  // 6 pixels a character, 13 high on the recording device
        font.CreateFontIndirect(&lf);
        auto backend = std::make_unique<RecordingDCBackend>();
        recorder = backend.get();
        dc = std::make_unique<CDC>(std::move(backend));
        dc->SelectObject(&font);
    }
    CFont font;
    RecordingDCBackend* recorder = nullptr;
    std::unique_ptr<CDC> dc;
};

TEST_F(LayerDrawing, ExtTextOutFillsAndClipsToItsRectangle)
{
    dc->SetBkColor(RGB(1, 2, 3));
    RECT box{10, 10, 40, 30};
    dc->ExtTextOut(12, 12, ETO_OPAQUE | ETO_CLIPPED, &box, CString("abcdefgh"));
    const auto fills = recorder->CallsOf("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].brush.lbColor, RGB(1, 2, 3));
    const auto texts = recorder->CallsOf("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].state.hasClip);
    EXPECT_EQ(texts[0].state.clip.right, 40);
    // The clip is the call's own: later drawing is not clipped.
    dc->TextOut(0, 0, CString("x"));
    EXPECT_FALSE(recorder->CallsOf("TextOut")[1].state.hasClip);
}

TEST_F(LayerDrawing, ClipRectanglesIntersectUntilDropped)
{
    dc->IntersectClipRect(0, 0, 100, 100);
    EXPECT_EQ(dc->IntersectClipRect(50, 20, 200, 60), SIMPLEREGION);
    RECT box{};
    EXPECT_EQ(dc->GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box.left, 50);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.bottom, 60);
    EXPECT_EQ(dc->IntersectClipRect(300, 300, 400, 400), NULLREGION);
    dc->SelectClipRgn(nullptr);
    dc->TextOut(0, 0, CString("x"));
    EXPECT_FALSE(recorder->CallsOf("TextOut")[0].state.hasClip);
}

TEST_F(LayerDrawing, DrawTextBreaksWordsAndAligns)
{
    RECT box{0, 0, 50, 100};
    const int height = dc->DrawText(CString("aaa bbb ccc"), &box, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    EXPECT_EQ(height, 26);
    const auto texts = recorder->CallsOf("TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"aaa bbb");
    EXPECT_EQ(texts[0].points[0].x, 4);
    EXPECT_EQ(texts[1].text, u"ccc");
    EXPECT_EQ(texts[1].points[0].x, 16);
    EXPECT_EQ(texts[1].points[0].y, 13);

    RECT measure{0, 0, 50, 0};
    dc->DrawText(CString("aaa bbb ccc"), &measure, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(measure.bottom, 26);
    EXPECT_EQ(measure.right, 42);
    EXPECT_EQ(recorder->CallsOf("TextOut").size(), 2u);  // measuring draws nothing

    recorder->ClearCalls();
    RECT line{0, 0, 100, 33};
    dc->DrawText(CString("&File"), &line, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
    ASSERT_EQ(recorder->CallsOf("TextOut").size(), 1u);
    EXPECT_EQ(recorder->CallsOf("TextOut")[0].text, u"File");
    EXPECT_EQ(recorder->CallsOf("TextOut")[0].points[0].x, 100 - 24);
    EXPECT_EQ(recorder->CallsOf("TextOut")[0].points[0].y, 10);
}

TEST_F(LayerDrawing, FocusFrameIsADottedOutline)
{
    RECT box{5, 5, 25, 15};
    dc->DrawFocusRect(&box);
    const auto lines = recorder->CallsOf("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].state.pen.lopnStyle & 0xF, UINT(PS_DOT));
    ASSERT_EQ(lines[0].points.size(), 5u);
    EXPECT_EQ(lines[0].points[2].x, 24);
    EXPECT_EQ(lines[0].points[2].y, 14);
    EXPECT_EQ(lines[0].state.rop2, R2_COPYPEN);
}

// A parent that records its scroll requests and moves its bar like an
// owner does.
class BarOwner : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> requests;
    void OnVScroll(UINT code, UINT position, CScrollBar* bar) override
    {
        requests.emplace_back(code, position);
        if (code == SB_LINEDOWN)
            bar->SetScrollPos(bar->GetScrollPos() + 1);
    }
};

TEST(LayerScrollBar, RequestsReachTheParentAndTheThumbScrollsOnRelease)
{
    vako::qt::EnsureWidgetApplication();
    BarOwner owner;
    ASSERT_TRUE(owner.Create(nullptr, "owner", 0, RECT{0, 0, 100, 200}, nullptr, 0));
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_VERT, RECT{80, 0, 96, 200}, &owner, 7));
    bar.SetScrollRange(0, 50);
    bar.SetScrollPage(10);
    auto* slider = qobject_cast<QScrollBar*>(bar.GetWidget());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->orientation(), Qt::Vertical);

    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);  // the owner ignores pages
    ASSERT_EQ(owner.requests.size(), 2u);
    EXPECT_EQ(owner.requests[0].first, SB_LINEDOWN);
    EXPECT_EQ(owner.requests[1].first, SB_PAGEDOWN);
    EXPECT_EQ(bar.GetScrollPos(), 1);

    owner.requests.clear();
    slider->setSliderDown(true);
    slider->setSliderPosition(30);
    EXPECT_EQ(bar.GetScrollPos(), 1);  // dragging does not scroll
    slider->setSliderDown(false);
    ASSERT_FALSE(owner.requests.empty());
    EXPECT_EQ(owner.requests.front().first, SB_THUMBTRACK);
    bool released = false;
    for (const auto& [code, position] : owner.requests)
        if (code == SB_THUMBPOSITION && position == 30)
            released = true;
    EXPECT_TRUE(released);
    owner.DestroyWindow();
    vako::ui::ProcessPendingEvents();
}

TEST(LayerWindow, UpdateRegionStaysInsideTheWindowAndCursorsFollow)
{
    vako::qt::EnsureWidgetApplication();
    CWnd window;
    ASSERT_TRUE(window.Create(nullptr, "w", 0, RECT{0, 0, 100, 50}, nullptr, 0));
    window.ShowWindow(SW_SHOW);
    vako::ui::ProcessPendingEvents();
    RECT area{90, 40, 150, 80};
    window.InvalidateRect(&area);
    RECT pending{};
    ASSERT_TRUE(window.GetUpdateRect(&pending));
    EXPECT_EQ(pending.right, 100);
    EXPECT_EQ(pending.bottom, 50);
    window.UpdateWindow();
    EXPECT_FALSE(window.GetUpdateRect(&pending));

    EXPECT_EQ(vako::ui::CursorShape(LoadCursor(nullptr, IDC_SIZEWE)), IDC_SIZEWE);
    EXPECT_EQ(LoadCursor(nullptr, 1), nullptr);
    vako::ui::SetWindowCursor(&window, LoadCursor(nullptr, IDC_SIZENS));
    EXPECT_EQ(vako::ui::WindowCursorShape(&window), IDC_SIZENS);
    EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
    window.DestroyWindow();
    vako::ui::ProcessPendingEvents();
}

// Records what the window layer tells it of the pointer and the screen.
class ListeningWindow : public CWnd {
public:
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override
    {
        hits.push_back(window == this && message == WM_MOUSEMOVE ? int(hitTest) : -1);
        return TRUE;
    }
    void OnDisplayChange(UINT, int width, int height) override { screens.emplace_back(width, height); }
    std::vector<int> hits;
    std::vector<std::pair<int, int>> screens;
};

TEST(LayerWindow, PointerMovesAskForTheCursorAndScreenChangesReachTheWindow)
{
    vako::qt::EnsureWidgetApplication();
    ListeningWindow window;
    ASSERT_TRUE(window.Create(nullptr, "w", WS_HSCROLL | WS_VSCROLL, RECT{0, 0, 200, 100}, nullptr, 0));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 1000;
    info.nPage = 100;
    window.SetScrollInfo(SB_HORZ, &info, TRUE);
    window.SetScrollInfo(SB_VERT, &info, TRUE);
    window.ShowWindow(SW_SHOW);
    vako::ui::ProcessPendingEvents();
    RECT client{};
    window.GetClientRect(&client);
    ASSERT_LT(client.right, 200);
    window.hits.clear(); // the pointer may have entered the window as it showed
    for (QPointF at : {QPointF(10, 10), QPointF(199, 99)}) {
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.GetWidget(), &move);
    }
    // The client area, then the corner the two bars leave.
    EXPECT_EQ(window.hits, (std::vector<int>{int(HTCLIENT), int(HTNOWHERE)}));

    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    Q_EMIT screen->geometryChanged(QRect(0, 0, 1600, 1200));
    EXPECT_EQ(window.screens, (std::vector<std::pair<int, int>>{{1600, 1200}}));
    window.DestroyWindow();
    vako::ui::ProcessPendingEvents();
}

} // namespace
