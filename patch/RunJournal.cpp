#include "patch/RunJournal.h"

#include "patch/PatchError.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kHeader[] = "ostrel journal 1";
// A journal names a few files; anything larger is not one.
constexpr size_t kLargestJournal = 1 << 20;

// Paths in a record: tabs, line breaks and backslashes escaped, so that
// every record is one line of tab-separated fields.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return out;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

std::string FileRecord(const char* kind, const std::string& target, const std::string& name, FileIdentity identity)
{
    return std::string(kind) + "\t" + std::to_string(identity.device) + "\t" + std::to_string(identity.inode) +
           "\t" + Escape(target) + "\t" + Escape(name);
}

// A record of the journal's text; false for one that is not (a record cut
// short by a stop while it was written is never acted on).
bool ParseRecord(const std::string& line, JournalState& state)
{
    if (line == "commit") {
        state.committed = true;
        return true;
    }
    if (line == "undo") {
        state.undoing = true;
        return true;
    }
    std::vector<std::string> fields = Fields(line);
    if (fields.size() != 5 || (fields[0] != "stage" && fields[0] != "keep"))
        return false;
    JournalEntry entry{fields[0] == "stage", Unescape(fields[3]), Unescape(fields[4]), {}};
    entry.identity.device = static_cast<dev_t>(std::strtoull(fields[1].c_str(), nullptr, 10));
    entry.identity.inode = static_cast<ino_t>(std::strtoull(fields[2].c_str(), nullptr, 10));
    state.entries.push_back(std::move(entry));
    return true;
}

std::string Unreadable(const std::string& path, int error)
{
    if (error == EINVAL || error == ELOOP)
        return "the journal " + path + " is not a regular file: it is not followed, nothing was changed";
    return SystemReason("cannot read the journal " + path, error);
}

// The text of the journal at path, read through one open descriptor whose
// file is checked first; nothing when there is none.
std::optional<std::string> ReadTrusted(const std::string& path)
{
    int fd = vako::OpenRegularFile(path, false);
    if (fd < 0) {
        // No journal can stand under a name too long to make.
        if (errno == ENOENT || errno == ENAMETOOLONG)
            return std::nullopt;
        throw PatchFailure{kPatchOtherFailure, Unreadable(path, errno)};
    }
    struct stat journal {}, folder {};
    bool read = ::fstat(fd, &journal) == 0 && ::stat(FolderOf(path).c_str(), &folder) == 0;
    std::string text;
    char buffer[8192];
    ssize_t got = 0;
    while (read && (got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kLargestJournal)
        text.append(buffer, static_cast<size_t>(got));
    int error = !read || got < 0 ? errno : EFBIG;
    read = read && got == 0 && text.size() <= kLargestJournal;
    ::close(fd);
    if (!read)
        throw PatchFailure{kPatchOtherFailure, Unreadable(path, error)};
    // Root's own journal is sure; another user's only when that user could
    // change the folder's files anyway.
    if (::geteuid() == 0 && journal.st_uid != 0 && journal.st_uid != folder.st_uid)
        throw PatchFailure{kPatchOtherFailure,
                           "the journal " + path + " belongs to user " + std::to_string(journal.st_uid) +
                               ", neither root nor the owner of its folder (user " + std::to_string(folder.st_uid) +
                               "): it is not followed, nothing was changed"};
    return text;
}

} // namespace

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SyncFolder(const std::string& folder, FileCalls calls)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return SystemReason("cannot open the folder " + folder + " to flush it", errno);
    int failed = calls.fsync(fd);
    int error = errno;
    ::close(fd);
    return failed == 0 ? std::string() : SystemReason("cannot flush the folder " + folder, error);
}

std::optional<FileIdentity> IdentityAt(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

CRunJournal::CRunJournal(std::string path, FileCalls calls) : m_path(std::move(path)), m_calls(calls) {}

CRunJournal::~CRunJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void CRunJournal::Begin()
{
    m_fd = m_calls.open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_fd < 0)
        throw PatchFailure{kPatchCreateFailed, SystemReason("cannot make the journal " + m_path, errno)};
    Append(kHeader);
    std::string failure = SyncFolder(FolderOf(m_path), m_calls);
    if (!failure.empty())
        throw PatchFailure{kPatchWriteFailed, failure};
}

void CRunJournal::Append(const std::string& line)
{
    // What a failed write left of its record goes first: glued to the next
    // record it would make a line no run can read.
    if (m_cut) {
        if (::ftruncate(m_fd, m_length) != 0 || ::lseek(m_fd, m_length, SEEK_SET) != m_length)
            throw PatchFailure{kPatchWriteFailed, SystemReason("cannot write the journal " + m_path, errno)};
        m_cut = false;
    }
    const std::string record = line + "\n";
    ssize_t written = m_calls.write(m_fd, record.data(), record.size());
    int error = written < 0 ? errno : ENOSPC;
    if (written == static_cast<ssize_t>(record.size())) {
        // Whole in the file even when the flush fails: it may be on the
        // disk, and later records follow it.
        m_length += written;
        if (m_calls.fsync(m_fd) == 0)
            return;
        error = errno;
    } else {
        m_cut = written != 0;
    }
    throw PatchFailure{kPatchWriteFailed, SystemReason("cannot write the journal " + m_path, error)};
}

void CRunJournal::RecordStaged(const std::string& target, const std::string& name, FileIdentity identity)
{
    Append(FileRecord("stage", target, name, identity));
}

void CRunJournal::RecordKept(const std::string& target, const std::string& name, FileIdentity identity)
{
    Append(FileRecord("keep", target, name, identity));
}

void CRunJournal::RecordCommit()
{
    Append("commit");
}

void CRunJournal::RecordUndo()
{
    Append("undo");
}

void CRunJournal::Finish()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    Remove(m_path, m_calls);
}

void CRunJournal::Remove(const std::string& path, FileCalls calls)
{
    if (calls.unlink(path.c_str()) != 0 && errno != ENOENT)
        throw PatchFailure{kPatchOtherFailure, SystemReason("cannot remove the journal " + path, errno)};
    std::string failure = SyncFolder(FolderOf(path), calls);
    if (!failure.empty())
        throw PatchFailure{kPatchWriteFailed, failure};
}

std::optional<JournalState> CRunJournal::Read(const std::string& path)
{
    std::optional<std::string> text = ReadTrusted(path);
    if (!text)
        return std::nullopt;
    JournalState state;
    std::istringstream in(*text);
    std::string line;
    bool first = true;
    // Only whole lines count: the last one may have been cut short.
    while (std::getline(in, line) && !in.eof()) {
        if (first) {
            if (line != kHeader)
                throw PatchFailure{kPatchOtherFailure, "the journal " + path + " is not one of this updater"};
            first = false;
            continue;
        }
        if (!ParseRecord(line, state))
            throw PatchFailure{kPatchOtherFailure, "the journal " + path + " has an unknown record: " + line};
    }
    return state;
}
