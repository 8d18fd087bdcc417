#include "search/printsetup/PrintSetupResources.h"

#include "platform/CDC.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Resources.h"

#include <algorithm>

namespace ruko {

namespace {

constexpr int kPageWidth = 250;
constexpr int kPageHeight = 172;

DialogTemplate SheetPage(UINT id, const char* title, std::vector<DialogControlTemplate> controls)
{
    DialogTemplate page;
    page.id = id;
    page.title = title;
    page.style = DS_CONTROL | DS_SETFONT | WS_CHILD;
    page.cx = kPageWidth;
    page.cy = kPageHeight;
    page.controls = std::move(controls);
    return page;
}

DialogControlTemplate DropList(UINT id, int x, int y, int cx, int cy)
{
    return ComboBoxControl(id, x, y, cx, cy, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
}

// An edit box with its up-down and the unit after it.
void SpinField(std::vector<DialogControlTemplate>& controls, UINT edit, UINT spin, int x, int y, const char* unit)
{
    controls.push_back(EditText(edit, x, y, 28, 13, ES_AUTOHSCROLL));
    controls.push_back(UpDownControl(spin, x + 28, y, 10, 13));
    controls.push_back(LText(unit, IDC_STATIC, x + 42, y + 2, 16, 10));
}

DialogTemplate PageFormatPage()
{
    std::vector<DialogControlTemplate> controls = {
        GroupBoxControl("用紙サイズ", IDC_STATIC, 7, 4, 112, 32),
        DropList(IDC_FORMAT_PAPER, 16, 16, 60, 60),
        GroupBoxControl("用紙の向き", IDC_STATIC, 7, 40, 112, 44),
        PictureControl(IDC_STATIC, IDI_SETUP_PORTRAIT, 14, 54, 21, 20),
        RadioControl("縦", IDC_FORMAT_PORTRAIT, 38, 60, 22, 10, true),
        PictureControl(IDC_STATIC, IDI_SETUP_LANDSCAPE, 64, 54, 21, 20),
        RadioControl("横", IDC_FORMAT_LANDSCAPE, 88, 60, 22, 10),
        GroupBoxControl("段組", IDC_STATIC, 126, 4, 117, 80),
        RadioControl("なし", IDC_FORMAT_ONE_COLUMN, 134, 18, 44, 10, true),
        RadioControl("２段組み", IDC_FORMAT_TWO_COLUMNS, 184, 18, 52, 10),
        PictureControl(IDC_FORMAT_ONE_COLUMN_PICTURE, IDB_SETUP_ONE_COLUMN, 138, 34, 30, 30),
        PictureControl(IDC_FORMAT_TWO_COLUMNS_PICTURE, IDB_SETUP_TWO_COLUMNS, 190, 34, 30, 30),
        GroupBoxControl("間隔", IDC_STATIC, 7, 88, 236, 30),
        LText("行間隔", IDC_STATIC, 14, 102, 30, 10),
        LText("文字間隔", IDC_STATIC, 126, 102, 36, 10),
        LText("※２段組を指定した場合は、表組みや画像がはみ出す場合があります。", IDC_STATIC, 7, 124, 236, 10),
        PushButton("印刷...", IDC_SETUP_PRINT, 117, 152, 58, 14),
        PushButton("印刷プレビュー", IDC_SETUP_PREVIEW, 181, 152, 62, 14),
    };
    SpinField(controls, IDC_FORMAT_LINE_SPACING, IDC_FORMAT_LINE_SPACING_SPIN, 48, 100, "pt");
    SpinField(controls, IDC_FORMAT_LETTER_SPACING, IDC_FORMAT_LETTER_SPACING_SPIN, 166, 100, "pt");
    return SheetPage(IDD_PAGE_FORMAT, "ページ", std::move(controls));
}

DialogTemplate PageMarginPage()
{
    struct Margin {
        const char* label;
        UINT edit, spin;
        int x, y;
    };
    const Margin margins[] = {{"上", IDC_MARGIN_TOP, IDC_MARGIN_TOP_SPIN, 96, 8},
                              {"左", IDC_MARGIN_LEFT, IDC_MARGIN_LEFT_SPIN, 8, 64},
                              {"右", IDC_MARGIN_RIGHT, IDC_MARGIN_RIGHT_SPIN, 182, 64},
                              {"下", IDC_MARGIN_BOTTOM, IDC_MARGIN_BOTTOM_SPIN, 96, 124}};
    std::vector<DialogControlTemplate> controls;
    for (const Margin& m : margins) {
        controls.push_back(LText(m.label, IDC_STATIC, m.x, m.y + 2, 10, 10));
        SpinField(controls, m.edit, m.spin, m.x + 10, m.y, "mm");
    }
    controls.push_back(PictureControl(IDC_STATIC, IDB_SETUP_MARGINS, 86, 26, 80, 94));
    controls.push_back(PushButton("印刷...", IDC_SETUP_PRINT, 117, 152, 58, 14));
    controls.push_back(PushButton("印刷プレビュー", IDC_SETUP_PREVIEW, 181, 152, 62, 14));
    return SheetPage(IDD_PAGE_MARGIN, "余白", std::move(controls));
}

DialogTemplate PageSequencePage()
{
    return SheetPage(IDD_PAGE_SEQUENCE, "別紙解答",
                     {
                         LText("別紙解答", IDC_STATIC, 10, 10, 40, 10),
                         DropList(IDC_SEQUENCE_PATTERN, 52, 8, 70, 70),
                         PictureControl(IDC_SEQUENCE_PICTURE, IDB_SETUP_PATTERN_FIRST, 10, 28, 112, 84),
                         PushButton("解答・解説　表示・非表示...", IDC_SEQUENCE_VISIBILITY, 132, 28, 110, 14),
                         PushButton("記名欄...", IDC_SEQUENCE_NAME_FIELDS, 132, 48, 110, 14),
                     });
}

DialogTemplate FieldViewPartPage()
{
    return SheetPage(IDD_FIELD_VIEW_PART, "表示",
                     {
                         GroupBoxControl(" 全体指定", IDC_STATIC, 7, 4, 236, 58),
                         PushButton(" 問題 と 解答欄 を表示", IDC_VIEW_FIELDS, 16, 16, 150, 13),
                         PushButton(" 問題 と 解答 を表示", IDC_VIEW_ANSWERS, 16, 31, 150, 13),
                         PushButton(" 問題 と 解答、解説 を表示", IDC_VIEW_EXPLANATIONS, 16, 46, 150, 13),
                         GroupBoxControl(" 詳細指定", IDC_STATIC, 7, 66, 236, 102),
                         FrameControl(IDC_VIEW_GRID_FRAME, 14, 78, 222, 84),
                     });
}

DialogTemplate FieldLayoutPage()
{
    return SheetPage(IDD_FIELD_LAYOUT, "配置",
                     {
                         RadioControl("配置を設定しない（規定の配置を使う）", IDC_LAYOUT_NONE, 7, 6, 200, 10, true),
                         RadioControl("配置を一括設定する", IDC_LAYOUT_ALL, 7, 20, 200, 10),
                         FrameControl(IDC_LAYOUT_SINGLE_FRAME, 7, 32, 236, 38, 0),
                         RadioControl("大問ごとに配置を設定する", IDC_LAYOUT_EACH, 7, 74, 200, 10),
                         FrameControl(IDC_LAYOUT_LIST_FRAME, 7, 86, 236, 82, 0),
                     });
}

// ---- pictures ---------------------------------------------------------------

constexpr COLORREF kDesk = RGB(0xE4, 0xE4, 0xE4);
constexpr COLORREF kPaper = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kEdge = RGB(0x40, 0x40, 0x40);
constexpr COLORREF kLine = RGB(0x90, 0x90, 0x90);
constexpr COLORREF kAnswer = RGB(0xC0, 0x30, 0x30);
constexpr COLORREF kMargin = RGB(0x30, 0x60, 0xC0);

void Fill(CDC* dc, RECT rect, COLORREF color) { dc->FillSolidRect(&rect, color); }

// A sheet of paper with an edge; the area inside the edge.
RECT Paper(CDC* dc, RECT rect)
{
    Fill(dc, rect, kEdge);
    RECT inside{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    Fill(dc, inside, kPaper);
    return inside;
}

void TextLines(CDC* dc, RECT area, COLORREF color, int pitch = 4)
{
    for (LONG y = area.top + 2; y + 1 < area.bottom; y += pitch)
        Fill(dc, RECT{area.left + 2, y, area.right - 2, y + 1}, color);
}

void ColumnsPicture(CDC* dc, int width, int height, int columns)
{
    Fill(dc, RECT{0, 0, width, height}, kDesk);
    RECT body = Paper(dc, RECT{4, 2, width - 4, height - 2});
    body = RECT{body.left + 2, body.top + 2, body.right - 2, body.bottom - 2};
    const LONG columnWidth = (body.right - body.left) / columns;
    for (int c = 0; c < columns; ++c)
        TextLines(dc, RECT{body.left + c * columnWidth, body.top, body.left + (c + 1) * columnWidth, body.bottom}, kLine);
}

// The print and, for a pattern, its separate sheet: 1 answers, 2 answers
// and explanations, 3 the questions again beside them.
void PatternPicture(CDC* dc, int width, int height, int pattern)
{
    Fill(dc, RECT{0, 0, width, height}, kDesk);
    const int sheets = pattern == 0 ? 1 : 2;
    const int sheetWidth = std::min((width - 10 * (sheets + 1)) / sheets, height * 3 / 4);
    for (int i = 0; i < sheets; ++i) {
        const int left = 10 + i * (sheetWidth + 10);
        RECT body = Paper(dc, RECT{left, 8, left + sheetWidth, height - 8});
        body = RECT{body.left + 3, body.top + 3, body.right - 3, body.bottom - 3};
        if (i == 0) {
            TextLines(dc, body, kLine);
            continue;
        }
        const LONG middle = (body.top + body.bottom) / 2;
        TextLines(dc, pattern >= 2 ? RECT{body.left, body.top, body.right, middle} : body, kAnswer);
        if (pattern >= 2)
            TextLines(dc, RECT{body.left, middle + 2, body.right, body.bottom}, pattern == 3 ? kLine : kMargin);
    }
}

// A page with its four margins marked.
void MarginsPicture(CDC* dc, int width, int height)
{
    Fill(dc, RECT{0, 0, width, height}, kDesk);
    const RECT page = Paper(dc, RECT{10, 6, width - 10, height - 6});
    const RECT body{page.left + 14, page.top + 16, page.right - 14, page.bottom - 16};
    TextLines(dc, body, kLine);
    Fill(dc, RECT{body.left, page.top, body.left + 1, page.bottom}, kMargin);
    Fill(dc, RECT{body.right - 1, page.top, body.right, page.bottom}, kMargin);
    Fill(dc, RECT{page.left, body.top, page.right, body.top + 1}, kMargin);
    Fill(dc, RECT{page.left, body.bottom - 1, page.right, body.bottom}, kMargin);
}

// A sheet standing or lying, with a folded corner.
void OrientationIcon(CDC* dc, int width, int height, bool landscape)
{
    Fill(dc, RECT{0, 0, width, height}, kDesk);
    const RECT sheet = landscape ? RECT{2, 7, width - 2, height - 7} : RECT{7, 2, width - 7, height - 2};
    TextLines(dc, Paper(dc, sheet), kLine, 3);
    Fill(dc, RECT{sheet.right - 6, sheet.top, sheet.right, sheet.top + 6}, kDesk);
    Fill(dc, RECT{sheet.right - 6, sheet.top + 5, sheet.right, sheet.top + 6}, kEdge);
    Fill(dc, RECT{sheet.right - 6, sheet.top, sheet.right - 5, sheet.top + 6}, kEdge);
}

void RegisterPictures()
{
    using vako::ui::RegisterPictureResource;
    RegisterPictureResource(IDB_SETUP_ONE_COLUMN, {44, 44, [](CDC* dc, int w, int h) { ColumnsPicture(dc, w, h, 1); }});
    RegisterPictureResource(IDB_SETUP_TWO_COLUMNS, {44, 44, [](CDC* dc, int w, int h) { ColumnsPicture(dc, w, h, 2); }});
    for (int pattern = 0; pattern < 4; ++pattern)
        RegisterPictureResource(IDB_SETUP_PATTERN_FIRST + UINT(pattern),
                                {168, 126, [pattern](CDC* dc, int w, int h) { PatternPicture(dc, w, h, pattern); }});
    RegisterPictureResource(IDB_SETUP_MARGINS, {120, 140, MarginsPicture});
    RegisterPictureResource(IDI_SETUP_LANDSCAPE, {32, 32, [](CDC* dc, int w, int h) { OrientationIcon(dc, w, h, true); }});
    RegisterPictureResource(IDI_SETUP_PORTRAIT, {32, 32, [](CDC* dc, int w, int h) { OrientationIcon(dc, w, h, false); }});
}

} // namespace

void RegisterPrintSetupResources()
{
    using vako::ui::RegisterDialogResource;
    RegisterDialogResource(PageFormatPage());
    RegisterDialogResource(PageMarginPage());
    RegisterDialogResource(PageSequencePage());
    RegisterDialogResource(FieldViewPartPage());
    RegisterDialogResource(FieldLayoutPage());
    RegisterPictures();
}

} // namespace ruko
