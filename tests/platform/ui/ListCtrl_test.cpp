// The report-view list control: columns, rows with their data and states,
// the notices its owner hears, hit tests, scrolling and label editing.
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/QtWndWidget.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr UINT kListId = 3201;

// An owner that records what its list tells it and can answer.
class CListOwner : public CWnd {
public:
    struct Notice {
        UINT code;
        int item;
        int subItem;
        UINT newState;
        UINT oldState;
        std::string text;
        bool hasText;
    };
    std::vector<Notice> notices;
    LRESULT beginAnswer = 0;
    LRESULT endAnswer = TRUE;
    // Called on every state change (as a page unticks rows it refuses).
    std::function<void(const NMLISTVIEW&)> onChanged;

    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        EXPECT_EQ(header->idFrom, kListId);
        Notice notice{header->code, -1, 0, 0, 0, "", false};
        if (header->code == LVN_ITEMCHANGED) {
            auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
            notice.item = change->iItem;
            notice.newState = change->uNewState;
            notice.oldState = change->uOldState;
            notices.push_back(notice);
            if (onChanged)
                onChanged(*change);
        } else if (header->code == NM_DBLCLK || header->code == NM_CLICK) {
            auto* activate = reinterpret_cast<NMITEMACTIVATE*>(lParam);
            notice.item = activate->iItem;
            notice.subItem = activate->iSubItem;
            notices.push_back(notice);
        } else if (header->code == LVN_BEGINLABELEDIT || header->code == LVN_ENDLABELEDIT) {
            auto* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
            notice.item = info->item.iItem;
            notice.subItem = info->item.iSubItem;
            notice.hasText = info->item.pszText != nullptr;
            notice.text = info->item.pszText ? info->item.pszText : "";
            notices.push_back(notice);
            *result = header->code == LVN_BEGINLABELEDIT ? beginAnswer : endAnswer;
        }
        return TRUE;
    }

    std::vector<Notice> Of(UINT code) const
    {
        std::vector<Notice> found;
        for (const Notice& notice : notices) {
            if (notice.code == code)
                found.push_back(notice);
        }
        return found;
    }
};

class ListCtrl : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        ASSERT_TRUE(m_owner.Create(nullptr, "owner", WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
        ASSERT_TRUE(m_list.Create(LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_VISIBLE | WS_BORDER,
                                  RECT{10, 10, 330, 200}, &m_owner, kListId));
        // Focus moves only inside the active window.
        m_owner.GetWidget()->activateWindow();
        QApplication::setActiveWindow(m_owner.GetWidget());
        vako::ui::ProcessPendingEvents();
    }
    void TearDown() override
    {
        m_list.DestroyWindow();
        m_owner.DestroyWindow();
        vako::ui::ProcessPendingEvents();
    }

    QTableWidget* Table() { return static_cast<QTableWidget*>(m_list.GetWidget()); }

    void Fill(int rows)
    {
        m_list.InsertColumn(0, "Format", LVCFMT_LEFT, 150);
        m_list.InsertColumn(1, "Count", LVCFMT_RIGHT, 80);
        for (int row = 0; row < rows; ++row) {
            m_list.InsertItem(row, ("format " + std::to_string(row)).c_str());
            m_list.SetItemText(row, 1, std::to_string(row * 10).c_str());
            m_list.SetItemData(row, DWORD_PTR(1000 + row));
        }
    }

    // A mouse event at a client point of the list, as the toolkit sends it.
    void Mouse(QEvent::Type type, CPoint client)
    {
        QWidget* viewport = Table()->viewport();
        const QPointF local(client.x - viewport->x(), client.y - viewport->y());
        QMouseEvent event(type, local, viewport->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    void Click(CPoint client)
    {
        Mouse(QEvent::MouseButtonPress, client);
        Mouse(QEvent::MouseButtonRelease, client);
    }
    CPoint CellCentre(int row, int column)
    {
        RECT cell{};
        EXPECT_TRUE(m_list.GetSubItemRect(row, column, LVIR_BOUNDS, &cell));
        return CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    static void Key(QWidget* widget, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &release);
    }

    CListOwner m_owner;
    CListCtrl m_list;
};

} // namespace

TEST_F(ListCtrl, ColumnsKeepWidthAlignmentAndHeading)
{
    Fill(2);
    ASSERT_EQ(m_list.GetColumnCount(), 2);
    char heading[32] = {};
    LVCOLUMNA column;
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.pszText = heading;
    column.cchTextMax = sizeof heading;
    ASSERT_TRUE(m_list.GetColumn(1, &column));
    EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(column.cx, 80);
    EXPECT_STREQ(heading, "Count");
    EXPECT_FALSE(m_list.GetColumn(2, &column));
    m_list.SetColumnWidth(0, 3);
    EXPECT_EQ(m_list.GetColumnWidth(0), 3);

    // The right-aligned column draws its numbers at its right edge.
    Table()->item(1, 1)->setText("8");
    RECT cell{};
    m_list.GetSubItemRect(1, 1, LVIR_BOUNDS, &cell);
    const QImage picture = m_list.GetWidget()->grab().toImage();
    auto inked = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
            for (int y = cell.top + 2; y < cell.bottom - 2; ++y) {
                if (qGray(picture.pixel(x, y)) < 128)
                    return true;
            }
        }
        return false;
    };
    const int middle = (cell.left + cell.right) / 2;
    EXPECT_TRUE(inked(middle, cell.right - 1));
    EXPECT_FALSE(inked(cell.left + 2, middle));
}

