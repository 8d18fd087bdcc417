// Locks on the installation folders, so that a second run of the updater
// stays out until the first is done. The lock is an advisory lock on the
// folder itself: nothing is created in it, and the lock goes with the
// process however it ends.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class CFolderLocks {
public:
    CFolderLocks() = default;
    ~CFolderLocks();
    CFolderLocks(const CFolderLocks&) = delete;
    CFolderLocks& operator=(const CFolderLocks&) = delete;

    // Locks the folder (UTF-8) unless this object holds it already; a
    // missing folder is left alone. Throws PatchFailure 7 when another
    // process holds the lock or the folder cannot be opened.
    void Lock(const std::string& folder);

private:
    struct Held {
        int fd;
        dev_t device;
        ino_t inode;
    };
    std::vector<Held> m_held;
};
