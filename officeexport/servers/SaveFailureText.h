// Why a document package could not be saved, as the teacher reads it after
// "文書を保存できません。": the trouble of the place and what to try, then
// the file. Texts in UTF-8, as the servers' paths are.
#pragma once

#include "platform/CodePage.h"
#include "platform/WriteErrorAdvice.h"

#include <string>

namespace officeserver {

// error: the system's error number of the step that failed (0: none known).
inline std::string SaveFailureText(int error, const std::string& pathUtf8)
{
    return AnsiToUtf8(vako::WriteErrorAdvice(error)) + "\n" + pathUtf8;
}

// The compression library could not be loaded: an installation without a
// part it needs (the library's own words follow for whoever installs).
inline std::string ZipMissingText(const std::string& libraryError)
{
    return AnsiToUtf8("文書の圧縮に使うライブラリーを読み込めません。問題作成エディタをインストールし直してください。") +
           "\n" + libraryError;
}

} // namespace officeserver
