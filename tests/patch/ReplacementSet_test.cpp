// Replacing a set of files all or none: the renames into place and their
// undoing.
#include "PatchTestSupport.h"

#include "patch/PatchError.h"
#include "patch/ReplacementSet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The new c is refused; putting back a fails too.
int RefuseNewCAndOldA(const char* from, const char* to)
{
    std::string source = from, target = to;
    if ((target.ends_with("/c") && source.find(".new-") != std::string::npos) ||
        (target.ends_with("/a") && source.find(".old-") != std::string::npos)) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

int RefuseNewC(const char* from, const char* to)
{
    if (std::string(to).ends_with("/c") && std::string(from).find(".new-") != std::string::npos) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

FileCalls WithRename(int (*rename)(const char*, const char*))
{
    FileCalls calls;
    calls.rename = rename;
    return calls;
}

class ReplacementSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"a", "b", "c"})
            WriteBytes(Path(name), std::string("old ") + name);
    }
    std::string Path(const char* name) { return install.Root() + "/" + name; }
    std::string Journal() { return install.Root() + "/journal"; }
    void StageAll(CReplacementSet& set)
    {
        for (const char* name : {"a", "b", "c"}) {
            std::string bytes = std::string("new ") + name;
            set.Stage(Path(name), bytes.data(), bytes.size(), 0);
        }
    }
    FakeInstallation install;
};

TEST_F(ReplacementSetTest, PutsEveryOldFileBackWhenOneRenameFails)
{
    {
        CReplacementSet set(Journal(), WithRename(&RefuseNewC));
        StageAll(set);
        try {
            set.CommitAll();
            ADD_FAILURE() << "committed";
        } catch (const PatchFailure& failure) {
            EXPECT_EQ(failure.code, kPatchCreateFailed);
        }
    }
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(ReadBytes(Path(name)), std::string("old ") + name);
    EXPECT_EQ(Names(install.Root()), (std::set<std::string>{"a", "b", "c"}));
}

// An old file that cannot be put back is kept under its second name, which
// the error names, and is not removed.
TEST_F(ReplacementSetTest, KeepsAnOldFileItCannotPutBack)
{
    std::string reason;
    {
        CReplacementSet set(Journal(), WithRename(&RefuseNewCAndOldA));
        StageAll(set);
        try {
            set.CommitAll();
        } catch (const PatchFailure& failure) {
            reason = failure.reason;
        }
    }
    // The journal stays with it, for the next run to put it back.
    std::set<std::string> names = Names(install.Root());
    ASSERT_EQ(names.size(), 5u);
    EXPECT_TRUE(names.count("journal"));
    std::string kept;
    for (const std::string& name : names) {
        if (name.starts_with("a.old-"))
            kept = install.Root() + "/" + name;
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(ReadBytes(kept), "old a");
    EXPECT_NE(reason.find(kept), std::string::npos) << reason;
    EXPECT_EQ(ReadBytes(Path("b")), "old b");
    EXPECT_EQ(ReadBytes(Path("c")), "old c");
}

TEST_F(ReplacementSetTest, StagedFilesGoWhenNotCommitted)
{
    {
        CReplacementSet set(Journal());
        StageAll(set);
        EXPECT_EQ(Names(install.Root()).size(), 7u);  // with the journal
    }
    EXPECT_EQ(Names(install.Root()), (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ReadBytes(Path("a")), "old a");
}

// Something put in place of a staged file before the commit (a FIFO here)
// is not waited on: the commit fails at once with error 6 and every old
// file stays. (In a child bounded by an alarm: a wait would be for ever.)
TEST_F(ReplacementSetTest, AFifoInPlaceOfAStagedFileIsNotWaitedOn)
{
    pid_t child = fork();
    if (child == 0) {
        ::alarm(30);
        CReplacementSet set(Journal());
        std::string staged = set.Stage(Path("a"), "new a", 5, 0);
        if (::unlink(staged.c_str()) != 0 || ::mkfifo(staged.c_str(), 0600) != 0)
            _exit(2);
        try {
            set.CommitAll();
        } catch (const PatchFailure& failure) {
            _exit(failure.code == kPatchWriteFailed && failure.reason.find(staged) != std::string::npos ? 0 : 3);
        }
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadBytes(Path("a")), "old a");
}

} // namespace
