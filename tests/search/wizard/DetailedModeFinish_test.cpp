// The finish of detailed mode with the editor output: one print of the
// chosen questions, in the order chosen, handed to the editor program of
// the settings (a stand-in script that logs its arguments and keeps the
// print with its side files).
#include "WizardFixture.h"

#include "platform/CodePage.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CTabCtrl.h"
#include "search/SearchProcBlocks.h"
#include "search/wizard/DlgSelectDaimonManual.h"
#include "search/wizard/DlgSelectOutput.h"
#include "search/wizard/DlgSelectShomonManual.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace detailed_mode_finish_tests {

using namespace ruko;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Utf16FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string wide;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        wide.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return Utf16ToUtf8(wide);
}

// Whether each part of each question is shown, by its template's path.
std::map<std::string, bool> PartsShown(const std::string& printText)
{
    std::map<std::string, bool> shown;
    const std::regex part(R"re(<xsl:template match="(/print/dmon[^"]*)"[^>]*>\s*<fo:block-container([^>]*)>)re");
    for (std::sregex_iterator it(printText.begin(), printText.end(), part), end; it != end; ++it)
        shown[(*it)[1]] = (*it)[2].str().find("visibility=\"collapse\"") == std::string::npos;
    return shown;
}

// The text between the first <tag> and its end tag.
std::string ElementText(const std::string& text, const std::string& tag)
{
    const size_t from = text.find("<" + tag + ">");
    const size_t to = text.find("</" + tag + ">");
    if (from == std::string::npos || to == std::string::npos)
        return {};
    return text.substr(from + tag.size() + 2, to - from - tag.size() - 2);
}

} // namespace

class DetailedModeFinish : public WizardRun {
protected:
    void SetUp() override
    {
        WizardRun::SetUp();
        CDlgSelectOutput::ReloadOnNextEntry();
        // The stand-in editor keeps what it was handed: the print and the
        // files beside it; with VAKO_E2E_PRINT_OUT set, there as well.
        fs::create_directories(m_root + "/editor");
        fs::create_directories(m_root + "/opened");
        const char* out = std::getenv("VAKO_E2E_PRINT_OUT");
        const std::string path = m_root + "/editor/vako";
        std::ofstream script(path);
        script << "#!/bin/sh\nprintf '%s %s\\n' \"$1\" \"$2\" >> \"" << m_root << "/editor.log\"\n"
               << "cp \"$(dirname \"$2\")\"/* \"" << m_root << "/opened/\"\n";
        if (out)
            script << "mkdir -p '" << out << "' && cp \"$(dirname \"$2\")\"/* '" << out << "/'\n";
        script.close();
        chmod(path.c_str(), 0700);
    }

    // Book 0, its first lesson, detailed mode; the last two formats in
    // reverse order, the first sub-question of each.
    static void ChooseAndFinish(CRukoSDlg& main, std::vector<int>& chosenKeys)
    {
        PickRow(BookPage(main).GetList(), 0);
        main.GoToStep(1);
        TickFirstLesson(ConditionsPage(main));
        Click(ConditionsPage(main), IDC_CREATION_DETAILED);
        main.GoToStep(2);
        auto& formats = *static_cast<CDlgSelectDaimonManual*>(main.GetPage(5));
        CListCtrl* available = formats.GetAvailableList();
        const int count = available->GetItemCount();
        ASSERT_GE(count, 2);
        for (int row : {count - 1, count - 2}) {
            available->SetItemState(-1, 0, LVIS_SELECTED);
            available->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            vako::ui::ClickDlgItem(formats, IDC_DM_ADD);
        }
        main.GoToStep(3);
        auto& tabs = *static_cast<CDlgSelectShomonManual*>(main.GetPage(6));
        ASSERT_EQ(tabs.GetSubPageCount(), 2);
        for (int tab = 0; tab < 2; ++tab) {
            tabs.GetTabs()->ClickTab(tab);
            CDlgSelectShomonManualSub& page = *tabs.GetSubPage(tab);
            CListBox& list = page.GetAvailableList();
            list.SetSel(-1, FALSE);
            for (int row = 0; row < 1 && row < list.GetCount(); ++row)
                list.SetSel(row, TRUE);
            list.Notify(LBN_SELCHANGE);
            vako::ui::ClickDlgItem(page, IDC_SMS_ADD);
            chosenKeys.push_back(page.GetFormatCode());
        }
        ASSERT_EQ(tabs.IsComplete(), 1);
        main.GoToStep(4);
        main.GoToStep(5);
    }
    // The print the stand-in editor was handed last.
    std::string OpenedPrint() const
    {
        const std::vector<std::string> log = Lines(m_root + "/editor.log");
        if (log.empty())
            return {};
        return m_root + "/opened/" + fs::path(log.back().substr(4)).filename().string();
    }
    // A re-search of the print as the editor asks for one: its search
    // information in a file, its question ids as the list; the wizard
    // finishes on the step it opens with. The new print's path, or empty.
    std::string ReSearch(const std::string& print)
    {
        const std::string text = Utf16FileText(print);
        const std::string infoPath = m_root + "/search-info";
        std::u16string info = u"\uFEFF" + Utf8ToUtf16(ElementText(text, "SearchInfo"));
        std::ofstream(infoPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(info.data()), std::streamsize(info.size() * 2));
        std::vector<int> numbers;
        const std::string ids = ElementText(text, "MondaiID2");
        const std::regex number(R"(\d+)");
        for (std::sregex_iterator it(ids.begin(), ids.end(), number), end; it != end; ++it)
            numbers.push_back(std::stoi(it->str()));
        std::vector<MONDAI_ID_NODE2> nodes(numbers.size() / 9);
        for (size_t i = 0; i < nodes.size(); ++i) {
            std::copy_n(&numbers[9 * i], 6, nodes[i].code);
            nodes[i].key = numbers[9 * i + 6];
            nodes[i].sequence = numbers[9 * i + 7];
            nodes[i].flag = numbers[9 * i + 8];
            nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
        }
        m_dialogs.QueueStep([](CDialog& shown) {
            vako::ui::ProcessPendingEvents();
            auto& main = static_cast<CRukoSDlg&>(shown);
            EXPECT_EQ(main.GetCurrentStep(), 3);
            main.GoToStep(4);
            main.GoToStep(5);
            if (main.IsWindowVisible())
                main.CloseWizard();
        });
        SEARCH_PROC_INPUT20 input{"Ruko", infoPath.c_str(), print.c_str(), nodes.empty() ? nullptr : nodes.data()};
        SEARCH_PROC_OUTPUT output{nullptr, nullptr};
        EXPECT_EQ(RunSearchProc(&input, &output, 3), 1);
        for (auto* node = static_cast<MONDAI_ID_NODE2*>(output.resultList); node;) {
            auto* next = node->next;
            free(node);
            node = next;
        }
        if (!output.resultPath)
            return {};
        const std::string result = output.resultPath;
        free(output.resultPath);
        return result;
    }
};

TEST_F(DetailedModeFinish, OnePrintOfTheChosenQuestionsInTheirOrderGoesToTheEditor)
{
    std::vector<int> keys;
    RunWizard([&keys](CRukoSDlg& main) {
        ChooseAndFinish(main, keys);
        // The keep-open choice is on by default: the wizard stays.
        EXPECT_TRUE(main.IsWindowVisible());
        main.CloseWizard();
    });
    EXPECT_TRUE(MessageTexts().empty());
    const std::vector<std::string> log = Lines(m_root + "/editor.log");
    ASSERT_EQ(log.size(), 1u);
    ASSERT_EQ(log[0].rfind("-k1 /", 0), 0u) << log[0];
    const std::string print = m_root + "/opened/" + fs::path(log[0].substr(4)).filename().string();
    const std::string text = Utf16FileText(print);
    // The search information the editor's re-search hands back.
    EXPECT_NE(text.find("<SearchProgID>Ruko</SearchProgID>"), std::string::npos);
    EXPECT_NE(text.find("<SearchInfo>"), std::string::npos);
    // The main questions in the order of the tabs, each with its
    // sub-question.
    const size_t ids = text.find("<MondaiID2>");
    ASSERT_NE(ids, std::string::npos);
    const std::string idText = text.substr(ids, text.find("</MondaiID2>") - ids);
    std::vector<std::pair<int, int>> questions;
    const std::regex line(R"((?:\d+,){6}(\d+),(\d+),\d+)");
    for (std::sregex_iterator it(idText.begin(), idText.end(), line), end; it != end; ++it)
        questions.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
    ASSERT_EQ(questions.size(), 4u) << idText;
    EXPECT_EQ(questions[0], std::make_pair(MainQuestionKey(keys[0]), 0));
    EXPECT_EQ(questions[2], std::make_pair(MainQuestionKey(keys[1]), 0));
    for (int i : {1, 3})
        EXPECT_NE(questions[size_t(i)].second, 0);
    EXPECT_EQ(text.find("<dmon>"), text.rfind("<dmon>", text.find("</dmon>")));
}

TEST_F(DetailedModeFinish, AReSearchShowsThePartsThePrintShowedThroughTwoMerges)
{
    std::vector<int> keys;
    RunWizard([&keys](CRukoSDlg& main) {
        ChooseAndFinish(main, keys);
        main.CloseWizard();
    });
    const std::string print = OpenedPrint();
    const std::map<std::string, bool> shown = PartsShown(Utf16FileText(print));
    // Main questions show their question only, sub-questions no explanation.
    ASSERT_EQ(shown.size(), 16u);
    ASSERT_FALSE(shown.at("/print/dmon[1]/mon/kai"));
    ASSERT_FALSE(shown.at("/print/dmon[1]/smon[1]/setsu"));
    // The new print of a re-search, and the re-search of that one.
    std::string previous = print;
    for (int merge = 1; merge <= 2; ++merge) {
        SCOPED_TRACE(merge);
        const std::string result = ReSearch(previous);
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(PartsShown(Utf16FileText(result)), shown);
        previous = m_root + "/merged-" + std::to_string(merge) + ".qvp";
        fs::copy_file(result, previous);
    }
    for (const std::string& text : MessageTexts())
        ADD_FAILURE() << text;
}

} // namespace detailed_mode_finish_tests
