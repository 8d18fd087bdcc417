// The pages of detailed mode on the sample bank: the formats in the order
// the user arranges them, one tab per chosen format with its sub-questions,
// the word marks that follow choices on other tabs, the totals and the
// completeness.
#include "WizardFixture.h"

#include "platform/CodePage.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CTabCtrl.h"
#include "search/PathManager.h"
#include "search/WizardDataStorage.h"
#include "search/WordDuplicationChecker.h"
#include "search/wizard/DlgSelectDaimonManual.h"
#include "search/wizard/DlgSelectShomonManual.h"

#include <QPlainTextEdit>

#include <filesystem>
#include <string>
#include <vector>

using namespace ruko;

namespace {

CDlgSelectDaimonManual& FormatPage(CRukoSDlg& main) { return *static_cast<CDlgSelectDaimonManual*>(main.GetPage(5)); }
CDlgSelectShomonManual& TabPage(CRukoSDlg& main) { return *static_cast<CDlgSelectShomonManual*>(main.GetPage(6)); }

int CodeOfRow(CListCtrl* list, int row)
{
    const auto* item = reinterpret_cast<const CDSLMData*>(list->GetItemData(row));
    return reinterpret_cast<const WDS_DATA_SELECTDAIMON*>(item->GetData())->code;
}

int RowOfCode(CListCtrl* list, int code)
{
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (CodeOfRow(list, row) == code)
            return row;
    }
    return -1;
}

// The user selects the row of a format on the left and clicks 選択.
void ChooseFormat(CDlgSelectDaimonManual& page, int code)
{
    CListCtrl* list = page.GetAvailableList();
    const int row = RowOfCode(list, code);
    ASSERT_GE(row, 0) << code;
    list->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    vako::ui::ClickDlgItem(page, IDC_DM_ADD);
}

std::string RowText(CListBox& list, int row)
{
    CString text;
    list.GetText(row, text);
    return std::string(text);
}

// The row of the available list that holds a word; -1 when none.
int RowOfWord(CListBox& list, const std::string& word)
{
    for (int row = 0; row < list.GetCount(); ++row) {
        if (RowText(list, row).substr(1) == word)
            return row;
    }
    return -1;
}

void AddRows(CDlgSelectShomonManualSub& page, std::vector<int> rows)
{
    CListBox& list = page.GetAvailableList();
    list.SetSel(-1, FALSE);
    for (int row : rows)
        list.SetSel(row, TRUE);
    list.Notify(LBN_SELCHANGE);
    vako::ui::ClickDlgItem(page, IDC_SMS_ADD);
}

void RemoveRows(CDlgSelectShomonManualSub& page, std::vector<int> rows)
{
    CListBox& list = page.GetSelectedList();
    list.SetSel(-1, FALSE);
    for (int row : rows)
        list.SetSel(row, TRUE);
    list.Notify(LBN_SELCHANGE);
    vako::ui::ClickDlgItem(page, IDC_SMS_REMOVE);
}

// The print files (qvp*.tmp) lying in the wizard's temporary folder.
std::vector<std::string> TempPrintFiles()
{
    std::vector<std::string> names;
    const std::string folder = AnsiToUtf8(CPathManager::GetInstance()->GetTempFolder().str());
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("qvp", 0) == 0 && name.ends_with(".tmp"))
            names.push_back(name);
    }
    return names;
}

} // namespace

