// The updater's run on a fake installation: which files it replaces, what
// it shows, what it leaves behind when it fails.
#include "PatchTestSupport.h"

#include "patch/FolderLocks.h"
#include "patch/PatchUpdater.h"
#include "patch/ReplacementSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Box = std::tuple<std::string, std::string, UINT>;  // text, caption, type

const Box kConfirm{"『ソルヴァロ英語』\n\n修正プログラムを実行しますか？\n\n（この操作は元に戻せません。）", "確認",
                   MB_OKCANCEL | MB_ICONQUESTION};
const Box kApplied{"修正プログラムが適用されました。", "完了", MB_OK | MB_ICONINFORMATION};
const Box kUpToDate{"既に最新のバージョンがインストールされています。\n修正プログラムを適用する必要はありません。", "完了",
                    MB_OK | MB_ICONINFORMATION};
const Box kStopped{"修正プログラムは中断されました。", "エラー", MB_OK | MB_ICONEXCLAMATION};

Box ErrorBox(const char* text) { return Box{text, "エラー", MB_OK | MB_ICONEXCLAMATION}; }

const char kNotInstalled[] = "製品がインストールされていません。";
const char kNoVersion[] = "製品のバージョンが取得できません。";
const char kTooOld[] =
    "製品のバージョンが不正です。\nこの修正プログラムは，バージョン 2.00 以上の製品が対象となります。";
const char kNoResource[] = "リソースファイルが見つかりません。";
const char kUnreadable[] = "リソースの読み込みに失敗しました。";
const char kCreateFailed[] =
    "ファイルの作成に失敗しました。\nWindows 2000/XP をお使いの場合は，\n管理者権限を持つユーザーで実行してください。";
const char kWriteFailed[] = "ファイルの書き込みに失敗しました。\n";
const char kOther[] = "Windows 2000/XP をお使いの場合は，\n管理者権限を持つユーザーで実行してください。";

std::vector<Box> Shown(const vako::ui::CScriptedMessageBox& boxes)
{
    std::vector<Box> shown;
    for (const auto& request : boxes.Shown())
        shown.emplace_back(request.text, request.caption, request.type);
    return shown;
}

// Which of editor, launcher, library hold the new copies.
enum Replaced { kNone = 0, kEditor = 1, kLauncher = 2, kLibrary = 4, kAll = 7 };

void ExpectReplaced(const FakeInstallation& install, int replaced, const std::string& editorOld,
                    const std::string& launcherOld, const std::string& libraryOld)
{
    EXPECT_EQ(ReadBytes(install.Editor()), replaced & kEditor ? CarriedCopies::NewBytes("vako") : editorOld);
    EXPECT_EQ(ReadBytes(install.Launcher()), replaced & kLauncher ? CarriedCopies::NewBytes("ruko") : launcherOld);
    EXPECT_EQ(ReadBytes(install.Library()),
        replaced & kLibrary ? CarriedCopies::NewBytes("libRuko.so") : libraryOld);
}

// Nothing but the installed files is left in the two folders.
void ExpectNoLeftovers(const FakeInstallation& install)
{
    EXPECT_EQ(FolderNames(install.EditorFolder()), (std::set<std::string>{"vako"}));
    EXPECT_EQ(FolderNames(install.InstallFolder()), (std::set<std::string>{"libRuko.so", "ruko"}));
}

