// The colour-text painter, the tick tree of the table-of-contents list and
// the About box's product line.
#include "WizardFixture.h"

#include "search/wizard/AboutDlg.h"
#include "search/wizard/OutputColorText.h"

namespace {

// Records the runs the painter writes: position, text and colour.
class CRecordingText : public COutputColorText {
public:
    struct Run {
        int x, y;
        std::string text;
        COLORREF color;
    };
    std::vector<Run> runs;

protected:
    void Emit(CDC* dc, int x, int y, const std::string& text) override
    {
        runs.push_back({x, y, text, dc->GetTextColor()});
    }
};

class ColorText : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, 400, 200);
        m_dc.SelectObject(&m_bitmap);
        m_dc.SetTextColor(RGB(1, 2, 3));
    }
    // The painted text with each run's colour number.
    std::string Painted(const std::string& text, int width = 400)
    {
        CRecordingText painter;
        painter.Draw(&m_dc, CString(text), RECT{0, 0, width, 200});
        EXPECT_EQ(m_dc.GetTextColor(), RGB(1, 2, 3));
        std::string out;
        for (const auto& run : painter.runs) {
            int number = 0;
            while (number < 4 && COutputColorText::kColors[number] != run.color)
                ++number;
            out += "[" + std::to_string(number) + "]" + run.text;
        }
        m_runs = painter.runs;
        return out;
    }
    CDC m_dc;
    CBitmap m_bitmap;
    std::vector<CRecordingText::Run> m_runs;
};

