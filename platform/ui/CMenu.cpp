#include "platform/ui/CMenu.h"

#include "platform/qt/GuiApplication.h"
#include "platform/qt/QPainterDCBackend.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/QtWndWidget.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

// The toolkit menu of a CMenu popup. It asks the owner window to prepare
// the popup each time it opens, then shows the items as they are.
class CQtMenu : public QMenu {
public:
    explicit CQtMenu(CMenu* menu) : m_menu(menu)
    {
        connect(this, &QMenu::aboutToShow, this, [this] { Prepare(); });
    }
    void Detach() { m_menu = nullptr; }
    CMenu* Menu() const { return m_menu; }
    const QAction* StyledAction() const { return m_styled; }
    // The command chosen from this menu or one of its sub-menus.
    UINT m_chosen = 0;

    void Prepare()
    {
        if (!m_menu)
            return;
        if (CWnd* owner = m_menu->GetOwner()) {
            UINT index = 0;
            if (CMenu* parent = m_menu->GetParentMenu()) {
                for (UINT i = 0; i < parent->GetMenuItemCount(); ++i) {
                    if (parent->GetSubMenu(int(i)) == m_menu)
                        index = i;
                }
            }
            owner->OnInitMenuPopup(m_menu, index, FALSE);
        }
        if (m_menu)
            m_menu->RebuildToolkitMenu();
    }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenu::initStyleOption(option, action);
        m_styled = action;
    }

private:
    CMenu* m_menu;
    mutable const QAction* m_styled = nullptr;
};

namespace {

constexpr int kOwnerDrawRole = 1;

// Draws and measures owner-drawn items through their owner window.
class COwnerDrawStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuItem && DrawOwnerItem(option, painter, widget))
            return;
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_MenuItem) {
            if (const QAction* action = OwnerDrawnAction(widget)) {
                auto* menu = static_cast<const CQtMenu*>(widget);
                MEASUREITEMSTRUCT measure;
                measure.CtlType = ODT_MENU;
                measure.itemID = action->data().toUInt();
                measure.itemData = action->property("itemData").toULongLong();
                measure.hMenu = menu->Menu();
                if (CWnd* owner = menu->Menu()->GetOwner())
                    owner->OnMeasureItem(0, &measure);
                // As the system does, the item gets the check-mark space on
                // top of the width its owner measured.
                return QSize(int(measure.itemWidth) + GetSystemMetrics(SM_CXMENUCHECK) - 1, int(measure.itemHeight));
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    static const QAction* OwnerDrawnAction(const QWidget* widget)
    {
        auto* menu = dynamic_cast<const CQtMenu*>(widget);
        if (!menu || !menu->Menu() || !menu->StyledAction())
            return nullptr;
        const QAction* action = menu->StyledAction();
        return action->property("ownerDraw").toBool() ? action : nullptr;
    }

    bool DrawOwnerItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
    {
        const QAction* action = OwnerDrawnAction(widget);
        if (!action)
            return false;
        auto* menu = static_cast<const CQtMenu*>(widget);
        auto* item = static_cast<const QStyleOptionMenuItem*>(option);
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_MENU;
        draw.itemID = action->data().toUInt();
        draw.itemData = action->property("itemData").toULongLong();
        draw.hwndItem = menu->Menu();
        draw.itemAction = ODA_DRAWENTIRE;
        if (item->state & State_Selected)
            draw.itemState |= ODS_SELECTED;
        if (!action->isEnabled())
            draw.itemState |= ODS_GRAYED | ODS_DISABLED;
        if (action->isChecked())
            draw.itemState |= ODS_CHECKED;
        QRect r = option->rect;
        draw.rcItem = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        vako::ui::DrawOverPainter(painter, [&](CDC* dc) {
            draw.hDC = dc;
            if (CWnd* owner = menu->Menu()->GetOwner())
                owner->OnDrawItem(0, &draw);
        });
        return true;
    }
};

COwnerDrawStyle* OwnerDrawStyle()
{
    static COwnerDrawStyle* style = new COwnerDrawStyle;
    return style;
}

constexpr UINT kNotFound = 0xFFFFFFFF;

} // namespace

