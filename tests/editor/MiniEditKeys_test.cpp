// Keys typed into the kunten dialog's mini editor: Enter and Escape close
// nothing, characters and control keys edit the block, the arrows are
// turned for vertical writing, a result string of the input method is one
// step.
#include "KanbunFixture.h"

#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CKuntenSettingDlg.h"
#include "model/ProgramFlags.h"
#include "platform/Imm.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/ui/InputMethod.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

class MiniEditKeys : public ::testing::Test {
protected:
    MiniEditKeys()
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        vako::editor::RegisterEditorResources();
        SetVerticalWriting(TRUE);
        EXPECT_TRUE(m_dialog.Create(nullptr));
        m_dialog.ShowWindow(SW_SHOW);
        m_block = kanbun_test::MakeBlock(false, false);
        delete m_dialog.SetCharacter(m_block);
        Editor().GetRoot().AppendChild(edit_tree::CreateTextLeaf(kKindEditKanCR));
        Editor().SetFocus();
        vako::ui::ProcessPendingEvents();
    }
    ~MiniEditKeys() override { SetVerticalWriting(FALSE); }

    CMiniEditWnd& Editor() { return m_dialog.GetMiniEdit(); }
    void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(Editor().GetWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(Editor().GetWidget(), &release);
        vako::ui::ProcessPendingEvents();
    }
    std::u16string RightKana()
    {
        std::u16string text;
        CEditNode* part = m_block->GetRightKanaPart();
        for (int i = 0; i + 1 < part->GetChildCount(); ++i)
            text += std::u16string(part->GetEditChild(i)->TextView());
        return text;
    }
    void CaretAtRightKanaEnd()
    {
        CEditNode* part = m_block->GetRightKanaPart();
        Editor().GetCaret().PutBefore(part->GetEditChild(part->GetChildCount() - 1));
    }

    CKuntenSettingDlg m_dialog;
    CEditKan* m_block = nullptr;
};

} // namespace

TEST_F(MiniEditKeys, EnterAndEscapeCloseNothing)
{
    CaretAtRightKanaEnd();
    Key(Qt::Key_Escape, QStringLiteral("\x1b"));
    Key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(m_dialog.GetPendingAction(), CKuntenSettingDlg::kActionNone);
    EXPECT_TRUE(m_dialog.IsWindowVisible());
}

