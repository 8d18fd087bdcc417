// The view's context menus, each one popup.
#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "platform/ui/Resources.h"

namespace vako::editor {

namespace {

std::vector<MenuTemplateItem> EditItems()
{
    return {
        MenuItem(ID_EDIT_CUT, "切り取り(&T)"),
        MenuItem(ID_EDIT_COPY, "コピー(&C)"),
        MenuItem(ID_EDIT_PASTE, "貼り付け(&P)"),
    };
}

std::vector<MenuTemplateItem> UnderlineSerialItems()
{
    return {
        MenuItem(ID_INSERT_UNDERLINE_SERIAL, "下線連番挿入"),
        MenuItem(ID_UNDERLINE_SERIAL_SETTINGS_CONTEXT, "下線連番設定..."),
        MenuItem(ID_REMOVE_UNDERLINE_SERIAL, "下線連番解除"),
    };
}

MenuTemplate Popup(std::vector<std::vector<MenuTemplateItem>> groups)
{
    std::vector<MenuTemplateItem> items;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i > 0)
            items.push_back(MenuSeparator());
        items.insert(items.end(), groups[i].begin(), groups[i].end());
    }
    return {MenuPopup("", std::move(items))};
}

} // namespace

void RegisterContextMenus()
{
    vako::ui::RegisterMenuResource(IDR_POPUP_EDIT,
                            Popup({EditItems(),
                                   {MenuItem(ID_MOVE_QUESTION_BEFORE, "問題を前に"),
                                    MenuItem(ID_MOVE_QUESTION_AFTER, "問題を後に")},
                                   {MenuItem(ID_FIELD_SIZE_MODE, "フィールドサイズ変更"),
                                    MenuItem(ID_PICTURE_SIZE_MODE, "画像サイズ変更")},
                                   {MenuItem(ID_REMOVE_ANSWER, "文中解答解除")},
                                   UnderlineSerialItems(),
                                   {MenuItem(ID_ADD_FURIGANA, "ふりがな"), MenuItem(ID_REMOVE_FURIGANA, "ふりがな削除")},
                                   {MenuItem(ID_SELECTION_FONTS, "フォント...")}}));
    vako::ui::RegisterMenuResource(IDR_POPUP_FLOAT,
                            Popup({EditItems(),
                                   {MenuItem(ID_FLOAT_LEFT, "左に"), MenuItem(ID_FLOAT_RIGHT, "右に")},
                                   {MenuItem(ID_PICTURE_SIZE_MODE, "画像サイズ変更")}}));
    vako::ui::RegisterMenuResource(IDR_POPUP_GAI, Popup({EditItems(), {MenuItem(ID_DELETE_TEXTBOX, "フィールド削除")}}));
    vako::ui::RegisterMenuResource(IDR_POPUP_NAME_BOX, Popup({{MenuItem(ID_EDIT_NAME_BOX, "記名欄編集")}}));
    vako::ui::RegisterMenuResource(IDR_POPUP_PAGE_BREAK, Popup({{MenuItem(ID_DELETE_PAGE_BREAK, "改ページ削除")}}));
    vako::ui::RegisterMenuResource(IDR_POPUP_KANBUN,
                            Popup({EditItems(),
                                   {MenuItem(ID_KUNTEN_DISPLAY, "訓点枠表示...")},
                                   {MenuItem(ID_KANBUN_ERASE_KANA_RIGHT, "かな（右）消去"),
                                    MenuItem(ID_KANBUN_ERASE_KANA_LEFT, "かな（左）消去"),
                                    MenuItem(ID_KANBUN_ERASE_KANA_MARKS, "かな・返り点消去"),
                                    MenuItem(ID_KANBUN_ERASE_MARKS, "返り点消去"),
                                    MenuItem(ID_KANBUN_ERASE_PUNCTUATION, "句読点消去"),
                                    MenuItem(ID_KANBUN_ERASE_BRACKETS, "括弧消去")},
                                   {MenuItem(ID_KANBUN_ERASE_ALL, "訓点　全消去")},
                                   UnderlineSerialItems()}));
}

} // namespace vako::editor
