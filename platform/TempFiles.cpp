#include "platform/TempFiles.h"

#include "platform/CodePage.h"
#include "platform/OwnFileRemoval.h"
#include "platform/RegularFile.h"
#include "platform/SlashPaths.h"
#include "platform/SteadyPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vako {

namespace {

constexpr char kStagedMark[] = ".vako-";
constexpr size_t kStagedLetters = 6;
// The longest name a save makes of its document's name: the mark and the
// letters around it, and the zip library's ".XXXXXX" after a staged name.
constexpr size_t kStagedRoom = 1 + sizeof kStagedMark - 1 + kStagedLetters + 1 + kStagedLetters;
constexpr size_t kHashDigits = 16;

// A 64-bit FNV-1a hash of the text, in hexadecimal.
std::string NameHash(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    char digits[kHashDigits + 1] = {};
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

// The document's name as the temporary names of its saves carry it: the
// name itself when it leaves room for the rest, else its start (cut
// between characters) with "~" and a hash of the whole name, so that the
// names of every save still fit and still tell this document from others.
std::string SaveNameStem(const std::string& name)
{
    if (name.size() + kStagedRoom <= NAME_MAX)
        return name;
    size_t cut = NAME_MAX - kStagedRoom - 1 - kHashDigits;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut) + "~" + NameHash(name);
}

bool IsLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// True when name is prefix and exactly count letters or digits.
bool IsPrefixAndLetters(const std::string& name, const std::string& prefix, size_t count)
{
    return name.size() == prefix.size() + count && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + long(prefix.size()), name.end(), IsLetterOrDigit);
}

std::string RandomLetters()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kStagedLetters] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
        // Without the kernel's randomness the names still differ: the
        // creation retries any name that is taken.
        static unsigned counter = 0;
        const unsigned seed = unsigned(::getpid()) * 2654435761u + counter++;
        for (size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string letters;
    for (unsigned char byte : bytes)
        letters += kAlphabet[byte % (sizeof kAlphabet - 1)];
    return letters;
}

// The path that reopens what a descriptor holds, never a name.
std::string DescriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// True when name in the folder is, without a link, the file fd holds.
bool NameHoldsDescriptor(int folder, const std::string& name, int fd)
{
    struct stat named {}, held {};
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &held) == 0 &&
           IsSameEntry(named, held);
}

// Creates an empty file of mode 0600 under a new name prefix + six letters
// in the folder (a descriptor) and locks it; the descriptor holding the
// lock, -1 (errno set) when no file can be made. The file is made without
// a name and locked before it gets one, so no other save ever sees it
// unlocked; where the file system cannot make files without a name, the
// lock follows the name at once.
int CreateLockedStagedFile(int folder, const std::string& prefix, std::string& name)
{
    int fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = prefix + RandomLetters();
            if (::linkat(AT_FDCWD, DescriptorPath(fd).c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return fd;
            if (errno != EEXIST)
                break;
        }
        ::close(fd);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + RandomLetters();
        fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                break;
            continue;
        }
        // Between the name and the lock another save may have taken the
        // file for a leftover and removed it: then another name.
        if (::flock(fd, LOCK_EX) == 0 && NameHoldsDescriptor(folder, name, fd))
            return fd;
        ::close(fd);
    }
    name.clear();
    return -1;
}

// The folder of a path opened for making files in (the user named it: a
// link to a folder is followed); -1 when it cannot be.
int OpenFolderOf(const std::string& path)
{
    return ::open(FolderOfPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Opens the entry name in the folder when it is one of ours of the type
// asked (S_IFREG, S_IFDIR; never through a link) and locks it without
// waiting; the descriptor holding the lock, -1 when it is not ours, is
// gone, is no longer what the name holds or someone holds it locked.
int LockedOwnEntryAt(int folder, const std::string& name, mode_t type)
{
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        WhyNotOwnEntry(named, type) != OwnEntryRefusal::None)
        return -1;
    const int folderFlag = type == S_IFDIR ? O_DIRECTORY : 0;
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | folderFlag | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 &&
        IsSameEntry(opened, named) && NameHoldsDescriptor(folder, name, fd))
        return fd;
    ::close(fd);
    return -1;
}