TEST_F(MiniEditKeys, TypedCharactersAreStepsAndControlKeysUndoAndRedo)
{
    CaretAtRightKanaEnd();
    Key(Qt::Key_unknown, QString(QChar(0x30EA)));  // リ, two code page 932 bytes
    Key(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(RightKana(), u"ヨリa");
    EXPECT_EQ(Editor().GetUndoHistory().GetCount(), 2);
    Key(Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
    EXPECT_EQ(RightKana(), u"ヨリ");
    Key(Qt::Key_Y, QStringLiteral("\x19"), Qt::ControlModifier);
    EXPECT_EQ(RightKana(), u"ヨリa");
    Key(Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(RightKana(), u"ヨリ");
}

TEST_F(MiniEditKeys, ArrowsAreTurnedInVerticalWriting)
{
    Editor().GetCaret().PutBefore(m_block->GetRightKanaPart()->GetEditChild(0));
    CEditNode* first = Editor().GetCaret().GetNode();
    // Down: the next character.
    Key(Qt::Key_Down);
    EXPECT_NE(Editor().GetCaret().GetNode(), first);
    EXPECT_EQ(Editor().GetCaret().GetNode()->GetParent(), m_block->GetRightKanaPart());
    Key(Qt::Key_Up);
    EXPECT_EQ(Editor().GetCaret().GetNode(), first);
    // The caret never leaves the block for the editing area.
    for (int i = 0; i < 20; ++i) {
        Key(Qt::Key_Left);
        ASSERT_NE(Editor().GetCaret().GetNode(), nullptr);
        EXPECT_NE(Editor().GetCaret().GetNode()->GetParent(), &Editor().GetRoot());
    }
}

TEST_F(MiniEditKeys, ResultStringIsOneStep)
{
    CaretAtRightKanaEnd();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ヲニ"));
    QApplication::sendEvent(Editor().GetWidget(), &commit);
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(RightKana(), u"ヨヲニ");
    EXPECT_EQ(Editor().GetUndoHistory().GetCount(), 1);
}

// The composition stands in the kana part where the caret is, inside the
// part's frame, where the commit then puts the same characters; it is no
// step, and no composition window is drawn beside the block.
TEST_F(MiniEditKeys, CompositionStandsInTheKanaBoxWhereTheCommitGoes)
{
    CEditNode* part = m_block->GetRightKanaPart();
    Editor().GetCaret().PutBefore(part->GetEditChild(0));
    Editor().UpdateCaret(FALSE);
    const std::u16string before = RightKana();
    QInputMethodEvent preedit(QStringLiteral("かわ"), {{QInputMethodEvent::Cursor, 2, 1, QVariant()}});
    QApplication::sendEvent(Editor().GetWidget(), &preedit);
    vako::ui::ProcessPendingEvents();
    ASSERT_EQ(RightKana(), u"かわ" + before);
    EXPECT_EQ(Editor().GetUndoHistory().GetCount(), 0);
    EXPECT_FALSE(vako::ui::GetCompositionWindowRect(Editor().Handle(), nullptr));
    std::filesystem::create_directories(VAKO_TEST_PICTURE_DIR);
    const QImage picture = Editor().GetWidget()->grab().toImage();
    picture.save(QString::fromStdString(std::string(VAKO_TEST_PICTURE_DIR) + "/composition-kunten-editor.png"));
    const RECT composed[2] = {Editor().ClientBoxOf(*part->GetEditChild(0)), Editor().ClientBoxOf(*part->GetEditChild(1))};
    const auto& frames = Editor().GetPartFrames();
    const auto framed = [&frames](const RECT& box) {
        return std::any_of(frames.begin(), frames.end(), [&box](const RECT& frame) {
            return box.left >= frame.left && box.right <= frame.right && box.top >= frame.top && box.bottom <= frame.bottom;
        });
    };
    for (const RECT& box : composed)
        EXPECT_TRUE(framed(box)) << "a composed character stands outside every part's frame";

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("かわ"));
    QApplication::sendEvent(Editor().GetWidget(), &commit);
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(RightKana(), u"かわ" + before);
    EXPECT_EQ(Editor().GetUndoHistory().GetCount(), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(CRect(Editor().ClientBoxOf(*part->GetEditChild(i))), CRect(composed[i])) << "character " << i;
}

// The input method places the caret rectangle (where it opens its
// candidate list) in the dialog's window at the kana column where the next
// kana goes: beside the column's right edge, a kana's width past it at
// most, at the cell's top, as the view's stands beside its column, before
// a composition and while one stands (the block is magnified: its kana are
// far larger than the candidate list's characters).
TEST_F(MiniEditKeys, InputMethodRectangleStandsBesideTheKanaColumn)
{
    CEditNode* part = m_block->GetRightKanaPart();
    Editor().GetCaret().PutBefore(part->GetEditChild(0));
    Editor().UpdateCaret(FALSE);
    vako::ui::ProcessPendingEvents();
    QWidget* widget = Editor().GetWidget();
    // At the screen's left edge: the list has room right of the column.
    widget->window()->move(0, 0);
    vako::ui::ProcessPendingEvents();
    const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
    const auto placed = [widget, origin](const char* when) {
        const QRect own = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QRect given = QGuiApplication::inputMethod()->cursorRectangle().toRect();
        EXPECT_EQ(given, own.translated(origin)) << when;
        return given;
    };
    const auto beside = [&](const QRect& given, const char* when) {
        const RECT cell = Editor().ClientBoxOf(*part->GetEditChild(0));
        EXPECT_GE(given.left(), origin.x() + cell.right) << when;
        EXPECT_LE(given.left(), origin.x() + cell.right + (cell.right - cell.left)) << when;
        EXPECT_EQ(given.top(), origin.y() + cell.top) << when;
    };
    beside(placed("before a composition"), "before a composition");
    QInputMethodEvent preedit(QStringLiteral("かわ"), {{QInputMethodEvent::Cursor, 2, 1, QVariant()}});
    QApplication::sendEvent(widget, &preedit);
    vako::ui::ProcessPendingEvents();
    beside(placed("while composing"), "while composing");
}
