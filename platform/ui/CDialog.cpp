#include "platform/ui/CDialog.h"

#include "platform/Exceptions.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtFontEngine.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtWndWidget.h"

#include <algorithm>
#include <cstring>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QAbstractButton>
#include <QPushButton>
#include <QShortcut>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

vako::ui::CDialogDriver* g_driver = nullptr;

// The dialog's window: its own ways to close (Escape, Enter without a
// default button) go to the dialog's commands, which decide.
class CDialogWidget : public vako::ui::CWndWidget<QDialog> {
public:
    using CWndWidget::CWndWidget;
    void accept() override { Command(IDOK); }
    void reject() override { Command(IDCANCEL); }

protected:
    // A dialog inside another (a sheet's page) leaves Escape to the dialog
    // it stands in, which cancels: the page has no キャンセル of its own.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!isWindow() && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->ignore();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    void Command(int id)
    {
        if (m_wnd)
            m_wnd->SendMessage(WM_COMMAND, MAKELONG(WORD(id), 0), 0);
        else
            QDialog::done(id == IDOK ? Accepted : Rejected);
    }
};

// The dialog font and the base units it gives.
struct DialogFont {
    QFont font;
    int baseX = 0;
    int baseY = 0;
};

// The template's face as the drawing layer resolves it (the Windows faces
// through the face table) at the character height the system gives its
// points, MulDiv(points, dpi, 72) pixels. The base units are measured as
// the system does: the average width of the Latin letters, rounded, and
// the font's height. A Japanese face's Latin letters are half-width cells
// in the faces the templates were laid out with, so its average width is
// half its character height: the face drawn in its place has wider
// letters, and a child dialog in a larger size than its parent would
// outgrow the room the parent keeps for it.
LOGFONTA TemplateLogFont(const DialogTemplate& dialog, int dpi)
{
    LOGFONTA face{};
    face.lfHeight = -MulDiv(dialog.fontPoints, dpi, 72);
    face.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(face.lfFaceName, dialog.fontFace.c_str(), sizeof(face.lfFaceName) - 1);
    return face;
}

DialogFont MakeDialogFont(const DialogTemplate& dialog, int dpi)
{
    const LOGFONTA face = TemplateLogFont(dialog, dpi);
    const vako::qt::QtFont& resolved = vako::qt::QtFontEngine::Instance().Resolve(face, dpi);
    DialogFont made;
    made.font = resolved.font;
    const QFontMetrics metrics(made.font);
    if (resolved.japanese) {
        made.baseX = resolved.em / 2;
    } else {
        const int letters =
            metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        made.baseX = (letters / 26 + 1) / 2;
    }
    made.baseY = metrics.height();
    return made;
}

} // namespace

QWidget* vako::ui::OwnerWidget(CWnd* parent)
{
    if (parent && parent->GetWidget())
        return parent->GetWidget();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    CWnd* main = AfxGetMainWnd();
    return main && main->IsWindowVisible() ? main->GetWidget() : nullptr;
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent)
{
    MapCommand(IDOK, [this] { OnOK(); });
    MapCommand(IDCANCEL, [this] { OnCancel(); });
}

CDialog::~CDialog() { DestroyDialogWindow(); }

QWidget* CDialog::CreateWidget(QWidget* parent) { return new CDialogWidget(this, parent); }

RECT CDialog::MapDialogRect(const RECT& units) const
{
    return RECT{MulDiv(units.left, m_baseX, 4), MulDiv(units.top, m_baseY, 8), MulDiv(units.right, m_baseX, 4),
                MulDiv(units.bottom, m_baseY, 8)};
}

const DialogTemplate* CDialog::GetDialogTemplate() const { return vako::ui::FindDialogResource(m_templateId); }

BOOL CDialog::GetTemplateFont(LOGFONTA& face) const
{
    const DialogTemplate* dialog = GetDialogTemplate();
    QWidget* widget = GetWidget();
    if (!dialog || !widget)
        return FALSE;
    face = TemplateLogFont(*dialog, widget->logicalDpiY());
    return TRUE;
}

