#include "model/CEditPrint.h"

#include "model/ArrangementStep.h"
#include "model/CEditCaret.h"
#include "model/CEditHaiten.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/CEditUndoReplay.h"
#include "model/EditTreeChanges.h"
#include "model/QuestionLevelWatch.h"
#include "tests/model/QuestionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

using question_test::CountedParagraph;
using question_test::Shape;
using question_test::Worksheet;

namespace {

constexpr LONG kQ = CEditSentence::kPartQuestion;
constexpr LONG kF = CEditSentence::kPartAnswerField;
constexpr LONG kA = CEditSentence::kPartAnswer;
constexpr LONG kE = CEditSentence::kPartExplanation;

const char* const kPlain = "Q1a F1a A1a E1a Q1.1b F1.1b A1.1b E1.1b Q2c F2c A2c E2c";

// Main question 1 (tag a) with sub-question 1 (tag b), main question 2
// (tag c), in the plain order, every part with content.
void BuildStandard(Worksheet& sheet)
{
    sheet.Question(1, 0, 'a');
    sheet.Question(1, 1, 'b');
    sheet.Question(2, 0, 'c');
}

struct ModeShape {
    LONG mode;
    const char* shape;
};

} // namespace

// ---------------------------------------------------------------- arranging

TEST(ArrangeParts, EachModeGivesItsOrderAndModeZeroRestoresThePlainOne)
{
    const ModeShape cases[] = {
        {0, kPlain},
        {1, "Q1a Q1.1b Q2c / F1a F1.1b F2c / A1a A1.1b A2c / E1a E1.1b E2c"},
        {2, "Q1a Q1.1b Q2c / F1a F1.1b F2c / A1a E1a A1.1b E1.1b A2c E2c"},
        {3, "Q1a Q1.1b Q2c / F1a A1a E1a F1.1b A1.1b E1.1b F2c A2c E2c"},
    };
    for (const ModeShape& c : cases) {
        SCOPED_TRACE(c.mode);
        Worksheet sheet;
        BuildStandard(sheet);
        sheet.root.ArrangeParts(c.mode, TRUE);
        EXPECT_EQ(Shape(sheet.root), c.shape);
        EXPECT_EQ(sheet.root.GetArrangementMode(), c.mode);
        // Arranging again in the same mode changes nothing (no break piles up).
        sheet.root.ArrangeParts(c.mode, TRUE);
        EXPECT_EQ(Shape(sheet.root), c.shape);
        sheet.root.ArrangeParts(0, TRUE);
        EXPECT_EQ(Shape(sheet.root), kPlain);
    }
}

// Main questions that are only a question text, each with a whole
// sub-question: back in the plain order from any mode, every question text
// is followed by its own parts only.
TEST(ArrangeParts, ThePlainOrderGivesNoQuestionTheRowsOfAnother)
{
    for (LONG mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        Worksheet sheet;
        sheet.Part(kQ, 1, 0, 'a');
        sheet.Question(1, 1, 'b');
        sheet.Part(kQ, 2, 0, 'c');
        sheet.Question(2, 1, 'd');
        const std::string plain = Shape(sheet.root);
        sheet.root.ArrangeParts(mode, FALSE);
        sheet.root.ArrangeParts(0, FALSE);
        EXPECT_EQ(Shape(sheet.root), plain);
    }
}

