// Directory searches with a path pattern whose last parts may hold the
// wildcards "*" and "?", as FindFirstFileA and FindNextFileA make them.
#pragma once

#include "platform/WinTypes.h"

typedef void* HANDLE;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1)))

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// One entry found: its attributes, size and name (the last part of the
// path, in the program's code page, cut to fit).
struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    CHAR cFileName[MAX_PATH];
};

// Starts a search with a pattern in the program's code page (932) and fills
// the first entry; INVALID_HANDLE_VALUE when nothing matches. "[", "]" and
// "\" are plain characters of a name, and "*" also matches names that begin
// with a ".", as on the original system. The handle is released with
// FindClose.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
// Fills the next entry; FALSE when there is none left.
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE search);
