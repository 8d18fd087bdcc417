#include "platform/ui/CComboBox.h"

#include "platform/qt/QPainterDCBackend.h"
#include "platform/ui/QtWndWidget.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {

QComboBox* Combo(const CWnd* wnd) { return qobject_cast<QComboBox*>(wnd->GetWidget()); }

CComboBox* Owner(QComboBox* combo) { return dynamic_cast<CComboBox*>(CWnd::FromWidget(combo)); }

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
            self->Notify(has ? CBN_SETFOCUS : CBN_KILLFOCUS);
        }
    });
    return TRUE;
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

void CComboBox::SetItemHeight(int height)
{
    if (QComboBox* combo = Combo(this))
        combo->view()->setStyleSheet(QStringLiteral("QAbstractItemView::item { min-height: %1px; }").arg(height));
}

void CComboBox::SetFont(const LOGFONTA& font)
{
    QComboBox* combo = Combo(this);
    if (!combo)
        return;
    QFont qfont = combo->font();
    if (font.lfHeight != 0)
        qfont.setPixelSize(std::abs(int(font.lfHeight)));
    combo->setFont(qfont);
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
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    return button && button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check)
{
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
    QPainter painter(button);
    CDC dc(vako::qt::QPainterDCBackend::ForPainter(&painter));
    vako::ui::RegisterPainter(&dc, &painter);
    DRAWITEMSTRUCT draw;
    draw.CtlType = 4;  // ODT_BUTTON
    draw.CtlID = m_nID;
    draw.hwndItem = this;
    draw.hDC = &dc;
    draw.rcItem = RECT{0, 0, button->width(), button->height()};
    if (button->isDown())
        draw.itemState |= ODS_SELECTED;
    if (!button->isEnabled())
        draw.itemState |= ODS_DISABLED;
    DrawItem(&draw);
    dc.Flush();
    vako::ui::UnregisterPainter(&dc);
}
