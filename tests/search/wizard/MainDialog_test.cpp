// The main dialog's steps: how far the user may go, the bars' enabling and
// looks, the pages of the two creation modes, the book change, the window's
// size, menu, icon and layout.
#include "WizardFixture.h"

#include "platform/ui/CHoverBitmapButton.h"
#include "platform/ui/CMenu.h"
#include "search/WizardDataStorage.h"
#include "search/wizard/AboutDlg.h"

namespace {

using namespace ruko;

CHoverBitmapButton* NaviButton(CRukoSDlg& main, int step)
{
    return static_cast<CWizardDlgBase*>(main.GetBar(0))->GetButton(step);
}
CHoverBitmapButton* BottomButton(CRukoSDlg& main, int number)
{
    return static_cast<CWizardDlgBase*>(main.GetBar(1))->GetButton(number);
}
std::vector<bool> NaviEnabled(CRukoSDlg& main)
{
    std::vector<bool> enabled;
    for (int step = 0; step < 5; ++step)
        enabled.push_back(NaviButton(main, step)->IsWindowEnabled());
    return enabled;
}

TEST_F(WizardRun, TheStepsOpenAsTheirPagesAreCompleted)
{
    const int result = RunWizard([this](CRukoSDlg& main) {
        // Nothing chosen: only the first step, Next disabled, Back hidden;
        // the current step's button is marked, which disables it.
        EXPECT_EQ(main.GetReachableStep(), 0);
        EXPECT_EQ(NaviEnabled(main), (std::vector<bool>{false, false, false, false, false}));
        EXPECT_FALSE(BottomButton(main, 1)->IsWindowEnabled());
        EXPECT_FALSE(BottomButton(main, 0)->IsWindowVisible());
        EXPECT_TRUE(NaviButton(main, 0)->IsMarked());

        PickRow(BookPage(main).GetList(), 0);
        EXPECT_EQ(main.GetReachableStep(), 1);
        EXPECT_TRUE(BottomButton(main, 1)->IsWindowEnabled());
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        EXPECT_EQ(main.GetCurrentStep(), 1);
        EXPECT_EQ(main.GetCurrentPage(), 1);
        EXPECT_TRUE(BottomButton(main, 0)->IsWindowVisible());
        EXPECT_FALSE(NaviButton(main, 0)->IsMarked());
        EXPECT_TRUE(NaviButton(main, 1)->IsMarked());
        // The conditions page is not complete before a lesson is ticked.
        EXPECT_FALSE(BottomButton(main, 1)->IsWindowEnabled());
        TickFirstLesson(ConditionsPage(main));
        EXPECT_EQ(main.GetReachableStep(), 2);
        EXPECT_EQ(NaviEnabled(main), (std::vector<bool>{true, false, true, false, false}));
        // Next is enabled on steps 0 and 1 only.
        EXPECT_TRUE(BottomButton(main, 1)->IsWindowEnabled());
        Click(*main.GetBar(0), IDC_NAVI_BOOK);
        EXPECT_EQ(main.GetCurrentStep(), 0);
        EXPECT_TRUE(BottomButton(main, 1)->IsWindowEnabled());
        // The chosen book reached the storage when the page was left.
        auto* book = static_cast<CWDSSelectBook*>(main.GetPage(0)->GetStorage());
        EXPECT_EQ(book->GetBook(), int(SHORT(BookPage(main).GetList()->GetItemData(0))));
        Click(*main.GetBar(0), IDC_NAVI_DAIMON);
        EXPECT_EQ(main.GetCurrentStep(), 2);
        EXPECT_FALSE(BottomButton(main, 1)->IsWindowEnabled());
        // Enter and Esc end nothing.
        main.SendMessage(WM_COMMAND, IDOK, 0);
        main.SendMessage(WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(main.IsWindowVisible());
        main.CloseWizard();
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(WizardRun, TheDetailedModeShowsItsOwnPagesForStepsTwoAndThree)
{
    RunWizard([](CRukoSDlg& main) {
        const std::pair<int, int> simple[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
        for (auto [step, page] : simple)
            EXPECT_EQ(main.StepToPage(step), page);
        Click(ConditionsPage(main), IDC_CREATION_DETAILED);
        EXPECT_EQ(main.GetCreationMode(), 1);
        const std::pair<int, int> detailed[] = {{0, 0}, {1, 1}, {2, 5}, {3, 6}, {4, 4}};
        for (auto [step, page] : detailed) {
            EXPECT_EQ(main.StepToPage(step), page);
            EXPECT_EQ(main.PageToStep(page), step);
        }
        main.GoToStep(3);
        EXPECT_EQ(main.GetCurrentPage(), 6);
        EXPECT_EQ(main.GetCurrentStep(), 3);
        Click(ConditionsPage(main), IDC_CREATION_SIMPLE);
        main.GoToStep(2);
        EXPECT_EQ(main.GetCurrentPage(), 2);
        // A mode other than 0 and 1 changes only the stored mode.
        main.SetCreationMode(7);
        EXPECT_EQ(main.GetCreationMode(), 7);
        main.CloseWizard();
    });
}

TEST_F(WizardRun, ABookChangeAfterConditionsAsksAndCancelKeepsEverything)
{
    RunWizard([this](CRukoSDlg& main) {
        CListBox* books = BookPage(main).GetList();
        ASSERT_GE(books->GetCount(), 2);
        PickRow(books, 0);
        main.GoToStep(1);
        TickFirstLesson(ConditionsPage(main));
        main.GoToStep(0);  // leaving the conditions stores them
        auto* conditions = static_cast<CWDSSelectJoken*>(main.GetPage(1)->GetStorage());
        ASSERT_TRUE(conditions->HasSettings());
        EXPECT_FALSE(conditions->GetSelected().empty());

        m_boxes.QueueAnswer(IDCANCEL);
        PickRow(books, 1);
        ASSERT_EQ(MessageTexts().size(), 1u);
        EXPECT_EQ(MessageTexts()[0], "書籍の選択を変更すると，次画面以降の設定が失われます。\n操作を続行しますか？");
        EXPECT_EQ(m_boxes.Shown()[0].type, UINT(MB_OKCANCEL | MB_ICONEXCLAMATION));
        EXPECT_EQ(m_boxes.Shown()[0].caption, "ソルヴァロ");
        EXPECT_EQ(books->GetCurSel(), 0);
        EXPECT_TRUE(conditions->HasSettings());
        EXPECT_EQ(main.GetReachableStep(), 2);

        // Clicking the chosen book asks nothing.
        PickRow(books, 0);
        EXPECT_EQ(MessageTexts().size(), 1u);

        m_boxes.QueueAnswer(IDOK);
        PickRow(books, 1);
        EXPECT_EQ(books->GetCurSel(), 1);
        EXPECT_FALSE(conditions->HasSettings());
        EXPECT_EQ(main.GetPageComplete(1), 0);
        EXPECT_EQ(main.GetPageComplete(4), 1);
        // The new book's contents come with nothing ticked, every target on.
        main.GoToStep(1);
        CDlgSelectJoken& page = ConditionsPage(main);
        EXPECT_FALSE(page.AnyContentsChecked());
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_TARGET_WORD), 1u);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_LEVEL_ADVANCED), 1u);
        main.CloseWizard();
    });
}

class ResearchRun : public WizardRun {
protected:
    int Run(std::function<void(CRukoSDlg&)> step)
    {
        vako::ui::CResourceScope scope(ruko::RukoResourceModule());
        CRukoSMain services;
        services.Init();
        m_dialogs.QueueStep([step](CDialog& shown) { step(static_cast<CRukoSDlg&>(shown)); });
        CResearchDlg dialog;
        return dialog.DoModal();
    }
};

TEST_F(ResearchRun, TheBookCannotChangeTheModeIsDetailedAndClosingGivesTwo)
{
    const int result = Run([this](CRukoSDlg& main) {
        EXPECT_EQ(main.GetWindowText(), "ソルヴァロ - 英語 - [再検索]");
        // The re-searched print's book is the stored one.
        CListBox* books = BookPage(main).GetList();
        static_cast<CWDSSelectBook*>(main.GetPage(0)->GetStorage())->SetBook(int(SHORT(books->GetItemData(0))));
        BookPage(main).LoadFromStorage();
        EXPECT_EQ(books->GetCurSel(), 0);
        PickRow(books, 1);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"再検索時は書籍を変更できません。\n"});
        EXPECT_EQ(m_boxes.Shown()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
        EXPECT_EQ(books->GetCurSel(), 0);
        main.GoToStep(1);
        EXPECT_EQ(main.GetCreationMode(), 1);
        EXPECT_FALSE(ConditionsPage(main).GetDlgItem(IDC_CREATION_SIMPLE)->IsWindowEnabled());
        main.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(result, 2);
}

TEST_F(WizardRun, TheWindowKeepsItsSmallestSizeAndTheBarsFollowItsEdges)
{
    RunWizard([this](CRukoSDlg& main) {
        RECT client;
        main.GetClientRect(&client);
        EXPECT_EQ(client.right, 750);
        EXPECT_EQ(client.bottom, 600);
        main.ResizeWindow(400, 300);
        main.GetClientRect(&client);
        EXPECT_EQ(client.right, 750);
        main.ResizeWindow(900, 700);
        vako::ui::ProcessPendingEvents();
        RECT page, bottom, navi;
        main.GetPage(0)->GetWindowRect(&page);
        main.ScreenToClient(&page);
        EXPECT_EQ(page.left, 180);
        EXPECT_EQ(page.right, 900);
        EXPECT_EQ(page.bottom, 620);
        main.GetBar(1)->GetWindowRect(&bottom);
        main.ScreenToClient(&bottom);
        EXPECT_EQ(bottom.top, 620);
        EXPECT_EQ(bottom.bottom, 700);
        main.GetBar(0)->GetWindowRect(&navi);
        main.ScreenToClient(&navi);
        EXPECT_EQ(navi.right, 180);
        EXPECT_EQ(navi.bottom, 700);
        // Help and Close keep 10 pixels to the right edge; the logo 50
        // pixels above the bottom.
        RECT help, close, logo, barClient, naviClient;
        auto* bar = static_cast<CChildDlgBase*>(main.GetBar(1));
        bar->GetClientRect(&barClient);
        ASSERT_TRUE(bar->GetControlRect(IDC_BOTTOM_HELP, help));
        ASSERT_TRUE(bar->GetControlRect(IDC_BOTTOM_CLOSE, close));
        EXPECT_EQ(help.right, barClient.right - 10);
        EXPECT_EQ(close.right, barClient.right - 10);
        auto* naviBar = static_cast<CWizardDlgBase*>(main.GetBar(0));
        naviBar->GetClientRect(&naviClient);
        ASSERT_TRUE(naviBar->GetControlRect(IDC_NAVI_LOGO, logo));
        EXPECT_EQ(logo.top, naviClient.bottom - 50);
        EXPECT_EQ(logo.left, 30);
        // The navigator's buttons stand at (20, 100 + 66 i).
        for (int i = 0; i < 5; ++i) {
            RECT button;
            ASSERT_TRUE(naviBar->GetControlRect(naviBar->GetButtonId(i), button));
            EXPECT_EQ(button.left, 20);
            EXPECT_EQ(button.top, 100 + 66 * i);
        }
        main.CloseWizard();
    });
}

TEST_F(WizardRun, TheSystemMenuOpensTheAboutBoxAndTheWindowHasTheLibrarysIcon)
{
    // The program's own string 101 stays the program's.
    vako::ui::RegisterStringResource(IDS_ABOUT_MENU, "program");
    m_dialogs.QueueStep([](CDialog& shown) {
        auto& main = static_cast<CRukoSDlg&>(shown);
        CMenu* menu = main.GetSystemMenu(FALSE);
        const UINT count = menu->GetMenuItemCount();
        ASSERT_GE(count, 2u);
        EXPECT_EQ(menu->GetMenuItemID(int(count) - 1), IDM_ABOUTBOX);
        CString text;
        menu->GetMenuString(IDM_ABOUTBOX, text, MF_BYCOMMAND);
        EXPECT_EQ(text, "ﾊﾞｰｼﾞｮﾝ情報(&A)...");
        EXPECT_NE(main.GetIcon(TRUE), nullptr);
        main.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        main.CloseWizard();
    });
    m_dialogs.QueueStep([](CDialog& about) {
        EXPECT_EQ(about.GetTemplateId(), IDD_ABOUT);
        EXPECT_EQ(about.GetWindowText(), "ﾊﾞｰｼﾞｮﾝ情報");
        CString product;
        about.GetDlgItemText(int(IDC_ABOUT_PRODUCT), product);
        EXPECT_EQ(product, "ソルヴァロ  英語   Ver. 2.10");
        auto& link = static_cast<CAboutDlg&>(about).GetLink();
        EXPECT_EQ(link.GetAddress(), "https://www.korvane-belstraden.example/ruko/");
        about.EndDialog(IDOK);
    });
    EXPECT_EQ(RunSearchProc(nullptr, nullptr, 3), 1);
    EXPECT_EQ(m_dialogs.Shown(), (std::vector<UINT>{IDD_MAIN, IDD_ABOUT}));
    EXPECT_EQ(vako::ui::LoadResourceString(IDS_ABOUT_MENU), "program");
}

} // namespace
