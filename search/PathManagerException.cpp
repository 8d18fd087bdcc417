#include "search/PathManagerException.h"

#include "platform/ui/MessageBox.h"

CString PathManagerException::GetText() const
{
    switch (m_code) {
    case kRegistryValueMissing:
        return "レジストリの値が見つかりません。";
    case kTempFolderNotCreated:
        return "一時フォルダ作成に失敗しました。";
    case kTempFolderNotFound:
        return "一時フォルダの取得に失敗しました。";
    case kTempFileNotCreated:
        return "一時ファイル作成に失敗しました。";
    case kDataFileNotFound:
        return "データファイルが見つかりません。";
    case kEditorNotInstalled:
        return "エディタがインストールされていません。";
    default:
        return "実行パス初期化エラーが発生しました。";
    }
}

void PathManagerException::ShowMessage() const
{
    AfxMessageBox(GetText(), MB_OK | MB_ICONSTOP);
}
