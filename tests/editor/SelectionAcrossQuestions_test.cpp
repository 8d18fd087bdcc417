// A selection made with the mouse across questions of a worksheet opened
// from its file, then replaced, cut or copied: the worksheet keeps whole
// questions, saves and reads back as shown, and one undo gives it back.
#include "HighlightedRows.h"
#include "MouseDrag.h"
#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"
#include "model/CEditHaiten.h"
#include "model/CEditSentence.h"
#include "model/ProgramFlags.h"
#include "platform/ui/CDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <functional>
#include <map>
#include <set>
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

    // The root's children in order: each paragraph's question numbers,
    // whether it is hidden, its kind and text.
    std::vector<std::string> ShownOutline() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            const CEditNode* child = Root().GetEditChild(i);
            const auto* paragraph = dynamic_cast<const CEditSentence*>(child);
            std::string numbers;
            if (paragraph)
                numbers = std::to_string(paragraph->m_nMainQuestionNo) + "/" +
                          std::to_string(paragraph->m_nSubQuestionNo) + " ";
            rows.push_back(numbers + (child->m_bHidden ? "hidden " : "") + highlighted_rows::ParagraphKey(*child));
        }
        return rows;
    }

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
    void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(Widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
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

    static std::string TextOf(const CEditNode& paragraph, size_t length = std::u16string::npos)
    {
        std::u16string text;
        opened_worksheets::CollectText(paragraph, text);
        return edit_tree_dump::Utf8(CStringW(text.substr(0, length)));
    }
    // A click inside from, then a Shift+click inside to, the window
    // scrolled between them when to lies out of sight: the paragraphs from
    // the one of from up to that of to are selected whole.
    void SelectQuestions(std::u16string_view from, std::u16string_view to)
    {
        Click(Inside(from));
        const std::vector<CEditNode*> end = opened_worksheets::FindWord(Root(), to);
        ASSERT_FALSE(end.empty());
        const RECT box = end[end.size() / 2]->CanvasBox();
        View()->AutoScrollTo(POINT{box.left, box.top});
        View()->AutoScrollTo(POINT{box.right, box.bottom});
        vako::ui::ProcessPendingEvents();
        Click(Inside(to, false), Qt::ShiftModifier);
        ASSERT_EQ(Caret().GetSelectionParent(), &Root());
    }
    // The question text and answer field of the question whose text holds
    // word, from the text to the answer field's end: the caret before the
    // (hidden) answer that follows.
    void SelectRows(std::u16string_view word)
    {
        Click(Inside(word));
        vako::ui::ProcessPendingEvents();
        auto* text = static_cast<CEditNode*>(Caret().GetNode()->FindAncestorByKind(kKindEditSentence, FALSE));
        ASSERT_NE(text, nullptr);
        const int index = Root().IndexOfChild(text);
        ASSERT_TRUE(Root().GetEditChild(index + 2) && Root().GetEditChild(index + 2)->m_bHidden);
        // The caret may stand before a paragraph only as a selection's end.
        Caret().m_pAnchor = text;
        Caret().m_pNode = Root().GetEditChild(index + 2);
        ASSERT_EQ(Caret().GetSelectionParent(), &Root());
    }
    // The first six characters of each question text, in order: of the
    // main questions' own (mainNo 0) or of one main question's
    // sub-questions.
    std::vector<std::string> QuestionTextsOf(LONG mainNo, bool subs) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            const auto* paragraph = dynamic_cast<const CEditSentence*>(Root().GetEditChild(i));
            if (!paragraph || paragraph->m_nKind != kKindEditSentence || paragraph->m_nPartKind != 1 ||
                (paragraph->m_nSubQuestionNo != 0) != subs || (subs && paragraph->m_nMainQuestionNo != mainNo))
                continue;
            texts.push_back(TextOf(*paragraph, 6));
        }
        return texts;
    }
    std::vector<std::string> SubQuestionTexts(LONG mainNo) const { return QuestionTextsOf(mainNo, true); }
    std::vector<std::string> MainQuestionTexts() const { return QuestionTextsOf(0, false); }
    // Every question as it stands, its numbers left out: per main or
    // sub-question the text of each of its parts by kind, its identity and
    // its points. A question lost, or a part of one, changes the set.
    std::multiset<std::string> QuestionContents() const
    {
        std::map<std::pair<LONG, LONG>, std::string> byQuestion;
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            const auto* paragraph = dynamic_cast<const CEditSentence*>(Root().GetEditChild(i));
            if (!paragraph || paragraph->m_nKind != kKindEditSentence)
                continue;
            std::ostringstream part;
            // Questions made in the editor are given ids in the worksheet's
            // order at each save: only the bank's ids stay with a question.
            part << "[" << paragraph->m_nPartKind << " hidden " << int(paragraph->m_bHidden);
            if (!paragraph->m_identity.IsUnregistered())
                part << " id " << paragraph->m_identity.m_nQuestionId << "/" << paragraph->m_identity.m_nSubId;
            if (paragraph->m_nPartKind == 1) {
                const CHaiProperties& points = paragraph->PointsRecord();
                part << " points " << points.m_nHaiType << "," << points.m_nHaiP1 << "," << points.m_nHaiP2 << ","
                     << points.m_nHaiP3 << "," << points.m_nHaiVisibility;
            }
            part << "] " << TextOf(*paragraph);
            byQuestion[{paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo}] += part.str();
        }
        std::multiset<std::string> contents;
        for (const auto& [numbers, text] : byQuestion)
            contents.insert(text);
        return contents;
    }

    // Each part kind stands in the region the arrangement gives it (answer
    // fields, answers and explanations after the question texts but in the
    // plain order, pattern 1 each kind apart), and in each region the
    // questions come in the order of their texts.
    void ExpectPartsInOrder(LONG arrangement) const
    {
        std::vector<std::pair<LONG, LONG>> texts;
        std::map<LONG, std::vector<std::pair<LONG, LONG>>> byKind;
        LONG lastKind = 0;
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            const auto* paragraph = dynamic_cast<const CEditSentence*>(Root().GetEditChild(i));
            if (!paragraph || paragraph->m_nKind != kKindEditSentence)
                continue;
            const LONG kind = paragraph->m_nPartKind;
            const std::pair<LONG, LONG> numbers(paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo);
            if (arrangement != CEditPrint::kArrangeNone) {
                EXPECT_TRUE(kind == 1 ? lastKind <= 1 : lastKind >= 1) << "paragraph " << i;
                if (arrangement == CEditPrint::kArrangePattern1) {
                    EXPECT_GE(kind, lastKind) << "paragraph " << i;
                }
            }
            lastKind = kind;
            if (kind == 1)
                texts.push_back(numbers);
            else if (byKind[kind].empty() || byKind[kind].back() != numbers)
                byKind[kind].push_back(numbers);
        }
        for (const auto& [kind, order] : byKind) {
            std::vector<std::pair<LONG, LONG>> expected;
            for (const auto& numbers : texts) {
                if (std::find(order.begin(), order.end(), numbers) != order.end())
                    expected.push_back(numbers);
            }
            EXPECT_EQ(order, expected) << "part kind " << kind;
        }
    }
    // The two sets of questions are the same; else the questions of each
    // that the other lacks.
    static void ExpectSameQuestions(const std::multiset<std::string>& now, const std::multiset<std::string>& expected)
    {
        std::vector<std::string> missing, extra;
        std::set_difference(expected.begin(), expected.end(), now.begin(), now.end(), std::back_inserter(missing));
        std::set_difference(now.begin(), now.end(), expected.begin(), expected.end(), std::back_inserter(extra));
        std::string report;
        for (const std::string& question : missing)
            report += "\n  missing: " + question;
        for (const std::string& question : extra)
            report += "\n  extra: " + question;
        EXPECT_TRUE(report.empty()) << report;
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
        if (c.inserted) {
            EXPECT_TRUE(first && first->FindDescendantByKind(c.inserted));
        }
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
            if (move.key == Qt::Key_Home) {
                EXPECT_EQ(endedBefore->GetEditChild(0), typed);
            }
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

// Questions (1) to (2) copied and pasted into another question: they go in
// as whole questions after it, the copied ones stay, and the file read back
// holds what the screen shows.
TEST_F(SelectionAcrossQuestions, CopiedQuestionsPastedIntoAQuestion)
{
    StartOnFile(opened_worksheets::ProjectFile(kCourseWorksheet));
    const std::vector<BYTE> opened = Archive();
    const std::multiset<std::string> questions = QuestionContents();
    SelectWithMouse(u"practice", u"library");
    Send(ID_EDIT_COPY);
    Click(Inside(u"授業は"));
    const std::vector<std::string> before = SubQuestionTexts(4);
    ASSERT_EQ(before.size(), 4u);
    ASSERT_TRUE(Paragraph(4, 3, 1)->IsAncestorOf(Caret().GetNode()));
    Send(ID_EDIT_PASTE);

    std::vector<std::string> expected = before;
    expected.insert(expected.begin() + 3, {SubQuestionTexts(1)[0], SubQuestionTexts(1)[1]});
    EXPECT_EQ(SubQuestionTexts(4), expected);
    std::multiset<std::string> doubled = questions;
    for (const std::string& question : questions) {
        if (question.find("] practice[") != std::string::npos || question.find("] lunch[") != std::string::npos)
            doubled.insert(question);
    }
    ExpectSameQuestions(QuestionContents(), doubled);
    ExpectLayoutAsFull("pasted");
    ExpectSavesAndReadsBack("pasted");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Archive(), opened);
}

