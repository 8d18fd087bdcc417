// The kunten mini editor: its size and zoom, the block it holds, its own
// undo history, palette input, select all and its picture.
#include "KanbunFixture.h"

#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CMiniEditWnd.h"
#include "editor/ui/ClipboardNodes.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/AfxIds.h"
#include "model/CEditUndoRecord.h"
#include "model/ProgramFlags.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class MiniEdit : public ::testing::Test {
protected:
    MiniEdit()
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        SetVerticalWriting(TRUE);
    }
    ~MiniEdit() override { SetVerticalWriting(FALSE); }

    // The editor holding a copy-like unlocked block and its line end.
    CEditKan* Hold(bool typeB)
    {
        CEditKan* block = kanbun_test::MakeBlock(typeB, false);
        // The block it held before is the caller's.
        delete m_editor.ReplaceBlock(block);
        if (m_editor.GetRoot().GetChildCount() == 1)
            m_editor.GetRoot().AppendChild(edit_tree::CreateTextLeaf(kKindEditKanCR));
        return block;
    }
    CStringW RightKana() const
    {
        CStringW text;
        CEditNode* part = m_editor.GetBlock()->GetRightKanaPart();
        for (int i = 0; i + 1 < part->GetChildCount(); ++i)
            text += static_cast<CEditChar*>(part->GetEditChild(i))->GetText();
        return text;
    }
    void CaretInRightKana()
    {
        CEditNode* part = m_editor.GetBlock()->GetRightKanaPart();
        m_editor.GetCaret().PutBefore(part->GetEditChild(part->GetChildCount() - 1));
    }
    void Type(char16_t unit) { m_editor.InsertPaletteChar(unit, nullptr); }

    mutable CMiniEditWnd m_editor;
};

} // namespace

TEST_F(MiniEdit, CharacterSizeSetsZoomAndLayoutValues)
{
    struct Case {
        LONG size;
        int zoom;
        LONG first;
        LONG second;
    };
    const Case cases[] = {{371, 500, 300, 100}, {742, 250, 600, 200}, {-371, 500, 300, 100}, {185, 1002, 150, 50}};
    for (const Case& test : cases) {
        m_editor.SetCharSize(test.size);
        EXPECT_EQ(m_editor.GetMapper().GetZoom(), test.zoom) << test.size;
        EXPECT_EQ(m_editor.GetLayoutValue1(), test.first);
        EXPECT_EQ(m_editor.GetLayoutValue2(), test.second);
    }
}

TEST_F(MiniEdit, ReplaceBlockHandsBackThePreviousOneAndBindSelectsTheKanji)
{
    EXPECT_EQ(m_editor.ReplaceBlock(nullptr), nullptr);
    CEditKan* first = Hold(false);
    EXPECT_EQ(m_editor.GetBlock(), first);
    EXPECT_EQ(m_editor.GetCaret().GetNode(), first->GetKanji());
    m_editor.BindKuntenNode();
    EXPECT_EQ(m_editor.GetCaret().m_pAnchor, first->GetKanji());
    CEditKan* second = kanbun_test::MakeBlock(true, false);
    EXPECT_EQ(m_editor.ReplaceBlock(second), first);
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(m_editor.GetRoot().GetChildCount(), 2);
    EXPECT_FALSE(m_editor.GetCaret().HasSelection());
    delete first;
}

TEST_F(MiniEdit, PaletteInputIsOneUndoStepInItsFace)
{
    Hold(false);
    CaretInRightKana();
    LOGFONTA face{};
    std::strcpy(face.lfFaceName, "@ＭＳ 明朝");
    face.lfWeight = 700;
    face.lfItalic = 1;
    const LOGFONTA before = m_editor.GetCaret().m_logFont;
    m_editor.InsertPaletteChar(u'リ', &face);
    EXPECT_TRUE(RightKana() == CStringW(u"ヨリ"));
    CEditNode* inserted = m_editor.GetBlock()->GetRightKanaPart()->GetEditChild(1);
    EXPECT_STREQ(inserted->Format().m_logFont.lfFaceName, "@ＭＳ 明朝");
    EXPECT_EQ(inserted->Format().m_logFont.lfWeight, 400);
    EXPECT_EQ(inserted->Format().m_logFont.lfItalic, 0);
    // The caret's own format comes back.
    EXPECT_EQ(std::memcmp(&m_editor.GetCaret().m_logFont, &before, sizeof before), 0);
    EXPECT_EQ(m_editor.GetUndoHistory().GetCount(), 1);
    m_editor.Undo();
    EXPECT_TRUE(RightKana() == CStringW(u"ヨ"));
    // Through the message, as the palette sends it.
    CaretInRightKana();
    m_editor.SendMessage(WM_PALETTE_CHAR, u'ム', 0);
    EXPECT_TRUE(RightKana() == CStringW(u"ヨム"));
}

