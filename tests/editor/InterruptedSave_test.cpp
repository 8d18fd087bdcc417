// The editor killed in the middle of a save (strace stops it at a system
// call of the save): the worksheet stays whole, and the hidden files the
// save had made beside it go with the next open or save of the worksheet,
// while every other file there stays, a live save's too.
#include "OpenedWorksheets.h"
#include "SaveWays.h"
#include "ViewCommandFixture.h"

#include "editor/CTovikDoc.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "tests/support/SavedEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The unity batch this file is compiled in holds other test files with
// helpers of the same names.
extern char** environ;

namespace interrupted_save_tests {

using namespace editor_test;
namespace fs = std::filesystem;

namespace {

constexpr char kWorkerVariable[] = "VAKO_INTERRUPTED_SAVE_OF";

std::string SelfProgram()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).string();
}

bool HasStrace()
{
    return std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0;
}

// The hidden names in folder, sorted.
std::vector<std::string> HiddenNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.')
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every name in folder.
std::vector<std::string> AllNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Runs this test program as the worker that saves the worksheet, under
// strace killing it at the when-th call of syscall; true when it was
// killed (strace passes the kill on). Ends it after two minutes whatever.
bool SaveKilledAt(const std::string& worksheet, const std::string& syscall, int when)
{
    const std::string inject = "inject=" + syscall + ":signal=SIGKILL:when=" + std::to_string(when);
    const std::string trace = "trace=" + syscall;
    const std::string filter = "--gtest_filter=InterruptedSaveWorker.SavesTheWorksheet";
    std::string self = SelfProgram();
    std::vector<std::string> arguments{"strace", "-qq", "-o", "/dev/null", "-e", trace, "-e", inject, self, filter};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::string variable = std::string(kWorkerVariable) + "=" + worksheet;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(variable.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "strace", &quiet, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        ADD_FAILURE() << "strace could not be started";
        return false;
    }
    int status = 0;
    for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; ++waited) {
        if (waited > 2 * 60 * 50) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the save under strace did not end in two minutes";
            return false;
        }
        usleep(20000);
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class InterruptedSave : public ViewCommands {
protected:
    // Files beside the worksheet that no save of it made, or that a save
    // still writes: every one must stay.
    void MakeBystanders(const fs::path& folder, const std::string& worksheet)
    {
        m_prefix = vako::StagedNamePrefix((folder / worksheet).string());
        for (const std::string& name : {std::string(".vako-Ab12Cd"), std::string(".another.qvp.vako-Ab12Cd"),
                                        m_prefix + "Ab12C", m_prefix + "Ab12Cd.bak", m_prefix.substr(1) + "Ab12Cd"})
            Write(folder / name, "not the editor's");
        fs::create_directory(folder / (m_prefix + "Dir001"));
        Write(m_home / "elsewhere", "a file a link points to");
        fs::create_symlink(m_home / "elsewhere", folder / (m_prefix + "Link01"));
        Write(folder / (m_prefix + "Other1"), "another user's");
        m_otherUser = ::chown((folder / (m_prefix + "Other1")).c_str(), 4242, 4242) == 0;
        if (!m_otherUser)
            fs::remove(folder / (m_prefix + "Other1"));
        // A second editor saving the same worksheet at this moment.
        m_liveSave = std::make_unique<vako::CStagedFile>((folder / worksheet).string());
        ASSERT_TRUE(m_liveSave->IsValid());
        Write(m_liveSave->WritePathUtf8(), "a save going on");
    }

    std::vector<std::string> BystanderNames() const
    {
        std::vector<std::string> names{m_prefix + "Ab12C", m_prefix + "Ab12Cd.bak", m_prefix + "Dir001",
                                       m_prefix + "Link01", ".another.qvp.vako-Ab12Cd", ".vako-Ab12Cd",
                                       fs::path(m_liveSave->StagedPathUtf8()).filename().string()};
        if (m_otherUser)
            names.push_back(m_prefix + "Other1");
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_prefix; // of the worksheet's temporary names
    bool m_otherUser = false;
    std::unique_ptr<vako::CStagedFile> m_liveSave;
};

// Killed before anything was put in place (at the first flush, the
// journal's) and after the journal was, then opened or saved again: the
// hidden files of the killed save are gone, the worksheet opens whole, and
// everything else beside it stays as it was. A package is killed at its
// last flush, that of the package itself, after its print file was written
// in the temporary folder.
TEST_F(InterruptedSave, NextOpenOrSaveRemovesWhatTheKilledSaveLeft)
{
    if (!HasStrace())
        GTEST_SKIP() << "strace is missing or cannot trace here";
    // Names of 250 bytes: the temporary names of their saves are
    // shortened to fit, and still found as theirs.
    const std::string longPrint = LongJapaneseName(82, ".qvp"), longPackage = LongJapaneseName(82, ".qvb");
    const struct {
        const char* what;
        const char* worksheet;
        int flush;      // the save is killed at this call of fsync
        bool reopened;  // then the worksheet is opened; else saved over from another one
    } cases[] = {
        {"killed before the journal, then opened", "editor.qvp", 1, true},
        {"killed before the journal, then saved", "editor.qvp", 1, false},
        {"killed after the journal, then opened", "editor.qvp", 2, true},
        {"a package killed, then opened", "editor.qvb", 6, true},
        {"a package killed, then saved", "editor.qvb", 6, false},
        {"a long name killed after the journal, then opened", longPrint.c_str(), 2, true},
        {"a long name killed after the journal, then saved", longPrint.c_str(), 2, false},
        {"a long-named package killed, then opened", longPackage.c_str(), 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = m_home / "sheets";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string worksheet = (folder / c.worksheet).string();
        const bool package = fs::path(worksheet).extension() == ".qvb";
        const std::string other = (folder / "other.qvp").string();
        fs::copy_file(opened_worksheets::ProjectFile("samples/prints/editor.qvp"), folder / "editor.qvp");
        for (const char* side : {"editor-01.png", "editor-01.bin", "editor-02.png"})
            fs::copy_file(opened_worksheets::ProjectFile(std::string("samples/prints/") + side), folder / side);
        fs::copy_file(opened_worksheets::ProjectFile("tests/printfile/fixtures/minimal.qvp"), other);
        if (std::string(c.worksheet) != "editor.qvp") {
            ASSERT_TRUE(Start({(folder / "editor.qvp").string()}));
            ASSERT_TRUE((package ? AsPackage : CtrlS)(*Document(), worksheet));
            TearDownApp();
        }
        MakeBystanders(folder, c.worksheet);
        const std::vector<std::string> before = HiddenNames(folder);

        ASSERT_TRUE(SaveKilledAt(worksheet, "fsync", c.flush)) << "the save was not killed";
        const std::vector<std::string> killed = HiddenNames(folder);
        ASSERT_NE(killed, before) << "the killed save left nothing to settle";

        if (c.reopened) {
            ASSERT_TRUE(Start({worksheet}));
        } else {
            ASSERT_TRUE(Start({other}));
            ASSERT_TRUE((package ? AsPackage : CtrlS)(*Document(), worksheet));
        }
        EXPECT_EQ(HiddenNames(folder), BystanderNames());
        // The worksheet with its pictures opens whole.
        m_boxes.Clear();
        ASSERT_TRUE(Start({worksheet}));
        EXPECT_EQ(Document()->GetPathName().str(), Utf8ToAnsiPath(worksheet));
        // No box tells of a file or picture that could not be read.
        for (const std::string& shown : Messages())
            for (const char* word : {"ファイル", "画像"})
                EXPECT_EQ(shown.find(word), std::string::npos) << AnsiToUtf8(shown);
        // The save going on all along can still put its file in place.
        const std::string live = m_liveSave->StagedPathUtf8();
        EXPECT_EQ(std::ifstream(live).good(), true);
        m_liveSave.reset();
        TearDownApp();
    }
}

// A package save killed after the print file was written into its private
// folder in the temporary folder leaves that folder: the next start of the
// editor, or the next package save, removes it, and nothing else there:
// neither a folder a live editor holds, nor another user's, nor a name of
// another form, nor a link.
TEST_F(InterruptedSave, AKilledPackageSavesWorkFolderGoesWithTheNextStartOrSave)
{
    if (!HasStrace())
        GTEST_SKIP() << "strace is missing or cannot trace here";
    SavedEnvironment environment({"TMPDIR"});
    const fs::path temporary = m_home / "tmp", folder = m_home / "sheets";
    fs::create_directories(temporary);
    fs::create_directories(folder);
    setenv("TMPDIR", temporary.c_str(), 1);
    for (const char* name : {"editor.qvp", "editor-01.png", "editor-01.bin", "editor-02.png"})
        fs::copy_file(opened_worksheets::ProjectFile(std::string("samples/prints/") + name), folder / name);
    const std::string worksheet = (folder / "editor.qvb").string();
    ASSERT_TRUE(Start({(folder / "editor.qvp").string()}));
    ASSERT_TRUE(AsPackage(*Document(), worksheet));
    TearDownApp();
    // What stays: a live editor's folder, another user's, other forms.
    vako::CPrivateTempFolder live;
    ASSERT_TRUE(live.IsValid());
    for (const char* name : {"vako-Ab12C", "vako-Ab12Cd7", "vako-fuzz-Ab12Cd", "vako-Other1"})
        fs::create_directory(temporary / name);
    if (::chown((temporary / "vako-Other1").c_str(), 4242, 4242) != 0)
        fs::remove(temporary / "vako-Other1");
    fs::create_directory_symlink(folder, temporary / "vako-Link01");
    const std::vector<std::string> bystanders = AllNames(temporary);

    for (const bool started : {true, false}) {
        SCOPED_TRACE(started ? "then the editor starts" : "then an editor open all along saves a package");
        if (!started) {
            ASSERT_TRUE(Start({(folder / "editor.qvp").string()}));
        }
        ASSERT_TRUE(SaveKilledAt(worksheet, "fsync", 6)) << "the save was not killed";
        // The killed save's work folder (the worker's own test folder and
        // the toolkit's runtime folder stand there too).
        std::vector<std::string> left;
        for (const std::string& name : AllNames(temporary))
            if (name.size() == 11 && name.rfind("vako-", 0) == 0 &&
                std::find(bystanders.begin(), bystanders.end(), name) == bystanders.end())
                left.push_back(name);
        ASSERT_FALSE(left.empty()) << "no work folder left";
        if (started) {
            ASSERT_TRUE(Start({(folder / "editor.qvp").string()}));
        } else {
            ASSERT_TRUE(AsPackage(*Document(), (folder / "again.qvb").string()));
        }
        for (const std::string& name : left)
            EXPECT_FALSE(fs::exists(fs::symlink_status(temporary / name))) << name;
        for (const std::string& name : bystanders)
            EXPECT_TRUE(fs::exists(fs::symlink_status(temporary / name))) << name;
        TearDownApp();
    }
    EXPECT_TRUE(fs::is_regular_file(folder / "editor-01.png"));
}

} // namespace

// Opens the worksheet named in the environment and saves it in place
// (Ctrl+S), as the teacher's editor does; the test above kills it.
TEST(InterruptedSaveWorker, SavesTheWorksheet)
{
    const char* worksheet = std::getenv(kWorkerVariable);
    if (!worksheet)
        GTEST_SKIP() << "runs only as the worker of InterruptedSave";
    class Worker : public ViewCommands {
    public:
        void TestBody() override {}
        void Save(const std::string& path)
        {
            ASSERT_TRUE(Start({path}));
            Document()->SetModifiedFlag(TRUE);
            ASSERT_TRUE(Document()->OnSaveDocument(Utf8ToAnsiPath(path).c_str()));
        }
    } worker;
    worker.Save(worksheet);
}

} // namespace interrupted_save_tests
