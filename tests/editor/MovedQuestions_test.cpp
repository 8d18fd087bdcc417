// Questions cut, copied and pasted in the view as a teacher does: which
// questions the worksheet then marks as changed (the flags the saved file
// and the re-search read), where the parts of pasted questions go in a file
// whose header names an arrangement its layout does not have, the name
// boxes of the pages after such a move, the rows a drag in the margin
// selects, the question menu's commands on such a file, which keep
// questions whole and pages filled as a cut and a paste do, and where a
// letter typed after a cut undone, a paste redone or over selected rows
// goes (LettersTypedWhereShownOnScreen runs that test on a real display
// and keeps its pictures), what questions put back show of their answers
// and where they stand after the answer display or the separate answer
// sheet's arrangement changed, and what undo and redo give back across a
// change of that arrangement (QuestionsPutBackOnScreen runs those on a
// real display and keeps their prints), and where a deleted question's
// redo leaves the caret.
#include "EditSequence.h"
#include "HighlightedRows.h"
#include "MouseDrag.h"
#include "OpenedWorksheets.h"
#include "QuestionSheets.h"
#include "StudentCopy.h"
#include "ViewCommandFixture.h"

#include "editor/resources/DialogIds.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CPageSetupSheet.h"
#include "model/CEditKaiPage.h"
#include "model/CEditSentence.h"
#include "model/ProgramFlags.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWinApp.h"
#include "tests/support/PdfWords.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
extern int g_nEdition;

namespace moved_questions_tests {

using namespace editor_test;

namespace {

const char* const kCourseWorksheet = "tests/officeexport/wizard/course-worksheet.qvp";
const char* const kMismatchedHeader = "samples/prints/editor.qvp"; // field-sequence 2, parts question by question
const char* const kVertical = "samples/prints/vertical.qvp";

class MovedQuestions : public ViewCommands {
protected:
    QWidget* Widget() const { return View()->GetWidget(); }
    void Drag(QPoint from, QPoint to) { mouse_drag::Drag(Widget(), from, to); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(Widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(Widget(), &release);
        vako::ui::ProcessPendingEvents();
    }

    static std::string TextOf(const CEditNode& paragraph)
    {
        std::u16string text;
        opened_worksheets::CollectText(paragraph, text);
        return edit_tree_dump::Utf8(CStringW(text.substr(0, 6)));
    }
    // The question text (part kind 1) that begins with the characters of start.
    CEditSentence* QuestionText(const std::string& start) const
    {
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            auto* paragraph = dynamic_cast<CEditSentence*>(Root().GetEditChild(i));
            if (paragraph && paragraph->m_nKind == kKindEditSentence && paragraph->m_nPartKind == 1 &&
                TextOf(*paragraph).rfind(start, 0) == 0)
                return paragraph;
        }
        ADD_FAILURE() << "no question text " << start;
        return nullptr;
    }
    // The rows of a question in the window: a point in the margin before
    // the first line of the paragraph of part kind part, scrolled into sight.
    QPoint MarginOf(CEditSentence* text, LONG part)
    {
        CEditSentence* paragraph = Root().FindSubPart(text->m_nMainQuestionNo, text->m_nSubQuestionNo, part);
        EXPECT_NE(paragraph, nullptr);
        return paragraph ? highlighted_rows::RowMargin(*View(), *paragraph) : QPoint();
    }
    // The question text at the window's top edge (scrolled to from the
    // worksheet's end), its rows and the next ones in sight.
    void ScrollTo(CEditSentence* text)
    {
        Caret().ClearSelection();
        for (CEditNode* node : {Root().GetEditChild(Root().GetChildCount() - 1), static_cast<CEditNode*>(text)}) {
            Caret().PutBefore(node->FirstCaretLeaf());
            View()->PlaceCaret(TRUE);
            View()->ScrollToCaret();
            vako::ui::ProcessPendingEvents();
        }
    }
    // A drag in the margin from the question text's row of the question
    // beginning with start to its answer field's row, or to the text's row
    // of the question beginning with to.
    void DragRows(const std::string& start, const std::string& to = "")
    {
        CEditSentence* text = QuestionText(start);
        CEditSentence* last = to.empty() ? text : QuestionText(to);
        ASSERT_TRUE(text && last);
        ScrollTo(text);
        Drag(MarginOf(text, 1), MarginOf(last, to.empty() ? 2 : 1));
        ASSERT_EQ(Caret().GetSelectionParent(), &Root());
    }
    // A drag in the margin from the question text's row of the question
    // beginning with start to past the worksheet's last row.
    void DragRowsToTheEnd(const std::string& start)
    {
        CEditSentence* text = QuestionText(start);
        ASSERT_NE(text, nullptr);
        ScrollTo(text);
        const CEditNode* last = nullptr;
        for (int i = Root().GetChildCount() - 1; i >= 0 && !last; --i)
            if (Root().GetEditChild(i)->IsVisible())
                last = Root().GetEditChild(i);
        ASSERT_NE(last, nullptr);
        Drag(MarginOf(text, 1), highlighted_rows::RowMargin(*View(), *last, 40));
        ASSERT_EQ(Caret().GetSelectionParent(), &Root());
    }
    // The caret at the very start of the question text beginning with start.
    void CaretBefore(const std::string& start)
    {
        CEditSentence* text = QuestionText(start);
        ASSERT_NE(text, nullptr);
        ScrollTo(text);
        Key(Qt::Key_Home);
    }

    // The last question text (part kind 1) that begins with the characters
    // of start: a pasted copy stands after the question it copies.
    CEditSentence* LastQuestionText(const std::string& start) const { return LastQuestionText(Root(), start); }
    static CEditSentence* LastQuestionText(const CEditPrint& root, const std::string& start)
    {
        for (int i = root.GetChildCount() - 1; i >= 0; --i) {
            auto* paragraph = dynamic_cast<CEditSentence*>(root.GetEditChild(i));
            if (paragraph && paragraph->m_nKind == kKindEditSentence && paragraph->m_nPartKind == 1 &&
                TextOf(*paragraph).rfind(start, 0) == 0)
                return paragraph;
        }
        return nullptr;
    }
    // The last paragraph of text's question that the worksheet shows.
    CEditSentence* LastShownPart(const CEditSentence& text) const { return LastShownPart(Root(), text); }
    static CEditSentence* LastShownPart(const CEditPrint& root, const CEditSentence& text)
    {
        std::vector<CEditSentence*> parts;
        root.FindQuestionParagraphs(&text, parts);
        CEditSentence* shown = nullptr;
        for (CEditSentence* part : parts) {
            if (part->IsVisible() && (!shown || root.IndexOfChild(part) > root.IndexOfChild(shown)))
                shown = part;
        }
        return shown;
    }
    // The hidden paragraphs of root, as highlighted_rows::ParagraphKey
    // gives them.
    static std::multiset<std::string> HiddenParagraphs(const CEditPrint& root)
    {
        std::multiset<std::string> hidden;
        for (int i = 0; i < root.GetChildCount(); ++i) {
            if (const CEditNode* child = root.GetEditChild(i); child && child->m_bHidden)
                hidden.insert(highlighted_rows::ParagraphKey(*child));
        }
        return hidden;
    }
    // The pixels of area that differ between two pictures of the window.
    static int ChangedPixels(const QImage& before, const QImage& after, const QRect& area)
    {
        int changed = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                changed += before.pixel(x, y) != after.pixel(x, y);
        return changed;
    }
    // Where the pictures of the window go: VAKO_SCREEN_OUT, else the test's
    // home folder.
    fs::path PictureFolder() const
    {
        const char* out = std::getenv("VAKO_SCREEN_OUT");
        fs::path folder = out ? fs::path(out) : m_home / "screen";
        fs::create_directories(folder);
        return folder;
    }

    // The questions the saved file would flag as changed, as the question
    // texts begin, in the worksheet's order: a question whose record is
    // flagged or one of whose paragraphs is marked. Read without saving
    // (a save writes the flags into the records for good).
    std::vector<std::string> Flagged() const
    {
        std::vector<std::string> flagged;
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            auto* text = dynamic_cast<CEditSentence*>(Root().GetEditChild(i));
            if (!text || text->m_nKind != kKindEditSentence || text->m_nPartKind != 1)
                continue;
            std::vector<CEditSentence*> parts;
            Root().FindQuestionParagraphs(text, parts);
            bool changed = text->m_identity.m_nChanged != 0;
            for (const CEditSentence* part : parts)
                changed = changed || part->m_bModified;
            if (changed)
                flagged.push_back(TextOf(*text));
        }
        return flagged;
    }

    // Every part stands with its question: after its own question text and
    // before the next question's text.
    void ExpectPartsTogether(const std::string& what) const
    {
        const CEditSentence* text = nullptr;
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            auto* paragraph = dynamic_cast<CEditSentence*>(Root().GetEditChild(i));
            if (!paragraph || paragraph->m_nKind != kKindEditSentence)
                continue;
            if (paragraph->m_nPartKind == 1) {
                text = paragraph;
                continue;
            }
            ASSERT_NE(text, nullptr) << what << ": paragraph " << i;
            EXPECT_TRUE(paragraph->m_nMainQuestionNo == text->m_nMainQuestionNo &&
                        paragraph->m_nSubQuestionNo == text->m_nSubQuestionNo)
                << what << ": paragraph " << i << " (" << TextOf(*paragraph) << ", part "
                << paragraph->m_nPartKind << ") stands after question " << TextOf(*text);
        }
    }

    // The numbers are those a fresh renumbering gives.
    void ExpectFreshNumbers() const
    {
        const std::string rows = Rows();
        Root().RenumberQuestions();
        EXPECT_EQ(Rows(), rows) << "numbered anew";
    }