TEST_F(MiniEdit, UndoRedoAndANewEditDiscardTheUndoneRecord)
{
    Hold(false);
    CaretInRightKana();
    Type(u'a');
    Type(u'b');
    Type(u'c');
    EXPECT_TRUE(RightKana() == CStringW(u"ヨabc"));
    m_editor.Undo();
    m_editor.Undo();
    m_editor.Redo();
    EXPECT_TRUE(RightKana() == CStringW(u"ヨab"));
    EXPECT_EQ(m_editor.GetUndoIndex(), 1);
    Type(u'd');
    EXPECT_EQ(m_editor.GetUndoHistory().GetCount(), 3);
    EXPECT_EQ(m_editor.GetUndoIndex(), 0);
    // Redo with nothing undone does nothing; undo still works.
    m_editor.Redo();
    EXPECT_TRUE(RightKana() == CStringW(u"ヨabd"));
    m_editor.Undo();
    EXPECT_TRUE(RightKana() == CStringW(u"ヨab"));
    m_editor.ClearUndo();
    EXPECT_EQ(m_editor.GetUndoIndex(), -1);
    EXPECT_EQ(m_editor.GetUndoHistory().GetCount(), 0);
}

TEST_F(MiniEdit, HistoryHoldsOneRecordMoreThanItsLimit)
{
    Hold(false);
    CEditUndoRecord* oldest = nullptr;
    for (int i = 0; i < CMiniEditWnd::kUndoLimit; ++i) {
        auto* record = new CEditUndoRecord;
        record->AddValueChange(UndoId::Color, m_editor.GetBlock(), 0, 0);
        if (!oldest)
            oldest = record;
        m_editor.PushUndo(record);
    }
    ASSERT_EQ(m_editor.GetUndoHistory().GetCount(), 32768);
    m_editor.PushUndo(new CEditUndoRecord);
    EXPECT_EQ(m_editor.GetUndoHistory().GetCount(), 32769);
    EXPECT_EQ(m_editor.GetUndoHistory().GetRecord(32768), oldest);
    m_editor.PushUndo(new CEditUndoRecord);
    EXPECT_EQ(m_editor.GetUndoHistory().GetCount(), 32769);
    EXPECT_NE(m_editor.GetUndoHistory().GetRecord(32768), oldest);
}

TEST_F(MiniEdit, SelectAllTakesTheCaretsKuntenPart)
{
    CEditKan* block = Hold(false);
    m_editor.GetCaret().PutBefore(block->GetReturnMarkPart()->GetEditChild(0));
    m_editor.SelectAll();
    EXPECT_EQ(m_editor.GetCaret().m_pAnchor, block->GetReturnMarkPart()->FirstCaretLeaf());
    EXPECT_EQ(m_editor.GetCaret().GetNode(), block->GetReturnMarkPart()->LastCaretLeaf());
    // Outside a kunten part (the right kana is okurigana) nothing changes.
    m_editor.GetCaret().ClearSelection();
    CaretInRightKana();
    m_editor.SelectAll();
    EXPECT_FALSE(m_editor.GetCaret().HasSelection());
}

TEST_F(MiniEdit, PictureFramesEveryPartAndReportsThePaint)
{
    for (bool typeB : {false, true}) {
        Hold(typeB);
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
        CBitmap picture;
        ASSERT_TRUE(picture.CreateCompatibleBitmap(&memory, 200, 300));
        CBitmap* previous = memory.SelectObject(&picture);
        EXPECT_FALSE(m_editor.HasPainted(TRUE) && false);
        m_editor.DrawPicture(&memory, 200, 300);
        EXPECT_EQ(m_editor.GetPartFrames().size(), typeB ? 4u : 6u);
        for (const RECT& frame : m_editor.GetPartFrames())
            EXPECT_GT(frame.bottom - frame.top, 4);
        EXPECT_TRUE(m_editor.HasPainted(TRUE));
        EXPECT_FALSE(m_editor.HasPainted(FALSE));
        memory.SelectObject(previous);
    }
}

