// A run stopped at any change it makes to the installation (the child
// process ends right there, as if killed), or failing to flush or remove:
// the next run finishes or undoes it, and every file ends new with nothing
// left beside it.
#include "PatchTestSupport.h"

#include "patch/PatchUpdater.h"
#include "patch/ReplacementSet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStoppedStatus = 99;
int g_callsLeft = 0;  // the call at which the child stops; 0: never
int g_foldersLeft = 0;  // the folder flush that fails; 0: none

void CountCall()
{
    if (g_callsLeft > 0 && --g_callsLeft == 0)
        _exit(kStoppedStatus);
}

int StoppingRename(const char* from, const char* to)
{
    CountCall();
    return ::rename(from, to);
}
int StoppingLink(const char* from, const char* to)
{
    CountCall();
    return LinkFollowing(from, to);
}
int StoppingUnlink(const char* path)
{
    CountCall();
    return ::unlink(path);
}
int StoppingSync(int fd)
{
    CountCall();
    return ::fsync(fd);
}

FileCalls StoppingCalls()
{
    return FileCalls{&StoppingRename, &StoppingLink, &StoppingUnlink, &StoppingSync};
}

int RefuseRenameOverLibrary(const char* from, const char* to)
{
    if (std::string(to).ends_with("/libRuko.so") && std::string(from).find(".new-") != std::string::npos) {
        errno = EACCES;
        return -1;
    }
    return StoppingRename(from, to);
}

int FailingFolderSync(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && g_foldersLeft > 0 && --g_foldersLeft == 0) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

int RefuseUnlinkOfOldFiles(const char* path)
{
    if (std::string(path).find(".old-") != std::string::npos) {
        errno = EPERM;
        return -1;
    }
    return ::unlink(path);
}

// Every file new, nothing else in the folders.
void ExpectAllNewAndNothingLeft(const FakeInstallation& install)
{
    EXPECT_EQ(ReadBytes(install.Editor()), CarriedCopies::NewBytes("vako"));
    EXPECT_EQ(ReadBytes(install.Launcher()), CarriedCopies::NewBytes("ruko"));
    EXPECT_EQ(ReadBytes(install.Library()), CarriedCopies::NewBytes("libRuko.so"));
    EXPECT_EQ(FolderNames(install.EditorFolder()), (std::set<std::string>{"vako"}));
    EXPECT_EQ(FolderNames(install.InstallFolder()), (std::set<std::string>{"libRuko.so", "ruko"}));
}

// A fake installation of three old files and its settings.
struct OldInstallation : FakeInstallation {
    OldInstallation()
    {
        WriteStandardSettings();
        InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
    }
};

// The next run ends with every file new, nothing else in the folders.
void ExpectTheNextRunEndsAllNew(const FakeInstallation& install)
{
    int status = CPatchUpdater(true).Run();
    EXPECT_TRUE(status == kExitApplied || status == kExitNothingToDo) << status;
    ExpectAllNewAndNothingLeft(install);
}

// The three files all old or all new.
void ExpectAllOrNone(const FakeInstallation& install)
{
    int replaced = (ReadBytes(install.Editor()) == CarriedCopies::NewBytes("vako")) +
                   (ReadBytes(install.Launcher()) == CarriedCopies::NewBytes("ruko")) +
                   (ReadBytes(install.Library()) == CarriedCopies::NewBytes("libRuko.so"));
    EXPECT_TRUE(replaced == 0 || replaced == 3) << replaced << " of 3 replaced";
}

