// The kunten settings dialog and the command that runs it in its own loop.
#include "KanbunFixture.h"
#include "RepeatingCall.h"

#include "editor/CTovikDoc.h"
#include "editor/CTovikView.h"
#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CFontNameCombo.h"
#include "editor/ui/CKuntenSettingDlg.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoHistory.h"
#include "model/ProgramFlags.h"
#include "elements/Units.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>

namespace {

LOGFONTA Face(const char* name)
{
    LOGFONTA font{};
    font.lfHeight = -371;
    font.lfWeight = 400;
    font.lfCharSet = 128;
    std::strncpy(font.lfFaceName, name, sizeof font.lfFaceName - 1);
    return font;
}

CStringW PartText(const CEditNode* part)
{
    CStringW text;
    for (int i = 0; i + 1 < part->GetChildCount(); ++i)
        text += static_cast<const CEditChar*>(part->GetEditChild(i))->GetText();
    return text;
}

class KuntenDialog : public ::testing::Test {
protected:
    KuntenDialog()
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        vako::editor::RegisterEditorResources();
        SetVerticalWriting(TRUE);
    }
    ~KuntenDialog() override { SetVerticalWriting(FALSE); }
};

} // namespace

TEST_F(KuntenDialog, MarkListsFollowTheBlockAndItsType)
{
    CKuntenSettingDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    // An external-character "「" is the fourth item, a Mincho one the second.
    struct Case {
        const char* face;
        int item;
    };
    for (const Case& test : {Case{"@Korvane Gaiji", 3}, Case{"@ＭＳ 明朝", 1}}) {
        CEditKan* block = kanbun_test::MakeBlock(false, false);
        const LOGFONTA face = Face(test.face);
        block->SetOpenBracketText(CStringW(u"「"), &face);
        delete dialog.SetCharacter(block);
        EXPECT_EQ(dialog.GetMarkSelection(IDC_KUNTEN_OPEN_BRACKET), test.item) << test.face;
        EXPECT_EQ(dialog.GetMarkSelection(IDC_KUNTEN_RETURN_MARKS), 1);   // レ
        EXPECT_EQ(dialog.GetMarkSelection(IDC_KUNTEN_PUNCTUATION), 1);    // ○
        EXPECT_EQ(dialog.GetMarkSelection(IDC_KUNTEN_CLOSE_BRACKET), 1);  // 」
    }
    // Type B shows its own return marks and the hyphen.
    delete dialog.SetCharacter(kanbun_test::MakeBlock(true, false));
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dialog.IsControlShown(IDC_KUNTEN_RETURN_MARKS_B));
    EXPECT_TRUE(dialog.IsControlShown(IDC_KUNTEN_HYPHEN));
    EXPECT_FALSE(dialog.IsControlShown(IDC_KUNTEN_RETURN_MARKS));
    // The type-A lists' captions go with them.
    EXPECT_FALSE(dialog.IsControlShown(IDC_KUNTEN_PUNCTUATION_CAPTION));
    EXPECT_FALSE(dialog.IsControlShown(IDC_KUNTEN_CLOSE_BRACKET_CAPTION));
    EXPECT_EQ(dialog.GetMarkSelection(IDC_KUNTEN_RETURN_MARKS_B), 1);  // 二
    // Switching to type A brings back its lists, reselected.
    vako::ui::ClickDlgItem(dialog, IDC_KUNTEN_TYPE_A);
    EXPECT_FALSE(dialog.GetMiniEdit().GetBlock()->IsTypeB());
    EXPECT_TRUE(dialog.IsControlShown(IDC_KUNTEN_RETURN_MARKS));
    EXPECT_TRUE(dialog.IsControlShown(IDC_KUNTEN_PUNCTUATION));
    EXPECT_TRUE(dialog.IsControlShown(IDC_KUNTEN_CLOSE_BRACKET));
    EXPECT_FALSE(dialog.IsControlShown(IDC_KUNTEN_HYPHEN));
    EXPECT_TRUE(dialog.IsControlShown(IDC_KUNTEN_PUNCTUATION_CAPTION));
    EXPECT_TRUE(dialog.IsControlShown(IDC_KUNTEN_CLOSE_BRACKET_CAPTION));
    EXPECT_EQ(dialog.GetMarkSelection(IDC_KUNTEN_PUNCTUATION), 0);
}