TEST(ArrangeParts, EmptyPartsAreHiddenAndMainPartsShownAsHeadingsOfVisibleSubParts)
{
    struct Case {
        LONG mode;
        const char* subPartsWithContent; // of F, A, E
        const char* mainPartsShown;      // of F, A, E
    };
    const Case cases[] = {
        {0, "F", ""},      {1, "F", "F"},     {1, "FAE", "FAE"}, {2, "AE", "A"},
        {2, "E", "E"},     {3, "FA", "F"},    {3, "AE", "A"},    {3, "E", "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.subPartsWithContent);
        Worksheet sheet;
        sheet.Part(kQ, 1, 0, 'a');
        for (LONG kind : {kF, kA, kE})
            sheet.Part(kind, 1, 0);
        sheet.Part(kQ, 1, 1, 'b');
        const std::string withContent = c.subPartsWithContent;
        for (LONG kind : {kF, kA, kE})
            sheet.Part(kind, 1, 1, withContent.find("?FAE"[kind - 1]) != std::string::npos ? 'b' : 0);
        sheet.Question(2, 0, 0);

        sheet.root.ArrangeParts(c.mode, TRUE);
        const std::string shown = c.mainPartsShown;
        for (LONG kind : {kF, kA, kE}) {
            const bool expectShown = shown.find("?FAE"[kind - 1]) != std::string::npos;
            EXPECT_EQ(sheet.root.FindMainPart(1, kind)->m_bHidden, expectShown ? 0 : 2) << "?FAE"[kind - 1];
            EXPECT_EQ(sheet.root.FindMainPart(2, kind)->m_bHidden, 2);
        }
        EXPECT_EQ(sheet.root.FindMainPart(2, kQ)->m_bHidden, 0); // question texts are never hidden
    }
}

TEST(ArrangeParts, PageBreaksOnlyBeforeGroupsWithVisibleParagraphs)
{
    Worksheet sheet;
    sheet.Part(kQ, 1, 0, 'a');
    sheet.Part(kF, 1, 0, 'a');
    sheet.Part(kA, 1, 0);
    sheet.Part(kE, 1, 0, 'a');
    sheet.root.ArrangeParts(1, TRUE);
    EXPECT_EQ(Shape(sheet.root), "Q1a / F1a A1- / E1a");

    // Nothing visible before the parts: no break at all.
    Worksheet hidden;
    hidden.Part(kQ, 1, 0, 'a')->m_bHidden = 1;
    for (LONG kind : {kF, kA, kE})
        hidden.Part(kind, 1, 0);
    hidden.root.ArrangeParts(1, TRUE);
    EXPECT_EQ(Shape(hidden.root), "Q1a- F1- A1- E1-");
}

TEST(ArrangeParts, TheUsersOwnPageBreaksSurviveEveryArrangement)
{
    Worksheet sheet;
    sheet.Question(1, 0, 'a');
    CEditKaiPage* own = sheet.Break();
    sheet.Question(2, 0, 'c');

    sheet.root.ArrangeParts(1, TRUE);
    EXPECT_EQ(Shape(sheet.root), "Q1a / Q2c / F1a F2c / A1a A2c / E1a E2c");
    EXPECT_EQ(sheet.root.GetChildAt(1), own);
    sheet.root.ArrangeParts(3, TRUE);
    EXPECT_EQ(Shape(sheet.root), "Q1a / Q2c / F1a A1a E1a F2c A2c E2c");
    sheet.root.ArrangeParts(0, TRUE);
    EXPECT_EQ(Shape(sheet.root), "Q1a F1a A1a E1a / Q2c F2c A2c E2c");
    EXPECT_EQ(sheet.root.GetChildAt(4), own);

    // A break put among the answers stays before its answer.
    sheet.root.ArrangeParts(1, TRUE);
    sheet.root.FindMainPart(2, kA)->InsertBefore(new CEditKaiPage);
    sheet.root.ArrangeParts(1, TRUE);
    EXPECT_EQ(Shape(sheet.root), "Q1a / Q2c / F1a F2c / A1a / A2c / E1a E2c");
}

TEST(ArrangeParts, UserBreakAtAGroupStartServesAsTheGroupBreak)
{
    Worksheet sheet;
    sheet.Part(kQ, 1, 0, 'a');
    sheet.Break();
    for (LONG kind : {kF, kA, kE})
        sheet.Part(kind, 1, 0, 'a');
    sheet.root.ArrangeParts(1, TRUE);
    EXPECT_EQ(Shape(sheet.root), "Q1a / F1a / A1a / E1a");
    sheet.root.ArrangeParts(0, TRUE);
    EXPECT_EQ(Shape(sheet.root), "Q1a / F1a A1a E1a");

    // A break read from a file at a group start is taken for the
    // arrangement's own.
    sheet.root.ArrangeParts(1, TRUE);
    for (int i = 0; i < sheet.root.GetChildCount(); ++i) {
        if (auto* pageBreak = dynamic_cast<CEditKaiPage*>(sheet.root.GetChildAt(i)))
            pageBreak->m_nPartKind = CEditSentence::kPartPageBreak;
    }
    sheet.root.ArrangeParts(0, TRUE);
    EXPECT_EQ(Shape(sheet.root), "Q1a F1a A1a E1a");
}

TEST(ArrangeParts, PlainOrderKeepsBlocksThatAreNoQuestionsOutOfTheTurns)
{
    Worksheet sheet;
    sheet.Gai();
    sheet.Question(1, 0, 'a');
    sheet.Gai();
    sheet.Question(2, 0, 'c');
    sheet.root.ArrangeParts(1, TRUE);
    EXPECT_EQ(Shape(sheet.root), "G Q1a G Q2c / F1a F2c / A1a A2c / E1a E2c");
    sheet.root.ArrangeParts(0, TRUE);
    EXPECT_EQ(Shape(sheet.root), "G Q1a F1a A1a E1a G Q2c F2c A2c E2c");
}

TEST(ArrangeParts, ModeZeroShowsEveryParagraphAgainBeforeHiding)
{
    Worksheet sheet;
    BuildStandard(sheet);
    sheet.root.FindMainPart(2, kQ)->m_bHidden = 1;
    sheet.root.FindMainPart(2, kA)->m_bHidden = 1;
    sheet.root.ArrangeParts(0, FALSE);
    EXPECT_EQ(Shape(sheet.root), kPlain);
}

TEST(ArrangeParts, AnUnknownModeChangesNothing)
{
    Worksheet sheet;
    BuildStandard(sheet);
    sheet.root.ArrangeParts(1, TRUE);
    const std::string before = Shape(sheet.root);
    for (LONG mode : {-1L, 4L, 99L}) {
        sheet.root.ArrangeParts(mode, TRUE);
        EXPECT_EQ(Shape(sheet.root), before);
        EXPECT_EQ(sheet.root.GetArrangementMode(), 1);
    }
}

TEST(ArrangeParts, RemovedBreaksGoToTheDeferredListWhileAStepRefersToThem)
{
    Worksheet sheet;
    BuildStandard(sheet);
    CEditUndoHistory history;
    sheet.root.SetUndoHistory(&history);
    sheet.root.ArrangeParts(1, TRUE);
    auto* made = dynamic_cast<CEditKaiPage*>(sheet.root.GetChildAt(3));
    ASSERT_NE(made, nullptr);
    auto step = std::make_unique<CEditUndoRecord>();
    step->AddValueChange(UndoId::Color, made, 0, 0xFF);
    history.PushUndoRecord(step.release());

    sheet.root.ArrangeParts(0, TRUE);
    EXPECT_EQ(Shape(sheet.root), kPlain);
    EXPECT_TRUE(history.IsDeferred(made));
    history.FreeDeferredNodes(&sheet.root, &sheet.root.GetNameBoxLayer());
    EXPECT_TRUE(history.IsDeferred(made)); // still referred to by the step
    EXPECT_EQ(made->GetParent(), nullptr);
    history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    EXPECT_EQ(history.GetDeferredCount(), 0);
}

// ---------------------------------------------------------------- inserting

TEST(InsertQuestions, NewMainQuestionGoesWhereItsModePutsEachPart)
{
    const ModeShape cases[] = {
        {0, "Q1a F1a A1a E1a Q1.1b F1.1b A1.1b E1.1b Q2c F2c A2c E2c Q3 F3 A3 E3"},
        {1, "Q1a Q1.1b Q2c Q3 / F1a F1.1b F2c F3 / A1a A1.1b A2c A3 / E1a E1.1b E2c E3"},
        {2, "Q1a Q1.1b Q2c Q3 / F1a F1.1b F2c F3 / A1a E1a A1.1b E1.1b A2c E2c A3 E3"},
        {3, "Q1a Q1.1b Q2c Q3 / F1a A1a E1a F1.1b A1.1b E1.1b F2c A2c E2c F3 A3 E3"},
    };
    for (const ModeShape& c : cases) {
        SCOPED_TRACE(c.mode);
        Worksheet sheet;
        BuildStandard(sheet);
        sheet.root.ArrangeParts(c.mode, TRUE);
        CEditCaret caret;
        auto* caretNode = static_cast<CEditNode*>(sheet.root.FindMainPart(2, kA)->GetFirstChild());
        caret.PutBefore(caretNode);
        CEditUndoRecord undo;
        sheet.root.InsertMainQuestion(&caret, &undo);
        EXPECT_EQ(Shape(sheet.root), c.shape);
        ASSERT_EQ(undo.GetCount(), 4);
        for (int i = 0; i < 4; ++i) {
            const CEditUndoItem* item = undo.GetItem(i);
            EXPECT_EQ(item->m_nId, UndoId::InsertAtIndex);
            EXPECT_EQ(item->m_pSecondNode, caretNode);
            EXPECT_EQ(item->m_pParent, &sheet.root);
            EXPECT_EQ(sheet.root.GetChildAt(item->m_nIndex), item->m_pNode);
            EXPECT_EQ(static_cast<CEditSentence*>(item->m_pNode)->m_nPartKind, i + 1);
        }
    }
}

TEST(InsertQuestions, NewSubQuestionFollowsTheLastOfItsMainQuestion)
{
    const ModeShape cases[] = {
        {0, "Q1a F1a A1a E1a Q1.1b F1.1b A1.1b E1.1b Q1.2 F1.2 A1.2 E1.2 Q2c F2c A2c E2c"},
        {1, "Q1a Q1.1b Q1.2 Q2c / F1a F1.1b F1.2 F2c / A1a A1.1b A1.2 A2c / E1a E1.1b E1.2 E2c"},
        {2, "Q1a Q1.1b Q1.2 Q2c / F1a F1.1b F1.2 F2c / A1a E1a A1.1b E1.1b A1.2 E1.2 A2c E2c"},
        {3, "Q1a Q1.1b Q1.2 Q2c / F1a A1a E1a F1.1b A1.1b E1.1b F1.2 A1.2 E1.2 F2c A2c E2c"},
    };
    for (const ModeShape& c : cases) {
        SCOPED_TRACE(c.mode);
        Worksheet sheet;
        BuildStandard(sheet);
        sheet.root.ArrangeParts(c.mode, TRUE);
        CEditUndoRecord undo;
        sheet.root.InsertSubQuestion(1, nullptr, &undo);
        EXPECT_EQ(Shape(sheet.root), c.shape);
        EXPECT_EQ(undo.GetCount(), 4);
    }
}

// A question text read from a file has a hidden points label before its
// first line end whatever its points; a new one has it from the start, or
// the file read back would lay its first line out otherwise.
TEST(InsertQuestions, NewQuestionTextsHaveTheHiddenPointsLabelOfAFileReadBack)
{
    Worksheet sheet;
    BuildStandard(sheet);
    std::set<const CQVXMLNode*> own;
    for (int i = 0; i < sheet.root.GetChildCount(); ++i)
        own.insert(sheet.root.GetChildAt(i));
    sheet.root.InsertSubQuestion(1, nullptr, nullptr);
    sheet.root.InsertMainQuestion(nullptr, nullptr);
    int questionTexts = 0;
    for (int i = 0; i < sheet.root.GetChildCount(); ++i) {
        auto* paragraph = dynamic_cast<CEditSentence*>(sheet.root.GetChildAt(i));
        if (!paragraph || own.count(paragraph))
            continue;
        SCOPED_TRACE(i);
        auto* label = dynamic_cast<CEditHaiten*>(paragraph->FindDescendantByKind(kKindEditHaiten));
        if (paragraph->m_nPartKind != kQ) {
            EXPECT_EQ(label, nullptr);
            continue;
        }
        ++questionTexts;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(paragraph->GetChildAt(0), label);
        EXPECT_EQ(paragraph->GetChildAt(1), paragraph->FirstLineEnd());
        EXPECT_EQ(label->m_bHidden, 2);
        EXPECT_FALSE(label->m_bCaretStop);
        EXPECT_EQ(label->m_nHaiType, paragraph->PointsRecord().m_nHaiType);
        EXPECT_EQ(label->m_nHaiVisibility, 0);
    }
    EXPECT_EQ(sheet.root.GetChildCount(), int(own.size()) + 8);
    EXPECT_EQ(questionTexts, 2);
}

// A question text that has no paragraph of its kind to follow goes in at
// index 1; an answer part with none follows the part put in before it, so
// the parts stand in the order of the sheets; the parts appended at the end
// come in order.
TEST(InsertQuestions, PartsWithNothingOfTheirKindToFollowGoInAfterTheQuestionText)
{
    const ModeShape cases[] = {
        {0, "G G Q1 F1 A1 E1"},
        {1, "G Q1 F1 A1 E1 G"},
        {2, "G Q1 F1 G A1 E1"},
        {3, "G Q1 G F1 A1 E1"},
    };
    for (const ModeShape& c : cases) {
        SCOPED_TRACE(c.mode);
        Worksheet sheet;
        sheet.Gai();
        sheet.Gai();
        sheet.root.m_nArrangementMode = c.mode;
        sheet.root.InsertMainQuestion(nullptr, nullptr);
        EXPECT_EQ(Shape(sheet.root), c.shape);
    }
}

// Its question text goes in at index 1; under a pattern each answer part
// follows those of the main questions numbered before it.
TEST(InsertQuestions, SubQuestionOfAMissingMainQuestionGoesInAtIndexOne)
{
    const ModeShape cases[] = {
        {0, "Q1a Q5.1 F5.1 A5.1 E5.1 F1a A1a E1a"},
        {1, "Q1a Q5.1 F1a F5.1 A1a A5.1 E1a E5.1"},
    };
    for (const ModeShape& c : cases) {
        SCOPED_TRACE(c.mode);
        Worksheet sheet;
        sheet.Question(1, 0, 'a');
        sheet.root.m_nArrangementMode = c.mode;
        CEditUndoRecord undo;
        sheet.root.InsertSubQuestion(5, nullptr, &undo);
        EXPECT_EQ(Shape(sheet.root), c.shape);
        EXPECT_EQ(undo.GetCount(), 4);
    }
}

// A worksheet of question texts alone under a pattern: a new main question
// brings the first answer parts, and a sub-question of a main question that
// is only its text puts each of its parts where that main question's would
// stand, before the later main question's. Arranged again, the sheets keep
// the questions' order.
TEST(InsertQuestions, PartsOfAQuestionWithoutAnswerRowsGoWhereItsNumberPlacesThem)
{
    struct Case {
        LONG mode;
        const char* inserted;
        const char* arrangedAgain; // in pattern 3, empty parts hidden
    };
    const Case cases[] = {
        {1, "Q1a / Q2b Q2.1 Q3 F2.1 F3 A2.1 A3 E2.1 E3",
         "Q1a / Q2b Q2.1 Q3 F2.1- A2.1- E2.1- F3- A3- E3-"},
        {2, "Q1a / Q2b Q2.1 Q3 F2.1 F3 A2.1 E2.1 A3 E3",
         "Q1a / Q2b Q2.1 Q3 F2.1- A2.1- E2.1- F3- A3- E3-"},
        {3, "Q1a / Q2b Q2.1 Q3 F2.1 A2.1 E2.1 F3 A3 E3",
         "Q1a / Q2b Q2.1 Q3 F2.1- A2.1- E2.1- F3- A3- E3-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Worksheet sheet;
        sheet.Part(kQ, 1, 0, 'a');
        sheet.Break();
        sheet.Part(kQ, 2, 0, 'b');
        sheet.root.ArrangeParts(c.mode, TRUE);
        sheet.root.InsertMainQuestion(nullptr, nullptr);
        sheet.root.InsertSubQuestion(2, nullptr, nullptr);
        EXPECT_EQ(Shape(sheet.root), c.inserted);
        sheet.root.ArrangeParts(3, TRUE);
        EXPECT_EQ(Shape(sheet.root), c.arrangedAgain);
    }
}

// A main question left with its question text alone (its sub-questions
// deleted) has no part on the answer sheets: a sub-question added to it
// puts each part in its section among the main questions around it,
// never on the question sheet, and in the order of its kinds.
TEST(InsertQuestions, SubQuestionOfAMainQuestionWithoutPartsJoinsTheSectionsOfTheQuestionsAround)
{
    struct Case {
        LONG mode;
        LONG mainNo;
        const char* shape;
    };
    const Case cases[] = {
        {1, 3, "Q1a Q2b Q2.1c Q3d Q3.1 Q4e / F2.1c F3.1 F4e / A2.1c A3.1 A4e / E2.1c E3.1 E4e"},
        {1, 1, "Q1a Q1.1 Q2b Q2.1c Q3d Q4e / F1.1 F2.1c F4e / A1.1 A2.1c A4e / E1.1 E2.1c E4e"},
        {2, 3, "Q1a Q2b Q2.1c Q3d Q3.1 Q4e / F2.1c F3.1 F4e / A2.1c E2.1c A3.1 E3.1 A4e E4e"},
        {2, 1, "Q1a Q1.1 Q2b Q2.1c Q3d Q4e / F1.1 F2.1c F4e / A1.1 E1.1 A2.1c E2.1c A4e E4e"},
        {3, 3, "Q1a Q2b Q2.1c Q3d Q3.1 Q4e / F2.1c A2.1c E2.1c F3.1 A3.1 E3.1 F4e A4e E4e"},
        {3, 1, "Q1a Q1.1 Q2b Q2.1c Q3d Q4e / F1.1 A1.1 E1.1 F2.1c A2.1c E2.1c F4e A4e E4e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + ", under " + std::to_string(c.mainNo));
        Worksheet sheet;
        sheet.Part(kQ, 1, 0, 'a');
        sheet.Part(kQ, 2, 0, 'b');
        sheet.Question(2, 1, 'c');
        sheet.Part(kQ, 3, 0, 'd');
        sheet.Question(4, 0, 'e');
        sheet.root.ArrangeParts(c.mode, TRUE);
        CEditUndoRecord undo;
        sheet.root.InsertSubQuestion(c.mainNo, nullptr, &undo);
        EXPECT_EQ(Shape(sheet.root), c.shape);
        EXPECT_EQ(undo.GetCount(), 4);
    }
}

TEST(InsertQuestions, UndoTakesTheNewPartsOutAndRedoPutsThemBack)
{
    Worksheet sheet;
    BuildStandard(sheet);
    sheet.root.ArrangeParts(2, TRUE);
    const std::string before = Shape(sheet.root);
    CEditUndoHistory history;
    sheet.root.SetUndoHistory(&history);
    auto step = std::make_unique<CEditUndoRecord>();
    sheet.root.InsertSubQuestion(2, nullptr, step.get());
    history.PushUndoRecord(step.release());
    const std::string after = Shape(sheet.root);

    CEditUndoReplay replay(history);
    EXPECT_TRUE(replay.UndoNext().completed);
    EXPECT_EQ(Shape(sheet.root), before);
    EXPECT_TRUE(replay.RedoNext().completed);
    EXPECT_EQ(Shape(sheet.root), after);
    history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
}

// Questions cut under one arrangement and pasted under another come in the
// order of the sheets they were cut from: they go in where the arrangement
// in force puts each part, so the worksheet reads as if it had been
// arranged with them in it.
TEST(InsertQuestions, PastedQuestionsGoWhereTheArrangementInForcePutsEachPart)
{
    for (LONG cutUnder : {0, 1, 2, 3}) {
        for (LONG pastedUnder : {0, 1, 2, 3}) {
            SCOPED_TRACE("cut under " + std::to_string(cutUnder) + ", pasted under " + std::to_string(pastedUnder));
            // The clipboard: main question p with sub-question q, in the
            // order of the sheets of the arrangement it was cut under.
            Worksheet cut;
            cut.Question(1, 0, 'p');
            cut.Question(1, 1, 'q');
            cut.root.ArrangeParts(cutUnder, TRUE);
            std::vector<CEditNode*> blocks;
            while (cut.root.GetChildCount() > 0) {
                CEditNode* child = cut.root.GetEditChild(0);
                child->Detach();
                if (child->m_nKind == kKindEditKaiPage)
                    delete child;
                else
                    blocks.push_back(child);
            }
            Worksheet sheet;
            sheet.Question(1, 0, 'a');
            sheet.root.ArrangeParts(pastedUnder, TRUE);
            sheet.root.InsertWholeQuestions(blocks, sheet.root.FindMainPart(1, kQ), FALSE, nullptr, nullptr);

            Worksheet arranged;
            arranged.Question(1, 0, 'a');
            arranged.Question(2, 0, 'p');
            arranged.Question(2, 1, 'q');
            arranged.root.ArrangeParts(pastedUnder, TRUE);
            EXPECT_EQ(Shape(sheet.root), Shape(arranged.root));
        }
    }
}

// ---------------------------------------------------------------- deleting

TEST(DeleteQuestions, UndoPutsEveryParagraphBackAtItsFormerIndex)
{
    for (LONG mode : {0L, 1L, 2L, 3L}) {
        SCOPED_TRACE(mode);
        Worksheet sheet;
        BuildStandard(sheet);
        sheet.Question(3, 0, 'd');
        sheet.root.ArrangeParts(mode, TRUE);
        const auto before = sheet.Children();
        CEditUndoHistory history;
        sheet.root.SetUndoHistory(&history);

        auto step = std::make_unique<CEditUndoRecord>();
        EXPECT_EQ(sheet.root.DeleteMainQuestion(1, nullptr, step.get()), 8);
        EXPECT_EQ(step->GetItem(0)->m_nId, UndoId::RemoveAtIndex);
        history.PushUndoRecord(step.release());
        EXPECT_EQ(sheet.root.CountMainQuestions(), 2);

        CEditUndoReplay(history).UndoNext();
        EXPECT_EQ(sheet.Children(), before);
        history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    }
}

// Main question 2 (with sub-question 2.1, tags c and d), deleted and put
// back by undo after the worksheet's display changed or not: each part
// takes what every such part of the questions that stayed shows (a main
// question's own over sub-questions compared only with those alike); where
// those differ, or without a display change, it comes back as it left.
TEST(DeleteQuestions, QuestionsPutBackShowWhatTheWorksheetShowsSinceItsDisplayChanged)
{
    struct Case {
        const char* name;
        bool displayChanged;
        const char* others; // hidden parts of the questions that stay, by tag: "" none
        const char* shape;  // after the undo
    };
    // Question 2 left with its answers and explanations shown, its fields
    // hidden, its own parts shown.
    const Case cases[] = {
        {"no display change", false, "Aa Ab Ae Ea Eb Ee Fa",
         "Q1a F1a- A1a- E1a- Q1.1b F1.1b A1.1b- E1.1b- Q2c F2c A2c E2c Q2.1d F2.1d- A2.1d E2.1d Q3e F3e A3e- E3e-"},
        {"fields shown everywhere else", true, "Aa Ab Ae Ea Eb Ee Fa",
         "Q1a F1a- A1a- E1a- Q1.1b F1.1b A1.1b- E1.1b- Q2c F2c- A2c- E2c- Q2.1d F2.1d A2.1d- E2.1d- Q3e F3e A3e- E3e-"},
        {"answers shown for one question alone", true, "Aa Ab Ea Eb Ee Fa",
         "Q1a F1a- A1a- E1a- Q1.1b F1.1b A1.1b- E1.1b- Q2c F2c- A2c- E2c- Q2.1d F2.1d A2.1d E2.1d- Q3e F3e A3e E3e-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet sheet;
        for (auto [mainNo, subNo, tag] : {std::tuple{1, 0, 'a'}, {1, 1, 'b'}, {2, 0, 'c'}, {2, 1, 'd'}, {3, 0, 'e'}})
            sheet.Question(mainNo, subNo, tag);
        const std::string others = c.others;
        for (int i = 0; i < sheet.root.GetChildCount(); ++i) {
            auto* part = static_cast<CEditSentence*>(sheet.root.GetEditChild(i));
            const char tag = char(part->GetEditChild(0)->GetText().GetAt(0));
            const char kind = "QFAE"[part->m_nPartKind - 1];
            const bool hidden = tag == 'c' || tag == 'd' ? kind == 'F' && tag == 'd'
                                                         : others.find(std::string{kind, tag}) != std::string::npos;
            part->m_bHidden = hidden ? 2 : 0;
        }
        CEditUndoHistory history;
        sheet.root.SetUndoHistory(&history);
        auto step = std::make_unique<CEditUndoRecord>();
        sheet.root.DeleteMainQuestion(2, nullptr, step.get());
        history.PushUndoRecord(step.release());
        if (c.displayChanged)
            history.NoteAnswerDisplayChange();

        CEditUndoReplay replay(history);
        replay.SetPutBackDisplay([&sheet](const std::vector<CEditNode*>& putIn) {
            sheet.root.RenumberQuestions();
            return sheet.root.ShowPartsAsTheWorksheetShows(putIn);
        });
        replay.UndoNext();
        EXPECT_EQ(Shape(sheet.root), c.shape);
        // Seen once, the display is the step's own: a redo and an undo
        // again change nothing more.
        replay.RedoNext();
        replay.UndoNext();
        EXPECT_EQ(Shape(sheet.root), c.shape);
        history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    }
}

namespace {

// Undoes or redoes the history's next step as the view does: the
// questions put back numbered, then shown as the worksheet shows, the main
// questions whose level the step changes watched from before it; an
// arrangement step is replayed whole.
void ReplayNext(CEditUndoHistory& history, CEditPrint& root, bool undo)
{
    CEditUndoRecord* step = undo ? history.NextUndoRecord() : history.NextRedoRecord();
    ASSERT_NE(step, nullptr) << (undo ? "nothing to undo" : "nothing to redo");
    if (auto* arrangement = dynamic_cast<CArrangementStep*>(step)) {
        arrangement->Replay(root, history, undo);
        return;
    }
    CEditUndoReplay replay(history);
    const CQuestionLevelWatch levels(root, *step);
    replay.SetPutBackDisplay([&root, &levels](const std::vector<CEditNode*>& putIn) {
        root.RenumberQuestions();
        return root.ShowPartsAsTheWorksheetShows(putIn, &levels);
    });
    undo ? replay.Undo(*step) : replay.Redo(*step);
    root.RenumberQuestions();
}

} // namespace

// Main question 1 (tag a, its own parts over sub-question 1.1, tag b) is
// the only main question over sub-questions; main 2 (tag c) has none. 1 is
// deleted, the display set, 1 put back by undo: its own parts take what
// the display was last set to for a main question's own over
// sub-questions, though none such stayed; where the display was set apart
// question by question, or never set, they keep their own.
TEST(DeleteQuestions, AKindOfPartNoneStayedToShowTakesTheDisplayLastSet)
{
    using Rule = CAnswerDisplaySetting::Rule;
    using Choice = CAnswerDisplaySetting::Choice;
    struct Case {
        const char* name;
        std::vector<Choice> choices; // the display command's rows; none: never set
        const char* shape;           // after the undo
    };
    // The rows of the worksheet without 1: main 2 alone, a main question
    // over no sub-question, answers hidden, fields shown; a main question
    // over sub-questions (a row of 2 had it sub-questions) hidden.
    const std::vector<Choice> preset = {
        {kF, false, false}, {kA, false, true}, {kE, false, true}, {kF, true, true}, {kA, true, true}, {kE, true, true}};
    std::vector<Choice> apart = preset;
    apart.push_back({kA, true, false});
    const Case cases[] = {
        {"never set", {}, "Q1a F1a A1a E1a Q1.1b F1.1b A1.1b E1.1b Q2c F2c A2c- E2c-"},
        {"fields alone", preset, "Q1a F1a- A1a- E1a- Q1.1b F1.1b A1.1b- E1.1b- Q2c F2c A2c- E2c-"},
        {"answers over sub-questions set apart", apart, "Q1a F1a- A1a E1a- Q1.1b F1.1b A1.1b- E1.1b- Q2c F2c A2c- E2c-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet sheet;
        BuildStandard(sheet);
        CEditUndoHistory history;
        sheet.root.SetUndoHistory(&history);
        auto step = std::make_unique<CEditUndoRecord>();
        sheet.root.DeleteMainQuestion(1, nullptr, step.get());
        history.PushUndoRecord(step.release());
        sheet.root.RenumberQuestions();
        sheet.root.FindMainPart(1, kA)->m_bHidden = 2;
        sheet.root.FindMainPart(1, kE)->m_bHidden = 2;
        EXPECT_EQ(sheet.root.AnswerDisplaySetting().RuleOf(kA, true), Rule::Untold);
        if (!c.choices.empty() && sheet.root.AnswerDisplaySetting().SetByChoices(c.choices))
            history.NoteAnswerDisplayChange();
        ReplayNext(history, sheet.root, true);
        EXPECT_EQ(Shape(sheet.root), c.shape);
        history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    }
}

namespace {

// The display preset 問題 と 解答 を表示 on the worksheet as it stands:
// answers shown, but for a main question's own over sub-questions; answer
// fields and explanations hidden.
void ShowAnswersByThePreset(CEditPrint& root, CEditUndoHistory& history)
{
    const std::set<const CEditNode*> overSubQuestions = root.PartsOverSubQuestions();
    for (int i = 0; i < root.GetChildCount(); ++i) {
        auto* part = dynamic_cast<CEditSentence*>(root.GetEditChild(i));
        if (part && part->m_nPartKind != kQ)
            part->m_bHidden = part->m_nPartKind == kA && !overSubQuestions.count(part) ? 0 : 2;
    }
    root.AnswerDisplaySetting().SetByChoices(
        {{kF, false, true}, {kA, false, false}, {kE, false, true}, {kF, true, true}, {kA, true, true}, {kE, true, true}});
    history.NoteAnswerDisplayChange();
}

} // namespace

// A main question's last sub-question deleted (小問削除, or a cut of its
// rows), or a first one given, and the display set by a preset, which
// shows a main question's own answer only where no sub-question stands
// under it: the undo that puts the sub-question back, or takes it out,
// gives the main question's own parts what the preset gives them there, as
// it would on the worksheet as opened; a redo, then an undo again, each
// give back the worksheet the other found. Also where the display was set
// while the step was undone, and where it was set before the command,
// which gives them what the preset gives them in their new place (a new
// question's own parts are left shown, to be written in).
TEST(DeleteQuestions, AMainQuestionsOwnPartsFollowTheDisplayWhenAnUndoGivesOrTakesItsSubQuestions)
{
    enum class DisplaySet { AfterTheStep, WhileUndone, BeforeTheStep };
    struct Case {
        const char* name;
        std::function<void(CEditPrint&, CEditUndoRecord*)> edit;
        DisplaySet when;
        const char* done;   // edited, the display set
        const char* undone; // the display set on the worksheet as opened
    };
    const auto deleteSub = [](CEditPrint& root, CEditUndoRecord* step) { root.DeleteSubQuestion(1, 1, nullptr, step); };
    const auto cutSub = [](CEditPrint& root, CEditUndoRecord* step) {
        const int first = root.IndexOfChild(root.FindSubPart(1, 1, kQ));
        const int last = root.IndexOfChild(root.FindSubPart(1, 1, kE));
        ASSERT_TRUE(root.DeleteSelectedChildren(first, last, nullptr, step));
    };
    const auto insertSub = [](CEditPrint& root, CEditUndoRecord* step) { root.InsertSubQuestion(2, nullptr, step); };
    const char* opened = "Q1a F1a- A1a- E1a- Q1.1b F1.1b- A1.1b E1.1b- Q2c F2c- A2c E2c-";
    const char* withoutSub = "Q1a F1a- A1a E1a- Q2c F2c- A2c E2c-";
    const char* withNewSub = "Q1a F1a- A1a- E1a- Q1.1b F1.1b- A1.1b E1.1b- Q2c F2c- A2c- E2c- Q2.1";
    const std::string newSubShown = std::string(withNewSub) + " F2.1 A2.1 E2.1";
    const std::string newSubAsPreset = std::string(withNewSub) + " F2.1- A2.1 E2.1-";
    const Case cases[] = {
        {"last sub-question deleted", deleteSub, DisplaySet::AfterTheStep, withoutSub, opened},
        {"... the display set while undone", deleteSub, DisplaySet::WhileUndone, withoutSub, opened},
        {"... the display set before", deleteSub, DisplaySet::BeforeTheStep, withoutSub, opened},
        {"last sub-question's rows cut, the display set before", cutSub, DisplaySet::BeforeTheStep, withoutSub,
         opened},
        {"first sub-question given", insertSub, DisplaySet::AfterTheStep, newSubAsPreset.c_str(), opened},
        {"... the display set before", insertSub, DisplaySet::BeforeTheStep, newSubShown.c_str(), opened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet sheet;
        BuildStandard(sheet);
        CEditUndoHistory history;
        sheet.root.SetUndoHistory(&history);
        if (c.when == DisplaySet::BeforeTheStep)
            ShowAnswersByThePreset(sheet.root, history);
        auto step = std::make_unique<CEditUndoRecord>();
        c.edit(sheet.root, step.get());
        history.PushUndoRecord(step.release());
        sheet.root.RenumberQuestions();
        if (c.when == DisplaySet::WhileUndone) {
            ReplayNext(history, sheet.root, true);
            ShowAnswersByThePreset(sheet.root, history);
            ReplayNext(history, sheet.root, false);
        } else if (c.when == DisplaySet::AfterTheStep) {
            ShowAnswersByThePreset(sheet.root, history);
        }
        EXPECT_EQ(Shape(sheet.root), c.done);
        for (const bool undo : {true, false, true}) {
            ReplayNext(history, sheet.root, undo);
            EXPECT_EQ(Shape(sheet.root), undo ? c.undone : c.done) << (undo ? "undone" : "redone");
        }
        history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    }
}

namespace {

// The answer fields, answers and explanations among nodes that stand in
// root, each its kind and its tag ("Fa"), in order.
std::string PartsIn(const CEditPrint& root, const std::set<const CEditNode*>& nodes)
{
    std::set<std::string> parts;
    for (const CEditNode* node : nodes) {
        const auto* part = dynamic_cast<const CEditSentence*>(node);
        if (!part || part->GetParent() != &root || part->m_nPartKind < kF || part->m_nPartKind > kE)
            continue;
        const CEditNode* tag = part->GetEditChild(0);
        parts.insert(std::string{"FAE"[part->m_nPartKind - kF], tag ? char(tag->GetText().GetAt(0)) : '?'});
    }
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : " ") + part;
    return joined;
}

} // namespace

// Main questions 1 (tag a, over sub-question b), 2 (c, over d and e) and 3
// (f, none), in the plain order and with each kind of part in a region of
// its own. Each step is undone and redone; the parts the watch finds from
// the step must be exactly those whose level the worksheet read whole
// before and after the replay says changed.
TEST(QuestionLevelWatch, FindsFromTheStepTheMainQuestionsWhoseLevelTheReplayChanges)
{
    using Edit = std::function<void(CEditPrint&, CEditUndoRecord*)>;
    struct Case {
        const char* name;
        Edit edit;
        const char* undone; // the parts whose level the undo changes
        const char* redone; // the redo
    };
    const Case cases[] = {
        {"the last sub-question deleted",
         [](CEditPrint& root, CEditUndoRecord* step) { root.DeleteSubQuestion(1, 1, nullptr, step); }, "Aa Ea Fa",
         "Aa Ea Fa"},
        {"one of two sub-questions deleted",
         [](CEditPrint& root, CEditUndoRecord* step) { root.DeleteSubQuestion(2, 2, nullptr, step); }, "", ""},
        {"a first sub-question given",
         [](CEditPrint& root, CEditUndoRecord* step) { root.InsertSubQuestion(3, nullptr, step); }, "Af Ef Ff",
         "Af Ef Ff"},
        // Its own parts put back stand over its sub-questions put back.
        {"a main question deleted with its sub-questions, the ones after renumbered",
         [](CEditPrint& root, CEditUndoRecord* step) { root.DeleteMainQuestion(2, nullptr, step); }, "Ac Ec Fc", ""},
        {"a sub-question's answer given a second paragraph",
         [](CEditPrint& root, CEditUndoRecord* step) {
             auto* paragraph = new CEditSentence;
             paragraph->m_nPartKind = kA;
             paragraph->m_nMainQuestionNo = 1;
             paragraph->m_nSubQuestionNo = 1;
             paragraph->InitContent();
             edit_tree::InsertBefore(paragraph, root.FindSubPart(1, 1, kA), step);
         },
         "", ""},
        {"a letter typed into a sub-question's answer",
         [](CEditPrint& root, CEditUndoRecord* step) {
             edit_tree::InsertBefore(new CEditChar(WCHAR('x')), root.FindSubPart(1, 1, kA)->GetEditChild(0), step);
         },
         "", ""},
    };
    for (const LONG mode : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", arranged " + std::to_string(mode));
            Worksheet sheet;
            for (auto [mainNo, subNo, tag] :
                 {std::tuple{1, 0, 'a'}, {1, 1, 'b'}, {2, 0, 'c'}, {2, 1, 'd'}, {2, 2, 'e'}, {3, 0, 'f'}})
                sheet.Question(mainNo, subNo, tag);
            sheet.root.ArrangeParts(mode, FALSE);
            CEditUndoHistory history;
            sheet.root.SetUndoHistory(&history);
            auto recorded = std::make_unique<CEditUndoRecord>();
            c.edit(sheet.root, recorded.get());
            ASSERT_GT(recorded->GetCount(), 0);
            history.PushUndoRecord(recorded.release());
            sheet.root.RenumberQuestions();
            for (const bool undo : {true, false}) {
                SCOPED_TRACE(undo ? "undone" : "redone");
                CEditUndoRecord* step = undo ? history.NextUndoRecord() : history.NextRedoRecord();
                ASSERT_NE(step, nullptr);
                const std::set<const CEditNode*> overBefore = sheet.root.PartsOverSubQuestions();
                const CQuestionLevelWatch levels(sheet.root, *step);
                CEditUndoReplay replay(history);
                undo ? replay.Undo(*step) : replay.Redo(*step);
                sheet.root.RenumberQuestions();
                const std::set<const CEditNode*> overAfter = sheet.root.PartsOverSubQuestions();
                std::set<const CEditNode*> changed;
                for (const auto* side : {&overBefore, &overAfter}) {
                    const auto* other = side == &overBefore ? &overAfter : &overBefore;
                    for (const CEditNode* part : *side) {
                        if (!other->count(part))
                            changed.insert(part);
                    }
                }
                const char* expected = undo ? c.undone : c.redone;
                EXPECT_EQ(PartsIn(sheet.root, changed), expected) << "read whole";
                EXPECT_EQ(PartsIn(sheet.root, levels.ParagraphsChangedLevel()), expected) << "from the step";
            }
            history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
        }
    }
}

// A change of arrangement is a step of its own. Questions deleted, pasted
// or moved in one arrangement, the parts arranged anew, then every step
// undone and redone twice: each undo and redo gives back exactly the
// worksheet it went back to (the same paragraphs, in the same order, with
// the same page breaks and display), undone all the way the worksheet as
// it was before the edits.
TEST(DeleteQuestions, AnArrangementIsAStepUndoneBeforeTheStepsBeforeIt)
{
    using Act = std::function<void(CEditPrint&, CEditUndoHistory&)>;
    struct Case {
        const char* name;
        LONG from, to; // the arrangement before and after the step
        Act act;
    };
    auto recorded = [](std::function<void(CEditPrint&, CEditUndoRecord*)> edit) {
        return [edit](CEditPrint& root, CEditUndoHistory& history) {
            auto step = std::make_unique<CEditUndoRecord>();
            edit(root, step.get());
            root.RenumberQuestions();
            history.PushUndoRecord(step.release());
        };
    };
    auto deleteMain = [&](LONG mainNo) {
        return recorded([mainNo](CEditPrint& root, CEditUndoRecord* step) { root.DeleteMainQuestion(mainNo, nullptr, step); });
    };
    auto deleteSub = [&](LONG mainNo, LONG subNo) {
        return recorded([mainNo, subNo](CEditPrint& root, CEditUndoRecord* step) {
            root.DeleteSubQuestion(mainNo, subNo, nullptr, step);
        });
    };
    // A main question (tag p) pasted after main question 1.
    const Act paste = recorded([](CEditPrint& root, CEditUndoRecord* step) {
        std::vector<CEditNode*> blocks;
        for (LONG kind = kQ; kind <= kE; ++kind) {
            auto* paragraph = new CountedParagraph;
            paragraph->m_nPartKind = kind;
            paragraph->m_nMainQuestionNo = 1;
            paragraph->InitContent();
            paragraph->InsertChildAt(0, new CEditChar(WCHAR('p')));
            blocks.push_back(paragraph);
        }
        root.InsertWholeQuestions(blocks, root.FindMainPart(1, kE), FALSE, nullptr, step);
    });
    // The exchanges record their own step in the root's history.
    const Act mainLater = [](CEditPrint& root, CEditUndoHistory&) { root.SwapMainQuestions(1, 2); };
    const Act subEarlier = [](CEditPrint& root, CEditUndoHistory&) { root.SwapSubQuestions(2, 1, 2); };
    const Act subDeletedThenMainMoved = [&](CEditPrint& root, CEditUndoHistory& history) {
        deleteSub(2, 2)(root, history);
        root.SwapMainQuestions(1, 2);
    };
    std::vector<Case> cases;
    for (LONG to : {1, 2, 3}) {
        cases.push_back({"main 1 deleted", 0, to, deleteMain(1)});
        cases.push_back({"main 3 deleted", 0, to, deleteMain(3)});
        cases.push_back({"sub 2.2 deleted", 0, to, deleteSub(2, 2)});
        cases.push_back({"a main question pasted", 0, to, paste});
        cases.push_back({"main 1 moved later", 0, to, mainLater});
        cases.push_back({"sub 2.2 moved earlier", 0, to, subEarlier});
        cases.push_back({"sub 2.2 deleted, main 2 moved earlier", 0, to, subDeletedThenMainMoved});
    }
    for (LONG from : {1, 2, 3}) {
        cases.push_back({"main 2 deleted in a pattern", from, 0, deleteMain(2)});
        cases.push_back({"sub 2.1 deleted in a pattern, arranged in another", from, from % 3 + 1, deleteSub(2, 1)});
        cases.push_back({"main 1 moved later in a pattern", from, 0, mainLater});
    }
    // Empty parts, which an arrangement hides: 2's own answer field and
    // 3's explanation; 1's answer hidden.
    auto build = [](Worksheet& sheet) {
        for (auto [mainNo, subNo, tag] :
             {std::tuple{1, 0, 'a'}, {2, 0, 'b'}, {2, 1, 'c'}, {2, 2, 'd'}, {3, 0, 'e'}}) {
            for (LONG kind = kQ; kind <= kE; ++kind) {
                const bool empty = (mainNo == 2 && subNo == 0 && kind == kF) || (mainNo == 3 && kind == kE);
                CEditSentence* part = sheet.Part(kind, mainNo, subNo, empty ? 0 : tag);
                part->m_bHidden = mainNo == 1 && kind == kA ? 1 : 0;
            }
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", arranged " + std::to_string(c.from) + " then " + std::to_string(c.to));
        Worksheet sheet;
        build(sheet);
        if (c.from != 0)
            sheet.root.ArrangeParts(c.from, TRUE);
        CEditUndoHistory history;
        sheet.root.SetUndoHistory(&history);
        const auto opened = sheet.Children();
        const std::string openedShape = Shape(sheet.root);
        c.act(sheet.root, history);
        const std::string acted = Shape(sheet.root);
        const int edits = history.GetCount();
        ASSERT_GT(edits, 0);
        auto step = CArrangementStep::Arrange(sheet.root, c.to, TRUE);
        ASSERT_NE(step, nullptr);
        history.PushUndoRecord(step.release());
        const std::string arranged = Shape(sheet.root);
        ASSERT_NE(arranged, acted);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            ReplayNext(history, sheet.root, true);
            EXPECT_EQ(Shape(sheet.root), acted) << "the arrangement undone";
            EXPECT_EQ(sheet.root.GetArrangementMode(), c.from);
            for (int i = 0; i < edits; ++i)
                ReplayNext(history, sheet.root, true);
            EXPECT_EQ(Shape(sheet.root), openedShape) << "undone all the way";
            EXPECT_EQ(sheet.Children(), opened) << "undone all the way";
            for (int i = 0; i < edits; ++i)
                ReplayNext(history, sheet.root, false);
            EXPECT_EQ(Shape(sheet.root), acted) << "the edits redone";
            ReplayNext(history, sheet.root, false);
            EXPECT_EQ(Shape(sheet.root), arranged) << "the arrangement redone";
            EXPECT_EQ(sheet.root.GetArrangementMode(), c.to);
        }
        history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    }
}

// The display command is no step: parts it set after an arrangement keep
// what it set when the arrangement is undone or redone, and the setting
// stays; with no display change between, undo and redo give back the
// display each left. The page breaks the arrangement made go and come back
// with it, and none is freed while the history may put it back.
TEST(DeleteQuestions, TheDisplaySetAcrossAnArrangementStaysWhenItIsUndoneOrRedone)
{
    using Rule = CAnswerDisplaySetting::Rule;
    struct Case {
        const char* name;
        bool displayBeforeUndo; // answers hidden after the arrangement, before its undo
        bool displayBeforeRedo; // after its undo, before its redo
        const char* undone;     // the worksheet after the undo
        const char* redone;     // after the redo
        Rule rule;              // what the answers' setting is at the end
    };
    const Case cases[] = {
        {"no display change", false, false, "Q1a F1a A1a- E1a Q2c F2c A2c E2c",
         "Q1a Q2c / F1a F2c / A1a A2c / E1a E2c", Rule::Arranged},
        {"answers hidden after the arrangement", true, false, "Q1a F1a A1a- E1a Q2c F2c A2c- E2c",
         "Q1a Q2c / F1a F2c / A1a- A2c- / E1a E2c", Rule::Hidden},
        {"answers hidden after its undo", false, true, "Q1a F1a A1a- E1a Q2c F2c A2c E2c",
         "Q1a Q2c / F1a F2c / A1a- A2c- / E1a E2c", Rule::Hidden},
    };
    auto hideAnswers = [](Worksheet& sheet, CEditUndoHistory& history) {
        for (int i = 0; i < sheet.root.GetChildCount(); ++i) {
            auto* part = dynamic_cast<CEditSentence*>(sheet.root.GetEditChild(i));
            if (part && part->m_nPartKind == kA)
                part->m_bHidden = 1;
        }
        sheet.root.AnswerDisplaySetting().SetByChoices({{kA, false, true}});
        history.NoteAnswerDisplayChange();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int live = CountedParagraph::live;
        {
            Worksheet sheet;
            sheet.Question(1, 0, 'a');
            sheet.Question(2, 0, 'c');
            sheet.root.FindMainPart(1, kA)->m_bHidden = 1;
            CEditUndoHistory history;
            sheet.root.SetUndoHistory(&history);
            history.PushUndoRecord(CArrangementStep::Arrange(sheet.root, 1, TRUE).release());
            const auto breaks = [&sheet] {
                std::vector<CQVXMLNode*> found;
                for (CQVXMLNode* child : sheet.Children())
                    if (child->m_nKind == kKindEditKaiPage)
                        found.push_back(child);
                return found;
            }();
            ASSERT_EQ(breaks.size(), 3u);
            if (c.displayBeforeUndo)
                hideAnswers(sheet, history);
            ReplayNext(history, sheet.root, true);
            EXPECT_EQ(Shape(sheet.root), c.undone);
            EXPECT_EQ(sheet.root.GetArrangementMode(), 0);
            history.FreeDeferredNodes(&sheet.root, &sheet.root.GetNameBoxLayer());
            if (c.displayBeforeRedo)
                hideAnswers(sheet, history);
            ReplayNext(history, sheet.root, false);
            EXPECT_EQ(Shape(sheet.root), c.redone);
            std::vector<CQVXMLNode*> breaksBack;
            for (CQVXMLNode* child : sheet.Children())
                if (child->m_nKind == kKindEditKaiPage)
                    breaksBack.push_back(child);
            EXPECT_EQ(breaksBack, breaks) << "the arrangement's own page breaks come back";
            EXPECT_EQ(sheet.root.AnswerDisplaySetting().RuleOf(kA, false), c.rule);
            // Once more without a display change: exactly the same.
            ReplayNext(history, sheet.root, true);
            EXPECT_EQ(Shape(sheet.root), c.displayBeforeRedo ? "Q1a F1a A1a- E1a Q2c F2c A2c- E2c" : c.undone);
            ReplayNext(history, sheet.root, false);
            EXPECT_EQ(Shape(sheet.root), c.redone);
            history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
        }
        EXPECT_EQ(CountedParagraph::live, live);
    }
}

TEST(DeleteQuestions, SubQuestionDeletionTakesOnlyItsParts)
{
    Worksheet sheet;
    BuildStandard(sheet);
    sheet.root.ArrangeParts(1, TRUE);
    EXPECT_EQ(sheet.root.DeleteSubQuestion(1, 1, nullptr, nullptr), 4);
    EXPECT_EQ(Shape(sheet.root), "Q1a Q2c / F1a F2c / A1a A2c / E1a E2c");
    EXPECT_EQ(sheet.root.DeleteSubQuestion(1, 7, nullptr, nullptr), 0);
}

TEST(DeleteQuestions, WithoutUndoRecordParagraphsAreDeletedOnlyWhenNoStepCanReachThem)
{
    // No history: deleted at once.
    {
        const int live = CountedParagraph::live;
        Worksheet sheet;
        BuildStandard(sheet);
        sheet.root.DeleteMainQuestion(2, nullptr, nullptr);
        EXPECT_EQ(CountedParagraph::live, live + 8);
    }
    // With a history: deferred; a paragraph whose character an older step
    // changed outlives the freeing of the others.
    const int live = CountedParagraph::live;
    Worksheet sheet;
    BuildStandard(sheet);
    CEditUndoHistory history;
    sheet.root.SetUndoHistory(&history);
    CEditSentence* text = sheet.root.FindMainPart(2, kQ);
    auto* typed = static_cast<CEditNode*>(text->GetFirstChild());
    const COLORREF oldColor = typed->Format().m_crColor;
    auto step = std::make_unique<CEditUndoRecord>();
    typed->SetColor(0x0000FF, step.get());
    history.PushUndoRecord(step.release());

    EXPECT_EQ(sheet.root.DeleteMainQuestion(2, nullptr, nullptr), 4);
    EXPECT_EQ(CountedParagraph::live, live + 12);
    EXPECT_TRUE(history.IsDeferred(text));
    history.FreeDeferredNodes(&sheet.root, &sheet.root.GetNameBoxLayer());
    EXPECT_EQ(CountedParagraph::live, live + 9); // the question text stays for the step
    CEditUndoReplay(history).UndoNext();         // touches the character safely
    EXPECT_EQ(typed->Format().m_crColor, oldColor);
    history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    EXPECT_EQ(CountedParagraph::live, live + 8);
}

namespace {

// A caret whose selection runs between the root's children anchor and caret,
// as a drag across questions leaves it.
CEditCaret CaretBetween(Worksheet& sheet, int anchor, int caret)
{
    CEditCaret selection;
    selection.m_pAnchor = sheet.root.GetEditChild(anchor);
    selection.m_pNode = sheet.root.GetEditChild(caret);
    return selection;
}

} // namespace

// A selection among the root's children, deleted through the caret: every
// question it cuts into goes whole, sub-questions left without their main
// question join the one before, the rest is renumbered and the caret
// stands in the paragraph that followed; undo and a renumbering give the
// worksheet back.
TEST(DeleteQuestions, SelectedParagraphsTakeTheirWholeQuestions)
{
    struct Case {
        const char* name;
        LONG mode;
        int anchor, caret; // indexes of the root's children
        const char* shape;
        const char* caretParagraph; // the token of the paragraph the caret is in
    };
    const char* const sheetShape = "Q1a F1a A1a E1a Q1.1b F1.1b A1.1b E1.1b Q1.2c F1.2c A1.2c E1.2c "
                                   "Q1.3d F1.3d A1.3d E1.3d Q2e F2e A2e E2e Q2.1f F2.1f A2.1f E2.1f";
    const Case cases[] = {
        {"two sub-questions", 0, 4, 12,
         "Q1a F1a A1a E1a Q1.1d F1.1d A1.1d E1.1d Q2e F2e A2e E2e Q2.1f F2.1f A2.1f E2.1f", "Q1.1d"},
        {"from a sub-question's answer", 0, 6, 12,
         "Q1a F1a A1a E1a Q1.1d F1.1d A1.1d E1.1d Q2e F2e A2e E2e Q2.1f F2.1f A2.1f E2.1f", "Q1.1d"},
        {"into another main question", 0, 12, 20,
         "Q1a F1a A1a E1a Q1.1b F1.1b A1.1b E1.1b Q1.2c F1.2c A1.2c E1.2c Q1.3f F1.3f A1.3f E1.3f", "Q1.3f"},
        {"the first main question's own parts", 0, 0, 8, "Q1e F1e A1e E1e Q1.1f F1.1f A1.1f E1.1f", "Q1e"},
        {"question texts apart from their parts", 1, 1, 3,
         "Q1a Q1.1d Q2e Q2.1f / F1a F1.1d F2e F2.1f / A1a A1.1d A2e A2.1f / E1a E1.1d E2e E2.1f", "Q1.1d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet sheet;
        for (auto [mainNo, subNo, tag] : {std::tuple{1, 0, 'a'}, {1, 1, 'b'}, {1, 2, 'c'}, {1, 3, 'd'}, {2, 0, 'e'},
                                          {2, 1, 'f'}})
            sheet.Question(mainNo, subNo, tag);
        ASSERT_EQ(Shape(sheet.root), sheetShape);
        sheet.root.ArrangeParts(c.mode, TRUE);
        const auto before = sheet.Children();
        CEditUndoHistory history;
        sheet.root.SetUndoHistory(&history);

        CEditCaret caret = CaretBetween(sheet, c.anchor, c.caret);
        auto step = std::make_unique<CEditUndoRecord>();
        EXPECT_TRUE(caret.DeleteSelection(step.get()));
        history.PushUndoRecord(step.release());
        EXPECT_EQ(Shape(sheet.root), c.shape);
        EXPECT_EQ(caret.m_pAnchor, nullptr);
        ASSERT_NE(caret.GetNode(), nullptr);
        auto* paragraph = static_cast<CEditSentence*>(caret.GetNode()->FindAncestorByKind(kKindEditSentence, TRUE));
        ASSERT_NE(paragraph, nullptr);
        EXPECT_NE(paragraph, caret.GetNode());
        ASSERT_EQ(paragraph->GetParent(), &sheet.root);
        const std::string shape = Shape(sheet.root);
        const int index = sheet.root.IndexOfChild(paragraph);
        std::string token;
        std::istringstream tokens(shape);
        for (int i = 0; i <= index; ++i)
            tokens >> token;
        EXPECT_EQ(token, c.caretParagraph);

        CEditUndoReplay(history).UndoNext();
        sheet.root.RenumberQuestions();
        EXPECT_EQ(sheet.Children(), before);
        history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    }
}

TEST(DeleteQuestions, SelectedParagraphsNeverTakeTheLastMainQuestion)
{
    Worksheet sheet;
    sheet.Question(1, 0, 'a');
    sheet.Question(1, 1, 'b');
    sheet.Question(1, 2, 'c');
    const std::string shape = Shape(sheet.root);
    CEditCaret caret;
    caret.m_pAnchor = sheet.root.GetEditChild(0);
    caret.m_pNode = sheet.root.GetEditChild(8);
    auto step = std::make_unique<CEditUndoRecord>();
    EXPECT_FALSE(caret.DeleteSelection(step.get()));
    EXPECT_EQ(step->GetCount(), 0);
    EXPECT_EQ(Shape(sheet.root), shape);
    // What is typed next goes into the paragraph, not between paragraphs.
    EXPECT_EQ(caret.GetNode(), sheet.root.GetEditChild(8)->FirstCaretLeaf());
    // The same for a selection of the closing paragraph alone, which a
    // deletion never takes.
    caret.m_pNode = sheet.root.GetEditChild(11);
    caret.m_pAnchor = caret.GetNode();
    EXPECT_FALSE(caret.DeleteSelection(step.get()));
    EXPECT_EQ(caret.GetNode(), sheet.root.GetEditChild(11)->FirstCaretLeaf());
    EXPECT_EQ(Shape(sheet.root), shape);
}

// The root's last child closes the worksheet: a selection ends before a
// node and none follows it, so a selection takes it only when it names it
// as its later end (a drag over the worksheet's last row). What the
// selection stands for (what is highlighted) is what its deletion takes:
// the rest of every question it cuts into goes with it; undo gives the
// worksheet back.
TEST(DeleteQuestions, TheLastChildGoesOnlyWhenTheSelectionNamesIt)
{
    struct Case {
        const char* name;
        int anchor, caret, named; // indexes of the root's children; named -1: none
        const char* kept;
    };
    const Case cases[] = {
        {"named, the caret at the end", 4, 8, 8, "Q1a F1a A1a E1a"},
        {"named, the anchor at the end", 8, 4, 8, "Q1a F1a A1a E1a"},
        {"not named", 4, 8, -1, "Q1a F1a A1a E1a /"},
        {"named, the later end elsewhere", 4, 6, 8, "Q1a F1a A1a E1a /"},
        {"named, not the last", 0, 4, 4, "Q1b F1b A1b E1b /"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet sheet;
        sheet.Question(1, 0, 'a');
        sheet.Question(2, 0, 'b');
        sheet.Break();
        const auto before = sheet.Children();
        CEditUndoHistory history;
        sheet.root.SetUndoHistory(&history);
        CEditCaret caret = CaretBetween(sheet, c.anchor, c.caret);
        caret.m_pThroughLast = c.named < 0 ? nullptr : sheet.root.GetEditChild(c.named);
        const std::vector<CEditNode*> selected = caret.SelectedNodes();
        std::vector<CQVXMLNode*> unselected;
        for (CQVXMLNode* child : before) {
            if (std::find(selected.begin(), selected.end(), child) == selected.end())
                unselected.push_back(child);
        }

        auto step = std::make_unique<CEditUndoRecord>();
        EXPECT_TRUE(caret.DeleteSelection(step.get()));
        history.PushUndoRecord(step.release());
        EXPECT_EQ(Shape(sheet.root), c.kept);
        EXPECT_EQ(sheet.Children(), unselected);
        CEditUndoReplay(history).UndoNext();
        sheet.root.RenumberQuestions();
        EXPECT_EQ(sheet.Children(), before);
        history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    }
}

// ---------------------------------------------------------------- exchanging

TEST(SwapQuestions, MainQuestionsExchangeInEveryGroupOfTheirMode)
{
    const ModeShape cases[] = {
        {0, "Q1c F1c A1c E1c Q2a F2a A2a E2a Q2.1b F2.1b A2.1b E2.1b"},
        {1, "Q1c Q2a Q2.1b / F1c F2a F2.1b / A1c A2a A2.1b / E1c E2a E2.1b"},
        {2, "Q1c Q2a Q2.1b / F1c F2a F2.1b / A1c E1c A2a E2a A2.1b E2.1b"},
        {3, "Q1c Q2a Q2.1b / F1c A1c E1c F2a A2a E2a F2.1b A2.1b E2.1b"},
    };
    for (const ModeShape& c : cases) {
        SCOPED_TRACE(c.mode);
        Worksheet sheet;
        BuildStandard(sheet);
        sheet.root.ArrangeParts(c.mode, TRUE);
        sheet.root.SwapMainQuestions(2, 1);
        EXPECT_EQ(Shape(sheet.root), c.shape);
    }
}

// In the plain order the exchange is anchored at the neighbouring
// questions: the later question goes just after the question before the
// earlier one, the earlier one just before the question after the later
// one; text boxes between them stay by the neighbours.
TEST(SwapQuestions, PlainOrderAnchorsAtTheNeighbouringQuestions)
{
    Worksheet sheet;
    sheet.Question(1, 0, 'a');
    sheet.Gai();
    sheet.Question(2, 0, 'b');
    sheet.Gai();
    sheet.Question(3, 0, 'c');
    sheet.Gai();
    sheet.root.SwapMainQuestions(3, 2);
    EXPECT_EQ(Shape(sheet.root), "Q1a F1a A1a E1a Q2c F2c A2c E2c G G G Q3b F3b A3b E3b");
    sheet.root.SwapMainQuestions(1, 2);
    EXPECT_EQ(Shape(sheet.root), "Q1c F1c A1c E1c G G G Q2a F2a A2a E2a Q3b F3b A3b E3b");

    Worksheet subs;
    subs.Question(1, 0, 'm');
    subs.Gai();
    subs.Question(1, 1, 'a');
    subs.Gai();
    subs.Question(1, 2, 'b');
    subs.Question(2, 0, 'n');
    subs.root.SwapSubQuestions(1, 2, 1);
    EXPECT_EQ(Shape(subs.root), "Q1m F1m A1m E1m Q1.1b F1.1b A1.1b E1.1b G G Q1.2a F1.2a A1.2a E1.2a Q2n F2n A2n E2n");
}

// Page breaks closing the pages a question alone fills go with it, as a
// cut and a paste move them, wherever the header's arrangement differs
// from how the parts stand: no page is left empty and each question keeps
// its parts together.
TEST(SwapQuestions, PageBreaksGoWithTheQuestionsWhosePagesTheyClose)
{
    struct Case {
        const char* name;
        LONG headerMode;
        std::vector<std::tuple<LONG, LONG, char>> questions; // tag '/': a page break
        std::function<void(CEditPrint&)> swap;
        const char* shape;
    };
    const Case cases[] = {
        {"main questions on pages of their own", 0, {{1, 0, 'a'}, {0, 0, '/'}, {2, 0, 'b'}, {0, 0, '/'}, {3, 0, 'c'}},
         [](CEditPrint& root) { root.SwapMainQuestions(2, 3); },
         "Q1a F1a A1a E1a / Q2c F2c A2c E2c / Q3b F3b A3b E3b"},
        {"a main question over two pages", CEditPrint::kArrangePattern2,
         {{1, 0, 'a'}, {0, 0, '/'}, {1, 1, 'b'}, {0, 0, '/'}, {2, 0, 'c'}},
         [](CEditPrint& root) { root.SwapMainQuestions(1, 2); },
         "Q1c F1c A1c E1c / Q2a F2a A2a E2a / Q2.1b F2.1b A2.1b E2.1b"},
        {"sub-questions on pages of their own", 0,
         {{1, 0, 'a'}, {0, 0, '/'}, {1, 1, 'b'}, {0, 0, '/'}, {1, 2, 'c'}, {2, 0, 'd'}},
         [](CEditPrint& root) { root.SwapSubQuestions(1, 1, 2); },
         "Q1a F1a A1a E1a / Q1.1c F1.1c A1.1c E1.1c Q1.2b F1.2b A1.2b E1.2b / Q2d F2d A2d E2d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet sheet;
        for (auto [mainNo, subNo, tag] : c.questions) {
            if (tag == '/')
                sheet.Break();
            else
                sheet.Question(mainNo, subNo, tag);
        }
        sheet.root.m_nArrangementMode = c.headerMode;
        CEditUndoHistory history;
        sheet.root.SetUndoHistory(&history);
        const auto before = sheet.Children();
        c.swap(sheet.root);
        EXPECT_EQ(Shape(sheet.root), c.shape);
        CEditUndoReplay(history).UndoNext();
        sheet.root.RenumberQuestions();
        EXPECT_EQ(sheet.Children(), before);
        history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    }
}

TEST(SwapQuestions, SubQuestionsExchangeWithinTheirMainQuestion)
{
    const ModeShape cases[] = {
        {0, "Q1a F1a A1a E1a Q1.1d F1.1d A1.1d E1.1d Q1.2b F1.2b A1.2b E1.2b Q2c F2c A2c E2c"},
        {2, "Q1a Q1.1d Q1.2b Q2c / F1a F1.1d F1.2b F2c / A1a E1a A1.1d E1.1d A1.2b E1.2b A2c E2c"},
    };
    for (const ModeShape& c : cases) {
        SCOPED_TRACE(c.mode);
        Worksheet sheet;
        sheet.Question(1, 0, 'a');
        sheet.Question(1, 1, 'b');
        sheet.Question(1, 2, 'd');
        sheet.Question(2, 0, 'c');
        sheet.root.ArrangeParts(c.mode, TRUE);
        sheet.root.SwapSubQuestions(1, 1, 2);
        EXPECT_EQ(Shape(sheet.root), c.shape);
    }
}

TEST(SwapQuestions, UndoAndRedoOfASwapKeepTheWholeHistoryExact)
{
    for (LONG mode : {0L, 1L, 2L, 3L}) {
        SCOPED_TRACE(mode);
        Worksheet sheet;
        BuildStandard(sheet);
        sheet.Question(3, 0, 'd');
        sheet.root.ArrangeParts(mode, TRUE);
        CEditUndoHistory history;
        sheet.root.SetUndoHistory(&history);
        const auto original = sheet.Children();
        const std::string originalShape = Shape(sheet.root);

        // An older step that refers to indexes of the root.
        auto step = std::make_unique<CEditUndoRecord>();
        sheet.root.DeleteMainQuestion(2, nullptr, step.get());
        history.PushUndoRecord(step.release());
        sheet.root.RenumberQuestions();
        const auto deleted = sheet.Children();
        const std::string deletedShape = Shape(sheet.root);

        sheet.root.SwapMainQuestions(1, 2);
        ASSERT_EQ(history.GetCount(), 2);
        const auto swapped = sheet.Children();
        const std::string swappedShape = Shape(sheet.root);

        // The view renumbers after every replay.
        CEditUndoReplay replay(history);
        EXPECT_TRUE(replay.UndoNext().completed);
        sheet.root.RenumberQuestions();
        EXPECT_EQ(sheet.Children(), deleted);
        EXPECT_EQ(Shape(sheet.root), deletedShape);
        EXPECT_TRUE(replay.UndoNext().completed);
        sheet.root.RenumberQuestions();
        EXPECT_EQ(sheet.Children(), original);
        EXPECT_EQ(Shape(sheet.root), originalShape);

        replay.RedoNext();
        replay.RedoNext();
        sheet.root.RenumberQuestions();
        EXPECT_EQ(sheet.Children(), swapped);
        EXPECT_EQ(Shape(sheet.root), swappedShape);
        history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    }
}

TEST(SwapQuestions, SameOrMissingQuestionsChangeNothing)
{
    Worksheet sheet;
    BuildStandard(sheet);
    CEditUndoHistory history;
    sheet.root.SetUndoHistory(&history);
    sheet.root.SwapMainQuestions(2, 2);
    sheet.root.SwapMainQuestions(2, 9);
    sheet.root.SwapSubQuestions(1, 1, 3);
    EXPECT_EQ(Shape(sheet.root), kPlain);
    EXPECT_EQ(history.GetCount(), 0);
}

// ---------------------------------------------------------------- numbering

TEST(RenumberQuestions, NumbersFollowDocumentOrderPerPartKind)
{
    Worksheet sheet;
    BuildStandard(sheet);
    sheet.root.ArrangeParts(1, TRUE);
    for (int i = 0; i < sheet.root.GetChildCount(); ++i) {
        if (auto* paragraph = dynamic_cast<CEditSentence*>(sheet.root.GetChildAt(i))) {
            paragraph->m_nMainQuestionNo = 7;
            if (paragraph->m_nSubQuestionNo)
                paragraph->m_nSubQuestionNo = 4;
        }
    }
    sheet.root.RenumberQuestions();
    EXPECT_EQ(Shape(sheet.root), "Q1a Q1.1b Q2c / F1a F1.1b F2c / A1a A1.1b A2c / E1a E1.1b E2c");
}

TEST(RenumberQuestions, ExtraPartsNumberOnAndTheSubTableIsNeverWrittenPast)
{
    Worksheet sheet;
    sheet.Part(kQ, 1, 0, 'a');
    sheet.Part(kF, 0, 0);
    sheet.Part(kF, 0, 5); // sub-level, under answer field 1
    for (int i = 0; i < 5; ++i)
        sheet.Part(kF, 0, 0);
    sheet.Part(kF, 0, 9); // under answer field 6: beyond the table of 1 + 4
    sheet.Part(kE, 3, 0);
    sheet.root.RenumberQuestions();
    EXPECT_EQ(Shape(sheet.root), "Q1a F1 F1.1 F2 F3 F4 F5 F6 F0.9 E1");
}

// Main questions that are only a question text, as vertical worksheets
// often are: the answer rows of a sub-question or of a new main question
// keep the numbers of their own question, in every arrangement mode.
TEST(RenumberQuestions, PartsKeepTheirQuestionWhereMainQuestionsHaveNoAnswerRows)
{
    struct Case {
        const char* what;
        LONG mode;
        void (*edit)(CEditPrint&);
        const char* shape;
    };
    const Case cases[] = {
        {"a new main question", 0, [](CEditPrint& root) { root.InsertMainQuestion(nullptr, nullptr); },
         "Q1a Q2c Q2.1d F2.1d A2.1d E2.1d Q3 F3 A3 E3"},
        {"main question 1 deleted", 0,
         [](CEditPrint& root) {
             root.DeleteMainQuestion(1, nullptr, nullptr);
             root.RenumberQuestions();
         },
         "Q1c Q1.1d F1.1d A1.1d E1.1d"},
        {"main questions exchanged", 0, [](CEditPrint& root) { root.SwapMainQuestions(1, 2); },
         "Q1c Q1.1d F1.1d A1.1d E1.1d Q2a"},
        {"main question 1 deleted in pattern 1", 1,
         [](CEditPrint& root) {
             root.DeleteMainQuestion(1, nullptr, nullptr);
             root.RenumberQuestions();
         },
         "Q1c Q1.1d / F1.1d / A1.1d / E1.1d"},
        {"renumbered in pattern 3", 3, [](CEditPrint& root) { root.RenumberQuestions(); },
         "Q1a Q2c Q2.1d / F2.1d A2.1d E2.1d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Worksheet sheet;
        sheet.Part(kQ, 1, 0, 'a');
        sheet.Part(kQ, 2, 0, 'c');
        sheet.Question(2, 1, 'd');
        if (c.mode != 0)
            sheet.root.ArrangeParts(c.mode, FALSE);
        c.edit(sheet.root);
        EXPECT_EQ(Shape(sheet.root), c.shape);
    }
}

// Undo puts a deleted main question back beside the one that took its
// number: each part goes with the question text it came with.
TEST(RenumberQuestions, AQuestionPutBackBesideTheOneWithItsNumberKeepsItsParts)
{
    for (LONG mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        Worksheet sheet;
        sheet.Part(kQ, 1, 0, 'a');
        sheet.Question(1, 1, 'b');
        sheet.Part(kQ, 2, 0, 'c');
        sheet.Question(2, 1, 'd');
        if (mode != 0)
            sheet.root.ArrangeParts(mode, FALSE);
        const std::string original = Shape(sheet.root);
        CEditUndoHistory history;
        sheet.root.SetUndoHistory(&history);
        auto step = std::make_unique<CEditUndoRecord>();
        sheet.root.DeleteMainQuestion(1, nullptr, step.get());
        history.PushUndoRecord(step.release());
        sheet.root.RenumberQuestions();
        CEditUndoReplay replay(history);
        EXPECT_TRUE(replay.UndoNext().completed);
        sheet.root.RenumberQuestions();
        EXPECT_EQ(Shape(sheet.root), original);
        history.ClearUndoHistory(&sheet.root, &sheet.root.GetNameBoxLayer());
    }
}

TEST(RenumberQuestions, WithoutMainQuestionTextsNothingChanges)
{
    Worksheet sheet;
    sheet.Part(kF, 4, 0);
    sheet.Part(kQ, 2, 3);
    sheet.root.RenumberQuestions();
    EXPECT_EQ(Shape(sheet.root), "F4 Q2.3");
}

TEST(RenumberSubQuestions, SubNumbersCloseUpWithTheirParts)
{
    Worksheet sheet;
    sheet.Question(1, 0, 'a');
    sheet.Question(1, 2, 'b');
    sheet.Question(1, 5, 'd');
    sheet.Question(2, 3, 'c');
    sheet.root.RenumberSubQuestions(1);
    EXPECT_EQ(Shape(sheet.root), "Q1a F1a A1a E1a Q1.1b F1.1b A1.1b E1.1b Q1.2d F1.2d A1.2d E1.2d "
                                 "Q2.3c F2.3c A2.3c E2.3c");
}

// ---------------------------------------------------------------- counting and finding

TEST(FindQuestions, CountsAndFindsOnlyQuestionParagraphs)
{
    Worksheet sheet;
    BuildStandard(sheet);
    sheet.Part(kQ, 5, 1, 'x');                           // a sub-question without its main question
    sheet.Gai()->m_nPartKind = kQ;                      // never a question part
    CEditPrint& root = sheet.root;
    EXPECT_EQ(root.CountMainQuestions(), 2);
    EXPECT_EQ(root.CountSubQuestions(1), 1);
    EXPECT_EQ(root.CountSubQuestions(2), 0);
    EXPECT_EQ(root.CountSubQuestions(5), 0);
    // The counts of every main question from one walk are the same.
    const std::vector<int> counts = root.CountSubQuestionsOfEach(5);
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts[0], 0);
    for (LONG mainNo = 1; mainNo <= 5; ++mainNo)
        EXPECT_EQ(counts[static_cast<size_t>(mainNo)], root.CountSubQuestions(mainNo)) << mainNo;
    EXPECT_EQ(root.FindMainPart(2, 0), root.GetChildAt(8));
    EXPECT_EQ(root.FindMainPart(2, kA), root.GetChildAt(10));
    EXPECT_EQ(root.FindSubPart(1, 1, kE), root.GetChildAt(7));
    EXPECT_EQ(root.FindMainPart(9, kQ), nullptr);
    std::vector<CEditSentence*> list{nullptr};
    EXPECT_EQ(root.FindQuestionParagraphs(root.FindSubPart(1, 1, kA), list), 4);
    EXPECT_EQ(list.front(), root.GetChildAt(4));
    EXPECT_EQ(root.FindQuestionParagraphs(nullptr, list), 0);
    EXPECT_TRUE(list.empty());

    CEditPrint empty;
    EXPECT_EQ(empty.CountMainQuestions(), 0);
    EXPECT_EQ(empty.FindMainPart(1, 0), nullptr);
}
