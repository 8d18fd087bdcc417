// A scripted editing session through the caret, the editing operations,
// the history and its replay, as the view drives them: every command one
// step, the document laid out again after each.

#include "CaretTestSupport.h"
#include "UndoTestSupport.h"

#include "model/CEditPrint.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace caret_test;

namespace {

using undo_test::CountedChar;

int CountedInTree(const CEditNode& node)
{
    int count = dynamic_cast<const CountedChar*>(&node) ? 1 : 0;
    for (int i = 0; i < node.GetChildCount(); ++i)
        count += CountedInTree(*node.GetEditChild(i));
    return count;
}

class EditSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char16_t* text : {u"abcde|fgh|", u"ijk|"}) {
            auto* paragraph = new CEditSentence;
            for (const char16_t* c = text; *c; ++c)
                paragraph->AppendChild(*c == u'|' ? static_cast<CEditNode*>(new CEditCR) : new CountedChar(*c));
            root.AppendChild(paragraph);
        }
        Relayout();
        caret.PutBefore(Find(&root, "c"));
    }

    void TearDown() override
    {
        history.ClearUndoHistory(&root, nullptr);
        root.DeleteAllChildren();
        EXPECT_EQ(CountedChar::live, 0);
    }

    void Relayout() { layout.Lay(root, 8 * kHalf); }

    // One command: a step, the change, the step pushed when it holds items,
    // the paragraph marked modified, the document laid out again.
    void Command(const std::function<BOOL(CEditNode*, CEditUndoRecord*)>& change)
    {
        RunCommand(history, [&](CEditUndoRecord* step) { return change(caret.GetNode(), step); });
        caret.GetNode()->MarkParagraphModified(TRUE);
        Relayout();
    }

    void Type(char16_t c)
    {
        Command([&](CEditNode* node, CEditUndoRecord* step) {
            caret.DeleteSelection(step);
            return caret.GetNode()->InsertCharCode(&caret, c, step);
        });
    }

    // Replays the next step; the caret goes where the replay says.
    void Replay(bool undo)
    {
        CEditUndoReplay replay(history);
        const CEditUndoReplayResult result = undo ? replay.UndoNext() : replay.RedoNext();
        ASSERT_TRUE(result.replayed);
        EXPECT_TRUE(result.completed);
        if (result.caretNode)
            caret.PutBefore(result.caretNode);
        Relayout();
    }

    TestRoot root;
    DocumentLayout layout;
    CEditCaret caret;
    CEditUndoHistory history;
};

TEST_F(EditSession, TenEditsFiveUndosThenANewEditDropsTheRedoSteps)
{
    const int originalLive = CountedChar::live;
    std::vector<std::vector<NodeState>> states{Snapshot(root)};
    const std::function<void()> edits[] = {
        [&] { Type(u'X'); },
        [&] { Type(u'Y'); },
        [&] { Command([&](CEditNode* n, CEditUndoRecord* s) { return n->BackSpace(&caret, s); }); },
        [&] { Command([&](CEditNode* n, CEditUndoRecord* s) { return n->Delete(&caret, s); }); },
        [&] { Command([&](CEditNode* n, CEditUndoRecord* s) { return n->InsertLineBreak(&caret, s); }); },
        [&] {
            caret.MoveRight(TRUE);
            caret.MoveRight(TRUE);
            Command([&](CEditNode* n, CEditUndoRecord* s) { return n->BackSpace(&caret, s); });
        },
        [&] { Type(u'Z'); },
        [&] { Command([&](CEditNode* n, CEditUndoRecord* s) { return n->InsertString(&caret, u"PQ", s); }); },
        [&] {
            caret.MoveUp(FALSE); // to the end of the line above
            Command([&](CEditNode* n, CEditUndoRecord* s) { return n->Delete(&caret, s); });
        },
        [&] {
            caret.MoveEnd(FALSE);
            Command([&](CEditNode* n, CEditUndoRecord* s) { return n->BackSpace(&caret, s); });
        },
    };
    for (const auto& edit : edits) {
        edit();
        states.push_back(Snapshot(root));
        EXPECT_NE(states.back(), states[states.size() - 2]) << "edit " << states.size() - 1 << " changed nothing";
    }
    ASSERT_EQ(history.GetCount(), 10);
    EXPECT_EQ(Labels(*root.GetEditChild(0)), "a b X Z P ^P f g h ^h");
    EXPECT_EQ(Labels(*root.GetEditChild(1)), "i j k ^k");

    for (int k = 1; k <= 5; ++k) {
        Replay(true);
        EXPECT_EQ(Snapshot(root), states[10 - k]) << "after undo " << k;
    }

    Type(u'W');
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.NextRedoRecord(), nullptr);
    EXPECT_EQ(history.GetCount(), 6);

    // Undoing everything brings back the very nodes of the start.
    for (int k = 0; k < 6; ++k)
        Replay(true);
    EXPECT_EQ(Snapshot(root), states[0]);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(CountedChar::live, originalLive);

    // Redone again, the removed nodes are out of the tree but alive while a
    // step refers to them, even through a pass over the deferred nodes.
    for (int k = 0; k < 6; ++k)
        Replay(false);
    const int inTree = CountedInTree(root);
    EXPECT_LT(inTree, originalLive);
    history.FreeDeferredNodes(&root, nullptr);
    EXPECT_EQ(CountedChar::live, originalLive);

    // Clearing the history frees them, and nothing that is in the tree.
    history.ClearUndoHistory(&root, nullptr);
    EXPECT_EQ(CountedChar::live, inTree);
    EXPECT_EQ(CountedInTree(root), inTree);
}

