// A selection made with the mouse across questions of a worksheet opened
// from its file, then replaced, cut or copied: the worksheet keeps whole
// questions, saves and reads back as shown, and one undo gives it back.
#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"
#include "model/CEditHaiten.h"
#include "model/CEditSentence.h"
#include "platform/ui/CDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>
#include <sstream>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace selection_across_questions_tests {

using namespace editor_test;

namespace {

const char* const kCourseWorksheet = "tests/officeexport/wizard/course-worksheet.qvp";

class SelectionAcrossQuestions : public ViewCommands {
protected:
    QWidget* Widget() const { return View()->GetWidget(); }

    QMouseEvent* Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers) const
    {
        return new QMouseEvent(type, QPointF(at), Widget()->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QCoreApplication::postEvent(Widget(), Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers));
        std::unique_ptr<QMouseEvent> press(Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers));
        QApplication::sendEvent(Widget(), press.get());
        vako::ui::ProcessPendingEvents();
    }
    void Key(int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(Widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(Widget(), &release);
    }
    // The left half of the middle character of the first run spelling
    // word, in the window's pixels; with scroll, brought into the window
    // first.
    QPoint Inside(std::u16string_view word, bool scroll = true)
    {
        const std::vector<CEditNode*> characters = opened_worksheets::FindWord(Root(), word);
        EXPECT_EQ(characters.size(), word.size()) << edit_tree_dump::Utf8(CStringW(word));
        if (characters.empty())
            return {};
        CEditNode* middle = characters[characters.size() / 2];
        if (scroll) {
            Caret().PutBefore(middle);
            View()->PlaceCaret(TRUE);
            View()->ScrollToCaret();
            vako::ui::ProcessPendingEvents();
        }
        const RECT box = middle->CanvasBox();
        POINT at{box.left + std::max<LONG>((box.right - box.left) / 4, 1), (box.top + box.bottom) / 2};
        View()->DocToClient(&at);
        return QPoint(at.x, at.y);
    }
    // A click inside from, then a Shift+click inside to, which the window
    // shows as well.
    void SelectWithMouse(std::u16string_view from, std::u16string_view to)
    {
        const QPoint start = Inside(from);
        const QPoint end = Inside(to, false);
        ASSERT_TRUE(Widget()->rect().contains(end));
        Click(start);
        Click(end, Qt::ShiftModifier);
        ASSERT_NE(Caret().m_pAnchor, nullptr);
    }

    // Per child of the root: its kind, question numbers and question ids.
    std::vector<std::string> Questions(const CEditPrint& root) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < root.GetChildCount(); ++i) {
            const CEditNode* child = root.GetEditChild(i);
            std::ostringstream line;
            line << std::hex << child->m_nKind << std::dec;
            if (const auto* paragraph = dynamic_cast<const CEditSentence*>(child))
                line << " " << paragraph->m_nMainQuestionNo << "/" << paragraph->m_nSubQuestionNo << "/"
                     << paragraph->m_nPartKind << " id " << paragraph->m_identity.m_nQuestionId << "/"
                     << paragraph->m_identity.m_nSubId;
            out.push_back(line.str());
        }
        return out;
    }
    // The tree as the file keeps it: kinds, characters and question
    // numbers (every question text gains a hidden points label in the
    // file).
    static void OutlineNode(const CEditNode& node, int depth, std::ostringstream& out)
    {
        if (node.m_nKind == kKindEditHaiten && node.m_bHidden)
            return;
        out << std::string(size_t(depth) * 2, ' ') << std::hex << node.m_nKind << std::dec;
        if (HasKindFlag(node.m_nKind, kKindFlagTextLeaf))
            out << " '" << edit_tree_dump::Utf8(node.GetText()) << "'";
        LONG mainNo = 0, subNo = 0, part = 0;
        if (node.GetQuestionPosition(mainNo, subNo, part))
            out << " " << mainNo << "/" << subNo << "/" << part;
        out << "\n";
        for (int i = 0; i < node.GetChildCount(); ++i) {
            if (const CEditNode* child = node.GetEditChild(i))
                OutlineNode(*child, depth + 1, out);
        }
    }
    static std::string Outline(const CEditPrint& root)
    {
        std::ostringstream out;
        OutlineNode(root, 0, out);
        return out.str();
    }
    // Saves the worksheet; the file read back holds what the screen shows.
    void ExpectSavesAndReadsBack(const std::string& name)
    {
        const std::string path = (m_home / (name + ".qvp")).string();
        ASSERT_TRUE(Document()->OnSaveDocument(path.c_str())) << name;
        CTovikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(path.c_str())) << name;
        EXPECT_EQ(Outline(*reopened.GetPrint()), Outline(Root())) << name;
        EXPECT_EQ(Questions(*reopened.GetPrint()), Questions(Root())) << name;
    }

    // The questions after sub-questions (1) and (2) of main question 1 are
    // deleted with the question command, on the worksheet as opened.
    std::vector<std::string> AfterDeletingTwoSubQuestions()
    {
        StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
        for (int i = 0; i < 2; ++i) {
            CaretAt(Paragraph(1, 1, 1), 0);
            m_boxes.QueueAnswer(IDYES);
            Send(ID_DELETE_SUB_QUESTION);
        }
        return Questions(Root());
    }

    vako::ui::CScriptedDialogs m_dialogs;
};

