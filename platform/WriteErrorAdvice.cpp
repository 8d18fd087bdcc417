#include "platform/WriteErrorAdvice.h"

#include <cerrno>

namespace vako {

std::string WriteErrorAdvice(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "保存先のフォルダーが見つかりません。フォルダー名を確かめるか、別の保存先を選んでください。";
    case EACCES:
    case EPERM:
    case EROFS:
        return "保存先のフォルダーに書き込めません（書き込みが許されていないか、書き込めない媒体です）。"
               "別のフォルダーを選んで保存してください。";
    case ENOSPC:
    case EDQUOT:
        return "保存先のディスクがいっぱいです。不要なファイルを削除するか、別の保存先を選んでください。";
    case EFBIG:
        return "ファイルが大きすぎて、保存先に書き込めません。別の保存先を選ぶか、画像を小さくしてから"
               "保存してください。";
    case ENAMETOOLONG:
        return "保存先のフォルダー名かファイル名が長すぎます。短い名前を付けて保存してください。";
    case kNameTakenOver:
        return "保存の途中で、保存先のフォルダーに作ったファイルかフォルダーが、ほかのユーザーによって別のもの（リンクなど）に"
               "置き換えられたため、保存しませんでした。ほかのユーザーが書き込めない、自分のフォルダーを選んで保存してください。";
    default:
        return "保存先のフォルダーに書き込めるか、ディスクに空きがあるかを確かめるか、別の保存先を選んで"
               "保存してください。";
    }
}

} // namespace vako