// A question moved by cut and paste, with the caret anywhere in another:
// at the very start of a question's text (after Home) it goes before that
// question, anywhere else after it, at the level of the questions moved
// (a sub-question into another main question, a main question beside the
// main question of a sub-question's caret). Nothing of it is lost: every
// question keeps its text, answer field, answer, explanation and identity;
// the worksheet saves and reads back as shown; one undo gives the
// worksheet back as opened, redo the moved one again; in either writing
// direction.
TEST_F(SelectionAcrossQuestions, QuestionsMovedByCutAndPasteStayWhole)
{
    struct Case {
        const char* name;
        const char* file;
        // The selection, as SelectQuestions makes it; without to, the
        // question text and answer field rows of from's question, as a drag
        // over them in the left margin leaves it (the caret before the
        // hidden answer).
        std::u16string_view from, to;
        std::u16string_view target;   // where the caret goes
        bool home;
        LONG mainNo; // whose sub-questions (0: the main questions' texts) are checked
        std::vector<std::string> expected;
        LONG arrangement = CEditPrint::kArrangeNone; // the parts' order, set before
    };
    const char* const vertical = "samples/prints/vertical.qvp";
    const Case cases[] = {
        {"sub-question before another", kCourseWorksheet, u"practice", u"lunch", u"library", true, 1,
         {"lunch", "practi", "librar", "hobby"}},
        {"rows of a sub-question before another", kCourseWorksheet, u"practice", u"", u"library", true, 1,
         {"lunch", "practi", "librar", "hobby"}},
        {"sub-question before another, answers on sheets of their own", kCourseWorksheet, u"practice", u"lunch",
         u"library", true, 1, {"lunch", "practi", "librar", "hobby"}, CEditPrint::kArrangePattern1},
        {"main question after another, answers after the texts", kCourseWorksheet, u"英語の意味", u"発音が", u"母は6時",
         false, 0, {"下線部の発音", "日本語に合う", "次の英語の意"}, CEditPrint::kArrangePattern3},
        {"main question with its shown points and page breaks after another", "samples/prints/editor.qvp", u"answer",
         u"第二問", u"第二問", false, 0, {"第二問", "Read&a"}},
        {"sub-question after another", kCourseWorksheet, u"library", u"hobby", u"practice", false, 1,
         {"practi", "librar", "lunch", "hobby"}},
        {"sub-question back to the start", kCourseWorksheet, u"hobby", u"下線部", u"practice", true, 1,
         {"hobby", "practi", "lunch", "librar"}},
        {"sub-question into another main question", kCourseWorksheet, u"practice", u"lunch", u"house", false, 2,
         {"アmouth", "practi", "アclass", "アwatch"}},
        {"sub-question into a main question's own text", kCourseWorksheet, u"practice", u"lunch", u"並べかえて", false,
         3, {"practi"}},
        {"main question with the caret in a sub-question", kCourseWorksheet, u"英語の意味", u"発音が", u"母は6時",
         false, 0, {"下線部の発音", "日本語に合う", "次の英語の意"}},
        {"main question before another", kCourseWorksheet, u"並べかえて", u"1語ずつ", u"英語の意味", true, 0,
         {"日本語に合う", "次の英語の意", "下線部の発音"}},
        {"vertical: sub-question into another main question", vertical, u"英文を日本語", u"漢文を", u"書き下し", false, 2,
         {"この文を書き", "次の英文を日"}},
        {"vertical: sub-question before another", vertical, u"英文を日本語", u"漢文を", u"毎朝」の", true, 1,
         {"次の英文を日", "「毎朝」の読"}},
        {"vertical: main question with the caret in a sub-question", vertical, u"文章を読んで", u"漢文を", u"書き下し",
         false, 0, {"次の漢文を読", "次の文章を読"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(c.file));
        if (c.arrangement != CEditPrint::kArrangeNone) {
            Root().ArrangeParts(c.arrangement, FALSE);
            View()->LayoutDocument();
        }
        const std::vector<BYTE> opened = Archive();
        const std::multiset<std::string> questions = QuestionContents();
        const size_t children = size_t(Root().GetChildCount());
        if (c.to.empty())
            SelectRows(c.from);
        else
            SelectQuestions(c.from, c.to);
        Send(ID_EDIT_CUT);
        Click(Inside(c.target));
        if (c.home)
            Key(Qt::Key_Home);
        Send(ID_EDIT_PASTE);

        const std::vector<std::string> texts = c.mainNo ? SubQuestionTexts(c.mainNo) : MainQuestionTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + long(std::min(texts.size(), c.expected.size()))),
                  c.expected);
        ExpectSameQuestions(QuestionContents(), questions);
        EXPECT_EQ(size_t(Root().GetChildCount()), children);
        ExpectPartsInOrder(c.arrangement);
        ExpectLayoutAsFull(c.name);
        const std::vector<std::string> moved = Questions(Root());
        Send(ID_EDIT_UNDO);
        Send(ID_EDIT_UNDO);
        EXPECT_EQ(Archive(), opened);
        Send(ID_EDIT_REDO);
        Send(ID_EDIT_REDO);
        EXPECT_EQ(Questions(Root()), moved);
        ExpectSameQuestions(QuestionContents(), questions);
        ExpectSavesAndReadsBack(std::string("moved-") + c.name);
        SetVerticalWriting(FALSE);
    }
}

