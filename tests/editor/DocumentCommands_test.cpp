// The document's commands on a started editor: page setup, spacing, answer
// visibility, name fields, the field-size reset and save as with its file
// types, each driven through its dialog.
#include "EditorShellFixture.h"

#include "editor/CTovikView.h"
#include "editor/resources/DialogIds.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CAnswerVisibilityDlg.h"
#include "editor/ui/CFontDefaultSheet.h"
#include "editor/ui/CNameFieldDlg.h"
#include "editor/ui/CPageSetupSheet.h"
#include "editor/ui/CSpacingDlg.h"
#include "model/CEditChar.h"
#include "model/CEditKimeiran.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "model/CFontDefaults.h"
#include "model/ProgramFlags.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CPreviewView.h"
#include "tests/support/ToolkitFileDialogScript.h"

#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>

using namespace editor_test;
using vako::ui::ClickDlgItem;
using vako::ui::ClickSpinArrow;
using vako::ui::SelectDlgItem;
using vako::ui::TypeDlgItemText;

namespace {

// The name-field dialog's step that puts a name box on every page.
void NameBoxOnEveryPage(CDialog& shown)
{
    auto& grid = static_cast<CNameFieldDlg&>(shown).m_grid;
    for (int i = 0; i < grid.GetRowCount(); ++i) {
        CQVCell cell;
        grid.GetCell(0, i, cell);
        if (!cell.GetBool())
            grid.OnSideHdgDblClick(-1, i, RECT{}, CPoint(), 0);
    }
    ClickDlgItem(shown, IDOK);
}

class DocumentCommands : public EditorShell {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        m_boxes.Clear();
    }
    void TearDown() override { SetVerticalWriting(FALSE); }

    CEditPrint& Root() { return *Document()->GetPrint(); }
    CTovikView& View() { return *Document()->GetFirstView(); }

    // A name box on each of two pages.
    void NameBoxesOnTwoPages()
    {
        GrowToPages(2);
        m_dialogs.QueueStep(NameBoxOnEveryPage);
        Document()->EditNameFields(nullptr);
    }
    // Page 1's box edited: the editing started, the caret put at its start
    // and c typed. False when the editing did not start.
    bool TypeInFirstPageBox(char c)
    {
        CEditNode* box = Root().GetPageNameBox(0);
        View().GetViewMode().nameBox = box;
        View().SendMessage(WM_COMMAND, ID_EDIT_NAME_BOX);
        if (View().GetMode() != CTovikView::kModeNameBox)
            return false;
        View().GetCaret().PutBefore(box->FirstCaretLeaf());
        View().SendMessage(WM_CHAR, WPARAM(c), 1);
        return true;
    }
    // The page boxes that lack c, by index.
    std::vector<int> PageBoxesWithout(char c)
    {
        std::vector<int> lacking;
        for (int i = 0; i < Root().GetPageNameBoxCount(); ++i) {
            CStringW page;
            Root().GetPageNameBox(i)->GetSubtreeText(page);
            if (page.Find(char16_t(c)) == -1)
                lacking.push_back(i);
        }
        return lacking;
    }

    // Main questions with the given numbers of sub-questions.
    void BuildQuestions(const std::vector<int>& subs)
    {
        while (Root().CountMainQuestions() < int(subs.size()))
            Root().InsertMainQuestion(&View().GetCaret(), nullptr);
        for (size_t j = 0; j < subs.size(); ++j) {
            while (Root().CountSubQuestions(LONG(j + 1)) < subs[j])
                Root().InsertSubQuestion(LONG(j + 1), &View().GetCaret(), nullptr);
        }
        View().LayoutDocument();
    }

    void GrowToPages(LONG pages)
    {
        for (int i = 0; i < 400 && Root().GetPageCount() < pages; ++i) {
            Root().InsertMainQuestion(&View().GetCaret(), nullptr);
            View().LayoutDocument();
        }
        ASSERT_GE(Root().GetPageCount(), pages);
    }

    static std::string Text(CDialog& dialog, UINT id)
    {
        CString text;
        dialog.GetDlgItemText(int(id), text);
        return text.str();
    }

    std::string ReadFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    vako::ui::CScriptedDialogs m_dialogs;
};

} // namespace

TEST_F(DocumentCommands, VisibilityRowsFollowTheQuestionsAndPresetsApply)
{
    BuildQuestions({2, 0, 1});
    std::vector<std::pair<int, int>> rows;
    std::vector<int> presetColumn0;
    std::vector<std::vector<int>> presets;
    m_dialogs.QueueStep([&](CDialog& shown) {
        auto& dialog = static_cast<CAnswerVisibilityDlg&>(shown);
        for (const ANSWER_VISIBILITY_ROW& row : dialog.m_grid.m_rows)
            rows.emplace_back(row.mainNo, row.subNo);
        // Each preset over the last sub-question's row (3, 1): fields,
        // answers, answers with explanations.
        for (UINT preset : {IDC_PRESET_ANSWERS, IDC_PRESET_EXPLANATIONS}) {
            ClickDlgItem(dialog, preset);
            presets.push_back({dialog.m_grid.IsChecked(0, 5), dialog.m_grid.IsChecked(1, 5),
                               dialog.m_grid.IsChecked(2, 5), dialog.m_grid.IsChecked(1, 4)});
        }
        ClickDlgItem(dialog, IDC_PRESET_FIELDS);
        for (int i = 0; i < dialog.m_grid.GetRowCount(); ++i)
            presetColumn0.push_back(dialog.m_grid.IsChecked(0, i));
        ClickDlgItem(dialog, IDOK);
    });
    Document()->EditAnswerDisplay(nullptr);
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}, {2, 0}, {3, 0}, {3, 1}}));
    // A main question with sub-questions keeps its own parts off.
    EXPECT_EQ(presetColumn0, (std::vector<int>{0, 1, 1, 1, 0, 1}));
    EXPECT_EQ(presets, (std::vector<std::vector<int>>{{0, 1, 0, 0}, {0, 1, 1, 0}}));
    EXPECT_TRUE(Document()->IsModified());
    auto hidden = [&](LONG main, LONG sub, LONG kind) {
        CEditSentence* part = sub ? Root().FindSubPart(main, sub, kind) : Root().FindMainPart(main, kind);
        return part ? int(part->m_bHidden) : -1;
    };
    EXPECT_EQ(hidden(1, 0, CEditSentence::kPartAnswerField), 2);
    EXPECT_EQ(hidden(1, 1, CEditSentence::kPartAnswerField), 0);
    EXPECT_EQ(hidden(2, 0, CEditSentence::kPartAnswerField), 0);
    EXPECT_EQ(hidden(3, 1, CEditSentence::kPartAnswer), 2);
}

