// The question structure commands sent through the frame: what they ask,
// what they change, the undo steps they leave and the numbers after undo
// and redo.
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"
#include "model/CEditGai.h"
#include "model/CEditKaiPage.h"
#include "model/CEditQuestionNumber.h"

using namespace editor_test;

namespace {

using Numbers = std::vector<std::tuple<LONG, LONG, LONG>>;

Numbers QuestionNumbers(const CEditPrint& root)
{
    Numbers out;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        LONG mainNo = 0, subNo = 0, part = 0;
        const CEditNode* child = root.GetEditChild(i);
        if (child && child->m_nKind == kKindEditSentence && child->GetQuestionPosition(mainNo, subNo, part))
            out.emplace_back(mainNo, subNo, part);
    }
    return out;
}

class QuestionCommands : public ViewCommands {
protected:
    // The numbers are those a fresh renumbering gives.
    void ExpectFreshNumbers(const std::string& what)
    {
        const Numbers now = QuestionNumbers(Root());
        Root().RenumberQuestions();
        EXPECT_EQ(now, QuestionNumbers(Root())) << what;
    }
    // A worksheet in arrangement mode 0 with three main questions, the
    // caret in the answer field of main question 2.
    void StartWithThreeMainQuestions()
    {
        StartOn("vertical.qvp");
        Send(ID_INSERT_MAIN_QUESTION);
        Send(ID_INSERT_MAIN_QUESTION);
        ASSERT_EQ(Root().CountMainQuestions(), 3);
        // Tell the questions apart by their answer fields.
        for (LONG mainNo = 1; mainNo <= 3; ++mainNo) {
            CEditSentence* field = Paragraph(mainNo, 0, CEditSentence::kPartAnswerField);
            field->InsertChildAt(0, new CEditChar(WCHAR(u'0' + mainNo)));
        }
        View()->LayoutDocument();
        CaretAt(Paragraph(2, 0, CEditSentence::kPartAnswerField), 0);
        Document()->SetModifiedFlag(FALSE);
    }
    std::string FieldMark(LONG mainNo)
    {
        CEditSentence* field = Paragraph(mainNo, 0, CEditSentence::kPartAnswerField);
        return field ? edit_tree_dump::Utf8(field->GetEditChild(0)->GetText()) : "";
    }
};

TEST_F(QuestionCommands, UpdateStatesFollowTheCaretParagraph)
{
    StartOn();
    struct Case {
        const char* where;
        CEditNode* paragraph;
        std::vector<std::pair<UINT, BOOL>> enabled;
    };
    CEditNode* textBox = Root().GetEditChild(0);
    CEditNode* pageBreak = nullptr;
    for (int i = 0; i < Root().GetChildCount() && !pageBreak; ++i) {
        if (Root().GetEditChild(i)->m_nKind == kKindEditKaiPage)
            pageBreak = Root().GetEditChild(i);
    }
    ASSERT_EQ(textBox->m_nKind, kKindEditGai);
    ASSERT_NE(pageBreak, nullptr);
    const Case cases[] = {
        {"main question", Paragraph(1, 0, 1),
         {{ID_DELETE_MAIN_QUESTION, TRUE}, {ID_DELETE_SUB_QUESTION, FALSE}, {ID_INSERT_MAIN_NUMBER, TRUE},
          {ID_INSERT_SUB_NUMBER, FALSE}, {ID_MOVE_QUESTION_BEFORE, TRUE}, {ID_INSERT_TEXTBOX, TRUE},
          {ID_DELETE_TEXTBOX, FALSE}, {ID_INSERT_PAGE_BREAK, TRUE}, {ID_DELETE_PAGE_BREAK, FALSE},
          {ID_INSERT_MAIN_QUESTION, TRUE}, {ID_INSERT_SUB_QUESTION, TRUE}}},
        {"sub-question", Paragraph(1, 1, 1),
         {{ID_DELETE_MAIN_QUESTION, FALSE}, {ID_DELETE_SUB_QUESTION, TRUE}, {ID_INSERT_MAIN_NUMBER, FALSE},
          {ID_INSERT_SUB_NUMBER, TRUE}}},
        {"text box", textBox,
         {{ID_DELETE_MAIN_QUESTION, FALSE}, {ID_MOVE_QUESTION_AFTER, FALSE}, {ID_INSERT_TEXTBOX, FALSE},
          {ID_DELETE_TEXTBOX, TRUE}, {ID_INSERT_MAIN_NUMBER, FALSE}, {ID_INSERT_PAGE_BREAK, FALSE}}},
        {"page break", pageBreak, {{ID_DELETE_PAGE_BREAK, TRUE}, {ID_INSERT_PAGE_BREAK, FALSE}}},
    };
    for (const Case& c : cases) {
        CaretAt(c.paragraph, 0);
        for (const auto& [id, enabled] : c.enabled)
            EXPECT_EQ(Update(id).IsEnabled(), enabled) << c.where << " " << id;
    }
    // Without a caret node the number commands keep the framework's state.
    Caret().Reset();
    EXPECT_TRUE(Update(ID_INSERT_MAIN_NUMBER).IsEnabled());
    EXPECT_FALSE(Update(ID_DELETE_MAIN_QUESTION).IsEnabled());
}

