// Temporary files and folders. Work files of one operation live in a
// private folder that nobody else can enter and that goes away with its
// content when the operation ends, however it ends. A file that replaces
// another is written beside it under a temporary name and put in its place
// only when complete, so a failure leaves the old file untouched.
#pragma once

#include "platform/WriteErrorAdvice.h"

#include <string>

#include <sys/stat.h>

namespace vako {

// The folder temporary files go under, the one rule of every program of
// the suite: $TMPDIR when it is an absolute path that the program's 8-bit
// paths carry unchanged and names a folder the user can write into, else
// /tmp, as when it is not set. A $TMPDIR that cannot be used (missing, a
// file, read-only) is passed over rather than refusing the job, or losing
// the parts of a document that are made through work files; so is one
// another user could make lead elsewhere, or where that user could move
// what the programs make and put a link in its place: a path through
// another user's folder or link, through a folder others write into
// without the sticky bit, or through a link of the user's in such a
// folder (IsSteadyPath). The user's own links on the way are followed.
// No trailing separator.
std::string TemporaryFolderBase();

// The start of the names of the editor's private folders and of the
// search's; each program takes only its own for leftovers.
inline constexpr char kEditorFolderMark[] = "vako-";
inline constexpr char kSearchFolderMark[] = "ruko-";

// A folder of mode 0700 made under TemporaryFolderBase, the mark and six
// letters or digits (a name nobody can take ahead of it), removed with
// everything in it when the object goes or Remove is called. While the
// object holds the folder it keeps a lock (flock) on it, so such a folder
// without a lock is what a program killed meanwhile left behind
// (RemoveAbandonedPrivateFolders).
class CPrivateTempFolder {
public:
    explicit CPrivateTempFolder(const std::string& mark = kEditorFolderMark);
    ~CPrivateTempFolder();
    CPrivateTempFolder(const CPrivateTempFolder&) = delete;
    CPrivateTempFolder& operator=(const CPrivateTempFolder&) = delete;

    // False when the folder could not be made.
    bool IsValid() const { return !m_path.empty(); }
    // The folder's path without a trailing separator.
    const std::string& PathUtf8() const { return m_path; }
    // The folder's path in the program's code page, ending in "/".
    std::string AnsiFolder() const;
    // The path of a file in the folder (name in UTF-8).
    std::string FileUtf8(const std::string& name) const { return m_path + "/" + name; }
    // Creates a new empty file "<prefix><number><extension>" in the folder,
    // exclusively (never one that exists), and returns its path (UTF-8);
    // empty when the folder is gone or no file can be made.
    std::string CreateUniqueFile(const std::string& prefix, const std::string& extension);
    // Removes the folder with its content now; the object is then empty.
    void Remove();

private:
    std::string m_path;
    unsigned m_nextNumber = 1;
    int m_lock = -1;
};

// Removes the private folders (CPrivateTempFolder) of the mark that
// programs killed while they held them left in the temporary folder:
// folders of ours under that name form that nobody holds locked. Nothing
// else is touched: neither another user's folder, nor a name of another
// form, nor a link, nor a folder a live program holds.
void RemoveAbandonedPrivateFolders(const std::string& mark = kEditorFolderMark);

// A folder held open (O_DIRECTORY) for as long as the object lives, so
// that what is made in it goes into that folder even when another user
// renames its name away and puts a link in its place.
class CHeldFolder {
public:
    CHeldFolder() = default;
    CHeldFolder(int descriptor, std::string pathUtf8) : m_descriptor(descriptor), m_path(std::move(pathUtf8)) {}
    CHeldFolder(CHeldFolder&& other) noexcept;
    CHeldFolder& operator=(CHeldFolder&& other) noexcept;
    ~CHeldFolder();

