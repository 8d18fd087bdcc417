#include "platform/ui/CStatic.h"

#include "platform/ui/QtWndWidget.h"

#include <QLabel>

namespace {
QLabel* Label(const CWnd* wnd) { return qobject_cast<QLabel*>(wnd->GetWidget()); }
}

QWidget* CStatic::CreateWidget(QWidget* parent) { return new vako::ui::CWndWidget<QLabel>(this, parent); }

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    QLabel* label = Label(this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(((style & 0x3) == 0x1 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    SetWindowText(text);
    return TRUE;
}

void CStatic::SetWindowText(LPCSTR text)
{
    if (QLabel* label = Label(this))
        label->setText(vako::ui::FromAnsi(text));
}

CString CStatic::GetWindowText() const
{
    QLabel* label = Label(this);
    return label ? vako::ui::ToAnsi(label->text()) : CString();
}
