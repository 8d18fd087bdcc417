// Scroll bookkeeping: the vertical position each scroll code gives, the
// wheel and the keys as scroll messages.
#include "WizardFixture.h"

#include "search/wizard/ScrollHelper.h"

namespace {

// A window of 200 x 100 pixels over content 1000 pixels high.
class CScrolledWindow : public CWnd {
public:
    CScrolledWindow() : helper(this, 10, 10) {}
    void OnVScroll(UINT code, UINT position, CScrollBar*) override { helper.OnVScroll(code, position); }
    void OnHScroll(UINT code, UINT position, CScrollBar*) override { horizontal.push_back(code); }
    void OnKeyDown(UINT key, UINT, UINT) override { keys.push_back(key); helper.OnKeyDown(key); }
    ScrollHelper helper;
    std::vector<UINT> horizontal;
    std::vector<UINT> keys;
};

class Scrolling : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        ASSERT_TRUE(m_window.Create(nullptr, "scrolled", WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, RECT{0, 0, 200, 100},
                                    nullptr, 0));
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_POS;
        info.nMin = 0;
        info.nMax = 1000;
        m_window.SetScrollInfo(SB_VERT, &info);
        m_window.SetScrollInfo(SB_HORZ, &info);
        m_window.helper.UpdateScrollBars();
        RECT client;
        m_window.GetClientRect(&client);
        m_height = client.bottom;
    }
    void TearDown() override { m_window.DestroyWindow(); }
    void SetPosition(int position)
    {
        SCROLLINFO info;
        info.fMask = SIF_POS;
        info.nPos = position;
        m_window.SetScrollInfo(SB_VERT, &info);
    }
    int Position() const { return m_window.GetScrollPos(SB_VERT); }

    CScrolledWindow m_window;
    int m_height = 0;
};

TEST_F(Scrolling, EachCodeMovesThePositionWithinTheRangeLessTheLastPage)
{
    const int last = 1000 - m_height;
    struct Case { int from; UINT code; UINT position; int to; BOOL scrolled; };
    const Case cases[] = {
        {100, SB_LINEUP, 0, 90, TRUE},
        {100, SB_LINEDOWN, 0, 110, TRUE},
        {5, SB_LINEUP, 0, 0, TRUE},
        {0, SB_LINEUP, 0, 0, FALSE},
        {100, SB_PAGEDOWN, 0, 100 + m_height, TRUE},
        {300, SB_PAGEUP, 0, 300 - m_height, TRUE},
        {100, SB_THUMBTRACK, 420, 420, TRUE},
        {100, SB_THUMBPOSITION, 5000, last, TRUE},
        {100, SB_TOP, 0, 0, TRUE},
        {100, SB_BOTTOM, 0, last, TRUE},
        {100, SB_ENDSCROLL, 0, 100, FALSE},
        {100, 99, 0, 100, FALSE},
    };
    for (const Case& c : cases) {
        SetPosition(c.from);
        EXPECT_EQ(m_window.helper.OnVScroll(c.code, c.position), c.scrolled) << c.code;
        EXPECT_EQ(Position(), c.to) << c.code;
    }
}

TEST_F(Scrolling, TheWheelAndTheKeysScrollAndOtherKeysAreLeft)
{
    SetPosition(100);
    EXPECT_TRUE(m_window.helper.OnMouseWheel(0, -240, CPoint()));
    EXPECT_EQ(Position(), 160);  // two notches of three lines
    m_window.helper.OnMouseWheel(0, 100, CPoint());  // less than a notch
    EXPECT_EQ(Position(), 160);
    m_window.helper.OnMouseWheel(0, 120 * 20, CPoint());
    EXPECT_EQ(Position(), 0);
    SetPosition(100);
    EXPECT_TRUE(m_window.helper.OnKeyDown(VK_DOWN));
    EXPECT_EQ(Position(), 110);
    EXPECT_TRUE(m_window.helper.OnKeyDown(VK_SPACE));
    EXPECT_EQ(Position(), 120);
    EXPECT_TRUE(m_window.helper.OnKeyDown(VK_RIGHT));
    EXPECT_TRUE(m_window.helper.OnKeyDown(VK_HOME));
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(m_window.horizontal, (std::vector<UINT>{SB_LINERIGHT, SB_THUMBPOSITION}));
    for (UINT key : {VK_PRIOR, VK_NEXT, VK_END, UINT('A')})
        EXPECT_FALSE(m_window.helper.OnKeyDown(key));
    MSG home{&m_window, WM_KEYDOWN, VK_UP, 0};
    EXPECT_TRUE(m_window.helper.PreTranslate(&home));
    EXPECT_EQ(m_window.keys, std::vector<UINT>{VK_UP});
    MSG tab{&m_window, WM_KEYDOWN, VK_TAB, 0};
    EXPECT_FALSE(m_window.helper.PreTranslate(&tab));
}

} // namespace
