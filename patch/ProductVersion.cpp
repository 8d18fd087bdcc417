#include "patch/ProductVersion.h"

#include "patch/PatchError.h"
#include "platform/CodePage.h"
#include "platform/RegularFile.h"
#include "platform/VersionInfo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

CString ReadFileVersionText(const std::string& path, int* openError)
{
    int fd = vako::OpenRegularFile(path);
    if (openError)
        *openError = fd < 0 ? errno : 0;
    if (fd < 0)
        return CString();
    // The record is read through the open file: its name is plain ASCII in
    // any code page, and it is the file just checked (by its own name only
    // where /proc is not there).
    const std::string descriptor = "/proc/self/fd/" + std::to_string(fd);
    const std::string opened = ::access(descriptor.c_str(), R_OK) == 0 ? descriptor : Utf8ToAnsi(path);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(opened.c_str(), &handle);
    std::vector<char> block(size + 1, 0);
    bool read = size != 0 && GetFileVersionInfoA(opened.c_str(), handle, size, block.data());
    ::close(fd);
    if (!read)
        return CString();
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length) || !value || length < 4)
        return CString();
    WORD translation[2];
    std::memcpy(translation, value, sizeof translation);
    CString language;
    language.Format("%04x%04x", translation[0], translation[1]);
    CString entry;
    entry.Format("\\StringFileInfo\\%s\\%s", static_cast<const char*>(language), "FileVersion");
    if (!VerQueryValueA(block.data(), entry, &value, &length) || !value)
        return CString();
    return CString(static_cast<const char*>(value));
}

double ParseProductVersion(const CString& text)
{
    const std::string& version = text.str();
    char separator = 0;
    if (version.find('.') != std::string::npos)
        separator = '.';
    else if (version.find(',') != std::string::npos)
        separator = ',';
    else
        throw PatchFailure{kPatchNoVersion, "no version number in \"" + AnsiToUtf8(version) + "\""};
    size_t first = version.find(separator);
    size_t second = version.find(separator, first + 1);
    int major = std::atoi(version.substr(0, first).c_str());
    int minor = std::atoi(version.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1).c_str());
    return major + minor * 0.01;
}

double ReadProductVersion(const std::string& path)
{
    int openError = 0;
    CString text = ReadFileVersionText(path, &openError);
    if (openError == EINVAL)
        throw PatchFailure{kPatchNoVersion, path + " is not a regular file"};
    if (openError != 0)
        throw PatchFailure{kPatchNoVersion, SystemReason(path, openError)};
    if (text.IsEmpty())
        throw PatchFailure{kPatchNoVersion, "no version record in " + path};
    return ParseProductVersion(text);
}