TEST_F(KuntenDialog, MarkListsAreGlyphListsInTheFacesOfTheirItems)
{
    CKuntenSettingDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    for (UINT id : {IDC_KUNTEN_OPEN_BRACKET, IDC_KUNTEN_RETURN_MARKS, IDC_KUNTEN_PUNCTUATION, IDC_KUNTEN_CLOSE_BRACKET,
                    IDC_KUNTEN_RETURN_MARKS_B}) {
        auto* list = dynamic_cast<CFontNameCombo*>(dialog.GetDlgItem(id));
        ASSERT_NE(list, nullptr) << id;
        EXPECT_TRUE(list->IsOwnerDrawn());
        // Brackets in 20 points, the marks beside the kanji in 12.
        const bool bracket = id == IDC_KUNTEN_OPEN_BRACKET || id == IDC_KUNTEN_CLOSE_BRACKET;
        EXPECT_EQ(list->GetMinchoFace().lfHeight, bracket ? -27 : -16) << id;
        EXPECT_EQ(list->GetMinchoFace().lfEscapement, 2700);
        const std::vector<CKuntenSettingDlg::MarkItem>& items = CKuntenSettingDlg::MarkItems(id);
        ASSERT_EQ(list->GetCount(), int(items.size())) << id;
        for (int i = 0; i < list->GetCount(); ++i) {
            CStringW glyphs;
            std::string face;
            ASSERT_TRUE(list->GetItem(i, glyphs, face));
            EXPECT_TRUE(glyphs == CStringW(items[size_t(i)].glyphs.c_str())) << id << " " << i;
            EXPECT_EQ(face, items[size_t(i)].face) << id << " " << i;
            // The glyphs are drawn, not written as the item's text.
            CString text;
            list->GetLBText(i, text);
            EXPECT_STREQ(text, "") << id << " " << i;
        }
        EXPECT_EQ(list->GetItemHeight(0), CFontNameCombo::kItemHeight);
        EXPECT_EQ(list->GetItemHeight(-1), CFontNameCombo::kSelectionHeight);
    }
    // The external-character "「" is the fourth item of the opening brackets.
    auto* open = dynamic_cast<CFontNameCombo*>(dialog.GetDlgItem(IDC_KUNTEN_OPEN_BRACKET));
    EXPECT_EQ(open->FindItem(CStringW(u"「"), TRUE), 3);
}

TEST_F(KuntenDialog, HyphenHasItsOwnProportionalMinchoFont)
{
    CKuntenSettingDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    LOGFONTA font{};
    ASSERT_TRUE(dialog.GetHyphenFont().GetLogFont(&font));
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfCharSet, 128);
    EXPECT_EQ(font.lfOutPrecision, 3);
    EXPECT_EQ(font.lfClipPrecision, 2);
    EXPECT_EQ(font.lfQuality, 1);
    EXPECT_EQ(font.lfPitchAndFamily, 0x12);
    EXPECT_STREQ(font.lfFaceName, "ＭＳ Ｐ明朝");
}

