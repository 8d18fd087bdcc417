// Locks on the installation folders, so that a second run of the updater
// stays out until the first is done. The lock is an advisory lock on a lock
// file in the folder that only the updater's user can open (made with mode
// 0600): a lock on the folder itself could be taken by anyone who may read
// it, and would hold every run off. The lock goes with the process however
// it ends; the lock file is removed when the run is done, and one left by a
// killed run is taken over by the next.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The lock file's name in each folder the updater changes.
inline constexpr char kLockFileName[] = "ostrel.lock";

class CFolderLocks {
public:
    CFolderLocks() = default;
    ~CFolderLocks();
    CFolderLocks(const CFolderLocks&) = delete;
    CFolderLocks& operator=(const CFolderLocks&) = delete;

    // Locks the folder (UTF-8) unless this object holds it already; a
    // missing folder, and one this user cannot change (nothing can be
    // changed in it then), are left alone. Throws PatchFailure 5 when the
    // lock file cannot be made, 7 when another process holds the lock or
    // the lock file cannot be used.
    void Lock(const std::string& folder);

private:
    // The lock file in the folder open as folderFd, made when missing and
    // locked; -1 when this user cannot change the folder.
    static int OpenLockFile(int folderFd, const std::string& folder);

    struct Held {
        int folder;  // the folder, open to find the lock file in it
        int lock;
        dev_t device;  // of the folder
        ino_t inode;
    };
    std::vector<Held> m_held;
};
