// The editable list: which clicks and keys open the cell editor, what its
// end tells the owner, how the edit moves between rows, and the editor's
// place and width.
#include "search/EditableListCtrl.h"

#include "platform/qt/GuiApplication.h"
#include "platform/ui/DialogTemplate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr UINT kTableId = 3704;

// An owner that records every end of an edit together with the cell's
// text at the time it hears of it.
class CTableOwner : public CWnd {
public:
    struct Ended {
        int row;
        int column;
        bool hasText;
        std::string text;
        std::string cellWhenTold;
        UINT idFrom;
    };
    std::vector<Ended> ended;
    CListCtrl* table = nullptr;

    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code != LVN_ENDLABELEDIT)
            return FALSE;
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
        ended.push_back({info->item.iItem, info->item.iSubItem, info->item.pszText != nullptr,
                         info->item.pszText ? info->item.pszText : "",
                         std::string(table->GetItemText(info->item.iItem, info->item.iSubItem)),
                         UINT(header->idFrom)});
        return TRUE;
    }
};

class EditableList : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        m_owner.table = &m_list;
        ASSERT_TRUE(m_owner.Create(nullptr, "owner", WS_VISIBLE, RECT{0, 0, 420, 300}, nullptr, 0));
        ASSERT_TRUE(m_list.Create(LVS_SINGLESEL | WS_VISIBLE | WS_BORDER, RECT{10, 10, 390, 260}, &m_owner, kTableId));
        m_list.SetEditColumn(2);
        m_list.SetupStyles();
        m_list.InsertColumn(0, "Format", LVCFMT_LEFT, 200);
        m_list.InsertColumn(1, "Count", LVCFMT_RIGHT, 70);
        m_list.InsertColumn(2, "Asked", LVCFMT_RIGHT, 70);
        for (int row = 0; row < 5; ++row) {
            m_list.InsertItem(row, ("format " + std::to_string(row)).c_str());
            m_list.SetItemText(row, 1, "12");
            m_list.SetItemText(row, 2, std::to_string(row).c_str());
        }
        QWidget* window = m_owner.GetWidget();
        // Focus moves only inside the active window.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        vako::ui::ProcessPendingEvents();
        m_list.SetFocus();
        vako::ui::ProcessPendingEvents();
        ASSERT_EQ(QApplication::focusWidget(), m_list.GetWidget()) << "the display gives no focus";
    }
    void TearDown() override
    {
        m_list.DestroyWindow();
        m_owner.DestroyWindow();
        vako::ui::ProcessPendingEvents();
    }

    QTableWidget* Table() { return static_cast<QTableWidget*>(m_list.GetWidget()); }

    CPoint CellCentre(int row, int column)
    {
        RECT cell{};
        EXPECT_TRUE(m_list.GetSubItemRect(row, column, LVIR_BOUNDS, &cell));
        return CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    void Click(int row, int column)
    {
        QWidget* viewport = Table()->viewport();
        const CPoint client = CellCentre(row, column);
        const QPointF local(client.x - viewport->x(), client.y - viewport->y());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, local, viewport->mapToGlobal(local), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        vako::ui::ProcessPendingEvents();
    }
    // The editor that has the focus now, if any.
    CEditForListCtrl* Editor()
    {
        auto* editor = dynamic_cast<CEditForListCtrl*>(CWnd::FromWidget(QApplication::focusWidget()));
        return editor && editor->GetSafeHwnd() ? editor : nullptr;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
        vako::ui::ProcessPendingEvents();
    }
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            Key(0, Qt::NoModifier, QString(QChar(*c)));
    }
    CEditForListCtrl* Open(int row)
    {
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Click(row, 2);
        return Editor();
    }

    CTableOwner m_owner;
    CEditableListCtrl m_list;
};

} // namespace