TEST_F(KuntenDialog, ChosenMarksTakeTheirFaces)
{
    CKuntenSettingDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    CEditKan* block = kanbun_test::MakeBlock(false, false);
    const LOGFONTA kanjiFace = Face("@ＭＳ 明朝");
    block->GetKanji()->ChangeFormat()->m_logFont = kanjiFace;
    delete dialog.SetCharacter(block);
    // "レ" is always the external-character face's.
    dialog.ChooseMark(IDC_KUNTEN_RETURN_MARKS, 1);
    CStringW text;
    EXPECT_TRUE(block->GetReturnMarkText(text));
    EXPECT_TRUE(text == CStringW(u"レ"));
    // "上" follows the kanji's face.
    dialog.ChooseMark(IDC_KUNTEN_RETURN_MARKS, 6);
    EXPECT_FALSE(block->GetReturnMarkText(text));
    EXPECT_TRUE(text == CStringW(u"上"));
    // The caret goes to the changed part.
    EXPECT_EQ(dialog.GetMiniEdit().GetCaret().GetNode(), block->GetReturnMarkPart()->GetEditChild(0));
    // The empty item clears the part.
    dialog.ChooseMark(IDC_KUNTEN_CLOSE_BRACKET, 0);
    block->GetCloseBracketText(text);
    EXPECT_TRUE(text.IsEmpty());
}

// What was typed into a mark part goes when a list sets the part, and with
// it the part's line end; type B drops the punctuation and the closing
// bracket whole. The caret and the selection had stood there, and the
// editor's undo step named the typed character: undo and redo afterwards
// touch only nodes that are still there, and the set part stays as set.
TEST_F(KuntenDialog, SettingAPartForgetsWhatWasTypedIntoIt)
{
    struct Case {
        const char* what;
        CEditKunten* (CEditKan::*part)() const;
        std::function<void(CKuntenSettingDlg&)> set;
        const char16_t* left;  // the part's text afterwards; null: the part is gone
    };
    const auto choose = [](UINT list, int item) {
        return [list, item](CKuntenSettingDlg& dialog) { dialog.ChooseMark(list, item); };
    };
    const Case cases[] = {
        {"punctuation", &CEditKan::GetPunctuationPart, choose(IDC_KUNTEN_PUNCTUATION, 2), u"ヽ"},
        {"return marks", &CEditKan::GetReturnMarkPart, choose(IDC_KUNTEN_RETURN_MARKS, 6), u"上"},
        {"opening bracket", &CEditKan::GetOpenBracketPart, choose(IDC_KUNTEN_OPEN_BRACKET, 2), u"『"},
        {"closing bracket", &CEditKan::GetCloseBracketPart, choose(IDC_KUNTEN_CLOSE_BRACKET, 0), u""},
        {"type B", &CEditKan::GetPunctuationPart,
         [](CKuntenSettingDlg& dialog) { vako::ui::ClickDlgItem(dialog, IDC_KUNTEN_TYPE_B); }, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CKuntenSettingDlg dialog;
        ASSERT_TRUE(dialog.Create(nullptr));
        auto* block = new CEditKan;
        block->CreatePartsFromText(CStringW(u"漢"), FALSE, nullptr);
        delete dialog.SetCharacter(block);
        CMiniEditWnd& editor = dialog.GetMiniEdit();
        CEditNode* typedInto = (block->*test.part)();
        editor.GetCaret().PutBefore(typedInto->GetEditChild(0));
        editor.InsertPaletteChar(u'○', nullptr);
        ASSERT_EQ(typedInto->GetChildCount(), 2);
        editor.GetCaret().PutBefore(typedInto->GetEditChild(1));
        editor.GetCaret().m_pAnchor = typedInto->GetEditChild(0);

        test.set(dialog);
        for (CEditNode* node : {editor.GetCaret().GetNode(), editor.GetCaret().m_pAnchor}) {
            if (node) {
                EXPECT_TRUE(editor.GetRoot().IsAncestorOf(node));
            }
        }
        editor.Undo();
        editor.Redo();
        editor.Undo();
        if (test.left) {
            EXPECT_TRUE(PartText((block->*test.part)()) == CStringW(test.left));
        } else {
            EXPECT_TRUE(block->IsTypeB());
            EXPECT_EQ((block->*test.part)(), nullptr);
        }
        EXPECT_TRUE(editor.GetRoot().IsAncestorOf(editor.GetCaret().GetNode()));
    }
}

TEST_F(KuntenDialog, ButtonsSetThePendingActionAndThePaletteFollowsItsButton)
{
    CWnd owner;
    ASSERT_TRUE(owner.Create(nullptr, "owner", 0, RECT{0, 0, 10, 10}, nullptr, 0));
    CKuntenSettingDlg dialog;
    ASSERT_TRUE(dialog.Create(&owner));
    dialog.ShowWindow(SW_SHOW);
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(dialog.GetPalette().GetTabCtrl().GetGrid().GetTarget(), &dialog.GetMiniEdit());
    EXPECT_FALSE(dialog.GetPalette().IsWindowVisible());
    // Enter and Escape set the action; the dialog stays.
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dialog.GetPendingAction(), CKuntenSettingDlg::kActionClose);
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(dialog.GetPendingAction(), CKuntenSettingDlg::kActionCancel);
    vako::ui::ClickDlgItem(dialog, IDC_KUNTEN_NEXT);
    EXPECT_EQ(dialog.GetPendingAction(), CKuntenSettingDlg::kActionNext);
    EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
    // The palette button shows the palette below the size button.
    vako::ui::ClickDlgItem(dialog, IDC_KUNTEN_PALETTE);
    EXPECT_TRUE(dialog.m_bPaletteShown);
    dialog.SendMessage(CKuntenSettingDlg::kPlacePalette, 0, 0);
    vako::ui::ProcessPendingEvents();
    EXPECT_TRUE(dialog.GetPalette().IsWindowVisible());
    RECT button{};
    dialog.GetDlgItem(IDC_KUNTEN_FONT_SIZE)->GetWindowRect(&button);
    POINT palette{0, 0};
    dialog.GetPalette().ClientToScreen(&palette);
    EXPECT_EQ(palette.x, button.left);
    EXPECT_EQ(palette.y, button.bottom);
    // Closing the palette asks the dialog to hide it and uncheck its button.
    dialog.GetPalette().SendMessage(WM_COMMAND, IDCANCEL, 0);
    vako::ui::ProcessPendingEvents();
    EXPECT_FALSE(dialog.m_bPaletteShown);
    EXPECT_FALSE(dialog.GetPalette().IsWindowVisible());
    EXPECT_EQ(static_cast<CButton*>(dialog.GetDlgItem(IDC_KUNTEN_PALETTE))->GetCheck(), BST_UNCHECKED);
}

