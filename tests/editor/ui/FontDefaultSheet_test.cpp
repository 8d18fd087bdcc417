// The font defaults sheet and the size box driven through their controls.
#include "DialogFixture.h"

#include "editor/resources/DialogIds.h"
#include "editor/ui/CFontDefaultSheet.h"
#include "editor/ui/CFontNameCombo.h"
#include "model/CInstalledFontList.h"
#include "platform/RecordingDCBackend.h"
#include "platform/ui/CComboBox.h"

#include <cstring>

using vako::ui::SelectDlgItem;

extern int g_nEdition;

namespace {

class FontSheetTest : public DialogTest {
protected:
    FontSheetTest()
    {
        CClientDC screen(nullptr);
        CInstalledFontList list;
        list.Fill(&screen);
        g_nEdition = 101;
    }

    static LOGFONTA Face(const char* name)
    {
        LOGFONTA font{};
        std::strncpy(font.lfFaceName, name, sizeof(font.lfFaceName) - 1);
        font.lfHeight = -353;
        font.lfItalic = 1;
        return font;
    }

    // Runs the sheet with the step on its text page.
    int RunSheet(CFontDefaultSheet& sheet, std::function<void(CFontDefaultPage&)> step)
    {
        m_dialogs.QueueStep([step](CDialog& shown) {
            auto& running = static_cast<CFontDefaultSheet&>(shown);
            step(running.m_textPage);
            vako::ui::ClickDlgItem(running, IDOK);
        });
        return sheet.DoModal();
    }
};

} // namespace

