// The textbook and conditions pages on the sample bank: the book list, the
// table of contents with its ticks, the number fields, what completes the
// page, what is stored when it is left, and the picker.
#include "WizardFixture.h"

#include "platform/ui/CEdit.h"
#include "search/WizardDataStorage.h"

namespace {

using namespace ruko;
using vako::ui::TypeDlgItemText;

std::string Text(CDialog& dialog, UINT id)
{
    CString text;
    dialog.GetDlgItemText(int(id), text);
    return text.str();
}

TEST_F(WizardRun, TheBookListShowsTheBankInItsOwnOrderWithTheKeysAsData)
{
    RunWizard([](CRukoSDlg& main) {
        CListBox* books = BookPage(main).GetList();
        ASSERT_GT(books->GetCount(), 0);
        for (int row = 0; row < books->GetCount(); ++row) {
            CString name;
            books->GetText(row, name);
            EXPECT_FALSE(name.IsEmpty());
        }
        EXPECT_EQ(books->GetCurSel(), LB_ERR);
        EXPECT_EQ(BookPage(main).IsComplete(), 0);
        // A stored key the bank does not have selects nothing.
        static_cast<CWDSSelectBook*>(main.GetPage(0)->GetStorage())->SetBook(9999);
        BookPage(main).LoadFromStorage();
        EXPECT_EQ(books->GetCurSel(), LB_ERR);
        EXPECT_EQ(main.GetPageComplete(0), 0);
        // Leaving with nothing selected keeps the stored key.
        EXPECT_EQ(BookPage(main).SaveToStorage(), -2);
        EXPECT_EQ(static_cast<CWDSSelectBook*>(main.GetPage(0)->GetStorage())->GetBook(), 9999);
        main.CloseWizard();
    });
}

TEST_F(WizardRun, ThePageRangeDecidesTheConditionsInPageMode)
{
    RunWizard([](CRukoSDlg& main) {
        PickRow(BookPage(main).GetList(), 0);
        main.GoToStep(1);
        CDlgSelectJoken& page = ConditionsPage(main);
        Click(page, IDC_RANGE_PAGES);
        EXPECT_FALSE(page.GetContents().IsWindowEnabled());
        EXPECT_TRUE(page.GetDlgItem(IDC_PAGE_FROM)->IsWindowEnabled());
        struct Case { const char* pageFrom; const char* lineFrom; const char* pageTo; const char* lineTo; int complete; };
        const Case cases[] = {
            {"12", "5", "12", "5", 1},
            {"12", "6", "12", "5", 0},
            {"13", "1", "12", "99", 0},
            {"11", "30", "12", "1", 1},
        };
        for (const Case& c : cases) {
            TypeDlgItemText(page, IDC_PAGE_FROM, c.pageFrom);
            TypeDlgItemText(page, IDC_LINE_FROM, c.lineFrom);
            TypeDlgItemText(page, IDC_PAGE_TO, c.pageTo);
            TypeDlgItemText(page, IDC_LINE_TO, c.lineTo);
            EXPECT_EQ(page.IsComplete(), c.complete) << c.pageFrom << "/" << c.lineFrom << " - " << c.pageTo << "/" << c.lineTo;
        }
        // No target, or no level, leaves the page incomplete.
        for (UINT id : {IDC_TARGET_WORD, IDC_TARGET_IDIOM, IDC_TARGET_GRAMMAR})
            Click(page, id);
        EXPECT_EQ(page.IsComplete(), 0);
        Click(page, IDC_TARGET_IDIOM);
        EXPECT_EQ(page.IsComplete(), 1);
        Click(page, IDC_LEVEL_BASIC);
        Click(page, IDC_LEVEL_ADVANCED);
        EXPECT_EQ(page.IsComplete(), 0);
        Click(page, IDC_LEVEL_ADVANCED);
        EXPECT_EQ(main.GetReachableStep(), 2);
        // Leaving the page stores the values.
        main.GoToStep(0);
        auto* storage = static_cast<CWDSSelectJoken*>(main.GetPage(1)->GetStorage());
        EXPECT_EQ(storage->GetRangeMode(), 1);
        EXPECT_EQ(storage->GetPageFrom(), 11u);
        EXPECT_EQ(storage->GetLineFrom(), 30u);
        EXPECT_EQ(storage->GetPageTo(), 12u);
        EXPECT_EQ(storage->GetLineTo(), 1u);
        EXPECT_TRUE(storage->IsTargetOn(1));
        EXPECT_FALSE(storage->IsTargetOn(0));
        EXPECT_FALSE(storage->IsLevelOn(0));
        EXPECT_TRUE(storage->HasSettings());
        main.CloseWizard();
    });
}

TEST_F(WizardRun, NumberFieldsAreCorrectedAsTheUserTypes)
{
    RunWizard([](CRukoSDlg& main) {
        main.GoToStep(1);
        CDlgSelectJoken& page = ConditionsPage(main);
        Click(page, IDC_RANGE_PAGES);
        struct Case { UINT id; const char* typed; const char* shown; };
        const Case cases[] = {
            {IDC_PAGE_FROM, "7000", "7000"},
            {IDC_PAGE_FROM, "70000", "32767"},  // the fifth digit
            {IDC_PAGE_TO, "", "1"},             // empty counts as 0
            {IDC_LINE_FROM, "100", "99"},
            {IDC_LINE_TO, "0", "1"},
            {IDC_LINE_TO, "42", "42"},
        };
        for (const Case& c : cases) {
            TypeDlgItemText(page, c.id, c.typed);
            EXPECT_EQ(Text(page, c.id), c.shown) << c.typed;
        }
        main.CloseWizard();
    });
}

TEST_F(WizardRun, CheckNumberEditClampsItsBoundsFirst)
{
    RunWizard([](CRukoSDlg& main) {
        CDlgSelectJoken& page = ConditionsPage(main);
        auto* edit = dynamic_cast<CEdit*>(page.GetDlgItem(IDC_PAGE_FROM));
        struct Case { const char* text; int minimum; int maximum; int result; const char* shown; };
        const Case cases[] = {
            {"5", 1, 10, 1, "5"},
            {"50", -20, 40000, 1, "50"},
            {"40000", 0, 40000, 0, "32767"},
            {"3", 9, 4, 0, "9"},  // a maximum below the minimum becomes the minimum
            {"-4", -10, 5, 0, "0"},
        };
        for (const Case& c : cases) {
            edit->SetWindowText(c.text);
            EXPECT_EQ(page.CheckNumberEditWindow(edit, c.minimum, c.maximum), c.result) << c.text;
            EXPECT_EQ(edit->GetWindowText(), c.shown) << c.text;
        }
        EXPECT_EQ(page.CheckNumberEditWindow(nullptr, 0, 1), 0);
        main.CloseWizard();
    });
}

TEST_F(WizardRun, TickedLessonsCompleteThePageAndOnlyParagraphsAreStored)
{
    RunWizard([](CRukoSDlg& main) {
        PickRow(BookPage(main).GetList(), 0);
        main.GoToStep(1);
        CDlgSelectJoken& page = ConditionsPage(main);
        CMultiLineList& list = page.GetContents();
        ASSERT_GT(list.GetItemCount(), 2);
        // Lessons and sections show, paragraphs are hidden rows.
        EXPECT_LT(list.GetShownCount(), list.GetItemCount());
        // A partly ticked section alone leaves the page incomplete.
        CMultiLineListItem* section = nullptr;
        for (int row = 0; row < list.GetItemCount() && !section; ++row) {
            CMultiLineListItem* item = list.GetItem(row);
            if (item->depth == 1 && item->children.size() >= 2)
                section = item;
        }
        ASSERT_NE(section, nullptr);
        section->children[0]->state = 1;
        CMultiLineList::UpdateAncestors(section->children[0].get());
        list.Notify(LBN_SELCHANGE);
        EXPECT_EQ(section->state, 2);
        EXPECT_EQ(page.IsComplete(), 1);  // the ticked paragraph counts
        section->children[0]->state = 0;
        section->state = 2;
        list.Notify(LBN_SELCHANGE);
        EXPECT_EQ(page.IsComplete(), 0);

        list.SetCaretIndex(0);
        list.ToggleCurrent();
        EXPECT_EQ(page.IsComplete(), 1);
        main.GoToStep(0);
        auto* storage = static_cast<CWDSSelectJoken*>(main.GetPage(1)->GetStorage());
        ASSERT_FALSE(storage->GetSelected().empty());
        for (WDS_DATA_LISTTYPE_BASE* record : storage->GetSelected())
            EXPECT_EQ(static_cast<WDS_DATA_SELECTINDEX_BASE*>(record)->GetDepth(), 3);
        // Entering the page again shows the stored ticks.
        main.GoToStep(1);
        EXPECT_EQ(page.GetContents().GetItemState(0), 1);
        main.CloseWizard();
    });
}

// A table of contents with a row of depth 4 among the rows: it gets a
// candidate but no entry.
class CDeepRowPage : public CDlgSelectJoken {
public:
    using CDlgSelectJoken::CDlgSelectJoken;
    void ReadTocRow(_RecordsetPtr& rs, WDS_DATA_SELECTINDEX_BASE& record, CString& text) override
    {
        CDlgSelectJoken::ReadTocRow(rs, record, text);
        if (++m_row == 2) {
            for (int level = 1; level <= 4; ++level)
                record.level[level] = record.level[level] ? record.level[level] : 1;
        }
    }

private:
    int m_row = 0;
};

TEST_F(WizardRun, ARowOfAnotherDepthMovesNoTickToAnotherParagraph)
{
    RunWizard([](CRukoSDlg& main) {
        PickRow(BookPage(main).GetList(), 0);
        main.GoToStep(1);
        CDlgSelectJoken& real = ConditionsPage(main);
        CDeepRowPage page(&main);
        ASSERT_TRUE(page.Create());
        page.SetPageNumber(1);
        page.GetStorage();
        static_cast<CWDSSelectJoken*>(page.GetStorage())->Clear();
        ASSERT_EQ(page.QueryContents(), -1);
        CMultiLineList& list = page.GetContents();
        auto* storage = static_cast<CWDSSelectJoken*>(page.GetStorage());
        EXPECT_EQ(int(storage->GetCandidates().size()), real.GetContents().GetItemCount());
        EXPECT_EQ(list.GetItemCount(), real.GetContents().GetItemCount() - 1);
        // Tick the first paragraph after the deep row.
        CMultiLineListItem* paragraph = nullptr;
        for (int row = 2; row < list.GetItemCount() && !paragraph; ++row) {
            if (list.GetItem(row)->depth == 2)
                paragraph = list.GetItem(row);
        }
        ASSERT_NE(paragraph, nullptr);
        paragraph->state = 1;
        auto* candidate = static_cast<WDS_DATA_SELECTINDEX_BASE*>(storage->GetCandidate(int(paragraph->user)));
        ASSERT_NE(candidate, nullptr);
        std::vector<int> expected(candidate->level, candidate->level + 6);
        page.SaveToStorage();
        ASSERT_EQ(storage->GetSelected().size(), 1u);
        auto* stored = static_cast<WDS_DATA_SELECTINDEX_BASE*>(storage->GetSelected().front());
        EXPECT_EQ(stored->GetDepth(), 3);
        EXPECT_EQ(std::vector<int>(stored->level, stored->level + 6), expected);
        EXPECT_EQ(paragraph->user, DWORD(paragraph->index + 1));
        page.DestroyWindow();
        main.CloseWizard();
    });
}

TEST_F(WizardRun, ThePickerShowsALessonWithItsParagraphsAndOkTakesTheirTicks)
{
    RunWizard([this](CRukoSDlg& main) {
        PickRow(BookPage(main).GetList(), 0);
        main.GoToStep(1);
        CDlgSelectJoken& page = ConditionsPage(main);
        CMultiLineList& list = page.GetContents();
        list.SetCurSel(0);
        size_t shownEntries = 0;
        m_dialogs.QueueStep([&](CDialog& shown) {
            auto& picker = static_cast<CDlgSelectJokenSub&>(shown);
            EXPECT_EQ(picker.GetWindowText(), "目次指定 - Paragraphによる指定");
            CMultiLineList& entries = picker.GetList();
            shownEntries = size_t(entries.GetItemCount());
            // Every entry shows, paragraphs with their text.
            EXPECT_EQ(entries.GetShownCount(), entries.GetItemCount());
            EXPECT_EQ(entries.GetItem(0)->depth, 0);
            // Tick the last paragraph.
            entries.SetCaretIndex(entries.GetItemCount() - 1);
            entries.ToggleCurrent();
            EXPECT_EQ(entries.GetItem(0)->state, 2);
            vako::ui::ClickDlgItem(picker, IDOK);
        });
        Click(page, IDC_SHOW_CONTENTS);
        ASSERT_GT(shownEntries, 2u);
        // The page's paragraph took the tick; its lesson is partly ticked.
        EXPECT_EQ(list.GetItemState(int(shownEntries) - 1), 1);
        EXPECT_EQ(list.GetItemState(0), 2);
        EXPECT_EQ(page.IsComplete(), 1);
        // A paragraph row cannot be picked: nothing opens.
        list.SetCurSel(int(shownEntries) - 1);
        Click(page, IDC_SHOW_CONTENTS);
        main.CloseWizard();
    });
    EXPECT_EQ(m_dialogs.Shown(), (std::vector<UINT>{IDD_MAIN, IDD_SELECT_JOKEN_SUB}));
}

TEST_F(WizardRun, OnAScreenOfAnotherResolutionThePageKeepsItsPixelSizes)
{
    CSelectDlgBase::SetScreenResolutionForTesting(120);
    RunWizard([](CRukoSDlg& main) {
        // A font of height -12 becomes -9 (96 / 120, integer division).
        EXPECT_EQ(BookPage(main).GetScaledFontHeight(), -9);
        main.CloseWizard();
    });
    CSelectDlgBase::SetScreenResolutionForTesting(0);
}

} // namespace