    // The worksheet's rows in order: a text box "g", a page break "|", a
    // question text as it begins, another part as its kind (f answer field,
    // a answer, e explanation) and its question's numbers.
    std::string Rows() const
    {
        std::string rows;
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            const CEditNode* child = Root().GetEditChild(i);
            const auto* paragraph = dynamic_cast<const CEditSentence*>(child);
            std::string row = child->m_nKind == kKindEditKaiPage ? "|" : child->m_nKind == kKindEditGai ? "g" : "?";
            if (paragraph && paragraph->m_nKind == kKindEditSentence && paragraph->m_nPartKind == 1) {
                row = TextOf(*paragraph);
            } else if (paragraph && paragraph->m_nKind == kKindEditSentence) {
                row = std::string(1, " ?fae"[std::clamp<LONG>(paragraph->m_nPartKind, 0, 4)]) +
                      std::to_string(paragraph->m_nMainQuestionNo);
                if (paragraph->m_nSubQuestionNo != 0)
                    row += "." + std::to_string(paragraph->m_nSubQuestionNo);
            }
            rows += (rows.empty() ? "" : " ") + row;
        }
        return rows;
    }
    // The rows of the questions beginning with first to last selected, as a
    // drag in the margin from the one's text to the other's leaves them.
    void SelectRows(const std::string& first, const std::string& last)
    {
        CEditSentence* from = QuestionText(first);
        CEditSentence* to = QuestionText(last);
        ASSERT_TRUE(from && to);
        Caret().ClearSelection();
        Caret().m_pAnchor = from;
        Caret().m_pNode = Root().GetEditChild(Root().IndexOfChild(to) + 1);
    }
    // The rows of the question beginning with start selected as a drag in
    // the margin from its text to its answer field leaves them.
    void SelectRowsOf(const std::string& start)
    {
        CEditSentence* text = QuestionText(start);
        ASSERT_NE(text, nullptr);
        CEditSentence* field = Root().FindSubPart(text->m_nMainQuestionNo, text->m_nSubQuestionNo, 2);
        ASSERT_NE(field, nullptr);
        Caret().ClearSelection();
        Caret().m_pAnchor = text;
        Caret().m_pNode = Root().GetEditChild(Root().IndexOfChild(field) + 1);
    }
    // Pastes with the caret at the end of the explanation of the question
    // beginning with start.
    void PasteAfterExplanationOf(const std::string& start)
    {
        CEditSentence* text = QuestionText(start);
        ASSERT_NE(text, nullptr);
        CEditSentence* explanation = Root().FindSubPart(text->m_nMainQuestionNo, text->m_nSubQuestionNo, 4);
        ASSERT_NE(explanation, nullptr);
        Caret().ClearSelection();
        Caret().PutBefore(explanation->GetEditChild(explanation->GetChildCount() - 1));
        Send(ID_EDIT_PASTE);
    }

    // The characters of word in the worksheet (the first place it stands).
    std::vector<CEditNode*> Word(std::u16string_view word) const
    {
        std::vector<CEditNode*> nodes = opened_worksheets::FindWord(Root(), word);
        EXPECT_EQ(nodes.size(), word.size()) << edit_tree_dump::Utf8(CStringW(std::u16string(word)));
        return nodes;
    }
    // Selects the characters first..last of word.
    void SelectInWord(std::u16string_view word, size_t first, size_t last)
    {
        const std::vector<CEditNode*> nodes = Word(word);
        ASSERT_GT(nodes.size(), last);
        Caret().ClearSelection();
        Caret().m_pAnchor = nodes[first];
        Caret().PutBefore(nodes[last]->GetNextSibling() ? static_cast<CEditNode*>(nodes[last]->GetNextSibling())
                                                        : nodes[last]);
        Caret().m_pAnchor = nodes[first];
    }
    // Saves the worksheet under name; the question texts (as they begin)
    // whose records the saved file flags as changed, as a reopening reads
    // them.
    std::vector<std::string> SavedFlags(const std::string& name)
    {
        const std::string path = (m_home / name).string();
        EXPECT_TRUE(Document()->OnSaveDocument(path.c_str()));
        CTovikDoc reopened;
        EXPECT_TRUE(reopened.OnOpenDocument(path.c_str()));
        std::vector<std::string> flagged;
        const CEditPrint& root = *reopened.GetPrint();
        for (int i = 0; i < root.GetChildCount(); ++i) {
            auto* text = dynamic_cast<const CEditSentence*>(root.GetEditChild(i));
            if (text && text->m_nKind == kKindEditSentence && text->m_nPartKind == 1 && text->m_identity.m_nChanged)
                flagged.push_back(TextOf(*text));
        }
        return flagged;
    }
    void Repeat(UINT command, int times)
    {
        for (int i = 0; i < times; ++i)
            Send(command);
    }

    // 表示 > 解答・解説　表示・非表示...: the preset button, then OK.
    void AnswerDisplay(UINT preset)
    {
        m_dialogs.QueueStep([preset](CDialog& shown) {
            vako::ui::ClickDlgItem(shown, preset);
            vako::ui::ClickDlgItem(shown, IDOK);
        });
        Send(ID_ANSWER_VISIBILITY);
    }
    // レイアウト > 別紙解答...: the pattern (0 しない, 1 to 3), then OK.
    void ArrangeAnswerSheets(int pattern)
    {
        m_dialogs.QueueStep([pattern](CDialog& shown) {
            auto& sheet = static_cast<CPageSetupSheet&>(shown);
            auto* patterns = dynamic_cast<CComboBox*>(sheet.m_fieldPage.GetDlgItem(IDC_PATTERN));
            ASSERT_NE(patterns, nullptr);
            patterns->SetCurSel(pattern);
            vako::ui::ClickDlgItem(shown, IDOK);
        });
        Send(ID_SEPARATE_ANSWER_SHEET);
    }
    // The words of each page of the worksheet printed, in reading order;
    // the print is kept in PictureFolder() as keptAs.
    std::vector<std::string> PrintedPages(const std::string& name, const std::string& keptAs)
    {
        const std::string path = PrintToPdf(name);
        fs::copy_file(path, PictureFolder() / keptAs, fs::copy_options::overwrite_existing);
        return student_copy::PrintedPages(path);
    }
    // The caret at the very start of the text of question mainNo (subNo).
    void CaretInto(LONG mainNo, LONG subNo)
    {
        CEditSentence* text = Root().FindSubPart(mainNo, subNo, 1);
        ASSERT_NE(text, nullptr);
        ScrollTo(text);
        Key(Qt::Key_Home);
    }
    // The student's print: the text the worksheet exports, as saved now.
    std::string ExportedText()
    {
        const std::string path = (m_home / "print.txt").string();
        EXPECT_EQ(Document()->SaveAsText("print.txt", path.c_str()), 1);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Which of the worksheet's blocks are hidden (h), in order.
    std::string HiddenRows() const
    {
        std::string rows;
        for (int i = 0; i < Root().GetChildCount(); ++i)
            rows += Root().GetEditChild(i)->m_bHidden ? 'h' : '-';
        return rows;
    }
    // Every question shows what the preset gives the whole worksheet (it
    // changes nothing when given again), and the student's print holds
    // the text of the worksheet opened with that preset alone.
    void ExpectShownAsPreset(UINT preset, const std::string& print, const std::string& what)
    {
        EXPECT_TRUE(ExportedText() == print) << what << ": the print holds other text than the worksheet shows";
        const std::string hidden = HiddenRows();
        AnswerDisplay(preset);
        EXPECT_EQ(HiddenRows(), hidden) << what << ": a question shows other parts than the worksheet does";
    }
    // The path of child indexes from the root to node.
    static std::vector<int> PathOf(const CEditNode* node)
    {
        std::vector<int> path;
        for (; node && node->GetParent(); node = node->GetEditParent())
            path.insert(path.begin(), node->GetParent()->IndexOfChild(node));
        return path;
    }

    vako::ui::CScriptedDialogs m_dialogs;

    // Prints the worksheet to a PDF file through the application's printer.
    std::string PrintToPdf(const std::string& name)
    {
        const std::string path = (m_home / name).string();
        EXPECT_EQ(student_copy::PrintToPdf(*View(), path), Root().GetPageCount());
        return path;
    }
};

// Cut, paste, undo and redo on the main job's worksheet: the questions
// flagged changed are exactly those whose content the step changed (the
// pasted ones, each copy alike, and one cut from in part), never the
// question the caret lands in; undo gives every question the flag it had
// and redo the flag the step gave it. The file saved after a cut undone
// flags nothing.
TEST_F(MovedQuestions, CutAndPasteFlagOnlyTheQuestionsTheyChanged)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> flagged;
        int steps; // the undo steps the case made
    };
    const std::vector<std::string> second = {"下線部の発音", "アmouth", "アclass", "アwatch"};
    const Case cases[] = {
        {"(1) cut", [&] {
             DragRows("practi");
             Send(ID_EDIT_CUT);
         }, {}, 1},
        {"main question 2 moved before main question 1", [&] {
             DragRows("下線部の発音", "アwatch");
             Send(ID_EDIT_CUT);
             CaretBefore("次の英語の意");
             Send(ID_EDIT_PASTE);
         }, second, 2},
        {"(2) pasted twice after (3)", [&] {
             DragRows("lunch");
             Send(ID_EDIT_COPY);
             CaretBefore("librar");
             Key(Qt::Key_End);
             Send(ID_EDIT_PASTE);
             Send(ID_EDIT_PASTE);
         }, {"lunch", "lunch"}, 2},
        {"a word cut out of (3)", [&] {
             const std::vector<CEditNode*> word = opened_worksheets::FindWord(Root(), u"library");
             ASSERT_EQ(word.size(), 7u);
             Caret().m_pAnchor = word[0];
             Caret().m_pNode = word[3];
             Send(ID_EDIT_CUT);
         }, {"rary"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
        ASSERT_TRUE(Flagged().empty());
        c.act();
        EXPECT_EQ(Flagged(), c.flagged);
        for (int i = 0; i < c.steps; ++i)
            Send(ID_EDIT_UNDO);
        EXPECT_EQ(Flagged(), std::vector<std::string>{}) << "undone";
        for (int i = 0; i < c.steps; ++i)
            Send(ID_EDIT_REDO);
        EXPECT_EQ(Flagged(), c.flagged) << "redone";
    }

    // Ctrl+X, Ctrl+Z, Ctrl+S: the file flags no question.
    StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
    DragRows("practi");
    Send(ID_EDIT_CUT);
    Send(ID_EDIT_UNDO);
    const std::string saved = (m_home / "cut-undone.qvp").string();
    ASSERT_TRUE(Document()->OnSaveDocument(saved.c_str()));
    CTovikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(saved.c_str()));
    for (const auto& record : reopened.GetPrint()->GetQuestionIds())
        EXPECT_EQ(record->m_nChanged, 0) << record->m_nQuestionId << "/" << record->m_nSubId;
}