int LockedOwnEntry(const std::string& path, mode_t type)
{
    const int folder = OpenFolderOf(path);
    if (folder < 0)
        return -1;
    const int fd = LockedOwnEntryAt(folder, BaseNameOfPath(path), type);
    ::close(folder);
    return fd;
}

// Removes the file name in the folder when it is a regular file of ours
// that nobody holds locked.
void RemoveIfAbandoned(int folder, const std::string& name)
{
    const int fd = LockedOwnEntryAt(folder, name, S_IFREG);
    if (fd < 0)
        return;
    ::unlinkat(folder, name.c_str(), 0);
    ::close(fd);
}

// Locks a folder just made at path for as long as its object holds it:
// false when another editor's clean-up took it for a leftover first (it
// holds the lock, or the folder is gone). Where the file system has no
// locks the folder is held unlocked: no clean-up can lock it either, so
// none removes it.
bool TakeNewFolder(const std::string& path, int& lock)
{
    lock = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0)
        return false;
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(lock);
        lock = -1;
        return false;
    }
    struct stat opened {}, named {};
    if (::fstat(lock, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        return true;
    ::close(lock);
    lock = -1;
    return false;
}

// A folder (a link to one too: the user named it) that the user can make
// files in.
bool IsWritableFolder(const std::string& path)
{
    // The callers' own failures keep their causes.
    const int errorBefore = errno;
    struct stat info {};
    const bool writable = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                          ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    errno = errorBefore;
    return writable;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool IsHeldBySaveAt(int folder, const std::string& name)
{
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Removes the temporary files that saves cut short left in the folder (a
// descriptor) under the prefix: see RemoveStagedLeftovers.
void RemoveStagedLeftoversIn(int folder, const std::string& prefix)
{
    if (prefix == kStagedMark)
        return;
    const int errorBefore = errno;
    const size_t stagedSize = prefix.size() + kStagedLetters;
    std::vector<std::string> names, zipNames;
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // The zip library wrote an archive under the archive's name, a
            // dot and six characters, then renamed it over the archive: a
            // save of an older version may have left one.
            if (IsPrefixAndLetters(name, prefix, kStagedLetters))
                names.push_back(name);
            else if (name.size() > stagedSize && name[stagedSize] == '.' &&
                     IsPrefixAndLetters(name.substr(0, stagedSize), prefix, kStagedLetters) &&
                     IsPrefixAndLetters(name, name.substr(0, stagedSize + 1), kStagedLetters))
                zipNames.push_back(name);
        }
        ::closedir(dir);
    } else if (listed >= 0) {
        ::close(listed);
    }
    // The zip library's file belongs to the staged file it is named after:
    // it goes only when that one is no save's.
    for (const std::string& name : zipNames)
        if (!IsHeldBySaveAt(folder, name.substr(0, stagedSize)))
            RemoveIfAbandoned(folder, name);
    for (const std::string& name : names)
        RemoveIfAbandoned(folder, name);
    errno = errorBefore;
}

} // namespace

bool IsSameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string TemporaryFolderBase()
{
    const char* env = std::getenv("TMPDIR");
    std::string base = env ? env : "";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // The callers hand these paths on as 8-bit text: a path those cannot
    // carry back unchanged (bytes that are no UTF-8) is not used. Every
    // work file and folder is made and used by its path under this one:
    // a path another user could point elsewhere is not used.
    if (base.empty() || base[0] != '/' || AnsiToUtf8(Utf8ToAnsiPath(base)) != base || !IsWritableFolder(base) ||
        !IsSteadyPath(base))
        return "/tmp";
    return base;
}

CPrivateTempFolder::CPrivateTempFolder(const std::string& mark)
{
    const std::string pattern = PathInFolder(TemporaryFolderBase(), mark + "XXXXXX");
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // mkdtemp makes the folder with mode 0700.
        if (!::mkdtemp(buffer.data()))
            return;
        if (TakeNewFolder(buffer.data(), m_lock))
            m_path = buffer.data();
    }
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
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

void RemoveAbandonedPrivateFolders(const std::string& mark)
{
    const int errorBefore = errno;
    const std::string base = TemporaryFolderBase();
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(base.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (IsPrefixAndLetters(entry->d_name, mark, kStagedLetters))
                names.push_back(entry->d_name);
        }
        ::closedir(dir);
    }
    for (const std::string& name : names) {
        const std::string path = PathInFolder(base, name);
        // The lock taken here keeps a new folder of that name from being
        // taken over while this one goes.
        const int fd = LockedOwnEntry(path, S_IFDIR);
        if (fd >= 0) {
            RemoveTree(path);
            ::close(fd);
        }
    }
    errno = errorBefore;
}