TEST_F(EditSession, UndoneDeletionKeepsItsNodesThroughAClear)
{
    CEditNode* c = Find(&root, "c");
    Command([&](CEditNode* n, CEditUndoRecord* s) { return n->Delete(&caret, s); });
    EXPECT_EQ(Find(&root, "c"), nullptr);
    Replay(true);
    EXPECT_EQ(Find(&root, "c"), c);
    EXPECT_EQ(caret.GetNode(), Find(&root, "d"));
    const int live = CountedChar::live;
    history.ClearUndoHistory(&root, nullptr);
    EXPECT_EQ(CountedChar::live, live);
    EXPECT_EQ(Find(&root, "c"), c);
}


// A node removed by a step, put back by undo and removed again by an
// operation without a step stays alive while the step refers to it: the
// redo that follows must not reach a freed node.
TEST(StepLessRemoval, WaitsForTheStepsThatReferToTheNode)
{
    struct Case {
        const char* name;
        std::function<BOOL(CEditCaret&, CEditUndoRecord*)> remove;
    };
    const Case cases[] = {
        {"Delete", [](CEditCaret& caret, CEditUndoRecord* s) { return caret.GetNode()->Delete(&caret, s); }},
        {"BackSpace",
         [](CEditCaret& caret, CEditUndoRecord* s) {
             caret.MoveRight(FALSE);
             return caret.GetNode()->BackSpace(&caret, s);
         }},
        {"DeleteSelection",
         [](CEditCaret& caret, CEditUndoRecord* s) {
             caret.MoveRight(TRUE);
             return caret.DeleteSelection(s);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const int live = CountedChar::live;
        {
            CEditUndoHistory history;
            CEditPrint root;
            root.SetUndoHistory(&history);
            auto* paragraph = new CEditSentence;
            for (char16_t c : std::u16string_view(u"abc"))
                paragraph->AppendChild(new CountedChar(c));
            paragraph->AppendChild(new CEditCR);
            root.AppendChild(paragraph);
            CEditCaret caret;

            caret.PutBefore(Find(&root, "b"));
            ASSERT_TRUE(RunCommand(history, [&](CEditUndoRecord* step) { return test.remove(caret, step); }));
            EXPECT_EQ(Find(&root, "b"), nullptr);
            ASSERT_TRUE(CEditUndoReplay(history).UndoNext().completed);
            ASSERT_NE(Find(&root, "b"), nullptr);

            caret.PutBefore(Find(&root, "b"));
            ASSERT_TRUE(test.remove(caret, nullptr));
            EXPECT_EQ(Find(&root, "b"), nullptr);
            EXPECT_EQ(CountedChar::live, live + 3);

            CEditUndoReplay(history).RedoNext();
            EXPECT_EQ(Labels(*root.GetEditChild(0)), "a c ^c");
            history.FreeDeferredNodes(&root, nullptr);
            EXPECT_EQ(CountedChar::live, live + 3);
            history.ClearUndoHistory(&root, nullptr);
            EXPECT_EQ(CountedChar::live, live + 2);
            root.SetUndoHistory(nullptr);
        }
        EXPECT_EQ(CountedChar::live, live);
    }
}

} // namespace