TEST_F(ListCtrl, RowsKeepTextDataAndOrder)
{
    Fill(3);
    EXPECT_EQ(m_list.InsertItem(99, "last"), 3);
    EXPECT_EQ(m_list.InsertItem(1, "second"), 1);
    ASSERT_EQ(m_list.GetItemCount(), 5);
    EXPECT_EQ(std::string(m_list.GetItemText(2, 0)), "format 1");
    EXPECT_EQ(std::string(m_list.GetItemText(2, 1)), "10");
    EXPECT_EQ(m_list.GetItemData(2), 1001u);
    EXPECT_EQ(m_list.GetItemData(1), 0u);
    EXPECT_TRUE(m_list.DeleteItem(0));
    EXPECT_EQ(std::string(m_list.GetItemText(0, 0)), "second");
    EXPECT_FALSE(m_list.SetItemText(7, 0, "nowhere"));
    EXPECT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(m_list.GetItemCount(), 0);
}

TEST_F(ListCtrl, StateChangesReachTheOwnerWithOldAndNewState)
{
    Fill(3);
    m_owner.notices.clear();
    m_list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 1);
    EXPECT_EQ(m_list.GetSelectedCount(), 1u);
    auto changes = m_owner.Of(LVN_ITEMCHANGED);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].item, 1);
    EXPECT_EQ(changes[0].newState & LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(changes[0].oldState & LVIS_FOCUSED, 0u);
    EXPECT_EQ(changes[1].newState & LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(changes[1].oldState & LVIS_SELECTED, 0u);

    // In a single-selection list another row takes the selection over.
    m_owner.notices.clear();
    m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    changes = m_owner.Of(LVN_ITEMCHANGED);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].item, 1);
    EXPECT_EQ(changes[0].oldState & LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(changes[0].newState & LVIS_SELECTED, 0u);
    EXPECT_EQ(changes[1].item, 2);
    EXPECT_EQ(m_list.GetItemState(1, LVIS_FOCUSED | LVIS_SELECTED), UINT(LVIS_FOCUSED));

    // Removing rows tells nothing.
    m_owner.notices.clear();
    m_list.DeleteAllItems();
    EXPECT_TRUE(m_owner.notices.empty());
}

TEST_F(ListCtrl, CheckBoxesChangeByCallAndClickAndTheOwnerCanRefuseATick)
{
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // Rows born in a list with check boxes arrive unticked, with a notice.
    Fill(3);
    auto changes = m_owner.Of(LVN_ITEMCHANGED);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2].newState, INDEXTOSTATEIMAGEMASK(1));
    // The owner unticks any row whose count reads 0, as the format page does.
    m_owner.onChanged = [this](const NMLISTVIEW& change) {
        if (std::atoi(m_list.GetItemText(change.iItem, 1)) == 0 && m_list.GetCheck(change.iItem))
            m_list.SetCheck(change.iItem, FALSE);
    };
    m_owner.notices.clear();
    m_list.SetCheck(1);
    EXPECT_TRUE(m_list.GetCheck(1));
    changes = m_owner.Of(LVN_ITEMCHANGED);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(changes[0].oldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
    m_list.SetCheck(0);
    EXPECT_FALSE(m_list.GetCheck(0));

    // A click on the box of row 2 ticks it.
    RECT cell{};
    m_list.GetSubItemRect(2, 0, LVIR_BOUNDS, &cell);
    QStyleOptionViewItem option;
    option.initFrom(Table());
    option.rect = QRect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = Table()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, Table());
    Click(CPoint(box.center().x(), box.center().y()));
    EXPECT_TRUE(m_list.GetCheck(2));
    EXPECT_TRUE(Table()->showGrid());
    if (const char* folder = std::getenv("VAKO_DIALOG_PICTURES"))
        m_owner.GetWidget()->grab().save(QString::fromUtf8(folder) + "/list-check-boxes.png");
}

