#include "platform/ui/CListBox.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/QtWndWidget.h"

#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

constexpr int kListBoxItemDataRole = Qt::UserRole;
constexpr int kListBoxItemHeightRole = Qt::UserRole + 1;
// The owner-drawn styles the list was made with: they never change.
constexpr char kOwnerDrawProperty[] = "vakoOwnerDrawStyle";

QListWidget* ListWidget(const CWnd* wnd) { return qobject_cast<QListWidget*>(wnd->GetWidget()); }

CListBox* ListBoxOf(const QListWidget* list) { return dynamic_cast<CListBox*>(CWnd::FromWidget(list)); }

// The list's widget: mouse events on its rows reach the window's handlers
// in client coordinates, as the rows' area is the client area.
class CListWidget : public vako::ui::CWndWidget<QListWidget> {
public:
    using CWndWidget::CWndWidget;

protected:
    bool viewportEvent(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            if (m_wnd)
                return vako::ui::DispatchToWindow(m_wnd, this, event,
                                                  [this](QEvent* e) { return QListWidget::viewportEvent(e); });
            break;
        default:
            break;
        }
        return QListWidget::viewportEvent(event);
    }
};

// The rows of an owner-drawn list: measured and drawn by the list's owner.
class CListDelegate : public QStyledItemDelegate {
public:
    explicit CListDelegate(QListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant height = index.data(kListBoxItemHeightRole);
        return QSize(m_list->viewport()->width(), height.isValid() ? height.toInt() : option.fontMetrics.height());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        CListBox* self = ListBoxOf(m_list);
        if (!self)
            return;
        UINT state = 0;
        if (option.state & QStyle::State_Selected)
            state |= ODS_SELECTED;
        if ((option.state & QStyle::State_HasFocus) || (m_list->hasFocus() && m_list->currentRow() == index.row()))
            state |= ODS_FOCUS;
        if (!(option.state & QStyle::State_Enabled))
            state |= ODS_DISABLED;
        const QRect r = option.rect;
        const RECT item{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        vako::ui::DrawOverPainter(painter, [&](CDC* dc) { self->DrawOwnerItem(dc, index.row(), item, state); });
    }

private:
    QListWidget* m_list;
};

} // namespace

CListBox::CListBox() = default;
CListBox::~CListBox() = default;

