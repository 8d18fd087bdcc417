#include "platform/TempFiles.h"

#include "platform/PathParts.h"
#include "tests/platform/CabinetBuilder.h"
#include "tests/support/OtherUserIds.h"
#include "tests/support/SavedEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace vako;

namespace {

bool Exists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

} // namespace

TEST(PrivateTempFolder, IsPrivateUnderTmpdirAndGoesWithItsContent)
{
    CPrivateTempFolder base;
    ASSERT_TRUE(base.IsValid());
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", (base.PathUtf8() + "/").c_str(), 1);
    std::string path;
    {
        CPrivateTempFolder folder;
        ASSERT_TRUE(folder.IsValid());
        path = folder.PathUtf8();
        EXPECT_EQ(path.rfind(base.PathUtf8() + "/", 0), 0u);
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(folder.AnsiFolder(), path + "/");
        ASSERT_EQ(mkdir(folder.FileUtf8("sub").c_str(), 0500), 0);
        cabtest::WriteFile(folder.FileUtf8("file"), "x");
        ASSERT_EQ(symlink(base.PathUtf8().c_str(), folder.FileUtf8("link").c_str()), 0);
    }
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(Exists(base.PathUtf8())); // a link inside was not followed
    setenv("TMPDIR", "relative/path", 1);
    CPrivateTempFolder fallback;
    EXPECT_EQ(fallback.PathUtf8().rfind("/tmp/", 0), 0u);
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

// Every program takes $TMPDIR by one rule: a folder it cannot make files in
// (missing, a file, read-only) is passed over for /tmp, as an unset or
// relative one is, and the private folders go there.
TEST(TemporaryFolderBase, AFolderThatCannotBeUsedIsPassedOverForTmp)
{
    CPrivateTempFolder base;
    ASSERT_TRUE(base.IsValid());
    // Others may pass through to the read-only folder, not write there.
    ASSERT_EQ(chmod(base.PathUtf8().c_str(), 0711), 0);
    const std::string usable = base.FileUtf8("usable"), readOnly = base.FileUtf8("read-only");
    ASSERT_EQ(mkdir(usable.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
    ASSERT_EQ(symlink(usable.c_str(), base.FileUtf8("link").c_str()), 0);
    cabtest::WriteFile(base.FileUtf8("file"), "not a folder");
    struct Case {
        const char* what;
        const char* tmpdir;  // null: not set
        std::string expected;
        bool asOtherUser;
    };
    const std::string missing = base.FileUtf8("missing"), file = base.FileUtf8("file"), link = base.FileUtf8("link"),
                      slashed = usable + "/";
    const Case cases[] = {
        {"not set", nullptr, "/tmp", false},
        {"relative", "usable", "/tmp", false},
        {"missing", missing.c_str(), "/tmp", false},
        {"a file", file.c_str(), "/tmp", false},
        {"read-only", readOnly.c_str(), "/tmp", true},
        {"a folder", slashed.c_str(), usable, false},
        {"a link the user set to a folder", link.c_str(), link, false},
    };
    SavedEnvironment saved({"TMPDIR"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tmpdir)
            setenv("TMPDIR", c.tmpdir, 1);
        else
            unsetenv("TMPDIR");
        EffectiveOtherUser user(c.asOtherUser);
        EXPECT_EQ(TemporaryFolderBase(), c.expected);
        CPrivateTempFolder folder;
        ASSERT_TRUE(folder.IsValid());
        EXPECT_EQ(folder.PathUtf8().rfind(c.expected + "/vako-", 0), 0u) << folder.PathUtf8();
    }
}

// A $TMPDIR where another user may rename what the programs make (the
// owner of a folder renames any entry in it, sticky or not; anybody who may
// write a folder without the sticky bit does) is passed over for /tmp: that
// user could swap each private folder for a link the moment it is made. So
// is a folder inside such a folder, which that user could move away.
TEST(TemporaryFolderBase, AFolderWhereAnotherUserMayMoveItsEntriesIsPassedOver)
{
    CPrivateTempFolder base;
    ASSERT_TRUE(base.IsValid());
    ASSERT_EQ(chmod(base.PathUtf8().c_str(), 0711), 0);
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;  // 0: the user's own
        bool used;
    };
    const Case cases[] = {
        {"shared-own", 01777, 0, true},
        {"private-own", 0755, 0, true},
        {"open-own", 0777, 0, false},
        {"group-own", 0770, 0, false},
        {"shared-others", 01777, EffectiveOtherUser::kNobody, false},
        // The user's own folder in a folder another user may rename it in.
        {"open-own/inner", 0700, 0, false},
        {"shared-others/inner", 0700, 0, false},
        {"shared-own/inner", 0700, 0, true},
    };
    SavedEnvironment saved({"TMPDIR"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = base.FileUtf8(c.name);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        if (c.owner != 0 && ::chown(folder.c_str(), c.owner, c.owner) != 0)
            GTEST_SKIP() << "not root: no folder of another user";
        setenv("TMPDIR", folder.c_str(), 1);
        EXPECT_EQ(TemporaryFolderBase(), c.used ? folder : "/tmp");
    }
}

// $TMPDIR is judged as written, each link on the way where it stands: a
// link another user owns, or one of the user's own in a folder another user
// may move its entries in, can be pointed elsewhere the moment after it is
// judged, so a path through either is passed over for /tmp, wherever it
// leads. The user's own links in the user's own folders are followed.
TEST(TemporaryFolderBase, APathThroughALinkAnotherUserMayPointElsewhereIsPassedOver)
{
    CPrivateTempFolder base;
    ASSERT_TRUE(base.IsValid());
    ASSERT_EQ(chmod(base.PathUtf8().c_str(), 0711), 0);
    const auto at = [&](const std::string& name) { return base.FileUtf8(name); };
    const std::string teacher = at("teacher");
    ASSERT_EQ(mkdir(teacher.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((teacher + "/inner").c_str(), 0700), 0);
    for (const auto& [name, mode] : {std::pair{"shared", 01777}, {"own-sticky", 01777}, {"open", 0777}}) {
        ASSERT_EQ(mkdir(at(name).c_str(), 0700), 0);
        ASSERT_EQ(chmod(at(name).c_str(), mode_t(mode)), 0);
    }
    if (::geteuid() != 0 || ::chown(at("shared").c_str(), EffectiveOtherUser::kNobody, EffectiveOtherUser::kNobody) != 0)
        GTEST_SKIP() << "not root: no folder or link of another user";
    struct Link {
        const char* name;
        std::string target;
        bool others;
    };
    const Link links[] = {
        {"shared/tmp", teacher, true},
        {"others-link", teacher, true},
        {"shared/own-link", teacher, false},
        {"open/own-link", teacher, false},
        {"own-sticky/own-link", teacher, false},
        {"own-to-others", at("shared/tmp"), false},
        {"own-relative", "teacher", false},
    };
    for (const Link& link : links) {
        ASSERT_EQ(symlink(link.target.c_str(), at(link.name).c_str()), 0) << link.name;
        if (link.others) {
            ASSERT_EQ(lchown(at(link.name).c_str(), EffectiveOtherUser::kNobody, EffectiveOtherUser::kNobody), 0);
        }
    }
    struct Case {
        const char* what;
        std::string tmpdir;
        bool used;
    };
    const Case cases[] = {
        {"another user's link in that user's shared folder", at("shared/tmp"), false},
        {"another user's link in the user's own folder", at("others-link"), false},
        {"the user's link in another user's shared folder", at("shared/own-link"), false},
        {"the user's link in a folder others write without the sticky bit", at("open/own-link"), false},
        {"the user's link in the user's own sticky folder", at("own-sticky/own-link"), true},
        {"the user's link to another user's link", at("own-to-others"), false},
        {"the user's relative link", at("own-relative"), true},
        {"another user's link on the way", at("others-link/inner"), false},
        {"another user's link on the way and back", at("others-link/../teacher"), false},
        {"the user's link on the way and back", at("own-relative/../teacher/inner"), true},
    };
    SavedEnvironment saved({"TMPDIR"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("TMPDIR", c.tmpdir.c_str(), 1);
        EXPECT_EQ(TemporaryFolderBase(), c.used ? c.tmpdir : "/tmp");
        CPrivateTempFolder folder;
        ASSERT_TRUE(folder.IsValid());
        EXPECT_EQ(folder.PathUtf8().rfind((c.used ? c.tmpdir : "/tmp") + "/vako-", 0), 0u) << folder.PathUtf8();
    }
}

TEST(PrivateTempFolder, UniqueFilesAreNewAndKeepTheirExtension)
{
    CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // A file already under the next name is passed over, never reused.
    cabtest::WriteFile(folder.FileUtf8("QVH1.QVH"), "taken");
    const std::string first = folder.CreateUniqueFile("QVH", ".QVH");
    const std::string second = folder.CreateUniqueFile("QVH", ".QVH");
    EXPECT_EQ(first, folder.FileUtf8("QVH2.QVH"));
    EXPECT_EQ(second, folder.FileUtf8("QVH3.QVH"));
    struct stat info {};
    ASSERT_EQ(stat(first.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    folder.Remove();
    EXPECT_EQ(folder.CreateUniqueFile("QVI", ".QVI"), "");
}

TEST(StagedFile, ReplacesTheTargetOnlyOnCommit)
{
    CPrivateTempFolder dir;
    const std::string target = dir.FileUtf8("page.htm");
    cabtest::WriteFile(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    {
        CStagedFile staged(target);
        ASSERT_TRUE(staged.IsValid());
        cabtest::WriteFile(staged.WritePathUtf8(), "abandoned");
    }
    EXPECT_EQ(cabtest::ReadFile(target), "old");
    CStagedFile staged(target);
    cabtest::WriteFile(staged.WritePathUtf8(), "new");
    const std::string temp = staged.StagedPathUtf8();
    ASSERT_TRUE(staged.Commit());
    EXPECT_EQ(cabtest::ReadFile(target), "new");
    EXPECT_FALSE(Exists(temp));
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u); // the replaced file's permissions
    EXPECT_FALSE(CStagedFile(dir.FileUtf8("missing/x.txt")).IsValid());
}

// A medium that cannot hold Unix permissions and says so when they are
// changed is no reason to fail a save: the file still takes the target's
// place. Any other refusal fails the commit and leaves the old file as it
// was, the temporary file gone.
TEST(StagedFile, PermissionsTheMediumCannotTakeFailNoCommit)
{
    static int refusal = 0;
    struct StandIn {
        PermissionCall before = ReplacePermissionCall([](int, mode_t) {
            errno = refusal;
            return -1;
        });
        ~StandIn() { ReplacePermissionCall(before); }
    } standIn;
    const struct {
        int error;
        bool committed;
    } cases[] = {{EPERM, true}, {ENOSYS, true}, {EOPNOTSUPP, true}, {EIO, false}, {EROFS, false}};
    CPrivateTempFolder dir;
    const std::string target = dir.FileUtf8("page.htm");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        cabtest::WriteFile(target, "old");
        CStagedFile staged(target);
        ASSERT_TRUE(staged.IsValid());
        ASSERT_TRUE(staged.Write("new"));
        const std::string temporary = staged.StagedPathUtf8();
        refusal = c.error;
        EXPECT_EQ(staged.Commit(), c.committed);
        if (!c.committed) {
            EXPECT_EQ(errno, c.error);
        }
        EXPECT_EQ(cabtest::ReadFile(target), c.committed ? "new" : "old");
        EXPECT_FALSE(Exists(temporary));
    }
}

// The temporary names of a save tell its document; what a save cut short
// left under them goes, and only that: never a name of another form or
// another document's, a folder, a link, nor a file a live save holds (nor
// the zip library's file of one).
TEST(StagedFile, LeftoversOfTheDocumentGoAndNothingElse)
{
    CPrivateTempFolder dir;
    const std::string document = dir.FileUtf8("ws.qvp");
    auto name = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
    {
        CStagedFile own(dir.FileUtf8("page.htm"));
        CStagedFile side(dir.FileUtf8("ws-01.png"), document);
        EXPECT_EQ(name(own.StagedPathUtf8()).rfind(".page.htm.vako-", 0), 0u) << own.StagedPathUtf8();
        EXPECT_EQ(name(side.StagedPathUtf8()).rfind(".ws.qvp.vako-", 0), 0u) << side.StagedPathUtf8();
        EXPECT_EQ(name(side.StagedPathUtf8()).size(), std::string(".ws.qvp.vako-").size() + 6);
    }
    const std::vector<std::string> abandoned{".ws.qvp.vako-Abc123", ".ws.qvp.vako-Abc123.Zz9Yy8",
                                             ".ws.qvp.vako-Xyz789.Qq1Ww2"};
    const std::vector<std::string> others{".vako-Abc123",        ".other.qvp.vako-Abc123",  ".ws.qvp.vako-Abc12",
                                          ".ws.qvp.vako-Abc12!", ".ws.qvp.vako-Abc123.bak", "ws.qvp.vako-Abc123",
                                          ".ws.qvp.vako-Abc1234"};
    for (const std::string& file : abandoned)
        cabtest::WriteFile(dir.FileUtf8(file), "left");
    for (const std::string& file : others)
        cabtest::WriteFile(dir.FileUtf8(file), "not a leftover");
    ASSERT_EQ(mkdir(dir.FileUtf8(".ws.qvp.vako-Dir123").c_str(), 0700), 0);
    cabtest::WriteFile(dir.FileUtf8("target"), "linked to");
    ASSERT_EQ(symlink(dir.FileUtf8("target").c_str(), dir.FileUtf8(".ws.qvp.vako-Lnk123").c_str()), 0);
    CStagedFile live(document);
    ASSERT_TRUE(live.IsValid());
    cabtest::WriteFile(live.WritePathUtf8(), "new");
    const std::string liveZip = live.StagedPathUtf8() + ".Zip123";
    cabtest::WriteFile(liveZip, "being zipped");

    RemoveStagedLeftovers(document);
    for (const std::string& file : abandoned)
        EXPECT_FALSE(Exists(dir.FileUtf8(file))) << file;
    for (const std::string& file : others)
        EXPECT_TRUE(Exists(dir.FileUtf8(file))) << file;
    for (const char* file : {".ws.qvp.vako-Dir123", ".ws.qvp.vako-Lnk123", "target"})
        EXPECT_TRUE(Exists(dir.FileUtf8(file))) << file;
    EXPECT_TRUE(Exists(liveZip));
    ASSERT_TRUE(Exists(live.StagedPathUtf8()));
    ASSERT_TRUE(live.Commit());
    EXPECT_EQ(cabtest::ReadFile(document), "new");
}

// A document's name as long as the file system takes (255 bytes, a
// Japanese name of 83 characters and ".qvp"; 236 bytes): the temporary
// names of its saves fit, with room for the zip library's ".XXXXXX", and
// differ from those of another name that starts alike, and the leftovers
// of its saves go while the other's stay.
TEST(StagedFile, LongNamesGiveTemporaryNamesThatFitAndTellTheDocument)
{
    CPrivateTempFolder dir;
    std::string japanese;
    for (int i = 0; i < 83; ++i)
        japanese += "\xE3\x81\x82"; // あ
    for (const std::string& name : {japanese + ".qvp", japanese.substr(0, 231) + "x.qvp", std::string(255, 'a')}) {
        SCOPED_TRACE(name.size());
        const std::string document = dir.FileUtf8(name);
        const std::string twin = dir.FileUtf8(name.substr(0, name.size() - 1) + "b");
        ASSERT_NE(StagedNamePrefix(document), StagedNamePrefix(twin));
        {
            CStagedFile staged(document);
            ASSERT_TRUE(staged.IsValid()) << strerror(errno);
            const std::string temporary = staged.StagedPathUtf8().substr(dir.PathUtf8().size() + 1);
            EXPECT_EQ(temporary.rfind(StagedNamePrefix(document), 0), 0u);
            EXPECT_LE(temporary.size() + 7, size_t(NAME_MAX));
            EXPECT_TRUE(IsStagedNameOf(temporary, document));
            EXPECT_FALSE(IsStagedNameOf(temporary, twin));
            cabtest::WriteFile(staged.WritePathUtf8(), "new");
            ASSERT_TRUE(staged.Commit()) << strerror(errno);
        }
        EXPECT_EQ(cabtest::ReadFile(document), "new");
        const std::string left = dir.FileUtf8(StagedNamePrefix(document) + "Abc123");
        const std::string others = dir.FileUtf8(StagedNamePrefix(twin) + "Abc123");
        cabtest::WriteFile(left, "left");
        cabtest::WriteFile(others, "another document's");
        RemoveStagedLeftovers(document);
        EXPECT_FALSE(Exists(left));
        EXPECT_TRUE(Exists(others));
        RemoveTree(others);
        RemoveTree(document);
    }
    // A name that leaves the room keeps its temporary names as they were.
    EXPECT_EQ(StagedNamePrefix(dir.FileUtf8("ws.qvp")), ".ws.qvp.vako-");
}

// The private folders a killed program left in the temporary folder go,
// with their content (a link inside not followed); nothing else there
// does: a folder a live program holds, another user's, a name of another
// form (the search's among them), a link to a folder, a file.
TEST(PrivateTempFolder, AbandonedFoldersGoAndNothingElse)
{
    CPrivateTempFolder base;
    ASSERT_TRUE(base.IsValid());
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", base.PathUtf8().c_str(), 1);
    const std::string elsewhere = base.FileUtf8("elsewhere");
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    cabtest::WriteFile(elsewhere + "/kept", "outside");
    std::vector<std::string> abandoned;
    for (int i = 0; i < 2; ++i) {
        std::string pattern = base.FileUtf8("vako-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        ASSERT_EQ(mkdir((pattern + "/sub").c_str(), 0700), 0);
        cabtest::WriteFile(pattern + "/sub/print.qvp", "left");
        ASSERT_EQ(symlink(elsewhere.c_str(), (pattern + "/link").c_str()), 0);
        abandoned.push_back(pattern);
    }
    std::vector<std::string> others;
    for (const char* name :
         {"vako-Abc12", "vako-Abc1234", "vako-fuzz-Abc123", "vako-Ab!123", "Vako-Abc123", "ruko-Abc123"}) {
        ASSERT_EQ(mkdir(base.FileUtf8(name).c_str(), 0700), 0);
        others.push_back(base.FileUtf8(name));
    }
    cabtest::WriteFile(base.FileUtf8("vako-File12"), "a file");
    ASSERT_EQ(symlink(elsewhere.c_str(), base.FileUtf8("vako-Link12").c_str()), 0);
    others.push_back(base.FileUtf8("vako-File12"));
    others.push_back(base.FileUtf8("vako-Link12"));
    ASSERT_EQ(mkdir(base.FileUtf8("vako-Other1").c_str(), 0700), 0);
    if (chown(base.FileUtf8("vako-Other1").c_str(), 4242, 4242) == 0)
        others.push_back(base.FileUtf8("vako-Other1"));
    {
        CPrivateTempFolder live;
        ASSERT_TRUE(live.IsValid());
        cabtest::WriteFile(live.FileUtf8("print.qvp"), "being written");

        RemoveAbandonedPrivateFolders();
        for (const std::string& folder : abandoned)
            EXPECT_FALSE(Exists(folder)) << folder;
        for (const std::string& path : others)
            EXPECT_TRUE(Exists(path)) << path;
        EXPECT_EQ(cabtest::ReadFile(elsewhere + "/kept"), "outside");
        EXPECT_EQ(cabtest::ReadFile(live.FileUtf8("print.qvp")), "being written");
    }
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(PathParts, SplitsLikeTheRunTime)
{
    struct Case {
        std::string path, drive, directory, name, extension;
    } cases[] = {
        {"/tmp/a/sheet.qvp", "", "/tmp/a/", "sheet", ".qvp"},
        {"C:\\work\\x.tar.gz", "C:", "\\work\\", "x.tar", ".gz"},
        {"noext", "", "", "noext", ""},
        {"/dir/\x95\x5c.png", "", "/dir/", "\x95\x5c", ".png"}, // trail byte "\"
        {"/dir/", "", "/dir/", "", ""},
    };
    for (const Case& c : cases) {
        const PathParts parts = SplitPathParts(c.path);
        EXPECT_EQ(parts.drive, c.drive) << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
    EXPECT_EQ(WithTrailingSeparator("/a"), "/a/");
    EXPECT_EQ(WithTrailingSeparator("/a/"), "/a/");
    EXPECT_EQ(WithTrailingSeparator("/\x95\x5c"), "/\x95\x5c/");
    EXPECT_EQ(WithTrailingSeparator(""), "");
}

// A document's path in full: under the current folder, without "." parts
// or doubled separators; ".." is kept, as a link before it decides where
// it leads.
TEST(PathParts, FullPathsAreTakenFromTheCurrentFolder)
{
    const std::string here = std::filesystem::current_path().string();
    const struct {
        std::string path, full;
    } cases[] = {
        {"sub/sheet.qvp", here + "/sub/sheet.qvp"},
        {"./sub//sheet.qvp", here + "/sub/sheet.qvp"},
        {"../sheet.qvp", here + "/../sheet.qvp"},
        {"/a/./b//\x95\x5c.qvp", "/a/b/\x95\x5c.qvp"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FullPathOf(c.path), c.full) << c.path;
}

// A folder a document's own files go into beside it is made where nothing
// stands, and taken only when it is the user's own reached without a link;
// a copy into it takes the place of a link standing there, never writing
// through it.
TEST(OwnFolder, IsTakenOnlyWhenItIsTheUsersOwnReachedWithoutALink)
{
    CPrivateTempFolder base;
    ASSERT_TRUE(base.IsValid());
    const std::string elsewhere = base.FileUtf8("elsewhere");
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    const struct {
        const char* name;
        int (*make)(const std::string& path, const std::string& elsewhere);
        OwnFolder taken;
    } cases[] = {
        {"nothing", [](const std::string&, const std::string&) { return 0; }, OwnFolder::Made},
        {"own folder", [](const std::string& path, const std::string&) { return mkdir(path.c_str(), 0777); },
         OwnFolder::Found},
        {"link to an own folder",
         [](const std::string& path, const std::string& to) { return symlink(to.c_str(), path.c_str()); },
         OwnFolder::Link},
        {"dangling link",
         [](const std::string& path, const std::string& to) { return symlink((to + "/gone").c_str(), path.c_str()); },
         OwnFolder::Link},
        {"file",
         [](const std::string& path, const std::string&) {
             cabtest::WriteFile(path, "x");
             return 0;
         },
         OwnFolder::NotAFolder},
        {"another user's folder",
         [](const std::string& path, const std::string&) {
             return mkdir(path.c_str(), 0777) == 0 ? chown(path.c_str(), 65534, 65534) : -1;
         },
         OwnFolder::OthersFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = base.FileUtf8(std::string(c.name) + ".files");
        if (c.make(path, elsewhere) != 0) {
            EXPECT_EQ(c.taken, OwnFolder::OthersFolder) << "only another user's folder needs root";
            continue;
        }
        CHeldFolder held;
        EXPECT_EQ(TakeOwnFolder(path, held), c.taken);
        struct stat info {};
        EXPECT_EQ(lstat((elsewhere + "/gone").c_str(), &info), -1) << "nothing made through the link";
    }
    errno = 0;
    CHeldFolder held;
    EXPECT_EQ(TakeOwnFolder(base.FileUtf8("missing/page.files"), held), OwnFolder::NotMade);
    EXPECT_EQ(errno, ENOENT);

    // A link in a picture's place is replaced by the copy.
    const std::string kept = elsewhere + "/kept", picture = base.FileUtf8("own folder.files/page-01.png");
    cabtest::WriteFile(kept, "the user's own file elsewhere");
    cabtest::WriteFile(base.FileUtf8("picture"), "picture");
    ASSERT_EQ(symlink(kept.c_str(), picture.c_str()), 0);
    EXPECT_TRUE(CopyFileReplacing(base.FileUtf8("picture"), picture));
    EXPECT_EQ(cabtest::ReadFile(kept), "the user's own file elsewhere");
    struct stat info {};
    ASSERT_EQ(lstat(picture.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(cabtest::ReadFile(picture), "picture");
}

// Another user who owns the folder may rename any name a save makes there
// and put a link in its place. The staged file is written through its own
// descriptor whatever its name holds, and a Commit that finds its name or
// the target swapped fails with kNameTakenOver; the file the link names is
// never written, and the target stays as it was.
TEST(StagedFile, ANameSwappedUnderTheFileIsNeverWrittenThroughAndIsTold)
{
    CPrivateTempFolder dir;
    const std::string target = dir.FileUtf8("out.htm"), teachers = dir.FileUtf8("grades.xlsx");
    const auto swap = [&](const std::string& name) {
        ASSERT_EQ(rename(name.c_str(), dir.FileUtf8("away").c_str()), 0);
        ASSERT_EQ(symlink(teachers.c_str(), name.c_str()), 0);
    };
    for (const bool throughPath : {false, true}) {
        SCOPED_TRACE(throughPath ? "a writer given the path" : "a writer given the descriptor");
        cabtest::WriteFile(target, "old");
        cabtest::WriteFile(teachers, "the teacher's grades");
        CStagedFile staged(target);
        ASSERT_TRUE(staged.IsValid());
        swap(staged.StagedPathUtf8());
        if (throughPath)
            cabtest::WriteFile(staged.WritePathUtf8(), "new");
        else
            ASSERT_TRUE(staged.Write("new"));
        errno = 0;
        EXPECT_FALSE(staged.Commit());
        EXPECT_EQ(errno, kNameTakenOver);
        EXPECT_EQ(cabtest::ReadFile(teachers), "the teacher's grades");
        EXPECT_EQ(cabtest::ReadFile(target), "old");
        EXPECT_EQ(cabtest::ReadFile(dir.FileUtf8("away")), "new");
        std::remove(dir.FileUtf8("away").c_str());
    }
}

// A folder taken is held open: what goes into it after its name was
// swapped for a link still goes into that folder, and the swap is seen.
TEST(OwnFolder, TheFolderTakenIsHeldWhateverItsNameHoldsLater)
{
    CPrivateTempFolder base;
    const std::string folder = base.FileUtf8("out.files"), elsewhere = base.FileUtf8("elsewhere");
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    CHeldFolder held;
    ASSERT_EQ(TakeOwnFolder(folder, held), OwnFolder::Made);
    EXPECT_TRUE(held.IsStillNamed());
    ASSERT_EQ(rename(folder.c_str(), base.FileUtf8("away").c_str()), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
    EXPECT_FALSE(held.IsStillNamed());

    CStagedFile picture(held, "out-01.png");
    ASSERT_TRUE(picture.IsValid());
    ASSERT_TRUE(picture.Write("picture"));
    ASSERT_TRUE(picture.Commit());
    EXPECT_EQ(cabtest::ReadFile(base.FileUtf8("away/out-01.png")), "picture");
    EXPECT_FALSE(Exists(elsewhere + "/out-01.png"));
}
