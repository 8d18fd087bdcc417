// The updater's run: it asks for confirmation, checks the installed
// editor, launcher and search library (their folders from the local
// machine's settings, absolute ones only; their versions from their version
// records), replaces those of the versions the patch is for by the carried
// copies, all or none, and reports the outcome in message boxes, or, when
// silent, only on standard error and in the exit status. A run first
// finishes or undoes whatever an earlier, stopped run left in its journal
// beside the editor.
#pragma once

#include "patch/FileCalls.h"
#include "patch/PatchError.h"
#include "patch/PatchTable.h"
#include "patch/ReplacementSet.h"

#include <optional>
#include <vector>

// Exit statuses of the program.
inline constexpr int kExitApplied = 0;
inline constexpr int kExitNothingToDo = 1;
inline constexpr int kExitCancelled = 2;
inline constexpr int kExitErrorBase = 10;  // + the error's code

// Results of RunPatch.
inline constexpr int kPatchApplied = 0;
inline constexpr int kPatchNothingToDo = 1;
inline constexpr int kPatchFailed = 2;

// True when the first argument is "/s" in any case.
bool IsSilentSwitch(int argc, const char* const* argv);

// The journal's name in the editor's folder.
inline constexpr char kJournalName[] = "ostrel.journal";

// The texts of the string table (ids 101 to 116), registered once.
void RegisterPatchStrings();

class CPatchUpdater {
public:
    explicit CPatchUpdater(bool silent, FileCalls calls = {});

    // The whole run; returns the exit status.
    int Run();

    BOOL ConfirmPatch();
    int RunPatch();
    void ShowPatchResult(int result);
    void ShowPatchError(PatchError code);
    // 0 applied, 1 nothing to do; throws PatchFailure.
    int ApplyPatch();

    // The error of the last RunPatch, if any.
    const std::optional<PatchFailure>& LastFailure() const { return m_failure; }

private:
    // An installed file: its folder from the settings and its path, links
    // followed (UTF-8).
    struct Located {
        const PatchEntry* entry;
        std::string folder;
        std::string path;
    };
    struct Pending {
        const PatchEntry* entry;
        std::string path;  // UTF-8
        double version;
    };
    Located Locate(const PatchEntry& entry, const std::string& folder, class CFolderLocks& locks);
    // Refuses files that are one file (a link in place of one leading to
    // another, or two names of one file): one would end holding the other's
    // new copy.
    static void CheckDistinctFiles(const std::vector<Located>& located);
    void CheckPatchEntry(const Located& file, std::vector<Pending>& pending);
    std::string ReadProductFolder(const char* valueName);
    void ReplaceFile(const Pending& pending, CReplacementSet& replacements);
    void Report(const PatchFailure& failure);

    bool m_silent;
    FileCalls m_calls;
    std::optional<PatchFailure> m_failure;
};
