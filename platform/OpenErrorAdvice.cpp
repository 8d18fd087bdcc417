#include "platform/OpenErrorAdvice.h"

#include <cerrno>
#include <string>

namespace vako {

std::string OpenErrorAdvice(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "ファイルが見つかりません。名前を変えたり、移したり、削除したりしていないかを確かめてください。";
    case EACCES:
    case EPERM:
        return "ファイルを読むことが許されていません。ファイルとフォルダーの読み取りの許可を確かめてください。";
    case EISDIR:
        return "フォルダーは開けません。フォルダーの中のプリントファイルを選んでください。";
    case EINVAL:
        return "通常のファイルではありません（名前付きパイプや装置などです）。プリントファイルを選んでください。";
    case ENODATA:
        return "ファイルが空です（0 バイト）。中身のあるプリントファイルを選んでください。";
    case ENAMETOOLONG:
        return "フォルダー名かファイル名が長すぎます。短い名前のフォルダーに移してから開いてください。";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます。ほかのプログラムを閉じてから、もう一度開いてください。";
    case EIO:
        return "ディスクから読み込めませんでした。ディスクや接続を確かめてから、もう一度開いてください。";
    default:
        return "ファイルを読み込めませんでした（エラー番号 " + std::to_string(error) +
               "）。ファイルとその場所を確かめてから、もう一度開いてください。";
    }
}

} // namespace vako