TEST_F(EditableList, AClickOpensTheEditorOnlyOnTheEditColumnOfTheFocusedRow)
{
    CEditForListCtrl* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetDlgCtrlID(), 999);
    EXPECT_EQ(editor->GetParent(), &m_list);
    EXPECT_EQ(editor->GetRow(), 1);
    EXPECT_EQ(editor->GetColumn(), 2);
    EXPECT_EQ(std::string(editor->GetWindowText()), "1");
    // The box lies over the cell: 1 pixel in at the sides, 2 out at top
    // and bottom.
    RECT cell{};
    m_list.GetSubItemRect(1, 2, LVIR_BOUNDS, &cell);
    RECT box{};
    editor->GetWindowRect(&box);
    m_list.ScreenToClient(&box);
    EXPECT_EQ(box.left, cell.left + 1);
    EXPECT_EQ(box.right, cell.right - 1);
    EXPECT_EQ(box.top, cell.top - 2);
    EXPECT_EQ(box.bottom, cell.bottom + 2);
    if (const char* folder = std::getenv("VAKO_DIALOG_PICTURES")) {
        Type("15");
        m_owner.GetWidget()->grab().save(QString::fromUtf8(folder) + "/editable-list.png");
    }
    Key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Editor(), nullptr);

    // Other columns of the focused row: column 1 is not the edit column,
    // column 0 only selects.
    for (int column : {1, 0}) {
        Click(2, column);
        Click(2, column);
        EXPECT_EQ(Editor(), nullptr) << column;
        EXPECT_EQ(m_list.GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED | LVIS_FOCUSED));
    }
    m_list.EnableEditing(FALSE);
    Click(2, 2);
    EXPECT_EQ(Editor(), nullptr);
    // Column 0 is not the edit column: the list's own label edit is refused.
    m_list.EnableEditing(TRUE);
    EXPECT_EQ(m_list.EditLabel(2), nullptr);
}

TEST_F(EditableList, SpaceOpensTheEditorOnTheFocusedRow)
{
    m_list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Key(Qt::Key_Space, Qt::NoModifier, " ");
    CEditForListCtrl* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetRow(), 3);
    EXPECT_EQ(editor->GetColumn(), 2);
}

TEST_F(EditableList, EscCancelsAndTheOwnerGetsNoText)
{
    ASSERT_NE(Open(1), nullptr);
    Type("9");
    Key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    EXPECT_EQ(Editor(), nullptr);
    ASSERT_EQ(m_owner.ended.size(), 1u);
    EXPECT_FALSE(m_owner.ended[0].hasText);
    EXPECT_EQ(std::string(m_list.GetItemText(1, 2)), "1");
}

TEST_F(EditableList, EnterCommitsAndTheOwnerSeesTheStoredText)
{
    ASSERT_NE(Open(1), nullptr);
    Type("7");  // replaces the selected text
    Key(Qt::Key_Return, Qt::NoModifier, "\r");
    ASSERT_EQ(m_owner.ended.size(), 1u);
    const CTableOwner::Ended& end = m_owner.ended[0];
    EXPECT_EQ(end.row, 1);
    EXPECT_EQ(end.column, 2);
    EXPECT_TRUE(end.hasText);
    EXPECT_EQ(end.text, "7");
    EXPECT_EQ(end.cellWhenTold, "7");
    EXPECT_EQ(end.idFrom, 999u);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), m_list.GetWidget());
}

