// The glyph palettes: their tables, the grid's clicks and hit tests, the
// palette dialog of the kunten settings and the frame's palette bar.
#include "EditorShellFixture.h"

#include "editor/resources/EditorResources.h"
#include "editor/resources/GlyphTables.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CGlyphGridWnd.h"
#include "editor/CTovikView.h"
#include "editor/ui/CGlyphPaletteDlg.h"
#include "model/CEditNode.h"
#include "platform/CodePage.h"
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CTabCtrl.h"

#include <QFont>
#include <QFontMetrics>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Received {
    WCHAR unit;
    std::string face;
    LONG escapement;
    LONG orientation;
};

// A window that records the palette insert messages it receives.
class CRecordingWnd : public CWnd {
public:
    CRecordingWnd()
    {
        MapMessage(WM_PALETTE_CHAR, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
            const auto* face = reinterpret_cast<const LOGFONTA*>(lParam);
            m_received.push_back({WCHAR(wParam), face ? face->lfFaceName : "", face ? face->lfEscapement : -1,
                                  face ? face->lfOrientation : -1});
            return 0;
        });
        MapMessage(WM_PALETTE_CLOSED, [this](WPARAM, LPARAM) -> LRESULT {
            ++m_closeNotes;
            return 0;
        });
    }
    std::vector<Received> m_received;
    int m_closeNotes = 0;
};

class GlyphPalette : public ::testing::Test {
protected:
    GlyphPalette()
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        vako::editor::RegisterEditorResources();
    }

    // A grid of 400 x 320 pixels (cells of 40 x 40) holding the tables.
    void MakeGrid(std::initializer_list<UINT> tables)
    {
        ASSERT_TRUE(m_host.Create(nullptr, "host", WS_VISIBLE, RECT{0, 0, 400, 320}, nullptr, 0));
        ASSERT_TRUE(m_grid.Create(RECT{0, 0, 400, 320}, &m_host));
        for (UINT id : tables)
            m_grid.LoadTable(id);
        m_grid.SetTarget(&m_target);
    }
    void ClickCell(int index)
    {
        m_grid.OnLButtonDown(0, CPoint(40 * (index % 10) + 20, 40 * (index / 10) + 20));
    }

    CWnd m_host;
    CGlyphGridWnd m_grid;
    CRecordingWnd m_target;
};

std::u16string TableText(CGlyphGridWnd& grid, int page)
{
    std::u16string text;
    for (int i = 0; i < grid.GetRecordCount(page); ++i) {
        CGlyphGridWnd::GlyphRecord record = grid.GetRecord(page, i);
        text.append(record.glyphs, size_t(record.glyphCount));
        if (i + 1 < grid.GetRecordCount(page))
            text += u',';
    }
    return text;
}

} // namespace

TEST_F(GlyphPalette, TablesAreTwentyEightByteRecordsAfterTheByteOrderMark)
{
    std::vector<vako::editor::GlyphPage> pages(std::begin(vako::editor::kCharacterPalettePages),
                                               std::end(vako::editor::kCharacterPalettePages));
    pages.insert(pages.end(), std::begin(vako::editor::kExternalPalettePages),
                 std::end(vako::editor::kExternalPalettePages));
    {
        for (const vako::editor::GlyphPage& page : pages) {
            const std::vector<BYTE>* bytes = vako::ui::FindTextResource(page.tableId);
            ASSERT_NE(bytes, nullptr) << page.tableId;
            ASSERT_GE(bytes->size(), 2u);
            EXPECT_EQ((*bytes)[0], 0xFF);
            EXPECT_EQ((*bytes)[1], 0xFE);
            EXPECT_EQ((bytes->size() - 2) % 28, 0u) << page.tableId;
            // Every record ends with CR LF.
            for (size_t at = 2; at + 28 <= bytes->size(); at += 28) {
                EXPECT_EQ((*bytes)[at + 24], '\r');
                EXPECT_EQ((*bytes)[at + 26], '\n');
            }
        }
    }
}