class DetailedModeRun : public WizardRun {
protected:
    // Book 0, its first lesson, detailed mode: the way to the formats page.
    static void ReachFormats(CRukoSDlg& main)
    {
        PickRow(BookPage(main).GetList(), 0);
        main.GoToStep(1);
        TickFirstLesson(ConditionsPage(main));
        Click(ConditionsPage(main), IDC_CREATION_DETAILED);
        main.GoToStep(2);
    }
    // Two formats where a word used in the second forbids it in the first
    // (neither of the third kind, which is never blocked), both listing one
    // word: chosen in that order, the sub-question step shown; the word.
    static std::string ChooseClashingFormats(CRukoSDlg& main)
    {
        CListCtrl* formats = FormatPage(main).GetAvailableList();
        std::vector<int> codes;
        for (int row = 0; row < formats->GetItemCount(); ++row)
            codes.push_back(CodeOfRow(formats, row));
        std::string shared;
        for (int x : codes) {
            for (int y : codes) {
                if (!shared.empty() || x == y || FormatKind(x) != 0 || FormatKind(y) != 0 ||
                    (BlockingMask(FormatGroup(x)) & (1u << FormatGroup(y))) == 0)
                    continue;
                main.GoToStep(2);
                CListCtrl* chosen = FormatPage(main).GetSelectedList();
                chosen->SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
                vako::ui::ClickDlgItem(FormatPage(main), IDC_DM_REMOVE);
                ChooseFormat(FormatPage(main), x);
                ChooseFormat(FormatPage(main), y);
                main.GoToStep(3);
                CListBox& left = TabPage(main).GetSubPage(0)->GetAvailableList();
                CListBox& right = TabPage(main).GetSubPage(1)->GetAvailableList();
                for (int row = 0; row < right.GetCount() && shared.empty(); ++row) {
                    const std::string word = RowText(right, row).substr(1);
                    if (RowOfWord(left, word) >= 0)
                        shared = word;
                }
            }
        }
        return shared;
    }
    // The same with the whole book by pages: more questions share words.
    static void ReachFormatsOfWholeBook(CRukoSDlg& main)
    {
        PickRow(BookPage(main).GetList(), 0);
        main.GoToStep(1);
        CDlgSelectJoken& conditions = ConditionsPage(main);
        Click(conditions, IDC_RANGE_PAGES);
        vako::ui::TypeDlgItemText(conditions, IDC_PAGE_FROM, "1");
        vako::ui::TypeDlgItemText(conditions, IDC_PAGE_TO, "999");
        Click(conditions, IDC_CREATION_DETAILED);
        main.GoToStep(2);
    }
};

TEST_F(DetailedModeRun, TheFormatsPageKeepsTheUsersOrderAndShowsTheFocusedFormat)
{
    RunWizard([](CRukoSDlg& main) {
        ReachFormats(main);
        ASSERT_EQ(main.GetCurrentPage(), 5);
        CDlgSelectDaimonManual& page = FormatPage(main);
        CListCtrl* available = page.GetAvailableList();
        CListCtrl* selected = page.GetSelectedList();
        ASSERT_NE(available, nullptr);
        ASSERT_GE(available->GetItemCount(), 3);
        EXPECT_EQ(selected->GetItemCount(), 0);
        EXPECT_EQ(page.IsComplete(), 0);
        EXPECT_EQ(available->GetColumnWidth(1), 60);
        for (int row = 0; row < available->GetItemCount(); ++row)
            EXPECT_GT(std::atoi(available->GetItemText(row, 1)), 0) << row;
        for (UINT id : {IDC_DM_ADD, IDC_DM_REMOVE, IDC_DM_UP, IDC_DM_DOWN})
            EXPECT_FALSE(page.GetDlgItem(id)->IsWindowEnabled()) << id;

        // The question text: several lines, read-only, a vertical bar.
        auto* text = qobject_cast<QPlainTextEdit*>(page.GetDlgItem(IDC_DM_QUESTION_TEXT)->GetWidget());
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        // Focusing a row without selecting it shows its name and text.
        available->SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
        EXPECT_EQ(available->GetSelectedCount(), 0u);
        EXPECT_EQ(std::string(page.GetFormatName()), std::string(available->GetItemText(1, 0)));
        EXPECT_NE(std::string(page.GetQuestionText()), "");
        CString shown;
        page.GetDlgItemText(IDC_DM_FORMAT_NAME, shown);
        EXPECT_EQ(shown, page.GetFormatName());

        // B, then A, then C: they stay in that order.
        const int a = CodeOfRow(available, 0), b = CodeOfRow(available, 1), c = CodeOfRow(available, 2);
        ChooseFormat(page, b);
        ChooseFormat(page, a);
        ChooseFormat(page, c);
        ASSERT_EQ(selected->GetItemCount(), 3);
        EXPECT_EQ(page.IsComplete(), 1);
        EXPECT_EQ(CodeOfRow(selected, 0), b);
        EXPECT_EQ(CodeOfRow(selected, 1), a);
        EXPECT_EQ(CodeOfRow(selected, 2), c);

        // To the sub-questions and back: the same order.
        main.GoToStep(3);
        ASSERT_EQ(main.GetCurrentPage(), 6);
        auto& stored = static_cast<CWDSSelectDaimon*>(page.GetStorage())->GetSelected();
        ASSERT_EQ(stored.size(), 3u);
        EXPECT_EQ(static_cast<WDS_DATA_SELECTDAIMON*>(stored.front())->code, b);
        CDlgSelectShomonManual& tabs = TabPage(main);
        ASSERT_EQ(tabs.GetSubPageCount(), 3);
        EXPECT_EQ(std::string(tabs.GetTabs()->GetItemText(0)), Utf8ToAnsi("大問1"));
        EXPECT_EQ(std::string(tabs.GetTabs()->GetItemText(2)), Utf8ToAnsi("大問3"));
        EXPECT_EQ(tabs.GetSubPage(0)->GetFormatCode(), b);
        EXPECT_EQ(tabs.GetSubPage(1)->GetFormatCode(), a);
        EXPECT_EQ(tabs.GetSubPage(2)->GetFormatCode(), c);
        main.GoToStep(2);
        ASSERT_EQ(selected->GetItemCount(), 3);
        EXPECT_EQ(CodeOfRow(selected, 0), b);
        EXPECT_EQ(CodeOfRow(selected, 2), c);
        main.CloseWizard();
    });
}