TEST(PatchRun, ReplacesTheFilesOfThePatchedVersionsOnly)
{
    using V = std::optional<std::string>;
    struct Case {
        const char* name;
        V editor, launcher, library;
        int status;
        int replaced;
        std::vector<Box> after;  // the boxes after the confirmation
    };
    const V recent = "2, 10, 0, 0";
    const Case cases[] = {
        {"all three at 2.05", "2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0", 0, kAll, {kApplied}},
        {"only the editor at 2.05", "2, 5, 0, 0", recent, recent, 0, kEditor, {kApplied}},
        {"dotted 2.1.0.0 reads 2.01", recent, recent, "2.1.0.0", 0, kLibrary, {kApplied}},
        {"exactly 2.00", recent, "2, 0, 0, 0", recent, 0, kLauncher, {kApplied}},
        {"all at 2.10", recent, recent, recent, 1, kNone, {kUpToDate}},
        {"newer than the patch", "2, 99, 0, 0", "3, 0, 0, 0", "2.10.0.0", 1, kNone, {kUpToDate}},
        {"editor at 1.80", "1, 80, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0", 12, kNone, {ErrorBox(kTooOld), kStopped}},
        {"library at 1.99", "2, 5, 0, 0", "2, 5, 0, 0", "1, 99", 12, kNone, {ErrorBox(kTooOld), kStopped}},
        {"no separator", "2", "2, 5, 0, 0", "2, 5, 0, 0", 11, kNone, {ErrorBox(kNoVersion), kStopped}},
        {"empty version", "", "2, 5, 0, 0", "2, 5, 0, 0", 11, kNone, {ErrorBox(kNoVersion), kStopped}},
        {"no version record", std::nullopt, "2, 5, 0, 0", "2, 5, 0, 0", 11, kNone, {ErrorBox(kNoVersion), kStopped}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstallation install;
        install.WriteStandardSettings();
        install.InstallOld(c.editor, c.launcher, c.library);
        CarriedCopies carried;
        vako::ui::CScriptedMessageBox boxes;
        EXPECT_EQ(CPatchUpdater(false).Run(), c.status);
        std::vector<Box> expected{kConfirm};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(Shown(boxes), expected);
        ExpectReplaced(install, c.replaced, FakeInstallation::OldBytes("vako", c.editor),
            FakeInstallation::OldBytes("ruko", c.launcher), FakeInstallation::OldBytes("libRuko.so", c.library));
        ExpectNoLeftovers(install);
    }
}

// The folders come from the local machine's settings only; the editor is
// checked before the settings of the library's folder are read.
TEST(PatchRun, ReportsAMissingInstallation)
{
    struct Case {
        const char* name;
        std::function<void(FakeInstallation&)> set;
    };
    const Case cases[] = {
        {"no settings", [](FakeInstallation&) {}},
        {"no EditPath", [](FakeInstallation& i) { i.WriteSettings("machine", {{"InstPath", i.InstallFolder()}}); }},
        {"empty EditPath",
         [](FakeInstallation& i) {
             i.WriteSettings("machine", {{"InstPath", i.InstallFolder()}, {"EditPath", ""}});
         }},
        {"no InstPath", [](FakeInstallation& i) { i.WriteSettings("machine", {{"EditPath", i.EditorFolder()}}); }},
        {"the current user's only",
         [](FakeInstallation& i) {
             i.WriteSettings("user", {{"InstPath", i.InstallFolder()}, {"EditPath", i.EditorFolder()}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstallation install;
        install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
        c.set(install);
        CarriedCopies carried;
        vako::ui::CScriptedMessageBox boxes;
        EXPECT_EQ(CPatchUpdater(false).Run(), 10);
        EXPECT_EQ(Shown(boxes), (std::vector<Box>{kConfirm, ErrorBox(kNotInstalled), kStopped}));
        EXPECT_EQ(ReadBytes(install.Editor()), FakeInstallation::OldBytes("vako", "2, 5, 0, 0"));
    }
}

TEST(PatchRun, SilentRunShowsNothing)
{
    struct Case {
        const char* name;
        std::optional<std::string> editor;
        int status;
    };
    const Case cases[] = {{"applied", "2, 5, 0, 0", 0}, {"up to date", "2, 10, 0, 0", 1}, {"too old", "1, 80, 0, 0", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstallation install;
        install.WriteStandardSettings();
        install.InstallOld(c.editor, "2, 10, 0, 0", "2, 10, 0, 0");
        CarriedCopies carried;
        vako::ui::CScriptedMessageBox boxes;
        EXPECT_EQ(CPatchUpdater(true).Run(), c.status);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(ReadBytes(install.Editor()) == CarriedCopies::NewBytes("vako"), c.status == 0);
    }
}

TEST(PatchRun, SilentSwitchIsTheFirstArgumentInAnyCase)
{
    struct Case {
        std::vector<const char*> args;
        bool silent;
    };
    const Case cases[] = {
        {{"ostrel", "/s"}, true}, {{"ostrel", "/S"}, true},       {{"ostrel"}, false},
        {{"ostrel", "-s"}, false}, {{"ostrel", "/sx"}, false},    {{"ostrel", "x", "/s"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSilentSwitch(static_cast<int>(c.args.size()), c.args.data()), c.silent) << c.args.back();
}

TEST(PatchRun, CancelLeavesEverythingAsItWas)
{
    FakeInstallation install;
    install.WriteStandardSettings();
    install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
    CarriedCopies carried;
    vako::ui::CScriptedMessageBox boxes;
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_EQ(CPatchUpdater(false).Run(), kExitCancelled);
    EXPECT_EQ(Shown(boxes), (std::vector<Box>{kConfirm}));
    ExpectReplaced(install, kNone, FakeInstallation::OldBytes("vako", "2, 5, 0, 0"),
        FakeInstallation::OldBytes("ruko", "2, 5, 0, 0"), FakeInstallation::OldBytes("libRuko.so", "2, 5, 0, 0"));
}

// The editor may live in the library's folder: the run locks it once.
TEST(PatchRun, OneFolderForEverything)
{
    FakeInstallation install;
    install.WriteSettings("machine", {{"InstPath", install.InstallFolder() + "/"}, {"EditPath", install.InstallFolder()}});
    install.InstallOld(std::nullopt, "2, 5, 0, 0", "2, 5, 0, 0");
    WriteBytes(install.InstallFolder() + "/vako", FakeInstallation::OldBytes("vako", "2, 5, 0, 0"), 0755);
    CarriedCopies carried;
    EXPECT_EQ(CPatchUpdater(true).Run(), 0);
    EXPECT_EQ(ReadBytes(install.InstallFolder() + "/vako"), CarriedCopies::NewBytes("vako"));
    EXPECT_EQ(ReadBytes(install.Library()), CarriedCopies::NewBytes("libRuko.so"));
    EXPECT_EQ(FolderNames(install.InstallFolder()), (std::set<std::string>{"libRuko.so", "ruko", "vako"}));
}

// A new file has the date 2006-02-20 00:00:00 local time as its access
// and modification times and the permissions of the file it replaced; the
// files left alone keep theirs.
TEST(PatchRun, NewFilesGetTheStampAndTheOldPermissions)
{
    FakeInstallation install;
    install.WriteStandardSettings();
    install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 10, 0, 0");
    ::chmod(install.Launcher().c_str(), 0750);
    struct stat before {};
    ::stat(install.Library().c_str(), &before);
    CarriedCopies carried;
    EXPECT_EQ(CPatchUpdater(true).Run(), 0);
    struct Case {
        std::string path;
        mode_t mode;
    };
    for (const Case& c : {Case{install.Editor(), 0755}, Case{install.Launcher(), 0750}}) {
        SCOPED_TRACE(c.path);
        struct stat info {};
        ASSERT_EQ(::stat(c.path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        for (std::time_t time : {info.st_mtim.tv_sec, info.st_atim.tv_sec}) {
            std::tm local{};
            localtime_r(&time, &local);
            EXPECT_EQ(std::make_tuple(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec),
                std::make_tuple(2006, 2, 20, 0, 0, 0));
        }
    }
    struct stat after {};
    ::stat(install.Library().c_str(), &after);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// Files of the old way of staging ("<target>_") that this run did not make
// stay where they are, whether it succeeds or fails.
TEST(PatchRun, LeavesFilesItDidNotMake)
{
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "succeeding");
        FakeInstallation install;
        install.WriteStandardSettings();
        install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
        WriteBytes(install.Editor() + "_", "someone's file");
        CarriedCopies carried;
        if (fail)
            carried.Remove(kLibraryResource);
        EXPECT_EQ(CPatchUpdater(true).Run(), fail ? 13 : 0);
        EXPECT_EQ(ReadBytes(install.Editor() + "_"), "someone's file");
        EXPECT_EQ(FolderNames(install.EditorFolder()), (std::set<std::string>{"vako", "vako_"}));
        EXPECT_EQ(FolderNames(install.InstallFolder()), (std::set<std::string>{"libRuko.so", "ruko"}));
    }
}

int FailRenameOverLibrary(const char* from, const char* to)
{
    if (std::string(to).ends_with("/libRuko.so") && std::string(from).find(".new-") != std::string::npos) {
        errno = EACCES;
        return -1;
    }
    return ::rename(from, to);
}

// Any failure of the second pass, before or while the files are put in
// place, leaves every old file in place and nothing beside them.
TEST(PatchRun, AFailureWhileReplacingKeepsAllOldFiles)
{
    struct Case {
        const char* name;
        std::function<void(CarriedCopies&)> carry;
        int (*rename)(const char*, const char*);
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"library copy missing", [](CarriedCopies& c) { c.Remove(kLibraryResource); }, nullptr, 13, kNoResource},
        {"launcher copy unreadable", [](CarriedCopies& c) { c.MakeUnloadable(kLauncherResource); }, nullptr, 14,
         kUnreadable},
        {"editor copy not newer",
         [](CarriedCopies& c) { c.Set(kEditorResource, CarriedCopies::NewBytes("vako", "2, 5, 0, 0")); }, nullptr, 14,
         kUnreadable},
        {"library copy inside the range",
         [](CarriedCopies& c) { c.Set(kLibraryResource, CarriedCopies::NewBytes("libRuko.so", "2, 9, 0, 0")); },
         nullptr, 14, kUnreadable},
        {"launcher copy without a version",
         [](CarriedCopies& c) { c.Set(kLauncherResource, CarriedCopies::NewBytes("ruko", std::nullopt)); }, nullptr,
         14, kUnreadable},
        {"last rename fails", [](CarriedCopies&) {}, &FailRenameOverLibrary, 15, kCreateFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstallation install;
        install.WriteStandardSettings();
        install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
        CarriedCopies carried;
        c.carry(carried);
        vako::ui::CScriptedMessageBox boxes;
        FileCalls calls;
        if (c.rename)
            calls.rename = c.rename;
        CPatchUpdater updater(false, calls);
        EXPECT_EQ(updater.Run(), c.status);
        EXPECT_EQ(Shown(boxes), (std::vector<Box>{kConfirm, ErrorBox(c.message), kStopped}));
        ExpectReplaced(install, kNone, FakeInstallation::OldBytes("vako", "2, 5, 0, 0"),
            FakeInstallation::OldBytes("ruko", "2, 5, 0, 0"), FakeInstallation::OldBytes("libRuko.so", "2, 5, 0, 0"));
        ExpectNoLeftovers(install);
    }
}

// A new file that cannot be made beside its target: its name would be
// longer than a path may be.
TEST(PatchRun, AFileThatCannotBeMadeIsError5)
{
    FakeInstallation install;
    std::string editorFolder = install.Root() + "/";
    while (editorFolder.size() + 200 + 5 < 4090)
        editorFolder += std::string(199, 'd') + "/";
    editorFolder += std::string(4090 - 5 - editorFolder.size(), 'e');
    ASSERT_EQ(editorFolder.size() + 5, 4090u);
    install.WriteSettings("machine", {{"InstPath", install.InstallFolder()}, {"EditPath", editorFolder}});
    install.InstallOld("2, 10, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
    WriteBytes(editorFolder + "/vako", FakeInstallation::OldBytes("vako", "2, 5, 0, 0"), 0755);
    CarriedCopies carried;
    vako::ui::CScriptedMessageBox boxes;
    CPatchUpdater updater(false);
    EXPECT_EQ(updater.Run(), 15);
    EXPECT_EQ(Shown(boxes), (std::vector<Box>{kConfirm, ErrorBox(kCreateFailed), kStopped}));
    EXPECT_NE(updater.LastFailure()->reason.find("File name too long"), std::string::npos);
    EXPECT_EQ(ReadBytes(editorFolder + "/vako"), FakeInstallation::OldBytes("vako", "2, 5, 0, 0"));
    EXPECT_EQ(FolderNames(editorFolder), (std::set<std::string>{"vako"}));
    EXPECT_EQ(ReadBytes(install.Launcher()), FakeInstallation::OldBytes("ruko", "2, 5, 0, 0"));
}

// A new file that cannot be written whole (a file-size limit) is error 6,
// not a success.
TEST(PatchRun, AShortWriteIsError6)
{
    FakeInstallation install;
    install.WriteStandardSettings();
    install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
    CarriedCopies carried;
    carried.Set(kEditorResource, CarriedCopies::NewBytes("vako") + std::string(100000, 'x'));
    vako::ui::CScriptedMessageBox boxes;
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 50000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    int status = CPatchUpdater(false).Run();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(status, 16);
    EXPECT_EQ(Shown(boxes), (std::vector<Box>{kConfirm, ErrorBox(kWriteFailed), kStopped}));
    ExpectReplaced(install, kNone, FakeInstallation::OldBytes("vako", "2, 5, 0, 0"),
        FakeInstallation::OldBytes("ruko", "2, 5, 0, 0"), FakeInstallation::OldBytes("libRuko.so", "2, 5, 0, 0"));
    ExpectNoLeftovers(install);
}

// A run paused at its first file call (its journal), until released is
// closed.
int g_pausedReady = -1;
int g_pausedRelease = -1;
int OpenAfterAPause(const char* path, int flags, mode_t mode)
{
    if (g_pausedReady >= 0) {
        char byte = 1;
        (void)!::write(g_pausedReady, &byte, 1);
        ::close(g_pausedReady);
        g_pausedReady = -1;
        (void)!::read(g_pausedRelease, &byte, 1);
    }
    return ::open(path, flags, mode);
}

// A child process running hold (ready: to write a byte to once it holds
// what it is to hold; release: ends at its end of file once the test lets
// the child end), started once it is ready; no pid when it ended first.
// The child's exit status is what hold returns.
struct HeldChild {
    pid_t pid = -1;
    int release = -1;
    // Lets the child end; its exit status.
    int End()
    {
        ::close(release);
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};
HeldChild StartHeld(const std::function<int(int ready, int release)>& hold)
{
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        _exit(hold(ready[1], release[0]));
    }
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    HeldChild child{pid, release[1]};
    if (!started) {
        child.End();
        return {};
    }
    return child;
}

// While another run works on the installation, a second one stays out.
TEST(PatchRun, ASecondRunStaysOut)
{
    FakeInstallation install;
    install.WriteStandardSettings();
    install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
    CarriedCopies carried;
    HeldChild first = StartHeld([](int ready, int release) {
        g_pausedReady = ready;
        g_pausedRelease = release;
        FileCalls calls;
        calls.open = &OpenAfterAPause;
        return CPatchUpdater(true, calls).Run();
    });
    ASSERT_GT(first.pid, 0);
    vako::ui::CScriptedMessageBox boxes;
    CPatchUpdater second(false);
    EXPECT_EQ(second.Run(), 17);
    EXPECT_EQ(Shown(boxes), (std::vector<Box>{kConfirm, ErrorBox(kOther), kStopped}));
    EXPECT_NE(second.LastFailure()->reason.find("another run"), std::string::npos);
    EXPECT_EQ(ReadBytes(install.Editor()), FakeInstallation::OldBytes("vako", "2, 5, 0, 0"));
    EXPECT_EQ(first.End(), kExitApplied);
    EXPECT_EQ(CPatchUpdater(true).Run(), kExitNothingToDo);
    ExpectReplaced(install, kAll, "", "", "");
    ExpectNoLeftovers(install);
}

// Locks that whoever may read the installation can take hold no run off:
// on the folders themselves, and on the lock files a killed run left
// (only the updater's user can open those). Such a run's lock files are
// taken over and removed.
TEST(PatchRun, LocksAReaderCanTakeHoldNoRunOff)
{
    struct Case {
        const char* name;
        uid_t reader;          // -1: the updater's own user
        bool killedRunBefore;  // a run killed while it held its locks
    };
    const Case cases[] = {
        {"this user's locks on the folders", static_cast<uid_t>(-1), false},
        {"a reader's, after a killed run", 65534, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reader != static_cast<uid_t>(-1) && ::geteuid() != 0)
            continue;  // only root can be another user
        FakeInstallation install;
        install.WriteStandardSettings();
        install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
        ASSERT_EQ(::chmod(install.Root().c_str(), 0755), 0);
        CarriedCopies carried;
        const std::vector<std::string> folders{install.EditorFolder(), install.InstallFolder()};
        if (c.killedRunBefore) {
            StartHeld([&](int, int) -> int {
                CFolderLocks locks;
                for (const std::string& folder : folders)
                    locks.Lock(folder);
                _exit(0);
            });
            EXPECT_TRUE(fs::exists(install.EditorFolder() + "/" + kLockFileName));
        }
        HeldChild reader = StartHeld([&](int ready, int release) {
            if (c.reader != static_cast<uid_t>(-1) &&
                (::setgroups(0, nullptr) != 0 || ::setgid(c.reader) != 0 || ::setuid(c.reader) != 0))
                return 2;
            for (const std::string& folder : folders) {
                int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
                if (fd < 0 || ::flock(fd, LOCK_SH | LOCK_NB) != 0)
                    return 3;
                int lock = ::open((folder + "/" + kLockFileName).c_str(), O_RDONLY | O_NONBLOCK);
                if (lock >= 0 && ::flock(lock, LOCK_SH | LOCK_NB) != 0)
                    return 4;
            }
            char byte = 1;
            if (::write(ready, &byte, 1) != 1)
                return 5;
            (void)!::read(release, &byte, 1);
            return 0;
        });
        ASSERT_GT(reader.pid, 0);
        EXPECT_EQ(CPatchUpdater(true).Run(), kExitApplied);
        EXPECT_EQ(reader.End(), 0);
        ExpectReplaced(install, kAll, "", "", "");
        ExpectNoLeftovers(install);
    }
}

} // namespace
