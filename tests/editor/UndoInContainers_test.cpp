// Undo inside a table cell or an answer of a worksheet opened from its
// file: the rows the view shows after the undo are those a full layout of
// the same tree gives.
#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"
#include "model/ProgramFlags.h"
#include "platform/ui/CDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <functional>

// The unity batch this file is compiled in holds other test files with
// helpers of the same names.
namespace undo_in_containers_tests {

using namespace editor_test;

namespace {

class UndoInContainers : public ViewCommands {
protected:
    void TearDown() override { SetVerticalWriting(FALSE); }

    // A key with its text pressed and released at the view, as typing does.
    void Type(int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(View()->GetWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(View()->GetWidget(), &release);
    }

    vako::ui::CScriptedDialogs m_dialogs;
};

// A character typed before the line end of a cell or an answer lends the
// line end its height; undone, the line end stands alone again and the row
// must shrink back to the line end's own font, as BackSpace leaves it.
TEST_F(UndoInContainers, UndoneTypingLeavesTheRowsOfAFullLayout)
{
    const struct {
        const char* what;
        const char* file;
        std::function<void()> makeContainer;
        int key;
        QString text;
    } cases[] = {
        {"table cell, horizontal", "samples/prints/editor.qvp",
         [this] {
             m_dialogs.QueueStep([](CDialog& dialog) { dialog.EndDialog(IDOK); });
             Send(ID_INSERT_TABLE);
         },
         Qt::Key_Space, " "},
        {"table cell, vertical", "samples/prints/vertical.qvp",
         [this] {
             m_dialogs.QueueStep([](CDialog& dialog) { dialog.EndDialog(IDOK); });
             Send(ID_INSERT_TABLE);
         },
         Qt::Key_Space, " "},
        {"answer, vertical", "samples/prints/vertical.qvp", [this] { Send(ID_TOGGLE_ANSWER); }, Qt::Key_A, "a"},
    };
    for (const auto& c : cases) {
        StartOnFile(opened_worksheets::ProjectFile(c.file));
        c.makeContainer();
        const CEditNode* container = Caret().GetNode() ? Caret().GetNode()->GetEditParent() : nullptr;
        ASSERT_NE(container, nullptr) << c.what;
        ASSERT_NE(container->m_nKind, kKindEditSentence) << c.what << ": the caret is not inside the container";
        const int children = container->GetChildCount();
        Type(c.key, c.text);
        ASSERT_EQ(container->GetChildCount(), children + 1) << c.what;
        Send(ID_EDIT_UNDO);
        ASSERT_EQ(container->GetChildCount(), children) << c.what;
        ExpectLayoutAsFull(std::string(c.what) + ", typing undone");
        // And redone: the typed character lends its height again.
        Send(ID_EDIT_REDO);
        ASSERT_EQ(container->GetChildCount(), children + 1) << c.what;
        ExpectLayoutAsFull(std::string(c.what) + ", typing redone");
        SetVerticalWriting(FALSE);
    }
}

} // namespace

} // namespace undo_in_containers_tests