// With the switch on, the selected rows are printed under their main
// question and shown; with nothing selected the viewer shows nothing.
TEST_F(DetailedModeRun, ThePreviewShowsAPrintOfTheSelectedRows)
{
    RunWizard([this](CRukoSDlg& main) {
        ReachFormatsOfWholeBook(main);
        ASSERT_NE(ChooseClashingFormats(main), "");
        CDlgSelectShomonManualSub& first = *TabPage(main).GetSubPage(0);
        Click(first, IDC_SMS_PREVIEW_SWITCH);
        ASSERT_TRUE(CDlgSelectShomonManualSub::IsPreviewOn());
        EXPECT_FALSE(first.GetPreviewWindow().HasPicture());

        first.GetAvailableList().SetSel(0, TRUE);
        first.RefreshPreview();
        EXPECT_TRUE(CDlgSelectShomonManualSub::IsPreviewOn());
        EXPECT_TRUE(first.GetPreviewWindow().HasPicture());
        EXPECT_FALSE(first.GetPreviewWindow().IsShowingPlaceholder());
        EXPECT_GT(first.GetPreviewWindow().GetPictureHeight(), 100);
        EXPECT_TRUE(MessageTexts().empty());
        // The print and its parts are gone once the viewer has drawn it.
        first.RefreshPreview();
        EXPECT_EQ(TempPrintFiles(), std::vector<std::string>());

        first.GetAvailableList().SetSel(0, FALSE);
        first.RefreshPreview();
        EXPECT_FALSE(first.GetPreviewWindow().HasPicture());
        Click(first, IDC_SMS_PREVIEW_SWITCH);
        main.CloseWizard();
    });
}

