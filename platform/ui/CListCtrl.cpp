#include "platform/ui/CListCtrl.h"

#include "platform/ui/CInPlaceEdit.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/QtWndWidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr int kListCtrlItemDataRole = Qt::UserRole + 1;

Qt::Alignment AlignmentOf(int format)
{
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int FormatOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return LVCFMT_RIGHT;
    if (alignment & Qt::AlignHCenter)
        return LVCFMT_CENTER;
    return LVCFMT_LEFT;
}

CPoint ToCPoint(const QPoint& point) { return CPoint(point.x(), point.y()); }

} // namespace

// The table behind the control. Mouse events of its viewport reach the
// control's handlers in the control's client coordinates; the table's own
// handling runs as their default.
class CListCtrlWidget : public vako::ui::CWndWidget<QTableWidget> {
public:
    CListCtrlWidget(CListCtrl* list, QWidget* parent) : CWndWidget(list, parent)
    {
        setColumnCount(0);
        setRowCount(0);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        horizontalHeader()->setStretchLastSection(false);
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setSectionsMovable(false);
        horizontalHeader()->setMinimumSectionSize(0);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setTabKeyNavigation(false);
        setWordWrap(false);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { OnItemChanged(item); });
        m_labelTimer.setSingleShot(true);
        connect(&m_labelTimer, &QTimer::timeout, this, [this] {
            CListCtrl* list = List();
            if (list && list->GetItemState(m_labelRow, LVIS_FOCUSED))
                list->EditLabel(m_labelRow);
        });
    }

    CListCtrl* List() const { return dynamic_cast<CListCtrl*>(m_wnd); }

    // Connects the selection model's notices (again after a model change).
    void WatchSelection()
    {
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection& selected, const QItemSelection& deselected) {
                    for (int row : RowsOf(deselected))
                        Notify(row, LVIS_SELECTED, false);
                    for (int row : RowsOf(selected))
                        Notify(row, LVIS_SELECTED, true);
                });
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current, const QModelIndex& previous) {
                    if (previous.isValid())
                        Notify(previous.row(), LVIS_FOCUSED, false);
                    if (current.isValid())
                        Notify(current.row(), LVIS_FOCUSED, true);
                });
    }

    // The check state each row had at its last notice.
    std::vector<Qt::CheckState> m_checks;
    QTimer m_labelTimer;
    int m_labelRow = -1;

    // Lays the rows out now, so the scroll ranges fit the rows.
    void Relayout()
    {
        executeDelayedItemsLayout();
        updateGeometries();
    }

    QPoint ClientToViewport(const QPoint& client) const { return client - viewport()->pos(); }
    QPoint ViewportToClient(const QPoint& point) const { return point + viewport()->pos(); }

protected:
    bool viewportEvent(QEvent* event) override
    {
        CListCtrl* list = List();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (list)
                return DispatchMouse(list, static_cast<QMouseEvent*>(event));
            break;
        default:
            break;
        }
        return QTableWidget::viewportEvent(event);
    }

    void scrollContentsBy(int dx, int dy) override
    {
        // A scroll ends an edit in a child box: the box would stay behind
        // over another row.
        QWidget* focus = QApplication::focusWidget();
        if (CListCtrl* list = List(); list && focus && focus != this && isAncestorOf(focus))
            list->SetFocus();
        QTableWidget::scrollContentsBy(dx, dy);
    }

