// The name boxes of a worksheet's pages, on the worksheet with a box on
// both of its pages opened from its file: a page the text shrinks away
// from keeps its box for when it comes back, in the file as on screen; and
// an edit of a box is undone step by step also when the worksheet is saved
// between the undos.
#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"

#include <QApplication>
#include <QKeyEvent>

#include <memory>
#include <string>

namespace page_name_boxes_tests {

using namespace editor_test;

namespace {

constexpr const char* kTwoPagesWithBoxes = "tests/officeexport/vertical/vertical-name-box.qvp";

std::u16string TextOf(const CEditNode& node)
{
    CStringW text;
    node.GetSubtreeText(text);
    return std::u16string(text.GetString(), size_t(text.GetLength()));
}

class PageNameBoxes : public ViewCommands {
protected:
    void SetUp() override { StartOnFile(opened_worksheets::ProjectFile(kTwoPagesWithBoxes)); }

    void Key(int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(View()->GetWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(View()->GetWidget(), &release);
    }

    // Ctrl+S: the worksheet saved under its own name, and no box shown.
    void Save(const std::string& what)
    {
        Send(ID_FILE_SAVE);
        EXPECT_TRUE(m_boxes.Shown().empty()) << what << ": the save was refused";
        m_boxes.Clear();
    }

    // The file as the editor opens it, laid out in a view of its own.
    struct Reopened {
        CTovikDoc document;
        CTovikView view;
    };
    std::unique_ptr<Reopened> Reopen()
    {
        auto reopened = std::make_unique<Reopened>();
        const std::string path = Document()->GetPathName().str();
        if (!reopened->document.OnOpenDocument(path.c_str()))
            return nullptr;
        reopened->view.SetTovikDocument(&reopened->document);
        if (!reopened->view.Create(nullptr, "reopened", 0, RECT{0, 0, 800, 600}, nullptr, 1))
            return nullptr;
        reopened->view.OnInitialUpdate();
        return reopened;
    }
};

} // namespace

// Deleting the second main question leaves one page: page 2's box waits,
// unplaced, and comes back with the page. The file keeps it the same way, so
// the worksheet reopens with the page table and the boxes the screen has.
TEST_F(PageNameBoxes, APageTheTextShrankAwayFromKeepsItsBoxInTheFile)
{
    ASSERT_EQ(Root().GetPageNameBoxCount(), 2);
    CEditSentence* second = Paragraph(2, 0, CEditSentence::kPartQuestion);
    ASSERT_NE(second, nullptr);
    CaretAt(second, 0);
    m_boxes.QueueAnswer(IDYES);
    Send(ID_DELETE_MAIN_QUESTION);
    m_boxes.Clear();
    View()->LayoutDocument();
    ASSERT_EQ(Root().GetPageCount(), 1);
    ASSERT_EQ(Root().GetPageNameBoxCount(), 2);

    Save("after the deletion");
    std::unique_ptr<Reopened> reopened = Reopen();
    ASSERT_NE(reopened, nullptr);
    CEditPrint& read = *reopened->document.GetPrint();
    EXPECT_EQ(read.GetPageCount(), 1);
    ASSERT_EQ(read.GetPageNameBoxCount(), Root().GetPageNameBoxCount());
    for (LONG page = 1; page <= 3; ++page)
        EXPECT_EQ(read.GetPageNameBoxFlag(page), Root().GetPageNameBoxFlag(page)) << "page " << page;
    EXPECT_EQ(TextOf(*read.GetPageNameBox(1)), TextOf(*Root().GetPageNameBox(1)));

    // On screen the page comes back with its box.
    Send(ID_EDIT_UNDO);
    View()->LayoutDocument();
    EXPECT_EQ(Root().GetPageCount(), 2);
    EXPECT_EQ(Root().GetPageNameBox(1)->m_nPage, 2);
}

// Text typed into page 2's box, the editing ended, then Ctrl+Z and Ctrl+S
// in turn: a save leaves the editing an undo went back into going (its end
// would drop what is left to redo), and every undo goes one step further
// back, until the box holds what the file held when it was opened. A redo
// between them puts back what the undo took, and the next one the end of
// the editing.
TEST_F(PageNameBoxes, UndoReachesTheOpenedBoxWithASaveAfterEveryUndo)
{
    ASSERT_EQ(Root().GetPageNameBoxCount(), 2);
    const std::u16string opened = TextOf(Root().GetNameBox());
    const int stepsBefore = History().GetCount();
    CEditNode* box = Root().GetPageNameBox(1);
    View()->GetViewMode().nameBox = box;
    Send(ID_EDIT_NAME_BOX);
    ASSERT_EQ(View()->GetMode(), CTovikView::kModeNameBox);
    Caret().PutBefore(box->FirstCaretLeaf());
    Key(Qt::Key_Z, "Z");
    Key(Qt::Key_9, "9");
    Send(ID_EDIT_NAME_BOX);
    ASSERT_EQ(View()->GetMode(), CTovikView::kModeNormal);
    const std::u16string edited = TextOf(Root().GetNameBox());
    ASSERT_NE(edited, opened);
    Save("after the editing");

    const int steps = History().GetCount() - stepsBefore;
    Send(ID_EDIT_UNDO);
    Save("undo into the editing");
    Send(ID_EDIT_UNDO);
    ASSERT_EQ(View()->GetMode(), CTovikView::kModeNameBox);
    Send(ID_EDIT_REDO);
    EXPECT_EQ(View()->GetMode(), CTovikView::kModeNameBox);
    EXPECT_TRUE(TextOf(*box) == edited) << "redo does not put the last character back";
    Send(ID_EDIT_REDO);
    EXPECT_EQ(View()->GetMode(), CTovikView::kModeNormal);
    for (int i = 0; i < Root().GetPageNameBoxCount(); ++i)
        EXPECT_TRUE(TextOf(*Root().GetPageNameBox(i)) == edited) << "page box " << i;
    Save("redone");
    std::unique_ptr<Reopened> redone = Reopen();
    ASSERT_NE(redone, nullptr);
    EXPECT_TRUE(TextOf(redone->document.GetPrint()->GetNameBox()) == edited);

    for (int undo = 1; undo <= steps && History().CanUndo(); ++undo) {
        Send(ID_EDIT_UNDO);
        Save("undo " + std::to_string(undo));
    }
    EXPECT_FALSE(History().CanUndo()) << "undo does not reach the opened worksheet";
    EXPECT_EQ(View()->GetMode(), CTovikView::kModeNormal);
    EXPECT_TRUE(TextOf(Root().GetNameBox()) == opened);
    for (int i = 0; i < Root().GetPageNameBoxCount(); ++i)
        EXPECT_TRUE(TextOf(*Root().GetPageNameBox(i)) == opened) << "page box " << i;
    std::unique_ptr<Reopened> reopened = Reopen();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(TextOf(reopened->document.GetPrint()->GetNameBox()) == opened);
}

} // namespace page_name_boxes_tests
