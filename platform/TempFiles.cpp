#include "platform/TempFiles.h"

#include "platform/CodePage.h"
#include "platform/SlashPaths.h"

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

// Creates an empty file of mode 0600 under a new name prefix + six letters
// in folder and locks it; the descriptor holding the lock, -1 (errno set)
// when no file can be made. The file is made without a name and locked
// before it gets one, so no other save ever sees it unlocked; where the
// file system cannot make files without a name, the lock follows the name
// at once.
int CreateLockedStagedFile(const std::string& folder, const std::string& prefix, std::string& path)
{
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            path = PathInFolder(folder, prefix + RandomLetters());
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return fd;
            if (errno != EEXIST)
                break;
        }
        ::close(fd);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = PathInFolder(folder, prefix + RandomLetters());
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                break;
            continue;
        }
        // Between the name and the lock another save may have taken the
        // file for a leftover and removed it: then another name.
        struct stat locked {}, named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
            locked.st_ino == named.st_ino && locked.st_dev == named.st_dev)
            return fd;
        ::close(fd);
    }
    path.clear();
    return -1;
}

// Opens the entry at path when it is one of ours of the type asked
// (S_IFREG, S_IFDIR; never through a link) and locks it without waiting;
// the descriptor holding the lock, -1 when it is not ours, is gone, is no
// longer what path names or someone holds it locked.
int LockedOwnEntry(const std::string& path, mode_t type)
{
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || WhyNotOwnEntry(named, type) != OwnEntryRefusal::None)
        return -1;
    const int folder = type == S_IFDIR ? O_DIRECTORY : 0;
    const int fd = ::open(path.c_str(), O_RDONLY | folder | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {}, still {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino && ::lstat(path.c_str(), &still) == 0 &&
        still.st_dev == named.st_dev && still.st_ino == named.st_ino)
        return fd;
    ::close(fd);
    return -1;
}

// Removes the file at path when it is a regular file of ours that nobody
// holds locked.
void RemoveIfAbandoned(const std::string& path)
{
    const int fd = LockedOwnEntry(path, S_IFREG);
    if (fd < 0)
        return;
    ::unlink(path.c_str());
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

// A folder where nobody else may move or replace what the program makes
// there: the user's own or the system's, and written by nobody else or
// sticky (where only an entry's owner renames it). In a folder another
// user owns, that user may rename the program's files and folders at any
// moment and put links in their place.
bool OwnerAloneMovesEntries(const std::string& folder)
{
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && (info.st_uid == ::geteuid() || info.st_uid == 0) &&
           ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0);
}