TEST_F(QuestionCommands, DeletingAMainQuestionAsksAndRenumbers)
{
    StartWithThreeMainQuestions();
    const std::vector<BYTE> before = Archive();
    const int steps = History().GetCount();

    // No (also the default and the Escape answer) changes nothing.
    Send(ID_DELETE_MAIN_QUESTION);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    const vako::ui::MessageBoxRequest& asked = m_boxes.Shown()[0];
    EXPECT_EQ(asked.text, "選択された問題を削除すると、この問題の小問も全て削除されます。\n\nよろしいですか？");
    EXPECT_EQ(asked.caption, "削除確認");
    EXPECT_EQ(asked.type, UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(vako::ui::RequestDefaultAnswer(asked), IDNO);
    EXPECT_EQ(vako::ui::RequestEscapeAnswer(asked), IDNO);
    EXPECT_EQ(Archive(), before);
    EXPECT_FALSE(Document()->IsModified());

    m_boxes.QueueAnswer(IDYES);
    Send(ID_DELETE_MAIN_QUESTION);
    EXPECT_EQ(Root().CountMainQuestions(), 2);
    EXPECT_EQ(FieldMark(2), "3");
    EXPECT_EQ(History().GetCount(), steps + 1);
    EXPECT_TRUE(Document()->IsModified());
    // The caret stands at the start of the question that took number 2.
    EXPECT_EQ(Caret().GetNode(), Paragraph(2, 0, 1)->FirstCaretLeaf());
    ExpectFreshNumbers("after the deletion");
    ExpectLayoutAsFull("after the deletion");
    const std::string deleted = Dump();

    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Archive(), before);
    ExpectFreshNumbers("after undo");
    EXPECT_EQ(FieldMark(2), "2");
    ExpectLayoutAsFull("after undo");

    // The same deletion again gives the same worksheet.
    CaretAt(Paragraph(2, 0, CEditSentence::kPartAnswerField), 0);
    m_boxes.QueueAnswer(IDYES);
    Send(ID_DELETE_MAIN_QUESTION);
    EXPECT_EQ(Dump(), deleted);
    Send(ID_EDIT_UNDO);
    Send(ID_EDIT_REDO);
    EXPECT_EQ(Dump(), deleted);
    ExpectFreshNumbers("after redo");
}

TEST_F(QuestionCommands, TheOnlyMainQuestionIsNeverDeleted)
{
    StartOn("vertical.qvp");
    CaretAt(Paragraph(1, 0, 1), 0);
    const std::vector<BYTE> before = Archive();
    m_boxes.QueueAnswer(IDYES);
    Send(ID_DELETE_MAIN_QUESTION);
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_EQ(Archive(), before);
    EXPECT_FALSE(Document()->IsModified());
}

TEST_F(QuestionCommands, InsertedMainQuestionGoesToTheEndInOneStep)
{
    StartOn("vertical.qvp");
    CaretAt(Paragraph(1, 0, 1), 0);
    CEditNode* caretNode = Caret().GetNode();
    const std::vector<BYTE> before = Archive();
    const int children = Root().GetChildCount();
    Send(ID_INSERT_MAIN_QUESTION);
    ASSERT_EQ(Root().GetChildCount(), children + 4);
    for (LONG part = 1; part <= 4; ++part) {
        EXPECT_EQ(Root().GetEditChild(children + part - 1), Paragraph(2, 0, part)) << part;
        // With the worksheet's spacing.
        EXPECT_EQ(Paragraph(2, 0, part)->m_nLineSpacing, Root().m_nLineSpacing) << part;
        EXPECT_EQ(Paragraph(2, 0, part)->Format().m_nLetterSpacing, Root().Format().m_nLetterSpacing) << part;
    }
    EXPECT_EQ(Caret().GetNode(), caretNode);
    EXPECT_TRUE(Document()->IsModified());
    ExpectLayoutAsFull("inserted main question");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Archive(), before);
}

