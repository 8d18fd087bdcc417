// The pages of simple mode on the sample bank: the formats with their tick
// boxes, the sub-question counts with the pattern count, and the output
// choices.
#include "WizardFixture.h"

#include "platform/CodePage.h"
#include "platform/VersionInfo.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CEdit.h"
#include "search/WizardDataStorage.h"
#include "search/wizard/DlgSelectDaimonAuto.h"
#include "search/wizard/DlgSelectOutput.h"
#include "search/wizard/DlgSelectShomonAuto.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace simple_mode_pages_tests {

using namespace ruko;
using vako::ui::TypeDlgItemText;

namespace {

CDlgSelectDaimonAuto& FormatPage(CRukoSDlg& main) { return *static_cast<CDlgSelectDaimonAuto*>(main.GetPage(2)); }
CDlgSelectShomonAuto& CountPage(CRukoSDlg& main) { return *static_cast<CDlgSelectShomonAuto*>(main.GetPage(3)); }
CDlgSelectOutput& OutputPage(CRukoSDlg& main) { return *static_cast<CDlgSelectOutput*>(main.GetPage(4)); }

std::string Text(CListCtrl& list, int row, int column) { return std::string(list.GetItemText(row, column)); }

// The user types text into a cell of the count column and presses a key
// that ends the edit (Return keeps it, Esc drops it).
void EditCount(CEditableListCtrl& table, int row, const char* text, int key = Qt::Key_Return)
{
    CEdit* editor = table.BeginEditCell(row, 2);
    ASSERT_NE(editor, nullptr);
    editor->SetWindowText(text);
    const QString keyText = key == Qt::Key_Return ? QString("\r") : QString(QChar(27));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
    QApplication::sendEvent(editor->GetWidget(), &press);
    vako::ui::ProcessPendingEvents();
}

} // namespace

class SimpleModeRun : public WizardRun {
protected:
    void InstallEditorServers();
    void RemoveEditorServers();
    // Book 0 with its first lesson: the way to the formats page.
    static void ReachFormats(CRukoSDlg& main)
    {
        PickRow(BookPage(main).GetList(), 0);
        main.GoToStep(1);
        TickFirstLesson(ConditionsPage(main));
        main.GoToStep(2);
    }
    // Ticks the first rows of the formats list, then goes to the counts.
    static void ReachCounts(CRukoSDlg& main, int formats)
    {
        ReachFormats(main);
        CListCtrl* list = FormatPage(main).GetList();
        for (int row = 0; row < formats && row < list->GetItemCount(); ++row)
            list->SetCheck(row, TRUE);
        main.GoToStep(3);
    }
    void SetUp() override
    {
        WizardRun::SetUp();
        CDlgSelectOutput::ReloadOnNextEntry();
    }
};

