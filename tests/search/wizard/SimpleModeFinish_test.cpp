// The finish of simple mode on the sample bank: one print per pattern,
// each handed to the editor program of the settings (a stand-in script
// that records its arguments and keeps a copy of the print), and what the
// user is told when the editor fails.
#include "WizardFixture.h"

#include "search/SearchInfo.h"
#include "search/SearchProcBlocks.h"
#include "search/WizardDataStorage.h"
#include "search/wizard/DlgSelectDaimonAuto.h"
#include "search/wizard/DlgSelectShomonAuto.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace ruko;

namespace {

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

class SimpleModeFinish : public WizardRun {
protected:
    // The editor stand-in: logs "-k1 <print>" and copies the print; ends
    // with the given status.
    void InstallEditor(int status)
    {
        std::filesystem::create_directories(m_root + "/editor");
        std::filesystem::create_directories(m_root + "/opened");
        const std::string path = m_root + "/editor/vako";
        std::ofstream(path) << "#!/bin/sh\nprintf '%s %s\\n' \"$1\" \"$2\" >> \"" << m_root
                            << "/editor.log\"\ncp \"$2\" \"" << m_root << "/opened/\"\nexit " << status << "\n";
        chmod(path.c_str(), 0700);
    }
    // Two formats, every count at what is available, the given patterns;
    // then the output step and its finish.
    static void ChooseAndFinish(CRukoSDlg& main, int patterns, bool allAvailable, bool keepOpen = true)
    {
        ReachSimpleOutputStep(main, allAvailable ? nullptr : "1", patterns);
        if (!keepOpen)
            Click(*main.GetPage(4), IDC_KEEP_SEARCH_SCREEN);
        main.GoToStep(5);
    }
};

TEST_F(SimpleModeFinish, EachPatternOpensItsOwnPrintInTheEditor)
{
    InstallEditor(0);
    RunWizard([](CRukoSDlg& main) {
        ChooseAndFinish(main, 2, false);
        // The keep-open choice is on by default: the wizard stays.
        EXPECT_TRUE(main.IsWindowVisible());
        main.CloseWizard();
    });
    EXPECT_TRUE(MessageTexts().empty());
    const std::vector<std::string> log = Lines(m_root + "/editor.log");
    ASSERT_EQ(log.size(), 2u);
    for (const std::string& line : log)
        EXPECT_EQ(line.rfind("-k1 /", 0), 0u) << line;
    EXPECT_NE(log[0], log[1]);
    int prints = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_root + "/opened")) {
        EXPECT_GT(std::filesystem::file_size(entry.path()), 0u);
        ++prints;
    }
    EXPECT_EQ(prints, 2);
}

TEST_F(SimpleModeFinish, AnEditorThatFailsAtOnceIsReportedAndItsPrintIsDeleted)
{
    InstallEditor(3);
    RunWizard([](CRukoSDlg& main) {
        ChooseAndFinish(main, 2, false);
        main.CloseWizard();
    });
    // The first failure stops the output.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"問題作成エディタの起動に失敗しました。"});
    const std::vector<std::string> log = Lines(m_root + "/editor.log");
    ASSERT_EQ(log.size(), 1u);
    const std::string print = log[0].substr(4);
    EXPECT_FALSE(std::filesystem::exists(print)) << print;
}

TEST_F(SimpleModeFinish, WithoutKeepingTheSearchWindowTheWizardClosesAfterTheLastPattern)
{
    InstallEditor(0);
    bool closedByFinish = false;
    const int result = RunWizard([&closedByFinish](CRukoSDlg& main) {
        ChooseAndFinish(main, 3, true, false);
        closedByFinish = !main.IsWindowVisible();
        if (!closedByFinish)
            main.CloseWizard();
    });
    EXPECT_TRUE(closedByFinish);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Lines(m_root + "/editor.log").size(), 3u);
}

