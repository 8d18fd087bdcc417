// The editor's frame as a user drives it: keys at the view, opening files
// that cannot be read.
#include "EditorShellFixture.h"

#include "editor/CTovikView.h"
#include "model/CEditCaret.h"
#include "model/CEditPrint.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <fstream>

namespace editor_test {
namespace {

// Every character of the worksheet, in order.
std::u16string WorksheetText(CTovikDoc* document)
{
    CStringW text;
    if (CEditPrint* root = document ? document->GetPrint() : nullptr)
        root->GetSubtreeText(text);
    return std::u16string(text.GetString(), size_t(text.GetLength()));
}

void PressKey(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

std::string Utf8(const CString& text) { return AnsiToUtf8(text.str()); }

TEST_F(EditorShell, AltLettersOpenTheMenuBarAndTypeNothing)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowWindow(SW_SHOW);
    auto* view = dynamic_cast<CTovikView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    vako::ui::ProcessPendingEvents();
    auto* bar = frame->GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const std::u16string before = WorksheetText(Document());

    // No menu answers to J: nothing opens, nothing is typed.
    PressKey(view->GetWidget(), Qt::Key_J, "j", Qt::AltModifier);
    EXPECT_EQ(bar->activeAction(), nullptr);
    // F is the mnemonic of the file menu: it opens.
    PressKey(view->GetWidget(), Qt::Key_F, "f", Qt::AltModifier);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), QString::fromUtf8("ファイル(&F)"));
    if (QMenu* open = bar->activeAction()->menu())
        open->close();
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(WorksheetText(Document()), before);
    EXPECT_FALSE(Document()->IsModified());
}

TEST_F(EditorShell, FailedOpenLeavesANewUsableWorksheet)
{
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.qvp", "just some text, no print file here"},
        {"empty.qvp", ""},
        {"broken.qvb", std::string("MSCF\0\0\0\0garbage that is no cabinet", 36)},
    };
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowWindow(SW_SHOW);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(m_app->OpenDocumentFile(CopyFixture("editor.qvp", "good.qvp").c_str()), nullptr);
        ASSERT_NE(Document()->GetPrint(), nullptr);
        const std::string bad = (m_home / c.name).string();
        std::ofstream(bad, std::ios::binary) << c.bytes;
        m_boxes.Clear();
        EXPECT_EQ(m_app->OpenDocumentFile(bad.c_str()), nullptr);
        std::string shown;
        for (const std::string& text : Messages())
            shown += AnsiToUtf8(text) + "|";
        // The reader's own message may come first; the open's comes last.
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(AnsiToUtf8(Messages().back()), "ファイルの読込に失敗しました。") << shown;
        // A new untitled worksheet, in the window, ready for typing.
        CTovikDoc* document = Document();
        ASSERT_NE(document, nullptr);
        ASSERT_NE(document->GetPrint(), nullptr);
        EXPECT_GE(document->GetPrint()->GetPageCount(), 1);
        EXPECT_TRUE(document->GetPathName().IsEmpty());
        EXPECT_FALSE(document->IsModified());
        frame->OnIdleUpdateCmdUI();
        EXPECT_EQ(Utf8(frame->GetWindowText()), "無題 - ソルヴァロ　英語 - 問題作成エディタ");
        auto* view = dynamic_cast<CTovikView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetCaret().GetNode(), nullptr);
        PressKey(view->GetWidget(), Qt::Key_A, "a", Qt::NoModifier);
        EXPECT_NE(WorksheetText(document).find(u'a'), std::u16string::npos);
        EXPECT_TRUE(document->IsModified());
        document->SetModifiedFlag(FALSE);
    }
}

} // namespace
} // namespace editor_test