TEST_F(DetailedModeRun, SubQuestionTabsCountTogetherAndMarkWordsUsedOnOtherTabs)
{
    RunWizard([](CRukoSDlg& main) {
        ReachFormatsOfWholeBook(main);
        const std::string shared = ChooseClashingFormats(main);
        ASSERT_NE(shared, "");
        CDlgSelectShomonManual& tabs = TabPage(main);
        ASSERT_EQ(tabs.GetSubPageCount(), 2);
        CDlgSelectShomonManualSub& first = *tabs.GetSubPage(0);
        CDlgSelectShomonManualSub& second = *tabs.GetSubPage(1);
        EXPECT_EQ(tabs.IsComplete(), 0);
        EXPECT_EQ(main.GetReachableStep(), 3);
        CString count;
        first.GetDlgItemText(IDC_SMS_MATCH_COUNT, count);
        EXPECT_EQ(std::atoi(count), first.GetAvailableList().GetCount());
        EXPECT_EQ(first.GetMatchCount(), first.GetAvailableList().GetCount());
        CString format;
        first.GetDlgItemText(IDC_SMS_FORMAT_NAME, format);
        EXPECT_NE(std::string(format), "");

        // The word both tabs list, taken on tab 2: tab 1 marks it "*" when
        // it is shown again, and refuses it.
        tabs.GetTabs()->ClickTab(1);
        EXPECT_EQ(tabs.GetCurrentTab(), 1);
        AddRows(second, {RowOfWord(second.GetAvailableList(), shared)});
        EXPECT_EQ(second.GetSelectedCount(), 1);
        EXPECT_EQ(tabs.GetTotal(), 1);
        EXPECT_EQ(tabs.IsComplete(), 0);
        tabs.GetTabs()->ClickTab(0);
        const int blocked = RowOfWord(first.GetAvailableList(), shared);
        ASSERT_GE(blocked, 0);
        EXPECT_EQ(RowText(first.GetAvailableList(), blocked)[0], '*');
        AddRows(first, {blocked});
        EXPECT_EQ(first.GetSelectedCount(), 0);
        EXPECT_EQ(tabs.IsComplete(), 0);

        // Another row on tab 1: every tab complete, the total is the sum.
        int free = -1;
        for (int row = 0; row < first.GetAvailableList().GetCount() && free < 0; ++row) {
            if (RowText(first.GetAvailableList(), row)[0] == ' ')
                free = row;
        }
        ASSERT_GE(free, 0);
        AddRows(first, {free});
        EXPECT_EQ(tabs.GetTotal(), 2);
        CString total;
        tabs.GetDlgItemText(IDC_SM_TOTAL, total);
        EXPECT_EQ(std::string(total), "2");
        EXPECT_EQ(tabs.IsComplete(), 1);
        EXPECT_EQ(main.GetReachableStep(), 5);

        // Released on tab 2, the word is free again on tab 1.
        tabs.GetTabs()->ClickTab(1);
        RemoveRows(second, {0});
        EXPECT_EQ(tabs.IsComplete(), 0);
        tabs.GetTabs()->ClickTab(0);
        EXPECT_EQ(RowText(first.GetAvailableList(), RowOfWord(first.GetAvailableList(), shared))[0], ' ');

        // The preview switch gives the lists back their template height and
        // the preview's place the room below them; it is one switch for
        // every tab.
        RECT before{}, after{}, client{}, preview{};
        first.GetControlRect(IDC_SMS_AVAILABLE, before);
        Click(first, IDC_SMS_PREVIEW_SWITCH);
        EXPECT_TRUE(CDlgSelectShomonManualSub::IsPreviewOn());
        first.GetControlRect(IDC_SMS_AVAILABLE, after);
        EXPECT_LT(after.bottom - after.top, before.bottom - before.top);
        first.GetClientRect(&client);
        first.GetControlRect(IDC_SMS_PREVIEW, preview);
        EXPECT_EQ(preview.bottom, client.bottom);
        EXPECT_GT(preview.top, after.bottom);
        Click(first, IDC_SMS_PREVIEW_SWITCH);
        EXPECT_FALSE(CDlgSelectShomonManualSub::IsPreviewOn());
        // The order buttons stand whole inside the page, right-aligned with
        // the count box above them.
        RECT countBox{};
        first.GetControlRect(IDC_SMS_MATCH_COUNT, countBox);
        for (int id : {IDC_SMS_UP, IDC_SMS_DOWN, IDC_SMS_ORDER_LABEL, IDC_SMS_PREVIEW}) {
            RECT control{};
            first.GetControlRect(id, control);
            EXPECT_LE(control.right, countBox.right) << id;
            EXPECT_LE(control.right, client.right) << id;
        }

        // Leaving and coming back keeps each tab's choice.
        tabs.GetTabs()->ClickTab(1);
        AddRows(second, {0, 1});
        const std::string kept = RowText(second.GetSelectedList(), 1);
        main.GoToStep(2);
        main.GoToStep(3);
        CDlgSelectShomonManualSub& again = *TabPage(main).GetSubPage(1);
        ASSERT_EQ(again.GetSelectedList().GetCount(), 2);
        EXPECT_EQ(RowText(again.GetSelectedList(), 1), kept);
        EXPECT_EQ(TabPage(main).GetTotal(), 3);
        EXPECT_EQ(TabPage(main).IsComplete(), 1);
        main.CloseWizard();
    });
}

#include "search/SearchInfo.h"
#include "search/UnRegManager.h"