// A save between an edit and its undo changes no flag: the file saved after
// the undo flags the questions as the opened file did, the one saved after
// the redo as the edit did, for a cut, typing and a paste alike. Edits each
// saved, all undone and saved again give the opened file's bytes back.
TEST_F(MovedQuestions, UndoAndRedoGiveTheFlagsOfTheTextTheyRestoreWhateverSavesCameBetween)
{
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::vector<std::string> flagged;
    };
    const Case cases[] = {
        {"tice cut out of practice", [&] {
             SelectInWord(u"practice", 4, 7);
             Send(ID_EDIT_CUT);
         }, {"prac"}},
        {"typed at the end of library", [&] {
             CaretBefore("librar");
             Key(Qt::Key_End);
             Key(Qt::Key_S, Qt::NoModifier, "s");
             Key(Qt::Key_Backspace);
             Key(Qt::Key_Y, Qt::NoModifier, "y");
         }, {"librar"}},
        {"(2) pasted after (3)", [&] {
             DragRows("lunch");
             Send(ID_EDIT_COPY);
             CaretBefore("librar");
             Key(Qt::Key_End);
             Send(ID_EDIT_PASTE);
         }, {"lunch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
        c.edit();
        EXPECT_EQ(SavedFlags("edited.qvp"), c.flagged);
        Repeat(ID_EDIT_UNDO, 20);
        EXPECT_EQ(SavedFlags("undone.qvp"), std::vector<std::string>{});
        Repeat(ID_EDIT_REDO, 20);
        EXPECT_EQ(SavedFlags("redone.qvp"), c.flagged);
    }

    // Both under one name: the pictures' side files are named after it.
    StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
    fs::create_directories(m_home / "opened");
    fs::create_directories(m_home / "undone");
    const std::string opened = (m_home / "opened" / "worksheet.qvp").string();
    ASSERT_TRUE(Document()->OnSaveDocument(opened.c_str()));
    for (const Case& c : cases) {
        c.edit();
        SavedFlags("edited.qvp");
    }
    Repeat(ID_EDIT_UNDO, 20);
    const std::string undone = (m_home / "undone" / "worksheet.qvp").string();
    ASSERT_TRUE(Document()->OnSaveDocument(undone.c_str()));
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_TRUE(bytes(undone) == bytes(opened)) << "the undone worksheet is saved as the opened one";
}

// After a cut or a paste over a selection is undone, the caret stands where
// the text put back ends (the next Shift+Right selects the character after
// it); after the redo, where the step left it.
TEST_F(MovedQuestions, AnUndoneCutLeavesTheCaretWhereTheTextPutBackEnds)
{
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"cut", [&] { Send(ID_EDIT_CUT); }},
        {"pasted over", [&] {
             Send(ID_EDIT_COPY);
             Send(ID_EDIT_PASTE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
        const std::vector<CEditNode*> practice = Word(u"practice");
        ASSERT_EQ(practice.size(), 8u);
        CEditNode* after = static_cast<CEditNode*>(practice[7]->GetNextSibling());
        SelectInWord(u"practice", 4, 7);
        c.act();
        CEditNode* left = Caret().GetNode();
        Send(ID_EDIT_UNDO);
        EXPECT_EQ(Caret().m_pAnchor, nullptr);
        EXPECT_EQ(Caret().GetNode(), after);
        Send(ID_EDIT_REDO);
        EXPECT_EQ(Caret().GetNode(), left);
    }
}

// editor.qvp's header names the second arrangement while its parts stand
// question by question. Questions pasted there keep their parts together,
// as the layout holds them: a main question moved before the first, a
// sub-question moved into another main question. The worksheet saves and
// reads back as shown; printed after it is opened again, page 1 holds its
// own name box only, where it belongs, and the window shows no other.
TEST_F(MovedQuestions, PastedPartsStayTogetherWhereTheLayoutHoldsThem)
{
    struct Case {
        const char* name;
        const char* moved;  // the question cut whole
        const char* target; // where the caret goes
        bool home;          // at the very start of its text, else at its end
        std::vector<std::string> texts; // the question texts after the move
    };
    const Case cases[] = {
        {"main question before the first", "第二問", "Read&a", true, {"第二問", "Read&a", "小問ABCD"}},
        {"sub-question into the second main question", "小問ABCD", "第二問", false, {"Read&a", "第二問", "小問ABCD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(kMismatchedHeader));
        ASSERT_EQ(Root().m_nArrangementMode, CEditPrint::kArrangePattern2);
        DragRows(c.moved);
        Send(ID_EDIT_CUT);
        CaretBefore(c.target);
        if (!c.home)
            Key(Qt::Key_End);
        Send(ID_EDIT_PASTE);

        std::vector<std::string> texts;
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            auto* paragraph = dynamic_cast<CEditSentence*>(Root().GetEditChild(i));
            if (paragraph && paragraph->m_nKind == kKindEditSentence && paragraph->m_nPartKind == 1)
                texts.push_back(TextOf(*paragraph));
        }
        EXPECT_EQ(texts, c.texts);
        ExpectPartsTogether(c.name);
        fs::create_directories(m_home / "saved");
        const std::string saved = (m_home / "saved" / "moved.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(saved.c_str()));
        const std::string outline = edit_sequence::ShownOutline(Root());
        StartOnFile(saved);
        EXPECT_EQ(edit_sequence::OutlineDifference(outline, edit_sequence::ShownOutline(Root())), "");
        ExpectPartsTogether(std::string(c.name) + ", read back");

        // Page 1: one name box, on the paper, at the top; its words once.
        const SIZE paper = Root().GetPageSize();
        int names = 0;
        for (const PdfWord& word : PdfWords(PrintToPdf("moved.pdf"))) {
            if (word.page != 1)
                continue;
            EXPECT_TRUE(word.left > 0 && word.top > 0 && word.right < paper.cx * 72.0 / 2540 &&
                        word.bottom < paper.cy * 72.0 / 2540)
                << word.text << " at " << word.left << ", " << word.top;
            names += word.text == "氏名" ? 1 : 0;
        }
        EXPECT_EQ(names, 1);
        // The window scrolled to the desk's top left corner: the desk shows
        // there up to page 1's edge, nothing drawn on it.
        View()->OnHScroll(SB_THUMBTRACK, 0, nullptr);
        View()->OnVScroll(SB_THUMBTRACK, 0, nullptr);
        View()->Invalidate();
        const QImage shown = Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        RECT page1 = Root().GetPageRect(1);
        View()->DocRectToClient(&page1);
        int drawn = 0;
        for (int y = 0; y < std::min<int>(page1.top, shown.height()); ++y)
            for (int x = 0; x < std::min<int>(page1.left + 200, shown.width()); ++x)
                drawn += (shown.pixel(x, y) & 0xFFFFFF) != CTovikView::kDeskColor ? 1 : 0;
        EXPECT_EQ(drawn, 0);
    }
}

// editor.qvp's header names the second arrangement. A question moved whole
// (main question 1 with its sub-question) before the first, between two or
// after the last keeps its parts together as the worksheet holds them:
// question by question as the file stands, each part in its region once
// the worksheet is arranged so. The page break closing the page it alone
// filled goes with it. The worksheet shows, saves and prints so (the page
// each question's words are printed on); undo and redo take it back and
// forth.
TEST_F(MovedQuestions, AQuestionMovedAnywhereKeepsItsPartsAndItsPageBreak)
{
    struct Case {
        const char* name;
        bool bySection; // the worksheet arranged in the header's regions first
        std::function<void()> move;
        std::string rows;
        int pages; // printed
        std::vector<std::pair<std::string, std::vector<int>>> words; // a word printed, the pages holding it
    };
    auto copySecondAfterIt = [&] {
        SelectRows("第二問", "第二問");
        Send(ID_EDIT_COPY);
        PasteAfterExplanationOf("第二問");
    };
    auto moveFirstAfterSecond = [&] {
        SelectRows("Read&a", "小問ABCD");
        Send(ID_EDIT_CUT);
        PasteAfterExplanationOf("第二問");
    };
    auto moveSecondBeforeFirst = [&] {
        SelectRows("第二問", "第二問");
        Send(ID_EDIT_CUT);
        CaretBefore("Read&a");
        Send(ID_EDIT_PASTE);
    };
    const Case cases[] = {
        {"after the last, question by question", false, moveFirstAfterSecond,
         "g 第二問 f1 a1 e1 | Read&a f2 a2 e2 | 小問ABCD f2.1 a2.1 e2.1", 3,
         {{"第二問", {1}}, {"underlined", {2}}, {"AB", {3}}}},
        {"between two, question by question", false, [&] { copySecondAfterIt(); moveFirstAfterSecond(); },
         "g 第二問 f1 a1 e1 Read&a f2 a2 e2 | 小問ABCD f2.1 a2.1 e2.1 | 第二問 f3 a3 e3", 3,
         {{"第二問", {1, 3}}, {"underlined", {1}}, {"AB", {2}}}},
        {"before the first, question by question", false, moveSecondBeforeFirst,
         "g 第二問 f1 a1 e1 Read&a f2 a2 e2 | 小問ABCD f2.1 a2.1 e2.1 |", 2,
         {{"第二問", {1}}, {"underlined", {1}}, {"AB", {2}}}},
        {"after the last, by section", true, moveFirstAfterSecond,
         "g 第二問 | Read&a | 小問ABCD | f1 f2 f2.1 | a1 e1 a2 e2 a2.1 e2.1", 5,
         {{"第二問", {1}}, {"AB", {3}}, {"underlined", {5}}}},
        {"between two, by section", true, [&] { copySecondAfterIt(); moveFirstAfterSecond(); },
         "g 第二問 Read&a | 小問ABCD | 第二問 | f1 f2 f2.1 f3 | a1 e1 a2 e2 a2.1 e2.1 a3 e3", 5,
         {{"第二問", {1, 3}}, {"AB", {2}}, {"underlined", {5}}}},
        {"before the first, by section", true, moveSecondBeforeFirst,
         "g 第二問 Read&a | 小問ABCD | f1 f2 f2.1 | a1 e1 a2 e2 a2.1 e2.1", 4,
         {{"第二問", {1}}, {"AB", {2}}, {"underlined", {4}}}},
    };
    fs::create_directories(m_home / "saved");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(kMismatchedHeader));
        if (c.bySection) {
            Root().ArrangeParts(CEditPrint::kArrangePattern2, FALSE);
            const std::string arranged = (m_home / "saved" / "arranged.qvp").string();
            ASSERT_TRUE(Document()->OnSaveDocument(arranged.c_str()));
            StartOnFile(arranged);
            ASSERT_EQ(Rows(), "g Read&a | 小問ABCD | 第二問 | f1 f1.1 f2 | a1 e1 a1.1 e1.1 a2 e2");
        }
        const std::string opened = Rows();
        c.move();
        EXPECT_EQ(Rows(), c.rows);
        // Undone, the page breaks stand where they stood; redone, where the
        // move put them.
        Repeat(ID_EDIT_UNDO, 20);
        EXPECT_EQ(Rows(), opened) << "undone";
        Repeat(ID_EDIT_REDO, 20);
        EXPECT_EQ(Rows(), c.rows) << "redone";

        const std::string saved = (m_home / "saved" / "moved.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(saved.c_str()));
        StartOnFile(saved);
        EXPECT_EQ(Rows(), c.rows) << "read back";
        const std::vector<PdfWord> words = PdfWords(PrintToPdf("moved.pdf"));
        int pages = 0;
        for (const auto& [word, expected] : c.words) {
            std::set<int> holding;
            for (const PdfWord& printed : words) {
                pages = std::max(pages, printed.page);
                if (printed.text.find(word) != std::string::npos)
                    holding.insert(printed.page);
            }
            EXPECT_EQ(holding, std::set<int>(expected.begin(), expected.end())) << word;
        }
        EXPECT_EQ(pages, c.pages) << "pages printed";
    }
}

// A drag in the left margin selects the rows it went over, the worksheet's
// last row too: from a question text's row to its answer field's row (either
// way), into its explanation's row, the worksheet's last, past the
// worksheet's last line, and back from there; with a page break standing
// last, a drag past the end takes it as well. The window highlights the rows
// selected with the rest of their question, Delete takes exactly what is
// highlighted (the saved worksheet holds every other row shown), and undo
// gives the worksheet back.
TEST_F(MovedQuestions, AMarginDragSelectsTheRowsDraggedOver)
{
    struct Case {
        const char* name;
        LONG from, to;     // part kinds of the rows; 0: below the last line
        bool breakLast;    // a page break after the last question
        bool toLastRow;    // the selection reaches the worksheet's last row
        UINT key = ID_EDIT_CLEAR;
    };
    const Case cases[] = {
        {"text to answer field", 1, 2, false, false},
        {"answer field to text", 2, 1, false, false},
        {"text into the last row", 1, 4, false, true},
        {"text past the end, cut", 1, 0, false, true, ID_EDIT_CUT},
        {"last row to text", 4, 1, false, true},
        {"text past the end, a page break last", 1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(kMismatchedHeader));
        CEditSentence* text = QuestionText("第二問");
        ASSERT_NE(text, nullptr);
        if (c.breakLast) {
            // As a file read closes with one.
            auto pageBreak = std::make_unique<CEditKaiPage>();
            pageBreak->InitContent();
            pageBreak->m_nPartKind = CEditSentence::kPartPageBreak;
            Root().InsertChildAt(Root().GetChildCount(), pageBreak.release());
            View()->LayoutDocument();
        }
        const std::vector<BYTE> opened = Archive();
        const std::multiset<std::string> shown = highlighted_rows::ShownParagraphs(Root());
        const int first = Root().IndexOfChild(text);
        const int lastChild = Root().GetChildCount() - 1;
        ScrollTo(text);
        RECT lastBox = Root().GetEditChild(lastChild)->CanvasBox();
        View()->DocRectToClient(&lastBox);
        const QPoint from = MarginOf(text, c.from);
        const QPoint to = c.to ? MarginOf(text, c.to) : QPoint(from.x(), lastBox.bottom + 40);
        Drag(from, to);

        int start = 0, end = 0;
        ASSERT_TRUE(Caret().GetSelectionRange(start, end));
        EXPECT_EQ(Caret().GetSelectionParent(), &Root());
        EXPECT_EQ(start, first);
        EXPECT_EQ(end, c.toLastRow ? lastChild : first + 1);
        // Every row of 第二問 is highlighted, and the page break after it
        // when the drag reached it.
        std::vector<const CEditNode*> expected;
        for (int i = first; i <= lastChild; ++i) {
            const CEditNode* child = Root().GetEditChild(i);
            if (child->IsVisible() && (child != Root().GetEditChild(lastChild) || !c.breakLast || c.toLastRow))
                expected.push_back(child);
        }
        const std::vector<const CEditNode*> highlighted = highlighted_rows::HighlightedChildren(*View(), Root());
        EXPECT_EQ(highlighted, expected);

        std::multiset<std::string> kept = shown;
        for (const CEditNode* row : highlighted)
            if (row)
                kept.erase(kept.find(highlighted_rows::ParagraphKey(*row)));
        Send(c.key);
        EXPECT_TRUE(opened_worksheets::FindWord(Root(), u"第二問").empty());
        const std::string path = (m_home / "dragged.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(path.c_str()));
        CTovikDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(path.c_str()));
        EXPECT_EQ(highlighted_rows::ShownParagraphs(*saved.GetPrint()), kept);
        Send(ID_EDIT_UNDO);
        EXPECT_EQ(Archive(), opened);
    }
}


// The question menu's commands on editor.qvp (its header names the second
// arrangement, its pages stand question by question), on copies arranged
// in the first and second pattern or set in two columns, and on
// vertical.qvp with each main question on a page of its own: 大問削除 and
// 小問削除 take the page breaks of the pages they empty, as a cut does;
// 問題を後に and 問題を前に keep each question's parts together as the
// worksheet holds them and move its page breaks as a cut and a paste do;
// new questions go in as the worksheet stands (their texts are empty: an
// empty row name). No page prints empty, the questions are numbered anew,
// and undo gives the opened worksheet's bytes back.
TEST_F(MovedQuestions, TheQuestionMenuKeepsQuestionsWholeAndLeavesNoPageEmpty)
{
    // The worksheet as opened, arranged in a pattern, set in two columns,
    // or each main question begun on a page of its own (a page break put
    // before the second).
    enum class Layout { AsOpened, Pattern1, Pattern2, TwoColumns, OwnPages };
    struct Case {
        const char* name;
        const char* file;
        Layout layout;
        const char* at; // the question text the caret stands in
        UINT command;
        std::string rows;
        int pages;
    };
    const Case cases[] = {
        {"大問削除", kMismatchedHeader, Layout::AsOpened, "Read&a", ID_DELETE_MAIN_QUESTION,
         "g 第二問 f1 a1 e1", 1},
        {"小問削除", kMismatchedHeader, Layout::AsOpened, "小問ABCD", ID_DELETE_SUB_QUESTION,
         "g Read&a f1 a1 e1 | 第二問 f2 a2 e2", 2},
        {"問題を後に", kMismatchedHeader, Layout::AsOpened, "Read&a", ID_MOVE_QUESTION_AFTER,
         "第二問 f1 a1 e1 g | Read&a f2 a2 e2 | 小問ABCD f2.1 a2.1 e2.1", 3},
        {"問題を前に", kMismatchedHeader, Layout::AsOpened, "第二問", ID_MOVE_QUESTION_BEFORE,
         "第二問 f1 a1 e1 g | Read&a f2 a2 e2 | 小問ABCD f2.1 a2.1 e2.1", 3},
        {"新規大問挿入", kMismatchedHeader, Layout::AsOpened, "Read&a", ID_INSERT_MAIN_QUESTION,
         "g Read&a f1 a1 e1 | 小問ABCD f1.1 a1.1 e1.1 | 第二問 f2 a2 e2  f3 a3 e3", 3},
        {"新規小問挿入", kMismatchedHeader, Layout::AsOpened, "Read&a", ID_INSERT_SUB_QUESTION,
         "g Read&a f1 a1 e1 | 小問ABCD f1.1 a1.1 e1.1  f1.2 a1.2 e1.2 | 第二問 f2 a2 e2", 3},
        {"大問削除, パターン１", kMismatchedHeader, Layout::Pattern1, "Read&a", ID_DELETE_MAIN_QUESTION,
         "g 第二問 | f1 | a1 | e1", 4},
        {"小問削除, パターン１", kMismatchedHeader, Layout::Pattern1, "小問ABCD", ID_DELETE_SUB_QUESTION,
         "g Read&a | 第二問 | f1 f2 | a1 a2 | e1 e2", 5},
        {"問題を後に, パターン１", kMismatchedHeader, Layout::Pattern1, "Read&a", ID_MOVE_QUESTION_AFTER,
         "g 第二問 | Read&a | 小問ABCD | f1 f2 f2.1 | a1 a2 a2.1 | e1 e2 e2.1", 6},
        {"大問削除, パターン２", kMismatchedHeader, Layout::Pattern2, "Read&a", ID_DELETE_MAIN_QUESTION,
         "g 第二問 | f1 | a1 e1", 3},
        {"小問削除, パターン２", kMismatchedHeader, Layout::Pattern2, "小問ABCD", ID_DELETE_SUB_QUESTION,
         "g Read&a | 第二問 | f1 f2 | a1 e1 a2 e2", 4},
        {"問題を後に, パターン２", kMismatchedHeader, Layout::Pattern2, "Read&a", ID_MOVE_QUESTION_AFTER,
         "g 第二問 | Read&a | 小問ABCD | f1 f2 f2.1 | a1 e1 a2 e2 a2.1 e2.1", 5},
        {"問題を前に, パターン２", kMismatchedHeader, Layout::Pattern2, "第二問", ID_MOVE_QUESTION_BEFORE,
         "g 第二問 | Read&a | 小問ABCD | f1 f2 f2.1 | a1 e1 a2 e2 a2.1 e2.1", 5},
        {"大問削除, ２段組", kMismatchedHeader, Layout::TwoColumns, "Read&a", ID_DELETE_MAIN_QUESTION,
         "g 第二問 f1 a1 e1", 1},
        {"問題を後に, ２段組", kMismatchedHeader, Layout::TwoColumns, "Read&a", ID_MOVE_QUESTION_AFTER,
         "第二問 f1 a1 e1 g | Read&a f2 a2 e2 | 小問ABCD f2.1 a2.1 e2.1", 3},
        {"小問削除, ２段組", kMismatchedHeader, Layout::TwoColumns, "小問ABCD", ID_DELETE_SUB_QUESTION,
         "g Read&a f1 a1 e1 | 第二問 f2 a2 e2", 2},
        {"大問削除, 縦書き", kVertical, Layout::OwnPages, "次の文章を読", ID_DELETE_MAIN_QUESTION,
         "次の漢文を読 この文を書き f1.1 a1.1 e1.1", 1},
    };
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const char* folder : {"arranged", "opened", "undone"})
        fs::create_directories(m_home / folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(c.file));
        if (c.layout != Layout::AsOpened) {
            // As the page setup (the separate answer sheet's choice, the
            // columns) and 改ページ挿入 make it.
            if (c.layout == Layout::Pattern1 || c.layout == Layout::Pattern2)
                Root().ArrangeParts(c.layout == Layout::Pattern1 ? CEditPrint::kArrangePattern1
                                                                  : CEditPrint::kArrangePattern2,
                                    TRUE);
            if (c.layout == Layout::TwoColumns)
                Root().SetColumns(2, 500);
            if (c.layout == Layout::OwnPages) {
                CEditSentence* second = Root().FindMainPart(2, CEditSentence::kPartQuestion);
                ASSERT_NE(second, nullptr);
                Caret().PutBefore(second->FirstCaretLeaf());
                Send(ID_INSERT_PAGE_BREAK);
            }
            const std::string arranged = (m_home / "arranged" / "worksheet.qvp").string();
            ASSERT_TRUE(Document()->OnSaveDocument(arranged.c_str()));
            StartOnFile(arranged);
        }
        const std::string opened = (m_home / "opened" / "worksheet.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(opened.c_str()));

        CEditSentence* text = QuestionText(c.at);
        ASSERT_NE(text, nullptr);
        Caret().ClearSelection();
        Caret().PutBefore(text->FirstCaretLeaf());
        m_boxes.QueueAnswer(IDYES);
        Send(c.command);
        EXPECT_EQ(Rows(), c.rows);
        ExpectFreshNumbers();

        // Every page printed holds something; as many pages as the window shows.
        std::set<int> printed;
        for (const PdfWord& word : PdfWords(PrintToPdf("commanded.pdf")))
            printed.insert(word.page);
        std::set<int> pages;
        for (int page = 1; page <= c.pages; ++page)
            pages.insert(page);
        EXPECT_EQ(printed, pages);
        EXPECT_EQ(Root().GetPageCount(), c.pages);

        Repeat(ID_EDIT_UNDO, 3);
        const std::string undone = (m_home / "undone" / "worksheet.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(undone.c_str()));
        EXPECT_TRUE(bytes(undone) == bytes(opened)) << "undone, the worksheet saves as opened";
    }
}


// A letter typed where the worksheet ends goes where the window shows it,
// on the main job's worksheet with its answers and explanations hidden, on
// one with page breaks and on a vertical one: after rows dragged over in the
// margin (the last main question, or its last sub-question) are cut and the
// cut undone, after a question pasted after the last one is pasted again
// by redo, and over the last sub-question's rows selected (dragged down or
// up). The letter ends the last shown paragraph of the question restored
// or pasted (over a selection, of the question before it), the window
// draws it there at once, and the saved worksheet holds it there, no
// hidden part changed.
TEST_F(MovedQuestions, ALetterTypedAtTheWorksheetsEndShowsWhereItGoes)
{
    struct Case {
        const char* name;
        const char* picture; // of the window after the letter, in PictureFolder()
        const char* file;
        std::function<void()> act; // the drag and the commands before the letter
        const char* question;      // the question the letter must end: its text's beginning (the last such)
    };
    const char* const vertical = "samples/prints/vertical.qvp";
    const Case cases[] = {
        {"main question [7] cut and undone", "cut-7-undone", kCourseWorksheet, [&] {
             DragRowsToTheEnd("次の英文を読");
             Send(ID_EDIT_CUT);
             Send(ID_EDIT_UNDO);
         }, "MyWeek"},
        {"sub-question [7](2) cut and undone", "cut-7-2-undone", kCourseWorksheet, [&] {
             DragRows("MyWeek");
             Send(ID_EDIT_CUT);
             Send(ID_EDIT_UNDO);
         }, "MyWeek"},
        {"第二問 cut and undone", "cut-second-undone", kMismatchedHeader, [&] {
             DragRowsToTheEnd("第二問");
             Send(ID_EDIT_CUT);
             Send(ID_EDIT_UNDO);
         }, "第二問"},
        {"vertical: 二 cut and undone", "vertical-cut-2-undone", vertical, [&] {
             DragRowsToTheEnd("次の漢文を読");
             Send(ID_EDIT_CUT);
             Send(ID_EDIT_UNDO);
         }, "この文を書き"},
        {"[1](1) pasted after the last question, undone and redone", "paste-redone", kCourseWorksheet, [&] {
             DragRows("practi");
             Send(ID_EDIT_COPY);
             CEditSentence* field = Root().FindSubPart(7, 2, 2);
             ASSERT_NE(field, nullptr);
             Caret().ClearSelection();
             Caret().PutBefore(field->LastCaretLeaf());
             Send(ID_EDIT_PASTE);
             Send(ID_EDIT_UNDO);
             Send(ID_EDIT_REDO);
         }, "practi"},
        {"typed over [7](2) dragged down", "typed-over-7-2-down", kCourseWorksheet, [&] { DragRows("MyWeek"); }, "Yuki's"},
        {"typed over [7](2) dragged up", "typed-over-7-2-up", kCourseWorksheet, [&] {
             CEditSentence* text = QuestionText("MyWeek");
             ASSERT_NE(text, nullptr);
             ScrollTo(text);
             Drag(MarginOf(text, 2), MarginOf(text, 1));
             ASSERT_EQ(Caret().GetSelectionParent(), &Root());
         }, "Yuki's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(c.file));
        const std::multiset<std::string> hidden = HiddenParagraphs(Root());
        c.act();
        View()->UpdateWindow();
        vako::ui::ProcessPendingEvents();
        const QImage before = Widget()->grab().toImage();
        Key(Qt::Key_Z, Qt::NoModifier, "Z");
        [&] {
            CEditNode* caretNode = Caret().GetNode();
            ASSERT_NE(caretNode, nullptr);
            const CEditNode* letter = CQVXMLNode::AsEditNode(caretNode->GetPrevSibling());
            ASSERT_TRUE(letter && letter->m_nKind == kKindEditChar && letter->GetText() == CStringW(u"Z"));
            EXPECT_TRUE(letter->IsVisible()) << "the letter went into a hidden part";
            CEditSentence* text = LastQuestionText(c.question);
            CEditSentence* shown = text ? LastShownPart(*text) : nullptr;
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(letter->GetParent() == shown && caretNode == shown->GetEditChild(shown->GetChildCount() - 1))
                << "the letter does not end the last shown part of " << c.question;

            // The window draws the letter where it stands.
            View()->UpdateWindow();
            vako::ui::ProcessPendingEvents();
            const QImage after = Widget()->grab().toImage();
            EXPECT_TRUE(after.save(QString::fromStdString((PictureFolder() / (std::string(c.picture) + ".png")).string())));
            RECT box = letter->CanvasBox();
            View()->DocRectToClient(&box);
            const QRect area = QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)).normalized();
            EXPECT_TRUE(letter->IsVisible() && Widget()->rect().contains(area) && ChangedPixels(before, after, area) > 0)
                << "the window shows no letter where it stands";
        }();

        // The saved worksheet holds it at the end of that part, no hidden
        // part changed.
        const std::string path = (m_home / "typed.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(path.c_str()));
        CTovikDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(path.c_str()));
        for (const std::string& paragraph : HiddenParagraphs(*saved.GetPrint()))
            EXPECT_TRUE(hidden.count(paragraph)) << "a hidden part changed: " << paragraph;
        const CEditSentence* text = LastQuestionText(*saved.GetPrint(), c.question);
        const CEditSentence* shown = text ? LastShownPart(*saved.GetPrint(), *text) : nullptr;
        ASSERT_NE(shown, nullptr);
        std::u16string shownText;
        opened_worksheets::CollectText(*shown, shownText);
        EXPECT_EQ(shownText.empty() ? u'\0' : shownText.back(), u'Z') << "the saved worksheet lacks the letter where it showed";
        SetVerticalWriting(FALSE);
    }
}


// A question put back shows what the worksheet shows at that moment, not
// what it showed when it left: on the main job's worksheet (two columns,
// answers hidden as it opens) and the vertical one, the first, a middle and
// the last main question cut by a margin drag or deleted with 大問削除
// while answers and explanations are shown, then only the answer fields
// shown: the undo puts it back with its fields alone; the cut question
// pasted back, a paste undone and redone with answers shown again, the cut
// undone after all that: each time every question shows what the
// worksheet shows, and the student's print holds the text of the worksheet
// given that display alone (no answer, no 〔解説〕 when they are hidden).
TEST_F(MovedQuestions, AQuestionPutBackShowsWhatTheWorksheetShows)
{
    const char* const vertical = "samples/prints/vertical.qvp";
    struct Case {
        const char* name;
        const char* file;
        const char* at; // the question's text
        std::function<void()> select; // its rows for a cut; null: 大問削除
    };
    // [7] with its answers shown is taller than the window: its rows are
    // selected as the drag leaves them.
    const Case cases[] = {
        {"[1] cut", kCourseWorksheet, "次の英語の意", [&] { DragRows("次の英語の意", "hobby"); }},
        {"[2] cut", kCourseWorksheet, "下線部の発音", [&] { DragRows("下線部の発音", "アwatch"); }},
        {"[7] cut", kCourseWorksheet, "次の英文を読", [&] { SelectRows("次の英文を読", "MyWeek"); }},
        {"[1] 大問削除", kCourseWorksheet, "次の英語の意", nullptr},
        {"[5] 大問削除", kCourseWorksheet, "次の英文を日", nullptr},
        {"[7] 大問削除", kCourseWorksheet, "次の英文を読", nullptr},
        {"vertical: 一 cut", vertical, "次の文章を読", [&] { DragRows("次の文章を読", "次の英文を日"); }},
        {"vertical: 二 cut", vertical, "次の漢文を読", [&] { DragRows("次の漢文を読", "この文を書き"); }},
        {"vertical: 二 大問削除", vertical, "次の漢文を読", nullptr},
    };
    const UINT shown = IDC_PRESET_EXPLANATIONS; // 問題 と 解答、解説 を表示
    const UINT fields = IDC_PRESET_FIELDS;      // 問題 と 解答欄 を表示
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(c.file));
        AnswerDisplay(fields);
        const std::string fieldsPrint = ExportedText();
        AnswerDisplay(shown);
        const std::string shownPrint = ExportedText();
        ASSERT_FALSE(fieldsPrint == shownPrint) << "the display changes nothing in the print";

        const bool cut = bool(c.select);
        if (cut) {
            c.select();
            Send(ID_EDIT_CUT);
        } else {
            CaretBefore(c.at);
            m_boxes.QueueAnswer(IDYES);
            Send(ID_DELETE_MAIN_QUESTION);
        }
        AnswerDisplay(fields);
        Send(ID_EDIT_UNDO);
        ExpectShownAsPreset(fields, fieldsPrint, "undone");
        Send(ID_EDIT_REDO);
        if (cut) {
            // Pasted where the cut left the caret: where it stood.
            Send(ID_EDIT_PASTE);
            ExpectShownAsPreset(fields, fieldsPrint, "pasted");
            Send(ID_EDIT_UNDO);
            AnswerDisplay(shown);
            Send(ID_EDIT_REDO);
            ExpectShownAsPreset(shown, shownPrint, "paste redone");
            AnswerDisplay(fields);
            Repeat(ID_EDIT_UNDO, 2);
            ExpectShownAsPreset(fields, fieldsPrint, "paste and cut undone");
        } else {
            AnswerDisplay(shown);
            Send(ID_EDIT_UNDO);
            ExpectShownAsPreset(shown, shownPrint, "undone again");
        }
        SetVerticalWriting(FALSE);
    }
}

