// The C run-time's wide-character calls for 16-bit code units. Linux's
// wchar_t is 32 bits wide, so these overloads take char16_t text and behave
// as the Windows run-time does with its 16-bit wchar_t: classification by
// Unicode, "%s" in a wide format meaning a wide string.
#pragma once

#include "platform/WinTypes.h"

#include <cstdarg>
#include <cstddef>
// The standard library's own wide-character declarations come first, so
// that its using-declarations do not take in the overloads below.
#include <cwchar>
#include <cwctype>
#include <string>

size_t wcslen(const char16_t* text);
int wcscmp(const char16_t* a, const char16_t* b);
int wcsncmp(const char16_t* a, const char16_t* b, size_t count);
const char16_t* wcschr(const char16_t* text, char16_t c);
const char16_t* wcsstr(const char16_t* text, const char16_t* pattern);
char16_t* _wcslwr(char16_t* text);
char16_t* _wcsupr(char16_t* text);

int iswspace(char16_t c);
int iswalpha(char16_t c);
int iswdigit(char16_t c);
char16_t towlower(char16_t c);
char16_t towupper(char16_t c);

int _wtoi(const char16_t* text);
long wcstol(const char16_t* text, char16_t** end, int base);

// Formats into buffer (count code units including the terminator); the
// result is always terminated and cut where it does not fit. Returns the
// number of units written without the terminator, or -1 when the result was
// cut or the format is malformed. "%s" takes const char16_t*, "%c" a
// char16_t, "%S" a narrow string; numbers as in printf.
int vswprintf(char16_t* buffer, size_t count, const char16_t* format, va_list args);
int swprintf(char16_t* buffer, size_t count, const char16_t* format, ...);

// Scans numbers from text as swscanf does; only numeric conversions (%d,
// %i, %u, %x, %o, %ld, %f, %lf ...) and literal text are supported, a string
// or character conversion returns EOF. Returns the number of fields stored,
// or EOF (-1) when the input ended before the first conversion.
int swscanf(const char16_t* text, const char16_t* format, ...);