TEST_F(DocumentCommands, VisibilityHeadingsToggleAndOddValuesComeBackShown)
{
    BuildQuestions({1});
    if (CEditSentence* answer = Root().FindMainPart(1, CEditSentence::kPartAnswer))
        answer->m_bHidden = 1;
    if (CEditSentence* explanation = Root().FindMainPart(1, CEditSentence::kPartExplanation))
        explanation->m_bHidden = 2;
    std::vector<int> seen;
    m_dialogs.QueueStep([&](CDialog& shown) {
        auto& grid = static_cast<CAnswerVisibilityDlg&>(shown).m_grid;
        seen.push_back(grid.IsChecked(1, 0));  // 1 is neither shown nor hidden: ticked
        grid.OnTopHdgDblClick(2, -1, RECT{}, CPoint(), 0);  // some on: all on
        seen.push_back(grid.IsChecked(2, 0) && grid.IsChecked(2, 1));
        grid.OnSideHdgDblClick(-1, 1, RECT{}, CPoint(), 0);  // a full row goes off
        seen.push_back(grid.IsChecked(0, 1) + grid.IsChecked(1, 1) + grid.IsChecked(2, 1));
        ClickDlgItem(shown, IDOK);
    });
    Document()->EditAnswerDisplay(nullptr);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(Root().FindMainPart(1, CEditSentence::kPartAnswer)->m_bHidden, 0);
    EXPECT_EQ(Root().FindSubPart(1, 1, CEditSentence::kPartExplanation)->m_bHidden, 2);

    CAnswerVisibilityDlg empty;
    ANSWER_VISIBILITY_ROW untouched{7, 7, 7, 7, 7};
    EXPECT_EQ(empty.GetRows(&untouched, 0), 0);
    EXPECT_EQ(untouched.mainNo, 7);
}

// Explanations hidden while the caret stands in one give the caret up: a
// key typed next goes to the end of the shown text before, never into the
// hidden part.
TEST_F(DocumentCommands, PartsHiddenUnderTheCaretGiveItUp)
{
    BuildQuestions({1});
    CEditSentence* explanation = Root().FindSubPart(1, 1, CEditSentence::kPartExplanation);
    ASSERT_NE(explanation, nullptr);
    CEditCaret& caret = View().GetCaret();
    caret.ClearSelection();
    caret.PutBefore(explanation->GetEditChild(0));
    m_dialogs.QueueStep([](CDialog& shown) {
        ClickDlgItem(shown, IDC_PRESET_FIELDS);
        ClickDlgItem(shown, IDOK);
    });
    Document()->EditAnswerDisplay(nullptr);
    ASSERT_TRUE(explanation->m_bHidden);

    View().OnChar('Z', 1, 0);
    ASSERT_NE(caret.GetNode(), nullptr);
    const CEditNode* letter = CQVXMLNode::AsEditNode(caret.GetNode()->GetPrevSibling());
    ASSERT_TRUE(letter && letter->m_nKind == kKindEditChar && letter->GetText() == CStringW(u"Z"));
    EXPECT_TRUE(letter->IsVisible());
    EXPECT_EQ(letter->GetEditParent(), Root().FindSubPart(1, 1, CEditSentence::kPartAnswerField));
}

TEST_F(DocumentCommands, NameFieldsReplaceEveryBoxInOneUndoStep)
{
    GrowToPages(3);
    const LONG pages = Root().GetPageCount();
    auto allOn = [&](CDialog& shown) {
        auto& grid = static_cast<CNameFieldDlg&>(shown).m_grid;
        EXPECT_EQ(grid.GetRowCount(), pages);
        EXPECT_EQ(grid.m_flags.size(), size_t(pages));
        grid.OnTopHdgDblClick(0, -1, RECT{}, CPoint(), 0);
        CQVCell cell;
        grid.GetCell(0, 0, cell);
        if (!cell.GetBool())
            grid.OnTopHdgDblClick(0, -1, RECT{}, CPoint(), 0);
        ClickDlgItem(shown, IDOK);
    };
    m_dialogs.QueueStep(allOn);
    Document()->EditNameFields(nullptr);
    EXPECT_EQ(Root().GetPageNameBoxCount(), pages);
    for (LONG page = 1; page <= pages; ++page)
        EXPECT_TRUE(Root().GetPageNameBoxFlag(page)) << page;
    EXPECT_TRUE(Document()->GetUndoHistory().CanUndo());
    // The same flags again: every box is a fresh copy, still one step.
    CEditNode* first = Root().GetPageNameBox(0);
    m_dialogs.QueueStep([](CDialog& shown) { ClickDlgItem(shown, IDOK); });
    Document()->EditNameFields(nullptr);
    EXPECT_EQ(Root().GetPageNameBoxCount(), pages);
    EXPECT_NE(Root().GetPageNameBox(0), first);
    View().OnEditUndo();
    EXPECT_EQ(Root().GetPageNameBox(0), first);
    EXPECT_EQ(Root().GetPageNameBoxCount(), pages);
}

namespace {

// The display dialog's step that turns every answer field, answer and
// explanation on or off.
void EveryPartShown(CDialog& shown, bool on)
{
    auto& grid = static_cast<CAnswerVisibilityDlg&>(shown).m_grid;
    for (int column = 0; column < 3; ++column) {
        grid.OnTopHdgDblClick(column, -1, RECT{}, CPoint(), 0);
        if (grid.IsChecked(column, 0) != on)
            grid.OnTopHdgDblClick(column, -1, RECT{}, CPoint(), 0);
    }
    ClickDlgItem(shown, IDOK);
}

} // namespace

// The display is no undo step: a page it takes away keeps its name box,
// hidden, and gets it back when the page returns.
TEST_F(DocumentCommands, HidingAPageAwayKeepsItsNameBoxForItsReturn)
{
    GrowToPages(2);
    const LONG pages = Root().GetPageCount();
    m_dialogs.QueueStep(NameBoxOnEveryPage);
    Document()->EditNameFields(nullptr);
    ASSERT_EQ(Root().GetPageNameBoxCount(), pages);
    CEditNode* lastBox = Root().GetPageNameBox(int(pages) - 1);
    m_dialogs.QueueStep([](CDialog& shown) { EveryPartShown(shown, false); });
    Document()->EditAnswerDisplay(nullptr);
    ASSERT_LT(Root().GetPageCount(), pages);
    EXPECT_EQ(Root().GetPageNameBoxCount(), pages);
    EXPECT_TRUE(Root().GetPageNameBoxFlag(pages));
    EXPECT_FALSE(lastBox->IsVisible());

    m_dialogs.QueueStep([](CDialog& shown) { EveryPartShown(shown, true); });
    Document()->EditAnswerDisplay(nullptr);
    ASSERT_EQ(Root().GetPageCount(), pages);
    EXPECT_EQ(Root().NameBoxOfPage(pages), lastBox);
    EXPECT_TRUE(lastBox->IsVisible());
    EXPECT_EQ(lastBox->m_nPage, pages);
    View().OnEditUndo();
    EXPECT_EQ(Root().GetPageNameBoxCount(), 0);
    Document()->DeleteContents();
}

