// Version records of our binaries and the calls that read them from a file.
// A binary carries its record as text that VAKO_VERSION_RECORD places in a
// section of its own, so it is found without reading the file:
// a start mark, then one "name=value" line per entry, such as
// "\StringFileInfo\041104B0\FileVersion=2, 10, 0, 0", and an end mark. The
// entry "\VarFileInfo\Translation" holds eight hexadecimal digits, language
// then code page, and reads back as two WORDs.
#pragma once

#include "platform/WinTypes.h"

typedef WORD LANGID;

#define VAKO_VERSION_RECORD_START "\x01VAKO-VERSION-RECORD\x01\n"
#define VAKO_VERSION_RECORD_END "\x01\n"
#define VAKO_VERSION_RECORD_SECTION ".vako_version"
// Defines a record in the binary; lines is a string literal of entries.
#define VAKO_VERSION_RECORD(symbol, lines)                                                           \
    extern "C" __attribute__((used, section(VAKO_VERSION_RECORD_SECTION), visibility("default"))) \
    const char symbol[] = VAKO_VERSION_RECORD_START lines VAKO_VERSION_RECORD_END

// Size of the record block of a file (path in the program's code page): all
// that the call below writes. 0 when the file is no readable regular file or
// carries no record.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle);
// Copies the record block into data (size from the call above).
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD size, void* data);
// Finds an entry by its path ("\StringFileInfo\<lang><cp>\<name>" or
// "\VarFileInfo\Translation") without regard to case: its value and its
// length (characters with the zero for texts, bytes for the translation,
// whose two words need not be aligned: copy them out).
BOOL VerQueryValueA(const void* block, LPCSTR subBlock, void** buffer, UINT* length);

// The user's language from the locale settings (LC_ALL, LC_MESSAGES, LANG):
// Japanese (0x0411) unless they name another known language.
LANGID GetUserDefaultLangID();