// A question put back by undo after the answer display changed stands and
// shows as the worksheet would with that question never gone: on the
// editor's sample, [1] (the only main question with an answer of its own
// over its sub-question) deleted, the answer fields alone shown, undone.
// Its rows, which of them are hidden and the student's print are those of
// the worksheet opened and given the same display; undoing every step
// keeps them so.
TEST_F(MovedQuestions, AQuestionPutBackFollowsTheDisplayLastSet)
{
    const int edition = g_nEdition;
    g_nEdition = 101; // the editor's own: an arrangement hides empty parts
    const std::string kept = "case-1";
    StartOnFile(opened_worksheets::ProjectFile(kMismatchedHeader));
    AnswerDisplay(IDC_PRESET_FIELDS);
    const std::string rows = Rows(), hidden = HiddenRows(), print = ExportedText();
    const std::vector<std::string> pages = PrintedPages("arranged.pdf", kept + "-never-gone.pdf");

    StartOnFile(opened_worksheets::ProjectFile(kMismatchedHeader));
    CaretInto(1, 0);
    m_boxes.QueueAnswer(IDYES);
    Send(ID_DELETE_MAIN_QUESTION);
    AnswerDisplay(IDC_PRESET_FIELDS);
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Rows(), rows) << "put back elsewhere than the worksheet has it";
    EXPECT_EQ(HiddenRows(), hidden) << "put back showing other parts";
    EXPECT_TRUE(ExportedText() == print) << "the print holds other text";
    // Saved, reopened and printed: every page holds the words it holds
    // with the question never gone. Apart from the home folder, which a
    // worksheet opened is copied to.
    fs::create_directories(m_home / "saved");
    const std::string saved = (m_home / "saved" / "put-back.qvp").string();
    ASSERT_TRUE(Document()->OnSaveDocument(saved.c_str()));
    fs::copy_file(saved, PictureFolder() / (kept + ".qvp"), fs::copy_options::overwrite_existing);
    const std::vector<std::string> printed = PrintedPages("put-back.pdf", kept + "-put-back.pdf");
    View()->UpdateWindow();
    vako::ui::ProcessPendingEvents();
    EXPECT_TRUE(Widget()->grab().toImage().save(QString::fromStdString((PictureFolder() / (kept + ".png")).string())));
    ASSERT_EQ(printed.size(), pages.size()) << "pages printed";
    for (size_t page = 0; page < pages.size(); ++page)
        EXPECT_TRUE(printed[page] == pages[page]) << "page " << page + 1 << " prints other words:\n"
                                                  << printed[page] << "\ninstead of\n" << pages[page];
    const CEditUndoHistory& history = Document()->GetUndoHistory();
    for (int left = history.GetCount() - history.GetUndoIndex(); left > 0; --left)
        Send(ID_EDIT_UNDO);
    EXPECT_EQ(history.GetUndoIndex(), history.GetCount());
    EXPECT_EQ(Rows(), rows) << "undone to the opened worksheet";
    EXPECT_EQ(HiddenRows(), hidden) << "undone to the opened worksheet";
    StartOnFile(saved);
    EXPECT_EQ(Rows(), rows) << "reopened";
    EXPECT_EQ(HiddenRows(), hidden) << "reopened";
    g_nEdition = edition;
}

