// The kunten mini editor's mouse, cursor and input method: a rubber band
// selects within one container, a click places the caret, a double click
// selects a character; the vertical I-beam; the input method's open state
// kept for text and formulas apart and its composition font; the block
// shown whole inside the editor.
#include "KanbunFixture.h"
#include "MouseDrag.h"

#include "editor/resources/EditorResources.h"
#include "editor/ui/CKuntenSettingDlg.h"
#include "editor/resources/ResourceIds.h"
#include "model/CFontDefaults.h"
#include "model/ProgramFlags.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"
#include "platform/Imm.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/WinUser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <cstring>
#include <memory>

namespace {

// An input method that keeps what the editor gives it.
class CRecordingInputMethod : public CInputMethodBackend {
public:
    HIMC GetContext(HWND) override { return reinterpret_cast<HIMC>(0x300); }
    BOOL ReleaseContext(HWND, HIMC) override { return TRUE; }
    BOOL GetOpenStatus(HIMC) override { return open; }
    BOOL SetOpenStatus(HIMC, BOOL state) override
    {
        open = state;
        return TRUE;
    }
    BOOL SetCompositionWindow(HIMC, const COMPOSITIONFORM& form) override
    {
        position = form.ptCurrentPos;
        return TRUE;
    }
    BOOL SetCompositionFont(HIMC, const LOGFONTA& set) override
    {
        font = set;
        ++fontsSet;
        return TRUE;
    }
    HKL GetKeyboardLayout(DWORD) override { return reinterpret_cast<HKL>(0x0411); }
    DWORD GetProperty(HKL, DWORD) override { return 0; }

    BOOL open = FALSE;
    POINT position{-1, -1};
    LOGFONTA font{};
    int fontsSet = 0;
};

class MiniEditMouse : public ::testing::Test {
protected:
    MiniEditMouse()
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        vako::editor::RegisterEditorResources();
        vako::editor::RegisterPictures();
        SetVerticalWriting(TRUE);
        EXPECT_TRUE(m_dialog.Create(nullptr));
        m_dialog.ShowWindow(SW_SHOW);
        m_block = kanbun_test::MakeBlock(false, false);
        // Two kana on the right: ヨ and ム.
        kanbun_test::AppendText(m_block->GetRightKanaPart(), u"ム");
        // Characters with text, as typed ones are.
        for (int i = 0; i < 2; ++i) {
            auto* kana = static_cast<CEditChar*>(RightKana(i));
            kana->SetText(CStringW(kana->GetText()));
        }
        m_block->ApplyKanjiSize(nullptr);
        delete m_dialog.SetCharacter(m_block);
        Editor().GetRoot().AppendChild(edit_tree::CreateTextLeaf(kKindEditKanCR));
        Editor().SetFocus();
        vako::ui::ProcessPendingEvents();
        Editor().Layout();
    }
    ~MiniEditMouse() override
    {
        SetInputMethodBackend(nullptr);
        SetVerticalWriting(FALSE);
    }