TEST_F(SimpleModeRun, TheFormatListTicksOnlyFormatsWithQuestionsAndStoresThemInListOrder)
{
    RunWizard([](CRukoSDlg& main) {
        ReachFormats(main);
        CDlgSelectDaimonAuto& page = FormatPage(main);
        CListCtrl* list = page.GetList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetExtendedStyle() & (LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES),
                  DWORD(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES));
        ASSERT_EQ(list->GetColumnCount(), 2);
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        char heading[32] = {};
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        list->GetColumn(0, &column);
        EXPECT_EQ(std::string(heading), Utf8ToAnsi("問題形式"));
        list->GetColumn(1, &column);
        EXPECT_EQ(std::string(heading), Utf8ToAnsi("該当数"));
        EXPECT_EQ(list->GetColumnWidth(1), 80);
        RECT client{};
        list->GetClientRect(&client);
        EXPECT_EQ(list->GetColumnWidth(0), client.right - 100);
        ASSERT_GE(list->GetItemCount(), 2);
        for (int row = 0; row < list->GetItemCount(); ++row) {
            EXPECT_GT(std::atoi(list->GetItemText(row, 1)), 0) << row;
            EXPECT_FALSE(list->GetCheck(row));
        }
        EXPECT_EQ(page.IsComplete(), 0);

        // A format that reads 0 matching questions cannot stay ticked.
        const std::string count0 = Text(*list, 0, 1);
        list->SetItemText(0, 1, "0");
        list->SetCheck(0, TRUE);
        EXPECT_FALSE(list->GetCheck(0));
        EXPECT_EQ(page.IsComplete(), 0);
        list->SetItemText(0, 1, count0.c_str());

        // Two ticks, the second before the first: stored in list order.
        const int last = list->GetItemCount() - 1;
        list->SetCheck(last, TRUE);
        list->SetCheck(0, TRUE);
        EXPECT_EQ(page.IsComplete(), 1);
        EXPECT_EQ(main.GetReachableStep(), 3);
        const int firstCode = reinterpret_cast<WDS_DATA_SELECTDAIMON*>(list->GetItemData(0))->code;
        const int lastCode = reinterpret_cast<WDS_DATA_SELECTDAIMON*>(list->GetItemData(last))->code;
        main.GoToStep(1);
        auto& selected = static_cast<CWDSSelectDaimon*>(page.GetStorage())->GetSelected();
        ASSERT_EQ(selected.size(), 2u);
        EXPECT_EQ(static_cast<WDS_DATA_SELECTDAIMON*>(selected.front())->code, firstCode);
        EXPECT_EQ(static_cast<WDS_DATA_SELECTDAIMON*>(selected.back())->code, lastCode);
        // Back on the page the same rows are ticked.
        main.GoToStep(2);
        EXPECT_TRUE(list->GetCheck(0));
        EXPECT_TRUE(list->GetCheck(last));
        EXPECT_EQ(page.IsComplete(), 1);
        main.CloseWizard();
    });
}

TEST_F(SimpleModeRun, ConditionsThatMatchNothingLeaveTheFormatPageIncomplete)
{
    RunWizard([](CRukoSDlg& main) {
        ReachFormats(main);
        CListCtrl* list = FormatPage(main).GetList();
        list->SetCheck(0, TRUE);
        ASSERT_EQ(FormatPage(main).IsComplete(), 1);
        main.GoToStep(1);
        CDlgSelectJoken& conditions = ConditionsPage(main);
        Click(conditions, IDC_RANGE_PAGES);
        for (UINT id : {IDC_PAGE_FROM, IDC_PAGE_TO})
            TypeDlgItemText(conditions, id, "900");
        TypeDlgItemText(conditions, IDC_LINE_FROM, "1");
        TypeDlgItemText(conditions, IDC_LINE_TO, "2");
        main.GoToStep(2);
        EXPECT_EQ(list->GetItemCount(), 0);
        EXPECT_EQ(FormatPage(main).IsComplete(), 0);
        EXPECT_EQ(main.GetReachableStep(), 2);
        main.CloseWizard();
    });
}