QWidget* CListBox::CreateWidget(QWidget* parent) { return new CListWidget(this, parent); }

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    QListWidget* list = ListWidget(this);
    // Kept with the widget, which a subclassing window takes over.
    list->setProperty(kOwnerDrawProperty, uint(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)));
    list->setSelectionMode((style & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
    list->setSortingEnabled((style & LBS_SORT) != 0);
    list->setUniformItemSizes(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (IsOwnerDrawn()) {
        list->setItemDelegate(new CListDelegate(list));
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    }
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        CListBox* self = ListBoxOf(list);
        if (self && !self->m_programChange)
            self->Notify(LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list] {
        if (CListBox* self = ListBoxOf(list))
            self->Notify(LBN_DBLCLK);
    });
    return TRUE;
}

BOOL CListBox::IsOwnerDrawn() const
{
    QListWidget* list = ListWidget(this);
    return list ? list->property(kOwnerDrawProperty).toUInt() != 0
                : (m_dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

BOOL CListBox::ModifyStyle(DWORD remove, DWORD add)
{
    QListWidget* list = ListWidget(this);
    if (!list)
        return FALSE;
    m_dwStyle = (m_dwStyle & ~remove) | add;
    list->setSelectionMode((m_dwStyle & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                                                         : QAbstractItemView::SingleSelection);
    list->setSortingEnabled((m_dwStyle & LBS_SORT) != 0);
    return TRUE;
}

void CListBox::Notify(int code)
{
    if (!(m_dwStyle & LBS_NOTIFY))
        return;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKELONG(WORD(m_nID), WORD(code)), reinterpret_cast<LPARAM>(this));
}

int CListBox::AddString(LPCSTR text)
{
    QListWidget* list = ListWidget(this);
    if (!list)
        return LB_ERR;
    return InsertString(list->isSortingEnabled() ? -2 : -1, text);
}

int CListBox::InsertString(int index, LPCSTR text)
{
    QListWidget* list = ListWidget(this);
    if (!list || index > list->count())
        return LB_ERR;
    auto* item = new QListWidgetItem(vako::ui::FromAnsi(text));
    item->setData(kListBoxItemDataRole, QVariant::fromValue<qulonglong>(0));
    m_programChange = true;
    if (index == -2) {
        list->addItem(item);  // sorted into place
    } else {
        list->insertItem(index < 0 ? list->count() : index, item);
    }
    m_programChange = false;
    const int row = list->row(item);
    ApplyHeight(row);
    return row;
}

int CListBox::DeleteString(int index)
{
    QListWidget* list = ListWidget(this);
    if (!list || index < 0 || index >= list->count())
        return LB_ERR;
    m_programChange = true;
    delete list->takeItem(index);
    m_programChange = false;
    return list->count();
}

void CListBox::ResetContent()
{
    if (QListWidget* list = ListWidget(this)) {
        m_programChange = true;
        list->clear();
        m_programChange = false;
    }
}

int CListBox::GetCount() const
{
    QListWidget* list = ListWidget(this);
    return list ? list->count() : 0;
}

int CListBox::GetText(int index, CString& text) const
{
    QListWidget* list = ListWidget(this);
    QListWidgetItem* item = list ? list->item(index) : nullptr;
    if (!item)
        return LB_ERR;
    text = vako::ui::ToAnsi(item->text());
    return text.GetLength();
}

int CListBox::GetTextLen(int index) const
{
    CString text;
    return GetText(index, text) == LB_ERR ? LB_ERR : text.GetLength();
}

int CListBox::SetItemData(int index, ULONG_PTR data)
{
    QListWidget* list = ListWidget(this);
    QListWidgetItem* item = list ? list->item(index) : nullptr;
    if (!item)
        return LB_ERR;
    item->setData(kListBoxItemDataRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

ULONG_PTR CListBox::GetItemData(int index) const
{
    QListWidget* list = ListWidget(this);
    QListWidgetItem* item = list ? list->item(index) : nullptr;
    return item ? ULONG_PTR(item->data(kListBoxItemDataRole).toULongLong()) : ULONG_PTR(LB_ERR);
}

int CListBox::GetCurSel() const
{
    QListWidget* list = ListWidget(this);
    if (!list)
        return LB_ERR;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? LB_ERR : list->row(selected.front());
}

int CListBox::SetCurSel(int index)
{
    QListWidget* list = ListWidget(this);
    if (!list)
        return LB_ERR;
    m_programChange = true;
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        m_programChange = false;
        return index == -1 ? LB_ERR : LB_ERR;
    }
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(index));
    m_programChange = false;
    return index;
}

int CListBox::GetSel(int index) const
{
    QListWidget* list = ListWidget(this);
    QListWidgetItem* item = list ? list->item(index) : nullptr;
    return item ? (item->isSelected() ? 1 : 0) : LB_ERR;
}

int CListBox::SetSel(int index, BOOL select)
{
    QListWidget* list = ListWidget(this);
    if (!list)
        return LB_ERR;
    m_programChange = true;
    if (index == -1) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSelected(select);
    } else if (QListWidgetItem* item = list->item(index)) {
        item->setSelected(select);
    } else {
        m_programChange = false;
        return LB_ERR;
    }
    m_programChange = false;
    return 0;
}

int CListBox::GetSelCount() const { return int(GetSelItems().size()); }

std::vector<int> CListBox::GetSelItems() const
{
    std::vector<int> rows;
    QListWidget* list = ListWidget(this);
    for (int row = 0; list && row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            rows.push_back(row);
    }
    return rows;
}

int CListBox::GetCaretIndex() const
{
    QListWidget* list = ListWidget(this);
    return list ? list->currentRow() : LB_ERR;
}

int CListBox::SetCaretIndex(int index)
{
    QListWidget* list = ListWidget(this);
    if (!list || index < 0 || index >= list->count())
        return LB_ERR;
    m_programChange = true;
    list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    m_programChange = false;
    return 0;
}

int CListBox::GetTopIndex() const
{
    QListWidget* list = ListWidget(this);
    if (!list || list->count() == 0)
        return 0;
    for (int row = 0; row < list->count(); ++row) {
        if (!list->isRowHidden(row) && list->visualItemRect(list->item(row)).bottom() >= 0)
            return row;
    }
    return 0;
}

int CListBox::SetTopIndex(int index)
{
    QListWidget* list = ListWidget(this);
    if (!list || index < 0 || index >= list->count())
        return LB_ERR;
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}

int CListBox::GetItemRect(int index, LPRECT rect) const
{
    QListWidget* list = ListWidget(this);
    QListWidgetItem* item = list ? list->item(index) : nullptr;
    if (!item || !rect)
        return LB_ERR;
    const QRect r = list->visualItemRect(item);
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return 0;
}

int CListBox::ItemFromPoint(CPoint point) const
{
    QListWidget* list = ListWidget(this);
    QListWidgetItem* item = list ? list->itemAt(point.x, point.y) : nullptr;
    return item ? list->row(item) : LB_ERR;
}

int CListBox::SetItemHeight(int index, UINT height)
{
    QListWidget* list = ListWidget(this);
    if (!list)
        return LB_ERR;
    if (!(m_dwStyle & LBS_OWNERDRAWVARIABLE)) {
        m_fixedHeight = int(height);
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setData(kListBoxItemHeightRole, int(height));
        return 0;
    }
    QListWidgetItem* item = list->item(index);
    if (!item)
        return LB_ERR;
    item->setData(kListBoxItemHeightRole, int(height));
    list->setRowHidden(index, height == 0);
    return 0;
}

int CListBox::GetItemHeight(int index) const
{
    QListWidget* list = ListWidget(this);
    if (!list)
        return LB_ERR;
    QListWidgetItem* item = list->item((m_dwStyle & LBS_OWNERDRAWVARIABLE) ? index : 0);
    if (!item)
        return m_fixedHeight >= 0 ? m_fixedHeight : list->fontMetrics().height();
    const QVariant height = item->data(kListBoxItemHeightRole);
    return height.isValid() ? height.toInt() : list->fontMetrics().height();
}

void CListBox::SetHorizontalExtent(int extent)
{
    m_extent = extent;
    if (QListWidget* list = ListWidget(this)) {
        // The rows are drawn as wide as the extent, so the bar scrolls them.
        const int overflow = std::max(0, extent - list->viewport()->width());
        list->horizontalScrollBar()->setRange(0, overflow);
    }
}

void CListBox::SetRedraw(BOOL redraw)
{
    if (QListWidget* list = ListWidget(this)) {
        list->setUpdatesEnabled(redraw);
        if (redraw)
            list->viewport()->update();
    }
}

UINT CListBox::MeasureOwnerItem(int index)
{
    QListWidget* list = ListWidget(this);
    if (!list)
        return 0;
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = m_nID;
    measure.itemID = UINT(index);
    measure.itemWidth = UINT(list->viewport()->width());
    measure.itemHeight = UINT(list->fontMetrics().height());
    measure.itemData = GetItemData(index);
    if (CWnd* parent = GetParent())
        parent->OnMeasureItem(int(m_nID), &measure);
    else
        MeasureItem(&measure);
    return measure.itemHeight;
}

void CListBox::ApplyHeight(int index)
{
    if (!IsOwnerDrawn())
        return;
    if (m_dwStyle & LBS_OWNERDRAWVARIABLE) {
        SetItemHeight(index, MeasureOwnerItem(index));
        return;
    }
    if (m_fixedHeight < 0)
        m_fixedHeight = int(MeasureOwnerItem(0));
    if (QListWidget* list = ListWidget(this))
        list->item(index)->setData(kListBoxItemHeightRole, m_fixedHeight);
}

void CListBox::RemeasureItems()
{
    QListWidget* list = ListWidget(this);
    for (int row = 0; list && row < list->count(); ++row)
        ApplyHeight(row);
    if (list)
        list->doItemsLayout();
}

// The rows are drawn with the list's own font selected, as the system's
// list box does: the font of its dialog, the one the rows were measured
// with. A row drawn in the device's default font would be taller than its
// row and lose its descenders.
void CListBox::DrawOwnerItem(CDC* dc, int index, const RECT& rect, UINT state)
{
    CFont font;
    CFont* previous = nullptr;
    const auto* dialog = dynamic_cast<const CDialog*>(GetParent());
    LOGFONTA face{};
    if (dialog && dialog->GetTemplateFont(face) && font.CreateFontIndirect(&face))
        previous = dc->SelectObject(&font);
    DrawOwnerDrawnItem(ODT_LISTBOX, index, GetItemData(index), dc, rect, state,
                       [this](LPDRAWITEMSTRUCT draw) { DrawItem(draw); });
    if (previous)
        dc->SelectObject(previous);
}

void CListBox::InvalidateRows()
{
    if (QListWidget* list = ListWidget(this))
        list->viewport()->update();
}