// A change of 別紙解答 is a step of its own: questions deleted, moved, cut
// and pasted, the parts arranged anew, steps undone and redone across it
// in any order. After every undo and redo the worksheet is exactly the
// one it went back to (its rows, which are hidden, the student's print);
// at the end it is the worksheet given only the edits that stand (the
// question menu's commands on the same questions), saved, reopened and
// printed page by page as that one; undone all the way it is the
// worksheet opened, redone all the way the one at the end. Among them the
// sequences that lost main questions and failed the save, scrambled
// questions into others and printed hidden answers on the question sheet
// when steps recorded in one arrangement were replayed in another.
TEST_F(MovedQuestions, UndoAndRedoAcrossAnArrangementGiveBackEachWorksheetOnTheWay)
{
    struct Act {
        enum Kind { Edit, Undo, Redo } kind;
        std::function<void()> run;
    };
    auto question = [&](UINT command, LONG mainNo, LONG subNo) {
        return Act{Act::Edit, [=, this] {
                        CaretInto(mainNo, subNo);
                        if (command == ID_DELETE_MAIN_QUESTION || command == ID_DELETE_SUB_QUESTION)
                            m_boxes.QueueAnswer(IDYES);
                        Send(command);
                    }};
    };
    auto deleteMain = [&](LONG mainNo) { return question(ID_DELETE_MAIN_QUESTION, mainNo, 0); };
    auto deleteSub = [&](LONG mainNo, LONG subNo) { return question(ID_DELETE_SUB_QUESTION, mainNo, subNo); };
    auto earlier = [&](LONG mainNo, LONG subNo) { return question(ID_MOVE_QUESTION_BEFORE, mainNo, subNo); };
    auto later = [&](LONG mainNo, LONG subNo) { return question(ID_MOVE_QUESTION_AFTER, mainNo, subNo); };
    auto pattern = [&](int chosen) { return Act{Act::Edit, [=, this] { ArrangeAnswerSheets(chosen); }}; };
    auto edit = [](std::function<void()> run) { return Act{Act::Edit, std::move(run)}; };
    const Act undo{Act::Undo, [&] { Send(ID_EDIT_UNDO); }};
    const Act redo{Act::Redo, [&] { Send(ID_EDIT_REDO); }};
    const Act cutSeven = edit([&] {
        SelectRows("次の英文を読", "MyWeek");
        Send(ID_EDIT_CUT);
    });
    const Act cutTwo = edit([&] {
        DragRows("下線部の発音", "アwatch");
        Send(ID_EDIT_CUT);
    });
    const Act paste = edit([&] { Send(ID_EDIT_PASTE); });
    struct Case {
        const char* name;
        const char* file;
        std::vector<Act> display; // before the sequence and the edits that stand; not steps
        std::vector<Act> acts;
        std::vector<Act> standing; // the edits that stand at the end, done on the worksheet opened
    };
    const Case cases[] = {
        {"小問削除 2.2, 問題を前に 2, パターン1, undone twice, 大問削除 1, undone, redone", kCourseWorksheet, {},
         {deleteSub(2, 2), earlier(2, 0), pattern(1), undo, undo, deleteMain(1), undo, redo},
         {deleteSub(2, 2), deleteMain(1)}},
        {"問題を後に 1, パターン1, undone", kCourseWorksheet, {}, {later(1, 0), pattern(1), undo}, {later(1, 0)}},
        {"問題を後に 1, パターン1, undone, 問題を前に 2, パターン2, undone, redone, undone", kCourseWorksheet, {},
         {later(1, 0), pattern(1), undo, earlier(2, 0), pattern(2), undo, redo, undo},
         {later(1, 0), earlier(2, 0)}},
        {"問題を前に 2.2, パターン1, undone", kCourseWorksheet, {}, {earlier(2, 2), pattern(1), undo}, {earlier(2, 2)}},
        {"vertical: 問題を後に 1, パターン3, undone", kVertical, {}, {later(1, 0), pattern(3), undo}, {later(1, 0)}},
        {"小問削除 7.2 and 7.1, パターン1, undone twice", kCourseWorksheet, {},
         {deleteSub(7, 2), deleteSub(7, 1), pattern(1), undo, undo}, {deleteSub(7, 2)}},
        {"editor sample: 小問削除 1.1, パターン1, undone", kMismatchedHeader, {},
         {deleteSub(1, 1), pattern(1), undo}, {deleteSub(1, 1)}},
        {"[7] cut, パターン1, undone twice, redone twice", kCourseWorksheet, {},
         {cutSeven, pattern(1), undo, undo, redo, redo, undo}, {cutSeven}},
        {"answers shown, 大問削除 1, パターン1, undone twice", kCourseWorksheet,
         {edit([&] { AnswerDisplay(IDC_PRESET_EXPLANATIONS); })}, {deleteMain(1), pattern(1), undo, undo}, {}},
        {"小問削除 2.2, パターン3, undone twice, redone", kCourseWorksheet, {}, {deleteSub(2, 2), pattern(3), undo, undo, redo},
         {deleteSub(2, 2)}},
        {"[2] cut and pasted, paste undone, パターン1 (no paste to redo then), undone, redone, undone",
         kCourseWorksheet, {}, {cutTwo, paste, undo, pattern(1), undo, redo, undo}, {cutTwo}},
        {"問題を後に 2.1, パターン1", kCourseWorksheet, {}, {later(2, 1), pattern(1)}, {later(2, 1), pattern(1)}},
        {"問題を前に 4.2, パターン2", kCourseWorksheet, {}, {earlier(4, 2), pattern(2)}, {earlier(4, 2), pattern(2)}},
        {"問題を後に 3, パターン3", kCourseWorksheet, {}, {later(3, 0), pattern(3)}, {later(3, 0), pattern(3)}},
        {"vertical: 問題を後に 1.1, パターン2", kVertical, {}, {later(1, 1), pattern(2)}, {later(1, 1), pattern(2)}},
        {"editor sample: 問題を後に 1, パターン1", kMismatchedHeader, {}, {later(1, 0), pattern(1)},
         {later(1, 0), pattern(1)}},
        {"パターン1, 問題を後に 1, undone, redone, 小問削除 2.2, undone, しない, undone", kCourseWorksheet, {},
         {pattern(1), later(1, 0), undo, redo, deleteSub(2, 2), undo, pattern(0), undo}, {pattern(1), later(1, 0)}},
    };
    const int edition = g_nEdition;
    g_nEdition = 101; // the editor's own: an arrangement hides empty parts
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string kept = "case-" + std::to_string(++number);
        StartOnFile(opened_worksheets::ProjectFile(c.file));
        for (const Act& act : c.display)
            act.run();
        for (const Act& act : c.standing)
            act.run();
        const std::string rows = Rows(), hidden = HiddenRows(), print = ExportedText();
        const std::vector<std::string> pages = PrintedPages("standing.pdf", kept + "-standing.pdf");

        StartOnFile(opened_worksheets::ProjectFile(c.file));
        for (const Act& act : c.display)
            act.run();
        struct Seen {
            std::string rows, hidden, print;
        };
        auto seen = [&] { return Seen{Rows(), HiddenRows(), ExportedText()}; };
        std::vector<Seen> states{seen()};
        size_t at = 0;
        int done = 0;
        for (const Act& act : c.acts) {
            SCOPED_TRACE("act " + std::to_string(++done));
            act.run();
            if (act.kind == Act::Edit) {
                states.resize(++at);
                states.push_back(seen());
                continue;
            }
            ASSERT_TRUE(act.kind == Act::Undo ? at > 0 : at + 1 < states.size());
            at = act.kind == Act::Undo ? at - 1 : at + 1;
            const Seen now = seen();
            EXPECT_EQ(now.rows, states[at].rows) << "undone or redone to other rows";
            EXPECT_EQ(now.hidden, states[at].hidden) << "undone or redone to other parts shown";
            EXPECT_TRUE(now.print == states[at].print) << "undone or redone to another print";
        }
        EXPECT_EQ(Rows(), rows) << "other rows than the edits that stand give";
        EXPECT_EQ(HiddenRows(), hidden) << "other parts shown than with the edits that stand";
        EXPECT_TRUE(ExportedText() == print) << "the print holds other text";
        ExpectFreshNumbers();
        // Saved, reopened and printed: every page holds the words of the
        // worksheet given the edits that stand (no answer on the question
        // sheet). Apart from the home folder, which a worksheet opened is
        // copied to.
        fs::create_directories(m_home / "saved");
        const std::string saved = (m_home / "saved" / "across.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(saved.c_str())) << "the save failed";
        fs::copy_file(saved, PictureFolder() / (kept + ".qvp"), fs::copy_options::overwrite_existing);
        const std::vector<std::string> printed = PrintedPages("across.pdf", kept + "-across.pdf");
        View()->UpdateWindow();
        vako::ui::ProcessPendingEvents();
        EXPECT_TRUE(Widget()->grab().toImage().save(QString::fromStdString((PictureFolder() / (kept + ".png")).string())));
        ASSERT_EQ(printed.size(), pages.size()) << "pages printed";
        for (size_t page = 0; page < pages.size(); ++page) {
            EXPECT_TRUE(printed[page] == pages[page]) << "page " << page + 1 << " prints other words:\n"
                                                      << printed[page] << "\ninstead of\n" << pages[page];
            if (c.display.empty() && Root().GetArrangementMode() == 0 && std::string(c.file) == kCourseWorksheet) {
                EXPECT_EQ(printed[page].find("〔解説〕"), std::string::npos) << "page " << page + 1 << " prints an explanation";
            }
        }
        // Undone all the way: the worksheet opened; redone all the way:
        // the last worksheet the steps made.
        const CEditUndoHistory& history = Document()->GetUndoHistory();
        for (int left = history.GetCount() - history.GetUndoIndex(); left > 0; --left)
            Send(ID_EDIT_UNDO);
        EXPECT_EQ(Rows(), states[0].rows) << "undone to the opened worksheet";
        EXPECT_EQ(HiddenRows(), states[0].hidden) << "undone to the opened worksheet";
        while (history.CanRedo())
            Send(ID_EDIT_REDO);
        EXPECT_EQ(Rows(), states.back().rows) << "redone all the way";
        EXPECT_EQ(HiddenRows(), states.back().hidden) << "redone all the way";
        EXPECT_TRUE(ExportedText() == states.back().print) << "redone all the way";
        StartOnFile(saved);
        EXPECT_EQ(Rows(), rows) << "reopened";
        EXPECT_EQ(HiddenRows(), hidden) << "reopened";
        ExpectFreshNumbers();
        SetVerticalWriting(FALSE);
    }
    g_nEdition = edition;
}

