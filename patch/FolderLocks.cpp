#include "patch/FolderLocks.h"

#include "patch/PatchError.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A lock file removed by the run that held it while this one opened it is
// tried again under its name, a bounded number of times.
constexpr int kLockAttempts = 100;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the lock file open as fd still stands under its name in folder.
bool StillNamed(int folder, int fd)
{
    struct stat locked {}, named {};
    return ::fstat(fd, &locked) == 0 && ::fstatat(folder, kLockFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(locked, named);
}

} // namespace

CFolderLocks::~CFolderLocks()
{
    // Removed while still held, so that a run that opened it meanwhile
    // finds it gone once it gets the lock, and takes the new one.
    for (const Held& held : m_held) {
        if (StillNamed(held.folder, held.lock))
            ::unlinkat(held.folder, kLockFileName, 0);
        ::close(held.lock);
        ::close(held.folder);
    }
}

void CFolderLocks::Lock(const std::string& folder)
{
    int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (folderFd < 0 && (errno == ENOENT || errno == ENOTDIR))
        return;  // nothing installed there: reading the version says so
    if (folderFd < 0 || ::fstat(folderFd, &info) != 0) {
        int error = errno;
        if (folderFd >= 0)
            ::close(folderFd);
        throw PatchFailure{kPatchOtherFailure, SystemReason("cannot open the folder " + folder, error)};
    }
    for (const Held& held : m_held) {
        if (held.device == info.st_dev && held.inode == info.st_ino) {
            ::close(folderFd);
            return;
        }
    }
    try {
        int lock = OpenLockFile(folderFd, folder);
        if (lock >= 0)
            m_held.push_back(Held{folderFd, lock, info.st_dev, info.st_ino});
        else
            ::close(folderFd);
    } catch (const PatchFailure&) {
        ::close(folderFd);
        throw;
    }
}

int CFolderLocks::OpenLockFile(int folderFd, const std::string& folder)
{
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + kLockFileName;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        int fd = ::openat(folderFd, kLockFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            int error = errno;
            if ((error == EACCES || error == EROFS) && ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
                return -1;  // this user can change nothing in the folder
            throw PatchFailure{kPatchCreateFailed, SystemReason("cannot make the lock file " + path, error)};
        }
        struct stat locked {};
        if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
            ::close(fd);
            throw PatchFailure{kPatchOtherFailure, "the lock file " + path + " is not a regular file"};
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                throw PatchFailure{kPatchOtherFailure, "another run of the updater is working on " + folder};
            throw PatchFailure{kPatchOtherFailure, SystemReason("cannot lock " + path, error)};
        }
        if (StillNamed(folderFd, fd))
            return fd;
        ::close(fd);
    }
    throw PatchFailure{kPatchOtherFailure, "cannot lock " + path + ": it is replaced again and again"};
}