TEST_F(QuestionCommands, MovesSwapQuestionsAndUndoRenumbers)
{
    StartWithThreeMainQuestions();
    const std::vector<BYTE> before = Archive();
    struct Case {
        const char* what;
        LONG mainNo;
        UINT command;
        bool moves;
    } cases[] = {
        {"first question earlier", 1, ID_MOVE_QUESTION_BEFORE, false},
        {"last question later", 3, ID_MOVE_QUESTION_AFTER, false},
        {"second question earlier", 2, ID_MOVE_QUESTION_BEFORE, true},
        {"second question later", 2, ID_MOVE_QUESTION_AFTER, true},
    };
    for (const Case& c : cases) {
        CaretAt(Paragraph(c.mainNo, 0, CEditSentence::kPartAnswerField), 0);
        CEditNode* caretNode = Caret().GetNode();
        const CEditUndoRecord* newest = History().GetUndoIndex() == 0 ? History().GetRecord(0) : nullptr;
        Document()->SetModifiedFlag(FALSE);
        Send(c.command);
        EXPECT_EQ(Document()->IsModified(), c.moves) << c.what;
        // A move pushes the swap's own step and nothing else.
        EXPECT_EQ(History().GetUndoIndex() == 0 && History().GetRecord(0) != newest, c.moves) << c.what;
        EXPECT_EQ(Caret().GetNode(), caretNode) << c.what;
        if (!c.moves) {
            EXPECT_EQ(Archive(), before) << c.what;
            continue;
        }
        const LONG other = c.command == ID_MOVE_QUESTION_BEFORE ? 1 : 3;
        EXPECT_EQ(FieldMark(other), "2") << c.what;
        ExpectFreshNumbers(c.what);
        ExpectLayoutAsFull(c.what);
        Send(ID_EDIT_UNDO);
        ExpectFreshNumbers(std::string(c.what) + ", undone");
        EXPECT_EQ(Archive(), before) << c.what;
    }
}

TEST_F(QuestionCommands, SubQuestionsInsertDeleteAndMove)
{
    StartOn();
    CaretAt(Paragraph(1, 0, 1), 0);
    Send(ID_INSERT_SUB_QUESTION);
    Send(ID_INSERT_SUB_QUESTION);
    ASSERT_EQ(Root().CountSubQuestions(1), 3);
    ExpectFreshNumbers("three sub-questions");
    const std::vector<BYTE> three = Archive();

    // 問題を前に on sub-question 3 exchanges 2 and 3; on 1 nothing.
    CaretAt(Paragraph(1, 3, 1), 0);
    CEditNode* third = Paragraph(1, 3, 1);
    Send(ID_MOVE_QUESTION_BEFORE);
    EXPECT_EQ(Paragraph(1, 2, 1), third);
    ExpectFreshNumbers("moved sub-question");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Archive(), three);
    CaretAt(Paragraph(1, 1, 1), 0);
    Send(ID_MOVE_QUESTION_BEFORE);
    EXPECT_EQ(Archive(), three);

    // Deleting sub-question 2 from its answer leaves 1 and 2, the caret in
    // the answer of the new 2.
    CaretAt(Paragraph(1, 2, CEditSentence::kPartAnswer), 0);
    m_boxes.QueueAnswer(IDYES);
    Send(ID_DELETE_SUB_QUESTION);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "選択された小問を削除します。\n\nよろしいですか？");
    EXPECT_EQ(m_boxes.Shown()[0].caption, "削除確認");
    EXPECT_EQ(Root().CountSubQuestions(1), 2);
    EXPECT_EQ(Caret().GetNode(), Paragraph(1, 2, CEditSentence::kPartAnswer)->FirstCaretLeaf());
    ExpectLayoutAsFull("deleted sub-question");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Archive(), three);
    ExpectFreshNumbers("sub-question deletion undone");

    // The last sub-question goes too: the caret goes to the main
    // question's paragraph of the same part.
    Send(ID_EDIT_UNDO);
    Send(ID_EDIT_UNDO);
    ASSERT_EQ(Root().CountSubQuestions(1), 1);
    CaretAt(Paragraph(1, 1, CEditSentence::kPartAnswer), 0);
    m_boxes.QueueAnswer(IDYES);
    Send(ID_DELETE_SUB_QUESTION);
    EXPECT_EQ(Root().CountSubQuestions(1), 0);
    EXPECT_EQ(Caret().GetNode(), Paragraph(1, 0, CEditSentence::kPartAnswer)->FirstCaretLeaf());

    // Outside a question paragraph 新規小問挿入 does nothing.
    CaretAt(Root().GetEditChild(0), 0);
    const std::vector<BYTE> now = Archive();
    Send(ID_INSERT_SUB_QUESTION);
    EXPECT_EQ(Archive(), now);
}

