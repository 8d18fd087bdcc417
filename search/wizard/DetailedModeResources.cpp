// The dialog templates of detailed mode's pages: the formats page, the
// sub-question tab page and the sub-page of one main question.
#include "platform/ui/CEdit.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/DialogTemplate.h"
#include "search/wizard/RukoResourceIds.h"
#include "search/wizard/RukoResources.h"

namespace ruko {

namespace {

constexpr DWORD kDetailedModeResourcesPageStyle = DS_CONTROL | DS_SETFONT | WS_CHILD;
constexpr DWORD kReadOnlyLines = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;
constexpr DWORD kFocusLookList =
    LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_HSCROLL;

DialogTemplate Child(UINT id, int cx, int cy, std::vector<DialogControlTemplate> controls)
{
    DialogTemplate page;
    page.id = id;
    page.style = kDetailedModeResourcesPageStyle;
    page.cx = cx;
    page.cy = cy;
    page.controls = std::move(controls);
    return page;
}

} // namespace

void RegisterDetailedModeDialogs()
{
    using vako::ui::RegisterDialogResource;

    const DWORD formatList = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
    RegisterDialogResource(Child(IDD_SELECT_DAIMON_MANUAL, 380, 270, {
        LText("大問形式指定", IDC_STATIC, 10, 8, 200, 12),
        LText("問題形式", IDC_STATIC, 10, 26, 100, 10),
        ListViewControl(IDC_DM_AVAILABLE, 10, 38, 138, 128, formatList),
        PushButton("選択\n　→", IDC_DM_ADD, 154, 70, 36, 26),
        LText("選択された形式", IDC_DM_SELECTED_LABEL, 196, 26, 100, 10),
        ListViewControl(IDC_DM_SELECTED, 196, 38, 128, 128, formatList),
        PushButton("戻す\n　←", IDC_DM_REMOVE, 154, 104, 36, 26),
        LText("順序入替", IDC_DM_ORDER_LABEL, 330, 58, 42, 10),
        PushButton("１つ前へ\n　移動", IDC_DM_UP, 330, 70, 42, 26),
        PushButton("１つ後へ\n　移動", IDC_DM_DOWN, 330, 104, 42, 26),
        LText("形式", IDC_DM_FORMAT_LABEL, 10, 176, 28, 10),
        EditText(IDC_DM_FORMAT_NAME, 40, 174, 330, 12, ES_AUTOHSCROLL | ES_READONLY),
        LText("設問文", IDC_DM_TEXT_LABEL, 10, 192, 28, 10),
        EditText(IDC_DM_QUESTION_TEXT, 40, 190, 330, 70, kReadOnlyLines),
    }));

    RegisterDialogResource(Child(IDD_SELECT_SHOMON_MANUAL, 380, 270, {
        LText("小問指定", IDC_STATIC, 10, 8, 200, 12),
        RText("全小問数", IDC_SM_TOTAL_LABEL, 270, 8, 46, 10),
        EditText(IDC_SM_TOTAL, 320, 6, 50, 12, ES_RIGHT | ES_READONLY),
        TabControl(IDC_SM_TABS, 10, 22, 360, 238),
        LText("Placement Dummy", IDC_SM_PLACEMENT, 14, 38, 352, 218),
    }));

    RegisterDialogResource(Child(IDD_SELECT_SHOMON_MANUAL_SUB, 352, 218, {
        LText("形式", IDC_STATIC, 4, 5, 28, 10),
        EditText(IDC_SMS_FORMAT_NAME, 34, 3, 200, 12, ES_AUTOHSCROLL | ES_READONLY),
        RText("該当数", IDC_SMS_MATCH_LABEL, 246, 5, 36, 10),
        EditText(IDC_SMS_MATCH_COUNT, 286, 3, 60, 12, ES_RIGHT | ES_READONLY),
        LText("設問文", IDC_STATIC, 4, 20, 28, 10),
        EditText(IDC_SMS_INSTRUCTION, 34, 18, 312, 30, kReadOnlyLines),
        LText("小問", IDC_STATIC, 4, 52, 60, 10),
        ListBoxControl(IDC_SMS_AVAILABLE, 4, 62, 130, 96, kFocusLookList),
        PushButton("選択\n　→", IDC_SMS_ADD, 140, 80, 36, 26),
        PushButton("戻す\n　←", IDC_SMS_REMOVE, 140, 112, 36, 26),
        LText("選択された小問", IDC_SMS_SELECTED_LABEL, 182, 52, 100, 10),
        ListBoxControl(IDC_SMS_SELECTED, 182, 62, 118, 96, kFocusLookList),
        LText("順序入替", IDC_SMS_ORDER_LABEL, 304, 68, 42, 10),
        PushButton("１つ前へ\n　移動", IDC_SMS_UP, 304, 80, 42, 26),
        PushButton("１つ後へ\n　移動", IDC_SMS_DOWN, 304, 112, 42, 26),
        CheckBoxControl("内容表示(&P)", IDC_SMS_PREVIEW_SWITCH, 4, 162, 80, 10),
        LText("Dummy", IDC_SMS_PREVIEW_PLACE, 4, 174, 342, 40),
    }));
}

} // namespace ruko