    CMiniEditWnd& Editor() { return m_dialog.GetMiniEdit(); }
    QWidget* Widget() { return Editor().GetWidget(); }
    CEditNode* RightKana(int index) { return m_block->GetRightKanaPart()->GetEditChild(index); }
    // Plain characters put into the editing area after the block.
    std::vector<CEditNode*> PlainCharacters(const char16_t* text, DWORD kind = kKindEditChar)
    {
        std::vector<CEditNode*> leaves;
        CEditNode* end = Editor().GetRoot().GetEditChild(Editor().GetRoot().GetChildCount() - 1);
        for (const char16_t* c = text; *c; ++c) {
            CEditChar* leaf = edit_tree::CreateTextLeaf(kind);
            leaf->SetText(CStringW(std::u16string(1, *c).c_str()));
            edit_tree::InsertBefore(leaf, end, nullptr);
            leaves.push_back(leaf);
        }
        Editor().GetRoot().SetDirtyAll(TRUE);
        Editor().Layout();
        return leaves;
    }
    // A point in the first or second half of a node along its vertical
    // line.
    QPoint On(const CEditNode* node, bool secondHalf)
    {
        const RECT box = Editor().ClientBoxOf(*node);
        const int quarter = std::max<int>((box.bottom - box.top) / 4, 1);
        return QPoint((box.left + box.right) / 2, secondHalf ? box.bottom - quarter : box.top + quarter);
    }
    QMouseEvent* Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        return mouse_drag::MouseEvent(Widget(), type, at, button, buttons);
    }
    void Drag(QPoint from, QPoint to) { mouse_drag::Drag(Widget(), from, to); }
    // A click as the display delivers it: to the top-level window, which
    // hands it to the widget under the pointer.
    void ClickThroughWindow(QPoint at)
    {
        QWindow* window = Widget()->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPointF local = QPointF(Widget()->mapTo(Widget()->window(), at));
        const QPointF global = QPointF(Widget()->mapToGlobal(at));
        QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &press);
        vako::ui::ProcessPendingEvents();
    }
    void DoubleClick(QPoint at)
    {
        Drag(at, at);
        std::unique_ptr<QMouseEvent> twice(Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton));
        QApplication::sendEvent(Widget(), twice.get());
        vako::ui::ProcessPendingEvents();
    }
    // The single selected node, or null.
    CEditNode* Selected()
    {
        int start = 0, end = 0;
        if (!Editor().GetCaret().GetSelectionRange(start, end) || start != end)
            return nullptr;
        return Editor().GetCaret().GetSelectionParent()->GetEditChild(start);
    }

    CKuntenSettingDlg m_dialog;
    CEditKan* m_block = nullptr;
};

} // namespace

TEST_F(MiniEditMouse, BandSelectsInOneContainerAndAClickPlacesTheCaret)
{
    CEditCaret& caret = Editor().GetCaret();
    // Over both kana: from the first half of ヨ to the second of ム.
    Drag(On(RightKana(0), false), On(RightKana(1), true));
    int start = 0, end = 0;
    ASSERT_TRUE(caret.GetSelectionRange(start, end));
    EXPECT_EQ(caret.GetSelectionParent(), m_block->GetRightKanaPart());
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
    // Within one character: that character.
    Drag(On(RightKana(1), false), On(RightKana(1), false) + QPoint(1, 0));
    EXPECT_EQ(Selected(), RightKana(1));
    // From a kana into the kanji: two containers, no selection.
    Drag(On(RightKana(0), false), On(m_block->GetKanjiPart()->GetEditChild(0), false));
    EXPECT_FALSE(caret.HasSelection());
    // A click in the second half of ヨ puts the caret before ム, in the first
    // half before ヨ.
    Drag(On(RightKana(0), true), On(RightKana(0), true));
    EXPECT_FALSE(caret.HasSelection());
    EXPECT_EQ(caret.GetNode(), RightKana(1));
    EXPECT_EQ(Editor().GetCaretSide(), 1);
    Drag(On(RightKana(0), false), On(RightKana(0), false));
    EXPECT_EQ(caret.GetNode(), RightKana(0));
    EXPECT_EQ(Editor().GetCaretSide(), 0);
    // No edit was recorded.
    EXPECT_EQ(Editor().GetUndoIndex(), -1);
}