TEST_F(SimpleModeRun, CountsAreClampedToWhatIsAvailableAndTheTotalDecidesCompleteness)
{
    RunWizard([](CRukoSDlg& main) {
        ReachCounts(main, 2);
        CDlgSelectShomonAuto& page = CountPage(main);
        CEditableListCtrl& table = page.GetTable();
        ASSERT_GE(table.GetItemCount(), 1);
        ASSERT_EQ(table.GetColumnCount(), 3);
        const char* headings[] = {"問題形式", "該当数", "出題数"};
        for (int index = 0; index < 3; ++index) {
            LVCOLUMNA column{};
            char heading[32] = {};
            column.mask = LVCF_TEXT | LVCF_FMT;
            column.pszText = heading;
            column.cchTextMax = sizeof heading;
            table.GetColumn(index, &column);
            EXPECT_EQ(std::string(heading), Utf8ToAnsi(headings[index]));
            EXPECT_EQ(column.fmt & LVCFMT_RIGHT, index == 0 ? 0 : LVCFMT_RIGHT) << index;
        }
        EXPECT_EQ(table.GetColumnWidth(2), 80);
        EXPECT_EQ(table.GetEditColumn(), 2);
        for (int row = 0; row < table.GetItemCount(); ++row)
            EXPECT_EQ(Text(table, row, 2), "0");
        EXPECT_EQ(page.IsComplete(), 0);
        EXPECT_EQ(main.GetReachableStep(), 3);

        const int available = std::atoi(table.GetItemText(0, 1));
        ASSERT_GT(available, 0);
        struct Case { const char* typed; int key; std::string shown; };
        const Case cases[] = {
            {"999", Qt::Key_Return, std::to_string(available)},
            {"abc", Qt::Key_Return, "0"},
            {"-3", Qt::Key_Return, "0"},
            {"1", Qt::Key_Return, "1"},
            {"5", Qt::Key_Escape, "1"},  // a cancelled edit keeps the count
        };
        for (const Case& c : cases) {
            EditCount(table, 0, c.typed, c.key);
            EXPECT_EQ(Text(table, 0, 2), c.shown) << c.typed;
        }
        EXPECT_EQ(page.GetTotal(), 1);
        EXPECT_EQ(std::string(page.GetDlgItem(IDC_SUB_TOTAL)->GetWindowText()), "1");
        EXPECT_EQ(page.IsComplete(), 1);
        EXPECT_GE(main.GetReachableStep(), 4);
        EditCount(table, 0, "0");
        EXPECT_EQ(page.IsComplete(), 0);
        EXPECT_EQ(main.GetReachableStep(), 3);
        main.CloseWizard();
    });
}

TEST_F(SimpleModeRun, PatternCountStaysWithinOneToTen)
{
    RunWizard([](CRukoSDlg& main) {
        ReachCounts(main, 1);
        CDlgSelectShomonAuto& page = CountPage(main);
        EXPECT_EQ(std::string(page.GetDlgItem(IDC_PATTERN_COUNT)->GetWindowText()), "1");
        struct Case { const char* typed; const char* shown; };
        for (const Case& c : {Case{"0", "1"}, Case{"11", "10"}, Case{"10", "10"}, Case{"3", "3"}}) {
            TypeDlgItemText(page, IDC_PATTERN_COUNT, c.typed);
            EXPECT_EQ(std::string(page.GetDlgItem(IDC_PATTERN_COUNT)->GetWindowText()), c.shown) << c.typed;
        }
        EditCount(page.GetTable(), 0, "999");
        const int available = std::atoi(page.GetTable().GetItemText(0, 1));
        main.GoToStep(2);
        auto* storage = static_cast<CWDSSelectShomonAuto*>(page.GetStorage());
        EXPECT_EQ(storage->GetPatternCount(), 3);
        ASSERT_EQ(storage->GetSelected().size(), 1u);
        EXPECT_EQ(static_cast<WDS_DATA_SELECTSHOMONAUTO*>(storage->GetSelected().front())->count, available);
        main.CloseWizard();
    });
}

TEST_F(SimpleModeRun, StoredCountsComeBackClampedToTheNarrowedConditions)
{
    RunWizard([](CRukoSDlg& main) {
        ReachCounts(main, 1);
        CDlgSelectShomonAuto& page = CountPage(main);
        CEditableListCtrl& table = page.GetTable();
        ASSERT_GE(table.GetItemCount(), 1);
        EditCount(table, 0, "1");
        main.GoToStep(2);
        // A count stored above what the conditions now give.
        auto* storage = static_cast<CWDSSelectShomonAuto*>(page.GetStorage());
        ASSERT_EQ(storage->GetSelected().size(), 1u);
        static_cast<WDS_DATA_SELECTSHOMONAUTO*>(storage->GetSelected().front())->count = 5000;
        main.GoToStep(3);
        EXPECT_EQ(Text(table, 0, 2), Text(table, 0, 1));
        EXPECT_EQ(page.GetTotal(), std::atoi(table.GetItemText(0, 1)));
        main.CloseWizard();
    });
}

