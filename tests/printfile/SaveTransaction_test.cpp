#include "printfile/SaveTransaction.h"

#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/OtherUser.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern char** environ;

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace save_transaction_tests {

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One save of a worksheet "w" in folder: its side files w-01.png ..
// w-0<sides>.png and the print file w.qvp, each holding the version.
bool Save(const std::string& folder, int version, int sides = 2)
{
    CSaveTransaction transaction{CString(Utf8ToAnsi(folder + "/w.qvp"))};
    for (int i = 1; i <= sides; ++i) {
        const std::string target = folder + "/w-0" + std::to_string(i) + ".png";
        Write(AnsiToUtf8(transaction.StageSideFile(CString(Utf8ToAnsi(target))).str()),
              "side " + std::to_string(i) + " of " + std::to_string(version));
    }
    const CString staged = transaction.StagePrintFile(CString(Utf8ToAnsi(folder + "/w.qvp")));
    Write(AnsiToUtf8(staged.str()), "print of " + std::to_string(version));
    return transaction.Commit() == TRUE;
}

// A save that cannot put one of its files in place (a folder with a file
// in it stands where the file goes) leaves every file as it was: the side
// files it replaced come back, a side file that was new goes, and nothing
// of its own stays behind.
TEST(SaveTransaction, FailureToPutAFileInPlaceLeavesEveryFileAsItWas)
{
    struct Case {
        const char* name;
        const char* blocked; // the target made a folder
        int sides;           // side files of the failing save
    } cases[] = {
        {"the print file", "w.qvp", 2},
        {"the print file, with a side file that is new", "w.qvp", 3},
        {"the second side file", "w-02.png", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vako::CPrivateTempFolder folder;
        ASSERT_TRUE(folder.IsValid());
        const std::string dir = folder.PathUtf8();
        ASSERT_TRUE(Save(dir, 1));
        const std::string blocked = dir + "/" + c.blocked;
        ASSERT_TRUE(vako::RemoveTree(blocked));
        ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
        Write(blocked + "/inside", "keeps the folder from being replaced");
        const std::vector<std::string> before = Names(dir);

        EXPECT_FALSE(Save(dir, 2, c.sides));
        EXPECT_EQ(Names(dir), before);
        for (const char* side : {"w-01.png", "w-02.png"}) {
            if (std::string(side) != c.blocked) {
                EXPECT_EQ(Read(dir + "/" + side), std::string("side ") + side[3] + " of 1") << side;
            }
        }
        if (std::string(c.blocked) != "w.qvp") {
            EXPECT_EQ(Read(dir + "/w.qvp"), "print of 1");
        }
    }
}

// A journal beside the print file while another editor's save is still
// putting its files in place (it holds its print file's temporary file):
// an open or save meanwhile leaves that save alone; once the save is gone
// without finishing, the next one undoes it.
TEST(SaveTransaction, ASaveStillGoingOnIsNotUndone)
{
    vako::CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string dir = folder.PathUtf8();
    const std::string print = dir + "/w.qvp", side = dir + "/w-01.png";
    const std::string temporary = dir + "/.w.qvp.vako-Print1", kept = dir + "/.w.qvp.vako-Kept01";
    Write(print, "print of 1");
    Write(kept, "side 1 of 1");
    Write(side, "side 1 of 2"); // already put in place
    Write(temporary, "print of 2");
    auto identity = [](const std::string& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    };
    std::string journal;
    for (const std::string& field : {std::string("vako-save 1"), print, temporary, identity(temporary), side,
                                     dir + "/.w.qvp.vako-Side01", kept, identity(side)})
        journal += field + '\0';
    Write(dir + "/.w.qvp.vako-save", journal);
    chmod((dir + "/.w.qvp.vako-save").c_str(), 0600);
    const int saving = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(saving, 0);
    ASSERT_EQ(flock(saving, LOCK_EX), 0);

    RecoverInterruptedSave(print);
    EXPECT_EQ(Read(side), "side 1 of 2");
    EXPECT_EQ(Read(kept), "side 1 of 1");
    EXPECT_EQ(Read(temporary), "print of 2");
    EXPECT_TRUE(std::ifstream(dir + "/.w.qvp.vako-save").good());

    close(saving); // the other editor ends without finishing
    RecoverInterruptedSave(print);
    EXPECT_EQ(Read(print), "print of 1");
    EXPECT_EQ(Read(side), "side 1 of 1");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"w-01.png", "w.qvp"}));
}

