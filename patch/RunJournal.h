// The journal of a run that replaces files, kept beside the installation
// so that a run stopped by a kill or a power loss can be finished or undone
// by the next one. Each step is recorded and flushed to the disk before it
// is taken: a staged or kept file under its unique name with the identity
// (device and inode) it has or will have, the decision to put the new
// files in place, and the decision to put the old ones back. Since a name
// is recorded before the file is linked under it, a record may name a file
// that is not the run's own (its name was taken); the identity tells. A
// file that must be created under its name is recorded before it exists,
// without an identity, and again with it once made.
#pragma once

#include "patch/FileCalls.h"

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
    // False for the record of a name whose file was not yet made.
    bool Known() const { return inode != 0; }
};

struct JournalEntry {
    bool staged;  // a new file; else an old file's second link
    std::string target;
    std::string name;
    FileIdentity identity;
};

// What a journal says about its run.
struct JournalState {
    std::vector<JournalEntry> entries;  // in the order recorded
    bool committed = false;             // the new files were being put in place
    bool undoing = false;               // the old files were being put back
};

class CRunJournal {
public:
    CRunJournal(std::string path, FileCalls calls);
    ~CRunJournal();
    CRunJournal(const CRunJournal&) = delete;
    CRunJournal& operator=(const CRunJournal&) = delete;

    const std::string& Path() const { return m_path; }
    bool IsOpen() const { return m_fd >= 0; }

    // Creates the journal (it must not exist) and flushes it and its
    // folder. Throws PatchFailure 5 when it cannot be made, 6 when it
    // cannot be flushed.
    void Begin();
    // Each records a step and flushes it; PatchFailure 6 when it cannot.
    void RecordStaged(const std::string& target, const std::string& name, FileIdentity identity);
    void RecordKept(const std::string& target, const std::string& name, FileIdentity identity);
    void RecordCommit();
    void RecordUndo();
    // Closes and removes the journal and flushes its folder. Throws
    // PatchFailure 7 when it cannot be removed, 6 when the folder cannot be
    // flushed.
    void Finish();

    // The state an existing journal records; nothing when there is none.
    // Throws PatchFailure 7 when one is there but cannot be read, is not a
    // regular file, or, when run as root, belongs to neither root nor the
    // owner of its folder (anyone else could write it there to have files
    // renamed).
    static std::optional<JournalState> Read(const std::string& path);
    // Removes a journal whose run has been finished or undone; throws as
    // Finish does.
    static void Remove(const std::string& path, FileCalls calls);

private:
    void Append(const std::string& line);

    std::string m_path;
    FileCalls m_calls;
    int m_fd = -1;
    off_t m_length = 0;    // of the whole records written
    bool m_cut = false;    // a record was cut short after them
};

// The folder of a path ("." for a bare name).
std::string FolderOf(const std::string& path);
// Flushes a folder to the disk; empty, or why that failed.
std::string SyncFolder(const std::string& folder, FileCalls calls);
// The identity of what stands at path (not following a link); nothing when
// nothing does.
std::optional<FileIdentity> IdentityAt(const std::string& path);
