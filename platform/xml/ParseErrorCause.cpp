#include "platform/xml/ParseErrorCause.h"

#include "platform/xml/IXMLDOMParseError.h"

#include <libxml/xmlerror.h>

namespace {

struct CauseText {
    int parserError;
    const char16_t* cause;
};

// The parser's errors a file that is not a worksheet, or a worksheet cut
// short or edited by hand, gives.
constexpr CauseText kCauses[] = {
    {XML_ERR_DOCUMENT_START, u"XML の文書として読み取れません（先頭に開始タグがありません）。"},
    {XML_ERR_DOCUMENT_EMPTY, u"XML の文書として読み取れません（開始タグがないか、ファイルが空です）。"},
    {XML_ERR_DOCUMENT_END, u"文書の終わりのあとに余分な内容があります。"},
    {XML_ERR_EXTRA_CONTENT, u"文書の終わりのあとに余分な内容があります。"},
    {XML_ERR_INVALID_CHAR, u"XML の文書に使えない文字があります。"},
    {XML_ERR_INVALID_CHARREF, u"文字参照が表す文字は XML の文書に使えません。"},
    {XML_ERR_INVALID_ENCODING, u"文字コードが宣言と合っていません。"},
    {XML_ERR_UNSUPPORTED_ENCODING, u"宣言されている文字コードに対応していません。"},
    {XML_ERR_ENTITYREF_SEMICOL_MISSING, u"実体参照がセミコロン (;) で終わっていません。"},
    {XML_ERR_UNDECLARED_ENTITY, u"宣言されていない実体が参照されています。"},
    {XML_ERR_LT_IN_ATTRIBUTE, u"属性の値に「<」があります。"},
    {XML_ERR_ATTRIBUTE_NOT_STARTED, u"属性の値が引用符で始まっていません。"},
    {XML_ERR_ATTRIBUTE_NOT_FINISHED, u"属性の値が引用符で閉じられていません。"},
    {XML_ERR_ATTRIBUTE_WITHOUT_VALUE, u"値のない属性があります。"},
    {XML_ERR_ATTRIBUTE_REDEFINED, u"同じ属性が 1 つのタグに 2 度あります。"},
    {XML_ERR_STRING_NOT_CLOSED, u"引用符で閉じられていない文字列があります。"},
    {XML_ERR_COMMENT_NOT_FINISHED, u"コメントが閉じられていません。"},
    {XML_ERR_CDATA_NOT_FINISHED, u"CDATA セクションが閉じられていません。"},
    {XML_ERR_RESERVED_XML_NAME, u"XML 宣言が文書の先頭にありません。"},
    {XML_ERR_SPACE_REQUIRED, u"空白が必要な位置に空白がありません。"},
    {XML_ERR_NAME_REQUIRED, u"名前が必要な位置に名前がありません。"},
    {XML_ERR_LT_REQUIRED, u"「<」が必要な位置にありません。"},
    {XML_ERR_GT_REQUIRED, u"タグが「>」で閉じられていません。"},
    {XML_ERR_LTSLASH_REQUIRED, u"終了タグ「</」がありません。"},
    {XML_ERR_TAG_NAME_MISMATCH, u"終了タグの名前が開始タグと合っていません。"},
    {XML_ERR_TAG_NOT_FINISHED, u"閉じられていないタグがあります（文書が途中で切れています）。"},
    {XML_ERR_NOT_WELL_BALANCED, u"開始タグと終了タグの組が合っていません。"},
    {XML_ERR_NAME_TOO_LONG, u"名前が長すぎます。"},
    {XML_NS_ERR_UNDEFINED_NAMESPACE, u"宣言されていない名前空間の接頭辞が使われています。"},
};

bool IsParseCode(HRESULT code, unsigned& parserError)
{
    const unsigned value = static_cast<unsigned>(code);
    const unsigned base = static_cast<unsigned>(XML_E_PARSE_BASE);
    parserError = value - base;
    return value >= base && parserError < 0xF00;
}

} // namespace

std::u16string ParseErrorCause(const IXMLDOMParseError& error)
{
    unsigned parserError = 0;
    if (IsParseCode(error.errorCode, parserError)) {
        for (const CauseText& known : kCauses) {
            if (static_cast<unsigned>(known.parserError) == parserError)
                return known.cause;
        }
        return u"XML の文書として正しくない書き方があります。";
    }
    switch (static_cast<unsigned>(error.errorCode)) {
    case static_cast<unsigned>(XML_E_INVALID_UTF16):
        return u"文字コード UTF-16 として正しくない文字があります。";
    case static_cast<unsigned>(XML_E_INVALID_ENCODING):
        return u"文字コード Shift-JIS として正しくない文字があります。";
    case static_cast<unsigned>(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)):
        return u"ファイルが見つかりません。";
    case static_cast<unsigned>(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)):
        return u"ファイルのパスが見つかりません。";
    case static_cast<unsigned>(E_ACCESSDENIED):
        return u"ファイルを読むことが許されていません。";
    case static_cast<unsigned>(HRESULT_FROM_WIN32(ERROR_READ_FAULT)):
        return u"ファイルを読み込めませんでした。";
    default:
        return error.reason;
    }
}
