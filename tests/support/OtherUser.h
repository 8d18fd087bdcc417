// Writes a file as another user of the machine (nobody, uid and gid 65534,
// no other groups), in a child process: the file is that user's own, as a
// file another teacher or a stranger leaves in a shared folder. Only root
// can become another user.
#pragma once

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr uid_t kOtherUser = 65534;

// Creates the file at path (mode 0644) holding bytes, as the other user;
// false when the process could not become that user (not root) or the
// file could not be written. The child only makes system calls: the test
// program may run threads.
inline bool WriteFileAsOtherUser(const std::string& path, const std::string& bytes)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
            ::_exit(77);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        ::_exit(written && ::close(fd) == 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes a link name → target in folder as the other user (the link is that
// user's own, which that user may point elsewhere at any moment where it
// may write the folder); false when the process could not become that user
// or the link could not be made. Into the folder first, as the user: the
// folders above it may be closed to the other user.
inline bool MakeLinkAsOtherUser(const std::string& folder, const std::string& name, const std::string& target)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0 || ::setgroups(0, nullptr) != 0 ||
            ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
            ::_exit(77);
        ::_exit(::symlink(target.c_str(), name.c_str()) == 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Hands folder to the other user as a shared folder of theirs (their own,
// mode 1777: they may rename or replace anything in it at any moment);
// false where this process cannot (not root).
inline bool MakeOtherUsersSharedFolder(const std::string& folder)
{
    return ::geteuid() == 0 && ::chown(folder.c_str(), kOtherUser, kOtherUser) == 0 &&
           ::chmod(folder.c_str(), 01777) == 0;
}

// Copies the files named from one folder into the other user's folder as
// that user's own files; the one named linked (if any) becomes instead
// that user's link to linkTarget. False at the first that fails.
inline bool CopyAsOtherUser(const std::string& from, const std::string& folder,
                            std::initializer_list<const char*> names, const std::string& linked = {},
                            const std::string& linkTarget = {})
{
    for (const std::string name : names) {
        if (name == linked) {
            if (!MakeLinkAsOtherUser(folder, name, linkTarget))
                return false;
            continue;
        }
        std::ifstream in(from + "/" + name, std::ios::binary);
        if (!in)
            return false;
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!WriteFileAsOtherUser(folder + "/" + name, bytes))
            return false;
    }
    return true;
}
