// Replaces a set of files all together or not at all, and so that a run
// stopped at any point (a kill, a power loss) is finished or undone by the
// next one. Each new file is first written whole as a file without a name
// in its target's folder, given the target's owner, permissions and
// extended attributes and flushed to the disk; then it is recorded in the
// run's journal and linked beside its target under a unique name. When all
// are staged, each gets its time stamp (last, so that reading a staged file
// does not move its access time), each old file gets a second link under a
// unique name (recorded first), and the decision to commit is recorded;
// then the targets are replaced one by one by renames. A failure puts the
// old files back. Every change to a folder is flushed before the next step
// relies on it. Files this set made and did not put in place are removed
// when it is done or abandoned; nothing else is: a name is removed only
// while it still names the file the journal recorded under it. A commit
// whose record may or may not be on the disk is undone by recording its
// undoing before anything is removed.
#pragma once

#include "patch/FileCalls.h"
#include "patch/RunJournal.h"

#include <ctime>
#include <string>
#include <vector>

class CReplacementSet {
public:
    // journalPath: where the run's journal is kept; calls: the file calls
    // (tests replace them).
    explicit CReplacementSet(std::string journalPath, FileCalls calls = {});
    ~CReplacementSet();
    CReplacementSet(const CReplacementSet&) = delete;
    CReplacementSet& operator=(const CReplacementSet&) = delete;

    // Stages the bytes as the new file of target (UTF-8, a regular file),
    // to get the access and modification times stamp. Returns the staged
    // file's path. Throws PatchFailure 5 when the file cannot be made, 6
    // when it cannot be written whole or given the old file's owner,
    // permissions and attributes.
    std::string Stage(const std::string& target, const void* data, std::size_t size, std::time_t stamp);

    // Stamps every staged file and puts it in place of its target. Throws
    // PatchFailure 6 when a stamp cannot be set or a change cannot be
    // flushed, 5 when a file cannot be put in place (after putting back
    // every old file), 7 when the old files cannot be removed afterwards.
    void CommitAll();

    // After a failure: removes what this set made and did not put in
    // place, and its journal; what could not be removed is added to
    // reason (the journal then stays for the next run).
    void Abandon(std::string& reason);

    // Finishes or undoes the run an existing journal records (its folders
    // locked by the caller): afterwards each of its targets is wholly old
    // or wholly new and none of its staged or kept files is left. A journal
    // that names anything but targets (the run's files, UTF-8) and their
    // staged and kept names, or whose names stand for anything but files
    // the run could have made (a link, a file with another name, another
    // user's file), is refused untouched. Throws PatchFailure 7
    // when it is refused or the run cannot be finished or undone (the
    // journal then stays).
    static void RecoverEarlierRun(const std::string& journalPath, const std::vector<std::string>& targets,
                                  FileCalls calls = {});

private:
    struct Item {
        std::string target;
        std::string staged;  // empty once renamed into place or removed
        std::string kept;    // the old file's second link, when made
        FileIdentity stagedIdentity;
        FileIdentity keptIdentity;
        std::time_t stamp;
    };
    // Links the open file without a name beside target under a unique
    // name, each name recorded before it is tried; empty with errno set
    // when none can be made.
    std::string NameBeside(const std::string& target, int fd, FileIdentity identity);
    // A new file for target in its folder, without a name where the system
    // can make one (a run stopped before it is linked then leaves nothing),
    // else under a unique name beside target (returned in name).
    int OpenNewFile(const std::string& target, std::string& name);
    // After the commit could not be recorded for sure.
    void RetractCommit(std::string& reason);
    void StampStagedFiles();
    void KeepOldFiles();
    void SyncFolders();
    void RollBack(size_t committed, std::string& reason);
    void RemoveOldFiles();
    std::string RemoveLeftovers();

    FileCalls m_calls;
    CRunJournal m_journal;
    std::vector<Item> m_items;
    bool m_committed = false;    // the journal says: put the new files in place
    bool m_keepJournal = false;  // an old file could not be put back
    bool m_done = false;
};

// Local midnight of a date.
std::time_t LocalMidnight(int year, int month, int day);
