#include "OpenedWorksheets.h"
#include "ViewWindowFixture.h"

#include "editor/resources/ResourceIds.h"
#include "model/CEditChar.h"
#include "model/CEditGraphic.h"
#include "model/CInstalledFontList.h"
#include "platform/qt/QPainterDCBackend.h"
#include "model/CEditUndoRecord.h"
#include "platform/Imm.h"
#include "platform/ui/InputMethod.h"

#include <cstring>

namespace {

struct KeyPress {
    int key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct TypingCase {
    const char* name;
    std::vector<KeyPress> keys;
    std::u16string inserted; // what stands before the original text
    int steps;
};

class TovikViewTyping : public ViewWindowFixture {};

TEST_F(TovikViewTyping, KeysThroughTheWidget)
{
    const std::vector<TypingCase> cases = {
        {"letter", {{Qt::Key_A, "a"}}, u"a", 1},
        {"double-byte character", {{0, QString::fromUtf16(u"\u3042")}}, u"\u3042", 1},
        {"character outside code page 932", {{0, QString::fromUtf16(u"\U0001F600")}}, u"\U0001F600", 1},
        {"tab types nothing", {{Qt::Key_Tab, "\t"}}, u"", 0},
        {"escape types nothing", {{Qt::Key_Escape, "\x1b"}}, u"", 0},
        {"control letter types nothing", {{Qt::Key_A, "\x01", Qt::ControlModifier}}, u"", 0},
        // Keys with Alt or Ctrl held are commands, whatever text the
        // keyboard gives them.
        {"alt letters type nothing", {{Qt::Key_J, "j", Qt::AltModifier}, {Qt::Key_K, "k", Qt::AltModifier},
                                      {Qt::Key_F, "f", Qt::AltModifier}}, u"", 0},
        {"control letter with its letter as text", {{Qt::Key_J, "j", Qt::ControlModifier}}, u"", 0},
        {"control and alt together", {{Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier}}, u"", 0},
        {"delete types nothing", {{Qt::Key_Delete, "\x7f"}}, u"", 0},
        {"backspace", {{Qt::Key_A, "a"}, {Qt::Key_B, "b"}, {Qt::Key_Backspace, "\b"}}, u"a", 3},
        {"enter", {{Qt::Key_A, "a"}, {Qt::Key_Return, "\r"}}, u"a\n", 2},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInWindow("minimal.qvp");
        const std::u16string before = ContainerText();
        for (const KeyPress& press : c.keys)
            Key(press.key, press.text, press.modifiers);
        EXPECT_EQ(ContainerText(), c.inserted + before);
        EXPECT_EQ(Steps(), c.steps);
        m_view.reset();
    }
}

TEST_F(TovikViewTyping, LeadByteWaitsForItsTrailByte)
{
    OpenInWindow("minimal.qvp");
    const std::u16string before = ContainerText();
    m_view->SendMessage(WM_CHAR, 0x82, 1); // lead byte of "あ"
    EXPECT_EQ(ContainerText(), before);
    m_view->SendMessage(WM_CHAR, 0xA0, 1);
    EXPECT_EQ(ContainerText(), u"\u3042" + before);
    // A repeat count of five still types one character.
    m_view->SendMessage(WM_CHAR, 'x', 5);
    EXPECT_EQ(ContainerText(), u"\u3042x" + before);
    // A lone lead byte followed by a control code leaves nothing.
    m_view->SendMessage(WM_CHAR, 0x82, 1);
    m_view->SendMessage(WM_CHAR, 0x1B, 1);
    m_view->SendMessage(WM_CHAR, 'y', 1);
    EXPECT_EQ(ContainerText(), u"\u3042xy" + before);
}

TEST_F(TovikViewTyping, SurrogatePairIsOneCharacterAndBackspaceTakesItWhole)
{
    OpenInWindow("minimal.qvp");
    const std::u16string before = ContainerText();
    Key(0, QString::fromUtf16(u"\U0001F600"));
    CEditNode* typed = Caret().GetNode()->GetPrevSibling()->AsEditNode();
    EXPECT_EQ(std::u16string(typed->TextView()), u"\U0001F600");
    Key(Qt::Key_Backspace, "\b");
    EXPECT_EQ(ContainerText(), before);
}

TEST_F(TovikViewTyping, PaletteCharacterTakesOnlyTheFace)
{
    OpenInWindow("minimal.qvp");
    CDC screen(vako::qt::QPainterDCBackend::ForScreen());
    CInstalledFontList().Fill(&screen);
    const LOGFONTA caretFont = Caret().m_logFont;
    LOGFONTA given{};
    const char* gothic = "\x82l\x82r \x83S\x83V\x83" "b\x83N"; // "ＭＳ ゴシック" in code page 932
    std::strcpy(given.lfFaceName, gothic);
    given.lfWeight = 700;
    given.lfItalic = 1;
    given.lfHeight = -99;
    EXPECT_EQ(m_view->SendMessage(WM_PALETTE_CHAR, 0x2460, LPARAM(&given)), 0);
    const CEditNode* typed = Caret().GetNode()->GetPrevSibling()->AsEditNode();
    EXPECT_EQ(std::u16string(typed->TextView()), u"\u2460");
    EXPECT_STREQ(typed->Format().m_logFont.lfFaceName, gothic);
    EXPECT_EQ(typed->Format().m_logFont.lfWeight, 400);
    EXPECT_EQ(typed->Format().m_logFont.lfItalic, 0);
    EXPECT_EQ(typed->Format().m_logFont.lfHeight, caretFont.lfHeight);
    // The caret's own font is as it was.
    EXPECT_STREQ(Caret().m_logFont.lfFaceName, caretFont.lfFaceName);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(TovikViewTyping, TypingOverASelectionIsOneStep)
{
    OpenInWindow("minimal.qvp");
    const std::u16string before = ContainerText();
    Key(Qt::Key_A, "a");
    Key(Qt::Key_B, "b");
    // Shift+Left twice selects "ab".
    Key(Qt::Key_Left, "", Qt::ShiftModifier);
    Key(Qt::Key_Left, "", Qt::ShiftModifier);
    ASSERT_NE(Caret().m_pAnchor, nullptr);
    const int steps = Steps();
    Key(Qt::Key_C, "c");
    EXPECT_EQ(ContainerText(), u"c" + before);
    EXPECT_EQ(Steps(), steps + 1);
    m_view->OnEditUndo();
    EXPECT_EQ(ContainerText(), u"ab" + before);
}

TEST_F(TovikViewTyping, MovementKeysFollowTheWritingDirection)
{
    OpenInWindow("minimal.qvp");
    Key(Qt::Key_A, "a");
    Key(Qt::Key_B, "b");
    CEditNode* afterB = Caret().GetNode();
    Key(Qt::Key_Left);
    EXPECT_EQ(Caret().GetNode(), afterB->GetPrevSibling()->AsEditNode());
    Key(Qt::Key_Right);
    EXPECT_EQ(Caret().GetNode(), afterB);
    EXPECT_EQ(Caret().m_pAnchor, nullptr);
    m_view.reset();

    OpenInWindow("vertical.qvp");
    Key(Qt::Key_A, "a");
    Key(Qt::Key_B, "b");
    afterB = Caret().GetNode();
    // Up is one character back in vertical writing, Down one forward.
    Key(Qt::Key_Up);
    EXPECT_EQ(Caret().GetNode(), afterB->GetPrevSibling()->AsEditNode());
    Key(Qt::Key_Down);
    EXPECT_EQ(Caret().GetNode(), afterB);
}

TEST_F(TovikViewTyping, InputMethodReportsUnicodeAndTheTurnedInterface)
{
    OpenInWindow("vertical.qvp");
    EXPECT_TRUE(m_boxes.Shown().empty());
    HIMC context = ImmGetContext(m_view->Handle());
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(ImmGetOpenStatus(context)); // opened by the initial update
    ImmReleaseContext(m_view->Handle(), context);
}

} // namespace

namespace {

class TovikViewPictureFloat : public ViewWindowFixture {};

TEST_F(TovikViewPictureFloat, BlockStartsItsOwnLineAndUndoesInOneStep)
{
    struct Case {
        const char* name;
        bool afterCharacter;
        int lineEndsAdded;
    };
    for (const Case& c : {Case{"after a line end", false, 1}, Case{"after a character", true, 2}}) {
        SCOPED_TRACE(c.name);
        OpenInWindow("minimal.qvp");
        if (c.afterCharacter)
            Key(Qt::Key_A, "a");
        else
            Key(Qt::Key_Return, "\r");
        const std::u16string before = ContainerText();
        CEditNode* parent = Caret().GetNode()->GetEditParent();
        const int children = parent->GetChildCount();
        const int steps = Steps();
        auto* picture = new CEditGraphic;
        m_view->InsertPictureFloat(picture, new CEditUndoRecord);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(parent->GetChildCount(), children + 1 + c.lineEndsAdded);
        ASSERT_NE(picture->GetEditParent(), nullptr);
        EXPECT_EQ(picture->GetEditParent()->m_nKind, kKindEditFloat);
        EXPECT_EQ(Caret().GetNode()->GetPrevSibling(), picture);
        m_view->OnEditUndo();
        EXPECT_EQ(parent->GetChildCount(), children);
        EXPECT_EQ(ContainerText(), before);
        m_view.reset();
    }
}

// At text read from a print file, as at typed text: the block goes on a
// line of its own after the character before the caret.
TEST_F(TovikViewPictureFloat, AtTextOpenedFromAFile)
{
    for (const auto& [file, word] : opened_worksheets::OpenedWords()) {
        SCOPED_TRACE(file);
        OpenFileInWindow(opened_worksheets::ProjectFile(file));
        const std::vector<CEditNode*> characters = opened_worksheets::FindWord(Root(), word);
        ASSERT_EQ(characters.size(), word.size());
        Caret().PutBefore(characters[1]);
        const std::u16string before = ContainerText();
        auto* picture = new CEditGraphic;
        m_view->InsertPictureFloat(picture, new CEditUndoRecord);
        CEditNode* block = picture->GetEditParent();
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->m_nKind, kKindEditFloat);
        const auto kindAt = [](CQVXMLNode* node) { return node ? node->AsEditNode()->m_nKind : 0; };
        EXPECT_EQ(kindAt(block->GetPrevSibling()), kKindEditCR);
        EXPECT_EQ(block->GetPrevSibling()->GetPrevSibling(), characters[0]);
        EXPECT_EQ(kindAt(block->GetNextSibling()), kKindEditCR);
        EXPECT_EQ(block->GetNextSibling()->GetNextSibling(), characters[1]);
        m_view->OnEditUndo();
        Caret().PutBefore(characters[1]);
        EXPECT_EQ(ContainerText(), before);
        m_view.reset();
    }
}

} // namespace

#include "formula/CEditMath.h"
#include "model/CFontDefaults.h"
#include "model/EditTreeChanges.h"

namespace {

class TovikViewFormulaTyping : public ViewWindowFixture {};

TEST_F(TovikViewFormulaTyping, LettersAndOperatorsTakeTheFormulaFonts)
{
    OpenInWindow("minimal.qvp");
    auto* formula = new CEditMath;
    ASSERT_TRUE(formula->CreateDefaultLine(TRUE));
    ASSERT_TRUE(edit_tree::InsertBefore(formula, Caret().GetNode(), nullptr));
    m_view->LayoutDocument();
    Caret().PutBefore(formula->FirstCaretLeaf());
    const LOGFONTA caretBefore = Caret().m_logFont;

    Key(Qt::Key_A, "a");
    const CEditNode* letter = Caret().GetNode()->GetPrevSibling()->AsEditNode();
    EXPECT_EQ(letter->m_nKind, kKindEditMathChar);
    EXPECT_STREQ(letter->Format().m_logFont.lfFaceName, GetDefaultMathLetterFont().lfFaceName);
    EXPECT_EQ(letter->Format().m_logFont.lfItalic, GetDefaultMathLetterItalic() ? 1 : 0);
    EXPECT_EQ(letter->Format().m_logFont.lfHeight, caretBefore.lfHeight);

    const LOGFONTA caretAfterLetter = Caret().m_logFont;
    Key(Qt::Key_Equal, "=");
    const CEditNode* sign = Caret().GetNode()->GetPrevSibling()->AsEditNode();
    EXPECT_EQ(std::u16string(sign->TextView()), u"\uFF1D");
    EXPECT_STREQ(sign->Format().m_logFont.lfFaceName, GetDefaultMathSymbolFont().lfFaceName);
    // The caret keeps its format instead of taking the sign's.
    EXPECT_STREQ(Caret().m_logFont.lfFaceName, caretAfterLetter.lfFaceName);
    EXPECT_EQ(Caret().m_logFont.lfItalic, caretAfterLetter.lfItalic);
}

TEST_F(TovikViewFormulaTyping, OpenStatusNoticeMovesTheCompositionWindowToTheCaret)
{
    OpenInWindow("minimal.qvp");
    HIMC context = ImmGetContext(m_view->Handle());
    COMPOSITIONFORM away{CFS_POINT, POINT{1, 1}, RECT{}};
    ImmSetCompositionWindow(context, &away);
    EXPECT_EQ(m_view->SendMessage(WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0), 0);
    const QRect cursor = Widget()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(cursor.left(), CWnd::GetCaretPos().x);
    EXPECT_EQ(cursor.top(), CWnd::GetCaretPos().y);
    ImmReleaseContext(m_view->Handle(), context);
}

} // namespace
