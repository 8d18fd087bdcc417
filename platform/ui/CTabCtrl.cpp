#include "platform/ui/CTabCtrl.h"

#include "platform/ui/QtWndWidget.h"

#include <QTabBar>

namespace {

QTabBar* TabBar(const CWnd* wnd)
{
    QWidget* widget = wnd->GetWidget();
    return widget ? widget->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

CTabCtrl::CTabCtrl() = default;

CTabCtrl::~CTabCtrl() = default;

QWidget* CTabCtrl::CreateWidget(QWidget* parent)
{
    auto* widget = new vako::ui::CWndWidget<QWidget>(this, parent);
    auto* bar = new QTabBar(widget);
    bar->setExpanding(false);
    bar->setUsesScrollButtons(true);
    bar->setDrawBase(true);
    return widget;
}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    QTabBar* bar = TabBar(this);
    if (style & TCS_FOCUSNEVER)
        bar->setFocusPolicy(Qt::NoFocus);
    QObject::connect(bar, &QTabBar::currentChanged, bar, [this](int) {
        if (!m_bQuiet)
            NotifySelChange();
    });
    PlaceTabBar();
    return TRUE;
}

void CTabCtrl::NotifySelChange()
{
    OnSelChange();
    if (CWnd* parent = GetParent()) {
        NMHDR header{};
        header.hwndFrom = this;
        header.idFrom = m_nID;
        header.code = TCN_SELCHANGE;
        parent->SendMessage(WM_NOTIFY, WPARAM(m_nID), reinterpret_cast<LPARAM>(&header));
    }
}

int CTabCtrl::InsertItem(int index, LPCSTR label)
{
    QTabBar* bar = TabBar(this);
    if (!bar)
        return -1;
    m_bQuiet = true;
    const int made = bar->insertTab(index, vako::ui::FromAnsi(label));
    m_bQuiet = false;
    PlaceTabBar();
    return made;
}

BOOL CTabCtrl::DeleteAllItems()
{
    QTabBar* bar = TabBar(this);
    if (!bar)
        return FALSE;
    m_bQuiet = true;
    while (bar->count() > 0)
        bar->removeTab(bar->count() - 1);
    m_bQuiet = false;
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    QTabBar* bar = TabBar(this);
    return bar ? bar->count() : 0;
}

CString CTabCtrl::GetItemText(int index) const
{
    QTabBar* bar = TabBar(this);
    return bar ? vako::ui::ToAnsi(bar->tabText(index)) : CString();
}

int CTabCtrl::GetCurSel() const
{
    QTabBar* bar = TabBar(this);
    return bar ? bar->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int index)
{
    QTabBar* bar = TabBar(this);
    if (!bar || index < 0 || index >= bar->count())
        return -1;
    const int previous = bar->currentIndex();
    m_bQuiet = true;
    bar->setCurrentIndex(index);
    m_bQuiet = false;
    return previous;
}

void CTabCtrl::ClickTab(int index)
{
    QTabBar* bar = TabBar(this);
    if (bar && index >= 0 && index < bar->count())
        bar->setCurrentIndex(index);
}

BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const
{
    QTabBar* bar = TabBar(this);
    if (!bar || index < 0 || index >= bar->count())
        return FALSE;
    QRect tab = bar->tabRect(index).translated(bar->pos());
    *rect = RECT{tab.left(), tab.top(), tab.right() + 1, tab.bottom() + 1};
    return TRUE;
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) const
{
    QTabBar* bar = TabBar(this);
    const int tabs = bar ? bar->sizeHint().height() : 0;
    constexpr int kBorder = 2;
    if (larger) {
        rect->left -= kBorder;
        rect->right += kBorder;
        rect->top -= tabs + kBorder;
        rect->bottom += kBorder;
    } else {
        rect->left += kBorder;
        rect->right -= kBorder;
        rect->top += tabs + kBorder;
        rect->bottom -= kBorder;
    }
}

void CTabCtrl::SetFont(const LOGFONTA& font)
{
    QTabBar* bar = TabBar(this);
    if (!bar)
        return;
    QFont qfont(vako::ui::FromAnsi(font.lfFaceName));
    if (font.lfHeight != 0)
        qfont.setPixelSize(std::abs(int(font.lfHeight)));
    bar->setFont(qfont);
    PlaceTabBar();
}

void CTabCtrl::PlaceTabBar()
{
    QTabBar* bar = TabBar(this);
    QWidget* widget = GetWidget();
    if (bar && widget)
        bar->setGeometry(0, 0, widget->width(), bar->sizeHint().height());
}

void CTabCtrl::OnSize(UINT type, int cx, int cy)
{
    PlaceTabBar();
    Default();
}
