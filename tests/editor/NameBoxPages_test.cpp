// Name boxes on more than one page, edited in the view with the mouse and
// the keys, the editing ended and undone.
#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"
#include "editor/ui/CNameFieldDlg.h"
#include "platform/CodePage.h"
#include "platform/ui/CDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace name_box_pages_tests {

using namespace editor_test;

namespace {

class NameBoxPages : public ViewCommands {
protected:
    QWidget* Widget() { return View()->GetWidget(); }
    QMouseEvent* Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        return new QMouseEvent(type, QPointF(at), Widget()->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    }
    void Click(QPoint at)
    {
        QCoreApplication::postEvent(Widget(), Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton));
        std::unique_ptr<QMouseEvent> press(Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton));
        QApplication::sendEvent(Widget(), press.get());
        vako::ui::ProcessPendingEvents();
    }
    void DoubleClick(QPoint at)
    {
        Click(at);
        std::unique_ptr<QMouseEvent> twice(Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton));
        QApplication::sendEvent(Widget(), twice.get());
        vako::ui::ProcessPendingEvents();
    }
    void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(Widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(Widget(), &release);
        vako::ui::ProcessPendingEvents();
    }
    // The frame's accelerator for keys, as the window system fires it.
    void Shortcut(const QKeySequence& keys)
    {
        for (QShortcut* shortcut : EditorShell::Frame()->GetWidget()->findChildren<QShortcut*>()) {
            if (shortcut->key() == keys) {
                emit shortcut->activated();
                vako::ui::ProcessPendingEvents();
                return;
            }
        }
        ADD_FAILURE() << "no accelerator " << keys.toString().toStdString();
    }
    RECT Frame(const CEditNode* node)
    {
        RECT box = node->CanvasBox();
        View()->DocRectToClient(&box);
        return box;
    }
    std::u16string Text(CEditNode* node)
    {
        CStringW text;
        node->GetSubtreeText(text);
        std::u16string out;
        for (int i = 0; i < text.GetLength(); ++i)
            if (text[i] != u'\n' && text[i] != u'\r' && text[i] != u'\u3000')
                out += char16_t(text[i]);
        return out;
    }
    // The first character c inside node.
    CEditNode* FindIn(CEditNode* node, char16_t c)
    {
        if (node->m_nKind == kKindEditChar && node->TextView() == std::u16string_view(&c, 1))
            return node;
        for (int i = 0; i < node->GetChildCount(); ++i)
            if (CEditNode* found = FindIn(node->GetEditChild(i), c))
                return found;
        return nullptr;
    }
    // Saves the worksheet as worksheet.qvp in the folder of that name: the
    // file's path.
    std::string SaveInto(const std::string& folder)
    {
        std::filesystem::create_directories(m_home / folder);
        const std::string path = (m_home / folder / "worksheet.qvp").string();
        EXPECT_TRUE(Document()->OnSaveDocument(path.c_str())) << path;
        return path;
    }
    static std::vector<char> FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }
    // The name-field dialog with page 2 ticked.
    void TickPageTwo()
    {
        vako::ui::CScriptedDialogs dialogs;
        dialogs.QueueStep([](CDialog& shown) {
            auto& grid = static_cast<CNameFieldDlg&>(shown).m_grid;
            CQVCell cell;
            grid.GetCell(0, 1, cell);
            if (!cell.GetBool())
                grid.OnSideHdgDblClick(-1, 1, RECT{}, CPoint(), 0);
            vako::ui::ClickDlgItem(shown, IDOK);
        });
        Send(ID_NAME_FIELDS);
        vako::ui::ProcessPendingEvents();
    }
    RECT Client()
    {
        RECT client{};
        View()->GetClientRect(&client);
        return client;
    }
    // Scrolls by the bar's lines, as a user does, until node is on screen.
    void ShowOnScreen(CEditNode* node)
    {
        const RECT client = Client();
        for (int i = 0; i < 200; ++i) {
            const RECT f = Frame(node);
            if (f.left >= 0 && f.top >= 0 && f.right <= client.right && f.bottom <= client.bottom)
                return;
            if (View()->GetMapper().IsVertical())
                View()->OnHScroll(f.left < 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
            else
                View()->OnVScroll(f.top < 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
            vako::ui::ProcessPendingEvents();
        }
        FAIL() << "the node never came on screen";
    }
    static QPoint Centre(const RECT& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // A point in the half of the character after which the caret goes.
    QPoint After(CEditNode* character)
    {
        const RECT t = Frame(character);
        return View()->GetMapper().IsVertical() ? QPoint((t.left + t.right) / 2, t.bottom - (t.bottom - t.top) / 4)
                                                : QPoint(t.right - (t.right - t.left) / 4, (t.top + t.bottom) / 2);
    }
    // Edits box as a user does: its first character c scrolled on screen
    // and double-clicked, then a click after it. The character; null when
    // the box lacks it or the editing did not start.
    CEditNode* EditAfter(CEditNode* box, char16_t c)
    {
        CEditNode* character = FindIn(box, c);
        if (!character)
            return nullptr;
        ShowOnScreen(character);
        DoubleClick(Centre(Frame(character)));
        if (View()->GetMode() != CTovikView::kModeNameBox)
            return nullptr;
        Click(After(character));
        return character;
    }
    // The middle of the window, away from the name boxes.
    QPoint Outside()
    {
        const RECT client = Client();
        return QPoint(client.right / 2, client.bottom / 2);
    }
};

// The name box ticked on page 2 (レイアウト → 記名欄), the box of one page
// edited with the mouse and keys, the editing ended by a click outside and
// then undone: the view edits that page's box again, on screen where it was,
// with the caret where the typing left it. The save writes what is
// shown, and undoing everything gives the opened worksheet back.
TEST_F(NameBoxPages, UndoingTheEndOfAnEditEditsThatPageBoxAgain)
{
    for (const char* file : {"tests/officeexport/vertical/vertical-name-box.qvp",
                             "tests/officeexport/wizard/course-worksheet.qvp"}) {
        for (int page : {1, 2}) {
            const std::string what = std::string(file) + ", page " + std::to_string(page);
            SCOPED_TRACE(what);
            StartOnFile(opened_worksheets::ProjectFile(file));
            // Pictures are saved beside the worksheet under its name: the two
            // saves compared go by one name into two folders.
            const std::string opened = SaveInto("opened");
            TickPageTwo();
            ASSERT_GE(Root().GetPageNameBoxCount(), 2);
            CEditNode* box = Root().GetPageNameBox(page - 1);
            CEditNode* to = EditAfter(box, u'ト');
            ASSERT_NE(to, nullptr);
            ASSERT_TRUE(box->IsAncestorOf(Caret().GetNode()));
            Key(Qt::Key_Z, "Z");
            Key(Qt::Key_9, "9");
            CEditNode* typedBefore = Caret().GetNode();
            ASSERT_EQ(Text(box).substr(0, 5), u"テストZ9");
            Click(Outside());
            ASSERT_EQ(View()->GetMode(), CTovikView::kModeNormal);
            const CPoint origin = View()->GetMapper().GetOrigin();

            Shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
            EXPECT_EQ(View()->GetMode(), CTovikView::kModeNameBox);
            EXPECT_EQ(View()->GetViewMode().nameBox, box);
            EXPECT_EQ(Caret().GetNode(), typedBefore);
            EXPECT_EQ(View()->GetMapper().GetOrigin(), origin) << "the view scrolled away from the box";
            // The keys go on in the box, which every page shows.
            Key(Qt::Key_8, "8");
            EXPECT_EQ(Text(box).substr(0, 6), u"テストZ98");
            EXPECT_EQ(Text(Root().GetPageNameBox(2 - page)), Text(box));

            // The save ends the editing: every page and the file hold it.
            const std::string saved = (m_home / "saved.qvp").string();
            ASSERT_TRUE(Document()->OnSaveDocument(saved.c_str()));
            CTovikDoc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(saved.c_str()));
            const std::u16string written = Text(&reopened.GetPrint()->GetNameBox());
            EXPECT_EQ(written.substr(0, 6), u"テストZ98");
            for (int i = 0; i < Root().GetPageNameBoxCount(); ++i)
                EXPECT_EQ(Text(Root().GetPageNameBox(i)), written) << "box " << i;

            for (int i = 0; i < 100 && History().CanUndo(); ++i)
                Shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
            EXPECT_EQ(View()->GetMode(), CTovikView::kModeNormal);
            EXPECT_TRUE(FileBytes(SaveInto("undone")) == FileBytes(opened)) << "undoing everything does not give the opened file";
        }
    }
}

// A page's box edited, the editing ended by a click outside, then both
// undone (the end, then the typing): the view edits the box again. A save
// there keeps what is left to redo, and writes the box as shown; redo
// gives the edit back, whose save is the one made before the undos.
TEST_F(NameBoxPages, ASaveKeepsTheEditsUndoneInTheBox)
{
    StartOnFile(opened_worksheets::ProjectFile("tests/officeexport/vertical/vertical-name-box.qvp"));
    CEditNode* box = Root().GetPageNameBox(0);
    ASSERT_NE(box, nullptr);
    const std::u16string opened = Text(box);
    ASSERT_NE(EditAfter(box, u'ト'), nullptr);
    Key(Qt::Key_A, "A");
    Key(Qt::Key_B, "B");
    Click(Outside());
    ASSERT_EQ(View()->GetMode(), CTovikView::kModeNormal);
    const std::string edited = SaveInto("edited");

    Shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_EQ(View()->GetMode(), CTovikView::kModeNameBox);
    const std::u16string shown = Text(View()->GetViewMode().nameBox);
    ASSERT_NE(shown, Text(&Root().GetNameBox()));
    const std::string saved = SaveInto("undone");
    EXPECT_TRUE(History().CanRedo()) << "the save dropped the steps undone";
    EXPECT_EQ(View()->GetMode(), CTovikView::kModeNameBox);
    CTovikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(saved.c_str()));
    EXPECT_EQ(Text(&reopened.GetPrint()->GetNameBox()), shown);

    for (int i = 0; i < 10 && History().CanRedo(); ++i)
        Shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(View()->GetMode(), CTovikView::kModeNormal);
    EXPECT_NE(Text(Root().GetPageNameBox(0)), opened);
    EXPECT_TRUE(FileBytes(SaveInto("redone")) == FileBytes(edited)) << "redo does not give the edit back";
}

