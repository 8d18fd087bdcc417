#include "platform/SystemInfo.h"

#include "platform/CodePage.h"

#include <cstring>

namespace {

constexpr DWORD kMajorVersion = 5;
constexpr DWORD kMinorVersion = 1;
constexpr DWORD kBuildNumber = 2600;

// strerror_r comes in two forms: the GNU one returns the text, the POSIX one
// an error number and the text in the buffer.
[[maybe_unused]] const char* ErrorTextOf(const char* result, const char*)
{
    return result;
}

[[maybe_unused]] const char* ErrorTextOf(int result, const char* buffer)
{
    return result == 0 ? buffer : nullptr;
}

bool HasErrorText(int code)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    return strerrordesc_np(code) != nullptr;
#else
    char buffer[256] = {};
    const char* text = ErrorTextOf(strerror_r(code, buffer, sizeof buffer), buffer);
    return text && std::strncmp(text, "Unknown error", 13) != 0;
#endif
}

} // namespace

BOOL GetVersionExA(OSVERSIONINFOA* info)
{
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA))
        return FALSE;
    info->dwMajorVersion = kMajorVersion;
    info->dwMinorVersion = kMinorVersion;
    info->dwBuildNumber = kBuildNumber;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}

std::string GetSystemErrorText(DWORD errorCode)
{
    if (errorCode > DWORD(0x7FFFFFFF))
        return {};
    const int code = static_cast<int>(errorCode);
    if (!HasErrorText(code))
        return {};
    char buffer[512] = {};
    const char* text = ErrorTextOf(strerror_r(code, buffer, sizeof buffer), buffer);
    // The messages come in the locale's encoding: UTF-8 (or plain ASCII).
    return text ? Utf8ToAnsi(text) : std::string();
}