CMenu::CMenu() = default;

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::CreateMenu()
{
    DestroyMenu();
    m_bCreated = TRUE;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() { return CreateMenu(); }

BOOL CMenu::LoadMenu(UINT resourceId)
{
    const MenuTemplate* menu = vako::ui::FindMenuResource(resourceId);
    return menu ? LoadMenuIndirect(*menu) : FALSE;
}

BOOL CMenu::LoadMenuIndirect(const MenuTemplate& menu)
{
    CreateMenu();
    for (const MenuTemplateItem& item : menu)
        AppendTemplate(item);
    return TRUE;
}

void CMenu::AppendTemplate(const MenuTemplateItem& item)
{
    if (item.flags & MF_POPUP) {
        auto popup = std::make_unique<CMenu>();
        popup->CreatePopupMenu();
        for (const MenuTemplateItem& child : item.items)
            popup->AppendTemplate(child);
        Item entry;
        entry.flags = item.flags;
        entry.text = item.text;
        popup->m_parent = this;
        entry.popup = std::move(popup);
        m_items.push_back(std::move(entry));
        return;
    }
    AppendMenu(item.flags, item.id, item.text);
}

BOOL CMenu::DestroyMenu()
{
    if (m_qtMenu) {
        m_qtMenu->Detach();
        m_qtMenu->deleteLater();
        m_qtMenu = nullptr;
    }
    m_items.clear();
    BOOL was = m_bCreated;
    m_bCreated = FALSE;
    return was;
}

UINT CMenu::GetMenuItemCount() const { return m_bCreated ? UINT(m_items.size()) : kNotFound; }

UINT CMenu::GetMenuItemID(int position) const
{
    if (position < 0 || size_t(position) >= m_items.size())
        return kNotFound;
    const Item& item = m_items[size_t(position)];
    if (item.popup)
        return kNotFound;
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

CMenu* CMenu::GetSubMenu(int position) const
{
    if (position < 0 || size_t(position) >= m_items.size())
        return nullptr;
    return m_items[size_t(position)].popup.get();
}

CMenu::Item* CMenu::FindItem(UINT item, UINT flags, CMenu** holder)
{
    if (flags & MF_BYPOSITION) {
        if (item >= m_items.size())
            return nullptr;
        if (holder)
            *holder = this;
        return &m_items[item];
    }
    for (Item& entry : m_items) {
        if (!entry.popup && !(entry.flags & MF_SEPARATOR) && entry.id == item) {
            if (holder)
                *holder = this;
            return &entry;
        }
        if (entry.popup) {
            if (Item* found = entry.popup->FindItem(item, flags, holder))
                return found;
        }
    }
    return nullptr;
}

const CMenu::Item* CMenu::FindItem(UINT item, UINT flags) const
{
    return const_cast<CMenu*>(this)->FindItem(item, flags);
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    const Item* entry = FindItem(item, flags);
    if (!entry)
        return kNotFound;
    UINT state = entry->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_OWNERDRAW);
    if (entry->popup)
        state |= MF_POPUP | (entry->popup->GetMenuItemCount() << 8);
    return state;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    const Item* entry = FindItem(item, flags);
    text = entry ? CString(entry->text) : CString();
    return text.GetLength();
}

ULONG_PTR CMenu::GetItemData(UINT item, UINT flags) const
{
    const Item* entry = FindItem(item, flags);
    return entry ? entry->data : 0;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    if (!m_bCreated)
        return FALSE;
    Item entry;
    entry.flags = flags & ~MF_POPUP;
    if (flags & MF_OWNERDRAW)
        entry.data = reinterpret_cast<ULONG_PTR>(text);
    else
        entry.text = text ? text : "";
    entry.id = UINT(idOrPopup);
    m_items.push_back(std::move(entry));
    return TRUE;
}

BOOL CMenu::AppendPopup(LPCSTR text, std::unique_ptr<CMenu> popup)
{
    if (!m_bCreated || !popup)
        return FALSE;
    Item entry;
    entry.flags = MF_POPUP;
    entry.text = text ? text : "";
    popup->m_parent = this;
    entry.popup = std::move(popup);
    m_items.push_back(std::move(entry));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCSTR text)
{
    if (!m_bCreated)
        return FALSE;
    if (position >= m_items.size())
        return AppendMenu(flags & ~MF_BYPOSITION, id, text);
    Item entry;
    entry.flags = flags & ~(MF_POPUP | MF_BYPOSITION);
    entry.id = UINT(id);
    if (flags & MF_OWNERDRAW)
        entry.data = reinterpret_cast<ULONG_PTR>(text);
    else
        entry.text = text ? text : "";
    m_items.insert(m_items.begin() + position, std::move(entry));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT item, UINT flags)
{
    CMenu* holder = nullptr;
    Item* entry = FindItem(item, flags, &holder);
    if (!entry)
        return FALSE;
    holder->m_items.erase(holder->m_items.begin() + (entry - holder->m_items.data()));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT item, UINT flags, UINT_PTR newId, LPCSTR text)
{
    Item* entry = FindItem(item, flags);
    if (!entry)
        return FALSE;
    UINT kept = entry->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    entry->flags = (flags & ~(MF_BYPOSITION | MF_POPUP)) | kept;
    if (!entry->popup)
        entry->id = UINT(newId);
    if (flags & MF_OWNERDRAW)
        entry->data = reinterpret_cast<ULONG_PTR>(text);
    else if (text)
        entry->text = text;
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable)
{
    Item* entry = FindItem(item, enable);
    if (!entry)
        return kNotFound;
    UINT old = entry->flags & (MF_GRAYED | MF_DISABLED);
    entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check)
{
    Item* entry = FindItem(item, check);
    if (!entry)
        return kNotFound;
    UINT old = entry->flags & MF_CHECKED;
    entry->flags = (entry->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

BOOL CMenu::SetMenuItemText(UINT item, LPCSTR text, UINT flags)
{
    Item* entry = FindItem(item, flags);
    if (!entry)
        return FALSE;
    entry->text = text ? text : "";
    entry->flags &= ~MF_OWNERDRAW;  // a new text makes a plain item again
    return TRUE;
}

CWnd* CMenu::GetOwner() const
{
    for (const CMenu* menu = this; menu; menu = menu->m_parent) {
        if (menu->m_owner)
            return menu->m_owner;
    }
    return nullptr;
}

QMenu* CMenu::GetToolkitMenu()
{
    vako::qt::EnsureWidgetApplication();
    if (!m_qtMenu) {
        m_qtMenu = new CQtMenu(this);
        m_qtMenu->setStyle(OwnerDrawStyle());
    }
    RebuildToolkitMenu();
    return m_qtMenu;
}

void CMenu::RebuildToolkitMenu()
{
    if (!m_qtMenu)
        return;
    QMenu* menu = m_qtMenu;
    menu->clear();
    for (Item& item : m_items) {
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        if (item.popup) {
            QMenu* sub = item.popup->GetToolkitMenu();
            sub->setTitle(vako::ui::FromAnsi(item.text.c_str()));
            sub->menuAction()->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            menu->addMenu(sub);
            continue;
        }
        QAction* action = menu->addAction(vako::ui::FromAnsi(item.text.c_str()));
        action->setData(item.id);
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        if (item.flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setProperty("ownerDraw", bool(item.flags & MF_OWNERDRAW));
        action->setProperty("itemData", qulonglong(item.data));
        UINT id = item.id;
        CMenu* self = this;
        QObject::connect(action, &QAction::triggered, action, [self, id] {
            CMenu* top = self;
            while (top->m_parent)
                top = top->m_parent;
            bool returnCommand = false;
            if (top->m_qtMenu) {
                top->m_qtMenu->m_chosen = id;
                returnCommand = top->m_qtMenu->property("returnCommand").toBool();
            }
            if (CWnd* owner = self->GetOwner(); owner && !returnCommand)
                owner->PostMessage(WM_COMMAND, id, 0);
        });
    }
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT)
{
    CWnd* previous = m_owner;
    m_owner = owner;
    QMenu* menu = GetToolkitMenu();
    m_qtMenu->m_chosen = 0;
    m_qtMenu->setProperty("returnCommand", bool(flags & TPM_RETURNCMD));
    menu->exec(QPoint(x, y));
    UINT chosen = m_qtMenu ? m_qtMenu->m_chosen : 0;
    m_owner = previous;
    if (flags & TPM_RETURNCMD)
        return BOOL(chosen);
    return TRUE;
}
