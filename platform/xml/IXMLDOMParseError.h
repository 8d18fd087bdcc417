// The record of the last failed load of a document: what a caller needs to
// fill "XML Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error
// Description=%s".
#pragma once

#include "platform/xml/ComError.h"

#include <string>

struct IXMLDOMParseError {
    // 0 after a successful load. Otherwise a failure code: 0xC00CE000 plus
    // the parser's error number for a document that is not well-formed,
    // XML_E_INVALID_UTF16 for text that is not UTF-16, or the file system's
    // code (HRESULT_FROM_WIN32) for a file that cannot be read.
    HRESULT errorCode = S_OK;
    LONG line = 0;    // 1-based line of the error; 0 when not in the text
    LONG linepos = 0; // 1-based character position in that line
    LONG filepos = 0; // 0-based character offset in the whole text
    std::u16string reason;  // what is wrong, in English
    std::u16string srcText; // the text of the line at fault
    std::u16string url;     // the file loaded, empty for a string
};

// Base of the codes for documents that are not well-formed.
constexpr HRESULT XML_E_PARSE_BASE = static_cast<HRESULT>(0xC00CE000u);
// The text given to the parser is not valid UTF-16 (an unpaired surrogate).
constexpr HRESULT XML_E_INVALID_UTF16 = static_cast<HRESULT>(0xC00CEF01u);
// The bytes of a file are not valid in the encoding the file declares.
constexpr HRESULT XML_E_INVALID_ENCODING = static_cast<HRESULT>(0xC00CEF02u);