TEST_F(ListCtrl, HitTestsAndRectanglesAgree)
{
    Fill(4);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 2; ++column) {
            LVHITTESTINFO hit;
            hit.pt = CellCentre(row, column);
            EXPECT_EQ(m_list.SubItemHitTest(&hit), row);
            EXPECT_EQ(hit.iSubItem, column);
            EXPECT_EQ(m_list.HitTest(hit.pt), row);
        }
    }
    RECT bounds{};
    ASSERT_TRUE(m_list.GetItemRect(2, &bounds, LVIR_BOUNDS));
    EXPECT_EQ(bounds.right - bounds.left, 230);
    RECT second{};
    m_list.GetSubItemRect(2, 1, LVIR_BOUNDS, &second);
    EXPECT_EQ(second.left, bounds.left + 150);
    EXPECT_EQ(second.top, bounds.top);
    // The header and the empty area below the rows hit nothing.
    RECT client{};
    m_list.GetClientRect(&client);
    EXPECT_EQ(m_list.HitTest(CPoint(20, 3)), -1);
    EXPECT_EQ(m_list.HitTest(CPoint(20, client.bottom - 3)), -1);
    EXPECT_EQ(m_list.HitTest(CPoint(client.right - 3, bounds.top + 2)), -1);
}

TEST_F(ListCtrl, ClicksSelectAndDoubleClicksReachTheOwner)
{
    Fill(4);
    m_owner.notices.clear();
    Click(CellCentre(2, 1));
    EXPECT_EQ(m_list.GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED | LVIS_FOCUSED));
    Mouse(QEvent::MouseButtonDblClick, CellCentre(2, 1));
    auto doubles = m_owner.Of(NM_DBLCLK);
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].item, 2);
    EXPECT_EQ(doubles[0].subItem, 1);
    RECT client{};
    m_list.GetClientRect(&client);
    Mouse(QEvent::MouseButtonDblClick, CPoint(20, client.bottom - 3));
    doubles = m_owner.Of(NM_DBLCLK);
    ASSERT_EQ(doubles.size(), 2u);
    EXPECT_EQ(doubles[1].item, -1);
}

TEST_F(ListCtrl, EnsureVisibleScrollsTheRowIntoView)
{
    Fill(60);
    const int perPage = m_list.GetCountPerPage();
    ASSERT_GT(perPage, 2);
    ASSERT_LT(perPage, 60);
    EXPECT_EQ(m_list.GetTopIndex(), 0);
    EXPECT_TRUE(m_list.EnsureVisible(40, FALSE));
    EXPECT_EQ(m_list.GetTopIndex(), 40 - perPage + 1);
    // A row already in view does not scroll.
    const int top = m_list.GetTopIndex();
    m_list.EnsureVisible(top + 1, FALSE);
    EXPECT_EQ(m_list.GetTopIndex(), top);
    m_list.EnsureVisible(3, FALSE);
    EXPECT_EQ(m_list.GetTopIndex(), 3);
    EXPECT_FALSE(m_list.EnsureVisible(60, FALSE));
    // Rows scrolled out of view hit nothing where they were.
    RECT row{};
    m_list.GetItemRect(3, &row, LVIR_BOUNDS);
    EXPECT_EQ(m_list.HitTest(CPoint(row.left + 5, row.top + 2)), 3);
    m_list.Scroll(CSize(0, 2 * (row.bottom - row.top)));
    EXPECT_EQ(m_list.GetTopIndex(), 5);
    EXPECT_EQ(m_list.HitTest(CPoint(row.left + 5, row.top + 2)), 5);
}

