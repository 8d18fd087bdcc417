#include "patch/FolderLocks.h"

#include "patch/PatchError.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

CFolderLocks::~CFolderLocks()
{
    for (const Held& held : m_held)
        ::close(held.fd);
}

void CFolderLocks::Lock(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        return;  // nothing installed there: reading the version says so
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw PatchFailure{kPatchOtherFailure, SystemReason("cannot open the folder " + folder, error)};
    }
    for (const Held& held : m_held) {
        if (held.device == info.st_dev && held.inode == info.st_ino) {
            ::close(fd);
            return;
        }
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw PatchFailure{kPatchOtherFailure, "another run of the updater is working on " + folder};
        throw PatchFailure{kPatchOtherFailure, SystemReason("cannot lock the folder " + folder, error)};
    }
    m_held.push_back(Held{fd, info.st_dev, info.st_ino});
}
