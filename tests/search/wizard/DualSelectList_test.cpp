// The two-list managers on a dialog of their own: moving rows across and
// back, reordering the chosen rows, the buttons' enabling, the word marks
// of the sub-question lists, and the list-control notifications.
#include "WizardFixture.h"

#include "platform/ui/CListCtrl.h"
#include "platform/ui/DialogTemplate.h"
#include "search/WordDuplicationChecker.h"
#include "search/wizard/DualSelectListManager.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kTemplate = 7701;
constexpr UINT kAvailable = 10, kSelected = 11, kAdd = 20, kAddAll = 21, kRemove = 22, kRemoveAll = 23,
               kUp = 24, kDown = 25;

// A dialog with both lists and all six buttons; its commands and
// notifications go through the manager first, as a page's do.
class PairDialog : public CDialog {
public:
    PairDialog(CDualSelectListManagerBase& manager, bool listControls)
        : CDialog(kTemplate + (listControls ? 1 : 0)), m_manager(manager)
    {
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_manager.RouteCommand(LOWORD(wParam), HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (auto* lists = dynamic_cast<CDualSelectListCtrlManager*>(&m_manager))
            lists->RouteNotify(UINT(header->idFrom), header, result);
        return CDialog::OnNotify(wParam, lParam, result);
    }

private:
    CDualSelectListManagerBase& m_manager;
};

void RegisterPairTemplates()
{
    for (bool listControls : {false, true}) {
        DialogTemplate dialog;
        dialog.id = kTemplate + (listControls ? 1 : 0);
        dialog.cx = 300;
        dialog.cy = 160;
        auto list = [&](UINT id, int x) {
            return listControls ? ListViewControl(id, x, 5, 110, 120, LVS_REPORT)
                                : ListBoxControl(id, x, 5, 110, 120, LBS_NOTIFY | LBS_EXTENDEDSEL);
        };
        dialog.controls = {list(kAvailable, 5),     PushButton("add", kAdd, 120, 10, 50, 14),
                           PushButton("all", kAddAll, 120, 30, 50, 14),
                           PushButton("remove", kRemove, 120, 50, 50, 14),
                           PushButton("none", kRemoveAll, 120, 70, 50, 14),
                           list(kSelected, 180),    PushButton("up", kUp, 120, 90, 50, 14),
                           PushButton("down", kDown, 120, 110, 50, 14)};
        vako::ui::RegisterDialogResource(dialog);
    }
}

DSLM_CONFIG Config(CWnd* owner, bool withAllButtons)
{
    DSLM_CONFIG config;
    config.owner = owner;
    config.availableList = kAvailable;
    config.selectedList = kSelected;
    config.addButton = kAdd;
    config.addAllButton = withAllButtons ? kAddAll : 0;
    config.removeButton = kRemove;
    config.removeAllButton = withAllButtons ? kRemoveAll : 0;
    config.moveUpButton = kUp;
    config.moveDownButton = kDown;
    return config;
}

class DualSelect : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        RegisterPairTemplates();
    }

    // The rows' texts of a list box or list control, top down; selected
    // rows end with "<".
    static std::vector<std::string> Rows(CWnd* list)
    {
        std::vector<std::string> rows;
        if (auto* box = dynamic_cast<CListBox*>(list)) {
            for (int row = 0; row < box->GetCount(); ++row) {
                CString text;
                box->GetText(row, text);
                rows.push_back(std::string(text) + (box->GetSel(row) > 0 ? "<" : ""));
            }
        } else if (auto* control = dynamic_cast<CListCtrl*>(list)) {
            for (int row = 0; row < control->GetItemCount(); ++row)
                rows.push_back(std::string(control->GetItemText(row, 0)) +
                               (control->GetItemState(row, LVIS_SELECTED) ? "<" : ""));
        }
        return rows;
    }
    static std::vector<std::string> Chosen(CDualSelectListManagerBase& manager)
    {
        std::vector<std::string> texts;
        for (CDSLMData* item : manager.GetChosenItems())
            texts.push_back(std::string(item->GetText()));
        return texts;
    }
    // The user selects exactly these rows of a list.
    static void Select(CDialog& dialog, UINT id, std::vector<int> rows)
    {
        CWnd* list = dialog.GetDlgItem(id);
        if (auto* box = dynamic_cast<CListBox*>(list)) {
            box->SetSel(-1, FALSE);
            for (int row : rows)
                box->SetSel(row, TRUE);
            box->Notify(LBN_SELCHANGE);
        } else if (auto* control = dynamic_cast<CListCtrl*>(list)) {
            control->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
            for (int row : rows)
                control->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        }
    }
    static bool Enabled(CDialog& dialog, UINT id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != 0; }
};

template <class Manager>
void AddItems(Manager& manager, std::initializer_list<const char*> texts)
{
    for (const char* text : texts) {
        CDLCMDataForDM item;
        item.SetText(text);
        manager.AddItem(item);
    }
    manager.Refresh();
}

} // namespace

