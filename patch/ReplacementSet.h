// Replaces a set of files all together or not at all. Each new file is
// first staged beside its target under a name of its own (created
// exclusively, so nothing there is overwritten), written whole, given the
// target's permissions and flushed to the disk. When all are staged, each
// gets its time stamp (last, so that reading a staged file does not move
// its access time), then the targets are replaced one by one by renames, each old file kept under a
// second link until every rename has succeeded; a failure puts the old files
// back. Files this set made and did not put in place are removed when it
// goes; nothing else is.
#pragma once

#include <ctime>
#include <string>
#include <vector>

class CReplacementSet {
public:
    // The rename call, replaceable by tests to make one fail.
    using RenameCall = int (*)(const char* from, const char* to);

    explicit CReplacementSet(RenameCall rename = nullptr);
    ~CReplacementSet();
    CReplacementSet(const CReplacementSet&) = delete;
    CReplacementSet& operator=(const CReplacementSet&) = delete;

    // Stages the bytes as the new file of target (UTF-8), to get the access
    // and modification times stamp. Returns the staged file's path. Throws
    // PatchFailure 5 when the file cannot be made, 6 when it cannot be
    // written whole or given its permissions.
    std::string Stage(const std::string& target, const void* data, std::size_t size, std::time_t stamp);

    // Stamps every staged file and puts it in place of its target. Throws
    // PatchFailure 6 when a stamp cannot be set, 5 when a file cannot be put
    // in place, after putting back every old file.
    void CommitAll();

private:
    struct Item {
        std::string target;
        std::string staged;  // empty once renamed into place
        std::string kept;    // the old file's second link, when made
        std::time_t stamp;
    };
    void StampStagedFiles();
    void KeepOldFiles();
    void RollBack(size_t committed, std::string& reason);
    void RemoveLeftovers();

    RenameCall m_rename;
    std::vector<Item> m_items;
};

// Local midnight of a date.
std::time_t LocalMidnight(int year, int month, int day);