TEST_F(ColorText, MarkersSwitchColoursAndAreNotPainted)
{
    struct Case { const char* text; const char* painted; };
    const Case cases[] = {
        {"plain words", "[0]plain[0] words"},
        {"#R red", "[1]r[1]e[1]d"},
        {"#Rx", "[0]#[0]R[0]x"},                  // no blank: painted as it stands
        {"a #G b ##c", "[0]a[0] [2]b[2] [0]c"},  // the blank before a marker is written first
        {"#b blue#", "[3]b[3]l[3]u[3]e[3]#"},      // a final "#" is a character
        {"end#", "[0]e[0]n[0]d[0]#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Painted(c.text), c.painted) << c.text;
    EXPECT_EQ(COutputColorText::StripMarkers("a #R b ##c #Rx"), "a b c #Rx");
}

TEST_F(ColorText, HalfWidthKanaAreSingleBytesAndALastLeadByteStaysInside)
{
    // ｱ is one byte of 0xB1; ア is two bytes; a lone lead byte ends the text.
    EXPECT_EQ(Painted("ｱ#R ｲ"), "[0]ｱ[1]ｲ");
    EXPECT_EQ(Painted("ア#R イ"), "[0]ア[1]イ");
    const std::string lone = std::string("#R a") + char(0x82);
    EXPECT_EQ(Painted(lone), std::string("[1]a[1]") + char(0x82));
}

TEST_F(ColorText, WordsWrapAtBlanksAndLinesBreakAtLineFeeds)
{
    Painted("one two\r\nthree");
    ASSERT_EQ(m_runs.size(), 3u);
    EXPECT_EQ(m_runs[2].x, 0);
    EXPECT_GT(m_runs[2].y, m_runs[0].y);
    // A narrow rectangle: the second word starts a line without its blank.
    Painted("aaaa bbbb", int(m_dc.GetTextExtent(CString("aaaa b")).cx));
    ASSERT_EQ(m_runs.size(), 2u);
    EXPECT_EQ(m_runs[1].text, "bbbb");
    EXPECT_EQ(m_runs[1].x, 0);
    EXPECT_GT(m_runs[1].y, m_runs[0].y);
    // A marker's blank never starts a line.
    Painted("aaaa #R bbbb", int(m_dc.GetTextExtent(CString("aaaa b")).cx));
    ASSERT_FALSE(m_runs.empty());
    EXPECT_EQ(m_runs.back().text, "b");
    EXPECT_EQ(m_runs[1].text, "b");
    EXPECT_EQ(m_runs[1].x, 0);
}

class TickTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        ASSERT_TRUE(m_parent.Create(nullptr, "parent", WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
        ASSERT_TRUE(m_list.Create(LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | WS_VISIBLE,
                                  RECT{0, 0, 280, 280}, &m_parent, 3415));
        vako::ui::CResourceScope scope(ruko::RukoResourceModule());
        ASSERT_TRUE(m_list.LoadCheckBitmaps(ruko::IDB_CHECK_ON, ruko::IDB_CHECK_OFF, ruko::IDB_CHECK_PARTLY));
    }
    void TearDown() override { m_parent.DestroyWindow(); }
    CWnd m_parent;
    CMultiLineList m_list;
};

TEST_F(TickTree, ParentsFollowTheirChildren)
{
    struct Case { std::vector<int> children; int parent; };
    const Case cases[] = {
        {{0, 0, 0}, 0}, {{1, 1}, 1}, {{1, 0}, 2}, {{0, 2}, 2}, {{2, 2}, 2}, {{1, 2}, 2},
    };
    for (const Case& c : cases) {
        m_list.RemoveAll();
        CMultiLineListItem* lesson = m_list.AddItem("Lesson", nullptr, 0, TRUE, TRUE, 0);
        for (int state : c.children)
            m_list.AddItem("p", lesson, state, TRUE, TRUE, 0);
        EXPECT_EQ(lesson->state, c.parent);
    }
    EXPECT_EQ(m_list.AddItem("bad", nullptr, 3, TRUE, TRUE, 0), nullptr);
}

TEST_F(TickTree, TogglingTicksTheEnabledEntriesBelowAndTellsTheOwner)
{
    CMultiLineListItem* lesson = m_list.AddItem("Lesson 1", nullptr, 0, TRUE, TRUE, 0);
    CMultiLineListItem* section = m_list.AddItem("Section", lesson, 0, TRUE, TRUE, 0);
    m_list.AddItem("p1", section, 1, FALSE, TRUE, 0);
    m_list.AddItem("p2", section, 0, FALSE, TRUE, 0);
    CMultiLineListItem* locked = m_list.AddItem("locked", lesson, 0, TRUE, FALSE, 0);
    m_list.AddItem("after", lesson, 0, TRUE, TRUE, 0);
    EXPECT_EQ(lesson->state, 2);
    EXPECT_EQ(m_list.GetItem(2)->text, "p1");
    EXPECT_EQ(m_list.GetItemHeight(2), 0);  // hidden paragraph
    EXPECT_GT(m_list.GetItemHeight(0), 0);
    // A partly ticked entry becomes ticked with its section's paragraphs;
    // the walk of the lesson's children stops at the disabled one.
    m_list.SetCaretIndex(0);
    m_list.ToggleCurrent();
    EXPECT_EQ(lesson->state, 1);
    EXPECT_EQ(m_list.GetItemState(3), 1);
    EXPECT_EQ(locked->state, 0);
    EXPECT_EQ(m_list.GetItemState(5), 0);
    m_list.ToggleCurrent();
    EXPECT_EQ(m_list.GetItemState(2), 0);
    // A disabled entry cannot be toggled.
    m_list.SetCaretIndex(4);
    m_list.ToggleCurrent();
    EXPECT_EQ(locked->state, 0);
    // Rebuilding keeps the entries and their states.
    m_list.SetCaretIndex(1);
    m_list.ToggleCurrent();
    m_list.Rebuild();
    EXPECT_EQ(m_list.GetCount(), 6);
    EXPECT_EQ(m_list.GetItemState(1), 1);
    EXPECT_EQ(m_list.GetItemState(0), 2);
}

TEST(AboutBox, TheProductLineShowsTheVersionOnlyWhenItReads)
{
    struct Case { const char* version; const char* line; };
    const Case cases[] = {
        {"1, 2, 0, 0", "ソルヴァロ  英語   Ver. 1.02"},
        {"1, 10, 0, 0", "ソルヴァロ  英語   Ver. 1.10"},
        {"garbled", "ソルヴァロ  英語"},
        {"", "ソルヴァロ  英語"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAboutDlgBase::MakeProductText("ソルヴァロ", "英語", c.version), c.line) << c.version;
}

} // namespace
