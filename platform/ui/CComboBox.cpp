#include "platform/ui/CComboBox.h"

#include "platform/qt/QPainterDCBackend.h"
#include "platform/ui/QtWndWidget.h"


#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

QComboBox* Combo(const CWnd* wnd) { return qobject_cast<QComboBox*>(wnd->GetWidget()); }

CComboBox* Owner(QComboBox* combo) { return dynamic_cast<CComboBox*>(CWnd::FromWidget(combo)); }

constexpr int kItemDataRole = Qt::UserRole;
constexpr int kItemHeightRole = Qt::UserRole + 1;  // a variable list's measured heights
constexpr int kFieldBorder = 3;  // the frame around the selection field, each side

// The dropped list of an owner-drawn combo box: its items are measured and
// drawn by the control's owner.
class COwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit COwnerDrawDelegate(QComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        CComboBox* self = Owner(m_combo);
        if (!self)
            return QStyledItemDelegate::sizeHint(option, index);
        return QSize(m_combo->width(), int(self->MeasureOwnerItem(index.row())));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        CComboBox* self = Owner(m_combo);
        if (!self)
            return;
        UINT state = 0;
        if (option.state & QStyle::State_Selected)
            state |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        if (!(option.state & QStyle::State_Enabled))
            state |= ODS_DISABLED;
        const QRect r = option.rect;
        const RECT item{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        vako::ui::DrawOverPainter(painter, [&](CDC* dc) { self->DrawOwnerItem(dc, index.row(), item, state); });
    }

private:
    QComboBox* m_combo;
};

} // namespace

CComboBox::CComboBox() = default;

CComboBox::~CComboBox() = default;

QWidget* CComboBox::CreateWidget(QWidget* parent) { return new vako::ui::CWndWidget<QComboBox>(this, parent); }

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    QComboBox* combo = Combo(this);
    bool list = (style & 0x3) == CBS_DROPDOWNLIST;
    combo->setEditable(!list);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Narrow combos of the tool bars keep their text readable.
    combo->setStyleSheet(QStringLiteral("QComboBox { padding: 0px 1px 0px 2px; } "
                                        "QComboBox::drop-down { width: 14px; }"));
    // Notifications go to the window that owns the widget when they happen
    // (a dialog's member may have taken it over); none once it is gone.
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), combo, [combo](int) {
        if (CComboBox* self = Owner(combo))
            self->Notify(CBN_SELCHANGE);
    });
    if (QLineEdit* edit = combo->lineEdit()) {
        QObject::connect(edit, &QLineEdit::textEdited, combo, [combo, edit](const QString& text) {
            // Typing leaves no item chosen unless the text is the chosen one's.
            const int chosen = combo->currentIndex();
            if (chosen >= 0 && combo->itemText(chosen) != text) {
                QSignalBlocker quiet(combo);
                const int cursor = edit->cursorPosition();
                combo->setCurrentIndex(-1);
                combo->setEditText(text);
                edit->setCursorPosition(cursor);
            }
            if (CComboBox* self = Owner(combo))
                self->Notify(CBN_EDITCHANGE);
        });
    }
    // The control has the focus while it or its edit field has it.
    QObject::connect(qApp, &QApplication::focusChanged, combo, [combo](QWidget*, QWidget* now) {
        CComboBox* self = Owner(combo);
        if (!self)
            return;
        bool has = now && (now == combo || combo->isAncestorOf(now));
        if (has != self->m_hasFocus) {
            self->m_hasFocus = has;
            if (self->IsOwnerDrawn())
                combo->update();  // the selection field shows the focus
            self->Notify(has ? CBN_SETFOCUS : CBN_KILLFOCUS);
        }
    });
    if (IsOwnerDrawn())
        InstallOwnerDrawing();
    return TRUE;
}

