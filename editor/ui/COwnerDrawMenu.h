// COwnerDrawMenu: the editor's own drawing of ordinary menu items: the
// command's icon in a 20-pixel column, the text in the system menu font and
// the accelerator text right-aligned, in the looks of the item's state.
#pragma once

#include "editor/ui/MenuTables.h"
#include "platform/ui/CMenu.h"

class COwnerDrawMenu : public CMenu {
public:
    COwnerDrawMenu(CMenuIconTable* icons, CMenuTextTable* texts);
    ~COwnerDrawMenu() override;

    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;

    // The same measuring and drawing for an item of any menu.
    static void MeasureMenuItem(LPMEASUREITEMSTRUCT measure, const CMenuTextTable& texts,
                                const NONCLIENTMETRICSA& metrics);
    static void DrawMenuItem(LPDRAWITEMSTRUCT draw, const CMenuIconTable& icons, const CMenuTextTable& texts,
                             const NONCLIENTMETRICSA& metrics, HICON checkMark);

private:
    CMenuIconTable* m_icons;
    CMenuTextTable* m_texts;
    NONCLIENTMETRICSA m_metrics;
    HICON m_checkMark;
};

// The text of a menu item as drawn: without its mnemonic marks.
CString MenuTextWithoutMnemonics(const char* text);
// A raised (or, sunken, a lowered) frame just inside a rectangle.
void DrawMenuFrame(CDC* dc, const RECT& rect, BOOL sunken);
