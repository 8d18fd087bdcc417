// Every question command, its undo and its redo, on worksheets opened from
// their files: after each step the worksheet is saved, and the file reads
// back to the worksheet the view shows, block by block (kind, question
// numbers, text), and saves again. Main questions that are only a question
// text (the vertical samples) and a name box are the shapes the commands
// must keep whole. The toolbar's buttons send the same commands.
#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"

#include <sstream>

namespace question_saves_tests {

using namespace editor_test;

namespace {

struct Step {
    const char* name;
    UINT id;
    LONG mainNo, subNo, part; // the caret's paragraph; main 0 leaves the caret
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

constexpr LONG kQ = CEditSentence::kPartQuestion;

const Step kInsertMain{"insert main question", ID_INSERT_MAIN_QUESTION, 1, 0, kQ};
const Step kInsertSub{"insert sub-question", ID_INSERT_SUB_QUESTION, 1, 0, kQ};
const Step kDeleteFirstMain{"delete main question 1", ID_DELETE_MAIN_QUESTION, 1, 0, kQ};
const Step kDeleteSecondMain{"delete main question 2", ID_DELETE_MAIN_QUESTION, 2, 0, kQ};
const Step kDeleteFirstSub{"delete sub-question 1", ID_DELETE_SUB_QUESTION, 1, 1, kQ};
const Step kMainEarlier{"move main question 2 earlier", ID_MOVE_QUESTION_BEFORE, 2, 0, kQ};
const Step kMainLater{"move main question 1 later", ID_MOVE_QUESTION_AFTER, 1, 0, kQ};
const Step kSubEarlier{"move sub-question 2 earlier", ID_MOVE_QUESTION_BEFORE, 1, 2, kQ};
const Step kSubLater{"move sub-question 1 later", ID_MOVE_QUESTION_AFTER, 1, 1, kQ};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases{
        {"insert main question", {kInsertMain}},
        {"insert sub-question", {kInsertSub}},
        {"delete main question 1", {kDeleteFirstMain}},
        {"delete main question 2", {kDeleteSecondMain}},
        {"delete sub-question", {kInsertSub, kDeleteFirstSub}},
        {"insert sub-question, insert main question", {kInsertSub, kInsertMain}},
        {"insert sub-question, delete main question 1", {kInsertSub, kDeleteFirstMain}},
        {"move main question earlier", {kMainEarlier}},
        {"move main question later", {kMainLater}},
        {"move sub-question earlier", {kInsertSub, kInsertSub, kSubEarlier}},
        {"move sub-question later", {kInsertSub, kInsertSub, kSubLater}},
    };
    return cases;
}

const std::vector<const char*>& WorksheetFiles()
{
    static const std::vector<const char*> files{
        "samples/prints/vertical.qvp",
        "tests/officeexport/vertical/vertical-name-box.qvp",
        "samples/prints/editor.qvp",
        "tests/officeexport/wizard/course-worksheet.qvp",
    };
    return files;
}

// The worksheet as the file gives it back, one line per block of the
// root: its kind, its question numbers and hidden state, and the text of
// its characters and line ends.
std::string Outline(const CEditPrint& root)
{
    std::ostringstream out;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const CEditNode* child = root.GetEditChild(i);
        if (!child)
            continue;
        LONG mainNo = 0, subNo = 0, part = 0;
        out << std::hex << child->m_nKind << std::dec;
        if (child->m_nKind == kKindEditSentence && child->GetQuestionPosition(mainNo, subNo, part))
            out << ' ' << mainNo << '/' << subNo << '/' << part;
        std::string text;
        edit_tree_dump::CharactersOf(*child, text);
        out << " hidden=" << child->m_bHidden << ' ' << text << '\n';
    }
    return out.str();
}

// The first line where two dumps differ, with the line before it; empty
// when they are the same.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected), b(actual);
    std::string lineA, lineB, before;
    for (int line = 1;; ++line) {
        const bool moreA = bool(std::getline(a, lineA));
        const bool moreB = bool(std::getline(b, lineB));
        if (!moreA && !moreB)
            return {};
        if (moreA != moreB || lineA != lineB)
            return "line " + std::to_string(line) + " after\n  " + before + "\n expected: " + (moreA ? lineA : "(end)") +
                   "\n actual:   " + (moreB ? lineB : "(end)");
        before = lineA;
    }
}

class QuestionSaves : public ViewCommands {
protected:
    // Saves the worksheet, reads the file back and saves the read-back:
    // both saves succeed and the read-back holds the worksheet the view
    // shows. The outline of what was saved; empty when the save failed.
    std::string SaveAndReadBack(const std::string& what)
    {
        // The read-back is saved under the same name: side files are named
        // after the print file.
        fs::create_directories(m_home / "again");
        const fs::path saved = m_home / "saved.qvp";
        const fs::path again = m_home / "again" / "saved.qvp";
        if (!Document()->OnSaveDocument(saved.c_str())) {
            ADD_FAILURE() << what << ": the save was refused";
            m_boxes.Clear();
            return {};
        }
        CTovikDoc reopened;
        if (!reopened.OnOpenDocument(saved.c_str())) {
            ADD_FAILURE() << what << ": the saved file does not open";
            return {};
        }
        const std::string shown = Outline(Root());
        EXPECT_EQ(FirstDifference(shown, Outline(*reopened.GetPrint())), "") << what << ": read back";
        EXPECT_TRUE(reopened.OnSaveDocument(again.c_str())) << what << ": the read-back's save was refused";
        return shown;
    }