// Click inside (1), Shift+click inside (3) of main question 1: the
// selection holds the paragraphs of questions (1) and (2). Whatever
// replaces or cuts it, those two questions go as the question command
// deletes them; the worksheet saves and reads back as shown; one undo
// gives the worksheet back as it was opened, and redo takes them again.
TEST_F(SelectionAcrossQuestions, ReplacedOrCutLeavesWholeQuestions)
{
    const std::vector<std::string> expected = AfterDeletingTwoSubQuestions();
    struct Case {
        const char* name;
        std::function<void()> act;
        DWORD inserted; // the kind put at the caret; 0 for none
    };
    const Case cases[] = {
        {"delete", [this] { Send(ID_EDIT_CLEAR); }, 0},
        {"backspace", [this] { Key(Qt::Key_Backspace, "\b"); }, 0},
        {"typed letter", [this] { Key(Qt::Key_X, "x"); }, kKindEditChar},
        {"cut", [this] { Send(ID_EDIT_CUT); }, 0},
        {"table", [this] {
             m_dialogs.QueueStep([](CDialog& dialog) { dialog.EndDialog(IDOK); });
             Send(ID_INSERT_TABLE);
         }, kKindEditTable},
        {"question number", [this] { Send(ID_INSERT_SUB_NUMBER); }, kKindEditMonno},
        {"answer", [this] { Send(ID_TOGGLE_ANSWER); }, kKindEditCyukai},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
        const std::vector<BYTE> opened = Archive();
        SelectWithMouse(u"practice", u"library");
        c.act();

        EXPECT_EQ(Questions(Root()), expected);
        EXPECT_TRUE(opened_worksheets::FindWord(Root(), u"練習する").empty());
        // The caret stands in the question that followed the selection,
        // now (1), with what replaced the selection before it.
        CEditSentence* first = Paragraph(1, 1, 1);
        EXPECT_TRUE(first && !opened_worksheets::FindWord(*first, u"library").empty());
        EXPECT_TRUE(first && first->IsAncestorOf(Caret().GetNode()));
        if (c.inserted)
            EXPECT_TRUE(first && first->FindDescendantByKind(c.inserted));
        ExpectLayoutAsFull(c.name);
        ExpectSavesAndReadsBack(std::string("replaced-") + c.name);

        Send(ID_EDIT_UNDO);
        EXPECT_EQ(Archive(), opened);
        ExpectSavesAndReadsBack(std::string("undone-") + c.name);
        Send(ID_EDIT_REDO);
        EXPECT_EQ(Questions(Root()), expected);
        ExpectSavesAndReadsBack(std::string("redone-") + c.name);
    }
}

