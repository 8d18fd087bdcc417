#include "patch/ReplacementSet.h"

#include "patch/PatchError.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr char kUniqueLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kUniqueLength = 6;
constexpr char kStagedSuffix[] = ".new-";
constexpr char kKeptSuffix[] = ".old-";

// A name beside path that nothing has yet: path + suffix + six random
// letters, tried until make (an exclusive create or link) does not find it
// taken. Returns the name, or empty with errno set.
template <typename Make>
std::string MakeUniqueBeside(const std::string& path, const char* suffix, Make make)
{
    static std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = path + suffix;
        for (size_t i = 0; i < kUniqueLength; ++i)
            name += kUniqueLetters[random() % (sizeof kUniqueLetters - 1)];
        if (make(name))
            return name;
        if (errno != EEXIST)
            return std::string();
    }
    errno = EEXIST;
    return std::string();
}

// Whether name is one MakeUniqueBeside could have made for path.
bool IsUniqueBeside(const std::string& name, const std::string& path, const char* suffix)
{
    const std::string start = path + suffix;
    return name.size() == start.size() + kUniqueLength && name.starts_with(start) &&
           name.find_first_not_of(kUniqueLetters, start.size()) == std::string::npos;
}

bool WriteWhole(int fd, const void* data, std::size_t size, FileCalls calls)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = calls.write(fd, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The old file's extended attributes (ACL entries, file capabilities and
// the like) on the new file. What the file system does not support, or
// what a user other than root may not set, is passed over.
bool CopyAttributes(const std::string& from, int to)
{
    ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
    if (size <= 0)
        return size == 0 || errno == ENOTSUP;
    std::string names(static_cast<size_t>(size), '\0');
    size = ::llistxattr(from.c_str(), names.data(), names.size());
    if (size < 0)
        return false;
    names.resize(static_cast<size_t>(size));
    for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        ssize_t length = ::lgetxattr(from.c_str(), name, nullptr, 0);
        std::string value(length > 0 ? static_cast<size_t>(length) : 0, '\0');
        if (length < 0 || ::lgetxattr(from.c_str(), name, value.data(), value.size()) != length)
            return false;
        if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0 &&
            !(errno == ENOTSUP || (errno == EPERM && ::geteuid() != 0)))
            return false;
    }
    return true;
}

// The old file's owner (when run as root: another user cannot give files
// away), permissions and attributes, in this order since a change of owner
// clears the set-user-ID bits and file capabilities.
bool GiveOldFileTraits(int fd, const std::string& target, const struct stat& old)
{
    if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0 && CopyAttributes(target, fd);
}

bool Matches(const std::string& name, FileIdentity identity)
{
    std::optional<FileIdentity> found = IdentityAt(name);
    return identity.Known() && found && *found == identity;
}

// A name recorded before its file was made names the run's own file only
// while that is still as made: empty, this user's, with no other name.
bool IsUnwrittenOwnFile(const std::string& name)
{
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0 &&
           info.st_nlink == 1 && info.st_uid == ::geteuid();
}

std::string RemoveIfOwn(const std::string& name, FileIdentity identity, FileCalls calls)
{
    bool own = identity.Known() ? Matches(name, identity) : IsUnwrittenOwnFile(name);
    if (!own || calls.unlink(name.c_str()) == 0)
        return {};
    return SystemReason("cannot remove " + name, errno);
}

// Refuses a journal that names anything but the targets given and the
// staged and kept names of each beside it: it was not written by a run on
// this installation, and following it could rename or remove any file.
void CheckConfined(const std::string& journalPath, const JournalState& state,
                   const std::vector<std::string>& targets)
{
    for (const JournalEntry& entry : state.entries) {
        bool known = std::find(targets.begin(), targets.end(), entry.target) != targets.end();
        if (known && IsUniqueBeside(entry.name, entry.target, entry.staged ? kStagedSuffix : kKeptSuffix))
            continue;
        throw PatchFailure{kPatchOtherFailure,
                           "the journal " + journalPath + " names " + entry.name + " for " + entry.target +
                               ", not one of the installed files nor a staged or kept copy of one beside it:" +
                               " it is not followed, nothing was changed"};
    }
}

