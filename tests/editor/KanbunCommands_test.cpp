// The view's kanbun erase commands on blocks of both types, on a selection,
// and their undo.
#include "editor/CTovikDoc.h"
#include "editor/CTovikView.h"
#include "KanbunFixture.h"
#include "editor/resources/ResourceIds.h"
#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "model/CEditChar.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoHistory.h"
#include "model/EditKinds.h"
#include "model/EditTreeChanges.h"
#include "model/ProgramFlags.h"
#include "platform/qt/QtDevices.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The parts of a block by their kind: empty = only the line end.
struct PartState {
    bool open, right, left, punctuation, marks, close;
};

bool Filled(const CEditNode* part) { return part && part->GetChildCount() > 1; }

PartState StateOf(const CEditKan& block)
{
    return {Filled(block.GetOpenBracketPart()),  Filled(block.GetRightKanaPart()),
            Filled(block.GetLeftKanaPart()),     Filled(block.GetPunctuationPart()),
            Filled(block.GetReturnMarkPart()),   Filled(block.GetCloseBracketPart())};
}

using kanbun_test::MakeBlock;

class KanbunCommands : public ::testing::Test {
protected:
    KanbunCommands()
    {
        vako::qt::InstallScreenDC();
        SetVerticalWriting(TRUE);
        EXPECT_TRUE(m_doc.OnNewDocument());
        m_view.SetTovikDocument(&m_doc);
        m_view.ResetEditState();
        m_paragraph = m_doc.GetPrint()->GetEditChild(0);
        while (m_paragraph && m_paragraph->GetChildCount() == 0)
            m_paragraph = m_paragraph->GetEditChild(0);
    }
    ~KanbunCommands() override { SetVerticalWriting(FALSE); }

    // Puts node in front of the paragraph's last child (its line end).
    template <class T>
    T* Add(T* node)
    {
        CEditNode* end = m_paragraph->GetEditChild(m_paragraph->GetChildCount() - 1);
        edit_tree::InsertBefore(node, end, nullptr);
        return node;
    }
    CEditChar* AddChar(char16_t code)
    {
        CEditChar* leaf = edit_tree::CreateTextLeaf(kKindEditChar);
        leaf->SetCharCode(code);
        return Add(leaf);
    }
    void CaretInKanji(CEditKan* block) { m_view.GetCaret().PutBefore(block->GetKanji()); }
    BOOL Enabled(UINT id)
    {
        CCmdUI cmdUI;
        cmdUI.m_nID = id;
        m_view.OnUpdateKanbunErase(&cmdUI);
        return cmdUI.IsEnabled();
    }

    vako::ui::CScriptedMessageBox m_boxes;
    CTovikDoc m_doc;
    CTovikView m_view;
    CEditNode* m_paragraph = nullptr;
};

} // namespace

TEST_F(KanbunCommands, EachEraseCommandEmptiesItsPartsOnBothTypes)
{
    struct Case {
        UINT id;
        PartState typeA;  // after the command on a full type-A block
        PartState typeB;  // after it on a full type-B block (punctuation and close absent)
        bool becomesA;
    };
    const Case cases[] = {
        {ID_KANBUN_ERASE_KANA_RIGHT, {true, false, true, true, true, true}, {true, false, true, false, true, false}, false},
        {ID_KANBUN_ERASE_KANA_LEFT, {true, true, false, true, true, true}, {true, true, false, false, true, false}, false},
        {ID_KANBUN_ERASE_KANA_MARKS, {true, false, false, true, false, true}, {true, false, false, false, false, false}, false},
        {ID_KANBUN_ERASE_MARKS, {true, true, true, true, false, true}, {true, true, true, false, false, false}, false},
        {ID_KANBUN_ERASE_PUNCTUATION, {true, true, true, false, true, true}, {true, true, true, false, true, false}, false},
        // Type B has no closing bracket: only its opening one goes.
        {ID_KANBUN_ERASE_BRACKETS, {false, true, true, true, true, false}, {false, true, true, false, true, false}, false},
        // Type B becomes type A with every part empty.
        {ID_KANBUN_ERASE_ALL, {false, false, false, false, false, false}, {false, false, false, false, false, false}, true},
    };
    for (const Case& test : cases) {
        for (bool typeB : {false, true}) {
            CEditKan* block = Add(MakeBlock(typeB));
            CaretInKanji(block);
            EXPECT_TRUE(Enabled(test.id)) << test.id;
            const int undoCount = m_doc.GetUndoHistory().GetCount();
            m_view.OnKanbunErase(test.id);
            const PartState expected = typeB ? test.typeB : test.typeA;
            const PartState got = StateOf(*block);
            SCOPED_TRACE(std::to_string(test.id) + (typeB ? " B" : " A"));
            EXPECT_EQ(got.open, expected.open);
            EXPECT_EQ(got.right, expected.right);
            EXPECT_EQ(got.left, expected.left);
            EXPECT_EQ(got.punctuation, expected.punctuation);
            EXPECT_EQ(got.marks, expected.marks);
            EXPECT_EQ(got.close, expected.close);
            EXPECT_EQ(block->IsTypeB(), typeB && !test.becomesA);
            EXPECT_TRUE(block->IsWhole());
            // The kanji stays; the step is one.
            EXPECT_EQ(block->GetKanjiPart()->GetChildCount(), 2);
            // One step, or none when the block had nothing to erase.
            const bool nothing = typeB && test.id == ID_KANBUN_ERASE_PUNCTUATION;
            EXPECT_EQ(m_doc.GetUndoHistory().GetCount(), undoCount + (nothing ? 0 : 1));
            EXPECT_TRUE(m_doc.IsModified());
            // The caret stands after the block.
            EXPECT_EQ(m_view.GetCaret().GetNode(), block->GetNextSibling());
        }
    }
}