TEST_F(EditableList, KeysMoveTheEditBetweenRows)
{
    struct Case {
        const char* name;
        int startRow;
        int key;
        Qt::KeyboardModifiers modifiers;
        int nextRow;  // -1: the edit stops
    } cases[] = {
        {"down on row 3 of 5", 2, Qt::Key_Down, Qt::NoModifier, 3},
        {"up", 2, Qt::Key_Up, Qt::NoModifier, 1},
        {"tab", 1, Qt::Key_Tab, Qt::NoModifier, 2},
        {"shift+tab", 1, Qt::Key_Backtab, Qt::ShiftModifier, 0},
        {"tab on the last row", 4, Qt::Key_Tab, Qt::NoModifier, -1},
        {"shift+tab on the first row", 0, Qt::Key_Backtab, Qt::ShiftModifier, -1},
        {"down on the last row", 4, Qt::Key_Down, Qt::NoModifier, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_owner.ended.clear();
        ASSERT_NE(Open(c.startRow), nullptr);
        Type("5");
        Key(c.key, c.modifiers, c.key == Qt::Key_Tab || c.key == Qt::Key_Backtab ? "\t" : "");
        ASSERT_EQ(m_owner.ended.size(), 1u);
        EXPECT_EQ(m_owner.ended[0].row, c.startRow);
        EXPECT_EQ(m_owner.ended[0].text, "5");
        EXPECT_EQ(std::string(m_list.GetItemText(c.startRow, 2)), "5");
        CEditForListCtrl* next = Editor();
        if (c.nextRow < 0) {
            EXPECT_EQ(next, nullptr);
            EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), c.startRow);
        } else {
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->GetRow(), c.nextRow);
            EXPECT_EQ(next->GetColumn(), 2);
            EXPECT_EQ(m_list.GetItemState(c.nextRow, LVIS_SELECTED | LVIS_FOCUSED),
                      UINT(LVIS_SELECTED | LVIS_FOCUSED));
            EXPECT_EQ(m_list.GetItemState(c.startRow, LVIS_SELECTED | LVIS_FOCUSED), 0u);
            Key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        }
        // The step was used up: a plain commit stays.
        ASSERT_NE(Open(c.startRow), nullptr);
        Key(Qt::Key_Return, Qt::NoModifier, "\r");
        EXPECT_EQ(Editor(), nullptr);
    }
}

TEST_F(EditableList, AColumnNarrowerThanFivePixelsCannotBeEdited)
{
    m_list.SetColumnWidth(2, 4);
    EXPECT_EQ(m_list.BeginEditCell(1, 2), nullptr);
    m_list.SetColumnWidth(2, 5);
    EXPECT_NE(m_list.BeginEditCell(1, 2), nullptr);
    m_list.SetFocus();
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(m_list.BeginEditCell(1, 3), nullptr);
    EXPECT_EQ(m_list.BeginEditCell(5, 2), nullptr);
}

TEST_F(EditableList, TypingWidensTheEditorUpToTheListsRightEdge)
{
    CEditForListCtrl* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    RECT before{};
    editor->GetWindowRect(&before);
    Type("123456789012");
    RECT wider{};
    editor->GetWindowRect(&wider);
    EXPECT_GT(wider.right, before.right);
    EXPECT_EQ(wider.left, before.left);
    Type("1234567890123456789012345678901234567890");
    RECT widest{};
    editor->GetWindowRect(&widest);
    m_list.ScreenToClient(&widest);
    RECT client{};
    m_list.GetClientRect(&client);
    EXPECT_EQ(widest.right, client.right);
}

TEST_F(EditableList, ScrollingCommitsTheEdit)
{
    for (int row = 5; row < 40; ++row) {
        m_list.InsertItem(row, "more");
        m_list.SetItemText(row, 2, "0");
    }
    ASSERT_NE(Open(1), nullptr);
    Type("3");
    m_list.Scroll(CSize(0, 200));
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(Editor(), nullptr);
    ASSERT_EQ(m_owner.ended.size(), 1u);
    EXPECT_EQ(std::string(m_list.GetItemText(1, 2)), "3");
}

TEST_F(EditableList, HitTestCellFindsTheColumnUnderThePoint)
{
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column) {
            int hitColumn = -1;
            EXPECT_EQ(m_list.HitTestCell(CellCentre(row, column), &hitColumn), row);
            EXPECT_EQ(hitColumn, column);
        }
    }
    RECT client{};
    m_list.GetClientRect(&client);
    int column = -1;
    EXPECT_EQ(m_list.HitTestCell(CPoint(client.right - 3, CellCentre(0, 0).y), &column), -1);
    EXPECT_EQ(m_list.HitTestCell(CPoint(20, client.bottom - 3), &column), -1);
}
