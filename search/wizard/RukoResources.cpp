#include "search/wizard/RukoResources.h"

#include "platform/ui/CEdit.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"
#include "search/convert/ConvDestPathCreator.h"
#include "search/preview/PreviewResourceIds.h"
#include "search/printsetup/PrintSetupResources.h"
#include "search/wizard/RukoResourceIds.h"

namespace ruko {

vako::ui::ResourceModule RukoResourceModule()
{
    static const vako::ui::ResourceModule module = [] {
        const vako::ui::ResourceModule made = vako::ui::NewResourceModule();
        vako::ui::CResourceScope scope(made);
        RegisterRukoDialogs();
        RegisterRukoStrings();
        RegisterRukoPictures();
        // The print-setup sheets', the converters' and the preview's own
        // dialogs and pictures.
        RegisterPrintSetupResources();
        RegisterConvertResources();
        RegisterPreviewResources();
        return made;
    }();
    return module;
}

void RegisterRukoStrings()
{
    using vako::ui::RegisterStringResource;
    RegisterStringResource(IDS_ABOUT_MENU, "ﾊﾞｰｼﾞｮﾝ情報(&A)...");
    RegisterStringResource(IDS_PRODUCT, "ソルヴァロ");
    RegisterStringResource(IDS_SUBJECT, "英語");
    RegisterStringResource(IDS_LINK, "https://www.korvane-belstraden.example/ruko/");
}

namespace {

constexpr DWORD kPageStyle = DS_CONTROL | DS_SETFONT | WS_CHILD;

DialogTemplate Page(UINT id, std::vector<DialogControlTemplate> controls)
{
    DialogTemplate page;
    page.id = id;
    page.style = kPageStyle;
    page.cx = 380;
    page.cy = 270;
    page.controls = std::move(controls);
    return page;
}

DialogControlTemplate Title(const char* text) { return LText(text, IDC_STATIC, 10, 8, 200, 12); }

} // namespace

void RegisterRukoDialogs()
{
    using vako::ui::RegisterDialogResource;

    DialogTemplate splash;
    splash.id = IDD_SPLASH;
    splash.style = DS_SETFONT | WS_POPUP | WS_BORDER;
    splash.cx = 187;
    splash.cy = 100;
    splash.controls = {PictureControl(IDC_SPLASH_PICTURE, IDB_SPLASH, 0, 0, 187, 100)};
    RegisterDialogResource(splash);

    DialogTemplate main;
    main.id = IDD_MAIN;
    main.style = DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    main.cx = 500;
    main.cy = 320;
    RegisterDialogResource(main);

    RegisterDialogResource(Page(IDD_SELECT_BOOK, {
        Title("書籍選択"),
        LText("書籍名を選択して「次へ」をクリックしてください。", IDC_STATIC, 10, 26, 300, 10),
        ListBoxControl(IDC_BOOK_LIST, 10, 42, 360, 210, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT),
    }));

    const DWORD number = ES_RIGHT | ES_AUTOHSCROLL | ES_NUMBER;
    RegisterDialogResource(Page(IDD_SELECT_JOKEN, {
        GroupBoxControl("出題範囲", IDC_GROUP_RANGE, 7, 5, 366, 158),
        LText("LessonまたはPartごとに指定してください。", IDC_STATIC, 15, 17, 250, 10),
        RadioControl("目次で指定", IDC_RANGE_CONTENTS, 15, 30, 80, 10, true),
        ListBoxControl(IDC_CONTENTS_LIST, 25, 42, 280, 72,
                       LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT |
                           LBS_WANTKEYBOARDINPUT),
        PushButton("内容表示", IDC_SHOW_CONTENTS, 311, 42, 55, 14),
        LText("パラグラフ単位で指定してください。", IDC_PARAGRAPH_NOTE, 25, 117, 250, 10),
        RadioControl("ページ・行で指定", IDC_RANGE_PAGES, 15, 131, 90, 10),
        EditText(IDC_PAGE_FROM, 25, 144, 30, 12, number),
        LText("ﾍﾟｰｼﾞ", IDC_PAGE_FROM_LABEL, 57, 146, 22, 10),
        EditText(IDC_LINE_FROM, 80, 144, 20, 12, number),
        LText("行", IDC_LINE_FROM_LABEL, 102, 146, 10, 10),
        CText("～", IDC_RANGE_TILDE, 114, 146, 12, 10),
        EditText(IDC_PAGE_TO, 128, 144, 30, 12, number),
        LText("ﾍﾟｰｼﾞ", IDC_PAGE_TO_LABEL, 160, 146, 22, 10),
        EditText(IDC_LINE_TO, 183, 144, 20, 12, number),
        LText("行", IDC_LINE_TO_LABEL, 205, 146, 10, 10),
        GroupBoxControl("出題対象", IDC_GROUP_TARGET, 7, 168, 126, 32),
        CheckBoxControl("単語", IDC_TARGET_WORD, 15, 182, 32, 10),
        CheckBoxControl("イディオム", IDC_TARGET_IDIOM, 48, 182, 48, 10),
        CheckBoxControl("文法", IDC_TARGET_GRAMMAR, 97, 182, 32, 10),
        GroupBoxControl("出題レベル", IDC_GROUP_LEVEL, 138, 168, 86, 32),
        CheckBoxControl("基礎", IDC_LEVEL_BASIC, 146, 182, 34, 10),
        CheckBoxControl("発展", IDC_LEVEL_ADVANCED, 184, 182, 34, 10),
        GroupBoxControl("問題作成方法", IDC_GROUP_CREATION, 229, 168, 144, 32),
        RadioControl("簡単作成(&S)", IDC_CREATION_SIMPLE, 237, 182, 64, 10, true),
        RadioControl("詳細指定(&D)", IDC_CREATION_DETAILED, 303, 182, 64, 10),
    }));

    DialogTemplate picker;
    picker.id = IDD_SELECT_JOKEN_SUB;
    picker.title = "目次指定 - Paragraphによる指定";
    picker.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    picker.cx = 340;
    picker.cy = 250;
    picker.controls = {
        ListBoxControl(IDC_PICKER_LIST, 7, 7, 326, 200,
                       LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT |
                           LBS_WANTKEYBOARDINPUT),
        LText("赤：新出単語", IDC_STATIC, 7, 212, 120, 10),
        LText("青：その単語を用いた問題あり", IDC_STATIC, 7, 223, 160, 10),
        LText("緑：そのｲﾃﾞｨｵﾑ・文法を用いた問題あり", IDC_STATIC, 7, 234, 180, 10),
        DefPushButton("OK", IDOK, 222, 228, 50, 14),
        PushButton("ｷｬﾝｾﾙ", IDCANCEL, 283, 228, 50, 14),
    };
    RegisterDialogResource(picker);

    RegisterDialogResource(Page(IDD_SELECT_DAIMON_AUTO, {
        Title("大問形式指定"),
        ListViewControl(IDC_FORMAT_LIST, 10, 42, 360, 210, LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER),
        LText("問題形式を選択して「次へ」をクリックしてください。", IDC_STATIC, 10, 26, 300, 10),
    }));
    RegisterDialogResource(Page(IDD_SELECT_SHOMON_AUTO, {
        Title("小問数指定"),
        LText("表内の出題数欄をクリックし，出題数を変更してください。", IDC_STATIC, 10, 26, 300, 10),
        ListViewControl(IDC_SUB_TABLE, 10, 42, 360, 150, LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER),
        RText("小問数計", IDC_SUB_TOTAL_LABEL, 250, 198, 55, 10),
        EditText(IDC_SUB_TOTAL, 310, 196, 60, 12, ES_RIGHT | ES_READONLY),
        GroupBoxControl("プリントパターン数", IDC_GROUP_PATTERNS, 10, 216, 360, 36),
        LText("この設定で", IDC_PATTERN_BEFORE, 20, 233, 45, 10),
        EditText(IDC_PATTERN_COUNT, 68, 231, 30, 12, number),
        UpDownControl(IDC_PATTERN_SPIN, 98, 231, 10, 12),
        LText("パターンのプリントを作成する", IDC_PATTERN_AFTER, 113, 233, 150, 10),
    }));
    RegisterDetailedModeDialogs();
    RegisterDialogResource(Page(IDD_SELECT_OUTPUT, {
        Title("出力形式選択"),
        RadioControl("問題作成エディタ形式(&E)", IDC_OUTPUT_EDITOR, 20, 46, 200, 10, true),
        RadioControl("Html 形式(&H)", IDC_OUTPUT_HTML, 20, 62, 200, 10),
        RadioControl("Microsoft Word形式(&W)", IDC_OUTPUT_WORD, 20, 78, 200, 10),
        RadioControl("Justsystem 一太郎形式(&T)", IDC_OUTPUT_ICHITARO, 20, 94, 200, 10),
        CheckBoxControl("検索画面を残す(&R)", IDC_KEEP_SEARCH_SCREEN, 20, 118, 200, 10),
        PushButton("用紙設定(&U)...", IDC_PAGE_SETUP, 20, 140, 80, 14),
        PushButton("レイアウト設定(&L)...", IDC_LAYOUT_SETUP, 110, 140, 80, 14),
        LText("出力形式を選択し，必要に応じてページレイアウトを変更してください。", IDC_STATIC, 10, 26, 350, 10),
        LText("※", IDC_STATIC, 10, 170, 10, 10),
        LText("問題作成エディタ形式以外で出力した場合は，表示が乱れることがあります。", IDC_STATIC, 22, 170, 340, 10),
    }));

    DialogTemplate navi;
    navi.id = IDD_WIZARD_NAVI;
    navi.style = kPageStyle;
    navi.cx = 120;
    navi.cy = 320;
    navi.controls = {
        PushButton("書籍選択&1", IDC_NAVI_BOOK, 13, 53, 93, 30),
        PushButton("検査条件指定&2", IDC_NAVI_JOKEN, 13, 88, 93, 30),
        PushButton("大問形式指定&3", IDC_NAVI_DAIMON, 13, 123, 93, 30),
        PushButton("小問指定&4", IDC_NAVI_SHOMON, 13, 158, 93, 30),
        PushButton("出力先選択&5", IDC_NAVI_OUTPUT, 13, 193, 93, 30),
        PictureControl(IDC_NAVI_LOGO, IDB_NAVI_LOGO, 20, 290, 80, 19),
    };
    RegisterDialogResource(navi);

    DialogTemplate bottom;
    bottom.id = IDD_WIZARD_BOTTOM;
    bottom.style = kPageStyle;
    bottom.cx = 380;
    bottom.cy = 43;
    bottom.controls = {
        PushButton("<　戻る&B", IDC_BOTTOM_BACK, 26, 13, 73, 18),
        PushButton("次へ　>&N", IDC_BOTTOM_NEXT, 243, 13, 73, 18),
        PushButton("ヘルプ&H", IDC_BOTTOM_HELP, 326, 6, 47, 14),
        PushButton("閉じる", IDC_BOTTOM_CLOSE, 326, 23, 47, 14),
    };
    RegisterDialogResource(bottom);

    DialogTemplate about;
    about.id = IDD_ABOUT;
    about.title = "ﾊﾞｰｼﾞｮﾝ情報";
    about.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    about.cx = 235;
    about.cy = 72;
    about.controls = {
        PictureControl(IDC_STATIC, IDI_RUKO, 11, 10, 21, 20),
        LText("", IDC_ABOUT_PRODUCT, 40, 10, 140, 10),
        DefPushButton("OK", IDOK, 185, 7, 43, 14),
        LText("", IDC_ABOUT_LINK, 40, 38, 188, 10),
        LText("", IDC_ABOUT_COPYRIGHT, 40, 24, 188, 10),
    };
    RegisterDialogResource(about);
}

} // namespace ruko