    // Puts the caret at the start of the step's paragraph; false when the
    // worksheet has none.
    bool PlaceCaretFor(const Step& step)
    {
        if (step.mainNo == 0)
            return true;
        CEditSentence* paragraph = Paragraph(step.mainNo, step.subNo, step.part);
        if (!paragraph)
            return false;
        CaretAt(paragraph, 0);
        return true;
    }

    void RunStep(const Step& step, const std::string& what)
    {
        ASSERT_TRUE(PlaceCaretFor(step)) << what << ": no paragraph " << step.mainNo << "/" << step.subNo;
        m_boxes.QueueAnswer(IDYES);
        Send(step.id);
        m_boxes.Clear();
    }

    // Steps in the history, none of them undone.
    int UndoSteps() const { return History().GetCount(); }
};

// Each case on each worksheet: the steps, then undo back to the start and
// redo to the end, saved and read back after every step. Undo back to the
// start gives the worksheet as opened, redo to the end the one the steps
// gave. A move records no undo step: the opposite move takes it back.
TEST_F(QuestionSaves, EveryCommandUndoAndRedoSavesAndReadsBack)
{
    for (const char* file : WorksheetFiles()) {
        for (const Case& c : Cases()) {
            const std::string what = std::string(file) + ", " + c.name;
            SCOPED_TRACE(what);
            StartOnFile(opened_worksheets::ProjectFile(file));
            if (!Paragraph(c.steps.front().mainNo, c.steps.front().subNo, c.steps.front().part))
                continue; // the worksheet has no such question to start from
            const std::string opened = SaveAndReadBack("as opened");

            const int undoBefore = UndoSteps();
            std::string afterSteps;
            for (const Step& step : c.steps) {
                RunStep(step, step.name);
                afterSteps = SaveAndReadBack(step.name);
            }
            const int undoable = UndoSteps() - undoBefore;
            const Step& last = c.steps.back();
            const bool moves = last.id == ID_MOVE_QUESTION_BEFORE || last.id == ID_MOVE_QUESTION_AFTER;
            if (moves) {
                const Step back{"the opposite move",
                                last.id == ID_MOVE_QUESTION_BEFORE ? UINT(ID_MOVE_QUESTION_AFTER)
                                                                   : UINT(ID_MOVE_QUESTION_BEFORE),
                                0, 0, 0};
                RunStep(back, back.name);
                const std::string movedBack = SaveAndReadBack(back.name);
                // In the plain order a move and the opposite one give the
                // worksheet back.
                if (c.steps.size() == 1 && Root().GetArrangementMode() == 0) {
                    EXPECT_EQ(FirstDifference(opened, movedBack), "") << "moved back";
                }
                continue;
            }
            for (int i = 0; i < undoable; ++i) {
                Send(ID_EDIT_UNDO);
                const std::string saved = SaveAndReadBack("undo " + std::to_string(i + 1));
                if (i + 1 == undoable) {
                    EXPECT_EQ(FirstDifference(opened, saved), "") << "undone to the start";
                }
            }
            for (int i = 0; i < undoable; ++i) {
                Send(ID_EDIT_REDO);
                const std::string saved = SaveAndReadBack("redo " + std::to_string(i + 1));
                if (i + 1 == undoable) {
                    EXPECT_EQ(FirstDifference(afterSteps, saved), "") << "redone to the end";
                }
            }
        }
    }
}

// A new main question's rows are its own: typed into its question text and
// its answer, they are saved in its dmon and come back there, also where
// the earlier main questions have no answer rows.
TEST_F(QuestionSaves, TextInANewMainQuestionsRowsIsSavedInItsQuestion)
{
    for (const char* file : WorksheetFiles()) {
        SCOPED_TRACE(file);
        StartOnFile(opened_worksheets::ProjectFile(file));
        const LONG count = Root().CountMainQuestions();
        CaretAt(Paragraph(1, 0, kQ), 0);
        Send(ID_INSERT_MAIN_QUESTION);
        const LONG added = count + 1;
        ASSERT_EQ(Root().CountMainQuestions(), added);
        const std::vector<std::pair<LONG, WCHAR>> rows{{kQ, 'Q'}, {CEditSentence::kPartAnswer, 'K'}};
        for (const auto& [part, letter] : rows) {
            CEditSentence* paragraph = Paragraph(added, 0, part);
            ASSERT_NE(paragraph, nullptr) << "part " << part;
            CaretAt(paragraph, 0);
            View()->SendMessage(WM_CHAR, letter, 1);
        }
        const fs::path saved = m_home / "typed.qvp";
        ASSERT_TRUE(Document()->OnSaveDocument(saved.c_str()));
        CTovikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(saved.c_str()));
        for (const auto& [part, letter] : rows) {
            const CEditSentence* paragraph = reopened.GetPrint()->FindSubPart(added, 0, part);
            ASSERT_NE(paragraph, nullptr) << "part " << part;
            ASSERT_GT(paragraph->GetChildCount(), 0);
            EXPECT_EQ(Children(*paragraph).front(), std::string(1, char(letter))) << "part " << part;
        }
    }
}

} // namespace

} // namespace question_saves_tests
