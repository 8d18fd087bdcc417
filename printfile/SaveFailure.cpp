#include "printfile/SaveFailure.h"

#include "platform/CodePage.h"
#include "platform/WriteErrorAdvice.h"

#include <cerrno>
#include <utility>

CSaveFailure::CSaveFailure(std::string file, std::string part, const std::string& cause, std::string detail)
    : std::runtime_error(cause), m_file(std::move(file)), m_part(std::move(part)), m_cause(cause),
      m_detail(std::move(detail))
{
}

CSaveFailure CSaveFailure::WithFile(const std::string& file) const
{
    CSaveFailure failure = *this;
    if (failure.m_file.empty())
        failure.m_file = file;
    return failure;
}

CSaveFailure CSaveFailure::WithPart(const std::string& part) const
{
    CSaveFailure failure = *this;
    // A file the system would not write fails the whole save wherever it
    // was met: no part of the worksheet is to blame.
    if (failure.m_part.empty() && !failure.m_systemError)
        failure.m_part = part;
    return failure;
}

CSaveFailure CSaveFailure::WithSystemError() const
{
    CSaveFailure failure = *this;
    failure.m_systemError = true;
    return failure;
}

CSaveFailure CSaveFailure::AsWorkCopyOf(const std::string& document) const
{
    CSaveFailure failure(document, m_part, m_systemError ? save_cause::kTempFolderNotWritten : m_cause, m_detail);
    failure.m_systemError = m_systemError;
    return failure;
}

namespace {

// The causes that send the teacher to the part named: one met where no
// single part could be named sends them to the whole worksheet.
bool TellsOfAPart(const std::string& cause)
{
    for (const char* partCause : {save_cause::kInternal, save_cause::kTable, save_cause::kFormula,
                                  save_cause::kKanbunBlock, save_cause::kCharacterXmlCannotHold})
        if (cause == partCause)
            return true;
    return false;
}

} // namespace

std::string CSaveFailure::Describe() const
{
    std::string part;
    if (!m_part.empty())
        part = "\n部分: " + m_part;
    else if (TellsOfAPart(m_cause))
        part = "\n部分: プリント全体";
    return "ファイル: " + m_file + part + "\n原因: " + m_cause;
}

std::string CSaveFailure::DescribeWithDetail() const
{
    return m_detail.empty() ? Describe() : Describe() + "\n詳細: " + m_detail;
}

namespace save_cause {

const char* const kInternal =
    "プリントの内容をファイルの形に書き出せませんでした。直前の編集を元に戻すか、「部分」に示された問題を"
    "入力し直してから、もう一度保存してください。";
const char* const kNoMainQuestion =
    "大問が一つもないプリントは保存できません。大問を一つ以上入れてから、もう一度保存してください。";
const char* const kNameBox =
    "記名欄を書き出せませんでした。「記名欄...」で記名欄をいったん外してから付け直し、もう一度保存してください。";
const char* const kTable =
    "表の形が崩れているため書き出せませんでした。「部分」に示された問題の表を作り直してから、もう一度保存して"
    "ください。";
const char* const kFormula =
    "数式を書き出せませんでした。「部分」に示された問題の数式を入力し直してから、もう一度保存してください。";
const char* const kKanbunBlock =
    "漢文ブロックの部品が欠けているため書き出せませんでした。「部分」に示された問題の漢文ブロックを入力し直して"
    "から、もう一度保存してください。";
const char* const kCharacterXmlCannotHold =
    "ファイルに書けない文字（制御文字など）が入っています。「部分」に示された問題からその文字を消してから、"
    "もう一度保存してください。";

const char* const kTempFolderNotWritten =
    "作業用の一時フォルダーにファイルを書き込めませんでした。一時フォルダーのあるディスクに空きがあるか確かめて"
    "から、もう一度保存してください。";

std::string TempFolderNotMade(const std::string& folderUtf8)
{
    return "作業用の一時フォルダーを「" + Utf8ToAnsiPath(folderUtf8) +
           "」の中に作れませんでした。そのフォルダーに書き込めるか、ディスクに空きがあるかを確かめるか、"
           "環境変数 TMPDIR に書き込めるフォルダーを指定してから、もう一度保存してください。";
}

std::string OfSystemError(const char* what, int error) { return what + vako::WriteErrorAdvice(error); }

std::string OfSystemError(const std::string& what, int error) { return what + vako::WriteErrorAdvice(error); }

std::string SideFileNotWritten(const char* kind, const std::string& name)
{
    return std::string(kind) + "のファイル「" + name + "」を書き込めませんでした。";
}

int ErrorNumberOfWriteError(HRESULT code)
{
    if (code == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND))
        return ENOENT;
    if (code == E_ACCESSDENIED)
        return EACCES;
    if (code == HRESULT_FROM_WIN32(ERROR_DISK_FULL))
        return ENOSPC;
    return 0;
}

} // namespace save_cause
