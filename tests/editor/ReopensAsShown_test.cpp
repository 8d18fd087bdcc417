// Worksheets opened from their files, edited in the editor's view, saved
// and opened again: what the editor shows after the reopening is what it
// showed before the save.
#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"
#include "editor/ui/CSpacingDlg.h"
#include "platform/ui/CDialog.h"

#include <functional>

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