    bool IsOpen() const { return m_descriptor >= 0; }
    int Descriptor() const { return m_descriptor; }
    // The path it was opened under (UTF-8), for messages.
    const std::string& PathUtf8() const { return m_path; }
    // True when the path still names this very folder (not through a link).
    bool IsStillNamed() const;

private:
    int m_descriptor = -1;
    std::string m_path;
};

// A file that takes the place of a target path when complete. The
// constructor creates an empty file under a temporary name in the target's
// folder; the caller writes it through its descriptor (Write, Descriptor,
// or WritePathUtf8 for a library that takes only a path) and calls Commit,
// which renames it over the target. Without a successful Commit the
// temporary file is removed and the target stays as it was.
//
// In a folder others can write, another user may rename any name away and
// put a link in its place at any moment: the file is therefore never
// opened again by name, and the folder is held open so the rename is made
// relative to it. A Commit that finds the temporary name or the target no
// longer holding the file written fails with errno kNameTakenOver.
//
// The temporary name tells whose save made it: ".<document's name>.vako-"
// and six letters or digits (StagedNamePrefix), the document being the
// file the save was asked for (the target itself unless another is given:
// the print file for its pictures). While the object holds the file it keeps a lock
// (flock) on it, so a name of that form without a lock is what a save cut
// short left behind. A file that replaces its own document first removes
// such leftovers of the document (RemoveStagedLeftovers).
class CStagedFile {
public:
    explicit CStagedFile(const std::string& targetUtf8, const std::string& documentUtf8 = {});
    // The target is name in a folder already held open (a page's picture
    // folder): the file goes into that folder whatever its path names now.
    CStagedFile(const CHeldFolder& folder, const std::string& name, const std::string& documentUtf8 = {});
    ~CStagedFile();
    CStagedFile(const CStagedFile&) = delete;
    CStagedFile& operator=(const CStagedFile&) = delete;

