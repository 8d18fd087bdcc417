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
// '?' (or U+FFFD towards UTF-16) rather than failing. Towards UTF-16 and
// UTF-8 a name mark (below) gives back the character it stands for.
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

// File and folder names travel through the program as code page 932
// strings, but Linux names may hold any character. A character of a name
// that the code page cannot hold, or cannot give back unchanged (〜 comes
// back as ～, ¥ as "\"), and a "\" inside a name, which the
// program would take for a separator, are carried as a name mark: the byte
// 0xFD and six hexadecimal digits of the code point. 0xFD is no byte of
// any code page 932 text and is no lead byte, and the digits are ASCII, so
// the marked string splits at separators and dots as the name does, and
// the conversions above turn it back into the name itself.
constexpr char kNameMark = '\xFD';
// A name read from a file of Windows' making keeps its "\" as the
// separator it is there (markBackslash false).
std::string Utf16ToAnsiPath(std::u16string_view name, bool markBackslash = true);
std::string Utf8ToAnsiPath(std::string_view name);

// True when every character of the text can be written in code page 932.
bool IsRepresentableInAnsi(std::u16string_view text);
