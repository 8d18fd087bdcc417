// CMenu: a menu bar or a popup menu held as a list of items (flags, command
// id, text, item data, sub-menu), shown through the toolkit when it opens.
// Owner-drawn items are measured and drawn by the owner window's
// OnMeasureItem and OnDrawItem, whose default hands them to the menu
// object's MeasureItem and DrawItem with a CDC on the menu.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Object.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinUser.h"

#include <memory>
#include <string>
#include <vector>

class QMenu;
class CWnd;
class CQtMenu;

class CMenu : public CObject {
public:
    CMenu();
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // Builds the menu from a registered menu resource; FALSE when there is
    // none.
    BOOL LoadMenu(UINT resourceId);
    BOOL LoadMenuIndirect(const MenuTemplate& menu);
    BOOL DestroyMenu();
    BOOL IsCreated() const { return m_bCreated; }

    UINT GetMenuItemCount() const;
    // The item's command id; 0 for a separator, 0xFFFFFFFF for a popup or a
    // position out of range.
    UINT GetMenuItemID(int position) const;
    CMenu* GetSubMenu(int position) const;
    // MF_BYCOMMAND looks through sub-menus too; -1 when not found.
    UINT GetMenuState(UINT item, UINT flags) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    ULONG_PTR GetItemData(UINT item, UINT flags) const;

    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCSTR text = nullptr);
    // Appends a popup that the menu takes over.
    BOOL AppendPopup(LPCSTR text, std::unique_ptr<CMenu> popup);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr);
    BOOL DeleteMenu(UINT item, UINT flags);
    // With MF_OWNERDRAW, text carries the item data, as the framework does.
    BOOL ModifyMenu(UINT item, UINT flags, UINT_PTR newId = 0, LPCSTR text = nullptr);
    UINT EnableMenuItem(UINT item, UINT enable);
    UINT CheckMenuItem(UINT item, UINT check);
    BOOL SetMenuItemText(UINT item, LPCSTR text, UINT flags);

    // Shows the menu at a screen point until an item is chosen or it is
    // dismissed. The chosen command is posted to owner as WM_COMMAND, or
    // returned with TPM_RETURNCMD (0 when nothing was chosen).
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

    // Owner-drawn items.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measure) {}
    virtual void DrawItem(LPDRAWITEMSTRUCT draw) {}

    // The window that receives this menu's commands and drawing requests
    // (its own or the top menu's).
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner) { m_owner = owner; }
    CMenu* GetParentMenu() const { return m_parent; }

    // The toolkit menu of a popup, with its items brought up to date.
    QMenu* GetToolkitMenu();

private:
    friend class CQtMenu;
    struct Item {
        UINT flags = 0;
        UINT id = 0;
        std::string text;
        ULONG_PTR data = 0;
        std::unique_ptr<CMenu> popup;
    };
    Item* FindItem(UINT item, UINT flags, CMenu** holder = nullptr);
    const Item* FindItem(UINT item, UINT flags) const;
    void AppendTemplate(const MenuTemplateItem& item);
    void RebuildToolkitMenu();

    BOOL m_bCreated = FALSE;
    std::vector<Item> m_items;
    CMenu* m_parent = nullptr;
    CWnd* m_owner = nullptr;
    CQtMenu* m_qtMenu = nullptr;
};