// Both kinds of control behave alike: a table of the two managers.
TEST_F(DualSelect, MovesAcrossKeepTheOrderOfTheListsAndTheSelection)
{
    for (bool listControls : {false, true}) {
        SCOPED_TRACE(listControls ? "list controls" : "list boxes");
        CDSLCMForRukoDaimonManual listManager;
        CDSLBMForShomonManualSub boxManager;
        CDualSelectListManagerBase& manager =
            listControls ? static_cast<CDualSelectListManagerBase&>(listManager) : boxManager;
        CWordDuplicationChecker::GetInstance()->SetWords({});
        PairDialog dialog(manager, listControls);
        ASSERT_TRUE(dialog.Create(dialog.GetTemplateId()));
        manager.Init(Config(&dialog, true));
        if (listControls) {
            AddItems(listManager, {"A", "B", "C", "D", "E"});
            for (UINT id : {kAvailable, kSelected})
                dynamic_cast<CListCtrl*>(dialog.GetDlgItem(id))->InsertColumn(1, "n", LVCFMT_LEFT, 30);
        } else {
            AddItems(boxManager, {"A", "B", "C", "D", "E"});
        }
        const std::string mark = listControls ? "" : " ";
        CWnd* available = manager.GetAvailableList();
        CWnd* selected = manager.GetSelectedList();

        // Nothing selected: only Add-all works; Add does nothing.
        EXPECT_FALSE(Enabled(dialog, kAdd));
        EXPECT_TRUE(Enabled(dialog, kAddAll));
        EXPECT_FALSE(Enabled(dialog, kRemove));
        EXPECT_FALSE(Enabled(dialog, kRemoveAll));
        manager.RouteCommand(kAdd, 0);
        EXPECT_TRUE(manager.GetChosenItems().empty());

        // B and D across: the row that slid into B's place is selected.
        Select(dialog, kAvailable, {1, 3});
        EXPECT_TRUE(Enabled(dialog, kAdd));
        vako::ui::ClickDlgItem(dialog, kAdd);
        EXPECT_EQ(Chosen(manager), (std::vector<std::string>{"B", "D"}));
        EXPECT_EQ(Rows(available), (std::vector<std::string>{mark + "A", mark + "C<", mark + "E"}));
        EXPECT_EQ(Rows(selected), (std::vector<std::string>{"B<", "D<"}));
        EXPECT_FALSE(Enabled(dialog, kUp));
        EXPECT_FALSE(Enabled(dialog, kDown));

        // Add-all takes the rest in their order after the chosen ones.
        vako::ui::ClickDlgItem(dialog, kAddAll);
        EXPECT_EQ(Chosen(manager), (std::vector<std::string>{"B", "D", "A", "C", "E"}));
        EXPECT_TRUE(Rows(available).empty());
        EXPECT_FALSE(Enabled(dialog, kAdd));
        EXPECT_FALSE(Enabled(dialog, kAddAll));

        // Rows 2 and 3 up: they become 1 and 2, still selected.
        Select(dialog, kSelected, {1, 2});
        EXPECT_TRUE(Enabled(dialog, kUp));
        EXPECT_TRUE(Enabled(dialog, kDown));
        vako::ui::ClickDlgItem(dialog, kUp);
        EXPECT_EQ(Rows(selected), (std::vector<std::string>{"D<", "A<", "B", "C", "E"}));
        EXPECT_EQ(Chosen(manager), (std::vector<std::string>{"D", "A", "B", "C", "E"}));
        EXPECT_FALSE(Enabled(dialog, kUp));
        // The last row selected: no Move down.
        Select(dialog, kSelected, {4});
        EXPECT_TRUE(Enabled(dialog, kUp));
        EXPECT_FALSE(Enabled(dialog, kDown));
        Select(dialog, kSelected, {2});
        vako::ui::ClickDlgItem(dialog, kDown);
        EXPECT_EQ(Chosen(manager), (std::vector<std::string>{"D", "A", "C", "B", "E"}));

        // Remove then Add of one item puts it at the end, not at its old
        // place; back on the left it shows at its first place.
        Select(dialog, kSelected, {1});
        vako::ui::ClickDlgItem(dialog, kRemove);
        // An item keeps its selection across.
        EXPECT_EQ(Rows(available), (std::vector<std::string>{mark + "A<"}));
        EXPECT_EQ(Rows(selected), (std::vector<std::string>{"D", "C<", "B", "E"}));
        Select(dialog, kAvailable, {0});
        vako::ui::ClickDlgItem(dialog, kAdd);
        EXPECT_EQ(Chosen(manager), (std::vector<std::string>{"D", "C", "B", "E", "A"}));

        // Remove of the last rows: the new last row is selected.
        Select(dialog, kSelected, {3, 4});
        vako::ui::ClickDlgItem(dialog, kRemove);
        EXPECT_EQ(Rows(selected), (std::vector<std::string>{"D", "C", "B<"}));
        EXPECT_EQ(Rows(available), (std::vector<std::string>{mark + "A<", mark + "E<"}));
        vako::ui::ClickDlgItem(dialog, kRemoveAll);
        EXPECT_TRUE(manager.GetChosenItems().empty());
        EXPECT_EQ(Rows(available).size(), 5u);

        manager.Reset();
        EXPECT_TRUE(manager.GetAllItems().empty());
        EXPECT_TRUE(Rows(available).empty());
        dialog.DestroyWindow();
    }
}