TEST_F(QuestionCommands, TextBoxesAndPageBreaks)
{
    StartOn();
    const std::vector<BYTE> before = Archive();
    struct Case {
        const char* what;
        UINT insert;
        DWORD kind;
        bool caretInside;
    } cases[] = {
        {"text box", ID_INSERT_TEXTBOX, kKindEditGai, true},
        {"page break", ID_INSERT_PAGE_BREAK, kKindEditKaiPage, false},
    };
    for (const Case& c : cases) {
        // From inside sub-question 1 of main question 1.
        CEditSentence* sub = Paragraph(1, 1, CEditSentence::kPartAnswer);
        CaretAt(sub, 0);
        CEditNode* caretNode = Caret().GetNode();
        Document()->SetModifiedFlag(FALSE);
        Send(c.insert);
        CEditSentence* target = c.kind == kKindEditGai ? Paragraph(1, 0, 1) : sub;
        CEditNode* inserted = Root().GetEditChild(target->GetIndexInParent() - 1);
        ASSERT_EQ(inserted->m_nKind, c.kind) << c.what;
        EXPECT_TRUE(Document()->IsModified()) << c.what;
        EXPECT_EQ(Caret().GetNode(), c.caretInside ? inserted->FirstCaretLeaf() : caretNode) << c.what;
        ExpectLayoutAsFull(c.what);
        const std::string after = Dump();
        ExpectUndoRedo(before, after, c.what);

        // Deleting it puts the caret at the start of what followed.
        CaretAt(inserted, 0);
        Send(c.kind == kKindEditGai ? ID_DELETE_TEXTBOX : ID_DELETE_PAGE_BREAK);
        EXPECT_EQ(Archive(), before) << c.what;
        EXPECT_EQ(Caret().GetNode(), target->FirstCaretLeaf()) << c.what;
        ExpectLayoutAsFull(std::string(c.what) + " deleted");
        Send(ID_EDIT_UNDO);
        EXPECT_EQ(Dump(), after) << c.what;
        Send(ID_EDIT_UNDO);
        EXPECT_EQ(Archive(), before) << c.what;
    }
}

TEST_F(QuestionCommands, NumberReplacesTheSelectionInOneStep)
{
    StartOn();
    CEditSentence* text = Paragraph(1, 1, 1);
    const std::vector<BYTE> before = Archive();
    const int steps = History().GetCount();
    Select(text, 1, 2); // the characters after the sub-question number
    CEditNode* after = text->GetEditChild(2);
    Send(ID_INSERT_SUB_NUMBER);
    EXPECT_EQ(History().GetCount(), steps + 1);
    auto* number = dynamic_cast<CEditMonno*>(text->GetEditChild(1));
    ASSERT_NE(number, nullptr);
    // The style of the first number of the document.
    EXPECT_EQ(number->GetStyle(), 1);
    EXPECT_EQ(Caret().GetNode(), after);
    EXPECT_EQ(Caret().m_pAnchor, nullptr);
    ExpectLayoutAsFull("sub-question number");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Archive(), before);
    // In edition 101 a main-question number never goes into a sub-question.
    CaretAt(text, 1);
    Send(ID_INSERT_MAIN_NUMBER);
    EXPECT_EQ(Archive(), before);
}

} // namespace
