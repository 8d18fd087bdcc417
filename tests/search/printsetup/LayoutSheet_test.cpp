// The layout sheet: its pages by output kind, the pattern page's pictures,
// the field-layout page's mode and sliders from the given layouts and what
// OK writes back, and the manager's copies kept on Cancel.
#include "SheetFixture.h"

#include "platform/ui/CComboBox.h"
#include "search/printgen/QvpFormatManager.h"
#include "search/printsetup/CPropSheetFieldConfig.h"

using namespace ruko;

namespace {

class LayoutSheet : public SheetTest {
protected:
    void TearDown() override { QvpFormatManager::Release(); }
};

TEST_F(LayoutSheet, PagesFollowTheOutputKindAndThePatternShowsItsPicture)
{
    for (BOOL showLayout : {TRUE, FALSE}) {
        CPropSheetFieldConfig sheet(nullptr);
        sheet.SetShowLayoutPage(showLayout);
        sheet.SetPattern(0);
        sheet.BuildPages();
        m_dialogs.QueueStep([&](CDialog&) {
            EXPECT_EQ(std::string(sheet.m_strCaption), "レイアウト設定");
            std::string titles;
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                titles += std::string(sheet.GetPage(i)->GetTitle()) + "/";
            EXPECT_EQ(titles, showLayout ? "別紙解答/表示/配置/" : "別紙解答/表示/");
            CPropertyPage& page = ShowPage(sheet, 0);
            EXPECT_EQ(sheet.m_sequencePage.GetShownPicture(), IDB_SETUP_PATTERN_FIRST);
            vako::ui::SelectDlgItem(page, IDC_SEQUENCE_PATTERN, 2);
            EXPECT_EQ(Text(page, IDC_SEQUENCE_PATTERN), "パターン２");
            EXPECT_EQ(sheet.m_sequencePage.GetShownPicture(), 21005u);
            vako::ui::ClickDlgItem(sheet, IDOK);
        });
        ASSERT_EQ(sheet.DoModal(), IDOK);
        int pattern = -1;
        sheet.GetPattern(pattern);
        EXPECT_EQ(pattern, 2);
    }
}

// The mode the page opens in and what OK writes, from the given layouts.
TEST_F(LayoutSheet, TheFieldLayoutPageOpensInTheModeOfTheLayoutsAndOkWritesTheSplits)
{
    struct Case {
        std::vector<MainQuestionLayout> given;
        int mode;
        int singlePosition;
        std::vector<std::pair<BOOL, int>> listRows;  // checked, position
        std::vector<int> splits;                     // after OK
    };
    const Case cases[] = {
        {{{1, -1}, {2, -1}}, 0, 5, {{TRUE, 5}, {TRUE, 5}}, {-1, -1}},
        {{{1, 30}, {2, 30}}, 1, 3, {{TRUE, 3}, {TRUE, 3}}, {30, 30}},
        {{{1, 30}, {2, -1}}, 2, 5, {{TRUE, 3}, {FALSE, 5}}, {30, -1}},
        {{{1, 30}, {2, 70}}, 2, 5, {{TRUE, 3}, {TRUE, 7}}, {30, 70}},
        {{}, 0, 5, {}, {}},
    };
    for (const Case& c : cases) {
        CPropSheetFieldConfig sheet(nullptr);
        std::vector<MainQuestionLayout> layouts = c.given;
        sheet.SetLayouts(layouts.data(), int(layouts.size()));
        sheet.BuildPages();
        m_dialogs.QueueStep([&](CDialog&) {
            auto& page = dynamic_cast<CPropPageFieldLayout&>(ShowPage(sheet, 2));
            EXPECT_EQ(page.GetMode(), c.mode);
            EXPECT_EQ(page.IsDlgButtonChecked(IDC_LAYOUT_NONE + UINT(c.mode)), 1u);
            CWidthSliderContForPack& single = page.SingleSlider();
            EXPECT_EQ(single.Slider().GetPos(), c.singlePosition);
            EXPECT_EQ(std::string(single.Caption().GetWindowText()), "一括設定");
            EXPECT_EQ(single.IsWindowEnabled(), c.mode == 1);
            ASSERT_EQ(page.SliderList().GetCount(), int(c.listRows.size()));
            for (size_t i = 0; i < c.listRows.size(); ++i) {
                CWidthSliderContainer* row = page.SliderList().GetRow(int(i));
                EXPECT_EQ(row->CheckBox().GetCheck() == BST_CHECKED, bool(c.listRows[i].first)) << i;
                EXPECT_EQ(row->Slider().GetPos(), c.listRows[i].second) << i;
                EXPECT_EQ(row->IsWindowEnabled(), c.mode == 2) << i;
            }
            vako::ui::ClickDlgItem(sheet, IDOK);
        });
        ASSERT_EQ(sheet.DoModal(), IDOK);
        sheet.GetLayouts(layouts.data());
        std::vector<int> splits;
        for (const MainQuestionLayout& layout : layouts)
            splits.push_back(layout.split);
        EXPECT_EQ(splits, c.splits) << "mode " << c.mode;
    }
}

TEST_F(LayoutSheet, TheUsersSlidersAndChecksAreWhatOkWrites)
{
    CPropSheetFieldConfig sheet(nullptr);
    std::vector<MainQuestionLayout> layouts{{1, -1}, {2, -1}, {3, -1}};
    sheet.SetLayouts(layouts.data(), 3);
    sheet.BuildPages();
    m_dialogs.QueueStep([&](CDialog&) {
        auto& page = dynamic_cast<CPropPageFieldLayout&>(ShowPage(sheet, 2));
        vako::ui::ClickDlgItem(page, IDC_LAYOUT_EACH);
        EXPECT_EQ(page.GetMode(), 2);
        EXPECT_FALSE(page.SingleSlider().IsWindowEnabled());
        CWidthSliderContainer* first = page.SliderList().GetRow(0);
        ASSERT_TRUE(first->IsWindowEnabled());
        first->Slider().MoveThumb(2);
        // The user unticks the third main question.
        CWidthSliderContainer* third = page.SliderList().GetRow(2);
        third->CheckBox().SetCheck(BST_UNCHECKED);
        third->OnCheckClicked();
        EXPECT_FALSE(third->Slider().IsWindowEnabled());
        EXPECT_TRUE(third->NotSetLabel().IsWindowVisible());
        vako::ui::ClickDlgItem(sheet, IDOK);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    sheet.GetLayouts(layouts.data());
    EXPECT_EQ(layouts[0].split, 20);
    EXPECT_EQ(layouts[1].split, 50);
    EXPECT_EQ(layouts[2].split, -1);

    // One value for all: the single slider.
    CPropSheetFieldConfig again(nullptr);
    again.SetLayouts(layouts.data(), 3);
    again.BuildPages();
    m_dialogs.QueueStep([&](CDialog&) {
        auto& page = dynamic_cast<CPropPageFieldLayout&>(ShowPage(again, 2));
        EXPECT_EQ(page.GetMode(), 2);
        vako::ui::ClickDlgItem(page, IDC_LAYOUT_ALL);
        EXPECT_FALSE(page.SliderList().GetRow(0)->IsWindowEnabled());
        page.SingleSlider().Slider().MoveThumb(8);
        vako::ui::ClickDlgItem(again, IDOK);
    });
    ASSERT_EQ(again.DoModal(), IDOK);
    again.GetLayouts(layouts.data());
    for (const MainQuestionLayout& layout : layouts)
        EXPECT_EQ(layout.split, 80);
}

TEST_F(LayoutSheet, TheManagerKeepsItsRowsOnCancelAndTakesThemOnOk)
{
    QvpFormatManager* manager = QvpFormatManager::GetInstance();
    manager->ViewRows() = {{1, 0, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 0}, {2, 0, 1, 1, 1, 0}};
    manager->MainLayouts() = {{1, -1}, {2, -1}};
    m_dialogs.QueueStep([](CDialog& shown) {
        auto& sheet = dynamic_cast<CPropSheetFieldConfig&>(shown);
        auto& view = dynamic_cast<CPropPageFieldViewPart&>(ShowPage(sheet, 1));
        vako::ui::ClickDlgItem(view, IDC_VIEW_EXPLANATIONS);
        vako::ui::ClickDlgItem(sheet, IDCANCEL);
    });
    manager->ShowLayoutSheet(nullptr, 0);
    EXPECT_EQ(manager->ViewRows()[1].showExplanation, 0);
    EXPECT_EQ(manager->GetPageFormat().fieldSequence, -1);

    m_dialogs.QueueStep([](CDialog& shown) {
        auto& sheet = dynamic_cast<CPropSheetFieldConfig&>(shown);
        // Output to HTML: no field-layout page.
        EXPECT_EQ(sheet.GetPageCount(), 2);
        vako::ui::SelectDlgItem(*sheet.GetPage(0), IDC_SEQUENCE_PATTERN, 3);
        auto& view = dynamic_cast<CPropPageFieldViewPart&>(ShowPage(sheet, 1));
        vako::ui::ClickDlgItem(view, IDC_VIEW_EXPLANATIONS);
        vako::ui::ClickDlgItem(sheet, IDOK);
    });
    manager->ShowLayoutSheet(nullptr, 1);
    const std::vector<PartViewRow>& rows = manager->ViewRows();
    ASSERT_EQ(rows.size(), 3u);
    // Pattern 2: answers and explanations, not on a main row with subs.
    const int expected[3][4] = {{1, 0, 0, 0}, {1, 0, 1, 1}, {1, 0, 1, 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].showQuestion, expected[i][0]) << i;
        EXPECT_EQ(rows[i].showAnswerField, expected[i][1]) << i;
        EXPECT_EQ(rows[i].showAnswer, expected[i][2]) << i;
        EXPECT_EQ(rows[i].showExplanation, expected[i][3]) << i;
    }
    EXPECT_EQ(manager->GetPageFormat().fieldSequence, 3);
    EXPECT_EQ(manager->MainLayouts()[0].split, -1);
}

} // namespace
