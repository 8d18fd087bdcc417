#include "printfile/SaveTransaction.h"

#include "platform/CodePage.h"
#include "platform/TempFiles.h"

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
#include <cstdlib>
#include <fstream>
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