TEST_F(MiniEditMouse, ClickBesideAKanaInItsPartPlacesTheCaretAtThatKana)
{
    // The kana part is as tall as the kanji, wider across than its column:
    // a click beside a kana, within the part, finds that kana.
    const RECT part = Editor().ClientBoxOf(*m_block->GetRightKanaPart());
    const RECT column = Editor().ClientBoxOf(*RightKana(1));
    ASSERT_GT(part.right, column.right + 2);
    const int beside = (column.right + part.right) / 2;
    struct Case {
        const char* name;
        int index;
        bool secondHalf;
        CEditNode* caret;
        int side;
    } cases[] = {
        {"beside ム, first half", 1, false, RightKana(1), 0},
        {"beside ヨ, second half", 0, true, RightKana(1), 1},
        {"beside ヨ, first half", 0, false, RightKana(0), 0},
    };
    for (const Case& test : cases) {
        ClickThroughWindow(QPoint(beside, On(RightKana(test.index), test.secondHalf).y()));
        EXPECT_FALSE(Editor().GetCaret().HasSelection()) << test.name;
        EXPECT_EQ(Editor().GetCaret().GetNode(), test.caret) << test.name;
        EXPECT_EQ(Editor().GetCaretSide(), test.side) << test.name;
    }
    // The keys then go into the kana part.
    Editor().OnChar('a', 1, 0);
    EXPECT_EQ(m_block->GetRightKanaPart()->GetChildCount(), 4);
}

TEST_F(MiniEditMouse, DoubleClickSelectsAPlainCharacterOnly)
{
    // A kanbun character is no plain character.
    DoubleClick(On(RightKana(0), false));
    EXPECT_FALSE(Editor().GetCaret().HasSelection());
    // Plain characters alone in the editing area.
    delete m_dialog.SetCharacter(nullptr);
    m_block = nullptr;
    const std::vector<CEditNode*> plain = PlainCharacters(u"ab");
    struct Case {
        const char* name;
        CEditNode* node;
        bool secondHalf;
        CEditNode* selected;
    } cases[] = {
        {"a, first half", plain[0], false, plain[0]},
        {"a, second half", plain[0], true, plain[0]},
        {"b, first half", plain[1], false, plain[1]},
    };
    for (const Case& test : cases) {
        DoubleClick(On(test.node, test.secondHalf));
        EXPECT_EQ(Selected(), test.selected) << test.name;
    }
}

TEST_F(MiniEditMouse, PointerShowsTheTextCursorOfTheWritingDirection)
{
    struct Case {
        BOOL vertical;
        UINT hitTest;
        int shape;
    } cases[] = {
        {TRUE, HTCLIENT, int(IDC_VERTICAL_TEXT)},
        {FALSE, HTCLIENT, IDC_IBEAM},
        {TRUE, HTNOWHERE, IDC_ARROW},
    };
    for (const Case& test : cases) {
        Editor().GetMapper().SetVertical(test.vertical);
        Editor().OnSetCursor(&Editor(), test.hitTest, 0);
        EXPECT_EQ(vako::ui::WindowCursorShape(&Editor()), test.shape) << test.vertical << " " << test.hitTest;
    }
    Editor().GetMapper().SetVertical(TRUE);
}

TEST_F(MiniEditMouse, InputMethodOpensAndKeepsTheStatesOfTextAndFormulasApart)
{
    CRecordingInputMethod ime;
    SetInputMethodBackend(&ime);
    // A new editor opens the input method.
    CMiniEditWnd second;
    ASSERT_TRUE(second.Create(RECT{0, 0, 50, 50}, &m_dialog, 2));
    EXPECT_TRUE(ime.open);
    EXPECT_TRUE(Editor().GetTextImeOpen());
    EXPECT_FALSE(Editor().GetFormulaImeOpen());

    CEditNode* formula = PlainCharacters(u"x", kKindEditMathChar)[0];
    struct Case {
        CEditNode* caret;
        BOOL open;
        BOOL text;
        BOOL formula;
    } cases[] = {
        {RightKana(0), FALSE, FALSE, FALSE},
        {formula, TRUE, FALSE, TRUE},
        {RightKana(0), TRUE, TRUE, TRUE},
        {formula, FALSE, TRUE, FALSE},
    };
    Editor().SetFocus();
    vako::ui::ProcessPendingEvents();
    for (const Case& test : cases) {
        Editor().GetCaret().PutBefore(test.caret);
        Editor().UpdateCaret(FALSE);
        ime.open = test.open;
        ime.position = POINT{-1, -1};
        Editor().OnImeNotify(IMN_SETOPENSTATUS, 0);
        EXPECT_EQ(Editor().GetTextImeOpen(), test.text);
        EXPECT_EQ(Editor().GetFormulaImeOpen(), test.formula);
        // The composition window went to the caret: the top of its
        // column's right edge.
        const RECT box = Editor().ClientBoxOf(*test.caret);
        EXPECT_EQ(ime.position.x, box.right);
        EXPECT_EQ(ime.position.y, box.top);
    }
}

