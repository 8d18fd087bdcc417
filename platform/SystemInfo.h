// The system's version record and the text of system error codes.
#pragma once

#include "platform/WinTypes.h"

#include <string>

constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

// The 148-byte version record. dwOSVersionInfoSize must hold its size
// before it is filled.
struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

// Fills the record; FALSE when it is null or its size field is wrong. The
// program runs as on the NT 5.1 system it supports (build 2600).
BOOL GetVersionExA(OSVERSIONINFOA* info);

// The system's text for an error code (an errno value, as the platform
// layer's calls report their failures), in the program's code page (932);
// empty when the system has no text for the code.
std::string GetSystemErrorText(DWORD errorCode);
