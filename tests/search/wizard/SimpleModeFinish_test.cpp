// The finish of simple mode on the sample bank: one print per pattern,
// each handed to the editor program of the settings (a stand-in script
// that records its arguments and keeps a copy of the print), and what the
// user is told when the editor fails.
#include "WizardFixture.h"

#include "platform/CodePage.h"
#include "search/SearchInfo.h"
#include "search/SearchProcBlocks.h"
#include "search/WizardDataStorage.h"
#include "search/wizard/DlgSelectDaimonAuto.h"
#include "search/wizard/DlgSelectShomonAuto.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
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

// The course bank, the product's sample bank: each lesson alone gives two
// patterns of a worksheet with every question type, half of each format's
// questions in each print, without a word drawn twice.
class SimpleModeFinishOnCourseBank : public SimpleModeFinish {
protected:
    const std::string& Bank() const override { return CourseBank(); }
    // The rows of the lessons in the contents list.
    static std::vector<int> LessonRows(CMultiLineList& list)
    {
        std::vector<int> rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItem(row) && !list.GetItem(row)->parent)
                rows.push_back(row);
        return rows;
    }
    // Book row book, lesson row lesson: every type, half of each format's
    // questions, two patterns, to the editor.
    static void ChooseLessonAndFinish(CRukoSDlg& main, int book, int lesson, std::vector<int>& requested)
    {
        PickRow(BookPage(main).GetList(), book);
        main.GoToStep(1);
        CMultiLineList& contents = ConditionsPage(main).GetContents();
        const std::vector<int> lessons = LessonRows(contents);
        ASSERT_EQ(lessons.size(), 3u);
        contents.SetCaretIndex(lessons[size_t(lesson)]);
        contents.ToggleCurrent();
        main.GoToStep(2);
        CListCtrl* types = static_cast<CDlgSelectDaimonAuto*>(main.GetPage(2))->GetList();
        ASSERT_EQ(types->GetItemCount(), 7);
        for (int row = 0; row < types->GetItemCount(); ++row)
            types->SetCheck(row, TRUE);
        main.GoToStep(3);
        auto& counts = *static_cast<CDlgSelectShomonAuto*>(main.GetPage(3));
        CEditableListCtrl& table = counts.GetTable();
        ASSERT_EQ(table.GetItemCount(), 7);
        requested.clear();
        for (int row = 0; row < table.GetItemCount(); ++row) {
            requested.push_back(std::atoi(std::string(table.GetItemText(row, 1)).c_str()) / 2);
            table.SetItemText(row, 2, std::to_string(requested.back()).c_str());
        }
        counts.UpdateTotal();
        vako::ui::TypeDlgItemText(counts, IDC_PATTERN_COUNT, "2");
        main.GoToStep(4);
        main.GoToStep(5);
        main.CloseWizard();
    }
    // The question data of a print (UTF-16 with a byte-order mark) as UTF-8.
    static std::string PrintText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(char16_t(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
        return Utf16ToUtf8(text);
    }
};

TEST_F(SimpleModeFinishOnCourseBank, EveryLessonAloneGivesTwoPatternsOfEveryType)
{
    for (int book = 0; book < 2; ++book) {
        for (int lesson = 0; lesson < 3; ++lesson) {
            SCOPED_TRACE("book row " + std::to_string(book) + ", lesson row " + std::to_string(lesson));
            std::filesystem::remove_all(m_root + "/opened");
            std::filesystem::remove(m_root + "/editor.log");
            InstallEditor(0);
            std::vector<int> requested;
            RunWizard([&](CRukoSDlg& main) { ChooseLessonAndFinish(main, book, lesson, requested); });
            EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
            EXPECT_EQ(requested, (std::vector<int>{2, 2, 2, 2, 2, 2, 1}));
            int prints = 0;
            for (const auto& entry : std::filesystem::directory_iterator(m_root + "/opened")) {
                const std::string text = PrintText(entry.path().string());
                // Seven main questions, each with its drawn questions.
                std::vector<int> subs;
                for (size_t at = text.find("<dmon>"); at != std::string::npos; at = text.find("<dmon>", at + 1)) {
                    const size_t end = text.find("</dmon>", at);
                    subs.push_back(Count(text.substr(at, end - at), "<smon>"));
                }
                EXPECT_EQ(subs, requested) << entry.path();
                ++prints;
            }
            EXPECT_EQ(prints, 2);
        }
    }
}