// The folder and every folder above it, its links resolved: another user
// who may move a folder above could move the whole folder away the same
// way.
bool KeepsEntriesToTheirOwners(const std::string& path)
{
    const int errorBefore = errno;
    char* real = ::realpath(path.c_str(), nullptr);
    bool kept = real != nullptr;
    for (std::string folder = real ? real : ""; kept && folder != "/";
         folder = folder.substr(0, std::max<size_t>(1, folder.rfind('/'))))
        kept = OwnerAloneMovesEntries(folder);
    std::free(real);
    errno = errorBefore;
    return kept;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

std::string TemporaryFolderBase()
{
    const char* env = std::getenv("TMPDIR");
    std::string base = env ? env : "";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // The callers hand these paths on as 8-bit text: a path those cannot
    // carry back unchanged (bytes that are no UTF-8) is not used.
    if (base.empty() || base[0] != '/' || AnsiToUtf8(Utf8ToAnsiPath(base)) != base || !IsWritableFolder(base) ||
        !KeepsEntriesToTheirOwners(base))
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

CStagedFile::CStagedFile(const std::string& targetUtf8, const std::string& documentUtf8) : m_target(targetUtf8)
{
    if (targetUtf8.empty() || targetUtf8.back() == '/')
        return;
    const std::string& document = documentUtf8.empty() ? targetUtf8 : documentUtf8;
    if (document == targetUtf8)
        RemoveStagedLeftovers(targetUtf8);
    m_lock = CreateLockedStagedFile(FolderOfPath(targetUtf8), StagedNamePrefix(document), m_tempPath);
}

CStagedFile::~CStagedFile()
{
    Discard();
}

void CStagedFile::Unlock()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

void CStagedFile::Discard()
{
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    Unlock();
}

bool CStagedFile::Commit(int permissions)
{
    if (m_tempPath.empty())
        return false;
    struct stat existing {};
    const mode_t mode = permissions >= 0                             ? mode_t(permissions)
                        : ::stat(m_target.c_str(), &existing) == 0 ? (existing.st_mode & 07777)
                                                                    : (0666 & ~CurrentUmask());
    const int fd = ::open(m_tempPath.c_str(), O_RDONLY | O_CLOEXEC);
    // A writer that put a file of its own under the temporary name (a zip
    // library does) left that file without the lock: it takes it now.
    if (fd >= 0)
        ::flock(fd, LOCK_EX | LOCK_NB);
    bool ok = fd >= 0 && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = ok && ::rename(m_tempPath.c_str(), m_target.c_str()) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!ok) {
        const int cause = errno;
        Discard();
        errno = cause;
        return false;
    }
    m_tempPath.clear();
    Unlock();
    return true;
}

bool IsHeldBySave(const std::string& pathUtf8)
{
    const int fd = ::open(pathUtf8.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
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
    struct stat info {};
    if (::lstat(pathUtf8.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    const std::string folder = FolderOfPath(pathUtf8);
    const std::string prefix = StagedNamePrefix(documentUtf8.empty() ? pathUtf8 : documentUtf8);
    // A second name shares the file's lock: it is taken before the name
    // appears (without waiting for anyone else's lock on the file).
    const int fd = ::open(pathUtf8.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX | LOCK_NB);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string kept = PathInFolder(folder, prefix + RandomLetters());
            if (::link(pathUtf8.c_str(), kept.c_str()) == 0) {
                lock = CHeldFileLock(fd);
                return kept;
            }
            if (errno != EEXIST)
                break;
        }
        ::close(fd);
    }
    // A file system without links: a copy.
    std::string kept;
    const int copy = CreateLockedStagedFile(folder, prefix, kept);
    if (copy < 0)
        throw std::runtime_error("no name to keep a side file under");
    if (CopyFileContents(pathUtf8, kept)) {
        lock = CHeldFileLock(copy);
        return kept;
    }
    ::unlink(kept.c_str());
    ::close(copy);
    throw std::runtime_error("side file not kept");
}

void RemoveStagedLeftovers(const std::string& documentUtf8)
{
    const std::string prefix = StagedNamePrefix(documentUtf8);
    if (prefix == kStagedMark)
        return;
    const int errorBefore = errno;
    const std::string folder = FolderOfPath(documentUtf8);
    const size_t stagedSize = prefix.size() + kStagedLetters;
    std::vector<std::string> names, zipNames;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // The zip library writes an archive under the archive's name,
            // a dot and six characters, then renames it over the archive.
            if (IsPrefixAndLetters(name, prefix, kStagedLetters))
                names.push_back(name);
            else if (name.size() > stagedSize && name[stagedSize] == '.' &&
                     IsPrefixAndLetters(name.substr(0, stagedSize), prefix, kStagedLetters) &&
                     IsPrefixAndLetters(name, name.substr(0, stagedSize + 1), kStagedLetters))
                zipNames.push_back(name);
        }
        ::closedir(dir);
    }
    // The zip library's file belongs to the staged file it is named after:
    // it goes only when that one is no save's.
    for (const std::string& name : zipNames)
        if (!IsHeldBySave(PathInFolder(folder, name.substr(0, stagedSize))))
            RemoveIfAbandoned(PathInFolder(folder, name));
    for (const std::string& name : names)
        RemoveIfAbandoned(PathInFolder(folder, name));
    errno = errorBefore;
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

bool CopyFileReplacing(const std::string& fromUtf8, const std::string& toUtf8)
{
    CStagedFile staged(toUtf8);
    return staged.IsValid() && CopyFileContents(fromUtf8, staged.TempPathUtf8()) && staged.Commit();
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

OwnFolder TakeOwnFolder(const std::string& pathUtf8)
{
    // mkdir makes nothing where a link stands, dangling or not.
    if (::mkdir(pathUtf8.c_str(), 0777) == 0)
        return OwnFolder::Made;
    if (errno != EEXIST)
        return OwnFolder::NotMade;
    struct stat named {};
    if (::lstat(pathUtf8.c_str(), &named) != 0)
        return OwnFolder::NotMade;
    switch (WhyNotOwnEntry(named, S_IFDIR)) {
    case OwnEntryRefusal::None: return OwnFolder::Found;
    case OwnEntryRefusal::Link: return OwnFolder::Link;
    case OwnEntryRefusal::OtherType: return OwnFolder::NotAFolder;
    default: return OwnFolder::OthersFolder;
    }
}

} // namespace vako