private:
    bool DispatchMouse(CListCtrl* list, QMouseEvent* event)
    {
        const QPoint client = ViewportToClient(event->position().toPoint());
        QMouseEvent mapped(event->type(), QPointF(client), event->scenePosition(), event->globalPosition(),
                           event->button(), event->buttons(), event->modifiers());
        const QEvent::Type type = event->type();
        QPointer<QWidget> alive(this);
        const bool handled = vako::ui::DispatchToWindow(list, this, &mapped, [&](QEvent*) {
            if (event->button() == Qt::LeftButton)
                WatchLabelClick(list, type, client);
            const bool result = QTableWidget::viewportEvent(event);
            if (type == QEvent::MouseButtonDblClick && event->button() == Qt::LeftButton && alive)
                list->NotifyActivate(NM_DBLCLK, ToCPoint(client));
            else if (type == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton && alive)
                list->NotifyActivate(NM_CLICK, ToCPoint(client));
            return result;
        });
        event->setAccepted(mapped.isAccepted());
        return handled;
    }

    // A click on the label of the row that is selected and focused already
    // edits the label once no double click followed it.
    void WatchLabelClick(CListCtrl* list, QEvent::Type type, const QPoint& client)
    {
        if (type == QEvent::MouseButtonDblClick) {
            m_labelTimer.stop();
            return;
        }
        if (type != QEvent::MouseButtonPress || !(list->GetStyle() & LVS_EDITLABELS))
            return;
        LVHITTESTINFO hit;
        hit.pt = POINT{client.x(), client.y()};
        const int row = list->SubItemHitTest(&hit);
        const UINT active = LVIS_SELECTED | LVIS_FOCUSED;
        if (row < 0 || hit.iSubItem != 0 || list->GetItemState(row, active) != active)
            return;
        m_labelRow = row;
        m_labelTimer.start(QApplication::doubleClickInterval());
    }

    static std::vector<int> RowsOf(const QItemSelection& selection)
    {
        std::vector<int> rows;
        for (const QModelIndex& index : selection.indexes()) {
            if (std::find(rows.begin(), rows.end(), index.row()) == rows.end())
                rows.push_back(index.row());
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    void Notify(int row, UINT bit, bool on)
    {
        CListCtrl* list = List();
        if (!list || list->m_quiet || row < 0 || row >= rowCount())
            return;
        const UINT now = list->GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK);
        const UINT before = on ? now & ~bit : now | bit;
        list->NotifyStateChange(row, LVIF_STATE, now, before);
    }

    void OnItemChanged(QTableWidgetItem* item)
    {
        CListCtrl* list = List();
        if (!list || item->column() != 0)
            return;
        const int row = item->row();
        if (row < 0 || row >= int(m_checks.size()) || !(item->flags() & Qt::ItemIsUserCheckable))
            return;
        const Qt::CheckState check = item->checkState();
        if (check == m_checks[row])
            return;
        const UINT oldImage = INDEXTOSTATEIMAGEMASK(m_checks[row] == Qt::Checked ? 2 : 1);
        m_checks[row] = check;
        if (list->m_quiet)
            return;
        const UINT now = list->GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK);
        list->NotifyStateChange(row, LVIF_STATE, now, (now & ~LVIS_STATEIMAGEMASK) | oldImage);
    }
};

// The edit box of a label edit: Enter or the loss of the focus ends it,
// Esc cancels it; it goes when the edit ends.
class CLabelEdit : public CInPlaceEdit {
public:
    CLabelEdit(CListCtrl* list, int row) : m_list(list), m_row(row) {}

    UINT OnGetDlgCode() override { return DLGC_WANTALLKEYS; }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        // Enter and Esc end the edit as characters; the dialog never sees
        // them.
        if (key != VK_ESCAPE && key != VK_RETURN)
            Default();
    }
    void OnChar(UINT code, UINT repeat, UINT flags) override
    {
        if (code == VK_ESCAPE || code == VK_RETURN) {
            m_cancelled = code == VK_ESCAPE;
            m_list->SetFocus();
            // Without the focus on the window the edit ends here.
            End();
            return;
        }
        Default();
    }
    void OnKillFocus(CWnd* newWindow) override
    {
        Default();
        End();
    }
    void End()
    {
        if (m_ended)
            return;
        m_ended = true;
        const CString text = GetWindowText();
        CListCtrl* list = m_list;
        const int row = m_row;
        const bool cancelled = m_cancelled;
        DestroyWindow();
        list->EndLabelEdit(row, cancelled ? nullptr : &text);
    }

private:
    CListCtrl* m_list;
    int m_row;
    bool m_cancelled = false;
    bool m_ended = false;
};

namespace {
CListCtrlWidget* Table(const CListCtrl* list) { return dynamic_cast<CListCtrlWidget*>(list->GetWidget()); }
} // namespace

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl()
{
    if (CEdit* edit = std::exchange(m_labelEdit, nullptr))
        edit->DestroyWindow();
}

QWidget* CListCtrl::CreateWidget(QWidget* parent)
{
    auto* table = new CListCtrlWidget(this, parent);
    table->WatchSelection();
    return table;
}

void CListCtrl::OnDestroy()
{
    QWidget* table = GetWidget();
    QWidget* focus = QApplication::focusWidget();
    if (table && focus && focus != table && table->isAncestorOf(focus))
        SetFocus();
    if (m_labelEdit)
        static_cast<CLabelEdit*>(m_labelEdit)->End();
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    ApplyStyles();
    return TRUE;
}

