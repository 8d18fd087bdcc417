// The editor's dialog templates as data: ids, titles, fonts, sizes and
// controls in dialog units.
#include "editor/resources/DialogIds.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/DialogTemplate.h"

#include <array>
#include <string>

namespace {

constexpr const char* kDialogFont = "ＭＳ Ｐゴシック";

DialogTemplate Dialog(UINT id, const char* title, int cx, int cy, std::vector<DialogControlTemplate> controls,
                      int points = 9)
{
    DialogTemplate dialog;
    dialog.id = id;
    dialog.title = title;
    dialog.fontFace = kDialogFont;
    dialog.fontPoints = points;
    dialog.cx = cx;
    dialog.cy = cy;
    dialog.controls = std::move(controls);
    return dialog;
}

// A page of a property sheet or a form inside a dialog.
DialogTemplate Page(UINT id, const char* title, int cx, int cy, std::vector<DialogControlTemplate> controls,
                    int points = 9)
{
    DialogTemplate page = Dialog(id, title, cx, cy, std::move(controls), points);
    page.style = DS_CONTROL | DS_SETFONT | WS_CHILD;
    return page;
}

DialogControlTemplate Disabled(DialogControlTemplate control)
{
    control.style |= WS_DISABLED;
    return control;
}

DialogControlTemplate DropList(UINT id, int x, int y, int cx, int cy)
{
    return ComboBoxControl(id, x, y, cx, cy, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
}

// A list whose items its control draws itself.
DialogControlTemplate OwnerDrawn(DialogControlTemplate control)
{
    control.style |= CBS_OWNERDRAWFIXED;
    return control;
}

std::vector<DialogControlTemplate> OkCancel(int cancelX, int okX, int y, int cy = 14)
{
    return {PushButton("ｷｬﾝｾﾙ", 2, cancelX, y, 50, cy), DefPushButton("OK", 1, okX, y, 50, cy)};
}

void Append(std::vector<DialogControlTemplate>& to, std::vector<DialogControlTemplate> more)
{
    for (auto& control : more)
        to.push_back(std::move(control));
}

// A one-value dialog: a label, an edit box with its up-down and a unit.
DialogTemplate SpinValueDialog(UINT id, const char* title, const char* label, UINT edit, UINT spin,
                               const char* unit)
{
    std::vector<DialogControlTemplate> controls = {
        LText(label, IDC_STATIC, 10, 12, 36, 10),
        EditText(edit, 48, 10, 36, 13),
        UpDownControl(spin, 84, 10, 10, 13),
        LText(unit, IDC_STATIC, 98, 12, 20, 10),
    };
    Append(controls, OkCancel(20, 76, 34));
    return Dialog(id, title, 136, 56, std::move(controls));
}

// The sixteen question-number styles; the third is set when the dialog
// opens (it depends on the writing direction).
const std::array<const char*, 16> kQuestionStyles = {"[1]",  "(1)",  "１",   "１",   "【1】", "〔1〕", "〈1〉", "《1》",
                                                     "①",    "[一]", "(一)", "一",   "【一】", "〔一〕", "〈一〉", "《一》"};

DialogTemplate QuestionNumberDialog()
{
    std::vector<DialogControlTemplate> controls = {
        GroupBoxControl("大問", IDC_STATIC, 7, 5, 70, 186),
        GroupBoxControl("小問", IDC_STATIC, 85, 5, 70, 186),
    };
    for (int column = 0; column < 2; ++column) {
        for (int i = 0; i < 16; ++i) {
            std::string text = kQuestionStyles[size_t(i)];
            if (i == 8)
                text += " (⑳まで)";
            DialogControlTemplate radio = RadioControl("", QuestionStyleId(column == 0, i), 14 + 78 * column,
                                                       16 + 11 * i, 60, 10, i == 0);
            radio.text = text;
            controls.push_back(std::move(radio));
        }
    }
    Append(controls, OkCancel(50, 106, 198));
    return Dialog(IDD_QUESTION_NUMBER_FORMAT, "問題番号書式", 162, 220, std::move(controls));
}

DialogTemplate UnderlineSerialDialog()
{
    std::vector<DialogControlTemplate> controls = {
        LText("下線の種類", IDC_STATIC, 10, 10, 50, 10),
        OwnerDrawn(DropList(IDC_UNDERLINE_KIND, 64, 8, 90, 120)),
        GroupBoxControl("番号の種類と開始番号", IDC_STATIC, 7, 26, 224, 118),
        RadioControl("①②③．．．", IDC_NUMBERING_FIRST, 14, 40, 90, 10, true),
        RadioControl("(１)(２)(３)．．．", IDC_NUMBERING_FIRST + 1, 14, 56, 90, 10),
        RadioControl("(ア)(イ)(ウ)．．．", IDC_NUMBERING_FIRST + 2, 14, 72, 90, 10),
        RadioControl("(ａ)(ｂ)(ｃ)．．．", IDC_NUMBERING_FIRST + 3, 14, 88, 90, 10),
        RadioControl("(Ａ)(Ｂ)(Ｃ)．．．", IDC_NUMBERING_FIRST + 4, 14, 104, 90, 10),
        RadioControl("", IDC_NUMBERING_OWN, 14, 122, 10, 10),
        EditText(IDC_OWN_LABEL, 28, 120, 76, 13),
        DropList(IDC_START_CIRCLED, 120, 38, 60, 120),
        EditText(IDC_START_NUMBER, 120, 54, 50, 13),
        UpDownControl(IDC_START_NUMBER_SPIN, 170, 54, 10, 13),
        DropList(IDC_START_KANA, 120, 70, 60, 120),
        DropList(IDC_START_LOWER, 120, 86, 60, 120),
        DropList(IDC_START_UPPER, 120, 102, 60, 120),
        LText("フォント", IDC_STATIC, 10, 154, 40, 10),
        DropList(IDC_FONT_LIST, 52, 152, 110, 160),
        LText("サイズ", IDC_STATIC, 170, 154, 24, 10),
        EditText(IDC_LABEL_SIZE, 196, 152, 22, 13),
        LText("pt", IDC_STATIC, 220, 154, 10, 10),
    };
    Append(controls, OkCancel(122, 180, 176));
    return Dialog(IDD_UNDERLINE_SERIAL, "下線連番設定", 238, 198, std::move(controls));
}

DialogTemplate TableFormatDialog()
{
    std::vector<DialogControlTemplate> controls = {
        CheckBoxControl("枠線", IDC_FRAME_LINE, 10, 10, 50, 10),
        LText("種類", IDC_STATIC, 10, 28, 30, 10),
        Disabled(DropList(IDC_LINE_KIND, 44, 26, 70, 80)),
        LText("線幅", IDC_STATIC, 10, 46, 30, 10),
        EditText(IDC_LINE_WIDTH, 44, 44, 36, 13),
        UpDownControl(IDC_LINE_WIDTH_SPIN, 80, 44, 10, 13),
        LText("pt", IDC_STATIC, 94, 46, 14, 10),
    };
    Append(controls, OkCancel(10, 66, 68));
    return Dialog(IDD_TABLE_FORMAT, "表書式", 126, 90, std::move(controls));
}

DialogTemplate CountDialog(UINT id, const char* title, const char* first, UINT firstId, UINT firstSpin,
                           const char* second, UINT secondId, UINT secondSpin)
{
    std::vector<DialogControlTemplate> controls = {
        LText(first, IDC_STATIC, 10, 12, 30, 10),
        EditText(firstId, 42, 10, 30, 13, ES_NUMBER),
        UpDownControl(firstSpin, 72, 10, 10, 13),
        LText(second, IDC_STATIC, 10, 30, 30, 10),
        EditText(secondId, 42, 28, 30, 13, ES_NUMBER),
        UpDownControl(secondSpin, 72, 28, 10, 13),
    };
    Append(controls, OkCancel(10, 66, 52));
    return Dialog(id, title, 126, 74, std::move(controls));
}

DialogTemplate NameFieldDialog()
{
    std::vector<DialogControlTemplate> controls = {FrameControl(IDC_GRID_PLACE, 7, 9, 123, 166)};
    Append(controls, OkCancel(21, 79, 185));
    return Dialog(IDD_NAME_FIELD, "記名欄", 138, 209, std::move(controls));
}

DialogTemplate AnswerVisibilityDialog()
{
    DialogControlTemplate fields = PushButton(" 問題 と 解答欄 を表示", IDC_PRESET_FIELDS, 38, 20, 91, 15);
    DialogControlTemplate answers = PushButton(" 問題 と 解答 を表示", IDC_PRESET_ANSWERS, 38, 34, 91, 15);
    DialogControlTemplate explanations =
        PushButton(" 問題 と 解答、解説 を表示", IDC_PRESET_EXPLANATIONS, 38, 48, 91, 15);
    for (auto* button : {&fields, &answers, &explanations})
        button->style |= BS_LEFT;
    std::vector<DialogControlTemplate> controls = {
        LText(" 全体指定", IDC_STATIC, 7, 7, 60, 10),
        fields,
        answers,
        explanations,
        {DialogControlKind::Static, IDC_STATIC, " 詳細指定", SS_LEFT | SS_SUNKEN | SS_CENTERIMAGE, 7, 71, 134, 11},
        FrameControl(IDC_GRID_PLACE, 7, 83, 134, 123, SS_BLACKFRAME),
    };
    Append(controls, OkCancel(32, 90, 216));
    return Dialog(IDD_ANSWER_VISIBILITY, "解答・解説　の表示・非表示", 149, 237, std::move(controls));
}

DialogTemplate HaitenDisplayDialog()
{
    // The total and its two labels are drawn in a bold font larger than the
    // dialog's: their places leave room for it.
    DialogControlTemplate total = {DialogControlKind::Static, IDC_POINTS_TOTAL, "999", SS_RIGHT | SS_SUNKEN,
                                   362, 27, 32, 13};
    std::vector<DialogControlTemplate> controls = {
        RadioControl("配点を表示しない。", IDC_HIDE_POINTS, 17, 9, 100, 10, true),
        RadioControl("配点を表示する。", IDC_SHOW_POINTS, 17, 25, 100, 10),
        CText("大", IDC_STATIC, 2, 49, 16, 12, SS_SUNKEN | SS_CENTERIMAGE),
        CText("小", IDC_STATIC, 19, 49, 17, 12, SS_SUNKEN | SS_CENTERIMAGE),
        CText("配点表示　種類選択", IDC_STATIC, 37, 49, 373, 12, SS_SUNKEN | SS_CENTERIMAGE),
        LText("（配点一覧のフォームがここに入ります）", IDC_FORM_PLACE, 2, 63, 408, 181),
        LText("括弧のスタイル：", IDC_STATIC, 5, 253, 60, 10),
        RadioControl("(  )", IDC_ROUND_BRACKETS, 70, 252, 30, 10, true),
        RadioControl("[  ]", IDC_SQUARE_BRACKETS, 104, 252, 30, 10),
        LText("配点の合計:", IDC_POINTS_TOTAL_LABEL, 290, 29, 70, 10),
        total,
        LText("点", IDC_POINTS_TOTAL_UNIT, 396, 29, 14, 10),
    };
    Append(controls, OkCancel(294, 354, 249, 15));
    return Dialog(IDD_HAITEN_DISPLAY, "配点　表示設定", 415, 271, std::move(controls));
}

// One slot of the points form, slot 1's positions (slot 0 based here).
DialogTemplate HaitenListForm(UINT id, int slotHeight, int points)
{
    struct Place {
        HaitenControl kind;
        int position;
        const char* text;
        int x, cx;
        DWORD style;
    };
    static const Place places[] = {
        {HaitenControl::Radio, 1, "", 36, 9, 0},       {HaitenControl::Label, 1, "(", 45, 5, SS_RIGHT},
        {HaitenControl::Edit, 1, "", 50, 18, ES_RIGHT}, {HaitenControl::Label, 2, "点)", 69, 20, 0},
        {HaitenControl::Radio, 2, "", 96, 9, 0},       {HaitenControl::Label, 3, "(各", 105, 12, SS_RIGHT},
        // "点×" and "点：計" take the width they need on one line; the
        // edits beside them, which hold a number or two, give it.
        {HaitenControl::Edit, 2, "", 117, 17, ES_RIGHT}, {HaitenControl::Label, 4, "点×", 134, 18, 0},
        {HaitenControl::Edit, 3, "", 152, 13, ES_RIGHT}, {HaitenControl::Label, 5, "＝", 165, 9, 0},
        {HaitenControl::Edit, 4, "", 174, 21, ES_RIGHT | ES_READONLY}, {HaitenControl::Label, 6, "点)", 196, 20, 0},
        {HaitenControl::Radio, 3, "", 223, 9, 0},      {HaitenControl::Label, 7, "(各", 232, 12, SS_RIGHT},
        {HaitenControl::Edit, 5, "", 244, 16, ES_RIGHT}, {HaitenControl::Label, 8, "点：計", 260, 24, 0},
        {HaitenControl::Edit, 6, "", 284, 18, ES_RIGHT | ES_READONLY}, {HaitenControl::Label, 9, "点)", 302, 20, 0},
        {HaitenControl::Radio, 4, "", 331, 9, 0},      {HaitenControl::Label, 10, "(計", 339, 14, SS_RIGHT},
        {HaitenControl::Edit, 7, "", 353, 18, ES_RIGHT}, {HaitenControl::Label, 11, "点)", 372, 20, 0},
    };
    std::vector<DialogControlTemplate> controls;
    for (int slot = 1; slot <= 7; ++slot) {
        const int y = 5 + (slot - 1) * slotHeight;
        for (const Place& place : places) {
            const UINT control = HaitenControlId(place.kind, slot, place.position);
            switch (place.kind) {
            case HaitenControl::Radio:
                controls.push_back(RadioControl("", control, place.x, y + 1, place.cx, 10, place.position == 1));
                break;
            case HaitenControl::Edit:
                controls.push_back(EditText(control, place.x, y, place.cx, 12, place.style | ES_NUMBER));
                break;
            case HaitenControl::Label:
                controls.push_back({DialogControlKind::Static, control, place.text, place.style | SS_CENTERIMAGE,
                                    place.x, y, place.cx, 12});
                break;
            }
        }
    }
    DialogTemplate form = Page(id, "", 407, 164, std::move(controls), points);
    form.style |= WS_VSCROLL;
    return form;
}

DialogTemplate PageSizePage()
{
    std::vector<DialogControlTemplate> controls = {
        GroupBoxControl("用紙", IDC_STATIC, 7, 4, 110, 62),
        LText("サイズ", IDC_STATIC, 14, 18, 30, 10),
        DropList(IDC_PAPER, 48, 16, 60, 60),
        RadioControl("縦", IDC_PORTRAIT, 20, 36, 30, 10, true),
        RadioControl("横", IDC_LANDSCAPE, 60, 36, 30, 10),
        GroupBoxControl("段組み", IDC_STATIC, 124, 4, 110, 62),
        RadioControl("なし", IDC_ONE_COLUMN, 130, 18, 40, 10, true),
        RadioControl("２段組み", IDC_TWO_COLUMNS, 180, 18, 50, 10),
        PictureControl(IDC_COLUMN_PICTURE_ONE, IDB_ONE_COLUMN, 134, 32, 30, 30),
        PictureControl(IDC_COLUMN_PICTURE_TWO, IDB_TWO_COLUMNS, 186, 32, 30, 30),
        GroupBoxControl("間隔", IDC_STATIC, 7, 72, 227, 40),
        LText("行間", IDC_STATIC, 14, 90, 20, 10),
        EditText(IDC_LINE_SPACING, 36, 88, 36, 13),
        UpDownControl(IDC_LINE_SPACING_SPIN, 72, 88, 10, 13),
        LText("pt", IDC_STATIC, 86, 90, 12, 10),
        LText("文字間", IDC_STATIC, 120, 90, 26, 10),
        EditText(IDC_CHAR_SPACING, 148, 88, 36, 13),
        UpDownControl(IDC_CHAR_SPACING_SPIN, 184, 88, 10, 13),
        LText("pt", IDC_STATIC, 198, 90, 12, 10),
        PushButton("印刷...", IDC_PRINT, 110, 122, 58, 14),
        PushButton("印刷プレビュー", IDC_PRINT_PREVIEW, 174, 122, 60, 14),
    };
    return Page(IDD_PAGE_SIZE, "ページ", 242, 144, std::move(controls));
}

DialogTemplate PageMarginPage()
{
    struct Margin {
        const char* label;
        UINT edit, spin;
        int x, y;
    };
    const Margin margins[] = {{"上", IDC_MARGIN_TOP, IDC_MARGIN_TOP_SPIN, 80, 14},
                              {"左", IDC_MARGIN_LEFT, IDC_MARGIN_LEFT_SPIN, 20, 44},
                              {"右", IDC_MARGIN_RIGHT, IDC_MARGIN_RIGHT_SPIN, 140, 44},
                              {"下", IDC_MARGIN_BOTTOM, IDC_MARGIN_BOTTOM_SPIN, 80, 74}};
    std::vector<DialogControlTemplate> controls;
    for (const Margin& m : margins) {
        controls.push_back(LText(m.label, IDC_STATIC, m.x, m.y + 2, 12, 10));
        controls.push_back(EditText(m.edit, m.x + 14, m.y, 28, 13, ES_NUMBER));
        controls.push_back(UpDownControl(m.spin, m.x + 42, m.y, 10, 13));
        controls.push_back(LText("mm", IDC_STATIC, m.x + 56, m.y + 2, 16, 10));
    }
    controls.push_back(PushButton("印刷...", IDC_PRINT, 110, 122, 58, 14));
    controls.push_back(PushButton("印刷プレビュー", IDC_PRINT_PREVIEW, 174, 122, 60, 14));
    return Page(IDD_PAGE_MARGIN, "余白", 242, 144, std::move(controls));
}

DialogTemplate PageFieldPage()
{
    std::vector<DialogControlTemplate> controls = {
        LText("別紙解答", IDC_STATIC, 10, 10, 40, 10),
        DropList(IDC_PATTERN, 52, 8, 70, 70),
        PictureControl(IDC_PATTERN_PICTURE, IDB_PATTERN_NONE, 10, 28, 112, 84),
        PushButton("解答・解説　表示・非表示...", IDC_ANSWER_VISIBILITY, 130, 28, 104, 14),
        PushButton("記名欄...", IDC_NAME_FIELDS, 130, 48, 104, 14),
        PushButton("フィールドサイズのリセット", IDC_RESET_FIELD_SIZES, 130, 68, 104, 14),
    };
    return Page(IDD_PAGE_FIELD, "別紙解答", 242, 144, std::move(controls));
}

DialogTemplate FontDefaultPage(UINT id, const char* title, std::array<UINT, 3> italics)
{
    const char* labels[] = {"全角", "半角アルファベット", "半角数字"};
    const UINT places[] = {IDC_FONT_PLACE_ROW1, IDC_FONT_PLACE_ROW2, IDC_FONT_PLACE_ROW3};
    std::vector<DialogControlTemplate> controls;
    for (int row = 0; row < 3; ++row) {
        const int y = 10 + 22 * row;
        controls.push_back(LText(labels[row], IDC_STATIC, 8, y + 2, 70, 10));
        controls.push_back(FrameControl(places[row], 80, y, 120, 14, 0));
        controls.push_back(CheckBoxControl("斜体", italics[size_t(row)], 206, y + 2, 34, 10));
    }
    controls.push_back(LText("フォントサイズ", IDC_STATIC, 8, 80, 70, 10));
    controls.push_back(ComboBoxControl(IDC_FONT_SIZE, 80, 78, 40, 120, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP));
    return Page(id, title, 246, 100, std::move(controls));
}

} // namespace

UINT QuestionStyleId(bool main, int index)
{
    // The first seven of each group follow their group's first id; the
    // rest have a range of their own.
    if (index < 7)
        return (main ? IDC_MAIN_STYLE_FIRST : IDC_SUB_STYLE_FIRST) + UINT(index);
    return (main ? 1320u : 1340u) + UINT(index - 7);
}

UINT HaitenControlId(HaitenControl kind, int slot, int position)
{
    static const UINT radios[] = {1270, 1274, 1266, 1281};
    static const UINT edits[] = {1272, 1262, 1276, 1265, 1020, 1279, 1282};
    static const UINT labels[] = {1131, 1132, 1133, 1110, 1117, 1134, 1135, 1124, 1136, 1137, 1138};
    if (slot == 1) {
        switch (kind) {
        case HaitenControl::Radio: return radios[position - 1];
        case HaitenControl::Edit: return edits[position - 1];
        case HaitenControl::Label: return labels[position - 1];
        }
    }
    const UINT base = 2000 + UINT(slot) * 100;
    switch (kind) {
    case HaitenControl::Radio: return base + UINT(position);
    case HaitenControl::Edit: return base + 10 + UINT(position);
    case HaitenControl::Label: return base + 20 + UINT(position);
    }
    return 0;
}

namespace vako::editor {

void RegisterDialogs()
{
    using vako::ui::RegisterDialogResource;
    RegisterDialogResource(SpinValueDialog(IDD_LINE_SPACING, "行間", "行間", IDC_LINE_SPACING,
                                           IDC_LINE_SPACING_SPIN, "pt"));
    RegisterDialogResource(SpinValueDialog(IDD_CHAR_SPACING, "文字間", "文字間", IDC_CHAR_SPACING,
                                           IDC_CHAR_SPACING_SPIN, "pt"));
    RegisterDialogResource(SpinValueDialog(IDD_ZOOM, "表示倍率", "倍率", IDC_ZOOM, IDC_ZOOM_SPIN, "%"));
    RegisterDialogResource(TableFormatDialog());
    RegisterDialogResource(UnderlineSerialDialog());
    RegisterDialogResource(CountDialog(IDD_MATRIX, "行列", "列", IDC_COLUMNS, IDC_MATRIX_COLUMNS_SPIN, "行",
                                       IDC_ROWS, IDC_MATRIX_ROWS_SPIN));
    RegisterDialogResource(CountDialog(IDD_TABLE_INSERT, "表組み", "行数", IDC_ROWS, IDC_MATRIX_ROWS_SPIN, "列数",
                                       IDC_COLUMNS, IDC_MATRIX_COLUMNS_SPIN));
    RegisterDialogResource(QuestionNumberDialog());
    DialogTemplate splash = Dialog(IDD_SPLASH, "", 200, 90, {PictureControl(IDC_SPLASH_PICTURE, IDB_SPLASH, 0, 0, 200, 90)});
    splash.style = DS_SETFONT | WS_POPUP | WS_BORDER | WS_VISIBLE;
    RegisterDialogResource(std::move(splash));
    RegisterDialogResource(NameFieldDialog());
    RegisterDialogResource(AnswerVisibilityDialog());
    RegisterDialogResource(HaitenDisplayDialog());
    RegisterDialogResource(HaitenListForm(IDD_HAITEN_LIST, 22, 10));
    RegisterDialogResource(HaitenListForm(IDD_HAITEN_LIST_HIGH_DPI, 23, 9));
    RegisterDialogResource(PageSizePage());
    RegisterDialogResource(PageMarginPage());
    RegisterDialogResource(PageFieldPage());
    RegisterDialogResource(FontDefaultPage(IDD_FONT_DEFAULT, "文字", {IDC_ITALIC_ROW1, IDC_ITALIC_ROW2, IDC_ITALIC_ROW3}));
    RegisterDialogResource(FontDefaultPage(IDD_FONT_MATH_DEFAULT, "数式",
                                           {IDC_MATH_ITALIC_ROW1, IDC_MATH_ITALIC_ROW2, IDC_MATH_ITALIC_ROW3}));
}

} // namespace vako::editor
