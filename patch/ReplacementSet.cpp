#include "patch/ReplacementSet.h"

#include "patch/PatchError.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside path that nothing has yet: path + suffix + six random
// letters, tried until make (an exclusive create or link) does not find it
// taken. Returns the name, or empty with errno set.
template <typename Make>
std::string MakeUniqueBeside(const std::string& path, const char* suffix, Make make)
{
    static std::mt19937 random{std::random_device{}()};
    const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = path + suffix;
        for (int i = 0; i < 6; ++i)
            name += letters[random() % (sizeof letters - 1)];
        if (make(name))
            return name;
        if (errno != EEXIST)
            return std::string();
    }
    errno = EEXIST;
    return std::string();
}

bool WriteWhole(int fd, const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void SyncFolder(const std::string& path)
{
    int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::time_t LocalMidnight(int year, int month, int day)
{
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_isdst = -1;
    return std::mktime(&date);
}

CReplacementSet::CReplacementSet(RenameCall rename) : m_rename(rename ? rename : &::rename) {}

CReplacementSet::~CReplacementSet()
{
    RemoveLeftovers();
}

std::string CReplacementSet::Stage(const std::string& target, const void* data, std::size_t size, std::time_t stamp)
{
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0)
        throw PatchFailure{kPatchCreateFailed, SystemReason(target, errno)};
    int fd = -1;
    std::string staged = MakeUniqueBeside(target, ".new-", [&](const std::string& name) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return fd >= 0;
    });
    if (staged.empty())
        throw PatchFailure{kPatchCreateFailed, SystemReason("cannot create a file beside " + target, errno)};
    m_items.push_back(Item{target, staged, std::string(), stamp});
    bool ok = WriteWhole(fd, data, size);
    int error = errno;
    if (ok) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0 && ::fsync(fd) == 0;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        throw PatchFailure{kPatchWriteFailed, SystemReason(staged, error)};
    return staged;
}

void CReplacementSet::KeepOldFiles()
{
    for (Item& item : m_items) {
        item.kept = MakeUniqueBeside(item.target, ".old-", [&](const std::string& name) {
            return ::link(item.target.c_str(), name.c_str()) == 0;
        });
        if (item.kept.empty())
            throw PatchFailure{kPatchCreateFailed, SystemReason("cannot keep the old " + item.target, errno)};
    }
}

void CReplacementSet::StampStagedFiles()
{
    for (const Item& item : m_items) {
        const timespec times[2] = {{item.stamp, 0}, {item.stamp, 0}};
        int fd = ::open(item.staged.c_str(), O_RDONLY | O_CLOEXEC);
        bool ok = fd >= 0 && ::futimens(fd, times) == 0 && ::fsync(fd) == 0;
        int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            throw PatchFailure{kPatchWriteFailed, SystemReason(item.staged, error)};
    }
}

void CReplacementSet::CommitAll()
{
    StampStagedFiles();
    KeepOldFiles();
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (m_rename(item.staged.c_str(), item.target.c_str()) != 0) {
            std::string reason = SystemReason("cannot put the new " + item.target + " in place", errno);
            RollBack(i, reason);
            throw PatchFailure{kPatchCreateFailed, reason};
        }
        item.staged.clear();
    }
    for (Item& item : m_items) {
        ::unlink(item.kept.c_str());
        item.kept.clear();
        SyncFolder(item.target);
    }
}

void CReplacementSet::RollBack(size_t committed, std::string& reason)
{
    for (size_t i = 0; i < committed; ++i) {
        Item& item = m_items[i];
        if (m_rename(item.kept.c_str(), item.target.c_str()) == 0) {
            item.kept.clear();
            SyncFolder(item.target);
        } else {
            // The old file stays under its second name for the user to
            // put back.
            reason += "; " + SystemReason("cannot put back the old " + item.target + ", kept as " + item.kept, errno);
            item.kept.clear();
        }
    }
}

void CReplacementSet::RemoveLeftovers()
{
    for (Item& item : m_items) {
        if (!item.staged.empty())
            ::unlink(item.staged.c_str());
        // A second link of a file that is still in place.
        if (!item.kept.empty())
            ::unlink(item.kept.c_str());
    }
    m_items.clear();
}