TEST_F(ListCtrl, LabelEditsAskTheOwnerAndReportTheirText)
{
    Fill(3);
    struct Case {
        const char* name;
        LRESULT begin;
        LRESULT end;
        int finishKey;  // 0: the list takes the focus
        bool expectText;
        const char* label;
    } cases[] = {
        {"refused", TRUE, TRUE, 0, false, "format 1"},
        {"enter", 0, TRUE, Qt::Key_Return, true, "format 1 new"},
        {"focus loss", 0, TRUE, 0, true, "format 1 new"},
        {"owner declines", 0, FALSE, Qt::Key_Return, true, "format 1"},
        {"escape", 0, TRUE, Qt::Key_Escape, false, "format 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.SetItemText(1, 0, "format 1");
        m_owner.notices.clear();
        m_owner.beginAnswer = c.begin;
        m_owner.endAnswer = c.end;
        CEdit* edit = m_list.EditLabel(1);
        ASSERT_EQ(m_owner.Of(LVN_BEGINLABELEDIT).size(), 1u);
        if (c.begin) {
            EXPECT_EQ(edit, nullptr);
            EXPECT_TRUE(m_owner.Of(LVN_ENDLABELEDIT).empty());
            continue;
        }
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(m_list.GetEditControl(), edit);
        EXPECT_EQ(std::string(edit->GetWindowText()), "format 1");
        QWidget* box = edit->GetWidget();
        Key(box, Qt::Key_End);
        for (QChar ch : QString(" new"))
            Key(box, 0, ch);
        if (c.finishKey)
            Key(box, c.finishKey, c.finishKey == Qt::Key_Escape ? QString(QChar(27)) : QString("\r"));
        else
            m_list.SetFocus();
        vako::ui::ProcessPendingEvents();
        const auto ends = m_owner.Of(LVN_ENDLABELEDIT);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].item, 1);
        EXPECT_EQ(ends[0].hasText, c.expectText);
        if (c.expectText) {
            EXPECT_EQ(ends[0].text, "format 1 new");
        }
        EXPECT_EQ(std::string(m_list.GetItemText(1, 0)), c.label);
        EXPECT_EQ(m_list.GetEditControl(), nullptr);
    }
}

TEST_F(ListCtrl, AClickOnTheActiveRowsLabelEditsItWithEditLabels)
{
    Fill(3);
    auto waitPastDoubleClick = [] {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < QApplication::doubleClickInterval() + 100)
            vako::ui::ProcessPendingEvents();
    };
    // Without the style, or on a row that was not active, nothing starts.
    m_list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Click(CellCentre(1, 0));
    waitPastDoubleClick();
    EXPECT_EQ(m_list.GetEditControl(), nullptr);
    m_list.ModifyStyle(0, LVS_EDITLABELS);
    Click(CellCentre(2, 0));
    waitPastDoubleClick();
    EXPECT_EQ(m_list.GetEditControl(), nullptr);
    // A double click on the active row's label edits nothing.
    Click(CellCentre(2, 0));
    Mouse(QEvent::MouseButtonDblClick, CellCentre(2, 0));
    waitPastDoubleClick();
    EXPECT_EQ(m_list.GetEditControl(), nullptr);
    EXPECT_TRUE(m_owner.Of(LVN_BEGINLABELEDIT).empty());
    Click(CellCentre(2, 0));
    waitPastDoubleClick();
    ASSERT_NE(m_list.GetEditControl(), nullptr);
    const auto begins = m_owner.Of(LVN_BEGINLABELEDIT);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].item, 2);
}

TEST(ListCtrlTemplate, ADialogTemplateMakesAListControl)
{
    vako::qt::EnsureWidgetApplication();
    DialogTemplate dialog;
    dialog.id = 9301;
    dialog.cx = 200;
    dialog.cy = 120;
    dialog.controls = {ListViewControl(kListId, 7, 7, 186, 100, LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER)};
    vako::ui::RegisterDialogResource(dialog);
    CDialog page(9301);
    ASSERT_TRUE(page.Create(9301, nullptr));
    auto* list = dynamic_cast<CListCtrl*>(page.GetDlgItem(kListId));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->InsertColumn(0, "Format", LVCFMT_LEFT, 100), 0);
    EXPECT_EQ(list->InsertItem(0, "a"), 0);
    EXPECT_EQ(static_cast<QAbstractItemView*>(list->GetWidget())->selectionMode(),
              QAbstractItemView::SingleSelection);
    page.DestroyWindow();
}
