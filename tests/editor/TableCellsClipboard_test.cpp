// A table's cells selected with the mouse, in worksheets opened from their
// files in both writing directions: what the selection covers is what copy
// and cut take, and what a paste of them shows is what the file holds.
#include "EditSequence.h"
#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"
#include "editor/ui/CGridSizeDlg.h"
#include "model/CEditTable.h"
#include "model/ProgramFlags.h"
#include "platform/ui/CDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>
#include <string>
#include <vector>

// The unity batch this file is compiled in holds other test files with
// helpers of the same names.
namespace table_cells_clipboard_tests {

using namespace editor_test;

namespace {

// A worksheet and its paragraphs by their question numbers: the question
// line that gets the table and the answer row pasted into.
struct Worksheet {
    const char* file; // from the top of the source tree
    LONG mainNo, subNo;
};

const Worksheet kWorksheets[] = {
    {"samples/prints/editor.qvp", 1, 0},
    {"samples/prints/vertical.qvp", 1, 1},
};

class TableCellsClipboard : public ViewCommands {
protected:
    ~TableCellsClipboard() override { SetVerticalWriting(FALSE); }

    // Opens the worksheet and puts a 1 x 3 table holding dog, cat and pig
    // after the question's number, typed with the keys; the table.
    CEditTable* OpenWithTable(const Worksheet& worksheet)
    {
        StartOnFile(opened_worksheets::ProjectFile(worksheet.file));
        CEditNode* question = Paragraph(worksheet.mainNo, worksheet.subNo, CEditSentence::kPartQuestion);
        if (!question || !Paragraph(worksheet.mainNo, worksheet.subNo, CEditSentence::kPartAnswer)) {
            ADD_FAILURE() << worksheet.file << ": no question line and answer row";
            return nullptr;
        }
        CaretAt(question, 1);
        vako::ui::CScriptedDialogs dialogs;
        dialogs.QueueStep([](CDialog& dialog) {
            auto& size = dynamic_cast<CTableInsertDlg&>(dialog);
            size.m_nRows = 1;
            size.m_nColumns = 3;
            dialog.EndDialog(IDOK);
        });
        Send(ID_INSERT_TABLE);
        auto* table = dynamic_cast<CEditTable*>(question->GetEditChild(1));
        if (!table || table->GetChildCount() != 3) {
            ADD_FAILURE() << worksheet.file << ": no 1 x 3 table";
            return nullptr;
        }
        for (const char* word : {"dog", "cat", "pig"}) {
            for (const char* c = word; *c; ++c)
                Key(QChar(*c).toUpper().unicode(), Qt::NoModifier, QString(QChar(*c)));
            // Forward along the line: down the page in vertical writing.
            Key(IsVerticalWriting() ? Qt::Key_Down : Qt::Key_Right);
        }
        View()->LayoutDocument();
        return table;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(View()->GetWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(View()->GetWidget(), &release);
    }

    // A point in the earlier half of a node's box, in the window's pixels,
    // the node brought into view first.
    QPoint On(const CEditNode* node)
    {
        const RECT box = node->CanvasBox();
        View()->AutoScrollTo(POINT{box.left, box.top});
        View()->AutoScrollTo(POINT{box.right, box.bottom});
        vako::ui::ProcessPendingEvents();
        POINT at{box.left + std::max<LONG>((box.right - box.left) / 4, 1), (box.top + box.bottom) / 2};
        View()->DocToClient(&at);
        return QPoint(at.x, at.y);
    }
    QMouseEvent* Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* widget = View()->GetWidget();
        return new QMouseEvent(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    }
    // The left button pressed over one node and let go over another: the
    // press runs the view's tracking loop, which takes the move and the
    // release posted before it.
    void Drag(const CEditNode* from, const CEditNode* to)
    {
        const QPoint start = On(from);
        const QPoint end = On(to);
        QWidget* widget = View()->GetWidget();
        QCoreApplication::postEvent(widget, Mouse(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton));
        QCoreApplication::postEvent(widget, Mouse(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton));
        std::unique_ptr<QMouseEvent> press(Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton));
        QApplication::sendEvent(widget, press.get());
        vako::ui::ProcessPendingEvents();
    }
    // A drag from the first letter of the first cell into the second cell.
    void DragOverFirstTwoCells(CEditTable& table)
    {
        Drag(table.GetEditChild(0)->GetEditChild(0), table.GetEditChild(1)->GetEditChild(0));
    }

    // The children of a container as text: characters, "|" for a line end,
    // "[kind]" for anything else.
    static std::string Text(const CEditNode& container)
    {
        std::string text;
        for (const std::string& child : Children(container))
            text += child.size() == 8 ? "[" + child + "]" : child;
        return text;
    }
    // The text without a question's points label.
    static std::string WithoutLabel(std::string text)
    {
        const std::string label = "[0000100f]";
        if (const size_t at = text.find(label); at != std::string::npos)
            text.erase(at, label.size());
        return text;
    }
    // The text of each of the table's cells.
    static std::vector<std::string> Cells(const CEditNode& table)
    {
        std::vector<std::string> cells;
        for (int i = 0; i < table.GetChildCount(); ++i)
            cells.push_back(Text(*table.GetEditChild(i)));
        return cells;
    }