TEST_F(MiniEditMouse, CompositionFontIsTheCaretsTurnedWithTheExternalFaceReplaced)
{
    CRecordingInputMethod ime;
    SetInputMethodBackend(&ime);
    Editor().SetFocus();
    vako::ui::ProcessPendingEvents();
    const LOGFONTA vertical = GetDefaultTextFont(TRUE);
    struct Case {
        const char* caretFace;
        const char* shownFace;
    } cases[] = {
        {"@Korvane Gaiji", vertical.lfFaceName},
        {"Times New Roman", "Times New Roman"},
    };
    for (const Case& test : cases) {
        LOGFONTA font = vertical;
        font.lfHeight = -371;
        font.lfWeight = 700;
        std::strcpy(font.lfFaceName, test.caretFace);
        Editor().GetCaret().m_logFont = font;
        Editor().UpdateImeWindow();
        EXPECT_STREQ(ime.font.lfFaceName, test.shownFace);
        EXPECT_EQ(ime.font.lfEscapement, 2700);
        EXPECT_EQ(ime.font.lfOrientation, 2700);
        EXPECT_EQ(ime.font.lfWeight, 700);
        // 10.5 points at the editor's 500 %: five times 14 pixels.
        EXPECT_NEAR(-ime.font.lfHeight, 70, 1);
    }
}

TEST_F(MiniEditMouse, BlockOfEitherTypeLiesWholeInsideTheEditor)
{
    for (bool typeB : {false, true}) {
        CEditKan* block = kanbun_test::MakeBlock(typeB, false);
        block->ApplyKanjiSize(nullptr);
        delete m_dialog.SetCharacter(block);
        m_block = block;
        RECT client{};
        Editor().GetClientRect(&client);
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
        CBitmap picture;
        ASSERT_TRUE(picture.CreateCompatibleBitmap(&memory, client.right, client.bottom));
        CBitmap* previous = memory.SelectObject(&picture);
        Editor().DrawPicture(&memory, client.right, client.bottom);
        memory.SelectObject(previous);
        ASSERT_FALSE(Editor().GetPartFrames().empty());
        for (const RECT& frame : Editor().GetPartFrames()) {
            // Clear of the sunken edge of two pixels.
            EXPECT_GE(frame.left, 2) << typeB;
            EXPECT_GE(frame.top, 2) << typeB;
            EXPECT_LE(frame.right, client.right - 2) << typeB;
            EXPECT_LE(frame.bottom, client.bottom - 2) << typeB;
        }
    }
}

// Where the next kana goes, the caret blinks across the top of that kana's
// cell (not a cell's width to its left, over the kanji), and the input
// method's caret rectangle stands at the cell's top beside its column, on
// the side of the text before it, as the view's does.
TEST_F(MiniEditMouse, CaretStandsAtTheCellTheNextKanaTakes)
{
    const RECT part = Editor().ClientBoxOf(*m_block->GetRightKanaPart());
    const int beside = (Editor().ClientBoxOf(*RightKana(1)).right + part.right) / 2;
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        ClickThroughWindow(QPoint(beside, On(RightKana(index), false).y()));
        ASSERT_EQ(Editor().GetCaret().GetNode(), RightKana(index));
        const RECT cell = Editor().ClientBoxOf(*RightKana(index));
        const CPoint caret = CWnd::GetCaretPos();
        EXPECT_EQ(caret.x, cell.left);
        EXPECT_EQ(caret.y, cell.top);
        const QRect cursor = Widget()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_EQ(cursor.top(), cell.top);
        EXPECT_GE(cursor.left(), cell.right);
    }
}