// Why what stands under a journal's name is not a file the run made ("is a
// symbolic link", ...), or empty when it may be one: a regular file, not a
// link to one, with no other name (a kept name may also still be a second
// name of its target, as it is until the new file is put in place), owned
// by this user or by the target's owner (a run as root gives the new file
// the old one's owner). Checked on the file opened without following a
// link; a missing name is no fault.
std::string NotOwnFile(const JournalEntry& entry)
{
    int fd = ::open(entry.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::string() : "cannot be opened (" + std::string(std::strerror(errno)) + ")";
    struct stat file {}, target {};
    bool read = ::fstat(fd, &file) == 0;
    int error = errno;
    ::close(fd);
    if (!read)
        return "cannot be opened (" + std::string(std::strerror(error)) + ")";
    if (S_ISLNK(file.st_mode))
        return "is a symbolic link";
    if (!S_ISREG(file.st_mode))
        return "is not a regular file";
    bool targetRead = ::lstat(entry.target.c_str(), &target) == 0;
    bool secondNameOfTarget = !entry.staged && targetRead && file.st_nlink == 2 && file.st_dev == target.st_dev &&
                              file.st_ino == target.st_ino;
    if (file.st_nlink != 1 && !secondNameOfTarget)
        return "has " + std::to_string(file.st_nlink) + " names";
    if (file.st_uid != ::geteuid() && !(targetRead && file.st_uid == target.st_uid))
        return "belongs to user " + std::to_string(file.st_uid);
    return {};
}

// Refuses a journal whose staged or kept names stand for anything but
// files the run could have made: renaming a link or a second name of a
// file elsewhere over a target would put that file in the installation,
// and a later run would write through it.
void CheckOwnFiles(const std::string& journalPath, const JournalState& state)
{
    for (const JournalEntry& entry : state.entries) {
        std::string fault = NotOwnFile(entry);
        if (fault.empty())
            continue;
        throw PatchFailure{kPatchOtherFailure, "the journal " + journalPath + " names " + entry.name + " for " +
                                                   entry.target + ", which " + fault +
                                                   ": it is not followed, nothing was changed"};
    }
}

void AddProblem(std::string& problems, const std::string& problem)
{
    if (problem.empty())
        return;
    problems += problems.empty() ? problem : "; " + problem;
}

// Puts the new file of target in place unless it is there already.
std::string Finish(const std::string& target, const std::vector<JournalEntry>& entries, FileCalls calls)
{
    std::optional<FileIdentity> current = IdentityAt(target);
    for (const JournalEntry& entry : entries) {
        if (entry.staged && entry.target == target && current == entry.identity)
            return {};
    }
    for (const JournalEntry& entry : entries) {
        if (!entry.staged || entry.target != target || !Matches(entry.name, entry.identity))
            continue;
        if (calls.rename(entry.name.c_str(), target.c_str()) == 0)
            return {};
        return SystemReason("cannot put the new " + target + " in place", errno);
    }
    return "neither the new " + target + " nor its staged copy is there";
}

// Puts the old file of target back unless it is there still.
std::string Undo(const std::string& target, const std::vector<JournalEntry>& entries, FileCalls calls)
{
    std::optional<FileIdentity> current = IdentityAt(target);
    for (const JournalEntry& entry : entries) {
        if (entry.staged || entry.target != target || !Matches(entry.name, entry.identity) ||
            current == entry.identity)
            continue;
        if (calls.rename(entry.name.c_str(), target.c_str()) != 0)
            return SystemReason("cannot put back the old " + target + ", kept as " + entry.name, errno);
    }
    return {};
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

CReplacementSet::CReplacementSet(std::string journalPath, FileCalls calls)
    : m_calls(calls), m_journal(std::move(journalPath), calls)
{
}

CReplacementSet::~CReplacementSet()
{
    std::string ignored;
    Abandon(ignored);
}

int CReplacementSet::OpenNewFile(const std::string& target, std::string& name)
{
    name.clear();
    int fd = m_calls.open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 && ::access("/proc/self/fd", X_OK) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    // Recorded before it is made: a run stopped right after leaves a name
    // the next one knows to remove.
    name = MakeUniqueBeside(target, kStagedSuffix, [&](const std::string& candidate) {
        m_journal.RecordStaged(target, candidate, FileIdentity{});
        fd = m_calls.open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return fd >= 0;
    });
    return name.empty() ? -1 : fd;
}

std::string CReplacementSet::Stage(const std::string& target, const void* data, std::size_t size, std::time_t stamp)
{
    struct stat old {};
    if (::lstat(target.c_str(), &old) != 0)
        throw PatchFailure{kPatchCreateFailed, SystemReason(target, errno)};
    if (!S_ISREG(old.st_mode))
        throw PatchFailure{kPatchCreateFailed, target + " is not a regular file"};
    if (!m_journal.IsOpen())
        m_journal.Begin();
    std::string named;
    int fd = OpenNewFile(target, named);
    struct stat made {};
    if (fd < 0 || ::fstat(fd, &made) != 0) {
        int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw PatchFailure{kPatchCreateFailed, SystemReason("cannot create a file beside " + target, error)};
    }
    const FileIdentity identity{made.st_dev, made.st_ino};
    if (!named.empty()) {
        // No file without a name here: it is recorded again with its
        // identity, before anything is written to it.
        m_items.push_back(Item{target, named, {}, identity, {}, stamp});
        try {
            m_journal.RecordStaged(target, named, identity);
        } catch (const PatchFailure&) {
            ::close(fd);
            throw;
        }
    }
    bool ok = WriteWhole(fd, data, size, m_calls) && GiveOldFileTraits(fd, target, old) && m_calls.fsync(fd) == 0;
    int error = errno;
    if (ok && named.empty()) {
        try {
            named = NameBeside(target, fd, identity);
        } catch (const PatchFailure&) {
            ::close(fd);
            throw;
        }
        if (named.empty()) {
            error = errno;
            ::close(fd);
            throw PatchFailure{kPatchCreateFailed, SystemReason("cannot create a file beside " + target, error)};
        }
        m_items.push_back(Item{target, named, {}, identity, {}, stamp});
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        throw PatchFailure{kPatchWriteFailed, SystemReason(named.empty() ? "a new file beside " + target : named, error)};
    return named;
}

std::string CReplacementSet::NameBeside(const std::string& target, int fd, FileIdentity identity)
{
    const std::string unnamed = "/proc/self/fd/" + std::to_string(fd);
    return MakeUniqueBeside(target, kStagedSuffix, [&](const std::string& candidate) {
        m_journal.RecordStaged(target, candidate, identity);
        return m_calls.link(unnamed.c_str(), candidate.c_str()) == 0;
    });
}

void CReplacementSet::KeepOldFiles()
{
    for (Item& item : m_items) {
        std::optional<FileIdentity> old = IdentityAt(item.target);
        if (!old)
            throw PatchFailure{kPatchCreateFailed, SystemReason("cannot keep the old " + item.target, errno)};
        item.keptIdentity = *old;
        item.kept = MakeUniqueBeside(item.target, kKeptSuffix, [&](const std::string& name) {
            m_journal.RecordKept(item.target, name, *old);
            return m_calls.link(item.target.c_str(), name.c_str()) == 0;
        });
        if (item.kept.empty())
            throw PatchFailure{kPatchCreateFailed, SystemReason("cannot keep the old " + item.target, errno)};
    }
}

void CReplacementSet::StampStagedFiles()
{
    for (const Item& item : m_items) {
        const timespec times[2] = {{item.stamp, 0}, {item.stamp, 0}};
        // Whatever else may have been put in its place is not waited on.
        int fd = vako::OpenRegularFile(item.staged, false);
        bool ok = fd >= 0 && ::futimens(fd, times) == 0 && m_calls.fsync(fd) == 0;
        int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            throw PatchFailure{kPatchWriteFailed, SystemReason(item.staged, error)};
    }
}

void CReplacementSet::SyncFolders()
{
    std::set<std::string> folders{FolderOf(m_journal.Path())};
    for (const Item& item : m_items)
        folders.insert(FolderOf(item.target));
    for (const std::string& folder : folders) {
        std::string failure = SyncFolder(folder, m_calls);
        if (!failure.empty())
            throw PatchFailure{kPatchWriteFailed, failure};
    }
}

void CReplacementSet::CommitAll()
{
    StampStagedFiles();
    KeepOldFiles();
    // The staged and kept files are on the disk before the commit is.
    SyncFolders();
    try {
        m_journal.RecordCommit();
    } catch (PatchFailure& failure) {
        RetractCommit(failure.reason);
        throw;
    }
    m_committed = true;
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (m_calls.rename(item.staged.c_str(), item.target.c_str()) != 0) {
            std::string reason = SystemReason("cannot put the new " + item.target + " in place", errno);
            RollBack(i, reason);
            throw PatchFailure{kPatchCreateFailed, reason};
        }
        item.staged.clear();
    }
    SyncFolders();
    RemoveOldFiles();
}

void CReplacementSet::RemoveOldFiles()
{
    std::string problems;
    for (Item& item : m_items) {
        AddProblem(problems, RemoveIfOwn(item.kept, item.keptIdentity, m_calls));
        item.kept.clear();
    }
    if (!problems.empty()) {
        m_done = true;
        throw PatchFailure{kPatchOtherFailure, "the new files are in place, but " + problems +
                                                   "; the next run of the updater removes what is left"};
    }
    SyncFolders();
    m_done = true;
    m_journal.Finish();
}

void CReplacementSet::RetractCommit(std::string& reason)
{
    // The commit may be on the disk though its flush failed, and a later
    // run would then finish it: its undoing is recorded before any staged
    // file goes.
    try {
        m_journal.RecordUndo();
    } catch (const PatchFailure& failure) {
        // Neither is sure: everything stays for the next run, which finishes
        // or undoes the run by what the journal says.
        AddProblem(reason, failure.reason);
        m_committed = true;
    }
}

void CReplacementSet::RollBack(size_t committed, std::string& reason)
{
    try {
        m_journal.RecordUndo();
    } catch (const PatchFailure& failure) {
        // Unrecorded, putting the old files back could not be told from a
        // stop halfway through putting the new ones in: the next run
        // finishes the replacement the journal records instead.
        AddProblem(reason, failure.reason);
        return;
    }
    m_committed = false;
    for (size_t i = 0; i < committed; ++i) {
        Item& item = m_items[i];
        if (m_calls.rename(item.kept.c_str(), item.target.c_str()) == 0) {
            item.kept.clear();
            continue;
        }
        // The old file stays under its second name, and the journal with
        // it, for the next run or the user to put back.
        AddProblem(reason, SystemReason("cannot put back the old " + item.target + ", kept as " + item.kept, errno));
        item.kept.clear();
        m_keepJournal = true;
    }
}

std::string CReplacementSet::RemoveLeftovers()
{
    std::string problems;
    for (Item& item : m_items) {
        if (!item.staged.empty())
            AddProblem(problems, RemoveIfOwn(item.staged, item.stagedIdentity, m_calls));
        // A second link of a file that is still in place.
        if (!item.kept.empty())
            AddProblem(problems, RemoveIfOwn(item.kept, item.keptIdentity, m_calls));
    }
    m_items.clear();
    return problems;
}

void CReplacementSet::Abandon(std::string& reason)
{
    if (m_done)
        return;
    m_done = true;
    if (m_committed) {
        AddProblem(reason, "the next run of the updater finishes or undoes the replacement recorded in " +
                               m_journal.Path());
        return;
    }
    std::string problems = RemoveLeftovers();
    if (problems.empty() && !m_keepJournal) {
        try {
            SyncFolders();
            m_journal.Finish();
        } catch (const PatchFailure& failure) {
            problems = failure.reason;
        }
    }
    if (!problems.empty() || m_keepJournal)
        AddProblem(reason, problems + (problems.empty() ? "" : "; ") + "the next run of the updater undoes what " +
                               m_journal.Path() + " records");
}

void CReplacementSet::RecoverEarlierRun(const std::string& journalPath, const std::vector<std::string>& runTargets,
                                        FileCalls calls)
{
    std::optional<JournalState> state = CRunJournal::Read(journalPath);
    if (!state)
        return;
    CheckConfined(journalPath, *state, runTargets);
    CheckOwnFiles(journalPath, *state);
    std::set<std::string> targets, folders{FolderOf(journalPath)};
    for (const JournalEntry& entry : state->entries) {
        targets.insert(entry.target);
        folders.insert(FolderOf(entry.target));
    }
    const bool finish = state->committed && !state->undoing;
    std::string problems;
    for (const std::string& target : targets) {
        std::string problem = finish ? Finish(target, state->entries, calls) : Undo(target, state->entries, calls);
        AddProblem(problems, problem);
        if (!problem.empty())
            continue;
        // Now the target is wholly old or wholly new: the other names of the
        // run are spare links or copies.
        for (const JournalEntry& entry : state->entries) {
            if (entry.target == target)
                AddProblem(problems, RemoveIfOwn(entry.name, entry.identity, calls));
        }
    }
    if (!problems.empty())
        throw PatchFailure{kPatchOtherFailure, "cannot finish the run that " + journalPath + " records: " + problems};
    for (const std::string& folder : folders) {
        std::string failure = SyncFolder(folder, calls);
        if (!failure.empty())
            throw PatchFailure{kPatchWriteFailed, failure};
    }
    CRunJournal::Remove(journalPath, calls);
}