// Redo of 大問削除 and 小問削除 leaves the caret where the redo of a cut of
// the same rows leaves it, answers hidden or shown: the next letter lands
// there, in sight, never before the worksheet's first question.
TEST_F(MovedQuestions, ARedoneDeletionLeavesTheCaretWhereARedoneCutDoes)
{
    struct Case {
        const char* name;
        UINT command;
        const char* at; // the question text the caret stands in
        std::function<void()> select; // the same rows
    };
    // Selected as a drag in the margin leaves them: with answers shown
    // some of these rows are taller than the window or go on in the next
    // column.
    const Case cases[] = {
        {"[1]", ID_DELETE_MAIN_QUESTION, "次の英語の意", [&] { SelectRows("次の英語の意", "hobby"); }},
        {"[2]", ID_DELETE_MAIN_QUESTION, "下線部の発音", [&] { SelectRows("下線部の発音", "アwatch"); }},
        {"[7]", ID_DELETE_MAIN_QUESTION, "次の英文を読", [&] { SelectRows("次の英文を読", "MyWeek"); }},
        {"[1](1)", ID_DELETE_SUB_QUESTION, "practi", [&] { SelectRowsOf("practi"); }},
        {"[1](2)", ID_DELETE_SUB_QUESTION, "lunch", [&] { SelectRowsOf("lunch"); }},
        {"[7](1)", ID_DELETE_SUB_QUESTION, "Yuki's", [&] { SelectRowsOf("Yuki's"); }},
        {"[7](2)", ID_DELETE_SUB_QUESTION, "MyWeek", [&] { SelectRowsOf("MyWeek"); }},
    };
    for (const Case& c : cases) {
        for (bool answersShown : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (answersShown ? ", answers shown" : ", answers hidden"));
            auto open = [&] {
                StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
                if (answersShown)
                    AnswerDisplay(IDC_PRESET_EXPLANATIONS);
            };
            open();
            c.select();
            Send(ID_EDIT_CUT);
            Send(ID_EDIT_UNDO);
            Send(ID_EDIT_REDO);
            const std::vector<int> cutLeft = PathOf(Caret().GetNode());
            const std::string cutRows = Rows();

            open();
            CaretBefore(c.at);
            m_boxes.QueueAnswer(IDYES);
            Send(c.command);
            Send(ID_EDIT_UNDO);
            Send(ID_EDIT_REDO);
            ASSERT_EQ(Rows(), cutRows) << "the command takes other rows than the cut";
            EXPECT_EQ(PathOf(Caret().GetNode()), cutLeft);

            View()->UpdateWindow();
            vako::ui::ProcessPendingEvents();
            Key(Qt::Key_Z, Qt::NoModifier, "Z");
            const CEditNode* letter = Caret().GetNode() ? CQVXMLNode::AsEditNode(Caret().GetNode()->GetPrevSibling())
                                                        : nullptr;
            ASSERT_TRUE(letter && letter->m_nKind == kKindEditChar && letter->GetText() == CStringW(u"Z"));
            EXPECT_EQ(PathOf(letter), cutLeft) << "the letter lands elsewhere than after the cut";
            RECT box = letter->CanvasBox();
            View()->DocRectToClient(&box);
            EXPECT_TRUE(Widget()->rect().contains(QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)).normalized()))
                << "the window does not show where the letter went";
        }
    }
}

