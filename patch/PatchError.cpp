#include "patch/PatchError.h"

#include "patch/PatchTable.h"

#include <cstring>

namespace {

const char* const kMessages[] = {
    "製品がインストールされていません。",
    "製品のバージョンが取得できません。",
    "製品のバージョンが不正です。\nこの修正プログラムは，バージョン %.2f 以上の製品が対象となります。",
    "リソースファイルが見つかりません。",
    "リソースの読み込みに失敗しました。",
    "ファイルの作成に失敗しました。\nWindows 2000/XP をお使いの場合は，\n管理者権限を持つユーザーで実行してください。",
    "ファイルの書き込みに失敗しました。\n",
    "Windows 2000/XP をお使いの場合は，\n管理者権限を持つユーザーで実行してください。",
};

} // namespace

CString PatchErrorMessage(PatchError code)
{
    int index = code >= kPatchNotInstalled && code <= kPatchOtherFailure ? code : kPatchOtherFailure;
    CString message;
    message.Format(kMessages[index], kPatchLowerBound);
    return message;
}

std::string SystemReason(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}
