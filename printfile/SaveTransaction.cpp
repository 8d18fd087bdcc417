#include "printfile/SaveTransaction.h"

#include "platform/CodePage.h"
#include "platform/PathParts.h"
#include "platform/SlashPaths.h"
#include "printfile/SaveFailure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr char kJournalMark[] = "vako-save 1";
const char* const kJournalInTheWay = "この回復用ファイルがあるため、ここには保存できません。別のフォルダーに保存してください。";

// A side file being replaced: its target, the new file's temporary name
// and identity, and where the file it replaces is kept (empty when there
// was none).
struct Side {
    std::string target;
    std::string temporary;
    std::string kept;
    std::string identity;
};

// Beside the print file, named as its saves' temporary files are but for
// their letters: ".<name>.vako-save", shortened as they are.
std::string JournalPath(const std::string& printFile)
{
    return vako::PathInFolder(vako::FolderOfPath(printFile), vako::StagedNamePrefix(printFile) + "save");
}

std::string IdentityText(const struct stat& info)
{
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

// The device and inode of a file, as text; empty when it is not there.
std::string IdentityOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? IdentityText(info) : std::string();
}

// The identity of the file a staged file wrote, whatever its name holds by
// now.
std::string IdentityOf(const vako::CStagedFile& file)
{
    struct stat info {};
    return ::fstat(file.Descriptor(), &info) == 0 ? IdentityText(info) : std::string();
}

std::string JournalText(const std::string& printFile, const std::string& printTemporary,
                        const std::string& printIdentity, const std::vector<Side>& sides)
{
    std::string text;
    auto field = [&text](const std::string& value) {
        text += value;
        text += '\0';
    };
    field(kJournalMark);
    field(printFile);
    field(printTemporary);
    field(printIdentity);
    for (const Side& side : sides) {
        field(side.target);
        field(side.temporary);
        field(side.kept);
        field(side.identity);
    }
    return text;
}

bool WriteJournal(const std::string& path, const std::string& text, const std::string& printFile)
{
    vako::CStagedFile journal(path, printFile);
    // Only its owner may write it: a journal others could write is never
    // acted on.
    return journal.IsValid() && journal.Write(text) && journal.Commit(0600);
}

