#include "editor/ui/MenuTables.h"
#include "editor/ui/PictureMenus.h"
#include "platform/qt/GuiApplication.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuTables, TextsAreSharedAndIconsReplaced)
{
    CMenuTextTable texts;
    EXPECT_EQ(texts.FindOrAdd("開く"), 0);
    EXPECT_EQ(texts.FindOrAdd("保存"), 1);
    EXPECT_EQ(texts.FindOrAdd("開く"), 0);
    EXPECT_STREQ(texts.GetText(1), "保存");
    EXPECT_STREQ(texts.GetText(5), "");
    EXPECT_STREQ(texts.GetText(-1), "");

    vako::qt::EnsureWidgetApplication();
    CMenuIconTable icons;
    HICON first = CreateDrawnIcon(16, 15, [](CDC*) {});
    HICON second = CreateDrawnIcon(16, 15, [](CDC*) {});
    EXPECT_TRUE(icons.Add(57600, first));
    EXPECT_EQ(icons.FindIcon(57600), first);
    EXPECT_EQ(icons.FindIcon(57601), nullptr);
    EXPECT_EQ(icons.ReplaceIcon(57601, second), nullptr);  // no pair: nothing stored
    EXPECT_EQ(icons.ReplaceIcon(57600, second), first);
    EXPECT_EQ(icons.FindIcon(57600), second);
    DestroyIcon(first);
    EXPECT_EQ(icons.IndexOf(57600), 0);
    EXPECT_EQ(icons.IndexOf(1), -1);
}

TEST(PictureMenus, TablesInDisplayOrder)
{
    EXPECT_EQ(ColorMenuRows(0).size(), 16u);
    EXPECT_EQ(ColorMenuRows(0)[5].id, 32823u);
    EXPECT_EQ(ColorMenuRows(0)[5].value, 0x0000FFu);  // red
    EXPECT_EQ(ColorMenuRows(1)[15].id, 32815u);
    EXPECT_EQ(ColorMenuRows(1)[15].value, 0xFFFF00u);  // aqua
    // Dashed (4) before dotted (5) in the underline menu.
    EXPECT_EQ(LineStyleMenuRows(0)[3].id, 32942u);
    EXPECT_EQ(LineStyleMenuRows(0)[4].id, 32941u);
    EXPECT_EQ(LineStyleMenuRows(2).size(), 8u);
    EXPECT_EQ(ShadingMenuRows().back().value, 0u);
    struct Case {
        UINT id;
        int color, shading, line;
    } cases[] = {
        {32818, 0, -1, -1}, {32815, 15, -1, -1}, {32863, -1, 6, -1}, {32937, -1, -1, 8},
        {32955, -1, -1, 7}, {32962, -1, -1, 6},  {32893, -1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindColorMenuItem(c.id), c.color) << c.id;
        EXPECT_EQ(FindShadingMenuItem(c.id), c.shading) << c.id;
        EXPECT_EQ(FindLineStyleMenuItem(c.id), c.line) << c.id;
        EXPECT_EQ(FindMathTemplateMenuItem(c.id), -1);
    }
    CColorMenu menu;
    ASSERT_TRUE(menu.CreatePopup(0));
    EXPECT_EQ(menu.GetMenuItemCount(), 16u);
    EXPECT_EQ(menu.GetItemData(32820, MF_BYCOMMAND), 32820u);
    EXPECT_EQ(menu.GetMenuState(32820, MF_BYCOMMAND) & MF_OWNERDRAW, MF_OWNERDRAW);
}

} // namespace
