#include "platform/SteadyPath.h"

#include "platform/PathParts.h"
#include "platform/TempFiles.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vako {

// Apart from the other sources of the folder, which are compiled together
// with this one.
namespace steady_path {

// The kernel's own limit on the links one path may follow.
constexpr int kMostLinksFollowed = 40;

bool IsUsersOrSystems(const struct stat& entry)
{
    return entry.st_uid == ::geteuid() || entry.st_uid == 0;
}

// A folder whose entries stay where their owners put them: the user's own
// or the system's, and written by nobody else or sticky.
bool IsSteadyFolder(const struct stat& folder)
{
    return S_ISDIR(folder.st_mode) && IsUsersOrSystems(folder) &&
           ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (folder.st_mode & S_ISVTX) != 0);
}

// Puts the names of path in front of those still to follow, in order.
void PrependNames(const std::string& path, std::deque<std::string>& names)
{
    const std::vector<std::string> own = PathNamesOf(path);
    names.insert(names.begin(), own.begin(), own.end());
}

// The target of the link a descriptor (O_PATH) holds; empty when it
// cannot be read.
std::string LinkTarget(int link)
{
    char target[PATH_MAX];
    const ssize_t size = ::readlinkat(link, "", target, sizeof target);
    return size > 0 && size_t(size) < sizeof target ? std::string(target, size_t(size)) : std::string();
}

// One walk along a path, one name at a time, through descriptors: each
// step looks the name up in the folder reached, never again from the top.
class PathWalk {
public:
    PathWalk() : m_folder(OpenRoot()) { m_rootKnown = m_folder >= 0 && ::fstat(m_folder, &m_root) == 0; }
    ~PathWalk() { Close(m_folder); }
    PathWalk(const PathWalk&) = delete;
    PathWalk& operator=(const PathWalk&) = delete;

    bool IsSteady(const std::string& path)
    {
        if (!m_rootKnown || path.empty() || path[0] != '/')
            return false;
        std::deque<std::string> names;
        PrependNames(path, names);
        int linksFollowed = 0;
        for (;;) {
            if (!IsSteadyHere())
                return false;
            if (names.empty())
                return true;
            const std::string name = names.front();
            names.pop_front();
            const int entry = ::openat(m_folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            struct stat info {};
            if (entry < 0 || ::fstat(entry, &info) != 0) {
                Close(entry);
                return false;
            }
            if (S_ISLNK(info.st_mode)) {
                const std::string target = LinkTarget(entry);
                Close(entry);
                if (!IsUsersOrSystems(info) || ++linksFollowed > kMostLinksFollowed || target.empty())
                    return false;
                PrependNames(target, names);
                if (target[0] == '/' && !MoveTo(OpenRoot()))
                    return false;
            } else if (!MoveTo(entry)) {
                return false;
            }
        }
    }

    int OpenThroughSteadyLinks(const std::string& path, int flags, bool& linkRefused)
    {
        linkRefused = false;
        if (!m_rootKnown || path.empty())
            return Failed(ENOENT);
        if (path[0] != '/' && !MoveTo(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)))
            return -1;
        std::deque<std::string> names;
        PrependNames(path, names);
        int linksFollowed = 0;
        for (;;) {
            if (names.empty())
                return ::openat(m_folder, ".", flags | O_CLOEXEC);
            const std::string name = names.front();
            names.pop_front();
            if (names.empty()) {
                const int file = ::openat(m_folder, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
                // ELOOP: a link at the end, judged as any other link.
                if (file >= 0 || errno != ELOOP)
                    return file;
            }
            const int entry = ::openat(m_folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            struct stat info {};
            if (entry < 0 || ::fstat(entry, &info) != 0) {
                const int cause = errno;
                Close(entry);
                return Failed(cause);
            }
            if (!S_ISLNK(info.st_mode)) {
                if (names.empty()) {
                    // A link at the end a moment ago, something else now.
                    Close(entry);
                    return Failed(ELOOP);
                }
                if (!MoveTo(entry))
                    return -1;
                continue;
            }
            const std::string target = LinkTarget(entry);
            Close(entry);
            if (!IsUsersOrSystems(info) || !IsSteadyHere()) {
                linkRefused = true;
                return Failed(EACCES);
            }
            if (++linksFollowed > kMostLinksFollowed)
                return Failed(ELOOP);
            if (target.empty())
                return Failed(ENOENT);
            PrependNames(target, names);
            if (target[0] == '/' && !MoveTo(OpenRoot()))
                return -1;
        }
    }

private:
    static int Failed(int error)
    {
        errno = error;
        return -1;
    }
    static int OpenRoot() { return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC); }
    static void Close(int fd)
    {
        if (fd >= 0)
            ::close(fd);
    }

    bool MoveTo(int folder)
    {
        if (folder < 0)
            return false;
        Close(m_folder);
        m_folder = folder;
        return true;
    }

    // The folder reached is one nobody else steers (the root folder is
    // taken as it is).
    bool IsSteadyHere() const
    {
        struct stat folder {};
        return ::fstat(m_folder, &folder) == 0 && (IsSameEntry(folder, m_root) || IsSteadyFolder(folder));
    }

    int m_folder;
    struct stat m_root {};
    bool m_rootKnown = false;
};

} // namespace steady_path

int OpenThroughSteadyLinks(const std::string& path, int flags, bool* linkRefused)
{
    bool refused = false;
    const int fd = steady_path::PathWalk().OpenThroughSteadyLinks(path, flags, refused);
    if (linkRefused)
        *linkRefused = refused;
    return fd;
}

bool IsSteadyPath(const std::string& path)
{
    // The callers' own failures keep their causes.
    const int errorBefore = errno;
    const bool steady = steady_path::PathWalk().IsSteady(path);
    errno = errorBefore;
    return steady;
}

} // namespace vako
