#include "platform/ui/CEdit.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/QtWndWidget.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
QLineEdit* Line(const CWnd* wnd) { return qobject_cast<QLineEdit*>(wnd->GetWidget()); }
}

QWidget* CEdit::CreateWidget(QWidget* parent) { return new vako::ui::CWndWidget<QLineEdit>(this, parent); }

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    QLineEdit* line = Line(this);
    if (style & ES_RIGHT)
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (style & ES_CENTER)
        line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if (style & ES_READONLY)
        line->setReadOnly(true);
    if (style & ES_NUMBER)
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
    // The window that owns the widget now (a dialog's member may have taken
    // it over) hears of the change.
    QObject::connect(line, &QLineEdit::textEdited, line, [line] {
        CWnd* self = CWnd::FromWidget(line);
        CWnd* owner = self ? self->GetParent() : nullptr;
        if (!owner)
            return;
        // EN_UPDATE comes before the changed text is shown, then EN_CHANGE.
        owner->SendMessage(WM_COMMAND, MAKELONG(WORD(self->GetDlgCtrlID()), WORD(EN_UPDATE)),
                           reinterpret_cast<LPARAM>(self));
        if (CWnd::FromWidget(line) == self)
            owner->SendMessage(WM_COMMAND, MAKELONG(WORD(self->GetDlgCtrlID()), WORD(EN_CHANGE)),
                               reinterpret_cast<LPARAM>(self));
    });
    return TRUE;
}

void CEdit::SetWindowText(LPCSTR text)
{
    if (QLineEdit* line = Line(this))
        line->setText(vako::ui::FromAnsi(text));
}

CString CEdit::GetWindowText() const
{
    QLineEdit* line = Line(this);
    return line ? vako::ui::ToAnsi(line->text()) : CString();
}

void CEdit::LimitText(int count)
{
    if (QLineEdit* line = Line(this))
        line->setMaxLength(count > 0 ? count : 32767);
}

void CEdit::SetSel(int start, int end)
{
    QLineEdit* line = Line(this);
    if (!line)
        return;
    if (start == 0 && end == -1)
        line->selectAll();
    else
        line->setSelection(start, end - start);
}