namespace {

// A view on a new vertical worksheet with two kanbun blocks, and a main
// window for the command to disable.
class KuntenCommand : public KuntenDialog {
protected:
    KuntenCommand() : m_app("kunten")
    {
        // A quit asked for by an earlier window of this test program.
        AfxClearQuitPending();
        EXPECT_TRUE(m_main.Create(nullptr, "main", 0, RECT{0, 0, 100, 100}, nullptr, 0));
        m_app.m_pMainWnd = &m_main;
        EXPECT_TRUE(m_doc.OnNewDocument());
        m_view.SetTovikDocument(&m_doc);
        m_view.ResetEditState();
        m_view.GetMapper().SetVertical(TRUE);
        CEditNode* paragraph = m_doc.GetPrint()->GetEditChild(0);
        while (paragraph && paragraph->GetChildCount() == 0)
            paragraph = paragraph->GetEditChild(0);
        CEditNode* end = paragraph->GetEditChild(paragraph->GetChildCount() - 1);
        for (CEditKan*& block : m_blocks) {
            block = kanbun_test::MakeBlock(false);
            edit_tree::InsertBefore(block, end, nullptr);
        }
        m_view.GetCaret().PutBefore(m_blocks[0]->GetKanji());
        m_doc.SetModifiedFlag(FALSE);
    }
    ~KuntenCommand() override
    {
        m_app.m_pMainWnd = nullptr;
        AfxClearQuitPending();
    }