TEST_F(GlyphPalette, CharacterPaletteHoldsTheListedGlyphs)
{
    MakeGrid({422, 423, 416, 424, 426, 425, 420, 421, 414, 415});
    const std::vector<std::pair<int, std::u16string>> expected = {
        {15, u"⇒,⇐,⇔,→,←,↑,↓,↔,⇄,↗,↘,→,←,↑,↓"},
        {8, u"＋,－,×,÷,±,∓,∘,・"},
        {13, u"＝,≒,≠,≠,＜,＞,≦,≧,≡,∽,∝,⊥,//"},
        {12, u"∈,∋,⊂,⊃,⊆,⊇,∉,∌,⊄,⊅,∪,∩"},
        {49, u""},
        {62, u""},
        {9, u"・,‐,：,‥,＝,≡,Ⅲ,／,＼"},
        {10, u"∴,∵,∞,π,⋯,⋮,⋰,⋱,△,∠"},
        {10, u"─,│,┌,┐,┘,└,├,┬,┤,┴"},
        {72, u""},
    };
    ASSERT_EQ(m_grid.GetTableCount(), 10);
    for (int page = 0; page < 10; ++page) {
        EXPECT_EQ(m_grid.GetRecordCount(page), expected[size_t(page)].first) << page;
        if (!expected[size_t(page)].second.empty()) {
            EXPECT_TRUE(TableText(m_grid, page) == expected[size_t(page)].second) << page;
        }
        for (int i = 0; i < m_grid.GetRecordCount(page); ++i)
            EXPECT_EQ(int(m_grid.GetRecord(page, i).active), int(u'1'));
    }
    // Fonts: the external-character arrows, the Times New Roman "//" and
    // the Mincho "・" of the electron page.
    EXPECT_EQ(int(m_grid.GetRecord(0, 10).font), int(u'0'));
    EXPECT_EQ(int(m_grid.GetRecord(0, 11).font), int(u'1'));
    EXPECT_EQ(int(m_grid.GetRecord(2, 12).font), int(u'2'));
    EXPECT_EQ(int(m_grid.GetRecord(6, 0).font), int(u'3'));
    EXPECT_EQ(m_grid.GetRecord(5, 6).glyphCount, 2);
}

TEST_F(GlyphPalette, ExternalPaletteCountsAndItsKanjiAreOutsideTheCodePage)
{
    MakeGrid({430, 411, 412, 413, 417, 457, 418, 419, 427, 428, 429, 410});
    const int sizes[] = {80, 72, 67, 73, 80, 80, 75, 78, 80, 80, 78, 78};
    QFont mincho(QStringLiteral("IPAMincho"));
    QFontMetrics metrics(mincho);
    int total = 0, active = 0, blank = 0, shownGaiji = 0, shownMincho = 0;
    for (int page = 0; page < 12; ++page) {
        EXPECT_EQ(m_grid.GetRecordCount(page), sizes[page]) << page;
        for (int i = 0; i < m_grid.GetRecordCount(page); ++i) {
            CGlyphGridWnd::GlyphRecord record = m_grid.GetRecord(page, i);
            ++total;
            EXPECT_EQ(record.glyphCount, 1);
            const char16_t unit = record.glyphs[0];
            const bool kanji = unit >= 0x4E00 && unit <= 0x9FFF;
            if (record.active == u'1') {
                ++active;
                EXPECT_EQ(int(record.font), int(u'1'));
                if (page == 0 && i < 4) {
                    EXPECT_EQ(int(unit), int(std::u16string(u"レ□■△")[size_t(i)]));
                } else {
                    EXPECT_TRUE(kanji) << page << ":" << i;
                    // Code page 932 cannot hold it; the Mincho draws it.
                    EXPECT_FALSE(IsRepresentableInAnsi(std::u16string(1, unit))) << std::hex << int(unit);
                    EXPECT_TRUE(metrics.inFontUcs4(unit)) << std::hex << int(unit);
                }
            } else if (unit == u'\u3000') {
                ++blank;
                EXPECT_EQ(int(record.font), int(u'0'));
            } else if (record.font == u'1') {
                ++shownGaiji;
            } else {
                EXPECT_EQ(int(record.font), int(u'3'));
                ++shownMincho;
            }
        }
    }
    EXPECT_EQ(total, 921);
    EXPECT_EQ(active, 500);
    EXPECT_EQ(blank, 309);
    EXPECT_EQ(shownGaiji, 109);
    EXPECT_EQ(shownMincho, 3);
}

