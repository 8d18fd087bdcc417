#include "printfile/PrintFileMessages.h"

#include "platform/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/IXMLDOMParseError.h"
#include "platform/xml/ParseErrorCause.h"

#include <cerrno>

const char* const kApplicationTitle = "ソルヴァロ　英語 - 問題作成エディタ";

CString FormatXmlErrorMessage(const char* format, const IXMLDOMParseError& error)
{
    CString text;
    text.Format(format, static_cast<unsigned>(error.errorCode), static_cast<long>(error.line),
                static_cast<long>(error.linepos), Utf16ToAnsi(ParseErrorCause(error)).c_str());
    return text;
}

void ShowXmlErrorMessage(const char* format, const IXMLDOMParseError& error)
{
    AfxMessageBox(FormatXmlErrorMessage(format, error), MB_OK);
}

CString FileErrorMessageText(const CFileException& error, const CString& path)
{
    CString text;
    switch (error.m_cause) {
    case CFileException::fileNotFound:
        text.Format("%s が見つかりません。", static_cast<const char*>(path));
        break;
    case CFileException::badPath:
        text.Format("%s のパスの全部または一部が正しくありません。", static_cast<const char*>(path));
        break;
    case CFileException::accessDenied:
    case CFileException::sharingViolation:
        text.Format("%s にアクセスできません。", static_cast<const char*>(path));
        break;
    default:
        // The readers tell a folder, a FIFO, a socket or a device in the
        // file's place by EINVAL, as for the worksheet itself.
        if (error.m_lOsError == EINVAL) {
            text.Format("%s は通常のファイルではありません（名前付きパイプや装置などです）。",
                        static_cast<const char*>(path));
            break;
        }
        text.Format("%s の読み込み中に予期しないエラーが発生しました。", static_cast<const char*>(path));
        break;
    }
    return text;
}

void ShowFileErrorMessage(const CFileException& error, const CString& path)
{
    vako::ui::ShowMessageBox(FileErrorMessageText(error, path), kApplicationTitle, MB_OK);
}

CString MissingPictureMessageText(const CString& name, bool unreadable)
{
    const std::u16string named = name.IsEmpty() ? u"画像" : u"画像「" + AnsiToUtf16(name.str()) + u"」";
    const std::u16string text =
        named + (unreadable ? u"を読み込めないため、省きました。" : u"がないため、省きました。");
    // Every character of the name kept, as the file system has it.
    return CString(Utf16ToAnsiPath(text).c_str());
}