// The editor program with a version record of a converting version, and
// the machine's record of it as the word processors' server.
void SimpleModeRun::InstallEditorServers()
{
    const std::string editor = m_root + "/editor";
    std::filesystem::create_directories(editor);
    std::ofstream program(editor + "/vako", std::ios::binary);
    program << "\x7f" "ELF program bytes" << '\0' << VAKO_VERSION_RECORD_START
            << "\\StringFileInfo\\041104B0\\FileVersion=2.1.0\n\\VarFileInfo\\Translation=041104B0\n"
            << VAKO_VERSION_RECORD_END;
    program.close();
    std::filesystem::create_directories(m_root + "/etc/Korvane Belstraden");
    std::ofstream(m_root + "/etc/Korvane Belstraden/Vako.conf")
        << "[Servers]\nWord.Application=" << editor << "/vako\nJXW.Application=" << editor << "/vako\n";
}

void SimpleModeRun::RemoveEditorServers() { std::filesystem::remove(m_root + "/etc/Korvane Belstraden/Vako.conf"); }

TEST_F(SimpleModeRun, OutputChoicesFollowTheClicksAndTheStorage)
{
    RunWizard([this](CRukoSDlg& main) {
        ReachCounts(main, 1);
        EditCount(CountPage(main).GetTable(), 0, "1");
        main.GoToStep(4);
        CDlgSelectOutput& page = OutputPage(main);
        auto* storage = static_cast<CWDSSelectOutput*>(page.GetStorage());
        auto checked = [&page](UINT id) { return static_cast<CButton*>(page.GetDlgItem(id))->GetCheck(); };
        auto enabled = [&page](UINT id) { return bool(page.GetDlgItem(id)->IsWindowEnabled()); };
        EXPECT_EQ(page.IsComplete(), 1);
        EXPECT_EQ(checked(IDC_OUTPUT_EDITOR), BST_CHECKED);
        EXPECT_EQ(checked(IDC_KEEP_SEARCH_SCREEN), BST_CHECKED);
        EXPECT_EQ(std::string(page.GetDlgItem(IDC_KEEP_SEARCH_SCREEN)->GetWindowText()), Utf8ToAnsi("検索画面を残す(&R)"));
        // No word processor is registered here.
        EXPECT_FALSE(enabled(IDC_OUTPUT_WORD));
        EXPECT_FALSE(enabled(IDC_OUTPUT_ICHITARO));
        EXPECT_TRUE(enabled(IDC_OUTPUT_HTML));
        // The installation records the editor as the servers' program (the
        // machine's settings) while the wizard runs: the page, shown again,
        // offers both.
        InstallEditorServers();
        main.GoToStep(3);
        main.GoToStep(4);
        EXPECT_TRUE(enabled(IDC_OUTPUT_WORD));
        EXPECT_TRUE(enabled(IDC_OUTPUT_ICHITARO));
        RemoveEditorServers();
        main.GoToStep(3);
        main.GoToStep(4);
        EXPECT_FALSE(enabled(IDC_OUTPUT_WORD));

        Click(page, IDC_OUTPUT_HTML);
        EXPECT_EQ(storage->GetOutputKind(), 1);
        EXPECT_FALSE(enabled(IDC_PAGE_SETUP));
        Click(page, IDC_OUTPUT_EDITOR);
        EXPECT_EQ(storage->GetOutputKind(), 0);
        EXPECT_TRUE(enabled(IDC_PAGE_SETUP));
        Click(page, IDC_KEEP_SEARCH_SCREEN);
        EXPECT_EQ(storage->GetKeepSearchScreen(), 0);
        Click(page, IDC_PAGE_SETUP);  // nothing opens yet
        Click(page, IDC_LAYOUT_SETUP);

        // Leaving and coming back keeps the controls without reading the
        // storage.
        Click(page, IDC_OUTPUT_HTML);
        storage->SetOutputKind(0);
        main.GoToStep(3);
        main.GoToStep(4);
        EXPECT_EQ(checked(IDC_OUTPUT_HTML), BST_CHECKED);

        // A book change clears the storage and the page shows it again.
        main.GoToStep(0);
        m_boxes.QueueAnswer(IDOK);
        PickRow(BookPage(main).GetList(), 1);
        ReachCounts(main, 1);
        EditCount(CountPage(main).GetTable(), 0, "1");
        main.GoToStep(4);
        EXPECT_EQ(checked(IDC_OUTPUT_EDITOR), BST_CHECKED);
        EXPECT_EQ(checked(IDC_OUTPUT_HTML), BST_UNCHECKED);
        EXPECT_EQ(checked(IDC_KEEP_SEARCH_SCREEN), BST_CHECKED);
        // HTML had disabled the page setup; the editor kind shown again
        // offers it again.
        EXPECT_TRUE(enabled(IDC_PAGE_SETUP));
        main.CloseWizard();
    });
}