std::string StagedNamePrefix(const std::string& documentUtf8)
{
    const std::string name = BaseNameOfPath(documentUtf8);
    return name.empty() ? std::string(kStagedMark) : "." + SaveNameStem(name) + kStagedMark;
}

bool IsStagedNameOf(const std::string& name, const std::string& documentUtf8)
{
    const std::string prefix = StagedNamePrefix(documentUtf8);
    return prefix != kStagedMark && IsPrefixAndLetters(name, prefix, kStagedLetters);
}

CHeldFolder::CHeldFolder(CHeldFolder&& other) noexcept
    : m_descriptor(other.m_descriptor), m_path(std::move(other.m_path))
{
    other.m_descriptor = -1;
}

CHeldFolder& CHeldFolder::operator=(CHeldFolder&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = other.m_descriptor;
        m_path = std::move(other.m_path);
        other.m_descriptor = -1;
    }
    return *this;
}

CHeldFolder::~CHeldFolder()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool CHeldFolder::IsStillNamed() const
{
    struct stat named {}, held {};
    return m_descriptor >= 0 && ::lstat(m_path.c_str(), &named) == 0 && ::fstat(m_descriptor, &held) == 0 &&
           IsSameEntry(named, held);
}

CStagedFile::CStagedFile(const std::string& targetUtf8, const std::string& documentUtf8)
    : m_target(targetUtf8), m_targetName(BaseNameOfPath(targetUtf8))
{
    if (targetUtf8.empty() || targetUtf8.back() == '/')
        return;
    const std::string& document = documentUtf8.empty() ? targetUtf8 : documentUtf8;
    if (document == targetUtf8)
        RemoveStagedLeftovers(targetUtf8);
    m_folder = OpenFolderOf(targetUtf8);
    if (m_folder >= 0)
        Stage(document);
}