TEST_F(GlyphPalette, ClickSendsEachGlyphUnitWithItsFace)
{
    MakeGrid({425, 426, 416});
    // "kJ" (record 7 of the units): "k", then "J", both ＭＳ Ｐ明朝.
    m_grid.ShowPage(0);
    ClickCell(6);
    ASSERT_EQ(m_target.m_received.size(), 2u);
    EXPECT_EQ(int(m_target.m_received[0].unit), int(u'k'));
    EXPECT_EQ(int(m_target.m_received[1].unit), int(u'J'));
    for (const Received& received : m_target.m_received) {
        EXPECT_EQ(received.face, "ＭＳ Ｐ明朝");
        EXPECT_EQ(received.escapement, 0);
    }
    // Times New Roman "//" of the relation page.
    m_target.m_received.clear();
    m_grid.ShowPage(2);
    ClickCell(12);
    ASSERT_EQ(m_target.m_received.size(), 2u);
    EXPECT_EQ(m_target.m_received[0].face, "Times New Roman");
    EXPECT_EQ(int(m_target.m_received[1].unit), int(u'/'));
}

TEST_F(GlyphPalette, VerticalGridSendsTheVerticalFaceOnce)
{
    MakeGrid({422});
    m_grid.SetVertical(TRUE);
    ClickCell(11);  // → in the external-character face
    ClickCell(0);   // ⇒ in ＭＳ Ｐ明朝
    ClickCell(0);
    ASSERT_EQ(m_target.m_received.size(), 3u);
    EXPECT_EQ(m_target.m_received[0].face, "@Korvane Gaiji");
    EXPECT_EQ(m_target.m_received[1].face, "@ＭＳ Ｐ明朝");
    // The record is copied afresh for every click: never "@@".
    EXPECT_EQ(m_target.m_received[2].face, "@ＭＳ Ｐ明朝");
    for (const Received& received : m_target.m_received) {
        EXPECT_EQ(received.escapement, 2700);
        EXPECT_EQ(received.orientation, 2700);
    }
}

TEST_F(GlyphPalette, InactiveGlyphsBlanksAndMissesSendNothing)
{
    MakeGrid({430, 416});
    int inactive = -1;
    for (int i = 0; i < m_grid.GetRecordCount(0) && inactive < 0; ++i) {
        if (m_grid.GetRecord(0, i).active == u'0')
            inactive = i;
    }
    ASSERT_GE(inactive, 0);
    ClickCell(inactive);
    ClickCell(79);  // a blank cell
    m_grid.ShowPage(1);
    // The relation page holds 13 records: cells 14 to 80 answer nothing.
    EXPECT_EQ(m_grid.HitTest(POINT{20 + 40 * 2, 20 + 40}, 400, 320), 13);
    EXPECT_EQ(m_grid.HitTest(POINT{20 + 40 * 3, 20 + 40}, 400, 320), -1);
    EXPECT_EQ(m_grid.HitTest(POINT{399, 319}, 400, 320), -1);
    ClickCell(13);
    ClickCell(79);
    EXPECT_TRUE(m_target.m_received.empty());
    // The hover frame follows the records only.
    m_grid.OnMouseMove(0, CPoint(20, 20));
    EXPECT_EQ(m_grid.GetHoverRect().right, 40);
    m_grid.OnMouseMove(0, CPoint(20 + 40 * 5, 20 + 40 * 5));
    EXPECT_EQ(m_grid.GetHoverRect().right, 0);
}

TEST_F(GlyphPalette, UntargetedGridSendsToTheMainWindow)
{
    MakeGrid({423});
    m_grid.SetTarget(nullptr);
    CWinApp app("palette");
    app.m_pMainWnd = &m_target;
    ClickCell(0);
    app.m_pMainWnd = nullptr;
    ASSERT_EQ(m_target.m_received.size(), 1u);
    EXPECT_EQ(int(m_target.m_received[0].unit), int(u'＋'));
}