BOOL CDialog::CreateFromTemplate(const DialogTemplate& dialog, QWidget* owner, bool child, bool inHost)
{
    CREATESTRUCT cs;
    cs.lpszName = dialog.title.c_str();
    cs.style = child ? (dialog.style & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD : dialog.style;
    m_entries.clear();
    if (!CreateWindowFrom(cs, owner))
        return FALSE;
    QWidget* widget = GetWidget();
    if (child) {
        // A child sits at its parent's origin until it is moved.
        widget->setWindowFlags(Qt::Widget);
        widget->move(0, 0);
    }
    const DialogFont font = MakeDialogFont(dialog, widget->logicalDpiY());
    widget->setFont(font.font);
    m_baseX = font.baseX;
    m_baseY = font.baseY;
    RECT size = MapDialogRect(RECT{0, 0, dialog.cx, dialog.cy});
    // A sizable dialog, or a child its parent places, takes the size it is
    // given; any other keeps its template's size.
    m_bSizable = (dialog.style & WS_THICKFRAME) || (child && !inHost);
    if (m_bSizable)
        widget->resize(size.right, size.bottom);
    else
        widget->setFixedSize(size.right, size.bottom);
    if (!child && (dialog.style & WS_SYSMENU)) {
        auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), widget);
        QObject::connect(menuKey, &QShortcut::activated, widget, [this] { ShowSystemMenu(); });
    }
    for (const DialogControlTemplate& control : dialog.controls)
        CreateControl(control);
    if (child)
        widget->show();
    return TRUE;
}

void CDialog::CreateControl(const DialogControlTemplate& control)
{
    RECT rect = MapDialogRect(RECT{control.x, control.y, control.x + control.cx, control.y + control.cy});
    DWORD style = control.style | WS_CHILD | WS_VISIBLE;
    const char* text = control.text.c_str();
    std::unique_ptr<CWnd> made;
    switch (control.kind) {
    case DialogControlKind::Static: {
        auto label = std::make_unique<CStatic>();
        label->Create(text, style, rect, this, control.id);
        made = std::move(label);
        break;
    }
    case DialogControlKind::PushButton: {
        auto button = std::make_unique<CButton>();
        button->Create(text, style & ~BS_DEFPUSHBUTTON, rect, this, control.id);
        static_cast<QPushButton*>(button->GetWidget())->setDefault((control.style & 0xF) == BS_DEFPUSHBUTTON);
        made = std::move(button);
        break;
    }
    case DialogControlKind::Edit: {
        auto edit = std::make_unique<CEdit>();
        edit->Create(style, rect, this, control.id);
        made = std::move(edit);
        break;
    }
    case DialogControlKind::CheckBox:
    case DialogControlKind::RadioButton:
    case DialogControlKind::GroupBox: {
        const DWORD type = control.kind == DialogControlKind::CheckBox      ? BS_AUTOCHECKBOX
                           : control.kind == DialogControlKind::RadioButton ? BS_AUTORADIOBUTTON
                                                                            : BS_GROUPBOX;
        auto button = std::make_unique<CButton>();
        button->Create(text, style | type, rect, this, control.id);
        made = std::move(button);
        break;
    }
    case DialogControlKind::UpDown: {
        auto spin = std::make_unique<CSpinButtonCtrl>();
        spin->Create(style, rect, this, control.id);
        // The edit box made just before is the buddy.
        if (!m_controls.empty() && dynamic_cast<CEdit*>(m_controls.back().get()))
            spin->SetBuddy(m_controls.back().get());
        made = std::move(spin);
        break;
    }
    case DialogControlKind::Frame:
    case DialogControlKind::Picture: {
        auto frame = std::make_unique<CStatic>();
        frame->Create("", style, rect, this, control.id);
        if (control.kind == DialogControlKind::Picture && control.picture)
            frame->LoadPicture(control.picture);
        made = std::move(frame);
        break;
    }
    case DialogControlKind::Progress: {
        auto progress = std::make_unique<CProgressCtrl>();
        progress->Create(style, rect, this, control.id);
        made = std::move(progress);
        break;
    }
    case DialogControlKind::ListView: {
        auto list = std::make_unique<CListCtrl>();
        list->Create(style, rect, this, control.id);
        made = std::move(list);
        break;
    }
    case DialogControlKind::ListBox: {
        auto list = std::make_unique<CListBox>();
        list->Create(style, rect, this, control.id);
        made = std::move(list);
        break;
    }
    case DialogControlKind::Tab: {
        auto tabs = std::make_unique<CTabCtrl>();
        tabs->Create(style, rect, this, control.id);
        made = std::move(tabs);
        break;
    }
    case DialogControlKind::ComboBox: {
        auto combo = std::make_unique<CComboBox>();
        combo->Create(style, rect, this, control.id);
        // The template's height includes the dropped list; the box itself
        // is as high as its font needs.
        QWidget* box = combo->GetWidget();
        box->resize(box->width(), box->sizeHint().height());
        made = std::move(combo);
        break;
    }
    }
    int group = m_entries.empty() || (control.style & WS_GROUP) ? int(m_entries.size()) : m_entries.back().group;
    m_entries.push_back({control.id, control.kind, group});
    m_controls.push_back(std::move(made));
}