TEST_F(SimpleModeRun, AReSearchShowsOnlyTheEditorKindWithoutKeepingTheWindow)
{
    vako::ui::CResourceScope scope(ruko::RukoResourceModule());
    CRukoSMain services;
    services.Init();
    m_dialogs.QueueStep([](CDialog& shown) {
        auto& main = static_cast<CRukoSDlg&>(shown);
        // The re-search information restored a Word output.
        auto* storage = static_cast<CWDSSelectOutput*>(main.GetPage(4)->GetStorage());
        storage->SetOutputKind(2);
        storage->SetKeepSearchScreen(1);
        main.GoToStep(4);
        CDlgSelectOutput& page = OutputPage(main);
        auto checked = [&page](UINT id) { return static_cast<CButton*>(page.GetDlgItem(id))->GetCheck(); };
        auto enabled = [&page](UINT id) { return bool(page.GetDlgItem(id)->IsWindowEnabled()); };
        EXPECT_EQ(checked(IDC_OUTPUT_EDITOR), BST_CHECKED);
        EXPECT_EQ(checked(IDC_OUTPUT_WORD), BST_UNCHECKED);
        EXPECT_EQ(checked(IDC_KEEP_SEARCH_SCREEN), BST_UNCHECKED);
        EXPECT_FALSE(enabled(IDC_KEEP_SEARCH_SCREEN));
        EXPECT_TRUE(enabled(IDC_OUTPUT_EDITOR));
        for (UINT id : {IDC_OUTPUT_HTML, IDC_OUTPUT_WORD, IDC_OUTPUT_ICHITARO})
            EXPECT_FALSE(enabled(id)) << id;
        // Shown, not stored.
        EXPECT_EQ(storage->GetOutputKind(), 2);
        // The page-setup button follows the radio clicks only: the editor
        // radio's click disables it in a re-search.
        EXPECT_TRUE(enabled(IDC_PAGE_SETUP));
        Click(page, IDC_OUTPUT_EDITOR);
        EXPECT_FALSE(enabled(IDC_PAGE_SETUP));
        main.SendMessage(WM_CLOSE);
    });
    CResearchDlg dialog;
    dialog.DoModal();
}

TEST_F(SimpleModeRun, ASecondRunShowsItsOwnStorageWithTheUnavailableKindsDisabled)
{
    for (int run = 0; run < 2; ++run) {
        RunWizard([run](CRukoSDlg& main) {
            auto* storage = static_cast<CWDSSelectOutput*>(main.GetPage(4)->GetStorage());
            storage->SetOutputKind(run == 0 ? 0 : 1);
            main.GoToStep(4);
            CDlgSelectOutput& page = OutputPage(main);
            EXPECT_EQ(static_cast<CButton*>(page.GetDlgItem(IDC_OUTPUT_HTML))->GetCheck(),
                      run == 0 ? BST_UNCHECKED : BST_CHECKED)
                << run;
            EXPECT_FALSE(page.GetDlgItem(IDC_OUTPUT_WORD)->IsWindowEnabled()) << run;
            main.CloseWizard();
        });
    }
}

} // namespace simple_mode_pages_tests
