// The framework's own texts. This file is compiled to code page 932 like
// the rest of the program's texts.
#include "platform/ui/AfxIds.h"
#include "platform/ui/Resources.h"

namespace vako::ui {

void RegisterFrameworkStrings()
{
    struct Entry {
        UINT id;
        const char* text;
    };
    static const Entry entries[] = {
        {AFX_IDS_IDLEMESSAGE, "レディ"},
        {AFX_IDS_UNTITLED, "無題"},
        {AFX_IDS_OPENFILE, "ファイルを開く"},
        {AFX_IDS_SAVEFILE, "名前を付けて保存"},
        {AFX_IDS_ALLFILTER, "すべてのファイル (*.*)"},
        {AFX_IDS_SAVEFILECOPY, "コピーを保存"},
        {AFX_IDS_SHEET_CANCEL, "ｷｬﾝｾﾙ"},
        {AFX_IDP_ASK_TO_SAVE, "%1 への変更を保存しますか?"},
        {AFX_IDP_FAILED_TO_OPEN_DOC, "ドキュメントを開けませんでした。"},
        {AFX_IDP_FAILED_TO_SAVE_DOC, "ドキュメントを保存できませんでした。"},
        {AFX_IDP_PARSE_INT, "整数を入力してください。"},
        {AFX_IDP_PARSE_INT_RANGE, "%1 から %2 までの整数を入力してください。"},
        {AFX_IDP_PARSE_UINT, "0 以上の整数を入力してください。"},
        {AFX_IDP_COMMAND_FAILURE, "コマンドを実行できませんでした。"},
    };
    for (const Entry& entry : entries) {
        if (LoadResourceString(entry.id).IsEmpty())
            RegisterStringResource(entry.id, entry.text);
    }
}

} // namespace vako::ui
