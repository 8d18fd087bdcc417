// The calls through which the updater changes the installation folders,
// replaceable by tests to make one fail or to stop the run at one of them.
#pragma once

#include <cstdio>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

// A hard link that follows a symbolic link given as from, as a link to an
// open file in /proc/self/fd needs.
inline int LinkFollowing(const char* from, const char* to)
{
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

// open with its mode always given, so that it can be passed as a pointer.
inline int OpenWithMode(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

struct FileCalls {
    int (*rename)(const char* from, const char* to) = &::rename;
    int (*link)(const char* from, const char* to) = &LinkFollowing;
    int (*unlink)(const char* path) = &::unlink;
    // Flushes a file or a folder to the disk.
    int (*fsync)(int fd) = &::fsync;
    // Creates the journal and the new files.
    int (*open)(const char* path, int flags, mode_t mode) = &OpenWithMode;
    // Writes the journal and the new files.
    ssize_t (*write)(int fd, const void* data, size_t size) = &::write;
};
