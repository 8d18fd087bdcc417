#include "platform/ui/CEdit.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/QtWndWidget.h"

#include <QLineEdit>
#include <QTextCursor>
#include <algorithm>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace {
QLineEdit* Line(const CWnd* wnd) { return qobject_cast<QLineEdit*>(wnd->GetWidget()); }
QPlainTextEdit* Lines(const CWnd* wnd) { return qobject_cast<QPlainTextEdit*>(wnd->GetWidget()); }
}

QWidget* CEdit::CreateWidget(QWidget* parent)
{
    if (m_multiLine)
        return new vako::ui::CWndWidget<QPlainTextEdit>(this, parent);
    return new vako::ui::CWndWidget<QLineEdit>(this, parent);
}

void CEdit::NotifyTyping()
{
    CWnd* owner = GetParent();
    if (!owner || m_programChange)
        return;
    owner->SendMessage(WM_COMMAND, MAKELONG(WORD(GetDlgCtrlID()), WORD(EN_UPDATE)), reinterpret_cast<LPARAM>(this));
    owner->SendMessage(WM_COMMAND, MAKELONG(WORD(GetDlgCtrlID()), WORD(EN_CHANGE)), reinterpret_cast<LPARAM>(this));
}

void CEdit::CreateMultiLine(DWORD style)
{
    QPlainTextEdit* lines = Lines(this);
    lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lines->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines->setTabChangesFocus(true);
    if (style & ES_READONLY)
        lines->setReadOnly(true);
    QObject::connect(lines, &QPlainTextEdit::textChanged, lines, [lines] {
        if (auto* self = dynamic_cast<CEdit*>(CWnd::FromWidget(lines)))
            self->NotifyTyping();
    });
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_multiLine = (style & ES_MULTILINE) != 0;
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    if (m_multiLine) {
        CreateMultiLine(style);
        return TRUE;
    }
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
    if (QPlainTextEdit* lines = Lines(this)) {
        // Line ends come as CR LF; the box keeps one break per line.
        QString content = vako::ui::FromAnsi(text);
        content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_programChange = true;
        lines->setPlainText(content);
        m_programChange = false;
    }
}

CString CEdit::GetWindowText() const
{
    if (QPlainTextEdit* lines = Lines(this)) {
        QString content = lines->toPlainText();
        content.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        return vako::ui::ToAnsi(content);
    }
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
    if (QPlainTextEdit* lines = Lines(this)) {
        QTextCursor cursor = lines->textCursor();
        const int length = lines->toPlainText().size();
        cursor.setPosition(std::clamp(start, 0, length));
        cursor.setPosition(end < 0 ? length : std::clamp(end, 0, length), QTextCursor::KeepAnchor);
        lines->setTextCursor(cursor);
        return;
    }
    QLineEdit* line = Line(this);
    if (!line)
        return;
    if (start == 0 && end == -1)
        line->selectAll();
    else
        line->setSelection(start, end - start);
}