BOOL CComboBox::IsOwnerDrawn() const { return (m_dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

void CComboBox::InstallOwnerDrawing()
{
    QComboBox* combo = Combo(this);
    combo->setItemDelegate(new COwnerDrawDelegate(combo));
    if (auto* list = qobject_cast<QListView*>(combo->view()))
        list->setUniformItemSizes((m_dwStyle & CBS_OWNERDRAWVARIABLE) == 0);
}

UINT CComboBox::MeasureOwnerItem(int index)
{
    QComboBox* combo = Combo(this);
    if (!combo)
        return 0;
    const bool variable = (m_dwStyle & CBS_OWNERDRAWVARIABLE) != 0;
    if (index >= 0 && !variable && m_itemHeight >= 0)
        return UINT(m_itemHeight);
    if (index >= 0 && variable && index < combo->count()) {
        const QVariant stored = combo->itemData(index, kItemHeightRole);
        if (stored.isValid())
            return stored.toUInt();
    }
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_COMBOBOX;
    measure.CtlID = m_nID;
    // A fixed list measures its first item for all of them.
    measure.itemID = UINT(index >= 0 && !variable ? 0 : index);
    measure.itemWidth = UINT(combo->width());
    measure.itemHeight = UINT(combo->fontMetrics().height());
    measure.itemData = GetItemData(int(measure.itemID));
    if (CWnd* parent = GetParent())
        parent->OnMeasureItem(int(m_nID), &measure);
    else
        MeasureItem(&measure);
    if (index >= 0 && !variable && m_itemHeight < 0)
        m_itemHeight = int(measure.itemHeight);
    else if (index >= 0 && variable && index < combo->count())
        combo->setItemData(index, measure.itemHeight, kItemHeightRole);
    return measure.itemHeight;
}

void CComboBox::DrawOwnerItem(CDC* dc, int index, const RECT& rect, UINT state)
{
    DrawOwnerDrawnItem(ODT_COMBOBOX, index, GetItemData(index), dc, rect, state,
                       [this](LPDRAWITEMSTRUCT draw) { DrawItem(draw); });
}

void CComboBox::OnPaint()
{
    QComboBox* combo = Combo(this);
    if (!IsOwnerDrawn() || !combo) {
        Default();
        return;
    }
    // The frame and the arrow as the toolkit draws them, the selection
    // field by the owner.
    QStylePainter painter(combo);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    if (combo->view()->isVisible())
        option.state |= QStyle::State_On;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    UINT state = ODS_COMBOBOXEDIT;
    if (m_hasFocus && !combo->view()->isVisible())
        state |= ODS_SELECTED | ODS_FOCUS;
    if (!combo->isEnabled())
        state |= ODS_DISABLED;
    const RECT item{field.left(), field.top(), field.left() + field.width(), field.top() + field.height()};
    const int chosen = combo->currentIndex();
    vako::ui::DrawOverPainter(&painter, [&](CDC* dc) { DrawOwnerItem(dc, chosen, item, state); });
}

void CComboBox::Notify(int code)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKELONG(WORD(m_nID), WORD(code)), reinterpret_cast<LPARAM>(this));
}

int CComboBox::AddString(LPCSTR text)
{
    QComboBox* combo = Combo(this);
    if (!combo)
        return CB_ERR;
    if (IsOwnerDrawn() && !(m_dwStyle & CBS_HASSTRINGS)) {
        // The text is the item's data.
        combo->addItem(QString(), QVariant::fromValue(qulonglong(reinterpret_cast<ULONG_PTR>(text))));
        MeasureOwnerItem(combo->count() - 1);
        return combo->count() - 1;
    }
    combo->addItem(vako::ui::FromAnsi(text));
    if (m_dwStyle & CBS_SORT) {
        combo->model()->sort(0);
        return combo->findText(vako::ui::FromAnsi(text));
    }
    return combo->count() - 1;
}

int CComboBox::InsertItem(int index, LPCSTR text, HICON icon)
{
    QComboBox* combo = Combo(this);
    if (!combo)
        return CB_ERR;
    if (index < 0 || index > combo->count())
        index = combo->count();
    combo->insertItem(index, vako::ui::ToolkitIcon(icon), vako::ui::FromAnsi(text));
    return index;
}

int CComboBox::GetCount() const { return Combo(this) ? Combo(this)->count() : 0; }

int CComboBox::GetCurSel() const { return Combo(this) ? Combo(this)->currentIndex() : CB_ERR; }

int CComboBox::SetCurSel(int index)
{
    QComboBox* combo = Combo(this);
    if (!combo || index < -1 || index >= combo->count())
        return CB_ERR;
    combo->setCurrentIndex(index);
    if (index == -1 && combo->isEditable())
        combo->setEditText(QString());
    return index;
}

int CComboBox::GetLBText(int index, CString& text) const
{
    QComboBox* combo = Combo(this);
    if (!combo || index < 0 || index >= combo->count())
        return CB_ERR;
    text = vako::ui::ToAnsi(combo->itemText(index));
    return text.GetLength();
}