// True when path names a regular file of ours (not through a link).
bool IsOwnRegularFile(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

void RemoveOwnFile(const std::string& path)
{
    if (IsOwnRegularFile(path))
        ::unlink(path.c_str());
}

// Puts a kept file back over its target; without a kept file, removes the
// target when it is the new file.
void PutBack(const Side& side)
{
    if (!side.kept.empty()) {
        if (IsOwnRegularFile(side.kept))
            std::rename(side.kept.c_str(), side.target.c_str());
    } else if (!side.identity.empty() && IdentityOf(side.target) == side.identity) {
        ::unlink(side.target.c_str());
    }
}

// The longest journal read: far above what a save of thousands of pictures
// writes.
constexpr off_t kLongestJournal = 16 << 20;

enum class JournalState { Absent, Read, Refused };

constexpr char kUnreadable[] = "読み取れません";

// Why a journal of that status is none this user's save wrote (code page
// 932); null when it may be one.
const char* WhyNotOurs(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return "リンクです";
    if (!S_ISREG(info.st_mode))
        return "通常のファイルではありません";
    if (info.st_uid != ::geteuid())
        return "ほかのユーザーのファイルです";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "ほかのユーザーも書き換えられるファイルです";
    if (info.st_size > kLongestJournal)
        return "大きすぎます";
    return nullptr;
}

// Reads at most size bytes of the file.
std::string ReadUpTo(int fd, size_t size)
{
    std::string text(size, '\0');
    size_t got = 0;
    while (got < size) {
        const ssize_t read = ::read(fd, text.data() + got, size - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        got += size_t(read);
    }
    text.resize(got);
    return text;
}

// Reads the journal at path when it is one this user's save wrote: a
// regular file reached without a link, of ours, that nobody else can
// write, read without waiting (a FIFO or device there is no journal) and
// at most to its recorded size. Else why (code page 932).
JournalState ReadOwnJournal(const std::string& path, std::string& text, std::string& why)
{
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return JournalState::Absent;
        why = kUnreadable;
        return JournalState::Refused;
    }
    const char* reason = WhyNotOurs(named);
    if (!reason) {
        // The file opened is the one looked at, and is looked at again.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat opened {};
        const bool same = fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev &&
                          opened.st_ino == named.st_ino;
        reason = same ? WhyNotOurs(opened) : kUnreadable;
        if (!reason)
            text = ReadUpTo(fd, size_t(opened.st_size));
        if (fd >= 0)
            ::close(fd);
    }
    if (!reason)
        return JournalState::Read;
    why = reason;
    return JournalState::Refused;
}

// The fields of a journal; false when it is not written whole in the
// journal's form.
bool SplitJournal(const std::string& text, std::vector<std::string>& fields)
{
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\0', start);
        if (end == std::string::npos)
            return false;
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields.size() >= 4 && fields[0] == kJournalMark && (fields.size() - 4) % 4 == 0;
}

bool IsSameFolder(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// A picture's or an object's file of the print file: its name without
// the extension, "-", a number of two digits or more and the extension
// the save gives.
bool IsSideFileNameOf(const std::string& name, const std::string& printFile)
{
    const std::string stem = AnsiToUtf8(SplitPathParts(Utf8ToAnsiPath(vako::BaseNameOfPath(printFile))).name) + "-";
    if (name.size() < stem.size() + 6 || name.compare(0, stem.size(), stem) != 0)
        return false;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot <= stem.size())
        return false;
    const std::string number = name.substr(stem.size(), dot - stem.size());
    const std::string extension = name.substr(dot + 1);
    return number.size() >= 2 && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           (extension == "png" || extension == "bmp" || extension == "jpg" || extension == "bin");
}

enum class FileRole { PrintFile, Staged, StagedOrNone, SideFile };

// Puts the journal's path into the print file's folder when it is a file
// of the given role there; false when it is not.
bool TakeOwnPath(std::string& path, FileRole role, const std::string& printFile)
{
    if (role == FileRole::StagedOrNone && path.empty())
        return true;
    const std::string name = vako::BaseNameOfPath(path);
    const bool named = role == FileRole::PrintFile ? name == vako::BaseNameOfPath(printFile)
                       : role == FileRole::SideFile ? IsSideFileNameOf(name, printFile)
                                                    : vako::IsStagedNameOf(name, printFile);
    if (!named || !IsSameFolder(vako::FolderOfPath(path), vako::FolderOfPath(printFile)))
        return false;
    path = vako::PathInFolder(vako::FolderOfPath(printFile), name);
    return true;
}

// Every path the journal names made the print file's own file in its own
// folder: the print file, its side files and its saves' temporary files.
// False when one is any other file.
bool TakeOwnPaths(std::vector<std::string>& fields, const std::string& printFile)
{
    bool own = TakeOwnPath(fields[1], FileRole::PrintFile, printFile) &&
               TakeOwnPath(fields[2], FileRole::Staged, printFile);
    for (size_t i = 4; own && i + 3 < fields.size(); i += 4)
        own = TakeOwnPath(fields[i], FileRole::SideFile, printFile) &&
              TakeOwnPath(fields[i + 1], FileRole::Staged, printFile) &&
              TakeOwnPath(fields[i + 2], FileRole::StagedOrNone, printFile);
    return own;
}

} // namespace

struct CSaveTransaction::Replaced : Side {};

CSaveTransaction::CSaveTransaction(const CString& printFile) : m_document(AnsiToUtf8(static_cast<const char*>(printFile)))
{
}

std::unique_ptr<vako::CStagedFile> CSaveTransaction::NewStagedFile(const CString& target, CString& temporary) const
{
    const std::string targetUtf8 = AnsiToUtf8(static_cast<const char*>(target));
    // A name the file system cannot take (a side file's, longer than the
    // print file's by its number) is refused before anything is written.
    if (vako::BaseNameOfPath(targetUtf8).size() > NAME_MAX) {
        errno = ENAMETOOLONG;
        throw std::runtime_error("name too long for the file system");
    }
    auto file = std::make_unique<vako::CStagedFile>(targetUtf8, m_document);
    if (!file->IsValid())
        throw std::runtime_error("no temporary file beside the target");
    // The writers open the file itself, never its name.
    temporary = CString(Utf8ToAnsiPath(file->WritePathUtf8()).c_str());
    return file;
}

CString CSaveTransaction::StageSideFile(const CString& target)
{
    CString temporary;
    m_sideFiles.push_back(NewStagedFile(target, temporary));
    return temporary;
}

CString CSaveTransaction::StagePrintFile(const CString& target)
{
    const std::string printFile = AnsiToUtf8(static_cast<const char*>(target));
    m_recoveryNotice = RecoverInterruptedSave(printFile);
    // The save puts a journal of its own in the place of one it did not
    // use only when that one is a file of ours: another's stays as it is,
    // and without a journal the save is not made.
    if (!m_recoveryNotice.empty() && !IsOwnRegularFile(JournalPath(printFile)))
        throw CSaveFailure("", "", m_recoveryNotice + kJournalInTheWay, "a journal not ours in the journal's place");
    CString temporary;
    m_printFile = NewStagedFile(target, temporary);
    return temporary;
}

