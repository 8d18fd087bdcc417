#include "platform/SettingsFile.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace vako {

namespace {

std::string PassedOverReason(int error)
{
    switch (error) {
    case EINVAL: return "it is not a regular file";
    case EFBIG: return "it is larger than " + std::to_string(kLargestSettingsFile / 1024) + " KiB";
    default: return std::strerror(error);
    }
}

// Says once per file and reason: the settings are looked up value by value,
// and each lookup reads the file again.
void ReportSettingsPassedOver(const std::string& path, int error)
{
    static std::mutex guard;
    static std::set<std::pair<std::string, int>> reported;
    std::lock_guard<std::mutex> lock(guard);
    if (!reported.emplace(path, error).second)
        return;
    std::fprintf(stderr, "%s: the settings file %s is passed over: %s\n", program_invocation_short_name,
                 path.c_str(), PassedOverReason(error).c_str());
}

bool IsSettingsAbsence(int error) { return error == ENOENT; }

} // namespace

std::optional<std::string> ReadSettingsFile(const std::string& path)
{
    int error = 0;
    std::optional<std::string> text = ReadRegularFile(path, kLargestSettingsFile, &error);
    if (!text && !IsSettingsAbsence(error))
        ReportSettingsPassedOver(path, error);
    return text;
}

bool SettingsFileUsable(const std::string& path)
{
    const int fd = OpenRegularFile(path);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            error = errno;
        else if (static_cast<std::size_t>(info.st_size) > kLargestSettingsFile)
            error = EFBIG;
        ::close(fd);
    }
    if (error == 0 || IsSettingsAbsence(error))
        return true;
    ReportSettingsPassedOver(path, error);
    return false;
}

} // namespace vako