TEST_F(KanbunCommands, EraseOnASelectionTouchesOnlyItsBlocks)
{
    CEditChar* before = AddChar(u'a');
    std::vector<CEditKan*> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(Add(MakeBlock(i == 1)));
        AddChar(u'b');
    }
    CEditChar* last = AddChar(u'c');
    CEditCaret& caret = m_view.GetCaret();
    // The anchor must be a block for the command to be offered.
    caret.PutBefore(last);
    caret.m_pAnchor = before;
    EXPECT_FALSE(Enabled(ID_KANBUN_ERASE_KANA_RIGHT));
    caret.m_pAnchor = blocks[0];
    EXPECT_TRUE(Enabled(ID_KANBUN_ERASE_KANA_RIGHT));
    m_view.OnKanbunErase(ID_KANBUN_ERASE_KANA_RIGHT);
    for (CEditKan* block : blocks) {
        EXPECT_FALSE(StateOf(*block).right);
        EXPECT_TRUE(StateOf(*block).left);
    }
    EXPECT_EQ(before->GetParent(), m_paragraph);
    EXPECT_FALSE(caret.HasSelection());
    // One step: its undo fills every block again.
    m_view.OnEditUndo();
    for (CEditKan* block : blocks)
        EXPECT_TRUE(StateOf(*block).right);
}

TEST_F(KanbunCommands, UndoRestoresTheErasedPartsInOrder)
{
    CEditKan* block = Add(MakeBlock(true));
    block->LockParts(FALSE);
    block->SetOpenBracketText(CStringW(u"「『"), nullptr);
    block->LockParts(TRUE);
    CaretInKanji(block);
    m_view.OnKanbunErase(ID_KANBUN_ERASE_ALL);
    EXPECT_FALSE(block->IsTypeB());
    m_view.OnEditUndo();
    EXPECT_TRUE(block->IsTypeB());
    CStringW open;
    block->GetOpenBracketText(open);
    EXPECT_TRUE(open == CStringW(u"「『"));
    m_view.OnEditRedo();
    EXPECT_FALSE(block->IsTypeB());
    EXPECT_FALSE(StateOf(*block).open);
}

TEST_F(KanbunCommands, EraseIsDisabledOutsideBlocks)
{
    CEditChar* plain = AddChar(u'x');
    m_view.GetCaret().PutBefore(plain);
    EXPECT_FALSE(Enabled(ID_KANBUN_ERASE_ALL));
    m_view.GetCaret().Reset();
    EXPECT_FALSE(Enabled(ID_KANBUN_ERASE_ALL));
    // Nothing happens and no step is pushed.
    const int count = m_doc.GetUndoHistory().GetCount();
    m_view.GetCaret().PutBefore(plain);
    m_view.OnKanbunErase(ID_KANBUN_ERASE_ALL);
    EXPECT_EQ(m_doc.GetUndoHistory().GetCount(), count);
}