// 別紙解答 パターン1, the display dialog opened and closed with OK, nothing
// changed in it, then undo: the worksheet shows what it showed when opened
// (its rows, which are hidden, the student's print), as the undo gives it
// without the OK. The OK itself shows and hides nothing.
TEST_F(MovedQuestions, AnOkOnTheDisplayAsItOpenedKeepsWhatTheArrangementsUndoGivesBack)
{
    const int edition = g_nEdition;
    g_nEdition = 101; // the editor's own: an arrangement hides empty parts
    StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
    const std::string rows = Rows(), hidden = HiddenRows(), print = ExportedText();
    ArrangeAnswerSheets(1);
    const std::string arranged = HiddenRows();
    ASSERT_NE(arranged, hidden);
    m_dialogs.QueueStep([](CDialog& shown) { vako::ui::ClickDlgItem(shown, IDOK); });
    Send(ID_ANSWER_VISIBILITY);
    EXPECT_EQ(HiddenRows(), arranged) << "the OK changed the display";
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(HiddenRows(), hidden) << "the undo shows other parts than the worksheet opened";
    EXPECT_TRUE(ExportedText() == print) << "the print holds other text than the worksheet opened";
    g_nEdition = edition;
}

// Each display preset, then [1]'s only sub-question of the editor's sample
// taken by 小問削除, or cut and pasted into [2]'s own answer field (where
// it becomes [2]'s first): every main question's own answer field, answer
// and explanation show as the preset gives them where the main question
// now stands, with or without sub-questions, so that the preset given
// again changes nothing; the undos give back the rows hidden before, the
// redos those after.
TEST_F(MovedQuestions, AMainQuestionThatGainsOrLosesSubQuestionsShowsItsPartsAsTheDisplaySays)
{
    struct Case {
        const char* name;
        std::function<void()> edit;
        int steps;
    };
    const Case cases[] = {
        {"小問削除", [&] {
             CaretInto(1, 1);
             m_boxes.QueueAnswer(IDYES);
             Send(ID_DELETE_SUB_QUESTION);
         }, 1},
        {"cut and pasted into [2]", [&] {
             Caret().ClearSelection();
             Caret().m_pAnchor = Root().FindSubPart(1, 1, CEditSentence::kPartQuestion);
             Caret().m_pNode = Root().GetEditChild(
                 Root().IndexOfChild(Root().FindSubPart(1, 1, CEditSentence::kPartExplanation)) + 1);
             Send(ID_EDIT_CUT);
             Caret().ClearSelection();
             Caret().PutBefore(Root().FindMainPart(2, CEditSentence::kPartAnswerField)->FirstCaretLeaf());
             Send(ID_EDIT_PASTE);
             ASSERT_EQ(Root().CountSubQuestions(2), 1) << "not pasted under [2]";
         }, 2},
    };
    for (const Case& c : cases) {
        for (const UINT preset : {IDC_PRESET_FIELDS, IDC_PRESET_ANSWERS, IDC_PRESET_EXPLANATIONS}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(preset));
            StartOnFile(opened_worksheets::ProjectFile(kMismatchedHeader));
            ASSERT_EQ(Root().CountSubQuestions(1), 1);
            ASSERT_EQ(Root().CountSubQuestions(2), 0);
            AnswerDisplay(preset);
            const std::string before = HiddenRows();
            c.edit();
            const std::string after = HiddenRows();
            AnswerDisplay(preset);
            EXPECT_EQ(HiddenRows(), after) << "the preset given again shows other parts";
            Repeat(ID_EDIT_UNDO, c.steps);
            EXPECT_EQ(HiddenRows(), before) << "undone";
            Repeat(ID_EDIT_REDO, c.steps);
            EXPECT_EQ(HiddenRows(), after) << "redone";
        }
    }
}

