// The dialog templates of the glyph palettes, the export progress dialog
// and the kunten settings, and the kunten mini editor's context menu.
#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"

namespace vako::editor {

namespace {

constexpr DWORD kToolWindowStyle = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

DialogTemplate PaletteTemplate(UINT id, const char* title)
{
    DialogTemplate palette;
    palette.id = id;
    palette.title = title;
    palette.style = kToolWindowStyle;
    palette.cx = 230;
    palette.cy = 170;
    return palette;
}

} // namespace

void RegisterPaletteDialogs()
{
    using vako::ui::RegisterDialogResource;
    RegisterDialogResource(PaletteTemplate(IDD_CHAR_PALETTE_BAR, "文字パレット"));
    RegisterDialogResource(PaletteTemplate(IDD_GAIJI_PALETTE_BAR, "外字パレット"));
    RegisterDialogResource(PaletteTemplate(IDD_GLYPH_PALETTE, "外字パレット"));

    DialogTemplate progress;
    progress.id = IDD_CONVERT_PROGRESS;
    progress.title = "変換中";
    // Shown as it is made, for the export it stands over.
    progress.style = kToolWindowStyle | WS_VISIBLE;
    progress.cx = 154;
    progress.cy = 59;
    progress.controls = {
        LText("変換中です．．．\n\nしばらくお待ち下さい．．．", IDC_CONVERT_MESSAGE, 7, 7, 140, 30),
        ProgressControl(IDC_CONVERT_PROGRESS, 7, 42, 140, 10),
    };
    RegisterDialogResource(std::move(progress));

    // The kunten settings: the mini editor on the left (over static 1195),
    // the mark lists on the right, the type, the moves and the tools below.
    DialogTemplate kunten;
    kunten.id = IDD_KUNTEN_SETTING;
    kunten.title = "訓点設定";
    kunten.style = kToolWindowStyle;
    // The mini editor is wide enough for a whole block at its fixed zoom:
    // the kanji with a kana column on each side and the margins.
    kunten.cx = 325;
    kunten.cy = 190;
    // Drop-down lists whose glyph items their controls draw.
    constexpr DWORD kList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP;
    kunten.controls = {
        LText("", IDC_KUNTEN_EDITOR_PLACE, 7, 7, 165, 160),
        LText("開き括弧", IDC_STATIC, 180, 7, 60, 9),
        ComboBoxControl(IDC_KUNTEN_OPEN_BRACKET, 180, 17, 60, 120, kList),
        LText("返り点", IDC_STATIC, 180, 37, 60, 9),
        ComboBoxControl(IDC_KUNTEN_RETURN_MARKS, 180, 47, 60, 160, kList),
        ComboBoxControl(IDC_KUNTEN_RETURN_MARKS_B, 180, 47, 60, 120, kList),
        LText("｜", IDC_KUNTEN_HYPHEN, 172, 47, 8, 12),
        LText("句読点", IDC_KUNTEN_PUNCTUATION_CAPTION, 250, 37, 60, 9),
        ComboBoxControl(IDC_KUNTEN_PUNCTUATION, 250, 47, 60, 80, kList),
        LText("閉じ括弧", IDC_KUNTEN_CLOSE_BRACKET_CAPTION, 180, 67, 60, 9),
        ComboBoxControl(IDC_KUNTEN_CLOSE_BRACKET, 180, 77, 60, 120, kList),
        RadioControl("ハイフンなし", IDC_KUNTEN_TYPE_A, 180, 100, 65, 10, true),
        RadioControl("ハイフンあり", IDC_KUNTEN_TYPE_B, 250, 100, 65, 10),
        PushButton("↑前の文字", IDC_KUNTEN_PREVIOUS, 180, 118, 65, 14),
        PushButton("次の文字↓", IDC_KUNTEN_NEXT, 250, 118, 65, 14),
        PushButton("フォントサイズ...", IDC_KUNTEN_FONT_SIZE, 180, 138, 65, 14),
        CheckBoxControl("外字パレット", IDC_KUNTEN_PALETTE, 250, 138, 65, 14),
        DefPushButton("閉じる", IDOK, 250, 168, 65, 14),
    };
    RegisterDialogResource(std::move(kunten));

    DialogTemplate size;
    size.id = IDD_KUNTEN_FONT_SIZE;
    size.title = "フォントサイズ（手動）";
    size.cx = 150;
    size.cy = 92;
    size.controls = {
        LText("漢字", IDC_STATIC, 10, 12, 40, 10),
        ComboBoxControl(IDC_KUNTEN_KANJI_SIZE, 56, 10, 44, 120, 0x0002),
        LText("左かな", IDC_STATIC, 10, 32, 40, 10),
        EditText(IDC_KUNTEN_LEFT_SIZE, 56, 30, 32, 13),
        UpDownControl(IDC_KUNTEN_LEFT_SPIN, 88, 30, 10, 13),
        LText("右かな", IDC_STATIC, 10, 52, 40, 10),
        EditText(IDC_KUNTEN_RIGHT_SIZE, 56, 50, 32, 13),
        UpDownControl(IDC_KUNTEN_RIGHT_SPIN, 88, 50, 10, 13),
        DefPushButton("OK", IDOK, 40, 72, 50, 14),
        PushButton("ｷｬﾝｾﾙ", IDCANCEL, 94, 72, 50, 14),
    };
    RegisterDialogResource(std::move(size));

    vako::ui::RegisterMenuResource(IDR_POPUP_MINI_EDIT,
                                   {MenuPopup("右クリック", {MenuItem(ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"),
                                                            MenuItem(ID_EDIT_COPY, "コピー(&C)\tCtrl+C"),
                                                            MenuItem(ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V")})});
}

} // namespace vako::editor