// What the window highlights is what a key then takes: a Shift+click from
// a sub-question onto its main question's row highlights the main question
// with every sub-question the key takes along, and a drag in the margin
// over a sub-question's answer field to explanation rows its question text
// too. The key takes exactly the rows highlighted (the saved worksheet holds
// every other row shown, and a main question's own parts that the key left
// without sub-questions show as its questions without them do), and one
// undo gives the worksheet back.
TEST_F(SelectionAcrossQuestions, AKeyTakesWhatIsHighlighted)
{
    struct Case {
        const char* name;
        const char* file;
        std::function<void()> select;
        std::function<void()> key;
        char16_t typed; // the letter the key puts in, 0 for none
        // The rows that show once the key took the last sub-question of
        // their main question.
        std::vector<std::string> shownAnew;
    };
    const Case cases[] = {
        {"Shift+click onto the main question's row, a letter typed", kCourseWorksheet,
         [this] { SelectWithMouse(u"lunch", u"英語の意味"); }, [this] { Key(Qt::Key_W, "W"); }, u'W', {}},
        {"margin drag over a sub-question's answer field to explanation rows, Delete", "samples/prints/editor.qvp",
         [this] {
             CEditSentence* field = Paragraph(1, 1, 2);
             CEditSentence* explanation = Paragraph(1, 1, 4);
             ASSERT_TRUE(field && explanation);
             // The rows at the window's top, clear of where a drag scrolls.
             for (CEditNode* node : {Root().GetEditChild(Root().GetChildCount() - 1), static_cast<CEditNode*>(field)}) {
                 Caret().PutBefore(node->FirstCaretLeaf());
                 View()->PlaceCaret(TRUE);
                 View()->ScrollToCaret();
                 vako::ui::ProcessPendingEvents();
             }
             mouse_drag::Drag(Widget(), highlighted_rows::RowMargin(*View(), *field),
                              highlighted_rows::RowMargin(*View(), *explanation));
             ASSERT_EQ(Caret().GetSelectionParent(), &Root());
         },
         [this] { Key(Qt::Key_Delete); }, 0, {"4 \xE8\xA7\xA3\xE8\xAA\xAC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnFile(opened_worksheets::ProjectFile(c.file));
        const std::vector<BYTE> opened = Archive();
        const std::vector<std::string> openedShown = ShownOutline();
        std::multiset<std::string> kept = highlighted_rows::ShownParagraphs(Root(), c.typed);
        kept.insert(c.shownAnew.begin(), c.shownAnew.end());
        c.select();
        const std::vector<const CEditNode*> highlighted = highlighted_rows::HighlightedChildren(*View(), Root());
        ASSERT_FALSE(highlighted.empty());
        for (const CEditNode* row : highlighted) {
            ASSERT_NE(row, nullptr);
            kept.erase(kept.find(highlighted_rows::ParagraphKey(*row, c.typed)));
        }
        c.key();

        const std::string path = (m_home / "keyed.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(path.c_str()));
        CTovikDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(path.c_str()));
        EXPECT_EQ(highlighted_rows::ShownParagraphs(*saved.GetPrint(), c.typed), kept);
        Send(ID_EDIT_UNDO);
        // A row hidden again keeps where it last stood, which the archive
        // form carries.
        if (c.shownAnew.empty())
            EXPECT_EQ(Archive(), opened);
        else
            EXPECT_EQ(ShownOutline(), openedShown);
    }
}

} // namespace

} // namespace selection_across_questions_tests