// The selection across questions dropped by a caret key, then a letter
// typed: the letter goes into a paragraph (at the start of the one the
// selection ended before, for Home), the questions stay as they were, and
// the worksheet saves and reads back as shown, in either writing
// direction.
TEST_F(SelectionAcrossQuestions, DroppedByACaretKeyTypesIntoAParagraph)
{
    struct Worksheet {
        const char* file;
        std::u16string_view from, to;
    };
    const Worksheet worksheets[] = {
        {kCourseWorksheet, u"practice", u"library"},
        {"samples/prints/editor.qvp", u"次の英文", u"Read"},
    };
    struct Move {
        const char* name;
        int key;
    };
    const Move moves[] = {
        {"home", Qt::Key_Home}, {"end", Qt::Key_End}, {"left", Qt::Key_Left},
        {"right", Qt::Key_Right}, {"up", Qt::Key_Up}, {"down", Qt::Key_Down},
    };
    for (const Worksheet& worksheet : worksheets) {
        for (const Move& move : moves) {
            SCOPED_TRACE(std::string(worksheet.file) + ", " + move.name);
            StartOnFile(opened_worksheets::ProjectFile(worksheet.file));
            const std::vector<std::string> questions = Questions(Root());
            SelectWithMouse(worksheet.from, worksheet.to);
            CEditNode* endedBefore = Caret().GetNode();
            ASSERT_EQ(endedBefore->GetEditParent(), &Root());
            Key(move.key);
            Key(Qt::Key_X, "x");

            EXPECT_EQ(Questions(Root()), questions);
            const CEditNode* typed = CQVXMLNode::AsEditNode(Caret().GetNode()->GetPrevSibling());
            ASSERT_NE(typed, nullptr);
            EXPECT_EQ(typed->TextView(), u"x");
            EXPECT_NE(typed->GetEditParent(), &Root());
            EXPECT_TRUE(typed->FindAncestorByKind(kKindEditSentence, FALSE) ||
                        typed->FindAncestorByKind(kKindEditGai, FALSE));
            if (move.key == Qt::Key_Home)
                EXPECT_EQ(endedBefore->GetEditChild(0), typed);
            ExpectSavesAndReadsBack(std::string("dropped-") + move.name);
        }
    }
}

// An answer goes inside a sentence: around whole paragraphs the wrapping
// command does nothing.
TEST_F(SelectionAcrossQuestions, AnswerWrappingLeavesParagraphsAlone)
{
    StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
    const std::vector<BYTE> opened = Archive();
    SelectWithMouse(u"practice", u"library");
    EXPECT_FALSE(Update(ID_WRAP_ANSWER).IsEnabled());
    const int steps = History().GetCount();
    Send(ID_WRAP_ANSWER);
    EXPECT_EQ(Archive(), opened);
    EXPECT_EQ(History().GetCount(), steps);
    ExpectSavesAndReadsBack("wrapped");
}

// The lead text before the first question, selected into the first
// question and typed over: the lead text goes, the letter goes into the
// question.
TEST_F(SelectionAcrossQuestions, LeadTextTypedOver)
{
    StartOnFile(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
    std::vector<std::string> expected = Questions(Root());
    ASSERT_EQ(Root().GetEditChild(0)->m_nKind, kKindEditGai);
    expected.erase(expected.begin());
    const std::vector<BYTE> opened = Archive();
    SelectWithMouse(u"次の英文", u"Read");
    Key(Qt::Key_X, "x");

    EXPECT_EQ(Questions(Root()), expected);
    CEditSentence* text = Paragraph(1, 0, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsAncestorOf(Caret().GetNode()));
    const CEditNode* typed = CQVXMLNode::AsEditNode(Caret().GetNode()->GetPrevSibling());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->TextView(), u"x");
    ExpectSavesAndReadsBack("lead-text");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Archive(), opened);
}

// Questions (1) to (2) copied and pasted into another question: their
// paragraphs open into it, so what the screen shows is text of that
// question, and the file read back holds the same.
TEST_F(SelectionAcrossQuestions, CopiedQuestionsPastedIntoAQuestion)
{
    StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
    const std::vector<std::string> questions = Questions(Root());
    const std::vector<BYTE> opened = Archive();
    SelectWithMouse(u"practice", u"library");
    Send(ID_EDIT_COPY);
    Click(Inside(u"授業は"));
    CEditSentence* target = Paragraph(4, 3, 1);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->IsAncestorOf(Caret().GetNode()));
    Send(ID_EDIT_PASTE);

    for (int i = 0; i < target->GetChildCount(); ++i)
        EXPECT_EQ(target->GetEditChild(i)->FindDescendantByKind(kKindEditSentence), nullptr) << i;
    // Before the caret, in the middle of "授業は".
    for (std::u16string_view word : {u"practice", u"練習する", u"lunch", u"昼食", u"業は"})
        EXPECT_FALSE(opened_worksheets::FindWord(*target, word).empty()) << edit_tree_dump::Utf8(CStringW(word));
    EXPECT_EQ(Questions(Root()), questions);
    ExpectLayoutAsFull("pasted");
    ExpectSavesAndReadsBack("pasted");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Archive(), opened);
}

} // namespace

} // namespace selection_across_questions_tests
