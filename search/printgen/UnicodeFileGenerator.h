// Writes text files in UTF-16 little-endian: the print file, its part files
// and the re-search information. It holds no state; every call is handed
// the open file, and a failed write raises the file's exception.
#pragma once

#include "platform/AnsiString.h"
#include "platform/File.h"

#include <string_view>

class CUnicodeFileGenerator {
public:
    virtual ~CUnicodeFileGenerator() = default;
    // FF FE.
    virtual void WriteBOM(CFile& file);
    // CR LF.
    virtual void WriteNewLine(CFile& file);
    // Text in the program's code page.
    virtual void WriteText(CFile& file, const char* text);
    // The characters, two bytes each, without a terminating zero.
    virtual void WriteWide(CFile& file, std::u16string_view text);
    virtual void WriteCString(CFile& file, const CString& text);
    // Copies everything after the source's first two bytes (its byte-order
    // mark) to the destination's current position, 512 bytes at a time.
    virtual void AppendFileBody(CFile& source, CFile& destination);
};