// Runs the updater silently in a child that stops at its stopAt-th file
// call; returns its exit status (kStoppedStatus when it was stopped).
int RunStoppedAt(int stopAt, int (*rename)(const char*, const char*))
{
    pid_t child = fork();
    if (child == 0) {
        g_callsLeft = stopAt;
        FileCalls calls = StoppingCalls();
        calls.rename = rename;
        _exit(CPatchUpdater(true, calls).Run());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(PatchRecovery, ARunStoppedAtAnyChangeIsFinishedOrUndoneByTheNext)
{
    struct Case {
        const char* name;
        int (*rename)(const char*, const char*);
        int completed;  // the status of a run not stopped
    };
    for (const Case& c : {Case{"succeeding", &StoppingRename, kExitApplied},
                          Case{"putting the old files back", &RefuseRenameOverLibrary, kExitErrorBase + 5}}) {
        SCOPED_TRACE(c.name);
        int stops = 0;
        for (int stopAt = 1; stopAt < 200; ++stopAt) {
            SCOPED_TRACE(stopAt);
            OldInstallation install;
            CarriedCopies carried;
            int status = RunStoppedAt(stopAt, c.rename);
            if (status != kStoppedStatus) {
                EXPECT_EQ(status, c.completed);
                break;
            }
            ++stops;
            // A run stopped while it finishes or undoes the stopped one
            // leaves it to the next in turn.
            RunStoppedAt(stopAt % 7 + 1, &StoppingRename);
            // The next run first finishes or undoes the stopped one, even
            // when it then fails for want of a carried copy.
            carried.Remove(kLibraryResource);
            int failing = CPatchUpdater(true).Run();
            EXPECT_TRUE(failing == kExitNothingToDo || failing == kExitErrorBase + kPatchResourceMissing) << failing;
            ExpectAllOrNone(install);
            EXPECT_EQ(FolderNames(install.EditorFolder()), (std::set<std::string>{"vako"}));
            EXPECT_EQ(FolderNames(install.InstallFolder()), (std::set<std::string>{"libRuko.so", "ruko"}));
            carried.Set(kLibraryResource, CarriedCopies::NewBytes("libRuko.so"));
            ExpectTheNextRunEndsAllNew(install);
        }
        EXPECT_GT(stops, 10);
    }
}

// A folder that cannot be flushed is an error wherever it happens, and
// the next run ends with every file new.
TEST(PatchRecovery, AFolderThatCannotBeFlushedIsAnError)
{
    int failures = 0;
    for (int failAt = 1; failAt < 50; ++failAt) {
        SCOPED_TRACE(failAt);
        OldInstallation install;
        CarriedCopies carried;
        g_foldersLeft = failAt;
        FileCalls calls;
        calls.fsync = &FailingFolderSync;
        CPatchUpdater updater(true, calls);
        int status = updater.Run();
        bool failed = g_foldersLeft == 0;
        g_foldersLeft = 0;
        if (!failed) {
            EXPECT_EQ(status, kExitApplied);
            break;
        }
        ++failures;
        EXPECT_EQ(status, kExitErrorBase + kPatchWriteFailed);
        EXPECT_NE(updater.LastFailure()->reason.find("cannot flush the folder"), std::string::npos)
            << updater.LastFailure()->reason;
        ExpectAllOrNone(install);
        ExpectTheNextRunEndsAllNew(install);
    }
    EXPECT_GT(failures, 3);
}

// An old file that cannot be removed once the new ones are in place is
// reported, not an exit with success; the next run removes it.
TEST(PatchRecovery, AnOldFileThatCannotBeRemovedIsReported)
{
    OldInstallation install;
    CarriedCopies carried;
    FileCalls calls;
    calls.unlink = &RefuseUnlinkOfOldFiles;
    CPatchUpdater updater(true, calls);
    EXPECT_EQ(updater.Run(), kExitErrorBase + kPatchOtherFailure);
    EXPECT_NE(updater.LastFailure()->reason.find("vako.old-"), std::string::npos) << updater.LastFailure()->reason;
    EXPECT_EQ(CPatchUpdater(true).Run(), kExitNothingToDo);
    ExpectAllNewAndNothingLeft(install);
}

// A journal's record may name a file the run never made (the name was
// taken when it tried it): such a file is left alone.
TEST(PatchRecovery, FilesAJournalNamesButDidNotMakeStay)
{
    OldInstallation install;
    const std::string foreign = install.Editor() + ".new-abcdef";
    WriteBytes(foreign, "someone's file");
    struct stat info {};
    ASSERT_EQ(::stat(install.Editor().c_str(), &info), 0);
    WriteBytes(install.EditorFolder() + "/" + kJournalName,
        "ostrel journal 1\nstage\t" + std::to_string(info.st_dev) + "\t" + std::to_string(info.st_ino + 1000000) +
            "\t" + install.Editor() + "\t" + foreign + "\n");
    CarriedCopies carried;
    EXPECT_EQ(CPatchUpdater(true).Run(), kExitApplied);
    EXPECT_EQ(ReadBytes(foreign), "someone's file");
    EXPECT_EQ(FolderNames(install.EditorFolder()), (std::set<std::string>{"vako", "vako.new-abcdef"}));
}

} // namespace
