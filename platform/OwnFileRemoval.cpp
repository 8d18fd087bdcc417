#include "platform/OwnFileRemoval.h"

#include <fcntl.h>
#include <unistd.h>

namespace vako {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The open folder's place among the allowed ones.
bool IsAllowedFolder(int folder, const std::vector<std::string>& folders)
{
    struct stat opened;
    if (fstat(folder, &opened) != 0)
        return false;
    for (const std::string& allowed : folders) {
        struct stat named;
        if (!allowed.empty() && stat(allowed.c_str(), &named) == 0 && S_ISDIR(named.st_mode) && SameFile(named, opened))
            return true;
    }
    return false;
}

} // namespace

bool UnlinkIfStillSame(int folder, const char* name, const struct stat& opened)
{
    struct stat now;
    if (fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(now, opened))
        return false;
    return unlinkat(folder, name, 0) == 0;
}

bool RemoveOwnRegularFile(const std::string& path, const std::vector<std::string>& folders)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 >= path.size())
        return false;
    const std::string name = path.substr(slash + 1);
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    if (name == "." || name == "..")
        return false;
    const int folder = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    bool removed = false;
    if (IsAllowedFolder(folder, folders)) {
        // No link is followed, and a FIFO or device does not block.
        const int file = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file >= 0) {
            struct stat opened;
            if (fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == getuid())
                removed = UnlinkIfStillSame(folder, name.c_str(), opened);
            close(file);
        }
    }
    close(folder);
    return removed;
}

} // namespace vako