// Page 1's box edited with a name box on page 2 too: page 2's copy shows
// the typing at once, not only when the editing ends. Ended, then undone
// twice (the end, then a key), the view edits the box again with steps left
// to redo; a save there writes the box as edited, and every page shows the
// box the file holds. Undone to the start, every page shows the box opened.
TEST_F(NameBoxPages, EveryPageShowsTheBoxBeingEdited)
{
    StartOnFile(opened_worksheets::ProjectFile("tests/officeexport/wizard/course-worksheet.qvp"));
    TickPageTwo();
    ASSERT_GE(Root().GetPageNameBoxCount(), 2);
    CEditNode* box = Root().GetPageNameBox(0);
    const std::u16string opened = Text(box);
    ASSERT_NE(EditAfter(box, u'ト'), nullptr);
    Key(Qt::Key_Z, "Z");
    Key(Qt::Key_9, "9");
    ASSERT_EQ(Text(box).substr(0, 5), u"テストZ9");
    EXPECT_EQ(Text(Root().GetPageNameBox(1)), Text(box)) << "page 2 does not show the box being edited";
    Click(Outside());
    ASSERT_EQ(View()->GetMode(), CTovikView::kModeNormal);

    Shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_EQ(View()->GetMode(), CTovikView::kModeNameBox);
    ASSERT_TRUE(History().CanRedo());
    const std::u16string shown = Text(View()->GetViewMode().nameBox);
    ASSERT_EQ(shown.substr(0, 4), u"テストZ");
    const std::string saved = SaveInto("undone");
    ASSERT_EQ(View()->GetMode(), CTovikView::kModeNameBox);
    CTovikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(saved.c_str()));
    EXPECT_EQ(Text(&reopened.GetPrint()->GetNameBox()), shown);
    for (int i = 0; i < Root().GetPageNameBoxCount(); ++i)
        EXPECT_EQ(Text(Root().GetPageNameBox(i)), shown) << "box " << i << " is not what the file holds";

    for (int i = 0; i < 100 && History().CanUndo(); ++i)
        Shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    for (int i = 0; i < Root().GetPageNameBoxCount(); ++i)
        EXPECT_EQ(Text(Root().GetPageNameBox(i)), opened) << "box " << i;
}

} // namespace
} // namespace name_box_pages_tests
