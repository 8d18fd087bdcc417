// A run stopped at any change it makes to the installation (the child
// process ends right there, as if killed), or failing to flush or remove:
// the next run finishes or undoes it, and every file ends new with nothing
// left beside it.
#include "PatchTestSupport.h"

#include "patch/PatchUpdater.h"
#include "patch/ReplacementSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <iterator>
#include <vector>
#include <set>

#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The fault tests fork a child for every run, thousands of them, and a
// fork copies the page tables of all the memory the process holds: a small
// quarantine of freed memory (the address checker's default is 256 MB)
// keeps each fork cheap. ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=8";
}
#endif

namespace {

constexpr int kStoppedStatus = 99;
constexpr int kStop = 0;  // a fault that ends the run at the call, as a kill would

// A fault at the at-th file call of a run (counted over all of them): the
// call fails with error, or the process ends there.
struct Fault {
    int at = 0;
    int error = kStop;
};
Fault g_faults[2];
int g_calls = 0;
bool g_unnamedRefused = false;  // no file without a name can be made
int g_foldersLeft = 0;  // the folder flush that fails; 0: none

// What the last child did, shared with the test: the number of its file
// calls, and the call that removed a journal (0: none).
struct ChildRecord {
    int calls;
    int journalRemoved;
};
ChildRecord& Child()
{
    static auto* shared = static_cast<ChildRecord*>(
        ::mmap(nullptr, sizeof(ChildRecord), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    return *shared;
}

// True when this call is to fail (errno set); ends the process at a stop.
bool Strikes()
{
    Child().calls = ++g_calls;
    for (const Fault& fault : g_faults) {
        if (fault.at != g_calls)
            continue;
        if (fault.error == kStop)
            _exit(kStoppedStatus);
        errno = fault.error;
        return true;
    }
    return false;
}

int FaultyRename(const char* from, const char* to)
{
    return Strikes() ? -1 : ::rename(from, to);
}
int FaultyLink(const char* from, const char* to)
{
    return Strikes() ? -1 : LinkFollowing(from, to);
}
int FaultyUnlink(const char* path)
{
    if (Strikes())
        return -1;
    if (std::string(path).ends_with(kJournalName))
        Child().journalRemoved = g_calls;
    return ::unlink(path);
}
// Flushes nothing for real: what is checked is what a run does after each
// call, and every run of a test on a disk would wait on it.
int FaultySync(int)
{
    return Strikes() ? -1 : 0;
}
int FaultyOpen(const char* path, int flags, mode_t mode)
{
    if (Strikes())
        return -1;
    if (g_unnamedRefused && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(path, flags, mode);
}
// A write that finds the disk full writes what fits first.
ssize_t FaultyWrite(int fd, const void* data, size_t size)
{
    if (!Strikes())
        return ::write(fd, data, size);
    if (errno != ENOSPC || size < 2)
        return -1;
    return ::write(fd, data, size / 2);
}

FileCalls FaultyCalls()
{
    return FileCalls{&FaultyRename, &FaultyLink, &FaultyUnlink, &FaultySync, &FaultyOpen, &FaultyWrite};
}

int RefuseRenameOverLibrary(const char* from, const char* to)
{
    if (std::string(to).ends_with("/libRuko.so") && std::string(from).find(".new-") != std::string::npos) {
        errno = EACCES;
        return -1;
    }
    return FaultyRename(from, to);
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

// A fake installation of three old files and its settings, in memory.
struct OldInstallation : FakeInstallation {
    OldInstallation() : FakeInstallation(MemoryFolder())
    {
        WriteStandardSettings();
        InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
    }
};

// The next run ends with every file new, nothing else in the folders.
void ExpectTheNextRunEndsAllNew(const FakeInstallation& install, FileCalls calls = {})
{
    int status = CPatchUpdater(true, calls).Run();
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

// Runs the updater silently in a child with the faults given; returns its
// exit status (kStoppedStatus when it was stopped).
int RunWithFaults(std::vector<Fault> faults, int (*rename)(const char*, const char*) = &FaultyRename)
{
    Child() = ChildRecord{};
    pid_t child = fork();
    if (child == 0) {
        g_calls = 0;
        faults.resize(std::size(g_faults));
        std::copy(faults.begin(), faults.end(), g_faults);
        FileCalls calls = FaultyCalls();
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
        bool unnamedRefused;
        int completed;  // the status of a run not stopped
    };
    for (const Case& c : {Case{"succeeding", &FaultyRename, false, kExitApplied},
                          Case{"putting the old files back", &RefuseRenameOverLibrary, false, kExitErrorBase + 5},
                          Case{"where no file without a name can be made", &FaultyRename, true, kExitApplied}}) {
        SCOPED_TRACE(c.name);
        g_unnamedRefused = c.unnamedRefused;
        int stops = 0;
        bool completed = false;
        for (int stopAt = 1; stopAt < 400 && !completed; ++stopAt) {
            SCOPED_TRACE(stopAt);
            OldInstallation install;
            CarriedCopies carried;
            int status = RunWithFaults({{stopAt}}, c.rename);
            if (status != kStoppedStatus) {
                EXPECT_EQ(status, c.completed);
                completed = true;
                break;
            }
            ++stops;
            // A run stopped while it finishes or undoes the stopped one
            // leaves it to the next in turn.
            RunWithFaults({{stopAt % 7 + 1}});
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
        g_unnamedRefused = false;
        EXPECT_TRUE(completed);
        EXPECT_GT(stops, 10);
    }
}

// The runs of these tests make their installations in memory where the
// machine has a file system there: thousands of them wait on no disk.
TEST(PatchRecovery, FaultRunsWorkInMemory)
{
    struct statfs memory {};
    if (::statfs("/dev/shm", &memory) != 0 || memory.f_type != TMPFS_MAGIC)
        GTEST_SKIP() << "no file system in memory at /dev/shm";
    OldInstallation install;
    struct statfs used {};
    ASSERT_EQ(::statfs(install.Root().c_str(), &used), 0);
    EXPECT_EQ(used.f_type, TMPFS_MAGIC) << install.Root();
}

// Two faults in a row (a failed call and then a stop or another failure in
// the same run, or any fault and then another in the run that recovers
// from it) end, after one more run without faults, with every file new and
// nothing left: never a mix of old and new files, never a journal that
// stops every later run.
TEST(PatchRecovery, AnyTwoFaultsInARowAreMendedByTheNextRun)
{
    // A failure of any call takes the same way, whatever its error, but
    // for a write cut short by a full disk.
    const int kinds[] = {kStop, EIO, ENOSPC};
    auto check = [](const std::vector<Fault>& first, const std::vector<Fault>& second) {
        OldInstallation install;
        CarriedCopies carried;
        RunWithFaults(first);
        if (!second.empty())
            RunWithFaults(second);
        g_faults[0] = g_faults[1] = Fault{};
        ExpectTheNextRunEndsAllNew(install, FaultyCalls());
        return !::testing::Test::HasFailure();
    };
    int sequences = 0;
    for (int first : kinds) {
        for (int at = 1;; ++at) {
            SCOPED_TRACE("first fault " + std::to_string(first) + " at call " + std::to_string(at));
            // The calls of the faulty run, and those of the next up to the
            // end of its recovery (after that it is a run of its own).
            int calls = 0, recovering = 0;
            {
                OldInstallation install;
                CarriedCopies carried;
                RunWithFaults({{at, first}});
                calls = Child().calls;
                bool journalLeft = fs::exists(install.EditorFolder() + "/" + kJournalName);
                RunWithFaults({});
                recovering = !journalLeft ? 0 : Child().journalRemoved ? Child().journalRemoved : Child().calls;
            }
            if (calls < at)
                break;
            // Then a second fault in the same run, after a failed call.
            for (int next = at + 1; first != kStop && next <= calls; ++next) {
                for (int second : {kStop, EIO}) {
                    SCOPED_TRACE("then " + std::to_string(second) + " at call " + std::to_string(next));
                    ++sequences;
                    ASSERT_TRUE(check({{at, first}, {next, second}}, {}));
                }
            }
            // Or in the run that follows.
            for (int next = 1; next <= recovering; ++next) {
                for (int second : {kStop, EIO}) {
                    SCOPED_TRACE("then " + std::to_string(second) + " at call " + std::to_string(next) +
                                 " of the next run");
                    ++sequences;
                    ASSERT_TRUE(check({{at, first}}, {{next, second}}));
                }
            }
        }
    }
    EXPECT_GT(sequences, 1000);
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
// taken when it tried it): such a file is left alone, also where the name
// was recorded before the file could be made (no identity) and what is
// there has been written.
TEST(PatchRecovery, FilesAJournalNamesButDidNotMakeStay)
{
    OldInstallation install;
    const std::string foreign = install.Editor() + ".new-abcdef";
    const std::string written = install.Editor() + ".new-zzzzzz";
    WriteBytes(foreign, "someone's file");
    WriteBytes(written, "someone else's file", 0600);
    struct stat info {};
    ASSERT_EQ(::stat(install.Editor().c_str(), &info), 0);
    WriteBytes(install.EditorFolder() + "/" + kJournalName,
        "ostrel journal 1\nstage\t" + std::to_string(info.st_dev) + "\t" + std::to_string(info.st_ino + 1000000) +
            "\t" + install.Editor() + "\t" + foreign + "\nstage\t0\t0\t" + install.Editor() + "\t" + written + "\n");
    CarriedCopies carried;
    EXPECT_EQ(CPatchUpdater(true).Run(), kExitApplied);
    EXPECT_EQ(ReadBytes(foreign), "someone's file");
    EXPECT_EQ(ReadBytes(written), "someone else's file");
    EXPECT_EQ(FolderNames(install.EditorFolder()),
        (std::set<std::string>{"vako", "vako.new-abcdef", "vako.new-zzzzzz"}));
}

// A record of a journal for name, with the identity of what is there now.
std::string JournalRecord(const char* kind, const std::string& target, const std::string& name)
{
    struct stat info {};
    ::lstat(name.c_str(), &info);
    return std::string(kind) + "\t" + std::to_string(info.st_dev) + "\t" + std::to_string(info.st_ino) + "\t" +
           target + "\t" + name + "\n";
}

// Another installation's editor, with other bytes than this one's.
std::string OtherEditor(const FakeInstallation& install)
{
    const std::string other = install.Root() + "/other/editor/vako";
    WriteBytes(other, FakeInstallation::OldBytes("vako", "2, 6, 0, 0"), 0755);
    return other;
}

// A journal of a stopped run whose staged (committed) or kept (undone)
// name for the editor is made by make from another installation's editor.
std::function<std::string(const FakeInstallation&)> NameMadeFromOtherEditor(
    bool staged, void (*make)(const fs::path& to, const fs::path& name))
{
    return [=](const FakeInstallation& i) {
        const std::string name = i.Editor() + (staged ? ".new-abcdef" : ".old-abcdef");
        make(OtherEditor(i), name);
        return JournalRecord(staged ? "stage" : "keep", i.Editor(), name) + (staged ? "commit\n" : "");
    };
}

void SymbolicLink(const fs::path& to, const fs::path& name) { fs::create_symlink(to, name); }
void HardLink(const fs::path& to, const fs::path& name) { fs::create_hard_link(to, name); }

// A journal is followed only as one of a run on this installation: every
// name in it one of the three installed files or a staged or kept name of
// one of them beside it, each name standing for a file the run could have
// made (a regular file with no other name but its target, this user's or
// the target's owner's), and, when run as root, the journal the folder
// owner's. Any other is refused with error 7, and nothing is changed.
TEST(PatchRecovery, AJournalFromElsewhereIsRefusedUntouched)
{
    struct Case {
        const char* name;
        // The journal's records; the files they name are made first.
        std::function<std::string(const FakeInstallation&)> records;
        uid_t owner;  // of the journal, when run as root
        bool asRoot = false;  // the case needs a run as root
    };
    const uid_t self = ::geteuid();
    const Case cases[] = {
        {"a staged copy elsewhere",
         [](const FakeInstallation& i) {
             WriteBytes(i.Root() + "/elsewhere/payload", "payload");
             return JournalRecord("stage", i.Editor(), i.Root() + "/elsewhere/payload") + "commit\n";
         },
         self},
        {"a file that is not installed",
         [](const FakeInstallation& i) {
             WriteBytes(i.Root() + "/victim", "victim");
             WriteBytes(i.Root() + "/victim.new-abcdef", "payload");
             return JournalRecord("stage", i.Root() + "/victim", i.Root() + "/victim.new-abcdef") + "commit\n";
         },
         self},
        {"another installed file as a kept one",
         [](const FakeInstallation& i) { return JournalRecord("keep", i.Editor(), i.Library()); }, self},
        {"a staged name the updater does not make",
         [](const FakeInstallation& i) {
             WriteBytes(i.Editor() + ".new-ABCDEF", "payload");
             return JournalRecord("stage", i.Editor(), i.Editor() + ".new-ABCDEF") + "commit\n";
         },
         self},
        {"a staged name that is a link to another installation's editor", NameMadeFromOtherEditor(true, &SymbolicLink),
         self},
        {"a staged name that is a second name of another installation's editor",
         NameMadeFromOtherEditor(true, &HardLink), self},
        {"a kept name that is a link to another installation's editor", NameMadeFromOtherEditor(false, &SymbolicLink),
         self},
        {"a kept name that is a second name of another installation's editor",
         NameMadeFromOtherEditor(false, &HardLink), self},
        {"a staged name of another user",
         [](const FakeInstallation& i) {
             WriteBytes(i.Editor() + ".new-abcdef", "payload", 0755);
             EXPECT_EQ(::chown((i.Editor() + ".new-abcdef").c_str(), 4242, 4242), 0);
             return JournalRecord("stage", i.Editor(), i.Editor() + ".new-abcdef") + "commit\n";
         },
         self, true},
        {"another user's journal",
         [](const FakeInstallation& i) {
             fs::create_hard_link(i.Editor(), i.Editor() + ".old-abcdef");
             return JournalRecord("keep", i.Editor(), i.Editor() + ".old-abcdef");
         },
         4242},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.owner != self || c.asRoot) && self != 0)
            continue;  // only root's runs check owners, only root gives files away
        OldInstallation install;
        CarriedCopies carried;
        const std::string journal = install.EditorFolder() + "/" + kJournalName;
        WriteBytes(journal, "ostrel journal 1\n" + c.records(install));
        ASSERT_EQ(::chown(journal.c_str(), c.owner, c.owner), 0);
        const auto before = Snapshot(install.Root());
        CPatchUpdater updater(true);
        EXPECT_EQ(updater.Run(), kExitErrorBase + kPatchOtherFailure);
        EXPECT_NE(updater.LastFailure()->reason.find("not followed"), std::string::npos)
            << updater.LastFailure()->reason;
        EXPECT_EQ(Snapshot(install.Root()), before);
    }
    if (self == 0) {
        // Root's own journal is followed in a folder of another user.
        OldInstallation install;
        CarriedCopies carried;
        const std::string kept = install.Editor() + ".old-abcdef";
        fs::create_hard_link(install.Editor(), kept);
        WriteBytes(install.EditorFolder() + "/" + kJournalName,
            "ostrel journal 1\n" + JournalRecord("keep", install.Editor(), kept));
        ASSERT_EQ(::chown(install.EditorFolder().c_str(), 4242, 4242), 0);
        EXPECT_EQ(CPatchUpdater(true).Run(), kExitApplied);
        EXPECT_FALSE(fs::exists(kept));
    }
    // Nor is a FIFO in its place, and it is not waited on.
    OldInstallation install;
    CarriedCopies carried;
    ASSERT_EQ(::mkfifo((install.EditorFolder() + "/" + kJournalName).c_str(), 0600), 0);
    CPatchUpdater updater(true);
    EXPECT_EQ(updater.Run(), kExitErrorBase + kPatchOtherFailure);
    EXPECT_NE(updater.LastFailure()->reason.find("is not a regular file"), std::string::npos)
        << updater.LastFailure()->reason;
    EXPECT_EQ(ReadBytes(install.Editor()), FakeInstallation::OldBytes("vako", "2, 5, 0, 0"));
}

} // namespace
