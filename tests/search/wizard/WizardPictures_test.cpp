// The wizard as real windows on the sample bank, for a person to look at:
// with VAKO_SCREEN_OUT naming a folder (under a virtual X display) the run
// goes through the textbook and conditions steps as a user does, opens the
// picker and the About box, closes the wizard and saves a picture of the
// screen at each stop.
#include "WizardFixture.h"

#include "platform/ui/CHoverBitmapButton.h"
#include "platform/ui/ScreenPicture.h"
#include "search/wizard/DlgSelectDaimonAuto.h"
#include "search/wizard/DlgSelectShomonAuto.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace ruko;

class WizardPictures : public WizardRun {
protected:
    void SetUp() override
    {
        const char* out = std::getenv("VAKO_SCREEN_OUT");
        if (!out)
            GTEST_SKIP() << "VAKO_SCREEN_OUT names no folder";
        m_out = out;
        std::filesystem::create_directories(m_out);
        WizardRun::SetUp();
    }
    void Save(const char* name) { SavePaintedScreen(m_out + "/" + name); }
    std::string m_out;
};

TEST_F(WizardPictures, TextbookConditionsPickerAndAbout)
{
    m_dialogs.QueueStep([this](CDialog& shown) {
        auto& main = static_cast<CRukoSDlg&>(shown);
        Save("1-textbook-empty.png");
        PickRow(BookPage(main).GetList(), 0);
        Save("2-textbook-chosen.png");
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        Save("3-conditions.png");
        CDlgSelectJoken& page = ConditionsPage(main);
        TickFirstLesson(page);
        Save("4-conditions-lesson-ticked.png");
        // The picker over the second lesson.
        page.GetContents().SetCurSel(page.GetContents().GetTopItems().size() > 1
                                         ? page.GetContents().GetTopItems()[1]->index
                                         : 0);
        Click(page, IDC_SHOW_CONTENTS);
        Click(page, IDC_RANGE_PAGES);
        vako::ui::TypeDlgItemText(page, IDC_PAGE_FROM, "12");
        vako::ui::TypeDlgItemText(page, IDC_LINE_FROM, "5");
        vako::ui::TypeDlgItemText(page, IDC_PAGE_TO, "14");
        vako::ui::TypeDlgItemText(page, IDC_LINE_TO, "20");
        auto* next = static_cast<CWizardDlgBase*>(main.GetBar(1))->GetButton(1);
        EXPECT_TRUE(next->IsWindowEnabled());
        Save("6-conditions-page-range.png");
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        Save("7-formats.png");
        main.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        main.ResizeWindow(900, 680);
        Save("9-wizard-wider.png");
        Click(*main.GetBar(1), IDC_BOTTOM_CLOSE);
    });
    m_dialogs.QueueStep([this](CDialog& picker) {
        auto& list = static_cast<CDlgSelectJokenSub&>(picker).GetList();
        list.SetCaretIndex(list.GetItemCount() - 1);
        list.ToggleCurrent();
        Save("5-picker.png");
        vako::ui::ClickDlgItem(picker, IDOK);
    });
    m_dialogs.QueueStep([this](CDialog& about) {
        Save("8-about.png");
        about.EndDialog(IDOK);
    });
    EXPECT_EQ(RunSearchProc(nullptr, nullptr, 3), 1);
    EXPECT_EQ(m_dialogs.Shown(), (std::vector<UINT>{IDD_MAIN, IDD_SELECT_JOKEN_SUB, IDD_ABOUT}));
}

TEST_F(WizardPictures, SimpleModeFormatsCountsAndOutput)
{
    m_dialogs.QueueStep([this](CDialog& shown) {
        auto& main = static_cast<CRukoSDlg&>(shown);
        PickRow(BookPage(main).GetList(), 0);
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        TickFirstLesson(ConditionsPage(main));
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        auto& formats = *static_cast<CDlgSelectDaimonAuto*>(main.GetPage(2));
        for (int row = 0; row < 2 && row < formats.GetList()->GetItemCount(); ++row)
            formats.GetList()->SetCheck(row, TRUE);
        Save("10-formats-ticked.png");
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        auto& counts = *static_cast<CDlgSelectShomonAuto*>(main.GetPage(3));
        CEditableListCtrl& table = counts.GetTable();
        for (int row = 0; row < table.GetItemCount(); ++row)
            table.SetItemText(row, 2, table.GetItemText(row, 1));
        counts.UpdateTotal();
        vako::ui::TypeDlgItemText(counts, IDC_PATTERN_COUNT, "2");
        Save("11-counts.png");
        table.BeginEditCell(0, 2);
        Save("12-counts-editing.png");
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        Save("13-output.png");
        Click(*main.GetPage(4), IDC_OUTPUT_HTML);
        Save("14-output-html.png");
        Click(*main.GetBar(1), IDC_BOTTOM_CLOSE);
    });
    EXPECT_EQ(RunSearchProc(nullptr, nullptr, 3), 1);
    // The cell editor left open deletes itself from the event loop.
    vako::ui::ProcessPendingEvents();
}

} // namespace
