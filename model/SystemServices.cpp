#include "model/SystemServices.h"

#include "platform/FileFind.h"

#include <cstring>

namespace {

OSVERSIONINFOA g_versionInfo {};

// Runs a search over the pattern and asks whether any entry's directory flag
// equals wantDirectory. The search handle is always closed.
int AnyEntryIsDirectory(const char* pattern, bool wantDirectory)
{
    WIN32_FIND_DATAA data {};
    const HANDLE search = FindFirstFileA(pattern, &data);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int found = 0;
    do {
        const bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isDirectory == wantDirectory) {
            found = 1;
            break;
        }
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return found;
}

} // namespace

int IsSupportedWindowsVersion(DWORD platformId, DWORD majorVersion)
{
    if (platformId == VER_PLATFORM_WIN32_WINDOWS)
        return 1;
    if (platformId == VER_PLATFORM_WIN32_NT)
        return majorVersion <= 5 ? 1 : 0;
    return 0;
}

int CheckWindowsVersion()
{
    std::memset(&g_versionInfo, 0, sizeof g_versionInfo);
    g_versionInfo.dwOSVersionInfoSize = sizeof g_versionInfo;
    if (!GetVersionExA(&g_versionInfo))
        return 0;
    return IsSupportedWindowsVersion(g_versionInfo.dwPlatformId, g_versionInfo.dwMajorVersion);
}

const OSVERSIONINFOA& GetWindowsVersionInfo()
{
    return g_versionInfo;
}

void FormatSystemMessage(DWORD errorCode, CString& text)
{
    text = GetSystemErrorText(errorCode).c_str();
}

int PatternMatchesDirectory(const char* pattern)
{
    return AnyEntryIsDirectory(pattern, true);
}

int PatternMatchesFile(const char* pattern)
{
    return AnyEntryIsDirectory(pattern, false);
}