TEST_F(FontSheetTest, SizesShowAsItemsOrTypedTextAndOneSizeServesAllRows)
{
    ASSERT_GE(GetInstalledFontCount(), 1);
    struct Case {
        int stored;
        const char* shown;
        int selected;  // -1: typed text
        const char* typed;
        int result;
    };
    for (Case c : {Case{370, "10.5", 3, nullptr, 370}, Case{335, "9.5", -1, nullptr, 335},
                   Case{35, "10", 2, nullptr, 353}, Case{370, "10.5", 3, "10.3", -371},
                   Case{370, "10.5", 3, "12", 423}}) {
        CFontDefaultSheet sheet(nullptr, IDS_FONT_DEFAULTS);
        sheet.m_textPage.m_sizes = {c.stored, 999, 999};
        std::string shown;
        int selected = -2;
        int result = RunSheet(sheet, [&](CFontDefaultPage& page) {
            shown = page.GetSizeBox().GetWindowText().str();
            selected = page.GetSizeBox().GetCurSel();
            if (c.typed) {
                page.GetSizeBox().SetCurSel(-1);
                vako::ui::TypeDlgItemText(page, IDC_FONT_SIZE, c.typed);
            }
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(shown, c.shown) << c.stored;
        EXPECT_EQ(selected, c.selected) << c.stored;
        EXPECT_EQ(sheet.m_textPage.m_sizes, (std::array<int, 3>{c.result, c.result, c.result}));
    }
}

TEST_F(FontSheetTest, TheFirstFontKeepsTheFaceAndOthersAreRebuilt)
{
    ASSERT_GE(GetInstalledFontCount(), 2);
    LOGFONTA second{};
    GetInstalledFont(1, &second);
    CFontDefaultSheet sheet(nullptr, IDS_FONT_DEFAULTS);
    sheet.m_textPage.m_fonts = {Face("Not Installed Face"), Face("Not Installed Face"), Face("Not Installed Face")};
    std::vector<int> opened;
    int pages = 0;
    int result = RunSheet(sheet, [&](CFontDefaultPage& page) {
        pages = page.GetSheet()->GetPageCount();
        for (int row = 0; row < 3; ++row)
            opened.push_back(page.GetFontList(row)->GetCurSel());
        SelectDlgItem(page, IDC_FONT_LIST_ROW2, 1);
        page.CheckDlgButton(IDC_ITALIC_ROW1, BST_CHECKED);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(pages, 1);  // no formula page in this edition
    EXPECT_EQ(opened, (std::vector<int>{0, 0, 0}));
    EXPECT_STREQ(sheet.m_textPage.m_fonts[0].lfFaceName, "Not Installed Face");
    EXPECT_EQ(sheet.m_textPage.m_fonts[0].lfHeight, -353);
    const LOGFONTA& rebuilt = sheet.m_textPage.m_fonts[1];
    EXPECT_STREQ(rebuilt.lfFaceName, second.lfFaceName);
    EXPECT_EQ(rebuilt.lfHeight, -371);
    EXPECT_EQ(rebuilt.lfWeight, 400);
    EXPECT_EQ(rebuilt.lfItalic, 0);
    EXPECT_EQ(rebuilt.lfEscapement, 0);
    EXPECT_EQ(sheet.m_textPage.m_italic, (std::array<int, 3>{1, 1, 0}));
}

TEST_F(FontSheetTest, CancelChangesNothing)
{
    CFontDefaultSheet sheet(nullptr, IDS_FONT_DEFAULTS);
    m_dialogs.QueueStep([](CDialog& shown) {
        vako::ui::TypeDlgItemText(static_cast<CFontDefaultSheet&>(shown).m_textPage, IDC_FONT_SIZE, "20");
        vako::ui::ClickDlgItem(shown, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(sheet.m_textPage.m_sizes, (std::array<int, 3>{370, 370, 370}));
}

TEST_F(FontSheetTest, SizeBoxSelectsExactItemsOnly)
{
    CFontDefaultSheet sheet(nullptr, IDS_FONT_DEFAULTS);
    std::vector<int> indices;
    std::string typed;
    int read = 0, readOk = -1;
    RunSheet(sheet, [&](CFontDefaultPage& page) {
        CFontSizeCombo& box = page.GetSizeBox();
        indices.push_back(box.SetSize(371));
        indices.push_back(box.SetSize(370));
        indices.push_back(box.SetSize(335));
        typed = box.GetWindowText().str();
        readOk = box.GetSize(read);
    });
    EXPECT_EQ(indices, (std::vector<int>{3, 3, -1}));
    EXPECT_EQ(typed, "9.5");
    EXPECT_EQ(readOk, 1);  // typed half points read back
    EXPECT_EQ(read, 335);
    CFontSizeCombo unmade;
    int untouched = 7;
    EXPECT_EQ(unmade.SetSize(370), -1);
    EXPECT_EQ(unmade.GetSize(untouched), 0);
    EXPECT_EQ(untouched, 7);
}

TEST(FontNameCombo, FindsGlyphsByFace)
{
    CFontNameCombo combo;
    combo.AddItem("「", "@ＭＳ 明朝");
    combo.AddItem("レ", "@Korvane Gaiji");
    combo.AddItem("レ", "@ＭＳ 明朝");
    CStringW glyphs;
    std::string face;
    ASSERT_TRUE(combo.GetItem(1, glyphs, face));
    EXPECT_EQ(face, "@Korvane Gaiji");
    EXPECT_EQ(combo.FindItem(glyphs, FALSE), 1);
    EXPECT_EQ(combo.FindItem(glyphs, TRUE), 1);
    CStringW bracket("「");
    EXPECT_EQ(combo.FindItem(bracket, TRUE), -1);
    EXPECT_EQ(combo.FindItem(bracket, FALSE), 0);
    EXPECT_FALSE(combo.GetItem(3, glyphs, face));
}

TEST_F(FontSheetTest, GlyphItemsAreMeasuredAndDrawnInTheirVerticalFaces)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "parent", 0, RECT{0, 0, 200, 200}, nullptr, 0));
    CFontNameCombo combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, RECT{0, 0, 80, 120}, &parent, 1296));
    combo.SetGlyphSize(27);
    combo.AddItem("", "@ＭＳ 明朝");
    combo.AddItem("「」", "@ＭＳ 明朝");
    combo.AddItem("「", "@Korvane Gaiji");
    // The first item measured made the selection field 26 pixels high.
    EXPECT_EQ(combo.GetItemHeight(-1), CFontNameCombo::kSelectionHeight);
    EXPECT_EQ(combo.GetItemHeight(2), CFontNameCombo::kItemHeight);
    ASSERT_STRNE(combo.GetGaijiFace().lfFaceName, "");

    struct Case {
        int item;
        UINT state;
        const char* face;  // of every glyph; null: nothing drawn
        size_t glyphs;
    };
    const RECT place{0, 24, 60, 48};
    for (Case c : {Case{1, 0, "@ＭＳ 明朝", 2}, Case{2, ODS_SELECTED, "@Korvane Gaiji", 1},
                   Case{0, ODS_SELECTED | ODS_COMBOBOXEDIT, nullptr, 0}, Case{-1, ODS_COMBOBOXEDIT, nullptr, 0},
                   Case{3, 0, nullptr, 0}}) {
        auto owned = std::make_unique<RecordingDCBackend>();
        RecordingDCBackend* backend = owned.get();
        CDC dc(std::move(owned));
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_COMBOBOX;
        draw.itemID = UINT(c.item);
        draw.itemState = c.state;
        draw.hDC = &dc;
        draw.rcItem = place;
        combo.DrawItem(&draw);
        const std::vector<RecordedDrawCall> fills = backend->CallsOf("FillRect");
        ASSERT_EQ(fills.size(), 1u) << c.item;
        EXPECT_EQ(fills[0].brush.lbColor, c.state & ODS_SELECTED ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
        const std::vector<RecordedDrawCall> texts = backend->CallsOf("TextOut");
        ASSERT_EQ(texts.size(), c.glyphs) << c.item;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_STREQ(texts[i].state.font.lfFaceName, c.face);
            EXPECT_EQ(texts[i].state.font.lfHeight, -27);
            EXPECT_EQ(texts[i].state.font.lfEscapement, 2700);
            EXPECT_EQ(texts[i].points[0].x, place.right - 24);
            EXPECT_EQ(texts[i].points[0].y, place.top + 12 * int(i));
            EXPECT_EQ(texts[i].state.textColor,
                      c.state & ODS_SELECTED ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
        }
    }
    parent.DestroyWindow();
}