// The page breaks of the separate answer sheet are the arrangement's. On
// the course worksheet arranged パターン1: a display preset that hides a
// whole sheet keeps the break before it, and no page prints empty for
// that, nor for the breaks left last before sheets all hidden; set in one
// column and arranged パターン3, no page prints empty
// either; rows from a question text above the arrangement's first break
// down into main 1's answer field cut and pasted further down leave that
// break where it stands (none goes in among the question texts), and so
// do しない and the other patterns after it. Undone, the arranged
// worksheet comes back.
TEST_F(MovedQuestions, TheArrangementsPageBreaksStayItsOwnAndNoPagePrintsEmpty)
{
    // For each page break, the kind of the row after it (t question text,
    // f answer field, a answer, e explanation, | another break).
    auto breaks = [&] {
        std::string after;
        for (int i = 0; i + 1 < Root().GetChildCount(); ++i) {
            if (Root().GetEditChild(i)->m_nKind != kKindEditKaiPage)
                continue;
            const auto* next = dynamic_cast<const CEditSentence*>(Root().GetEditChild(i + 1));
            const bool isBreak = next && next->m_nKind == kKindEditKaiPage;
            after += isBreak ? '|' : next ? " tfae"[std::clamp<LONG>(next->m_nPartKind, 0, 4)] : '?';
        }
        return after;
    };
    // Every page the window lays out prints some words.
    auto expectNoEmptyPage = [&](const std::string& what) {
        const std::vector<std::string> pages = PrintedPages("arranged.pdf", what + ".pdf");
        EXPECT_EQ(static_cast<LONG>(pages.size()), Root().GetPageCount()) << what;
        for (size_t page = 0; page < pages.size(); ++page)
            EXPECT_NE(pages[page].find_first_not_of(' '), std::string::npos) << what << ": page " << page + 1 << " empty";
    };
    struct Preset {
        UINT preset;
        const char* name;
    };
    for (const Preset& shown : {Preset{IDC_PRESET_FIELDS, "fields"}, Preset{IDC_PRESET_ANSWERS, "answers"},
                                Preset{IDC_PRESET_EXPLANATIONS, "explanations"}}) {
        SCOPED_TRACE(shown.name);
        StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
        ArrangeAnswerSheets(1);
        AnswerDisplay(shown.preset);
        EXPECT_EQ(breaks(), "fae") << "the arrangement's breaks stay";
        expectNoEmptyPage(std::string("pattern1-") + shown.name);
    }

    StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
    Root().SetColumns(1, Root().m_nColumnGap);
    View()->LayoutDocument();
    ArrangeAnswerSheets(3);
    EXPECT_EQ(breaks(), "f");
    expectNoEmptyPage("one-column-pattern3");

    StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
    ArrangeAnswerSheets(1);
    ASSERT_EQ(breaks(), "fae");
    const std::string arranged = Rows();
    CEditSentence* seventh = Root().FindMainPart(7, CEditSentence::kPartQuestion);
    CEditSentence* firstField = Root().FindMainPart(1, CEditSentence::kPartAnswerField);
    ASSERT_TRUE(seventh && firstField);
    ASSERT_EQ(Root().GetChildAt(Root().IndexOfChild(firstField) - 1)->m_nKind, kKindEditKaiPage);
    Caret().ClearSelection();
    Caret().m_pAnchor = seventh;
    Caret().m_pNode = Root().GetEditChild(Root().IndexOfChild(firstField) + 1);
    Send(ID_EDIT_CUT);
    EXPECT_EQ(breaks(), "fae") << "cut";
    PasteAfterExplanationOf(TextOf(*Root().FindMainPart(Root().CountMainQuestions(), CEditSentence::kPartQuestion)));
    EXPECT_EQ(breaks(), "fae") << "pasted";
    ExpectFreshNumbers();
    expectNoEmptyPage("pasted");
    struct Then {
        int pattern;
        const char* breaks;
    };
    for (const Then& then : {Then{0, ""}, Then{2, "fa"}, Then{3, "f"}, Then{1, "fae"}}) {
        SCOPED_TRACE(then.pattern);
        ArrangeAnswerSheets(then.pattern);
        EXPECT_EQ(breaks(), then.breaks);
        expectNoEmptyPage("pasted-then-" + std::to_string(then.pattern));
    }
    Repeat(ID_EDIT_UNDO, 6);
    EXPECT_EQ(Rows(), arranged) << "undone";
}

// A worksheet of question texts alone (no answer rows yet) under a
// pattern: a main question inserted, then a sub-question of a main question
// that is only its text. Their answer rows go on the answer sheets after
// every question text, each sheet in the order of the questions, and
// another pattern keeps that order.
TEST_F(MovedQuestions, NewQuestionsOnAWorksheetOfQuestionTextsAloneGoOnTheAnswerSheetsInOrder)
{
    for (int pattern : {1, 2, 3}) {
        SCOPED_TRACE(pattern);
        StartOnFile(opened_worksheets::ProjectFile("tests/officeexport/vertical/vertical-name-box.qvp"));
        ASSERT_EQ(Root().CountMainQuestions(), 2);
        ASSERT_EQ(Root().FindMainPart(2, CEditSentence::kPartAnswerField), nullptr);
        ArrangeAnswerSheets(pattern);
        CaretInto(1, 0);
        Send(ID_INSERT_MAIN_QUESTION);
        EXPECT_EQ(question_sheets::PlaceProblems(Root(), question_sheets::Order::Sheets), "") << "main question";
        CaretInto(2, 0);
        Send(ID_INSERT_SUB_QUESTION);
        ASSERT_EQ(Root().CountSubQuestions(2), 1);
        EXPECT_EQ(question_sheets::PlaceProblems(Root(), question_sheets::Order::Sheets), "") << "sub-question";
        ExpectFreshNumbers();
        const int other = pattern % 3 + 1;
        ArrangeAnswerSheets(other);
        EXPECT_EQ(question_sheets::PlaceProblems(Root(), question_sheets::Order::Sheets), "") << "then " << other;
    }
}

// On the vertical worksheet, whose main questions have no parts of their
// own, a main question's only sub-question deleted and a new one added
// under each pattern: the new parts go onto the answer sheets among the
// other questions' parts, none onto the question sheet, and a question
// moved after that takes only its own rows along. The file saved holds
// the same rows.
TEST_F(MovedQuestions, ASubQuestionAddedToAMainQuestionLeftWithItsTextAloneGoesOntoTheAnswerSheets)
{
    struct Case {
        int pattern;
        const char* added; // the rows after the new sub-question
        const char* moved; // and after its main question's text moved before main question 1
    };
    const Case cases[] = {
        {1, "次の文章を読 「毎朝」の読 次の英文を日 次の漢文を読  | f1.1 f1.2 f2.1 | a1.1 a1.2 a2.1 | e1.1 e1.2 e2.1",
         "次の文章を読 次の英文を日 「毎朝」の読 次の漢文を読  | f1.1 f1.2 f2.1 | a1.1 a1.2 a2.1 | e1.1 e1.2 e2.1"},
        {2, "次の文章を読 「毎朝」の読 次の英文を日 次の漢文を読  | f1.1 f1.2 f2.1 | a1.1 e1.1 a1.2 e1.2 a2.1 e2.1",
         "次の文章を読 次の英文を日 「毎朝」の読 次の漢文を読  | f1.1 f1.2 f2.1 | a1.1 e1.1 a1.2 e1.2 a2.1 e2.1"},
        {3, "次の文章を読 「毎朝」の読 次の英文を日 次の漢文を読  | f1.1 a1.1 e1.1 f1.2 a1.2 e1.2 f2.1 a2.1 e2.1",
         "次の文章を読 次の英文を日 「毎朝」の読 次の漢文を読  | f1.1 a1.1 e1.1 f1.2 a1.2 e1.2 f2.1 a2.1 e2.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        StartOnFile(opened_worksheets::ProjectFile(kVertical));
        ArrangeAnswerSheets(c.pattern);
        ASSERT_EQ(Root().CountSubQuestions(2), 1);
        CaretInto(2, 1);
        m_boxes.QueueAnswer(IDYES);
        Send(ID_DELETE_SUB_QUESTION);
        ASSERT_EQ(Root().CountSubQuestions(2), 0);
        CaretInto(2, 0);
        Send(ID_INSERT_SUB_QUESTION);
        EXPECT_EQ(Rows(), c.added);
        ExpectFreshNumbers();
        CaretInto(1, 2);
        Send(ID_MOVE_QUESTION_BEFORE);
        EXPECT_EQ(Rows(), c.moved);
        ExpectFreshNumbers();
        const std::string rows = Rows();
        fs::create_directories(m_home / "saved");
        const std::string saved = (m_home / "saved" / "added.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(saved.c_str()));
        StartOnFile(saved);
        EXPECT_EQ(Rows(), rows) << "reopened";
    }
}

} // namespace

} // namespace moved_questions_tests