CStagedFile::CStagedFile(const CHeldFolder& folder, const std::string& name, const std::string& documentUtf8)
    : m_target(PathInFolder(folder.PathUtf8(), name)), m_targetName(name)
{
    if (!folder.IsOpen() || name.empty() || name.find('/') != std::string::npos)
        return;
    m_folder = ::fcntl(folder.Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (m_folder < 0)
        return;
    const std::string& document = documentUtf8.empty() ? m_target : documentUtf8;
    if (document == m_target)
        RemoveStagedLeftoversIn(m_folder, StagedNamePrefix(document));
    Stage(document);
}

void CStagedFile::Stage(const std::string& document)
{
    m_file = CreateLockedStagedFile(m_folder, StagedNamePrefix(document), m_stagedName);
    if (m_file >= 0)
        m_stagedPath = PathInFolder(FolderOfPath(m_target), m_stagedName);
}

CStagedFile::~CStagedFile()
{
    Discard();
}

std::string CStagedFile::WritePathUtf8() const
{
    return m_file >= 0 ? DescriptorPath(m_file) : std::string();
}

bool CStagedFile::Write(const void* bytes, size_t size)
{
    if (m_file < 0) {
        errno = EBADF;
        return false;
    }
    const char* at = static_cast<const char*>(bytes);
    for (size_t done = 0; done < size;) {
        const ssize_t put = ::write(m_file, at + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += size_t(put);
    }
    return true;
}

bool CStagedFile::NameHoldsFile(const std::string& name) const
{
    return NameHoldsDescriptor(m_folder, name, m_file);
}

void CStagedFile::Close()
{
    if (m_file >= 0)
        ::close(m_file);
    if (m_folder >= 0)
        ::close(m_folder);
    m_file = m_folder = -1;
}

void CStagedFile::Discard()
{
    // A name swapped for another user's entry is theirs to remove.
    struct stat written {};
    if (!m_stagedName.empty() && m_file >= 0 && ::fstat(m_file, &written) == 0)
        UnlinkIfStillSame(m_folder, m_stagedName.c_str(), written);
    m_stagedName.clear();
    m_stagedPath.clear();
    Close();
}

bool MediumTakesNoPermissions(int error)
{
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

namespace {

PermissionCall g_permissionCall = ::fchmod;

// The file keeps the permissions it was made with (0600) where the medium
// cannot take others.
bool GivePermissions(int file, mode_t mode)
{
    return g_permissionCall(file, mode) == 0 || MediumTakesNoPermissions(errno);
}

} // namespace

PermissionCall ReplacePermissionCall(PermissionCall call)
{
    const PermissionCall before = g_permissionCall;
    g_permissionCall = call ? call : ::fchmod;
    return before;
}

bool CStagedFile::Commit(int permissions)
{
    if (m_file < 0)
        return false;
    struct stat existing {};
    const mode_t mode = permissions >= 0 ? mode_t(permissions)
                        : ::fstatat(m_folder, m_targetName.c_str(), &existing, 0) == 0 ? (existing.st_mode & 07777)
                                                                                        : (0666 & ~CurrentUmask());
    bool ok = GivePermissions(m_file, mode) && ::fsync(m_file) == 0;
    // The name is looked at just before the rename, and the target just
    // after: another's entry put under either is never taken for the file
    // written, and the save says so.
    if (ok && !NameHoldsFile(m_stagedName)) {
        errno = kNameTakenOver;
        ok = false;
    }
    if (ok && ::renameat(m_folder, m_stagedName.c_str(), m_folder, m_targetName.c_str()) != 0) {
        // Renamed away between the look and the rename.
        if (errno == ENOENT)
            errno = kNameTakenOver;
        ok = false;
    } else if (ok) {
        m_stagedName.clear();
    }
    if (ok && !NameHoldsFile(m_targetName)) {
        errno = kNameTakenOver;
        ok = false;
    }
    if (!ok) {
        const int cause = errno;
        Discard();
        errno = cause;
        return false;
    }
    m_stagedPath.clear();
    Close();
    return true;
}

bool IsHeldBySave(const std::string& pathUtf8)
{
    return IsHeldBySaveAt(AT_FDCWD, pathUtf8);
}

CHeldFileLock& CHeldFileLock::operator=(CHeldFileLock&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = other.m_descriptor;
        other.m_descriptor = -1;
    }
    return *this;
}

CHeldFileLock::~CHeldFileLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::string KeepUnderStagedName(const std::string& pathUtf8, const std::string& documentUtf8, CHeldFileLock& lock)
{
    const int folder = OpenFolderOf(pathUtf8);
    if (folder < 0)
        return {};
    const std::string name = BaseNameOfPath(pathUtf8);
    const std::string prefix = StagedNamePrefix(documentUtf8.empty() ? pathUtf8 : documentUtf8);
    // The file opened is the one given the second name (a link to the
    // descriptor, not to whatever the name holds by then). A second name
    // shares the file's lock: it is taken before the name appears (without
    // waiting for anyone else's lock on the file).
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        ::close(folder);
        return {};
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string kept = prefix + RandomLetters();
        if (::linkat(AT_FDCWD, DescriptorPath(fd).c_str(), folder, kept.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            ::close(folder);
            lock = CHeldFileLock(fd);
            return PathInFolder(FolderOfPath(pathUtf8), kept);
        }
        if (errno != EEXIST)
            break;
    }
    // A file system without links: a copy, written through its own
    // descriptor.
    std::string kept;
    const int copy = CreateLockedStagedFile(folder, prefix, kept);
    const bool copied = copy >= 0 && CopyFileInto(DescriptorPath(fd), copy);
    ::close(fd);
    if (copied) {
        ::close(folder);
        lock = CHeldFileLock(copy);
        return PathInFolder(FolderOfPath(pathUtf8), kept);
    }
    if (copy >= 0) {
        ::unlinkat(folder, kept.c_str(), 0);
        ::close(copy);
    }
    ::close(folder);
    throw std::runtime_error(copy < 0 ? "no name to keep a side file under" : "side file not kept");
}

void RemoveStagedLeftovers(const std::string& documentUtf8)
{
    const int folder = OpenFolderOf(documentUtf8);
    if (folder < 0)
        return;
    RemoveStagedLeftoversIn(folder, StagedNamePrefix(documentUtf8));
    ::close(folder);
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

namespace {

// Copies what the descriptor in holds into out, and closes in.
bool CopyOpenedInto(int in, int out)
{
    if (in < 0)
        return false;
    bool ok = true;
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
    const int cause = errno;
    ::close(in);
    errno = cause;
    return ok;
}

} // namespace

bool CopyFileInto(const std::string& from, int out)
{
    return CopyOpenedInto(OpenRegularFile(from), out);
}

bool CopyDocumentPartInto(const std::string& from, int out)
{
    return CopyOpenedInto(OpenDocumentPart(from), out);
}

bool CopyDocumentPartContents(const std::string& from, const std::string& to)
{
    // Opened first: nothing is made for a part that cannot be had.
    const int in = OpenDocumentPart(from);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }
    const bool ok = CopyOpenedInto(in, out);
    return ::close(out) == 0 && ok;
}

bool CopyFileReplacing(const std::string& fromUtf8, const std::string& toUtf8)
{
    CStagedFile staged(toUtf8);
    return staged.IsValid() && CopyFileInto(fromUtf8, staged.Descriptor()) && staged.Commit();
}

bool MoveFileReplacing(const std::string& fromUtf8, const std::string& toUtf8)
{
    if (::rename(fromUtf8.c_str(), toUtf8.c_str()) == 0)
        return true;
    if (errno != EXDEV || !CopyFileReplacing(fromUtf8, toUtf8))
        return false;
    ::unlink(fromUtf8.c_str());
    return true;
}

OwnEntryRefusal WhyNotOwnEntry(const struct stat& named, mode_t type)
{
    if (S_ISLNK(named.st_mode))
        return OwnEntryRefusal::Link;
    if ((named.st_mode & S_IFMT) != type)
        return OwnEntryRefusal::OtherType;
    return named.st_uid == ::geteuid() ? OwnEntryRefusal::None : OwnEntryRefusal::OthersEntry;
}

OwnFolder TakeOwnFolder(const std::string& pathUtf8, CHeldFolder& held)
{
    held = CHeldFolder();
    // mkdir makes nothing where a link stands, dangling or not.
    const bool made = ::mkdir(pathUtf8.c_str(), 0777) == 0;
    if (!made && errno != EEXIST)
        return OwnFolder::NotMade;
    // What is checked is what was opened: a name swapped between the
    // mkdir and the open is refused as what now stands there, and one
    // swapped after it is no longer followed.
    const int fd = ::open(pathUtf8.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        const int cause = errno;
        if (fd >= 0)
            ::close(fd);
        if (::lstat(pathUtf8.c_str(), &info) != 0) {
            // The folder just made gone from its name: someone renamed it
            // away (and may be about to put something in its place).
            errno = made && errno == ENOENT ? kNameTakenOver : cause;
            return OwnFolder::NotMade;
        }
    } else if (WhyNotOwnEntry(info, S_IFDIR) == OwnEntryRefusal::None) {
        held = CHeldFolder(fd, pathUtf8);
        return made ? OwnFolder::Made : OwnFolder::Found;
    } else {
        ::close(fd);
    }
    switch (WhyNotOwnEntry(info, S_IFDIR)) {
    case OwnEntryRefusal::Link: return OwnFolder::Link;
    case OwnEntryRefusal::OtherType: return OwnFolder::NotAFolder;
    default: return OwnFolder::OthersFolder;
    }
}

} // namespace vako