    // Saves the worksheet, opens the file again: what the editor shows of
    // the file read back is what it showed.
    void ExpectReopensAsShown(const std::string& what)
    {
        const std::string path = (m_home / "cells.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(path.c_str())) << what;
        const std::string shown = edit_sequence::ShownOutline(Root());
        ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr) << what;
        EXPECT_EQ(edit_sequence::OutlineDifference(shown, edit_sequence::ShownOutline(Root())), "") << what;
    }
};

// Dragged from "dog" into "cat", the selection covers both cells, a right
// click on "cat" keeps it, and copy and cut are offered. The copy pasted
// into the answer row, after the question's number and into the third cell
// gives each the cells' lines, "dog" and "cat" (their text: only a table
// holds cells), and the file read back holds what the editor shows.
TEST_F(TableCellsClipboard, CellsDraggedOverPasteAsTheirLines)
{
    for (const Worksheet& worksheet : kWorksheets) {
        SCOPED_TRACE(worksheet.file);
        CEditTable* table = OpenWithTable(worksheet);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(Cells(*table), (std::vector<std::string>{"dog|", "cat|", "pig|"}));
        DragOverFirstTwoCells(*table);
        int first = 0, last = 0;
        ASSERT_TRUE(Caret().GetSelectionRange(first, last));
        EXPECT_EQ(Caret().GetSelectionParent(), table);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 1);
        // A right click on "cat" keeps the selection for the context menu.
        const QPoint cat = On(table->GetEditChild(1)->GetEditChild(1));
        View()->PrepareContextMenu(CPoint(cat.x(), cat.y()));
        EXPECT_TRUE(Caret().GetSelectionRange(first, last) && first == 0 && last == 1);
        EXPECT_TRUE(Update(ID_EDIT_COPY).IsEnabled());
        EXPECT_TRUE(Update(ID_EDIT_CUT).IsEnabled());
        Send(ID_EDIT_COPY);

        CEditNode* question = Paragraph(worksheet.mainNo, worksheet.subNo, CEditSentence::kPartQuestion);
        CEditNode* answer = Paragraph(worksheet.mainNo, worksheet.subNo, CEditSentence::kPartAnswer);
        const std::string answerBefore = Text(*answer);
        const std::string questionBefore = Text(*question);
        CaretAt(answer, 0);
        Send(ID_EDIT_PASTE);
        EXPECT_EQ(Text(*answer), "dog|cat|" + answerBefore);
        CaretAt(question, 1);
        Send(ID_EDIT_PASTE);
        // The question's points label stays at the end of its first line.
        EXPECT_EQ(WithoutLabel(Text(*question)), WithoutLabel(questionBefore).insert(10, "dog|cat|"));
        CaretAt(table->GetEditChild(2), 0);
        Send(ID_EDIT_PASTE);
        EXPECT_EQ(Cells(*table), (std::vector<std::string>{"dog|", "cat|", "dog|cat|pig|"}));
        ExpectReopensAsShown("pasted");
    }
}

// Cut over the same selection empties both cells, which stay in their
// table, and pastes back as the copy does; undoing both gives back the
// worksheet as it was.
TEST_F(TableCellsClipboard, CutEmptiesTheCellsItCopies)
{
    for (const Worksheet& worksheet : kWorksheets) {
        SCOPED_TRACE(worksheet.file);
        CEditTable* table = OpenWithTable(worksheet);
        ASSERT_NE(table, nullptr);
        const std::vector<BYTE> before = Archive();
        DragOverFirstTwoCells(*table);
        ASSERT_TRUE(Update(ID_EDIT_CUT).IsEnabled());
        Send(ID_EDIT_CUT);
        EXPECT_EQ(Cells(*table), (std::vector<std::string>{"|", "|", "pig|"}));

        CEditNode* answer = Paragraph(worksheet.mainNo, worksheet.subNo, CEditSentence::kPartAnswer);
        const std::string answerBefore = Text(*answer);
        CaretAt(answer, 0);
        Send(ID_EDIT_PASTE);
        EXPECT_EQ(Text(*answer), "dog|cat|" + answerBefore);
        Send(ID_EDIT_UNDO);
        Send(ID_EDIT_UNDO);
        EXPECT_EQ(Archive(), before);
        Send(ID_EDIT_REDO);
        Send(ID_EDIT_REDO);
        ExpectReopensAsShown("cut and pasted");
    }
}

} // namespace

} // namespace table_cells_clipboard_tests