TEST_F(SimpleModeFinish, AReSearchHandsItsPrintBackToTheCallerWhateverKindWasStored)
{
    InstallEditor(0);
    SEARCH_PROC_INPUT20 input{"caller", "", "", nullptr};
    SEARCH_PROC_OUTPUT output{nullptr, nullptr};
    SearchInfoWrapper::GetInstance()->Init(&input, &output, 3);
    vako::ui::CResourceScope scope(ruko::RukoResourceModule());
    CRukoSMain services;
    services.Init();
    bool closedByFinish = false;
    m_dialogs.QueueStep([&closedByFinish](CDialog& shown) {
        auto& main = static_cast<CRukoSDlg&>(shown);
        // The stored kind was Word, the window was to stay.
        auto* storage = static_cast<CWDSSelectOutput*>(main.GetPage(4)->GetStorage());
        storage->SetOutputKind(2);
        storage->SetKeepSearchScreen(1);
        // The re-searched print's book is the stored one.
        CListBox* books = BookPage(main).GetList();
        static_cast<CWDSSelectBook*>(main.GetPage(0)->GetStorage())->SetBook(int(SHORT(books->GetItemData(0))));
        BookPage(main).LoadFromStorage();
        main.GoToStep(1);
        TickFirstLesson(ConditionsPage(main));
        main.SetCreationMode(0);
        main.GoToStep(2);
        static_cast<CDlgSelectDaimonAuto*>(main.GetPage(2))->GetList()->SetCheck(0, TRUE);
        main.GoToStep(3);
        auto& counts = *static_cast<CDlgSelectShomonAuto*>(main.GetPage(3));
        counts.GetTable().SetItemText(0, 2, "1");
        counts.UpdateTotal();
        main.GoToStep(4);
        main.GoToStep(5);
        closedByFinish = !main.IsWindowVisible();
        if (!closedByFinish)
            main.CloseWizard();
    });
    CResearchDlg dialog;
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(closedByFinish);
    for (const std::string& text : MessageTexts())
        ADD_FAILURE() << text;
    EXPECT_FALSE(std::filesystem::exists(m_root + "/editor.log"));
    ASSERT_NE(output.resultPath, nullptr);
    EXPECT_TRUE(std::filesystem::exists(output.resultPath)) << output.resultPath;
    free(output.resultPath);
    SearchInfoWrapper::Release();
}

// A bank of one book and one lesson where every format has two dozen or more
// questions drawn from the forty words of the bank: asking for all of a
// format's questions in one print needs more distinct words than it has.
class SimpleModeFinishOnCrowdedBank : public SimpleModeFinish {
protected:
    void SetUp() override
    {
        SimpleModeFinish::SetUp();
        BankOptions options;
        options.books = 1;
        options.lessons = 1;
        options.questionsPerBook = 24 * 30;
        options.withDisc = false;
        std::string error;
        ASSERT_TRUE(BuildSampleBank(m_root + "/crowded", options, error)) << error;
        WriteMachineSettings("InstPath=" + m_root + "/inst/\nEditPath=" + m_root + "/editor\nMdbPath=" + m_root +
                             "/crowded\n");
    }
    // Files left in the temporary folder, where prints and their side
    // files are written.
    std::vector<std::string> LeftOverFiles() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root + "/tmp")) {
            if (entry.is_regular_file())
                files.push_back(entry.path().string());
        }
        return files;
    }
};

TEST_F(SimpleModeFinishOnCrowdedBank, TooFewDistinctWordsStopTheOutputBeforeAnyPrint)
{
    InstallEditor(0);
    int requested = 0, available = 0;
    RunWizard([&](CRukoSDlg& main) {
        PickRow(BookPage(main).GetList(), 0);
        main.GoToStep(1);
        TickFirstLesson(ConditionsPage(main));
        main.GoToStep(2);
        CListCtrl* formats = static_cast<CDlgSelectDaimonAuto*>(main.GetPage(2))->GetList();
        ASSERT_GT(formats->GetItemCount(), 0);
        formats->SetCheck(0, TRUE);
        main.GoToStep(3);
        auto& counts = *static_cast<CDlgSelectShomonAuto*>(main.GetPage(3));
        CEditableListCtrl& table = counts.GetTable();
        ASSERT_GT(table.GetItemCount(), 0);
        // Every question of the type's first format (a kind whose words
        // clash): the page accepts the count, only the duplicate check can
        // refuse it.
        available = std::atoi(std::string(table.GetItemText(0, 1)).c_str());
        table.SetItemText(0, 2, table.GetItemText(0, 1));
        counts.UpdateTotal();
        vako::ui::TypeDlgItemText(counts, IDC_PATTERN_COUNT, "2");
        main.GoToStep(4);
        main.GoToStep(5);
        requested = std::atoi(std::string(table.GetItemText(0, 2)).c_str());
        // The output stopped: the wizard stays on the output step.
        EXPECT_TRUE(main.IsWindowVisible());
        EXPECT_EQ(main.GetCurrentStep(), 4);
        main.CloseWizard();
    });
    EXPECT_GE(available, 20);
    EXPECT_EQ(requested, available);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"問題重複チェックの結果，プリントデータを作成するのに十分な問題がありません。"});
    EXPECT_FALSE(std::filesystem::exists(m_root + "/editor.log"));
    EXPECT_EQ(LeftOverFiles(), std::vector<std::string>{});
}
