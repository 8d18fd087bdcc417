#include "platform/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vako {

int OpenRegularFile(const std::string& path, bool followLink)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return -1;
    struct stat info {};
    int error = ::fstat(fd, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EINVAL;
    if (error == 0)
        return fd;
    ::close(fd);
    errno = error;
    return -1;
}

std::FILE* OpenRegularFileStream(const std::string& path)
{
    const int fd = OpenRegularFile(path);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (fd >= 0 && !file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

int OpenDocumentForReading(const std::string& path)
{
    // Non-blocking: the open of a FIFO would wait for a writer for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    int error = ::fstat(fd, &info) != 0 ? errno
                : S_ISDIR(info.st_mode) ? EISDIR
                : !S_ISREG(info.st_mode) ? EINVAL
                : info.st_size == 0      ? ENODATA
                                         : 0;
    if (error == 0)
        return fd;
    ::close(fd);
    errno = error;
    return -1;
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, int* error, bool followLink)
{
    int fd = OpenRegularFile(path, followLink);
    int failure = fd < 0 ? errno : 0;
    std::optional<std::string> content;
    if (fd >= 0) {
        content.emplace();
        char buffer[8192];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && content->size() <= limit)
            content->append(buffer, static_cast<std::size_t>(got));
        if (got < 0 || content->size() > limit) {
            failure = got < 0 ? errno : EFBIG;
            content.reset();
        }
        ::close(fd);
    }
    if (error)
        *error = failure;
    return content;
}

} // namespace vako
