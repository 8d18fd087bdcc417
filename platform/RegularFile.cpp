#include "platform/RegularFile.h"

#include "platform/SteadyPath.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vako {

namespace {

// Opens path for reading without waiting on whatever stands there: the open
// of a FIFO would wait for a writer for ever. What no open can read (a
// socket, a device without its driver) is told as something other than a
// regular file, not by the open's own number.
constexpr int kReadWithoutWaiting = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// An open's failure as this file's functions tell it.
int Told(int fd)
{
    if (fd < 0 && (errno == ENXIO || errno == ENODEV))
        errno = EINVAL;
    return fd;
}

int OpenWithoutWaiting(const std::string& path, int flags)
{
    return Told(::open(path.c_str(), kReadWithoutWaiting | flags));
}

// Keeps fd when error is 0; closes it and gives -1 with errno set
// otherwise.
int KeptUnless(int fd, int error)
{
    if (error == 0)
        return fd;
    ::close(fd);
    errno = error;
    return -1;
}

// Keeps fd when it holds a regular file.
int KeptIfRegular(int fd)
{
    if (fd < 0)
        return -1;
    struct stat info {};
    return KeptUnless(fd, ::fstat(fd, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EINVAL);
}

std::FILE* StreamOf(int fd)
{
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (fd >= 0 && !file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

// The whole content of the file open at fd (closed here), as
// ReadRegularFile gives it.
std::optional<std::string> ReadOpened(int fd, std::size_t limit, int* error)
{
    int failure = fd < 0 ? errno : 0;
    std::optional<std::string> content;
    struct stat info {};
    // A file that says it is larger is refused unread (a sparse file may
    // say gigabytes of nothing); one that grows as it is read is held by
    // the limit all the same.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > limit)
        failure = EFBIG;
    if (fd >= 0 && failure == 0) {
        content.emplace();
        char buffer[8192];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && content->size() <= limit)
            content->append(buffer, static_cast<std::size_t>(got));
        if (got < 0 || content->size() > limit) {
            failure = got < 0 ? errno : EFBIG;
            content.reset();
        }
    }
    if (fd >= 0)
        ::close(fd);
    if (error)
        *error = failure;
    return content;
}

} // namespace

int OpenRegularFile(const std::string& path, bool followLink)
{
    return KeptIfRegular(OpenWithoutWaiting(path, followLink ? 0 : O_NOFOLLOW));
}

std::FILE* OpenRegularFileStream(const std::string& path)
{
    return StreamOf(OpenRegularFile(path));
}

int OpenDocumentPart(const std::string& path, bool* linkRefused)
{
    return KeptIfRegular(Told(OpenThroughSteadyLinks(path, kReadWithoutWaiting, linkRefused)));
}

std::FILE* OpenDocumentPartStream(const std::string& path, bool* linkRefused)
{
    return StreamOf(OpenDocumentPart(path, linkRefused));
}

int OpenDocumentForReading(const std::string& path)
{
    const int fd = OpenWithoutWaiting(path, 0);
    if (fd < 0)
        return -1;
    struct stat info {};
    return KeptUnless(fd, ::fstat(fd, &info) != 0 ? errno
                          : S_ISDIR(info.st_mode)  ? EISDIR
                          : !S_ISREG(info.st_mode) ? EINVAL
                          : info.st_size == 0      ? ENODATA
                                                   : 0);
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, int* error, bool followLink)
{
    return ReadOpened(OpenRegularFile(path, followLink), limit, error);
}

std::optional<std::string> ReadDocumentPart(const std::string& path, std::size_t limit, int* error)
{
    return ReadOpened(OpenDocumentPart(path), limit, error);
}

} // namespace vako