TEST_F(GlyphPalette, KuntenPaletteDialogIsVerticalExternalAndNotifiesItsOwner)
{
    ASSERT_TRUE(m_target.Create(nullptr, "owner", 0, RECT{0, 0, 10, 10}, nullptr, 0));
    CGlyphPaletteDlg palette;
    ASSERT_TRUE(palette.Create(&m_target, 2));
    EXPECT_EQ(palette.GetWindowText(), CString("外字パレット"));
    CGlyphTabCtrl& tabs = palette.GetTabCtrl();
    ASSERT_EQ(tabs.GetItemCount(), 12);
    EXPECT_EQ(tabs.GetItemText(11), CString("部首画数（８）－②、（９）～"));
    EXPECT_TRUE(tabs.GetGrid().IsVertical());
    // A tab change shows its page.
    tabs.ClickTab(3);
    EXPECT_EQ(tabs.GetGrid().GetPage(), 3);
    // Enter does nothing; Escape asks the owner to hide it.
    palette.SendMessage(WM_COMMAND, IDOK, 0);
    palette.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(palette.GetSafeHwnd() != nullptr);
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(m_target.m_closeNotes, 1);
    // A resize keeps 1/50 of the size around the tab control.
    palette.MoveWindow(0, 0, 500, 400);
    vako::ui::ProcessPendingEvents();
    RECT client{}, tabRect{};
    palette.GetClientRect(&client);
    tabs.GetWindowRect(&tabRect);
    palette.ScreenToClient(&tabRect);
    EXPECT_EQ(tabRect.left, client.right / 50);
    EXPECT_EQ(tabRect.top, client.bottom / 50);
    EXPECT_EQ(client.right - tabRect.right, client.right / 50);
}

namespace editor_test {

TEST_F(EditorShell, PaletteBarIsHiddenAndToggledByItsCommands)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CGlyphPaletteBar& bar = frame->GetPaletteBar();
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetMode(), 0);
    EXPECT_EQ(bar.GetWindowText(), CString("文字パレット"));
    EXPECT_EQ(bar.GetTabCtrl().GetItemCount(), 10);
    EXPECT_FALSE(bar.GetTabCtrl().GetGrid().IsVertical());
    // No menu item reaches it in this edition.
    EXPECT_EQ(frame->GetOwnerDrawMenu().GetMenuState(ID_CHAR_PALETTE, MF_BYCOMMAND), 0xFFFFFFFFu);
    frame->SendMessage(WM_COMMAND, ID_CHAR_PALETTE, 0);
    EXPECT_TRUE(bar.IsWindowVisible());
    frame->SendMessage(WM_COMMAND, ID_GAIJI_PALETTE, 0);
    EXPECT_FALSE(bar.IsWindowVisible());
}

} // namespace editor_test

namespace editor_test {

TEST_F(EditorShell, PaletteBarGlyphsReachTheViewThroughTheFrame)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    CTovikView* view = Document()->GetFirstView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetCaret().GetNode(), nullptr);
    const int steps = Document()->GetUndoHistory().GetCount();
    CGlyphGridWnd& grid = frame->GetPaletteBar().GetTabCtrl().GetGrid();
    EXPECT_EQ(grid.GetTarget(), nullptr);
    RECT client{};
    grid.GetClientRect(&client);
    // The first glyph of the first page, "⇒".
    grid.OnLButtonDown(0, CPoint(client.right / 20, client.bottom / 16));
    EXPECT_EQ(Document()->GetUndoHistory().GetCount(), steps + 1);
    CQVXMLNode* inserted = view->GetCaret().GetNode()->GetPrevSibling();
    ASSERT_NE(inserted, nullptr);
    EXPECT_TRUE(inserted->AsEditNode()->GetText() == CStringW(u"⇒"));
    EXPECT_STREQ(inserted->AsEditNode()->Format().m_logFont.lfFaceName, "ＭＳ Ｐ明朝");
    // The frame hands back the view's answer, 0.
    EXPECT_EQ(frame->SendMessage(WM_PALETTE_CHAR, u'x', 0), 0);
}

} // namespace editor_test
