// Worksheets opened from their files, edited in the editor's view, saved
// and opened again: what the editor shows after the reopening is what it
// showed before the save.
#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"
#include "editor/ui/CSpacingDlg.h"
#include "platform/ui/CDialog.h"

#include <QApplication>
#include <QKeyEvent>

#include <functional>
#include <fstream>
#include <iostream>

// The unity batch this file is compiled in holds other test files with
// helpers of the same names.
namespace reopens_as_shown_tests {

using namespace editor_test;

namespace {

class ReopensAsShown : public ViewCommands {
protected:
    void StartOnProjectFile(const char* relative)
    {
        StartOnFile(opened_worksheets::ProjectFile(relative));
    }

    // Saves the worksheet under name (Ctrl+S's save), opens the file in the
    // editor and lays it out: every node's place, every box and line must
    // be as the view showed them.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(View()->GetWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(View()->GetWidget(), &release);
    }

    void ExpectReopensAsShown(const std::string& name, const std::string& what)
    {
        View()->LayoutDocument();
        const std::vector<LONG> shown = LayoutNow();
        const std::string path = (m_home / name).string();
        ASSERT_TRUE(Document()->OnSaveDocument(path.c_str())) << what;
        ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr) << what;
        View()->LayoutDocument();
        const std::vector<LONG> read = LayoutNow();
        ASSERT_EQ(shown.size(), read.size()) << what << ": a different number of nodes";
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != read[i]) {
                ADD_FAILURE() << what << ": layout value " << i << " was " << shown[i] << " on screen, "
                              << read[i] << " reopened";
                return;
            }
        }
    }
};

// A moved question takes its paragraphs' own spacing to the end of the
// worksheet; a spacing command changes the worksheet's spacing only. Either
// way the worksheet's spacing on screen is the one that must come back.
TEST_F(ReopensAsShown, WorksheetSpacingSurvivesMovesAndSpacingCommands)
{
    const struct {
        const char* what;
        std::function<void()> edit;
    } cases[] = {
        {"問題を後に", [this] {
             CaretAt(Paragraph(1, 0, 1), 2);
             Send(ID_MOVE_QUESTION_AFTER);
         }},
        {"文字間隔", [this] {
             vako::ui::CScriptedDialogs dialogs;
             dialogs.QueueStep([](CDialog& dialog) {
                 dynamic_cast<CSpacingDlg&>(dialog).m_nSpacing = 212;
                 dialog.EndDialog(IDOK);
             });
             Send(ID_CHAR_SPACING);
         }},
        {"行間隔", [this] {
             vako::ui::CScriptedDialogs dialogs;
             dialogs.QueueStep([](CDialog& dialog) {
                 dynamic_cast<CSpacingDlg&>(dialog).m_nSpacing = 424;
                 dialog.EndDialog(IDOK);
             });
             Send(ID_LINE_SPACING);
         }},
    };
    for (const auto& c : cases) {
        StartOnProjectFile("samples/prints/editor.qvp");
        c.edit();
        ASSERT_TRUE(Document()->IsModified()) << c.what;
        ExpectReopensAsShown("spacing.qvp", c.what);
    }
}

} // namespace

} // namespace reopens_as_shown_tests
namespace reopens_as_shown_tests {
namespace {
// The first node of the kind in document order, or null.
CEditNode* FirstOfKind(CEditNode& node, DWORD kind)
{
    if (node.m_nKind == kind)
        return &node;
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (CEditNode* child = node.GetEditChild(i))
            if (CEditNode* found = FirstOfKind(*child, kind))
                return found;
    }
    return nullptr;
}

// Furigana over a letter of an in-sentence answer of the main job's
// worksheet: the reading's line is half size on screen, and so it must come
// back, with no reading or with one typed.
TEST_F(ReopensAsShown, FuriganaInAnAnswerKeepsItsRowHeight)
{
    for (const QString reading : {QString(), QString("x")}) {
        const std::string what = "ル, reading \"" + reading.toStdString() + "\"";
        StartOnProjectFile("tests/officeexport/wizard/course-worksheet.qvp");
        CEditNode* answer = FirstOfKind(Root(), kKindEditCyukai);
        ASSERT_NE(answer, nullptr);
        // "　　eight　　": the caret before the "e", one letter selected.
        CaretAt(answer, 2);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Send(ID_ADD_FURIGANA);
        CEditNode* ruby = FirstOfKind(Root(), kKindEditRuby);
        ASSERT_NE(ruby, nullptr) << what;
        if (!reading.isEmpty())
            Key(Qt::Key_X, Qt::NoModifier, reading);
        ASSERT_EQ(ruby->GetEditChild(1)->GetChildCount(), reading.size() + 1) << what;
        ExpectReopensAsShown("furigana.qvp", what);
    }
}

} // namespace

} // namespace reopens_as_shown_tests
