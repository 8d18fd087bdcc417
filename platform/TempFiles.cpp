#include "platform/TempFiles.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vako {

namespace {

// The base folder for private folders: $TMPDIR when it is an absolute path
// that the program's 8-bit paths can carry (the callers hand these paths on
// as 8-bit text), else /tmp.
std::string TempBase()
{
    const char* env = std::getenv("TMPDIR");
    std::string base = env ? env : "";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base.empty() || base[0] != '/' || AnsiToUtf8(Utf8ToAnsiPath(base)) != base)
        return "/tmp";
    return base;
}

std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

CPrivateTempFolder::CPrivateTempFolder()
{
    std::string pattern = TempBase() + "/vako-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700.
    if (::mkdtemp(buffer.data()))
        m_path = buffer.data();
}

CPrivateTempFolder::~CPrivateTempFolder()
{
    Remove();
}

std::string CPrivateTempFolder::AnsiFolder() const
{
    return m_path.empty() ? std::string() : Utf8ToAnsiPath(m_path) + "/";
}

std::string CPrivateTempFolder::CreateUniqueFile(const std::string& prefix, const std::string& extension)
{
    if (m_path.empty())
        return std::string();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string path = m_path + "/" + prefix + std::to_string(m_nextNumber++) + extension;
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::close(descriptor);
            return path;
        }
        if (errno != EEXIST)
            break;
    }
    return std::string();
}

void CPrivateTempFolder::Remove()
{
    if (!m_path.empty())
        RemoveTree(m_path);
    m_path.clear();
}

CStagedFile::CStagedFile(const std::string& targetUtf8) : m_target(targetUtf8)
{
    if (targetUtf8.empty() || targetUtf8.back() == '/')
        return;
    const std::string folder = ParentFolder(targetUtf8);
    std::string pattern = (folder == "/" ? std::string() : folder) + "/.vako-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    ::close(fd);
    m_tempPath = buffer.data();
}

CStagedFile::~CStagedFile()
{
    Discard();
}

void CStagedFile::Discard()
{
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

bool CStagedFile::Commit()
{
    if (m_tempPath.empty())
        return false;
    struct stat existing {};
    const mode_t mode = ::stat(m_target.c_str(), &existing) == 0 ? (existing.st_mode & 07777)
                                                                 : (0666 & ~CurrentUmask());
    const int fd = ::open(m_tempPath.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    ok = ok && ::rename(m_tempPath.c_str(), m_target.c_str()) == 0;
    if (!ok) {
        Discard();
        return false;
    }
    m_tempPath.clear();
    return true;
}

bool RemoveTree(const std::string& pathUtf8)
{
    struct stat info {};
    if (::lstat(pathUtf8.c_str(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(pathUtf8.c_str()) == 0;
    bool ok = true;
    if (DIR* dir = ::opendir(pathUtf8.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            ok = RemoveTree(pathUtf8 + "/" + entry->d_name) && ok;
        }
        ::closedir(dir);
    }
    return ::rmdir(pathUtf8.c_str()) == 0 && ok;
}

bool CopyFileContents(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = out >= 0;
    std::vector<char> buffer(1 << 16);
    while (ok) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (got < 0) {
            ok = errno == EINTR;
            continue;
        }
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0)
                ok = errno == EINTR;
            else
                done += put;
        }
    }
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    ::close(in);
    return ok;
}

bool MoveFileReplacing(const std::string& fromUtf8, const std::string& toUtf8)
{
    if (::rename(fromUtf8.c_str(), toUtf8.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    CStagedFile staged(toUtf8);
    if (!staged.IsValid() || !CopyFileContents(fromUtf8, staged.TempPathUtf8()) || !staged.Commit())
        return false;
    ::unlink(fromUtf8.c_str());
    return true;
}

} // namespace vako
