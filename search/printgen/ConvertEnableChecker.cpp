#include "search/printgen/ConvertEnableChecker.h"

#include "platform/CodePage.h"
#include "platform/OleDispatch.h"
#include "platform/Registry.h"
#include "platform/VersionInfo.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>

namespace {
constexpr int kFirstMajorWithConversion = 2;
constexpr int kFirstEarlyMinorWithConversion = 92;
}

namespace {

// The editor program recorded for a server in one hive's settings, when
// that record names a program that is there.
bool IsServerRecordedIn(HKEY hive, LPCSTR progId)
{
    // As the settings file has it (UTF-8): the editor's folder may hold
    // characters the code page lacks.
    const std::string path =
        vako::registry::ReadValueUtf8(hive, "Software\\Korvane Belstraden\\Vako\\Servers", progId);
    struct stat info {};
    return !path.empty() && path[0] == '/' && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

BOOL ExternalEditorChecker::IsProgIdRegistered(LPCSTR progId) const
{
    if (!progId)
        return FALSE;
    if (IsAutomationServerRegistered(progId))
        return TRUE;
    // The word processors are served inside the editor program. Its
    // installation records it in the machine's settings; the program
    // records itself in the user's each time it starts.
    return IsServerRecordedIn(HKEY_CURRENT_USER, progId) || IsServerRecordedIn(HKEY_LOCAL_MACHINE, progId);
}

BOOL ConvertEnableChecker::IsEnabled(int kind)
{
    switch (kind) {
    case 0:
        return IsWordEnabled();
    case 1:
        return IsTaroEnabled();
    default:
        return FALSE;
    }
}

BOOL ConvertEnableChecker::IsWordEnabled() { return CheckWordReg().IsRegistered() && IsEditorVersionOk(); }

BOOL ConvertEnableChecker::IsTaroEnabled() { return CheckTaroReg().IsRegistered() && IsEditorVersionOk(); }

int ConvertEnableChecker::GetMajorVersion(const CString& path) { return ReadFileVersion(path) ? m_major : 0; }

int ConvertEnableChecker::GetMinorVersion(const CString& path) { return ReadFileVersion(path) ? m_minor : 0; }

BOOL ConvertEnableChecker::ReadFileVersion(const CString& path)
{
    if (!m_path.IsEmpty() && std::strcmp(path, m_path) == 0)
        return TRUE;
    struct stat info {};
    if (path.IsEmpty() || stat(AnsiToUtf8(path.str()).c_str(), &info) != 0)
        return FALSE;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return FALSE;
    std::vector<BYTE> block(size + 1);
    if (!GetFileVersionInfoA(path, handle, size, block.data()))
        return FALSE;
    void* translation = nullptr;
    UINT length = 0;
    if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translation, &length) && length >= 4) {
        WORD words[2] = {};
        std::memcpy(words, translation, sizeof words);
        char query[64];
        std::snprintf(query, sizeof query, "\\%s\\%04X%04X\\%s", "StringFileInfo", words[0], words[1], "FileVersion");
        void* value = nullptr;
        if (VerQueryValueA(block.data(), query, &value, &length) && value) {
            // Numbers that cannot be read leave their field as it was.
            int third = 0;
            std::sscanf(static_cast<const char*>(value), "%d.%d.%d", &m_major, &m_minor, &third);
        }
    }
    m_path = path;
    return TRUE;
}

BOOL ConvertEnableCheckerConcrete::IsEditorVersionOk()
{
    const CString path = m_assist ? m_assist->GetEditorExePath() : CString();
    const int major = GetMajorVersion(path);
    if (major >= kFirstMajorWithConversion)
        return TRUE;
    return major == 0 && GetMinorVersion(path) >= kFirstEarlyMinorWithConversion;
}