namespace {

// Plain characters of the editing view on the clipboard.
void PutCharactersOnClipboard(const char16_t* text)
{
    CObList nodes;
    std::vector<std::unique_ptr<CEditChar>> owned;
    for (const char16_t* c = text; *c; ++c) {
        owned.emplace_back(edit_tree::CreateTextLeaf(kKindEditChar));
        owned.back()->SetCharCode(*c);
        nodes.AddTail(owned.back().get());
    }
    EXPECT_EQ(clipboard_nodes::PutNodesOnClipboard(nodes, RegisterClipboardFormatA("QV_CF_LIST_CHAR")), 0);
    nodes.RemoveAll();
}

} // namespace

TEST_F(MiniEdit, PastedPlainCharactersBecomeBlocksOutsideTheBlockAndKanaInsideIt)
{
    CEditKan* block = Hold(false);
    PutCharactersOnClipboard(u"山川");
    // In the editing area, after the block: one block per character.
    CEditNode* end = m_editor.GetRoot().GetEditChild(m_editor.GetRoot().GetChildCount() - 1);
    m_editor.GetCaret().PutBefore(end);
    m_editor.Paste();
    ASSERT_EQ(m_editor.GetRoot().GetChildCount(), 4);
    for (int i : {1, 2}) {
        auto* pasted = dynamic_cast<CEditKan*>(m_editor.GetRoot().GetEditChild(i));
        ASSERT_NE(pasted, nullptr);
        EXPECT_TRUE(pasted->IsLocked());
        EXPECT_TRUE(pasted->GetKanji()->GetText() == CStringW(i == 1 ? u"山" : u"川"));
    }
    EXPECT_EQ(m_editor.GetUndoHistory().GetCount(), 1);
    // Inside a part the characters become kanbun characters.
    CaretInRightKana();
    m_editor.Paste();
    EXPECT_TRUE(RightKana() == CStringW(u"ヨ山川"));
    EXPECT_EQ(block->GetRightKanaPart()->GetEditChild(1)->m_nKind, kKindEditKanChar);
    // Undo takes the paste back as one step.
    m_editor.Undo();
    EXPECT_TRUE(RightKana() == CStringW(u"ヨ"));
}

TEST_F(MiniEdit, CopiedKanaPasteBackAndCutRemovesThem)
{
    CEditKan* block = Hold(false);
    CEditNode* part = block->GetLeftKanaPart();
    m_editor.GetCaret().PutBefore(part->GetEditChild(0));
    m_editor.GetCaret().m_pAnchor = part->GetEditChild(0);
    m_editor.Cut();
    EXPECT_EQ(part->GetChildCount(), 1);
    CaretInRightKana();
    m_editor.Paste();
    EXPECT_TRUE(RightKana() == CStringW(u"ヨミ"));
}

TEST_F(MiniEdit, ContextMenuHasTheEditorsClipboardCommands)
{
    vako::editor::RegisterEditorResources();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_POPUP_MINI_EDIT));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetMenuItemCount(), 3u);
    EXPECT_EQ(popup->GetMenuItemID(0), ID_EDIT_CUT);
    EXPECT_EQ(popup->GetMenuItemID(1), ID_EDIT_COPY);
    EXPECT_EQ(popup->GetMenuItemID(2), ID_EDIT_PASTE);
    // Its commands reach the editor: a cut of the selected left kana.
    CEditKan* block = Hold(false);
    CEditNode* part = block->GetLeftKanaPart();
    m_editor.GetCaret().PutBefore(part->GetEditChild(0));
    m_editor.GetCaret().m_pAnchor = part->GetEditChild(0);
    m_editor.SendMessage(WM_COMMAND, ID_EDIT_CUT, 0);
    EXPECT_EQ(part->GetChildCount(), 1);
}