// Commands that read or replace the name boxes while one of them is being
// edited: the editing ends first, its text in the worksheet's box and on
// every page, and the view edits no box that has left the document.
TEST_F(DocumentCommands, NameBoxEditingEndsBeforeTheBoxesAreUsed)
{
    const std::string written = (m_home / "written.qvp").string();
    struct Case {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"name fields",
         [&] {
             m_dialogs.QueueStep([](CDialog& shown) { ClickDlgItem(shown, IDOK); });
             Document()->EditNameFields(nullptr);
         }},
        {"answer visibility",
         [&] {
             m_dialogs.QueueStep([](CDialog& shown) {
                 ClickDlgItem(shown, IDC_PRESET_ANSWERS);
                 ClickDlgItem(shown, IDOK);
             });
             Document()->EditAnswerDisplay(nullptr);
         }},
        {"print file written", [&] { EXPECT_EQ(Document()->WritePrintFile(written.c_str()), 1); }},
    };
    NameBoxesOnTwoPages();
    ASSERT_GE(Root().GetPageNameBoxCount(), 2);
    char typed = 'W';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++typed;
        ASSERT_TRUE(TypeInFirstPageBox(typed));
        c.run();
        EXPECT_EQ(View().GetMode(), CTovikView::kModeNormal);
        EXPECT_EQ(View().GetViewMode().nameBox, nullptr);
        CStringW text;
        Root().GetNameBox().GetSubtreeText(text);
        EXPECT_NE(text.Find(char16_t(typed)), -1);
        EXPECT_EQ(PageBoxesWithout(typed), std::vector<int>{});
    }
    // The written file holds the last edit in its name box.
    CTovikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(written.c_str()));
    CStringW saved;
    reopened.GetPrint()->GetNameBox().GetSubtreeText(saved);
    EXPECT_NE(saved.Find(char16_t(typed)), -1);
}

// A name-box edit undone (the end, then the key): the view edits the box
// again with both steps left to redo. The display dialog cancelled, or
// closed with OK as it opened, chooses nothing: the editing goes on and
// redo gives the edit back.
TEST_F(DocumentCommands, TheDisplayDialogChoosingNothingKeepsANameBoxEditToRedo)
{
    const struct {
        const char* name;
        UINT button;
    } closings[] = {{"cancelled", IDCANCEL}, {"OK as opened", IDOK}};
    NameBoxesOnTwoPages();
    ASSERT_GE(Root().GetPageNameBoxCount(), 2);
    char typed = 'P';
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        ++typed;
        ASSERT_TRUE(TypeInFirstPageBox(typed));
        View().EndNameBoxEdit();
        View().OnEditUndo();
        View().OnEditUndo();
        ASSERT_EQ(View().GetMode(), CTovikView::kModeNameBox);

        const UINT button = closing.button;
        m_dialogs.QueueStep([button](CDialog& shown) { ClickDlgItem(shown, button); });
        Document()->EditAnswerDisplay(nullptr);
        EXPECT_EQ(View().GetMode(), CTovikView::kModeNameBox);
        EXPECT_TRUE(Document()->GetUndoHistory().CanRedo()) << "the dialog dropped the steps left to redo";
        View().OnEditRedo();
        View().OnEditRedo();
        EXPECT_EQ(View().GetMode(), CTovikView::kModeNormal);
        EXPECT_EQ(PageBoxesWithout(typed), std::vector<int>{}) << "redo did not give these boxes the edit back";
    }
}

TEST_F(DocumentCommands, FieldSizeResetIsOneStepOrNothing)
{
    BuildQuestions({1});
    EXPECT_FALSE(Document()->IsModified());
    Document()->ResetFieldSizes();
    EXPECT_FALSE(Document()->IsModified());
    EXPECT_FALSE(Document()->GetUndoHistory().CanUndo());
    CEditSentence* field = Root().FindMainPart(1, CEditSentence::kPartAnswerField);
    ASSERT_NE(field, nullptr);
    field->ChangeFormat()->m_nAreaWidth = 4000;
    Document()->ResetFieldSizes();
    EXPECT_EQ(field->Format().m_nAreaWidth, 0);
    EXPECT_TRUE(Document()->IsModified());
    View().OnEditUndo();
    EXPECT_EQ(field->Format().m_nAreaWidth, 4000);
}

TEST_F(DocumentCommands, PageSetupShowsVerticalPaperUprightWithRotatedMargins)
{
    SetVerticalWriting(TRUE);
    Root().SetPageSize(25700, 18200);
    Root().SetMargins(1000, 2050, 3000, 4000);  // left, top, right, bottom
    Root().m_nLineSpacing = 71;
    std::vector<std::string> seen;
    m_dialogs.QueueStep([&](CDialog& shown) {
        auto& sheet = static_cast<CPageSetupSheet&>(shown);
        CPageSizePage& paper = sheet.m_sizePage;
        seen.push_back(std::to_string(paper.m_nPaper) + "/" + std::to_string(paper.m_nOrientation));
        seen.push_back(Text(paper, IDC_LINE_SPACING));
        sheet.SetActivePage(1);
        CPageMarginPage& margins = sheet.m_marginPage;
        for (UINT id : {IDC_MARGIN_TOP, IDC_MARGIN_LEFT, IDC_MARGIN_BOTTOM, IDC_MARGIN_RIGHT})
            seen.push_back(Text(margins, id));
        ClickDlgItem(sheet, IDOK);
    });
    EXPECT_EQ(Document()->PageSetup(0, nullptr), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"2/0", "4", "10", "40", "30", "20"}));
    EXPECT_EQ(Root().GetPageSize().cx, 25700);
    EXPECT_EQ(Root().GetPageSize().cy, 18200);
    const RECT margins = Root().GetMargins();
    EXPECT_EQ(margins.left, 1000);
    EXPECT_EQ(margins.top, 2000);  // whole millimetres: 20.5 mm went to 20
    EXPECT_EQ(margins.right, 3000);
    EXPECT_EQ(margins.bottom, 4000);
    EXPECT_EQ(Root().m_nLineSpacing, 71);  // left as shown: kept, not 70
    EXPECT_TRUE(Document()->IsModified());
}