    // Runs the command; each step runs once the dialog has taken the
    // previous step's action.
    void Run(std::deque<std::function<void(CKuntenSettingDlg&)>> steps)
    {
        CRepeatingCall driver([&] {
            CKuntenSettingDlg* dialog = m_view.GetKuntenDialog();
            if (!dialog || dialog->GetPendingAction() != CKuntenSettingDlg::kActionNone || steps.empty())
                return;
            m_mainDisabled = m_mainDisabled || !m_main.IsWindowEnabled();
            auto step = std::move(steps.front());
            steps.pop_front();
            step(*dialog);
        });
        m_view.OnKuntenDisplay();
    }
    static void TypeRightKana(CKuntenSettingDlg& dialog, char16_t unit)
    {
        CMiniEditWnd& editor = dialog.GetMiniEdit();
        CEditNode* part = editor.GetBlock()->GetRightKanaPart();
        editor.GetCaret().PutBefore(part->GetEditChild(part->GetChildCount() - 1));
        editor.InsertPaletteChar(unit, nullptr);
    }
    CEditKan* DocumentBlock(int index) const
    {
        CQVXMLNode* parent = m_blocks[1]->GetParent() ? m_blocks[1]->GetParent() : nullptr;
        int seen = 0;
        for (int i = 0; parent && i < parent->GetChildCount(); ++i) {
            if (parent->GetChildAt(i)->m_nKind == kKindEditKan && seen++ == index)
                return static_cast<CEditKan*>(parent->GetChildAt(i));
        }
        return nullptr;
    }

    vako::ui::CScriptedMessageBox m_boxes;
    CWinApp m_app;
    CWnd m_main;
    CTovikDoc m_doc;
    CTovikView m_view;
    CEditKan* m_blocks[2] = {};
    bool m_mainDisabled = false;
};

} // namespace

TEST_F(KuntenCommand, NextThenCancelKeepsTheFirstBlocksEdits)
{
    Run({[](CKuntenSettingDlg& dialog) {
             TypeRightKana(dialog, u'ヲ');
             vako::ui::ClickDlgItem(dialog, IDC_KUNTEN_NEXT);
         },
         [](CKuntenSettingDlg& dialog) {
             TypeRightKana(dialog, u'ニ');
             dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
         }});
    EXPECT_TRUE(m_mainDisabled);
    EXPECT_TRUE(m_main.IsWindowEnabled());
    EXPECT_EQ(m_view.GetKuntenDialog(), nullptr);
    ASSERT_NE(DocumentBlock(0), nullptr);
    EXPECT_TRUE(PartText(DocumentBlock(0)->GetRightKanaPart()) == CStringW(u"ヨヲ"));
    EXPECT_TRUE(DocumentBlock(0)->IsLocked());
    EXPECT_EQ(DocumentBlock(1), m_blocks[1]);
    EXPECT_TRUE(PartText(m_blocks[1]->GetRightKanaPart()) == CStringW(u"ヨ"));
    // One step for the one block applied; the document is modified.
    EXPECT_EQ(m_doc.GetUndoHistory().GetCount(), 1);
    EXPECT_TRUE(m_doc.IsModified());
    // Its undo brings the first block back.
    m_view.OnEditUndo();
    EXPECT_EQ(DocumentBlock(0), m_blocks[0]);
}