int CComboBox::FindStringExact(int start, LPCSTR text) const
{
    QComboBox* combo = Combo(this);
    if (!combo)
        return CB_ERR;
    QString wanted = vako::ui::FromAnsi(text);
    for (int i = 0; i < combo->count(); ++i) {
        int index = (start + 1 + i) % combo->count();
        if (combo->itemText(index).compare(wanted, Qt::CaseInsensitive) == 0)
            return index;
    }
    return CB_ERR;
}

void CComboBox::ResetContent()
{
    if (QComboBox* combo = Combo(this))
        combo->clear();
}

void CComboBox::LimitText(int count)
{
    // Limits what the user types; text set by the program is not cut.
    QComboBox* combo = Combo(this);
    if (!combo || !combo->lineEdit())
        return;
    QString pattern = count > 0 ? QStringLiteral(".{0,%1}").arg(count) : QStringLiteral(".*");
    combo->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), combo));
}

void CComboBox::SetDroppedHeight(int height)
{
    if (QComboBox* combo = Combo(this))
        combo->setMaxVisibleItems(std::max(1, height / std::max(1, combo->fontMetrics().height() + 2)));
}

int CComboBox::SetItemHeight(int index, UINT height)
{
    QComboBox* combo = Combo(this);
    if (!combo || index < -1)
        return CB_ERR;
    if (index == -1) {
        m_fieldHeight = int(height);
        combo->setFixedHeight(int(height) + 2 * kFieldBorder);
        return 0;
    }
    if (!IsOwnerDrawn()) {
        combo->view()->setStyleSheet(QStringLiteral("QAbstractItemView::item { min-height: %1px; }").arg(height));
        return 0;
    }
    if (m_dwStyle & CBS_OWNERDRAWVARIABLE) {
        if (index >= combo->count())
            return CB_ERR;
        combo->setItemData(index, height, kItemHeightRole);
    } else {
        m_itemHeight = int(height);
    }
    combo->view()->doItemsLayout();
    return 0;
}

int CComboBox::GetItemHeight(int index) const
{
    QComboBox* combo = Combo(this);
    if (!combo || index < -1)
        return CB_ERR;
    if (index == -1)
        return m_fieldHeight >= 0 ? m_fieldHeight : combo->height() - 2 * kFieldBorder;
    if (!IsOwnerDrawn())
        return combo->fontMetrics().height();
    return int(const_cast<CComboBox*>(this)->MeasureOwnerItem(index));
}

int CComboBox::SetItemData(int index, ULONG_PTR data)
{
    QComboBox* combo = Combo(this);
    if (!combo || index < 0 || index >= combo->count())
        return CB_ERR;
    combo->setItemData(index, QVariant::fromValue(qulonglong(data)), kItemDataRole);
    return 0;
}

ULONG_PTR CComboBox::GetItemData(int index) const
{
    QComboBox* combo = Combo(this);
    if (!combo || index < 0 || index >= combo->count())
        return 0;
    return ULONG_PTR(combo->itemData(index, kItemDataRole).toULongLong());
}

void CComboBox::SetFont(const LOGFONTA& font)
{
    QComboBox* combo = Combo(this);
    if (!combo)
        return;
    // The face as the window layer maps it, at the given height, for the
    // box, its edit field and its list.
    SetWindowFont(font);
    if (combo->lineEdit())
        combo->lineEdit()->setFont(combo->font());
}

int CComboBox::GetWidthToShow(LPCSTR text) const
{
    QComboBox* combo = Combo(this);
    if (!combo)
        return 0;
    const QFontMetrics metrics(combo->lineEdit() ? combo->lineEdit()->font() : combo->font());
    // The edit field keeps a margin of two pixels on either side.
    const int textWidth = metrics.horizontalAdvance(vako::ui::FromAnsi(text)) + 4;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(textWidth, metrics.height()), combo)
        .width();
}

void CComboBox::SetEditSel(int start, int end)
{
    QComboBox* combo = Combo(this);
    if (!combo || !combo->lineEdit())
        return;
    if (start == 0 && end == -1)
        combo->lineEdit()->selectAll();
    else
        combo->lineEdit()->setSelection(start, end - start);
}

void CComboBox::ShowDropDown(BOOL show)
{
    QComboBox* combo = Combo(this);
    if (!combo)
        return;
    if (show)
        combo->showPopup();
    else
        combo->hidePopup();
}