TEST_F(DocumentCommands, PageSetupConvertsTypedSpacingAndRefusesBadOnes)
{
    Root().m_nLineSpacing = 71;
    std::vector<std::string> seen;
    m_dialogs.QueueStep([&](CDialog& shown) {
        auto& sheet = static_cast<CPageSetupSheet&>(shown);
        CPageSizePage& paper = sheet.m_sizePage;
        TypeDlgItemText(paper, IDC_LINE_SPACING, "3.5");
        ClickSpinArrow(paper, IDC_LINE_SPACING_SPIN, 1);
        seen.push_back(Text(paper, IDC_LINE_SPACING));
        TypeDlgItemText(paper, IDC_LINE_SPACING, "3.5");
        TypeDlgItemText(paper, IDC_CHAR_SPACING, "11");
        ClickDlgItem(sheet, IDOK);  // refused: the sheet stays
        seen.push_back(sheet.GetSafeHwnd() ? "open" : "closed");
        TypeDlgItemText(paper, IDC_CHAR_SPACING, ".5");
        SelectDlgItem(paper, IDC_PAPER, 1);
        ClickDlgItem(paper, IDC_LANDSCAPE);
        ClickDlgItem(sheet, IDOK);
    });
    EXPECT_EQ(Document()->PageSetup(0, nullptr), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "open"}));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].caption, "文字間");
    EXPECT_EQ(Root().m_nLineSpacing, 62);  // 3.5 pt = 124, halved
    EXPECT_EQ(Root().Format().m_nLetterSpacing, 18);
    EXPECT_EQ(Root().GetPageSize().cx, 36400);  // B4 横
    EXPECT_EQ(Root().GetPageSize().cy, 25700);
}

TEST_F(DocumentCommands, PageSetupCancelChangesNothingAndMarginsAreRangeChecked)
{
    Root().SetMargins(1050, 1050, 1050, 1050);
    m_dialogs.QueueStep([](CDialog& shown) { ClickDlgItem(shown, IDCANCEL); });
    EXPECT_EQ(Document()->PageSetup(0, nullptr), 2);
    EXPECT_EQ(Root().GetMargins().left, 1050);
    EXPECT_FALSE(Document()->IsModified());

    // Opened on the answer sheet page; a margin of 101 is refused by the
    // framework's range check; the print button applies what was typed.
    int first = -1;
    bool stayed = false;
    m_dialogs.QueueStep([&](CDialog& shown) {
        auto& sheet = static_cast<CPageSetupSheet&>(shown);
        first = sheet.GetActiveIndex();
        sheet.SetActivePage(1);
        TypeDlgItemText(sheet.m_marginPage, IDC_MARGIN_TOP, "101");
        ClickDlgItem(sheet.m_marginPage, IDC_PRINT);
        stayed = sheet.GetSafeHwnd() != nullptr;
        TypeDlgItemText(sheet.m_marginPage, IDC_MARGIN_TOP, "25");
        ClickDlgItem(sheet.m_marginPage, IDC_PRINT);
    });
    EXPECT_EQ(Document()->PageSetup(2, nullptr), 1);
    EXPECT_EQ(first, 2);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "0 から 100 までの整数を入力してください。");
    EXPECT_EQ(Root().GetMargins().top, 2500);
    EXPECT_EQ(Root().GetMargins().left, 1000);
}

// Margins that leave the text too little room are refused with what the
// text needs, and the sheet stays open; the document keeps its page.
TEST_F(DocumentCommands, PageSetupRefusesMarginsThatLeaveNoRoomForTheText)
{
    const struct {
        const char* what;
        BOOL vertical;
        bool twoColumns;
        const char* top;
        const char* bottom;
        const char* left;
        const char* right;
        const char* limits;  // empty: accepted
    } cases[] = {
        {"B5, 100 mm left and right", FALSE, false, "20", "20", "100", "100", "左右の余白の合計を 132 mm 以下、上下の余白の合計を 207 mm 以下"},
        {"B5 in two columns of 48 mm", FALSE, true, "20", "20", "40", "40", "左右の余白の合計を 77 mm 以下"},
        {"B5 in two columns of 53 mm", FALSE, true, "20", "20", "35", "35", ""},
        {"vertical B5 in two columns, 80 mm above and below", TRUE, true, "80", "80", "20", "20", "上下の余白の合計を 152 mm 以下"},
        {"vertical B5 in one column, 80 mm above and below", TRUE, false, "80", "80", "20", "20", ""},
    };
    for (const auto& c : cases) {
        SetVerticalWriting(c.vertical);
        // B5 upright as the sheet shows it.
        Root().SetPageSize(c.vertical ? 25700 : 18200, c.vertical ? 18200 : 25700);
        Root().SetMargins(2000, 2000, 2000, 2000);
        Root().SetColumns(1, 500);
        m_boxes.Clear();
        m_dialogs.QueueStep([&](CDialog& shown) {
            auto& sheet = static_cast<CPageSetupSheet&>(shown);
            ClickDlgItem(sheet.m_sizePage, c.twoColumns ? IDC_TWO_COLUMNS : IDC_ONE_COLUMN);
            sheet.SetActivePage(1);
            auto type = [&](const char* top, const char* bottom, const char* left, const char* right) {
                TypeDlgItemText(sheet.m_marginPage, IDC_MARGIN_TOP, top);
                TypeDlgItemText(sheet.m_marginPage, IDC_MARGIN_BOTTOM, bottom);
                TypeDlgItemText(sheet.m_marginPage, IDC_MARGIN_LEFT, left);
                TypeDlgItemText(sheet.m_marginPage, IDC_MARGIN_RIGHT, right);
                ClickDlgItem(sheet, IDOK);
            };
            type(c.top, c.bottom, c.left, c.right);
            // Refused, the sheet is still there to take other margins.
            if (!m_boxes.Shown().empty())
                type("15", "15", "15", "15");
        });
        EXPECT_EQ(Document()->PageSetup(0, nullptr), 1) << c.what;
        const RECT margins = Root().GetMargins();
        if (*c.limits) {
            ASSERT_EQ(m_boxes.Shown().size(), 1u) << c.what;
            const std::string& text = m_boxes.Shown()[0].text;
            EXPECT_EQ(text.rfind("余白が大きすぎて、本文を入れる場所が足りません。", 0), 0u) << text;
            EXPECT_NE(text.find("50 mm 以上"), std::string::npos) << text;
            EXPECT_NE(text.find(c.limits), std::string::npos) << c.what << ": " << text;
            EXPECT_EQ(margins.left, 1500) << c.what;
            EXPECT_EQ(margins.top, 1500) << c.what;
        } else {
            EXPECT_EQ(Messages(), std::vector<std::string>{}) << c.what;
            // Stored turned in vertical writing: the sheet's top and bottom
            // are the page's left and right there.
            const LONG shownAcross = c.vertical ? margins.top + margins.bottom : margins.left + margins.right;
            const LONG shownDown = c.vertical ? margins.left + margins.right : margins.top + margins.bottom;
            EXPECT_EQ(shownAcross, 100 * (atoi(c.left) + atoi(c.right))) << c.what;
            EXPECT_EQ(shownDown, 100 * (atoi(c.top) + atoi(c.bottom))) << c.what;
        }
    }
}