TEST_F(DualSelect, ListControlsMoveOnDoubleClickAndShowTheCount)
{
    CDSLCMForRukoDaimonManual manager;
    PairDialog dialog(manager, true);
    ASSERT_TRUE(dialog.Create(dialog.GetTemplateId()));
    manager.Init(Config(&dialog, false));
    auto* available = dynamic_cast<CListCtrl*>(manager.GetAvailableList());
    auto* selected = dynamic_cast<CListCtrl*>(manager.GetSelectedList());
    for (CListCtrl* list : {available, selected}) {
        list->InsertColumn(0, "name", LVCFMT_LEFT, 80);
        list->InsertColumn(1, "count", LVCFMT_LEFT, 30);
    }
    EXPECT_TRUE(available->GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    for (int count : {7, 0, 12}) {
        CDLCMDataForDM item;
        item.SetText(std::to_string(count).c_str());
        item.SetCount(count);
        item.SetText2("text");
        manager.AddItem(item);
    }
    manager.Refresh();
    EXPECT_EQ(std::string(available->GetItemText(2, 1)), "12");

    // A double click (code -3) on the left moves the selected row across;
    // the item changes (-101) keep the flags.
    Select(dialog, kAvailable, {2});
    EXPECT_EQ(manager.GetAllItems()[2]->IsSelected(), 1);
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = available;
    click.hdr.idFrom = kAvailable;
    click.hdr.code = NM_DBLCLK;
    click.iItem = 2;
    LRESULT result = 0;
    EXPECT_EQ(manager.RouteNotify(kAvailable, &click.hdr, &result), 1);
    ASSERT_EQ(selected->GetItemCount(), 1);
    EXPECT_EQ(std::string(selected->GetItemText(0, 1)), "12");
    EXPECT_EQ(manager.HandleNotify(99, &click.hdr, &result), 0);

    // The ids of 0 (no Add-all, no Remove-all) are never touched.
    EXPECT_TRUE(Enabled(dialog, kAddAll));
    EXPECT_EQ(manager.RouteCommand(0, 0), 0);
    dialog.DestroyWindow();
}

TEST_F(DualSelect, WordsTheCheckerRefusesAreMarkedAndStayOnTheLeft)
{
    // Format 11 (group 10, first kind): a word used once in it is refused
    // for a second question of the same format; index -2 is never checked.
    CWordDuplicationChecker* checker = CWordDuplicationChecker::GetInstance();
    checker->SetWords({"apple", "river"});
    const int apple = checker->RegisterWord("apple", 11);
    ASSERT_GE(apple, 0);
    CDSLBMForShomonManualSub manager;
    manager.SetFormatCode(11);
    PairDialog dialog(manager, false);
    ASSERT_TRUE(dialog.Create(dialog.GetTemplateId()));
    manager.Init(Config(&dialog, false));
    struct Row {
        const char* text;
        int word;
    };
    for (Row row : {Row{"apple 1", apple}, Row{"apple 2", apple}, Row{"free", kNoWordIndex}}) {
        CDSLMDataSM item;
        item.SetText(row.text);
        item.wordIndex = row.word;
        manager.AddItem(item);
    }
    manager.Refresh();
    EXPECT_EQ(Rows(manager.GetAvailableList()),
              (std::vector<std::string>{" apple 1", " apple 2", " free"}));

    // Both apples selected: the first goes across, the second is refused
    // once the word is used, and shows "*".
    Select(dialog, kAvailable, {0, 1, 2});
    vako::ui::ClickDlgItem(dialog, kAdd);
    EXPECT_EQ(Chosen(manager), (std::vector<std::string>{"apple 1", "free"}));
    EXPECT_EQ(Rows(manager.GetAvailableList()), (std::vector<std::string>{"*apple 2<"}));
    EXPECT_EQ(checker->IsWordAvailable(apple, 11), 0);

    // Releasing the word (another page's Remove) and refreshing the left
    // list clears the mark; then it can be added.
    Select(dialog, kSelected, {0});
    vako::ui::ClickDlgItem(dialog, kRemove);
    EXPECT_EQ(checker->IsWordAvailable(apple, 11), 1);
    manager.RefreshAvailable();
    EXPECT_EQ(Rows(manager.GetAvailableList()), (std::vector<std::string>{" apple 1<", " apple 2"}));
    Select(dialog, kAvailable, {1});
    vako::ui::ClickDlgItem(dialog, kAdd);
    EXPECT_EQ(Chosen(manager), (std::vector<std::string>{"free", "apple 2"}));
    dialog.DestroyWindow();
    checker->Clear();
}
