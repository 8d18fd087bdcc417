#include "platform/ui/URLStatic.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/QtWndWidget.h"
#include "platform/ui/Shell.h"

#include <QLabel>

BOOL URLStatic::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!CWnd::SubclassDlgItem(id, parent))
        return FALSE;
    MakeNotify();
    MakeFont();
    MakeBrush();
    vako::ui::SetWindowCursor(this, LoadCursor(nullptr, IDC_HAND));
    return TRUE;
}

void URLStatic::SetLink(LPCSTR address, LPCSTR caption)
{
    if (!address || !caption || std::string(address).size() >= 256)
        return;
    m_address = address;
    SetWindowText(caption);
}

void URLStatic::MakeNotify() { m_dwStyle |= SS_NOTIFY; }

void URLStatic::MakeFont()
{
    if (QWidget* label = GetWidget()) {
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
    }
}

void URLStatic::MakeBrush()
{
    if (QWidget* label = GetWidget()) {
        // Transparent over the dialog's face, the text in the link colour.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        label->setPalette(palette);
        label->setAutoFillBackground(false);
    }
}

void URLStatic::OnLButtonUp(UINT flags, CPoint point)
{
    RECT client;
    GetClientRect(&client);
    if ((m_dwStyle & SS_NOTIFY) && !m_address.empty() && point.x >= 0 && point.y >= 0 && point.x < client.right &&
        point.y < client.bottom)
        vako::ui::ShellOpenAddress(m_address);
    Default();
}
