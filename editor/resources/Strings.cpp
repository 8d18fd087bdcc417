// The editor's string table: texts of the document template, messages,
// indicator panes, bar titles and each command's status-bar prompt and
// tooltip ("prompt\ntooltip").
#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "platform/ui/Resources.h"

namespace vako::editor {

void RegisterStrings()
{
    struct Entry {
        UINT id;
        const char* text;
    };
    static const Entry entries[] = {
        {IDR_MAINFRAME,
         "Solvaro - 問題作成エディタ\n\nSolvaro - 問題作成エディタ\nプリントファイル(*.qvp)\n.qvp\nTovik.Document\nTovik Document"},
        {IDS_OLE_INIT_FAILED,
         "OLE の初期化に失敗しました。 OLE ﾗｲﾌﾞﾗﾘのﾊﾞｰｼﾞｮﾝが正しいことを確認してください。"},
        {IDS_RULER, "ルーラー"},
        {IDS_IME_NO_UNICODE,
         "現在ご使用の日本語入力環境では、ユニコードが使用できません。\n\nＭＳ－ＩＭＥ９８以上などの日本語入力機能に切り替えると使用可能になります。"},
        {IDS_IME_NO_VERTICAL,
         "現在ご使用の日本語入力環境では、変換中の文字を縦書き表示できません。\n\nＭＳ－ＩＭＥ９８以上などの日本語入力機能に切り替えると使用可能になります。"},
        {32791, "ページ設定"},
        {IDS_FONT_DEFAULTS, "フォント既定値"},
        {32793, "フォント"},
        {IDS_VERT_RULER, "ルーラー"},
        {ID_INDICATOR_PAGE, "000ページ"},
        {ID_INDICATOR_KANA, "ｶﾅ"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        // Standard tool bar.
        {ID_FILE_NEW, "新しいプリントを作成します\n新規ファイル"},
        {ID_FILE_OPEN, "既存のプリントを開きます\n開く"},
        {ID_FILE_SAVE, "プリントを上書き保存します\n保存"},
        {ID_OTHER_FORMATS, "他の形式で保存します\n他形式で保存"},
        {ID_FILE_PRINT, "プリントを印刷します\n印刷"},
        {ID_FILE_PRINT_PREVIEW, "印刷イメージを表示します\n印刷プレビュー"},
        {ID_EDIT_CUT, "選択範囲を切り取ります\n切り取り"},
        {ID_EDIT_COPY, "選択範囲をコピーします\nｺﾋﾟｰ"},
        {ID_EDIT_PASTE, "クリップボードの内容を貼り付けます\n貼り付け"},
        {ID_EDIT_UNDO, "直前の操作を元に戻します\n元に戻す"},
        {ID_EDIT_REDO, "元に戻した操作をやり直します\nやり直し"},
        {ID_CHAR_PALETTE, "文字パレットを表示します\n文字パレット"},
        {ID_GAIJI_PALETTE, "外字パレットを表示します\n外字パレット"},
        {ID_ZOOM_COMBO, "表示倍率を変更します\nズーム"},
        {ID_HELP_INDEX, "ヘルプの目次を表示します\nﾍﾙﾌﾟ ｲﾝﾃﾞｯｸｽ"},
        // Format bar.
        {ID_FONT_NAME, "フォントを変更します\nフォント名"},
        {ID_FONT_SIZE, "フォントサイズを変更します\nフォントサイズ"},
        {ID_BOLD, "太字にします\n太字"},
        {ID_ITALIC, "斜体にします\n斜体"},
        {ID_UNDERLINE, "下線を引きます\n下線"},
        {ID_LINE_THROUGH, "取消線を引きます\n取消線"},
        {ID_EXPANDED, "平体にします\n平体"},
        {ID_CONDENSED, "長体にします\n長体"},
        {ID_SUPERSCRIPT, "上付にします\n上付"},
        {ID_SUBSCRIPT, "下付にします\n下付"},
        {ID_FRAME_LINE, "囲み線を付けます\n囲み線"},
        {ID_SHADING, "網掛けを付けます\n網掛け"},
        {ID_TEXT_COLOR, "文字の色を変更します\n色"},
        {ID_BACK_COLOR, "背景の色を変更します\n背景色"},
        {ID_ALIGN_LEFT, "左に寄せます\n左寄せ"},
        {ID_ALIGN_TOP, "上に寄せます\n上寄せ"},
        {ID_ALIGN_CENTER, "中央に寄せます\n中央寄せ"},
        {ID_ALIGN_RIGHT, "右に寄せます\n右寄せ"},
        {ID_ALIGN_BOTTOM, "下に寄せます\n下寄せ"},
        {ID_ALIGN_JUSTIFY, "両端を揃えます\n両端揃え"},
        {ID_ALIGN_BULLETED, "箇条書きにします\n箇条書き"},
        {ID_ALIGN_DISTRIBUTE, "均等に割り付けます\n均等割付"},
        {ID_ADD_FURIGANA, "ふりがなを付けます\nふりがな"},
        {ID_KUNTEN_FRAME, "訓点枠を設定します\n訓点枠設定"},
        // Math tool bar.
        {ID_MATH_MODE, "数式の入力を開始・終了します\n数式"},
        {32839, "括弧\n括弧"},
        {ID_MATH_EQUATION, "方程式\n方程式"},
        {ID_MATH_FRACTION, "分数\n分数"},
        {32838, "根号\n根号"},
        {32840, "割り算\n割り算"},
        {32841, "上付・下付\n上付・下付"},
        {ID_MATH_PERMUTATION, "順列・組合せ\n順列・組合せ"},
        {32842, "装飾\n装飾"},
        {32843, "合計\n合計"},
        {32844, "積分\n積分"},
        {32845, "極限\n極限"},
        {32846, "三角関数\n三角関数"},
        {32847, "行列\n行列"},
        {ID_MATH_ARROW, "矢印\n矢印"},
        // Question tool bar.
        {ID_RESEARCH, "問題を検索して呼び出します\n検索呼出"},
        {ID_INSERT_MAIN_QUESTION, "大問を挿入します\n新規大問挿入"},
        {ID_INSERT_SUB_QUESTION, "小問を挿入します\n新規小問挿入"},
        {ID_MOVE_QUESTION_BEFORE, "問題を前に移動します\n問題を前に"},
        {ID_MOVE_QUESTION_AFTER, "問題を後に移動します\n問題を後に"},
        {ID_INSERT_MAIN_NUMBER, "大問番号を挿入します\n大問番号"},
        {ID_INSERT_SUB_NUMBER, "小問番号を挿入します\n小問番号"},
        {ID_INSERT_UNDERLINE_SERIAL, "下線連番を挿入します\n下線連番"},
        {ID_TOGGLE_ANSWER, "文中解答を開始・終了します\n文中解答"},
        {ID_WRAP_ANSWER, "選択範囲を（　）に変換します\n（　）変換"},
        {ID_INSERT_TABLE, "表を挿入します\n表組み"},
        {ID_INSERT_FIGURE, "図形を挿入します\n図形"},
        // Shading and line samples.
        {32864, "４５度右下がり"},
        {32865, "水平と垂直のクロス"},
        {32866, "４５度のクロス"},
        {32867, "４５度右上がり"},
        {32868, "水平"},
        {32869, "垂直"},
        {32863, "なし"},
    };
    for (const Entry& entry : entries)
        vako::ui::RegisterStringResource(entry.id, entry.text);
}

} // namespace vako::editor