std::string JournalText(const std::vector<std::string>& fields)
{
    std::string text;
    for (const std::string& field : fields)
        text += field + '\0';
    return text;
}

// A journal in a shared folder (mode 1777) beside the teacher's ws.qvp
// that this user's save did not write, or that names any file but the
// worksheet's own in its own folder, or that is no regular file: nothing
// it names is renamed or removed, it stays as it is, and the line returned
// says that it was not used and why. A FIFO or device in its place is
// passed over at once.
TEST(SaveTransaction, AJournalNotTheUsersOwnIsLeftAloneWhole)
{
    vako::CPrivateTempFolder base;
    ASSERT_TRUE(base.IsValid());
    ASSERT_EQ(chmod(base.PathUtf8().c_str(), 0755), 0);
    const std::string shared = base.PathUtf8() + "/shared", other = base.PathUtf8() + "/private";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    const std::string print = shared + "/ws.qvp", journal = shared + "/.ws.qvp.vako-save";
    Write(print, "print of 2");
    Write(shared + "/ws-01.png", "side 1 of 2");
    Write(shared + "/.ws.qvp.vako-Kept01", "side 1 of 1");
    Write(shared + "/notes.txt", "the teacher's notes");
    for (const char* name : {"grades.xlsx", "report.docx", "config"})
        Write(other + "/" + name, std::string("the teacher's ") + name);
    // The print file's save cut short, as its journal names it, and the
    // same journal naming files of another folder, one replaced by a file
    // of the writer's.
    const std::string own = JournalText({"vako-save 1", print, shared + "/.ws.qvp.vako-Print1", "", shared + "/ws-01.png",
                                         shared + "/.ws.qvp.vako-Side01", shared + "/.ws.qvp.vako-Kept01", ""});
    const std::string foreign =
        JournalText({"vako-save 1", print, shared + "/.ws.qvp.vako-Print1", "", other + "/config",
                     other + "/grades.xlsx", shared + "/planted", "", other + "/ws-02.png", other + "/report.docx", "", ""});
    const std::string sameFolder = JournalText({"vako-save 1", print, shared + "/.ws.qvp.vako-Print1", "",
                                                shared + "/notes.txt", shared + "/ws-01.png",
                                                shared + "/.ws.qvp.vako-Kept01", ""});
    auto ours = [&](const std::string& text, mode_t mode) {
        return [&, text, mode](const std::string& path) {
            Write(path, text);
            return chmod(path.c_str(), mode) == 0;
        };
    };
    struct Case {
        std::string what;
        std::function<bool(const std::string&)> make; // the journal at that path; false to skip the case
        const char* why;
    };
    std::vector<Case> cases{
        {"another user's", [&](const std::string& path) { return WriteFileAsOtherUser(path, foreign); },
         "ほかのユーザーのファイルです"},
        {"ours, naming files of another folder", ours(foreign, 0600), "このプリントのものでないファイル"},
        {"ours, naming another file of the folder", ours(sameFolder, 0600), "このプリントのものでないファイル"},
        {"ours, others may write it", ours(own, 0620), "ほかのユーザーも書き換えられる"},
        {"a link to a journal of ours",
         [&](const std::string& path) {
             Write(other + "/journal", own);
             chmod((other + "/journal").c_str(), 0600);
             return symlink((other + "/journal").c_str(), path.c_str()) == 0;
         },
         "リンクです"},
    };
    const std::vector<NonRegularFile> nonRegular = NonRegularFiles();
    for (const NonRegularFile& file : nonRegular)
        cases.push_back({file.name,
                         [&file](const std::string& path) {
                             file.make(path);
                             return true;
                         },
                         file.name == std::string("link to a device") ? "リンクです"
                                                                      : "通常のファイルではありません"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(shared + "/planted", "the writer's own");
        if (!c.make(journal)) {
            std::printf("skipped: %s (no other user here)\n", c.what.c_str());
            vako::RemoveTree(shared + "/planted");
            continue;
        }
        const auto before = FolderSnapshot(base.PathUtf8());

        const std::string notice = RecoverInterruptedSave(print);
        EXPECT_EQ(FolderSnapshot(base.PathUtf8()), before);
        EXPECT_EQ(notice.rfind("保存の回復用ファイル「" + Utf8ToAnsi(journal) + "」は使いませんでした（", 0), 0u)
            << AnsiToUtf8(notice);
        EXPECT_NE(notice.find(c.why), std::string::npos) << AnsiToUtf8(notice);
        vako::RemoveTree(journal);
        vako::RemoveTree(shared + "/planted");
        vako::RemoveTree(other + "/journal");
    }
}

// The worker of the next test: saves new versions until it is killed.
TEST(SaveTransactionWorker, SavesUntilKilled)
{
    const char* dir = std::getenv("VAKO_SAVE_WORKER_DIR");
    if (!dir)
        GTEST_SKIP() << "runs only as the worker of SaveTransaction.KilledSaveNeverMixesVersions";
    for (int version = 2;; ++version)
        Save(dir, version);
}

// A save killed at any moment, then settled by the next open or save,
// leaves the print file and its side files of one and the same version.
TEST(SaveTransaction, KilledSaveNeverMixesVersions)
{
    vako::CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string dir = folder.PathUtf8();
    ASSERT_TRUE(Save(dir, 1));
    std::mt19937 random(12345);
    int mixedBefore = 0, cutInCommit = 0;
    for (int round = 0; round < 30; ++round) {
        std::string self(4096, '\0');
        self.resize(size_t(std::max<ssize_t>(0, readlink("/proc/self/exe", self.data(), self.size()))));
        std::string filter = "--gtest_filter=SaveTransactionWorker.SavesUntilKilled";
        std::string environment = "VAKO_SAVE_WORKER_DIR=" + dir;
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            env.push_back(*e);
        env.push_back(environment.data());
        env.push_back(nullptr);
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t worker = 0;
        ASSERT_EQ(posix_spawn(&worker, self.c_str(), nullptr, nullptr, argv, env.data()), 0);
        usleep(useconds_t(100000 + random() % 150000));
        kill(worker, SIGKILL);
        int status = 0;
        waitpid(worker, &status, 0);

        const std::string print = Read(dir + "/w.qvp");
        const std::string version = print.substr(print.rfind(' ') + 1);
        mixedBefore += Read(dir + "/w-01.png") != "side 1 of " + version;
        cutInCommit += std::ifstream(dir + "/.w.qvp.vako-save").good();
        RecoverInterruptedSave(dir + "/w.qvp");
        const std::string settled = Read(dir + "/w.qvp");
        const std::string kept = settled.substr(settled.rfind(' ') + 1);
        EXPECT_EQ(Read(dir + "/w-01.png"), "side 1 of " + kept) << "round " << round;
        EXPECT_EQ(Read(dir + "/w-02.png"), "side 2 of " + kept) << "round " << round;
        EXPECT_FALSE(std::ifstream(dir + "/.w.qvp.vako-save").good());
    }
    // How many kills landed while files were being replaced, and how many
    // left a mix that only the settling put right.
    RecordProperty("cut while replacing", cutInCommit);
    RecordProperty("mixed before settling", mixedBefore);
}

} // namespace

} // namespace save_transaction_tests