BOOL CDialog::DestroyWindow()
{
    if (!GetWidget())
        return FALSE;
    DestroyDialogWindow();
    return TRUE;
}

void CDialog::DestroyDialogWindow()
{
    QPointer<QWidget> widget = GetWidget();
    if (!widget)
        return;
    CWnd::DestroyWindow();
    // Nothing of the dialog's window runs now: it goes at once, its
    // controls with it, so that members that took controls over are left
    // without a window.
    delete widget.data();
    m_controls.clear();
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    m_pParentWnd = parent;
    const DialogTemplate* dialog = GetDialogTemplate();
    if (!dialog)
        return FALSE;
    vako::qt::EnsureWidgetApplication();
    DestroyDialogWindow();
    const bool child = (dialog->style & DS_CONTROL) && parent && parent->GetWidget();
    m_bModeless = true;
    if (!CreateFromTemplate(*dialog, child ? parent->GetWidget() : vako::ui::OwnerWidget(parent), child)) {
        DestroyDialogWindow();
        return FALSE;
    }
    OnInitDialog();
    // A window made hidden is never mapped: shown and hidden at once, a
    // window manager may still put it on the screen, unpainted, and give
    // it the keys.
    if (!child && GetWidget() && (dialog->style & WS_VISIBLE))
        GetWidget()->show();
    return TRUE;
}

BOOL CDialog::CreateInHost(QWidget* host)
{
    const DialogTemplate* dialog = GetDialogTemplate();
    if (!dialog || !host)
        return FALSE;
    vako::qt::EnsureWidgetApplication();
    DestroyDialogWindow();
    m_bModeless = true;
    if (!CreateFromTemplate(*dialog, host, true, true)) {
        DestroyDialogWindow();
        return FALSE;
    }
    OnInitDialog();
    return TRUE;
}

int CDialog::DoModal()
{
    const DialogTemplate* dialog = GetDialogTemplate();
    if (!dialog)
        return -1;
    vako::qt::EnsureWidgetApplication();
    DestroyDialogWindow();
    m_bEnded = false;
    m_bModeless = false;
    m_nModalResult = -1;
    if (!CreateFromTemplate(*dialog, vako::ui::OwnerWidget(m_pParentWnd), false)) {
        DestroyDialogWindow();
        return -1;
    }
    if (m_bSizable)
        ApplyMinTrackSize();
    OnInitDialog();
    if (!m_bEnded) {
        auto* window = static_cast<QDialog*>(GetWidget());
        if (g_driver) {
            window->show();
            g_driver->Drive(*this);
        } else {
            window->exec();
        }
        if (!m_bEnded)
            EndDialog(IDCANCEL);
    }
    DestroyDialogWindow();
    return m_nModalResult;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() { SendMessage(WM_COMMAND, MAKELONG(WORD(IDCANCEL), 0), 0); }

namespace {
std::function<bool(UINT)>& DialogHelp()
{
    static std::function<bool(UINT)> help;
    return help;
}
} // namespace

void vako::ui::SetDialogHelp(std::function<bool(UINT templateId)> help) { DialogHelp() = std::move(help); }

BOOL CDialog::PreTranslateMessage(MSG* message)
{
    // Pages and forms inside another window leave the key to it.
    const bool ownWindow = GetWidget() && GetWidget()->isWindow();
    if (ownWindow && message->message == WM_KEYDOWN && message->wParam == VK_F1 && DialogHelp() &&
        DialogHelp()(m_templateId))
        return TRUE;
    return CWnd::PreTranslateMessage(message);
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    m_bEnded = true;
    if (auto* window = qobject_cast<QDialog*>(GetWidget()))
        window->QDialog::done(result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::SetDlgItemText(int id, LPCSTR text)
{
    if (CWnd* item = GetDlgItem(UINT(id)))
        item->SetWindowText(text);
}

int CDialog::GetDlgItemText(int id, CString& text) const
{
    CWnd* item = GetDlgItem(UINT(id));
    text = item ? item->GetWindowText() : CString();
    return text.GetLength();
}

void CDialog::CheckDlgButton(int id, UINT check)
{
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(UINT(id))))
        button->SetCheck(int(check));
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    auto* button = dynamic_cast<CButton*>(GetDlgItem(UINT(id)));
    return button ? UINT(button->GetCheck()) : 0;
}

void CDialog::CheckRadioButton(int first, int last, int id)
{
    for (int item = first; item <= last; ++item)
        CheckDlgButton(item, item == id ? BST_CHECKED : BST_UNCHECKED);
}

std::vector<UINT> CDialog::RadioGroupOf(UINT id) const
{
    std::vector<UINT> ids;
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const ControlEntry& e) {
        return e.id == id && e.kind == DialogControlKind::RadioButton;
    });
    if (it == m_entries.end())
        return ids;
    for (const ControlEntry& entry : m_entries) {
        if (entry.group == it->group && entry.kind == DialogControlKind::RadioButton)
            ids.push_back(entry.id);
    }
    return ids;
}

