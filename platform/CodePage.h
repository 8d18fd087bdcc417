// Conversions between the program's 8-bit text (code page 932, Shift-JIS),
// UTF-16 and UTF-8. UTF-8 is used only where text meets Linux: file names,
// the terminal and the toolkit.
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;     // the program's ANSI code page: 932
constexpr UINT CP_932 = 932;
constexpr UINT CP_UTF8 = 65001;

// MultiByteToWideChar flags: MB_ERR_INVALID_CHARS makes a byte sequence the
// code page has no character for fail the call instead of becoming U+FFFD.
constexpr DWORD MB_PRECOMPOSED = 0x1;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;

// Windows-style conversion calls. srcLen -1 converts up to and including the
// terminating NUL. With dstLen 0 they return the size needed; otherwise the
// number of units written, or 0 when the destination is too small or the
// input cannot be converted.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

// Whole-string conversions. Bytes or units that cannot be converted become
// '?' (or U+FFFD towards UTF-16) rather than failing.
std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

// Appends text to out in UTF-8, encoded by hand (no converter is opened, so
// it suits many short pieces); false at an unpaired surrogate, badIndex
// then giving its unit and out holding what came before it.
bool AppendUtf16AsUtf8(std::string& out, std::u16string_view text, size_t& badIndex);

// True when every character of the text can be written in code page 932.
bool IsRepresentableInAnsi(std::u16string_view text);