TEST_F(KuntenCommand, CloseAppliesTheBlockAndCancelAloneChangesNothing)
{
    Run({[](CKuntenSettingDlg& dialog) {
        TypeRightKana(dialog, u'ヲ');
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    }});
    EXPECT_TRUE(PartText(DocumentBlock(0)->GetRightKanaPart()) == CStringW(u"ヨヲ"));
    EXPECT_EQ(m_doc.GetUndoHistory().GetCount(), 1);
    EXPECT_TRUE(m_doc.IsModified());

    m_doc.SetModifiedFlag(FALSE);
    m_view.GetCaret().PutBefore(m_blocks[1]->GetKanji());
    Run({[](CKuntenSettingDlg& dialog) {
        TypeRightKana(dialog, u'ニ');
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    }});
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetUndoHistory().GetCount(), 1);
    EXPECT_TRUE(m_main.IsWindowEnabled());
}

TEST_F(KuntenCommand, AQuitRequestEndsTheDialogAsCancelAndStays)
{
    Run({[](CKuntenSettingDlg& dialog) {
        TypeRightKana(dialog, u'ヲ');
        AfxPostQuitMessage(0);
    }});
    EXPECT_TRUE(AfxIsQuitPending());
    EXPECT_TRUE(m_main.IsWindowEnabled());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(PartText(m_blocks[0]->GetRightKanaPart()) == CStringW(u"ヨ"));
    ForgetQuitRequest();
}

TEST_F(KuntenCommand, OffersItselfOnlyInVerticalWritingInsideAKuntenPart)
{
    CCmdUI cmdUI;
    m_view.GetCaret().PutBefore(m_blocks[0]->GetReturnMarkPart()->GetEditChild(0));
    m_view.OnUpdateKuntenDisplay(&cmdUI);
    EXPECT_TRUE(cmdUI.IsEnabled());
    m_view.GetMapper().SetVertical(FALSE);
    m_view.OnUpdateKuntenDisplay(&cmdUI);
    EXPECT_FALSE(cmdUI.IsEnabled());
    // Horizontal writing: the command does nothing.
    m_view.OnKuntenDisplay();
    EXPECT_EQ(m_doc.GetUndoHistory().GetCount(), 0);
}

TEST_F(KuntenDialog, FontSizeButtonResizesTheBlockAndTheEditor)
{
    CKuntenSettingDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    CEditKan* block = kanbun_test::MakeBlock(false, false);
    delete dialog.SetCharacter(block);
    CMiniEditWnd& editor = dialog.GetMiniEdit();
    editor.GetCaret().PutBefore(block->GetLeftKanaPart()->GetEditChild(0));
    vako::ui::CScriptedDialogs script;
    std::string shownLeft;
    script.QueueStep([&](CDialog& sizes) {
        CString text;
        sizes.GetDlgItemText(IDC_KUNTEN_LEFT_SIZE, text);
        shownLeft = text.str();
        auto* kanji = dynamic_cast<CComboBox*>(sizes.GetDlgItem(IDC_KUNTEN_KANJI_SIZE));
        ASSERT_NE(kanji, nullptr);
        vako::ui::SelectDlgItem(sizes, IDC_KUNTEN_KANJI_SIZE, kanji->FindStringExact(0, "20"));
        vako::ui::TypeDlgItemText(sizes, IDC_KUNTEN_LEFT_SIZE, "8");
        vako::ui::TypeDlgItemText(sizes, IDC_KUNTEN_RIGHT_SIZE, "7.5");
        vako::ui::ClickDlgItem(sizes, IDOK);
    });
    dialog.OnFontSize();
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0], UINT(IDD_KUNTEN_FONT_SIZE));
    EXPECT_FALSE(shownLeft.empty());
    EXPECT_EQ(block->GetKanji()->Format().m_logFont.lfHeight, -PointsToUnits(20, 0));
    EXPECT_EQ(block->GetLeftKanaPart()->GetEditChild(0)->Format().m_logFont.lfHeight, -PointTextToUnits("8"));
    EXPECT_EQ(block->GetRightKanaPart()->GetEditChild(0)->Format().m_logFont.lfHeight, -PointTextToUnits("7.5"));
    EXPECT_EQ(editor.GetMapper().GetZoom(), int(185500.0 / PointsToUnits(20, 0)));
}
