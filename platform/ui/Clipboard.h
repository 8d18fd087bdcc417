// The clipboard, shared with other programs through the toolkit. Data is
// offered and read by clipboard format in global memory blocks, as the
// framework's data source and data object hand it over:
//   CF_UNICODETEXT  UTF-16 units ending in a zero unit, offered as text/plain
//                   (line ends as given); read from text another program
//                   offers under any of its names (UTF8_STRING,
//                   text/plain;charset=utf-8, text/plain, STRING);
//   CF_TEXT         code page 932 text ending in a zero byte, the same text;
//   CF_DIB          a packed bitmap, offered as an image (read back at the
//                   image's own depth);
//   registered formats  the bytes as they are, under the MIME type made from
//                   the registered name: "application/x-" and the name in
//                   lower case with "_" as "-" ("QV_CF_LIST_CHAR" gives
//                   application/x-qv-cf-list-char).
#pragma once

#include "platform/GlobalMemory.h"
#include "platform/WinTypes.h"

#include <map>
#include <string>

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;

// The number of a named format, the same for the same name (from 0xC000
// on); 0 for an empty name.
UINT RegisterClipboardFormatA(LPCSTR name);
// The MIME type of a format; empty for a format the clipboard cannot carry.
std::string ClipboardMimeType(UINT format);

// Data to put on the clipboard: one block per format.
class COleDataSource {
public:
    COleDataSource() = default;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;
    // Frees the blocks still held.
    ~COleDataSource();
    // Takes the block over (a second block of a format replaces the first).
    void CacheGlobalData(UINT format, HGLOBAL block);
    // Puts every format on the clipboard at once, replacing what was there;
    // FALSE when nothing could be put there.
    BOOL SetClipboard();

private:
    std::map<UINT, HGLOBAL> m_blocks;
};

// The clipboard's data as another program (or this one) left it.
class COleDataObject {
public:
    // Looks at the clipboard as it is now; FALSE when there is none.
    BOOL AttachClipboard();
    BOOL IsDataAvailable(UINT format) const;
    // A new block of the format's data that the caller frees; null when
    // the format is not there or its data cannot be read.
    HGLOBAL GetGlobalData(UINT format) const;

private:
    BOOL m_attached = FALSE;
};
