// Menu 128 (the main menu), menu 456 (the other save formats) and the
// accelerators of the main frame.
#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinUser.h"

namespace vako::editor {

namespace {

MenuTemplate MainMenu()
{
    return {
        MenuPopup("ファイル(&F)", {
            MenuItem(ID_FILE_NEW, "新規作成(&N)\tCtrl+N"),
            MenuItem(ID_FILE_OPEN, "開く(&O)...\tCtrl+O"),
            MenuItem(ID_FILE_SAVE, "上書き保存(&S)\tCtrl+S"),
            MenuItem(ID_FILE_SAVE_AS, "名前を付けて保存(&A)..."),
            MenuItem(ID_SAVE_HTML, "HTML形式で保存(&G)..."),
            MenuItem(ID_SAVE_WORD, "Word形式で保存..."),
            MenuItem(ID_SAVE_TAROU, "一太郎形式で保存..."),
            MenuSeparator(),
            MenuItem(ID_FILE_PAGE_SETUP_CMD, "ページ設定(&U)..."),
            MenuItem(ID_FILE_PRINT, "印刷(&P)...\tCtrl+P"),
            MenuItem(ID_FILE_PRINT_PREVIEW, "印刷プレビュー(&V)"),
            MenuItem(ID_FILE_PRINT_SETUP, "プリンタの設定(&R)..."),
            MenuSeparator(),
            MenuItem(ID_FILE_MRU_FILE1, "最近使用したファイル"),
            MenuSeparator(),
            MenuItem(ID_APP_EXIT, "アプリケーションの終了(&X)"),
        }),
        MenuPopup("編集(&E)", {
            MenuItem(ID_EDIT_UNDO, "元に戻す(&U)\tCtrl+Z"),
            MenuItem(ID_EDIT_REDO, "やり直し(&R)\tCtrl+Y"),
            MenuSeparator(),
            MenuItem(ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"),
            MenuItem(ID_EDIT_COPY, "コピー(&C)\tCtrl+C"),
            MenuItem(ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V"),
            MenuItem(ID_COPY_PLAIN_TEXT, "テキスト標準コピー"),
            MenuItem(ID_COPY_OBJECT, "オブジェクト標準コピー"),
            MenuSeparator(),
            MenuItem(ID_SELECT_ALL, "すべて選択(&L)\tCtrl+A"),
        }),
        MenuPopup("表示(&V)", {
            MenuPopup("ツールバー(&T)", {
                MenuItem(ID_VIEW_TOOLBAR, "標準(&S)"),
                MenuItem(ID_VIEW_FORMATBAR, "書式バー(&F)"),
                MenuItem(ID_VIEW_QUESTIONBAR, "フィールド(&Q)"),
                MenuItem(ID_VIEW_MATHBAR, "数式(&M)"),
                MenuItem(ID_VIEW_RULER, "ルーラー(&R)"),
                MenuItem(ID_VIEW_STATUS_BAR, "ステータスバー(&B)"),
            }),
            MenuSeparator(),
            MenuItem(ID_ZOOM_DIALOG, "表示倍率..."),
            MenuItem(ID_TOGGLE_LINE_BREAKS, "改行文字"),
            MenuItem(ID_SHOW_ANSWERS, "文中解答　表示・非表示"),
            MenuItem(ID_ANSWER_VISIBILITY, "解答・解説　表示・非表示..."),
        }),
        MenuPopup("問題(&Q)", {
            MenuItem(ID_INSERT_MAIN_QUESTION, "新規大問挿入"),
            MenuItem(ID_INSERT_SUB_QUESTION, "新規小問挿入"),
            MenuItem(ID_DELETE_MAIN_QUESTION, "大問削除"),
            MenuItem(ID_DELETE_SUB_QUESTION, "小問削除"),
            MenuSeparator(),
            MenuItem(ID_MOVE_QUESTION_BEFORE, "問題を前に"),
            MenuItem(ID_MOVE_QUESTION_AFTER, "問題を後に"),
            MenuSeparator(),
            MenuItem(ID_RESEARCH, "問題追加・再検索"),
            MenuItem(ID_REGISTER_QUESTION, "問題データ登録"),
        }),
        MenuPopup("レイアウト(&L)", {
            MenuItem(ID_COLUMNS, "段組..."),
            MenuItem(ID_SEPARATE_ANSWER_SHEET, "別紙解答..."),
            MenuItem(ID_CHAR_SPACING, "文字間隔..."),
            MenuItem(ID_LINE_SPACING, "行間隔..."),
            MenuSeparator(),
            MenuItem(ID_NAME_FIELDS, "記名欄..."),
            MenuItem(ID_POINTS_SETTINGS, "配点　設定..."),
            MenuItem(ID_FORMAT_QUESTION_NUMBERS, "問番号書式..."),
            MenuItem(ID_FORMAT_TABLE, "表書式..."),
        }),
        MenuPopup("挿入(&I)", {
            MenuItem(ID_INSERT_MAIN_NUMBER, "大問番号　挿入"),
            MenuItem(ID_INSERT_SUB_NUMBER, "小問番号　挿入"),
            MenuItem(ID_INSERT_UNDERLINE_SERIAL, "下線連番挿入"),
            MenuSeparator(),
            MenuItem(ID_INSERT_TEXTBOX, "テキストボックス"),
            MenuItem(ID_INSERT_TABLE, "表組み　挿入..."),
            MenuPopup("図形・グラフ", {
                MenuItem(ID_INSERT_FIGURE, "図形"),
            }),
            MenuPopup("画像ファイル", {
                MenuItem(ID_INSERT_PICTURE_INLINE, "行内挿入..."),
                MenuItem(ID_INSERT_PICTURE_FLOAT, "挿入..."),
            }),
            MenuSeparator(),
            MenuItem(ID_INSERT_PAGE_BREAK, "改ページ"),
            MenuSeparator(),
            MenuItem(ID_TOGGLE_ANSWER, "文中解答　（開始・終了）"),
            MenuItem(ID_CHAR_PALETTE, "文字パレット(&C)"),
            MenuSeparator(),
            MenuItem(ID_MATH_MODE, "数式　（開始・終了）"),
        }),
        MenuPopup("書式(&O)", {
            MenuItem(ID_SELECTION_FONTS, "フォント..."),
            MenuItem(ID_FONT_DEFAULTS, "フォント既定値..."),
            MenuSeparator(),
            MenuItem(ID_BOLD, "太字\tCtrl+B"),
            MenuItem(ID_ITALIC, "斜体\tCtrl+I"),
            MenuItem(ID_EXPANDED, "平体"),
            MenuItem(ID_CONDENSED, "長体"),
            MenuItem(ID_SUPERSCRIPT, "上付"),
            MenuItem(ID_SUBSCRIPT, "下付"),
            MenuSeparator(),
            MenuPopup("行内配置", {
                MenuItem(ID_ALIGN_LEFT, "左寄せ"),
                MenuItem(ID_ALIGN_CENTER, "中央寄せ"),
                MenuItem(ID_ALIGN_RIGHT, "右寄せ"),
                MenuItem(ID_ALIGN_JUSTIFY, "両端揃え"),
                MenuItem(ID_ALIGN_DISTRIBUTE, "均等割付"),
            }),
            MenuItem(ID_ALIGN_BULLETED, "箇条書き"),
            MenuSeparator(),
            MenuItem(ID_ADD_FURIGANA, "ふりがな"),
            MenuItem(ID_REMOVE_FURIGANA, "ふりがな削除"),
            MenuItem(ID_WRAP_ANSWER, "（　）変換"),
            MenuItem(ID_REMOVE_ANSWER, "文中解答解除"),
            MenuSeparator(),
            MenuItem(ID_INSERT_UNDERLINE_SERIAL, "下線連番挿入"),
            MenuItem(ID_REMOVE_UNDERLINE_SERIAL, "下線連番解除"),
            MenuItem(ID_UNDERLINE_SERIAL_SETTINGS, "下線連番設定..."),
            MenuSeparator(),
            MenuItem(ID_PICTURE_SIZE_MODE, "画像サイズ変更"),
            MenuItem(ID_CHARMAP, "文字コード表"),
        }),
        MenuPopup("訓点(&K)", {
            MenuItem(ID_KUNTEN_FRAME, "訓点枠設定"),
        }),
        MenuPopup("ヘルプ(&H)", {
            MenuItem(ID_HELP_TOPICS, "問題作成エディタのヘルプ(&H)"),
            MenuItem(ID_HELP_INDEX, "目次(&C)"),
            MenuItem(ID_HELP_FINDER, "キーワードで検索(&S)"),
            MenuItem(ID_HELP_USING, "ヘルプの使い方(&U)"),
            MenuSeparator(),
            MenuItem(ID_APP_ABOUT, "バージョン情報(&A)..."),
        }),
    };
}

MenuTemplate OtherFormatsMenu()
{
    return {MenuPopup("", {
        MenuItem(ID_SAVE_HTML, "HTML形式で保存(&G)..."),
        MenuItem(ID_SAVE_WORD, "Word形式で保存..."),
        MenuItem(ID_SAVE_TAROU, "一太郎形式で保存..."),
    })};
}

std::vector<ACCEL> MainAccelerators()
{
    const unsigned char ctrl = FVIRTKEY | FCONTROL;
    return {
        {ctrl, 'N', WORD(ID_FILE_NEW)},       {ctrl, 'O', WORD(ID_FILE_OPEN)},
        {ctrl, 'S', WORD(ID_FILE_SAVE)},      {ctrl, 'P', WORD(ID_FILE_PRINT)},
        {ctrl, 'Z', WORD(ID_EDIT_UNDO)},      {ctrl, 'Y', WORD(ID_EDIT_REDO)},
        {ctrl, 'X', WORD(ID_EDIT_CUT)},       {ctrl, 'C', WORD(ID_EDIT_COPY)},
        {ctrl, 'V', WORD(ID_EDIT_PASTE)},     {ctrl, 'A', WORD(ID_SELECT_ALL)},
        {ctrl, 'B', WORD(ID_BOLD)},           {ctrl, 'I', WORD(ID_ITALIC)},
        {ctrl, 'M', WORD(ID_MATH_MODE)},      {FVIRTKEY, VK_F1, WORD(ID_HELP_TOPICS)},
        {FVIRTKEY, VK_DELETE, WORD(ID_EDIT_CLEAR)},
        {FVIRTKEY | FSHIFT, VK_DELETE, WORD(ID_EDIT_CUT)},
        {FVIRTKEY | FCONTROL, VK_INSERT, WORD(ID_EDIT_COPY)},
        {FVIRTKEY | FSHIFT, VK_INSERT, WORD(ID_EDIT_PASTE)},
    };
}

} // namespace

void RegisterMenus()
{
    vako::ui::RegisterMenuResource(IDR_MAINFRAME, MainMenu());
    vako::ui::RegisterMenuResource(IDR_OTHER_FORMATS, OtherFormatsMenu());
    vako::ui::RegisterAcceleratorResource(IDR_MAINFRAME, MainAccelerators());
    RegisterContextMenus();
}

} // namespace vako::editor