    // False when the temporary file could not be made (a missing or
    // read-only folder).
    bool IsValid() const { return m_file >= 0; }
    // The descriptor the file was made with (open for reading and writing).
    int Descriptor() const { return m_file; }
    // A path that reopens the file itself, never a name in the folder
    // ("/proc/self/fd/N"): for writers that take only a path. Messages name
    // the target instead.
    std::string WritePathUtf8() const;
    // The temporary name's path, to be recorded (never written through).
    const std::string& StagedPathUtf8() const { return m_stagedPath; }
    const std::string& TargetUtf8() const { return m_target; }
    // Appends bytes to the file through its descriptor; false (errno set)
    // when they cannot all be written.
    bool Write(const void* bytes, size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Gives the file the target's permissions (those of the file it
    // replaces, else 0666 less the umask; permissions when given), flushes
    // it to the disk and renames it over the target. False, with the
    // temporary file removed, when any step fails. A medium that cannot
    // hold Unix permissions and says so (MediumTakesNoPermissions) keeps
    // the file as it gives it: no reason to fail the save.
    bool Commit(int permissions = -1);
    // Removes the temporary file now.
    void Discard();

private:
    void Stage(const std::string& document);
    bool NameHoldsFile(const std::string& name) const;
    void Close();

    std::string m_target;
    std::string m_targetName;
    std::string m_stagedPath;
    std::string m_stagedName;
    int m_folder = -1;
    int m_file = -1;
};

// True for the answers of a medium that cannot hold Unix permissions to
// a change of them (a FUSE file system refusing chmod: EPERM, ENOSYS,
// EOPNOTSUPP); the kernel's own vfat takes such a change silently.
bool MediumTakesNoPermissions(int error);

// The call that gives a staged file its permissions (fchmod by default).
// Tests put a stand-in in its place to play a medium that answers
// otherwise; the call it replaces is returned.
using PermissionCall = int (*)(int descriptor, mode_t mode);
PermissionCall ReplacePermissionCall(PermissionCall call);

// A lock held on a file for as long as the object lives (the descriptor
// it was taken through; -1 for none).
class CHeldFileLock {
public:
    CHeldFileLock() = default;
    explicit CHeldFileLock(int descriptor) : m_descriptor(descriptor) {}
    CHeldFileLock(CHeldFileLock&& other) noexcept : m_descriptor(other.m_descriptor) { other.m_descriptor = -1; }
    CHeldFileLock& operator=(CHeldFileLock&& other) noexcept;
    ~CHeldFileLock();

private:
    int m_descriptor = -1;
};

// The start of the temporary names of the document's saves (UTF-8 path):
// "." and the document's name, or where a long name would leave the names
// too long for the file system, its start with "~" and a hash of the
// whole name, then ".vako-". The bare ".vako-" for a path without a name.
std::string StagedNamePrefix(const std::string& documentUtf8);
// True when name (no folder) is one of the temporary names the document's
// saves give: the prefix and exactly six letters or digits.
bool IsStagedNameOf(const std::string& name, const std::string& documentUtf8);

// Gives the regular file at path a second name beside it, a temporary name
// of the document's save as CStagedFile makes them (a link to the file
// opened, or a copy where the file system has no links), locked until lock
// goes. The name given; empty when no file is there. Throws when the file
// cannot be kept.
std::string KeepUnderStagedName(const std::string& pathUtf8, const std::string& documentUtf8, CHeldFileLock& lock);

// True when a live save holds the file at path locked (its temporary file
// of a CStagedFile, or a file it keeps under a second name).
bool IsHeldBySave(const std::string& pathUtf8);

// Removes the temporary files that saves of the document (UTF-8 path) cut
// short left in its folder: files of ours under the document's staged names
// that no save holds locked. Nothing else is touched: neither another
// document's, nor a name of another form, nor a file a save is writing.
void RemoveStagedLeftovers(const std::string& documentUtf8);

// Whether two descriptions (stat, fstat) are of one and the same file.
bool IsSameEntry(const struct stat& a, const struct stat& b);

// Why an entry is none of the user's own of the type asked (S_IFREG,
// S_IFDIR), as lstat describes it: a link, another type, another user's.
enum class OwnEntryRefusal { None, Link, OtherType, OthersEntry };
OwnEntryRefusal WhyNotOwnEntry(const struct stat& named, mode_t type);

// The folder a document's own files go into beside it (an HTML page's
// pictures): made here when nothing stands at path, else taken only when it
// is the user's own folder reached without a link in its last part.
// Anything else is refused before anything is written into it. The folder
// is opened once and checked through that descriptor, which held holds
// when Made or Found: a name another user swaps afterwards is never
// followed.
enum class OwnFolder { Made, Found, NotMade, Link, NotAFolder, OthersFolder };
// NotMade leaves errno telling why.
OwnFolder TakeOwnFolder(const std::string& pathUtf8, CHeldFolder& held);

// Removes a file, or a folder with everything in it (symbolic links are
// removed, never followed). True when nothing is left at the path.
bool RemoveTree(const std::string& pathUtf8);

// Copies a file's bytes into a file open for writing; false at once when
// the file to copy is not a regular file.
bool CopyFileInto(const std::string& fromUtf8, int toDescriptor);
// Of a file a document names beside itself, opened by OpenDocumentPart (no
// link another user may change is followed to it): its bytes copied to a
// path, creating the file there or emptying the one there first (false
// when either file fails or the first is not a regular file), or into a
// file open for writing.
bool CopyDocumentPartContents(const std::string& fromUtf8, const std::string& toUtf8);
bool CopyDocumentPartInto(const std::string& fromUtf8, int toDescriptor);

// Copies a file's bytes into a new file that takes the path's place when
// complete (CStagedFile): whatever stood there, a link too, is replaced,
// never written through. False (errno set) when either file fails.
bool CopyFileReplacing(const std::string& fromUtf8, const std::string& toUtf8);

// Moves a file to a new path, replacing a file there: a rename, or across
// file systems a copy written beside the new path and renamed over it,
// then the removal of the old one.
bool MoveFileReplacing(const std::string& fromUtf8, const std::string& toUtf8);

} // namespace vako