// Questions of a re-searched print that the bank does not hold: the
// register's main question comes after the bank's formats with its name in
// both fields and its number of sub-questions; its tab lists them after the
// bank's rows without word marks and without counting them.
TEST_F(DetailedModeRun, UnregisteredQuestionsComeAfterTheBanksAndAreNeverMarked)
{
    MONDAI_ID_NODE2 sub2{{999}, 99980001, 2, 0, nullptr};
    MONDAI_ID_NODE2 sub1{{999}, 99980001, 1, 0, &sub2};
    MONDAI_ID_NODE2 main{{999}, 99980001, 0, 0, &sub1};
    SEARCH_PROC_INPUT2 input{"Ruko", "", &main};
    SEARCH_PROC_OUTPUT output{nullptr, nullptr};
    SearchInfoWrapper info;
    info.Init(&input, &output, 2);
    // The run takes this register as it stands.
    UnRegManager::GetInstance(&info);
    RunWizard([](CRukoSDlg& main) {
        ReachFormats(main);
        CDlgSelectDaimonManual& page = FormatPage(main);
        CListCtrl* available = page.GetAvailableList();
        const int last = available->GetItemCount() - 1;
        ASSERT_GE(last, 1);
        EXPECT_EQ(CodeOfRow(available, last), 99980001);
        const std::string name = Utf8ToAnsi("未登録大問 1");
        EXPECT_EQ(std::string(available->GetItemText(last, 0)), name);
        EXPECT_EQ(std::string(available->GetItemText(last, 1)), "2");
        available->SetItemState(last, LVIS_FOCUSED, LVIS_FOCUSED);
        EXPECT_EQ(std::string(page.GetQuestionText()), name);

        ChooseFormat(page, 99980001);
        main.GoToStep(3);
        CDlgSelectShomonManualSub& sub = *TabPage(main).GetSubPage(0);
        CString shown;
        sub.GetDlgItemText(IDC_SMS_FORMAT_NAME, shown);
        EXPECT_EQ(std::string(shown), name);
        sub.GetDlgItemText(IDC_SMS_INSTRUCTION, shown);
        EXPECT_EQ(std::string(shown), name);
        EXPECT_EQ(sub.GetMatchCount(), 0);
        CListBox& list = sub.GetAvailableList();
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(RowText(list, 0), " " + Utf8ToAnsi("DB未登録問題 1"));
        EXPECT_EQ(RowText(list, 1), " " + Utf8ToAnsi("DB未登録問題 2"));
        const auto* header = static_cast<CWDSSelectShomonManualSub*>(sub.GetStorage())->GetMainQuestion();
        EXPECT_EQ(header->level[0], 999);
        EXPECT_EQ(header->key, 99980001);
        EXPECT_EQ(sub.IsComplete(), 0);
        // Both taken: nothing left, and the tab is complete.
        AddRows(sub, {0, 1});
        EXPECT_EQ(sub.GetSelectedCount(), 2);
        EXPECT_EQ(TabPage(main).IsComplete(), 1);
        main.CloseWizard();
    });
}

#include "platform/ui/ScreenPicture.h"

#include <filesystem>
#include <unistd.h>

// The detailed pages as real windows, for a person to look at: with
// VAKO_SCREEN_OUT naming a folder (under a virtual X display), pictures of
// the formats page, a sub-question tab with a word marked "*" and the
// preview switched on.
class DetailedModePictures : public DetailedModeRun {
protected:
    void SetUp() override
    {
        const char* out = std::getenv("VAKO_SCREEN_OUT");
        if (!out)
            GTEST_SKIP() << "VAKO_SCREEN_OUT names no folder";
        m_out = std::string(out) + "/detailed";
        std::filesystem::create_directories(m_out);
        DetailedModeRun::SetUp();
    }
    void Save(const char* name) { SavePaintedScreen(m_out + "/" + name); }
    std::string m_out;
};

TEST_F(DetailedModePictures, FormatsTabsMarksAndPreviewSwitch)
{
    RunWizard([this](CRukoSDlg& main) {
        ReachFormatsOfWholeBook(main);
        CDlgSelectDaimonManual& formats = FormatPage(main);
        formats.GetAvailableList()->SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
        Save("1-formats.png");
        const std::string shared = ChooseClashingFormats(main);
        ASSERT_NE(shared, "");
        CDlgSelectShomonManual& tabs = TabPage(main);
        CDlgSelectShomonManualSub& second = *tabs.GetSubPage(1);
        tabs.GetTabs()->ClickTab(1);
        AddRows(second, {RowOfWord(second.GetAvailableList(), shared)});
        Save("2-tab2-word-taken.png");
        tabs.GetTabs()->ClickTab(0);
        CDlgSelectShomonManualSub& first = *tabs.GetSubPage(0);
        const int marked = RowOfWord(first.GetAvailableList(), shared);
        first.GetAvailableList().SetSel(marked, TRUE);
        Save("3-tab1-word-marked.png");
        main.GoToStep(2);
        Save("4-formats-chosen.png");
        main.GoToStep(3);
        CDlgSelectShomonManualSub& shown = *TabPage(main).GetSubPage(0);
        Click(shown, IDC_SMS_PREVIEW_SWITCH);
        Save("5-preview-on.png");
        shown.GetAvailableList().SetSel(0, TRUE);
        shown.RefreshPreview();
        Save("6-preview-of-a-row.png");
        Click(shown, IDC_SMS_PREVIEW_SWITCH);
        main.CloseWizard();
    });
}
