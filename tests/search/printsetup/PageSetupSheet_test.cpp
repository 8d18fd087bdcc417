// The page-setup sheet: its pages and controls, what OK and Cancel give
// back to the print-format manager, and typed spacings and margins kept to
// the up-downs' ranges and to a body that fits the paper.
#include "SheetFixture.h"

#include "platform/ui/CComboBox.h"
#include "search/printgen/QvpFormatManager.h"
#include "search/printsetup/CPropSheetPageConfig.h"

using namespace ruko;

namespace {

class PageSetupSheet : public SheetTest {
protected:
    void TearDown() override { QvpFormatManager::Release(); }
};

TEST_F(PageSetupSheet, ShowsItsValuesAndTakesTheUsersChoicesOnOk)
{
    CPropSheetPageConfig sheet(nullptr);
    sheet.SetFormat(2, 0, 1, 4, 2);
    sheet.SetMargins(11, 12, 13, 14);
    sheet.BuildPages();
    m_dialogs.QueueStep([&](CDialog&) {
        EXPECT_EQ(std::string(sheet.m_strCaption), "用紙設定");
        ASSERT_EQ(sheet.GetPageCount(), 2);
        CPropertyPage& paper = ShowPage(sheet, 0);
        EXPECT_EQ(paper.GetTemplateId(), IDD_PAGE_FORMAT);
        EXPECT_EQ(std::string(paper.GetTitle()), "ページ");
        auto* papers = dynamic_cast<CComboBox*>(paper.GetDlgItem(IDC_FORMAT_PAPER));
        ASSERT_NE(papers, nullptr);
        ASSERT_EQ(papers->GetCount(), 3);
        CString name;
        std::string names;
        for (int i = 0; i < 3; ++i) {
            papers->GetLBText(i, name);
            names += std::string(name) + " ";
        }
        EXPECT_EQ(names, "A4 B4 B5 ");
        EXPECT_EQ(papers->GetCurSel(), 2);
        EXPECT_EQ(paper.IsDlgButtonChecked(IDC_FORMAT_PORTRAIT), 1u);
        EXPECT_EQ(paper.IsDlgButtonChecked(IDC_FORMAT_TWO_COLUMNS), 1u);
        EXPECT_EQ(Text(paper, IDC_FORMAT_LINE_SPACING), "4");
        EXPECT_EQ(Text(paper, IDC_FORMAT_LETTER_SPACING), "2");
        EXPECT_EQ(SpinRange(paper, IDC_FORMAT_LINE_SPACING_SPIN), std::make_pair(0, 10));
        EXPECT_EQ(SpinRange(paper, IDC_FORMAT_LETTER_SPACING_SPIN), std::make_pair(0, 10));
        vako::ui::SelectDlgItem(paper, IDC_FORMAT_PAPER, 1);
        vako::ui::ClickDlgItem(paper, IDC_FORMAT_LANDSCAPE);
        vako::ui::ClickDlgItem(paper, IDC_FORMAT_ONE_COLUMN);
        vako::ui::TypeDlgItemText(paper, IDC_FORMAT_LINE_SPACING, "6");
        vako::ui::ClickSpinArrow(paper, IDC_FORMAT_LETTER_SPACING_SPIN, 1);

        CPropertyPage& margins = ShowPage(sheet, 1);
        EXPECT_EQ(std::string(margins.GetTitle()), "余白");
        const UINT spins[] = {IDC_MARGIN_TOP_SPIN, IDC_MARGIN_BOTTOM_SPIN, IDC_MARGIN_LEFT_SPIN, IDC_MARGIN_RIGHT_SPIN};
        for (UINT spin : spins)
            EXPECT_EQ(SpinRange(margins, spin), std::make_pair(0, 100)) << spin;
        EXPECT_EQ(Text(margins, IDC_MARGIN_TOP) + Text(margins, IDC_MARGIN_BOTTOM) + Text(margins, IDC_MARGIN_LEFT) +
                      Text(margins, IDC_MARGIN_RIGHT),
                  "11121314");
        vako::ui::TypeDlgItemText(margins, IDC_MARGIN_TOP, "25");
        vako::ui::TypeDlgItemText(margins, IDC_MARGIN_RIGHT, "30");
        vako::ui::ClickDlgItem(sheet, IDOK);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    int paper = -1, orientation = -1, columns = -1, line = -1, letter = -1;
    sheet.GetFormat(paper, orientation, columns, line, letter);
    EXPECT_EQ(std::vector<int>({paper, orientation, columns, line, letter}), std::vector<int>({1, 1, 0, 6, 3}));
    int top = -1, bottom = -1, left = -1, right = -1;
    sheet.GetMargins(top, bottom, left, right);
    EXPECT_EQ(std::vector<int>({top, bottom, left, right}), std::vector<int>({25, 12, 13, 30}));
}

// Typed texts outside the up-downs' ranges, and margins that leave less
// than the smallest body of the chosen paper (B5 landscape: 182 mm down,
// 257 across), the last case exactly the smallest.
TEST_F(PageSetupSheet, TypedValuesAreKeptToTheRangesAndToABodyOnThePaper)
{
    struct Case {
        const char* line;
        const char* letter;
        const char* top;
        const char* bottom;
        const char* left;
        const char* right;
        std::vector<int> expected;  // line, letter, top, bottom, left, right
    };
    const Case cases[] = {
        {"12", "-3", "500", "0", "10", "10", {10, 0, 100, 0, 10, 10}},
        {"abc", "7pt", "x", "", "15", "20", {0, 7, 0, 0, 15, 20}},
        // 200 mm of margins on 182 mm down: narrowed in proportion to leave
        // 20; across, 257 mm keep 85.
        {"4", "0", "100", "100", "10", "10", {4, 0, 81, 81, 10, 10}},
        {"4", "0", "100", "50", "100", "100", {4, 0, 100, 50, 86, 86}},
        {"4", "0", "90", "72", "100", "72", {4, 0, 90, 72, 100, 72}},
    };
    for (const Case& c : cases) {
        CPropSheetPageConfig sheet(nullptr);
        sheet.SetFormat(2, 1, 0, 4, 0);
        sheet.SetMargins(10, 10, 10, 10);
        sheet.BuildPages();
        m_dialogs.QueueStep([&](CDialog&) {
            CPropertyPage& paper = ShowPage(sheet, 0);
            vako::ui::TypeDlgItemText(paper, IDC_FORMAT_LINE_SPACING, c.line);
            vako::ui::TypeDlgItemText(paper, IDC_FORMAT_LETTER_SPACING, c.letter);
            CPropertyPage& margins = ShowPage(sheet, 1);
            vako::ui::TypeDlgItemText(margins, IDC_MARGIN_TOP, c.top);
            vako::ui::TypeDlgItemText(margins, IDC_MARGIN_BOTTOM, c.bottom);
            vako::ui::TypeDlgItemText(margins, IDC_MARGIN_LEFT, c.left);
            vako::ui::TypeDlgItemText(margins, IDC_MARGIN_RIGHT, c.right);
            vako::ui::ClickDlgItem(sheet, IDOK);
        });
        ASSERT_EQ(sheet.DoModal(), IDOK);
        int paper, orientation, columns, line, letter, top, bottom, left, right;
        sheet.GetFormat(paper, orientation, columns, line, letter);
        sheet.GetMargins(top, bottom, left, right);
        const std::vector<int> got{line, letter, top, bottom, left, right};
        EXPECT_EQ(got, c.expected) << c.line << " " << c.top << " " << c.bottom;
        EXPECT_GE(182 - top - bottom, kMinimumBodyHeight);
        EXPECT_GE(257 - left - right, kMinimumBodyWidth);
    }
}

TEST_F(PageSetupSheet, TheManagerTakesOkAndIgnoresCancel)
{
    QvpFormatManager* manager = QvpFormatManager::GetInstance();
    const PageFormat before = manager->GetPageFormat();
    EXPECT_EQ(before.fieldSequence, -1);
    m_dialogs.QueueStep([](CDialog& shown) {
        auto& sheet = dynamic_cast<CPropSheetPageConfig&>(shown);
        CPropertyPage& paper = ShowPage(sheet, 0);
        vako::ui::SelectDlgItem(paper, IDC_FORMAT_PAPER, 1);
        vako::ui::ClickDlgItem(paper, IDC_FORMAT_LANDSCAPE);
        vako::ui::ClickDlgItem(sheet, IDCANCEL);
    });
    manager->ShowPageSetupSheet(nullptr);
    EXPECT_EQ(manager->GetPageFormat().paperSize, 0);
    EXPECT_EQ(manager->GetPageFormat().fieldSequence, -1);

    m_dialogs.QueueStep([](CDialog& shown) {
        auto& sheet = dynamic_cast<CPropSheetPageConfig&>(shown);
        // The sheet opens on the edit copy.
        CPropertyPage& paper = ShowPage(sheet, 0);
        EXPECT_EQ(Text(paper, IDC_FORMAT_LINE_SPACING), "4");
        vako::ui::SelectDlgItem(paper, IDC_FORMAT_PAPER, 1);
        vako::ui::ClickDlgItem(paper, IDC_FORMAT_LANDSCAPE);
        CPropertyPage& margins = ShowPage(sheet, 1);
        vako::ui::TypeDlgItemText(margins, IDC_MARGIN_LEFT, "20");
        vako::ui::TypeDlgItemText(margins, IDC_MARGIN_BOTTOM, "15");
        vako::ui::ClickDlgItem(sheet, IDOK);
    });
    manager->ShowPageSetupSheet(nullptr);
    const PageFormat& after = manager->GetPageFormat();
    EXPECT_EQ(after.paperSize, 1);
    EXPECT_EQ(after.orientation, 1);
    EXPECT_EQ(after.marginTop, 10);
    EXPECT_EQ(after.marginBottom, 15);
    EXPECT_EQ(after.marginLeft, 20);
    EXPECT_EQ(after.marginRight, 10);
    // Without a previous print, OK puts the flow in question order.
    EXPECT_EQ(after.fieldSequence, 0);
}

} // namespace