BOOL CListCtrl::ModifyStyle(DWORD remove, DWORD add)
{
    m_dwStyle = (m_dwStyle & ~remove) | add;
    ApplyStyles();
    return TRUE;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    const DWORD old = m_extendedStyle;
    m_extendedStyle = style;
    ApplyStyles();
    if ((old ^ style) & LVS_EX_CHECKBOXES) {
        if (CListCtrlWidget* table = Table(this)) {
            const bool checks = style & LVS_EX_CHECKBOXES;
            QSignalBlocker quiet(table);
            for (int row = 0; row < table->rowCount(); ++row) {
                QTableWidgetItem* item = table->item(row, 0);
                if (!item)
                    continue;
                if (checks) {
                    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                    item->setCheckState(Qt::Unchecked);
                } else {
                    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
                    item->setData(Qt::CheckStateRole, QVariant());
                }
                table->m_checks[row] = Qt::Unchecked;
            }
        }
    }
    return old;
}

void CListCtrl::ApplyStyles()
{
    CListCtrlWidget* table = Table(this);
    if (!table)
        return;
    table->setSelectionMode(m_dwStyle & LVS_SINGLESEL ? QAbstractItemView::SingleSelection
                                                      : QAbstractItemView::ExtendedSelection);
    table->horizontalHeader()->setSectionsClickable(!(m_dwStyle & LVS_NOSORTHEADER));
    table->setShowGrid(m_extendedStyle & LVS_EX_GRIDLINES);
    table->setGridStyle(Qt::SolidLine);
}

// ---- columns ------------------------------------------------------------

int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int)
{
    CListCtrlWidget* table = Table(this);
    if (!table || column < 0)
        return -1;
    column = std::min(column, table->columnCount());
    QSignalBlocker quiet(table);
    table->insertColumn(column);
    auto* header = new QTableWidgetItem(vako::ui::FromAnsi(heading));
    header->setTextAlignment(AlignmentOf(format));
    table->setHorizontalHeaderItem(column, header);
    for (int row = 0; row < table->rowCount(); ++row) {
        auto* item = new QTableWidgetItem();
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setTextAlignment(AlignmentOf(format));
        table->setItem(row, column, item);
    }
    if (width >= 0)
        table->setColumnWidth(column, width);
    return column;
}

BOOL CListCtrl::DeleteColumn(int column)
{
    CListCtrlWidget* table = Table(this);
    if (!table || column < 0 || column >= table->columnCount())
        return FALSE;
    QSignalBlocker quiet(table);
    table->removeColumn(column);
    return TRUE;
}

int CListCtrl::GetColumnCount() const
{
    CListCtrlWidget* table = Table(this);
    return table ? table->columnCount() : 0;
}