TEST_F(DocumentCommands, SpacingCommandsStoreTheirValues)
{
    Root().m_nLineSpacing = 71;
    m_dialogs.QueueStep([](CDialog& shown) { ClickDlgItem(shown, IDOK); });
    Document()->OnLineSpacing();
    EXPECT_EQ(Root().m_nLineSpacing, 71);
    m_dialogs.QueueStep([](CDialog& shown) {
        TypeDlgItemText(shown, IDC_LINE_SPACING, "10.9");
        ClickDlgItem(shown, IDOK);
    });
    Document()->OnLineSpacing();
    EXPECT_EQ(Root().m_nLineSpacing, 385 >> 1);
    m_dialogs.QueueStep([](CDialog& shown) {
        TypeDlgItemText(shown, IDC_CHAR_SPACING, "2");
        ClickDlgItem(shown, IDOK);
    });
    Document()->OnCharSpacing();
    EXPECT_EQ(Root().Format().m_nLetterSpacing, 71);
    EXPECT_TRUE(Document()->IsModified());
}

TEST_F(DocumentCommands, SaveAsOffersFourFiltersAndExportsLeaveTheDocument)
{
    vako::ui::CScriptedFileDialog files;
    Document()->SetModifiedFlag(TRUE);
    const fs::path text = m_home / "sheet.txt";
    files.QueueAnswer(text.string(), 3);
    EXPECT_TRUE(Document()->DoSave(nullptr));
    ASSERT_EQ(files.Shown().size(), 1u);
    const auto& request = files.Shown()[0];
    EXPECT_EQ(request.fileName, "無題.qvb");
    ASSERT_EQ(request.filters.size(), 4u);
    EXPECT_EQ(request.filters[0], std::make_pair(std::string("プリントファイル(*.qvb)"), std::string("*.qvb")));
    EXPECT_EQ(request.filters[1], std::make_pair(std::string("HTMLファイル(*.htm)"), std::string("*.htm")));
    EXPECT_EQ(request.filters[2], std::make_pair(std::string("テキストファイル(*.txt)"), std::string("*.txt")));
    EXPECT_EQ(request.filters[3].second, "*.*");
    EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    EXPECT_TRUE(fs::exists(text));
    EXPECT_TRUE(Document()->GetPathName().IsEmpty());
    EXPECT_TRUE(Document()->IsModified());

    // Any name with the all-files filter still writes a package.
    Document()->SetPackage(FALSE);
    const fs::path plain = m_home / "sheet.qvp";
    files.QueueAnswer(plain.string(), 4);
    EXPECT_TRUE(Document()->DoSave(nullptr));
    EXPECT_EQ(ReadFile(plain).substr(0, 4), "MSCF");
    EXPECT_EQ(Document()->GetPathName().str(), plain.string());
    EXPECT_FALSE(Document()->IsModified());

    files.QueueAnswer((m_home / "page.htm").string(), 2);
    EXPECT_TRUE(Document()->DoSave(nullptr));
    EXPECT_TRUE(fs::exists(m_home / "page.htm"));
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// Save as through the toolkit's own dialog: the type chosen decides what
// is written. The exports leave the document's name, title and modified
// flag; only the print-file and all-files types write a package and rename
// the document.
TEST_F(DocumentCommands, SaveAsInTheToolkitDialogWritesTheChosenType)
{
    auto* paragraph = dynamic_cast<CEditSentence*>(Root().FindDescendantByKind(kKindEditSentence));
    ASSERT_NE(paragraph, nullptr);
    int at = 0;
    for (char16_t c : std::u16string(u"日本語")) {
        auto* character = new CEditChar(c);
        if (paragraph->GetChildCount() > 0)
            character->CopyFormat(*paragraph->GetEditChild(0));
        paragraph->InsertChildAt(at++, character);
    }
    const std::string shiftJis = "\x93\xFA\x96\x7B\x8C\xEA";  // 日本語 as written in the texts
    const struct {
        int type;
        const char* name;
        bool renames;
    } cases[] = {{2, "sheet.txt", false}, {1, "sheet.htm", false}, {3, "sheet.qvb", true}, {0, "sheet.qvb", true}};
    for (const auto& c : cases) {
        const CString title = Document()->GetTitle();
        const CString path = Document()->GetPathName();
        Document()->SetModifiedFlag(TRUE);
        fs::remove(m_home / c.name);
        ChooseTypeAndAccept(c.type, (m_home / "sheet").string().c_str());
        ASSERT_TRUE(Document()->DoSave(nullptr)) << c.name;
        const std::string bytes = ReadFile(m_home / c.name);
        EXPECT_EQ(bytes.substr(0, 4) == "MSCF", c.renames) << c.name;
        if (c.type == 2) {
            EXPECT_NE(bytes.find(shiftJis), std::string::npos) << "the text is written in Shift-JIS: " << AnsiToUtf8(bytes);
            EXPECT_NE(bytes.find("\r\n"), std::string::npos);
        }
        if (c.renames) {
            EXPECT_EQ(Document()->GetPathName().str(), (m_home / c.name).string());
            EXPECT_FALSE(Document()->IsModified());
        } else {
            EXPECT_EQ(Document()->GetPathName(), path) << c.name;
            EXPECT_EQ(Document()->GetTitle(), title) << c.name;
            EXPECT_TRUE(Document()->IsModified()) << c.name;
        }
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// ファイルを開く and 名前を付けて保存 close at one Escape wherever the keys
// stand in them (on the held button of the view shown too), and the
// worksheet stays as it was.
TEST_F(DocumentCommands, OpenAndSaveAsDialogsCloseAtOneEscapeWhereverTheKeysStand)
{
    Document()->SetModifiedFlag(TRUE);
    const CString path = Document()->GetPathName();
    const std::vector<std::string> open = WhereEscapeLeavesFileDialogOpen([this] {
        m_app->OnFileOpen();
        return false;
    });
    EXPECT_TRUE(open.empty()) << "ファイルを開く: Escape left it open on " << ::testing::PrintToString(open);
    const std::vector<std::string> saveAs =
        WhereEscapeLeavesFileDialogOpen([this] { return Document()->DoSave(nullptr) != FALSE; });
    EXPECT_TRUE(saveAs.empty()) << "名前を付けて保存: Escape left it open on " << ::testing::PrintToString(saveAs);
    EXPECT_EQ(Document()->GetPathName(), path);
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// Names as a Japanese desktop allows them, typed into the toolkit's own
// dialog, in a folder named with an emoji: every save type writes the file
// named (an HTML page its picture folder too), the title shows the name,
// the worksheet opens again through the dialog with its pictures, and the
// recent-file list still names it after a restart.
TEST_F(DocumentCommands, NamesTypedInTheToolkitDialogKeepEveryCharacter)
{
    const std::string worksheet = CopyPrint(Fixture("editor.qvp"));
    ASSERT_NE(m_app->OpenDocumentFile(Utf8ToAnsiPath(worksheet).c_str()), nullptr);
    const size_t picturesLeftOut = Root().GetPicturesLeftOut().size();
    const fs::path folder = m_home / u8"\U0001F600";
    fs::create_directories(folder);
    const struct {
        int type;
        std::u8string typed;
        std::u8string written;
        bool renames;
    } cases[] = {
        {2, u8"y\U0001F600z", u8"y\U0001F600z.txt", false},
        {1, u8"\U00020BB7田#1", u8"\U00020BB7田#1.htm", false},
        {0, u8"p\U0001F600", u8"p\U0001F600.qvb", true},
        {3, u8"caf\u00e9", u8"caf\u00e9.qvb", true},
        {0, u8"a\u301Cb#1", u8"a\u301Cb#1.qvb", true},
    };
    m_boxes.Clear();
    for (const auto& c : cases) {
        const fs::path written = folder / c.written;
        SCOPED_TRACE(written.string());
        ChooseTypeAndAccept(c.type, (folder / c.typed).string().c_str());
        ASSERT_TRUE(Document()->DoSave(nullptr));
        EXPECT_TRUE(fs::is_regular_file(written));
        if (c.renames) {
            EXPECT_EQ(AnsiToUtf8(Document()->GetPathName().str()), written.string());
            EXPECT_EQ(AnsiToUtf8(Document()->GetTitle().str()), written.filename().string());
        }
    }
    // The page's pictures are in its own folder, and the page finds them
    // ("#" escaped, or a browser would take it for the end of the path).
    const fs::path pictures = folder / u8"\U00020BB7田#1.files";
    ASSERT_TRUE(fs::is_directory(pictures));
    EXPECT_FALSE(fs::is_empty(pictures));
    const std::string page = ReadFile(folder / u8"\U00020BB7田#1.htm");
    ASSERT_GE(page.size(), 2u);
    std::u16string pageText((page.size() - 2) / 2, u' ');
    std::memcpy(pageText.data(), page.data() + 2, pageText.size() * 2);
    for (const auto& entry : fs::directory_iterator(pictures)) {
        std::u16string reference;
        for (char16_t c : Utf8ToUtf16((fs::path(u8"\U00020BB7田#1.files") / entry.path().filename()).string()))
            reference += c == u'#' ? std::u16string(u"%23") : std::u16string(1, c);
        EXPECT_NE(pageText.find(reference), std::u16string::npos) << entry.path().filename().string();
    }
    // Nothing was written under another name.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find('?'), std::string::npos) << entry.path().string();
    EXPECT_TRUE(m_boxes.Shown().empty());

    // Each package opens again through the open dialog with its pictures.
    for (const char8_t* name : {u8"p\U0001F600.qvb", u8"a\u301Cb#1.qvb"}) {
        const fs::path package = folder / name;
        SCOPED_TRACE(package.string());
        m_boxes.Clear();
        ChooseTypeAndAccept(0, package.string().c_str());
        m_app->OnFileOpen();
        EXPECT_EQ(AnsiToUtf8(Document()->GetPathName().str()), package.string());
        EXPECT_EQ(Root().GetPicturesLeftOut().size(), picturesLeftOut);
        EXPECT_EQ(Root().GetObjectsLeftOut(), 0);
    }
    TearDownApp();
    ASSERT_TRUE(Start());
    m_app->OnOpenRecentFile(ID_FILE_MRU_FILE1);
    EXPECT_EQ(AnsiToUtf8(Document()->GetPathName().str()), (folder / u8"a\u301Cb#1.qvb").string());
}

// A name that the pictures written beside a print file or a page cannot
// be named with is refused, saying which characters, before anything is
// written; the text export, which writes nothing beside it, takes it.
TEST_F(DocumentCommands, NamesSideFilesCannotCarryAreRefusedBeforeWriting)
{
    const fs::path folder = m_home / "refused";
    fs::create_directories(folder);
    const struct {
        int type;
        const char* typed;
        const char* written;
        const char* refused; // null: written
    } cases[] = {
        {0, "a\\b", "a\\b.qvb", "「\\」"},
        {1, "10:30", "10:30.htm", "「:」"},
        {0, "c:\\d", "c:\\d.qvb", "「:」「\\」"},
        {2, "a\\b:c", "a\\b:c.txt", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        m_boxes.Clear();
        ChooseTypeAndAccept(c.type, (folder / c.typed).string().c_str());
        EXPECT_EQ(Document()->DoSave(nullptr), c.refused ? FALSE : TRUE);
        if (!c.refused) {
            EXPECT_TRUE(fs::is_regular_file(folder / c.written));
            continue;
        }
        EXPECT_TRUE(fs::is_empty(folder));
        ASSERT_EQ(Messages().size(), 1u);
        const std::string shown = Messages().front();
        EXPECT_EQ(shown.rfind("ファイル名に使えない文字があるため、保存しませんでした。", 0), 0u) << AnsiToUtf8(shown);
        EXPECT_NE(AnsiToUtf8(shown).find((folder / c.written).string()), std::string::npos) << AnsiToUtf8(shown);
        EXPECT_NE(shown.find(std::string("使えない文字: ") + c.refused), std::string::npos) << AnsiToUtf8(shown);
    }
}

TEST_F(DocumentCommands, FailedSavesSayItAndLeaveTargetsAlone)
{
    vako::ui::CScriptedFileDialog files;
    // An export that cannot be written is told once, by the exporter.
    files.QueueAnswer((m_home / "missing" / "page.htm").string(), 2);
    EXPECT_FALSE(Document()->DoSave(nullptr));
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    m_boxes.Clear();
    files.QueueAnswer((m_home / "missing" / "sheet.txt").string(), 3);
    EXPECT_FALSE(Document()->DoSave(nullptr));
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_FALSE(fs::exists(m_home / "missing"));

    // A save that fails leaves the file that was there as it was.
    const fs::path target = m_home / "kept.qvb";
    {
        std::ofstream out(target, std::ios::binary);
        out << "earlier worksheet";
    }
    Document()->DeleteContents();  // nothing to write
    m_boxes.Clear();
    files.QueueAnswer(target.string(), 1);
    EXPECT_FALSE(Document()->DoSave(nullptr));
    EXPECT_EQ(ReadFile(target), "earlier worksheet");
    EXPECT_EQ(Messages(), std::vector<std::string>{"ファイルの保存に失敗しました。"});
    // An export whose print file cannot be written says so too.
    m_boxes.Clear();
    EXPECT_EQ(Document()->SaveAsText("sheet.txt", (m_home / "sheet.txt").string().c_str()), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ファイルの保存に失敗しました。"});
    EXPECT_FALSE(fs::exists(m_home / "sheet.txt"));
}

TEST_F(DocumentCommands, HtmlCommandOffersTheDocumentsNameAsAPage)
{
    vako::ui::CScriptedFileDialog files;
    Document()->OnSaveHtml();
    ASSERT_EQ(files.Shown().size(), 1u);
    EXPECT_EQ(files.Shown()[0].fileName, "無題.htm");
    EXPECT_EQ(files.Shown()[0].title, "HTML形式で保存");
    Document()->SetPathName((m_home / "week.one.qvb").string().c_str(), FALSE);
    Document()->OnSaveHtml();
    ASSERT_EQ(files.Shown().size(), 2u);
    EXPECT_EQ(files.Shown()[1].fileName, (m_home / "week.one.htm").string());
    EXPECT_EQ(files.Shown()[1].filters.size(), 2u);
}

TEST_F(DocumentCommands, FontDefaultsCommandStoresTheDefaultsAndTheInputFont)
{
    const LOGFONTA face = GetDefaultTextFont(FALSE);
    m_dialogs.QueueStep([](CDialog& shown) {
        auto& sheet = static_cast<CFontDefaultSheet&>(shown);
        EXPECT_EQ(sheet.GetPageCount(), 1);
        TypeDlgItemText(sheet.m_textPage, IDC_FONT_SIZE, "12");
        sheet.m_textPage.CheckDlgButton(IDC_ITALIC_ROW3, BST_CHECKED);
        ClickDlgItem(sheet, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_FONT_DEFAULTS, 0);
    EXPECT_EQ(GetDefaultTextSize(), 423);
    EXPECT_EQ(GetDefaultDigitSize(), 423);
    EXPECT_EQ(GetDefaultDigitItalic(FALSE), 1);
    EXPECT_STREQ(GetDefaultTextFont(FALSE).lfFaceName, face.lfFaceName);
    EXPECT_EQ(View().GetCaret().m_logFont.lfHeight, -423);
    int size = 0;
    EXPECT_TRUE(Frame()->GetFormatBar().GetFontSize(size));
    EXPECT_EQ(size, 423);
    GetFontDefaults().Reset();
}

TEST_F(DocumentCommands, AFailingNameBoxCopyKeepsItsUndoStep)
{
    GrowToPages(2);
    const int pages = int(Root().GetPageCount());
    std::vector<int> all(size_t(pages), 1);
    auto copy = [this] {
        auto box = std::make_unique<CEditKimeiran>();
        Root().GetNameBox().CopyTo(box.get());
        return box;
    };
    ASSERT_TRUE(Document()->ReplacePageNameBoxes(all, copy));
    ASSERT_EQ(Root().GetPageNameBoxCount(), pages);
    std::vector<CEditNode*> boxes;
    for (int i = 0; i < pages; ++i)
        boxes.push_back(Root().GetPageNameBox(i));
    // The second copy fails after every box was taken out.
    int made = 0;
    auto failing = [&]() -> std::unique_ptr<CEditKimeiran> {
        if (++made == 2)
            throw std::bad_alloc();
        return copy();
    };
    EXPECT_FALSE(Document()->ReplacePageNameBoxes(all, failing));
    EXPECT_EQ(Root().GetPageNameBoxCount(), 1);
    for (CEditNode* box : boxes)
        EXPECT_TRUE(Document()->GetUndoHistory().IsDeferred(box));
    // Undo puts the boxes that were there back, in their order.
    View().OnEditUndo();
    ASSERT_EQ(Root().GetPageNameBoxCount(), pages);
    for (int i = 0; i < pages; ++i) {
        EXPECT_EQ(Root().GetPageNameBox(i), boxes[size_t(i)]) << i;
        EXPECT_TRUE(Root().GetPageNameBoxFlag(i + 1)) << i;
    }
}

// The dialog offers the pages the worksheet has now; a box may stand for a
// page past them (the worksheet was longer). The command replaces every box,
// so no page keeps a flag without one, and undo gives each box its own page.
TEST_F(DocumentCommands, NameFieldsLeaveNoFlagPastTheirPagesAndUndoKeepsEachBoxsPage)
{
    GrowToPages(3);
    ASSERT_GE(Root().GetPageCount(), 3);
    auto copy = [this] {
        auto box = std::make_unique<CEditKimeiran>();
        Root().GetNameBox().CopyTo(box.get());
        return box;
    };
    ASSERT_TRUE(Document()->ReplacePageNameBoxes({1, 0, 1}, copy));
    const std::vector<CEditNode*> before{Root().GetPageNameBox(0), Root().GetPageNameBox(1)};
    const auto flags = [this] {
        std::vector<int> set;
        for (LONG page = 1; page <= 4; ++page)
            set.push_back(Root().GetPageNameBoxFlag(page) ? 1 : 0);
        return set;
    };
    // As on a worksheet shortened to two pages.
    ASSERT_TRUE(Document()->ReplacePageNameBoxes({1, 1}, copy));
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(Root().GetPageNameBoxCount(), 2);
    View().OnEditUndo();
    EXPECT_EQ(flags(), (std::vector<int>{1, 0, 1, 0}));
    ASSERT_EQ(Root().GetPageNameBoxCount(), 2);
    EXPECT_EQ(Root().GetPageNameBox(0), before[0]);
    EXPECT_EQ(Root().GetPageNameBox(1), before[1]);
}

TEST_F(DocumentCommands, ZoomDialogSetsTheViewButNotTheRememberedZoom)
{
    const int remembered = GetTovikApp()->m_nZoom;
    int shownZoom = 0;
    m_dialogs.QueueStep([&](CDialog& shown) {
        shownZoom = std::atoi(Text(shown, IDC_ZOOM).c_str());
        TypeDlgItemText(shown, IDC_ZOOM, "150");
        ClickDlgItem(shown, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ZOOM_DIALOG, 0);
    EXPECT_EQ(shownZoom, remembered);
    EXPECT_EQ(View().GetMapper().GetZoom(), 150);
    EXPECT_EQ(Frame()->GetStandardBar().GetZoomCombo().GetWindowText().str(), "150%");
    // The combo answers what it shows, not the item chosen before.
    EXPECT_EQ(Frame()->GetStandardBar().GetZoom(), 150);
    EXPECT_EQ(GetTovikApp()->m_nZoom, remembered);
}

TEST_F(DocumentCommands, PreviewPageSetupReopensThePreviewOnItsPage)
{
    GrowToPages(3);
    Frame()->ShowWindow(SW_SHOW);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    // The preview opens once the print system has answered, asked away
    // from the window's thread.
    const time_t giveUp = std::time(nullptr) + 60;
    while (!View().GetPreview() && std::time(nullptr) < giveUp)
        vako::ui::ProcessPendingEvents();
    CPreviewView* preview = View().GetPreview();
    ASSERT_NE(preview, nullptr);
    vako::ui::ProcessPendingEvents();
    preview->SetCurrentPage(2);
    // Cancelled: the preview stays as it is.
    m_dialogs.QueueStep([](CDialog& shown) { ClickDlgItem(shown, IDCANCEL); });
    Frame()->SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP_CMD, 0);
    EXPECT_EQ(View().GetPreview(), preview);
    EXPECT_FALSE(Document()->IsModified());
    // Applied: the preview opens again on the page it showed.
    m_dialogs.QueueStep([](CDialog& shown) {
        auto& sheet = static_cast<CPageSetupSheet&>(shown);
        TypeDlgItemText(sheet.m_sizePage, IDC_LINE_SPACING, "2");
        ClickDlgItem(shown, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP_CMD, 0);
    ASSERT_NE(View().GetPreview(), nullptr);
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(View().GetPreview()->GetCurrentPage(), 2);
    EXPECT_EQ(Root().m_nLineSpacing, 71 / 2);
    EXPECT_EQ(m_dialogs.Shown().size(), 2u);
    View().GetPreview()->Close();
}

TEST_F(DocumentCommands, TwoColumnsAskAboutAWideTableAndNoKeepsOneColumn)
{
    BuildQuestions({0});
    auto* table = new CEditTable;
    table->CreateCells(1, 1);
    Root().FindMainPart(1, CEditSentence::kPartQuestion)->AppendChild(table);
    for (int answer : {IDNO, IDYES}) {
        m_boxes.Clear();
        m_boxes.QueueAnswer(answer);
        m_dialogs.QueueStep([table](CDialog& shown) {
            table->SetBoxRect(RECT{0, 0, 15000, 1000});  // wider than half the body, as laid out
            auto& sheet = static_cast<CPageSetupSheet&>(shown);
            ClickDlgItem(sheet.m_sizePage, IDC_TWO_COLUMNS);
            TypeDlgItemText(sheet.m_sizePage, IDC_LINE_SPACING, "2");
            ClickDlgItem(shown, IDOK);
        });
        EXPECT_EQ(Document()->PageSetup(0, nullptr), 1);
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        const auto& question = m_boxes.Shown()[0];
        EXPECT_EQ(question.text, "はみ出す表組みがあります。よろしいですか？");
        EXPECT_EQ(question.caption, "確認");
        EXPECT_EQ(question.type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        EXPECT_EQ(Root().m_nColumnCount, answer == IDYES ? 2 : 1);
        EXPECT_EQ(Root().m_nLineSpacing, 71 / 2);  // applied either way
    }
}

TEST_F(DocumentCommands, AnswerSheetPageButtonsActOnTheDocumentAtOnce)
{
    BuildQuestions({1});
    CEditSentence* field = Root().FindMainPart(1, CEditSentence::kPartAnswerField);
    ASSERT_NE(field, nullptr);
    field->ChangeFormat()->m_nAreaWidth = 3000;
    std::vector<UINT> inner;
    m_dialogs.QueueStep([&](CDialog& shown) {
        auto& sheet = static_cast<CPageSetupSheet&>(shown);
        CPageFieldPage& page = sheet.m_fieldPage;
        m_boxes.QueueAnswer(IDCANCEL);
        ClickDlgItem(page, IDC_RESET_FIELD_SIZES);  // declined
        EXPECT_EQ(field->Format().m_nAreaWidth, 3000);
        m_boxes.QueueAnswer(IDOK);
        ClickDlgItem(page, IDC_RESET_FIELD_SIZES);
        EXPECT_EQ(field->Format().m_nAreaWidth, 0);
        // The visibility and name field commands open over the sheet.
        m_dialogs.QueueStep([&](CDialog& nested) {
            inner.push_back(nested.GetTemplateId());
            ClickDlgItem(nested, IDCANCEL);
        });
        ClickDlgItem(page, IDC_ANSWER_VISIBILITY);
        m_dialogs.QueueStep([&](CDialog& nested) {
            inner.push_back(nested.GetTemplateId());
            ClickDlgItem(nested, IDCANCEL);
        });
        ClickDlgItem(page, IDC_NAME_FIELDS);
        ClickDlgItem(shown, IDCANCEL);
    });
    EXPECT_EQ(Document()->PageSetup(2, nullptr), 2);
    EXPECT_EQ(inner, (std::vector<UINT>{IDD_ANSWER_VISIBILITY, IDD_NAME_FIELD}));
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    const auto& question = m_boxes.Shown()[0];
    EXPECT_EQ(question.text,
              "この操作を行うと、全てのフィールドのサイズがリセットされます。\n\n実行してよろしいですか？");
    EXPECT_EQ(question.caption, GetTovikApp()->m_strAppTitle.str());
    EXPECT_EQ(question.type, MB_OKCANCEL | MB_ICONINFORMATION);
    // The reset stays although the sheet was cancelled.
    EXPECT_EQ(field->Format().m_nAreaWidth, 0);
    EXPECT_TRUE(Document()->GetUndoHistory().CanUndo());
}
