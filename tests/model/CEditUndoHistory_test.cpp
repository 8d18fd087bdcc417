#include "UndoTestSupport.h"

#include "model/CEditUndoHistory.h"
#include "model/CEditUndoReplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace undo_test;

namespace {

// A document root holding one paragraph that ends with '$'; letters are
// typed before the '$', one undo step each.
class UndoSession : public ::testing::Test {
protected:
    UndoSession() : paragraph(new CEditNode(kKindEditSentence)), replay(history)
    {
        root.AppendChild(paragraph);
        end = AppendLetter(*paragraph, '$');
    }
    ~UndoSession() override { history.ClearUndoHistory(&root, nullptr); }

    CountedChar* Type(char letter)
    {
        auto step = std::make_unique<CEditUndoRecord>();
        CountedChar* ch = InsertLetter(end, letter, *step);
        EXPECT_TRUE(history.PushUndoRecord(step.release()));
        return ch;
    }

    void Remove(CEditNode* node)
    {
        auto step = std::make_unique<CEditUndoRecord>();
        RemoveNode(node, *step);
        EXPECT_TRUE(history.PushUndoRecord(step.release()));
    }

    CEditNode root{kKindEditPrint};
    CEditNode* paragraph;
    CountedChar* end;
    CEditUndoHistory history;
    CEditUndoReplay replay;
};

TEST_F(UndoSession, TenEditsFiveUndosAndANewEditLeaveNothingToRedo)
{
    for (char c : std::string("abcdefghij"))
        Type(c);
    for (int i = 0; i < 5; ++i) {
        const CEditUndoReplayResult result = replay.UndoNext();
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(result.caretNode, end);
    }
    EXPECT_EQ(Letters(*paragraph), "abcde$");
    EXPECT_TRUE(history.CanRedo());

    Type('X');
    EXPECT_EQ(Letters(*paragraph), "abcdeX$");
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(replay.RedoNext().replayed);
    EXPECT_EQ(history.GetCount(), 6);
    EXPECT_EQ(history.GetUndoIndex(), 0);

    // The five letters undone wait on the deferred list until the clear.
    const int live = CountedChar::live;
    history.ClearUndoHistory(&root, nullptr);
    EXPECT_EQ(CountedChar::live, live - 5);
    EXPECT_EQ(history.GetUndoIndex(), -1);
    EXPECT_EQ(Letters(*paragraph), "abcdeX$");
}

TEST_F(UndoSession, UndoAndRedoWalkTheHistory)
{
    Type('a');
    Type('b');
    CEditUndoRecord* newest = history.GetRecord(0);
    // Nothing undone: redo does nothing and undo still takes the newest.
    EXPECT_EQ(history.NextRedoRecord(), nullptr);
    EXPECT_EQ(history.GetUndoIndex(), 0);
    EXPECT_EQ(history.NextUndoRecord(), newest);
    EXPECT_EQ(history.NextUndoRecord(), history.GetRecord(1));
    EXPECT_EQ(history.NextUndoRecord(), nullptr);
    EXPECT_EQ(history.GetUndoIndex(), 2);
    EXPECT_EQ(history.NextRedoRecord(), history.GetRecord(1));
    EXPECT_EQ(history.NextRedoRecord(), newest);
    EXPECT_EQ(history.NextRedoRecord(), nullptr);
}

TEST_F(UndoSession, UndoRedoAndUndoKeepTheVeryNodes)
{
    CountedChar* a = Type('a');
    CountedChar* b = Type('b');
    Remove(a);
    EXPECT_EQ(Letters(*paragraph), "b$");

    replay.UndoNext(); // the removal
    replay.UndoNext(); // typing b
    EXPECT_EQ(Letters(*paragraph), "a$");
    EXPECT_EQ(paragraph->GetChildAt(0), a);
    replay.RedoNext();
    replay.RedoNext();
    EXPECT_EQ(Letters(*paragraph), "b$");
    replay.UndoNext();
    EXPECT_EQ(paragraph->GetChildAt(0), a);
    EXPECT_EQ(paragraph->GetChildAt(1), b);
}

// Undo leaves the caret where the text it put back ends, redo where the
// step left it; each gives the paragraph the changed mark its text had (the
// mark the editor set after the step, not one of its items).
TEST_F(UndoSession, ReplayLeavesTheCaretAfterTheTextPutBackAndTheMarkOfThatText)
{
    Type('a');
    paragraph->m_bModified = TRUE;
    CountedChar* b = Type('b');
    CountedChar* c = Type('c');
    auto cut = std::make_unique<CEditUndoRecord>();
    RemoveNode(paragraph->GetEditChild(0), *cut);
    RemoveNode(b, *cut);
    ASSERT_TRUE(history.PushUndoRecord(cut.release()));
    ASSERT_EQ(Letters(*paragraph), "c$");

    CEditUndoReplayResult result = replay.UndoNext();
    EXPECT_EQ(Letters(*paragraph), "abc$");
    EXPECT_EQ(result.caretNode, c);
    EXPECT_TRUE(paragraph->m_bModified);
    for (int i = 0; i < 3; ++i)
        replay.UndoNext();
    EXPECT_EQ(Letters(*paragraph), "$");
    EXPECT_FALSE(paragraph->m_bModified);
    for (int i = 0; i < 4; ++i)
        result = replay.RedoNext();
    EXPECT_EQ(Letters(*paragraph), "c$");
    EXPECT_EQ(result.caretNode, c);
    EXPECT_TRUE(paragraph->m_bModified);
}

TEST_F(UndoSession, PushAfterUndoingEverythingDropsEveryStep)
{
    Type('a');
    Type('b');
    replay.UndoNext();
    replay.UndoNext();
    replay.UndoNext(); // nothing left: no change
    EXPECT_EQ(history.GetUndoIndex(), 2);
    Type('c');
    EXPECT_EQ(history.GetCount(), 1);
    EXPECT_EQ(Letters(*paragraph), "c$");
}

TEST(UndoHistory, EmptyHistoryHasNothingToUndoOrRedo)
{
    CEditUndoHistory history;
    EXPECT_EQ(history.GetUndoIndex(), -1);
    EXPECT_EQ(history.NextUndoRecord(), nullptr);
    EXPECT_EQ(history.NextRedoRecord(), nullptr);
    EXPECT_FALSE(history.PushUndoRecord(nullptr));

    history.PushUndoRecord(new CEditUndoRecord);
    history.ClearUndoHistory(nullptr, nullptr);
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_EQ(history.GetUndoIndex(), -1);
    EXPECT_EQ(history.NextUndoRecord(), nullptr);
}

TEST(UndoHistory, FullHistoryDropsItsOldestStep)
{
    struct Case {
        int capacity;
        int pushes;
    };
    // A small injected capacity, and the real one: the 32770th push drops
    // the oldest step.
    for (const Case c : {Case{4, 6}, Case{CEditUndoHistory::kDefaultCapacity, 0x8000 + 2}}) {
        CEditUndoHistory history(c.capacity);
        std::vector<CEditUndoRecord*> pushed;
        for (int i = 0; i < c.pushes; ++i) {
            pushed.push_back(new CEditUndoRecord);
            ASSERT_TRUE(history.PushUndoRecord(pushed.back()));
        }
        ASSERT_EQ(history.GetCount(), c.capacity) << c.capacity;
        EXPECT_EQ(history.GetRecord(0), pushed.back());
        EXPECT_EQ(history.GetRecord(c.capacity - 1), pushed[size_t(c.pushes - c.capacity)]);
        history.ClearUndoHistory(nullptr, nullptr);
    }
}

// ---------------------------------------------------------------- deferred deletion

TEST_F(UndoSession, ClearingDeletesARemovedNodeOnlyWhileTheRemovalStands)
{
    for (bool undone : {false, true}) {
        CountedChar* a = Type('a');
        history.ClearUndoHistory(&root, nullptr);
        Remove(a);
        EXPECT_TRUE(history.IsDeferred(a));
        if (undone)
            replay.UndoNext();
        const int live = CountedChar::live;
        history.ClearUndoHistory(&root, nullptr);
        EXPECT_EQ(history.GetDeferredCount(), 0);
        if (undone) {
            EXPECT_EQ(CountedChar::live, live);
            EXPECT_EQ(paragraph->GetChildAt(0), a);
            a->DetachAndDelete();
        } else {
            EXPECT_EQ(CountedChar::live, live - 1);
        }
        EXPECT_EQ(Letters(*paragraph), "$");
    }
}

TEST(UndoHistoryDeferred, NodeDeferredWithItsParentIsDeletedOnceWithIt)
{
    // The letter is listed before its paragraph, or after it.
    for (bool letterFirst : {true, false}) {
        CEditNode root(kKindEditPrint);
        auto* paragraph = new CEditNode(kKindEditSentence);
        root.AppendChild(paragraph);
        CountedChar* letter = AppendLetter(*paragraph, 'a');
        AppendLetter(*paragraph, '$');
        CEditUndoHistory history;
        CEditUndoReplay replay(history);
        auto removeStep = [&](CEditNode* node) {
            auto step = std::make_unique<CEditUndoRecord>();
            RemoveNode(node, *step);
            history.PushUndoRecord(step.release());
        };
        if (letterFirst) {
            removeStep(letter);
            replay.UndoNext();
            removeStep(paragraph);
        } else {
            removeStep(paragraph);
            replay.UndoNext();
            removeStep(letter);
            replay.UndoNext();
            removeStep(paragraph);
        }
        ASSERT_EQ(letter->GetParent(), paragraph);
        ASSERT_EQ(paragraph->GetParent(), nullptr);
        ASSERT_EQ(history.GetDeferredCount(), 2);

        const int live = CountedChar::live;
        history.ClearUndoHistory(&root, nullptr);
        EXPECT_EQ(CountedChar::live, live - 2) << letterFirst;
        EXPECT_EQ(root.GetChildCount(), 0);
    }
}

TEST_F(UndoSession, NodeThatAStepRefersToIsNeverFreed)
{
    CountedChar* a = Type('a');
    Remove(a);
    const int live = CountedChar::live;
    history.FreeDeferredNodes(&root, nullptr);
    EXPECT_EQ(CountedChar::live, live);
    EXPECT_TRUE(history.IsDeferred(a));
    // Undo still finds the node.
    replay.UndoNext();
    EXPECT_EQ(paragraph->GetChildAt(0), a);
}

TEST_F(UndoSession, NodeBackInTheLayerOrInAnotherOwnerStays)
{
    // A node in the page name-box layer, and one in a node outside the
    // document (such as the master name box).
    CEditNode layer;
    CEditNode otherOwner(kKindEditKimeiran);
    for (CEditNode* owner : {&layer, &otherOwner}) {
        CountedChar* box = AppendLetter(*owner, 'n');
        AppendLetter(*owner, '$');
        Remove(box);
        replay.UndoNext();
        const int live = CountedChar::live;
        history.ClearUndoHistory(&root, &layer);
        EXPECT_EQ(CountedChar::live, live);
        EXPECT_EQ(owner->GetChildAt(0), box);
    }
}

} // namespace