BOOL CSaveTransaction::Commit()
{
    std::vector<Replaced> replaced;
    std::string journal;
    try {
        for (auto& file : m_sideFiles) {
            Replaced side;
            side.target = file->TargetUtf8();
            side.temporary = file->StagedPathUtf8();
            side.identity = IdentityOf(*file);
            replaced.push_back(side);
            m_keptLocks.emplace_back();
            // The file it replaces is kept under a temporary name of this
            // save, locked until the save is over.
            replaced.back().kept = vako::KeepUnderStagedName(side.target, m_document, m_keptLocks.back());
        }
        if (m_printFile) {
            std::vector<Side> sides(replaced.begin(), replaced.end());
            journal = JournalPath(m_printFile->TargetUtf8());
            const std::string& temporary = m_printFile->StagedPathUtf8();
            if (!WriteJournal(journal, JournalText(m_printFile->TargetUtf8(), temporary, IdentityOf(*m_printFile), sides),
                              m_printFile->TargetUtf8()))
                throw std::runtime_error("no journal");
        }
    } catch (const std::exception&) {
        RollBack(replaced, 0);
        return FALSE;
    }
    size_t placed = 0;
    for (auto& file : m_sideFiles) {
        if (!file->Commit()) {
            RollBack(replaced, placed);
            return FALSE;
        }
        ++placed;
    }
    if (m_printFile && !m_printFile->Commit()) {
        RollBack(replaced, placed);
        return FALSE;
    }
    // The print file is in place: the journal goes first, then the files
    // it kept.
    if (!journal.empty())
        ::unlink(journal.c_str());
    for (const Replaced& side : replaced)
        if (!side.kept.empty())
            ::unlink(side.kept.c_str());
    m_keptLocks.clear();
    m_sideFiles.clear();
    m_printFile.reset();
    return TRUE;
}

void CSaveTransaction::RollBack(std::vector<Replaced>& replaced, size_t placed)
{
    // The failure's own cause is what the teacher is told, not that of a
    // file the roll-back found gone.
    const int cause = errno;
    // The old files first; the journal goes only when every one is back.
    for (size_t i = 0; i < replaced.size(); ++i) {
        if (i < placed)
            PutBack(replaced[i]);
        else if (!replaced[i].kept.empty())
            ::unlink(replaced[i].kept.c_str());
    }
    if (m_printFile)
        ::unlink(JournalPath(m_printFile->TargetUtf8()).c_str());
    m_keptLocks.clear();
    Discard();
    errno = cause;
}

void CSaveTransaction::Discard()
{
    for (auto& file : m_sideFiles)
        file->Discard();
    m_sideFiles.clear();
    if (m_printFile)
        m_printFile->Discard();
    m_printFile.reset();
}

std::string RecoverInterruptedSave(const std::string& printFileUtf8)
{
    if (vako::BaseNameOfPath(printFileUtf8).empty())
        return {};
    const std::string journal = JournalPath(printFileUtf8);
    std::string text, why;
    const JournalState state = ReadOwnJournal(journal, text, why);
    if (state == JournalState::Absent)
        return {};
    std::vector<std::string> fields;
    if (state == JournalState::Read && !SplitJournal(text, fields))
        why = "保存の記録の形をしていません";
    else if (state == JournalState::Read && !TakeOwnPaths(fields, printFileUtf8))
        why = "このプリントのものでないファイルを指しています";
    if (!why.empty())
        return "保存の回復用ファイル「" + Utf8ToAnsiPath(journal) + "」は使いませんでした（" + why + "）。";
    // A save that is still putting its files in place (another editor's,
    // this very moment) holds its print file's temporary file: it is left
    // to finish.
    if (vako::IsHeldBySave(fields[2]))
        return {};
    // The new print file in place means the save got through: the kept
    // files go. Otherwise every side file is put back.
    const bool completed = !fields[3].empty() && IdentityOf(fields[1]) == fields[3];
    for (size_t i = 4; i + 3 < fields.size(); i += 4) {
        const Side side{fields[i], fields[i + 1], fields[i + 2], fields[i + 3]};
        if (completed) {
            if (!side.kept.empty())
                RemoveOwnFile(side.kept);
        } else {
            PutBack(side);
            RemoveOwnFile(side.temporary);
        }
    }
    if (!completed)
        RemoveOwnFile(fields[2]);
    ::unlink(journal.c_str());
    return {};
}