void CDialog::ResizeWindow(int width, int height)
{
    QWidget* window = GetWidget();
    if (window && m_bSizable)
        window->resize(width, height);
    else if (window)
        window->setFixedSize(width, height);
}

void CDialog::NextDlgCtrl(BOOL previous)
{
    QWidget* window = GetWidget();
    QWidget* from = QApplication::focusWidget();
    if (!window || !from || !window->isAncestorOf(from))
        return;
    QWidget* next = from;
    do {
        next = previous ? next->previousInFocusChain() : next->nextInFocusChain();
    } while (next && next != from &&
             (!window->isAncestorOf(next) || !next->isEnabled() || !next->isVisible() ||
              next->focusPolicy() == Qt::NoFocus));
    if (next && next != from)
        next->setFocus(previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

CWnd* CDialog::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    QWidget* window = GetWidget();
    QWidget* from = control ? control->GetWidget() : nullptr;
    if (!window || !from || !window->isAncestorOf(from))
        return nullptr;
    for (QWidget* next = previous ? from->previousInFocusChain() : from->nextInFocusChain(); next && next != from;
         next = previous ? next->previousInFocusChain() : next->nextInFocusChain()) {
        CWnd* candidate = CWnd::FromWidget(next);
        if (candidate && window->isAncestorOf(next) && next->isEnabled() && next->isVisible() &&
            next->focusPolicy() != Qt::NoFocus)
            return candidate;
    }
    return nullptr;
}

void CDialog::EnableDlgItem(int id, BOOL enable)
{
    if (CWnd* item = GetDlgItem(UINT(id)))
        item->EnableWindow(enable);
}

void CDialog::ShowDlgItem(int id, BOOL show)
{
    if (CWnd* item = GetDlgItem(UINT(id)))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && lParam) {
        std::vector<UINT> group = RadioGroupOf(id);
        for (UINT other : group)
            CheckDlgButton(int(other), other == id ? BST_CHECKED : BST_UNCHECKED);
    }
    return CWnd::OnCommand(wParam, lParam);
}

// ---- drivers ------------------------------------------------------------

namespace vako::ui {

void SetDialogDriver(CDialogDriver* driver) { g_driver = driver; }

CScriptedDialogs::CScriptedDialogs() : m_previous(g_driver) { g_driver = this; }
CScriptedDialogs::~CScriptedDialogs() { g_driver = m_previous; }

void CScriptedDialogs::Drive(CDialog& dialog)
{
    m_shown.push_back(dialog.GetTemplateId());
    if (m_steps.empty())
        return;
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    step(dialog);
}

void ClickDlgItem(CDialog& dialog, UINT id)
{
    CWnd* item = dialog.GetDlgItem(id);
    auto* button = item ? qobject_cast<QAbstractButton*>(item->GetWidget()) : nullptr;
    if (button && button->isEnabled())
        button->click();
}

void ClickSpinArrow(CDialog& dialog, UINT id, int delta)
{
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(id));
    if (spin && spin->IsWindowEnabled())
        spin->Step(delta);
}

void SelectDlgItem(CDialog& dialog, UINT id, int index)
{
    CWnd* item = dialog.GetDlgItem(id);
    auto* combo = item ? qobject_cast<QComboBox*>(item->GetWidget()) : nullptr;
    if (!combo || index < -1 || index >= combo->count())
        return;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void TypeDlgItemText(CDialog& dialog, UINT id, LPCSTR text)
{
    CWnd* item = dialog.GetDlgItem(id);
    auto* line = item ? qobject_cast<QLineEdit*>(item->GetWidget()) : nullptr;
    // An editable combo box takes the text in its edit field.
    if (auto* combo = item && !line ? qobject_cast<QComboBox*>(item->GetWidget()) : nullptr)
        line = combo->lineEdit();
    if (!line)
        return;
    line->setText(FromAnsi(text));
    emit line->textEdited(line->text());
}

} // namespace vako::ui