BOOL CComboBox::GetDroppedState() const
{
    QComboBox* combo = Combo(this);
    return combo && combo->view()->isVisible() ? TRUE : FALSE;
}

void CComboBox::SetWindowText(LPCSTR text)
{
    QComboBox* combo = Combo(this);
    if (!combo)
        return;
    if (combo->isEditable())
        combo->setEditText(vako::ui::FromAnsi(text));
    else
        combo->setCurrentIndex(combo->findText(vako::ui::FromAnsi(text)));
}

CString CComboBox::GetWindowText() const
{
    QComboBox* combo = Combo(this);
    return combo ? vako::ui::ToAnsi(combo->currentText()) : CString();
}

// ---- CButton -----------------------------------------------------------------

CButton::CButton() = default;
CButton::~CButton() = default;

QWidget* CButton::CreateWidget(QWidget* parent)
{
    switch (m_createStyle & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX: return new vako::ui::CWndWidget<QCheckBox>(this, parent);
    case BS_AUTORADIOBUTTON: {
        // The dialog keeps its groups apart; the toolkit would make every
        // radio button of one parent exclusive.
        auto* radio = new vako::ui::CWndWidget<QRadioButton>(this, parent);
        radio->setAutoExclusive(false);
        return radio;
    }
    case BS_GROUPBOX: return new vako::ui::CWndWidget<QGroupBox>(this, parent);
    default: return new vako::ui::CWndWidget<QPushButton>(this, parent);
    }
}

BOOL CButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_createStyle = style;
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    if (auto* box = qobject_cast<QGroupBox*>(GetWidget())) {
        box->setTitle(vako::ui::FromAnsi(text));
        box->lower();
        return TRUE;
    }
    auto* button = static_cast<QAbstractButton*>(GetWidget());
    button->setText(vako::ui::FromAnsi(text));
    QObject::connect(button, &QAbstractButton::clicked, button, [button] {
        CWnd* self = CWnd::FromWidget(button);
        CWnd* parent = self ? self->GetParent() : nullptr;
        if (parent)
            parent->SendMessage(WM_COMMAND, MAKELONG(WORD(self->GetDlgCtrlID()), WORD(BN_CLICKED)),
                                reinterpret_cast<LPARAM>(self));
    });
    return TRUE;
}

void CButton::SetWindowText(LPCSTR text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(GetWidget()))
        button->setText(vako::ui::FromAnsi(text));
    else if (auto* box = qobject_cast<QGroupBox*>(GetWidget()))
        box->setTitle(vako::ui::FromAnsi(text));
}

CString CButton::GetWindowText() const
{
    if (auto* box = qobject_cast<QGroupBox*>(GetWidget()))
        return vako::ui::ToAnsi(box->title());
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    return button ? vako::ui::ToAnsi(button->text()) : CString();
}

int CButton::GetCheck() const
{
    if (auto* box = qobject_cast<QCheckBox*>(GetWidget()); box && box->isTristate()) {
        const Qt::CheckState state = box->checkState();
        return state == Qt::Checked ? BST_CHECKED : state == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
    }
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    return button && button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check)
{
    if (auto* box = qobject_cast<QCheckBox*>(GetWidget()); box && box->isTristate()) {
        const Qt::CheckState state =
            check == BST_CHECKED ? Qt::Checked : check == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked;
        box->setProperty("vakoProgramCheck", true);
        box->setCheckState(state);
        box->setProperty("vakoLastCheck", int(state));
        box->setProperty("vakoProgramCheck", false);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    if (button && button->isCheckable())
        button->setChecked(check == BST_CHECKED);
}

void CButton::OnPaint()
{
    auto* button = qobject_cast<QPushButton*>(GetWidget());
    if ((m_dwStyle & 0xF) != BS_OWNERDRAW || !button) {
        Default();
        return;
    }
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = m_nID;
    draw.hwndItem = this;
    draw.rcItem = RECT{0, 0, button->width(), button->height()};
    if (button->isDown())
        draw.itemState |= ODS_SELECTED;
    if (!button->isEnabled())
        draw.itemState |= ODS_DISABLED;
    QPainter painter(button);
    vako::ui::DrawOverPainter(&painter, [&](CDC* dc) {
        draw.hDC = dc;
        DrawItem(&draw);
    });
}