BOOL CListCtrl::GetColumn(int column, LVCOLUMNA* info) const
{
    CListCtrlWidget* table = Table(this);
    if (!table || !info || column < 0 || column >= table->columnCount())
        return FALSE;
    QTableWidgetItem* header = table->horizontalHeaderItem(column);
    if (info->mask & LVCF_FMT)
        info->fmt = header ? FormatOf(Qt::Alignment(header->textAlignment())) : LVCFMT_LEFT;
    if (info->mask & LVCF_WIDTH)
        info->cx = table->columnWidth(column);
    if ((info->mask & LVCF_TEXT) && info->pszText && info->cchTextMax > 0) {
        const CString text = header ? vako::ui::ToAnsi(header->text()) : CString();
        const int length = std::min(text.GetLength(), info->cchTextMax - 1);
        std::copy_n(static_cast<LPCSTR>(text), length, info->pszText);
        info->pszText[length] = '\0';
    }
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const
{
    CListCtrlWidget* table = Table(this);
    return table && column >= 0 && column < table->columnCount() ? table->columnWidth(column) : 0;
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    CListCtrlWidget* table = Table(this);
    if (!table || column < 0 || column >= table->columnCount())
        return FALSE;
    table->setColumnWidth(column, std::max(0, width));
    return TRUE;
}

// ---- rows -----------------------------------------------------------------

int CListCtrl::GetItemCount() const
{
    CListCtrlWidget* table = Table(this);
    return table ? table->rowCount() : 0;
}

int CListCtrl::InsertItem(int index, LPCSTR text)
{
    CListCtrlWidget* table = Table(this);
    if (!table || index < 0)
        return -1;
    index = std::min(index, table->rowCount());
    const bool checks = m_extendedStyle & LVS_EX_CHECKBOXES;
    {
        QSignalBlocker quiet(table);
        table->insertRow(index);
        for (int column = 0; column < std::max(1, table->columnCount()); ++column) {
            auto* item = new QTableWidgetItem(column == 0 ? vako::ui::FromAnsi(text) : QString());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (QTableWidgetItem* header = table->horizontalHeaderItem(column))
                item->setTextAlignment(Qt::Alignment(header->textAlignment()));
            if (column == 0 && checks) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            if (column < table->columnCount())
                table->setItem(index, column, item);
            else
                delete item;
        }
        table->m_checks.insert(table->m_checks.begin() + index, Qt::Unchecked);
    }
    // A row of a list with check boxes is born with its state image.
    if (checks)
        NotifyStateChange(index, LVIF_STATE, INDEXTOSTATEIMAGEMASK(1), 0);
    return index;
}

BOOL CListCtrl::DeleteItem(int index)
{
    CListCtrlWidget* table = Table(this);
    if (!table || index < 0 || index >= table->rowCount())
        return FALSE;
    m_quiet = true;
    table->removeRow(index);
    table->m_checks.erase(table->m_checks.begin() + index);
    m_quiet = false;
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    CListCtrlWidget* table = Table(this);
    if (!table)
        return FALSE;
    m_quiet = true;
    table->setRowCount(0);
    table->m_checks.clear();
    m_quiet = false;
    return TRUE;
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    CListCtrlWidget* table = Table(this);
    QTableWidgetItem* item = table ? table->item(index, subItem) : nullptr;
    return item ? vako::ui::ToAnsi(item->text()) : CString();
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text)
{
    CListCtrlWidget* table = Table(this);
    QTableWidgetItem* item = table ? table->item(index, subItem) : nullptr;
    if (!item)
        return FALSE;
    QSignalBlocker quiet(table);
    item->setText(vako::ui::FromAnsi(text));
    table->viewport()->update();
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    CListCtrlWidget* table = Table(this);
    QTableWidgetItem* item = table ? table->item(index, 0) : nullptr;
    return item ? DWORD_PTR(item->data(kListCtrlItemDataRole).toULongLong()) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    CListCtrlWidget* table = Table(this);
    QTableWidgetItem* item = table ? table->item(index, 0) : nullptr;
    if (!item)
        return FALSE;
    QSignalBlocker quiet(table);
    item->setData(kListCtrlItemDataRole, qulonglong(data));
    return TRUE;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const
{
    CListCtrlWidget* table = Table(this);
    if (!table || index < 0 || index >= table->rowCount())
        return 0;
    UINT state = 0;
    if (table->selectionModel()->isRowSelected(index, QModelIndex()))
        state |= LVIS_SELECTED;
    if (table->currentIndex().isValid() && table->currentIndex().row() == index)
        state |= LVIS_FOCUSED;
    if (QTableWidgetItem* item = table->item(index, 0); item && (item->flags() & Qt::ItemIsUserCheckable))
        state |= INDEXTOSTATEIMAGEMASK(item->checkState() == Qt::Checked ? 2 : 1);
    return state & mask;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    CListCtrlWidget* table = Table(this);
    if (!table || index < -1 || index >= table->rowCount())
        return FALSE;
    const int first = index < 0 ? 0 : index;
    const int last = index < 0 ? table->rowCount() - 1 : index;
    QItemSelectionModel* selection = table->selectionModel();
    for (int row = first; row <= last; ++row) {
        const QModelIndex at = table->model()->index(row, 0);
        if (mask & LVIS_STATEIMAGEMASK) {
            const UINT image = (state & LVIS_STATEIMAGEMASK) >> 12;
            if (QTableWidgetItem* item = table->item(row, 0); item && image >= 1)
                item->setCheckState(image == 2 ? Qt::Checked : Qt::Unchecked);
        }
        if (mask & LVIS_FOCUSED) {
            if (state & LVIS_FOCUSED)
                selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
            else if (table->currentIndex().row() == row)
                selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        if (mask & LVIS_SELECTED) {
            const bool on = state & LVIS_SELECTED;
            if (on && table->selectionMode() == QAbstractItemView::SingleSelection)
                selection->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            else
                selection->select(at, (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                          QItemSelectionModel::Rows);
        }
    }
    return TRUE;
}

BOOL CListCtrl::GetCheck(int index) const
{
    return GetItemState(index, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

BOOL CListCtrl::SetCheck(int index, BOOL check)
{
    return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::GetNextItem(int start, UINT flags) const
{
    const int count = GetItemCount();
    const UINT wanted = (flags & LVNI_SELECTED ? LVIS_SELECTED : 0) | (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0);
    for (int row = std::max(0, start + 1); row < count; ++row) {
        if (GetItemState(row, wanted) == wanted)
            return row;
    }
    return -1;
}

UINT CListCtrl::GetSelectedCount() const
{
    CListCtrlWidget* table = Table(this);
    return table ? UINT(table->selectionModel()->selectedRows().size()) : 0;
}

// ---- geometry ---------------------------------------------------------------

void CListCtrl::GetClientRect(LPRECT rect) const
{
    *rect = RECT{};
    if (CListCtrlWidget* table = Table(this)) {
        // The area inside the frame, without the scroll bars; the header
        // is part of it.
        QRect viewport = table->viewport()->geometry();
        // Before the list is first shown its viewport has not been laid
        // out: the area inside the frame is what it will be.
        if (!table->isVisible()) {
            viewport = table->contentsRect();
            if (table->verticalScrollBar()->isVisibleTo(table))
                viewport.setRight(viewport.right() - table->verticalScrollBar()->width());
            if (table->horizontalScrollBar()->isVisibleTo(table))
                viewport.setBottom(viewport.bottom() - table->horizontalScrollBar()->height());
        }
        rect->right = viewport.right() + 1;
        rect->bottom = viewport.bottom() + 1;
    }
}

int CListCtrl::GetTopIndex() const
{
    CListCtrlWidget* table = Table(this);
    if (!table || table->rowCount() == 0)
        return 0;
    const int row = table->rowAt(0);
    return row < 0 ? 0 : row;
}

int CListCtrl::GetCountPerPage() const
{
    CListCtrlWidget* table = Table(this);
    if (!table)
        return 0;
    const int height = table->verticalHeader()->defaultSectionSize();
    return height > 0 ? table->viewport()->height() / height : 0;
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, int part) const
{
    CListCtrlWidget* table = Table(this);
    if (!table || !rect || index < 0 || index >= table->rowCount())
        return FALSE;
    if (part == LVIR_LABEL && table->columnCount() > 0)
        return GetSubItemRect(index, 0, LVIR_BOUNDS, rect);
    const QPoint origin = table->ViewportToClient(QPoint(-table->horizontalScrollBar()->value(), table->rowViewportPosition(index)));
    int width = 0;
    for (int column = 0; column < table->columnCount(); ++column)
        width += table->columnWidth(column);
    *rect = RECT{origin.x(), origin.y(), origin.x() + width, origin.y() + table->rowHeight(index)};
    return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int part, LPRECT rect) const
{
    CListCtrlWidget* table = Table(this);
    if (!table || !rect || index < 0 || index >= table->rowCount() || subItem < 0 ||
        subItem >= table->columnCount())
        return FALSE;
    const QPoint origin = table->ViewportToClient(
        QPoint(table->columnViewportPosition(subItem), table->rowViewportPosition(index)));
    *rect = RECT{origin.x(), origin.y(), origin.x() + table->columnWidth(subItem),
                 origin.y() + table->rowHeight(index)};
    return TRUE;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO info;
    info.pt = point;
    SubItemHitTest(&info);
    if (flags)
        *flags = info.flags;
    return info.iItem;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const
{
    CListCtrlWidget* table = Table(this);
    if (!info)
        return -1;
    info->iItem = -1;
    info->iSubItem = 0;
    info->flags = LVHT_NOWHERE;
    if (!table)
        return -1;
    const QPoint at = table->ClientToViewport(QPoint(info->pt.x, info->pt.y));
    if (!table->viewport()->rect().contains(at))
        return -1;
    const QModelIndex index = table->indexAt(at);
    if (!index.isValid())
        return -1;
    info->iItem = index.row();
    info->iSubItem = index.column();
    info->flags = LVHT_ONITEMLABEL;
    return info->iItem;
}

BOOL CListCtrl::EnsureVisible(int index, BOOL partialOK)
{
    CListCtrlWidget* table = Table(this);
    if (!table || index < 0 || index >= table->rowCount())
        return FALSE;
    table->Relayout();
    QScrollBar* bar = table->verticalScrollBar();
    const int top = GetTopIndex();
    const int perPage = std::max(1, GetCountPerPage());
    if (index < top) {
        bar->setValue(index);
    } else if (index >= top + perPage) {
        const int y = table->rowViewportPosition(index);
        const bool partlyShown = y >= 0 && y < table->viewport()->height();
        if (!(partialOK && partlyShown))
            bar->setValue(index - perPage + 1);
    }
    return TRUE;
}

BOOL CListCtrl::Scroll(CSize size)
{
    CListCtrlWidget* table = Table(this);
    if (!table)
        return FALSE;
    table->Relayout();
    if (size.cx)
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->value() + size.cx);
    const int height = table->verticalHeader()->defaultSectionSize();
    if (size.cy && height > 0)
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->value() + size.cy / height);
    return TRUE;
}

// ---- notifications -----------------------------------------------------------

LRESULT CListCtrl::NotifyOwner(NMHDR& header) { return NotifyOwner(header, m_nID); }

LRESULT CListCtrl::NotifyOwner(NMHDR& header, UINT id)
{
    header.hwndFrom = this;
    header.idFrom = id;
    LRESULT result = 0;
    if (OnNotifyReflect(&header, &result))
        return result;
    CWnd* owner = GetParent();
    return owner ? owner->SendMessage(WM_NOTIFY, m_nID, reinterpret_cast<LPARAM>(&header)) : 0;
}

void CListCtrl::NotifyStateChange(int index, UINT changedMask, UINT newState, UINT oldState)
{
    NMLISTVIEW notice;
    notice.hdr.code = LVN_ITEMCHANGED;
    notice.iItem = index;
    notice.uChanged = changedMask;
    notice.uNewState = newState;
    notice.uOldState = oldState;
    notice.lParam = LPARAM(GetItemData(index));
    NotifyOwner(notice.hdr);
}

void CListCtrl::NotifyActivate(UINT code, CPoint point)
{
    NMITEMACTIVATE notice;
    notice.hdr.code = code;
    LVHITTESTINFO hit;
    hit.pt = point;
    SubItemHitTest(&hit);
    notice.iItem = hit.iItem;
    notice.iSubItem = hit.iSubItem;
    notice.ptAction = point;
    if (hit.iItem >= 0)
        notice.lParam = LPARAM(GetItemData(hit.iItem));
    NotifyOwner(notice.hdr);
}

// ---- label editing ---------------------------------------------------------

CEdit* CListCtrl::EditLabel(int index)
{
    CListCtrlWidget* table = Table(this);
    if (!table || index < 0 || index >= table->rowCount() || table->columnCount() == 0)
        return nullptr;
    // Another edit ends first.
    if (m_labelEdit)
        SetFocus();
    if (m_labelEdit)
        return nullptr;
    EnsureVisible(index, FALSE);
    const CString label = GetItemText(index, 0);
    NMLVDISPINFOA notice;
    notice.hdr.code = LVN_BEGINLABELEDIT;
    notice.item.mask = LVIF_TEXT;
    notice.item.iItem = index;
    notice.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(label));
    if (NotifyOwner(notice.hdr) != 0)
        return nullptr;
    RECT cell{};
    GetSubItemRect(index, 0, LVIR_BOUNDS, &cell);
    auto* edit = new CLabelEdit(this, index);
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell, this, 1)) {
        delete edit;
        return nullptr;
    }
    edit->SetWindowText(label);
    edit->SetFocus();
    edit->SetSel(0, -1);
    m_labelEdit = edit;
    return edit;
}

CEdit* CListCtrl::GetEditControl() const { return m_labelEdit; }

void CListCtrl::EndLabelEdit(int index, const CString* text)
{
    m_labelEdit = nullptr;
    NMLVDISPINFOA notice;
    notice.hdr.code = LVN_ENDLABELEDIT;
    notice.item.mask = LVIF_TEXT;
    notice.item.iItem = index;
    notice.item.pszText = text ? const_cast<LPSTR>(static_cast<LPCSTR>(*text)) : nullptr;
    notice.item.cchTextMax = text ? int(text->GetLength()) : 0;
    if (NotifyOwner(notice.hdr) != 0 && text)
        SetItemText(index, 0, *text);
}

void CListCtrl::SetRedraw(BOOL redraw)
{
    if (QWidget* widget = GetWidget()) {
        widget->setUpdatesEnabled(redraw);
        if (redraw)
            widget->update();
    }
}
