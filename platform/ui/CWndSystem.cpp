// The system menu, the window's icons, its smallest size, its child
// windows and the routing of its owner-drawn items.
#include "platform/ui/CMenu.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/QtWndWidget.h"

#include <QWidget>

namespace {
// "閉じる(&C)" in code page 932.
const char kCloseText[] = "\x95\xc2\x82\xb6\x82\xe9(&C)";
} // namespace

CMenu* CWnd::GetSystemMenu(BOOL revert)
{
    if (revert || !m_systemMenu) {
        m_systemMenu = std::make_unique<CMenu>();
        m_systemMenu->CreatePopupMenu();
        m_systemMenu->AppendMenu(MF_STRING, SC_CLOSE, kCloseText);
    }
    return m_systemMenu.get();
}

void CWnd::ShowSystemMenu()
{
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
    const UINT chosen = UINT(GetSystemMenu(FALSE)->TrackPopupMenu(TPM_RETURNCMD, corner.x(), corner.y(), this));
    if (chosen)
        SendMessage(WM_SYSCOMMAND, chosen, 0);
}

void CWnd::OnSysCommand(UINT id, LPARAM lParam)
{
    if ((id & 0xFFF0) == SC_CLOSE)
        SendMessage(WM_CLOSE);
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    HICON previous = m_icons[big ? 0 : 1];
    m_icons[big ? 0 : 1] = icon;
    if (QWidget* widget = GetWidget(); widget && big)
        widget->setWindowIcon(vako::ui::ToolkitIcon(icon));
    return previous;
}

HICON CWnd::GetIcon(BOOL big) const { return m_icons[big ? 0 : 1]; }

void CWnd::ApplyMinTrackSize()
{
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    MINMAXINFO info;
    SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (info.ptMinTrackSize.x > 0 || info.ptMinTrackSize.y > 0)
        widget->setMinimumSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y);
}

std::vector<CWnd*> CWnd::GetChildWindows() const
{
    std::vector<CWnd*> children;
    QWidget* widget = GetWidget();
    if (!widget)
        return children;
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (CWnd* wnd = FromWidget(child))
            children.push_back(wnd);
    }
    return children;
}

void CWnd::DrawOwnerDrawnItem(UINT ctlType, int index, ULONG_PTR data, CDC* dc, const RECT& rect, UINT state,
                              const std::function<void(LPDRAWITEMSTRUCT)>& own)
{
    DRAWITEMSTRUCT draw;
    draw.CtlType = ctlType;
    draw.CtlID = m_nID;
    draw.itemID = UINT(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hwndItem = this;
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = data;
    if (CWnd* parent = GetParent())
        parent->OnDrawItem(int(m_nID), &draw);
    else
        own(&draw);
}
