// What the updater finds in the installation and its settings besides
// plain files and plain settings: links, folders and FIFOs in place of
// files, settings files of other forms, folder names outside code page
// 932, relative folders, files of other owners.
#include "PatchTestSupport.h"

#include "patch/PatchUpdater.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const std::string kOld = "2, 5, 0, 0";

void ExpectNew(const std::string& path, const char* name)
{
    EXPECT_EQ(ReadBytes(path), CarriedCopies::NewBytes(name)) << path;
}

// A link in place of an installed file stays a link: the file it leads to
// is replaced where it is, keeping its permissions, and no file is left
// beside either.
TEST(PatchInputs, ALinkInPlaceOfAFileLeadsToTheFileReplaced)
{
    FakeInstallation install;
    install.WriteStandardSettings();
    install.InstallOld(kOld, kOld, kOld);
    const std::string real = install.Root() + "/elsewhere/ruko-2";
    WriteBytes(real, FakeInstallation::OldBytes("ruko", kOld), 0755);
    fs::remove(install.Launcher());
    fs::create_symlink("../elsewhere/ruko-2", install.Launcher());
    CarriedCopies carried;
    EXPECT_EQ(CPatchUpdater(true).Run(), kExitApplied);
    EXPECT_TRUE(fs::is_symlink(install.Launcher()));
    ExpectNew(real, "ruko");
    struct stat info {};
    ASSERT_EQ(::stat(install.Launcher().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(FolderNames(install.Root() + "/elsewhere"), (std::set<std::string>{"ruko-2"}));
    EXPECT_EQ(FolderNames(install.InstallFolder()), (std::set<std::string>{"libRuko.so", "ruko"}));
}

// Whatever stands in place of an installed file and is not a regular file
// of its own is a file without a version (error 1), and the error says
// what stands there: nothing waits on it, nothing changes. Installed files
// that are one file (a link in place of one leading to another, or two
// names of one file) are refused so before anything is made, since one
// would end holding the other's new copy; so is a file to replace with a
// name elsewhere, which would keep the old file.
TEST(PatchInputs, SomethingOtherThanAFileHasNoVersion)
{
    struct Case {
        const char* name;
        std::function<void(const FakeInstallation&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"folder for the editor", [](const FakeInstallation& i) { fs::remove(i.Editor()); fs::create_directory(i.Editor()); },
         "vako is not a regular file"},
        {"FIFO for the library",
         [](const FakeInstallation& i) { fs::remove(i.Library()); ::mkfifo(i.Library().c_str(), 0644); },
         "libRuko.so is not a regular file"},
        {"device for the launcher",
         [](const FakeInstallation& i) {
             fs::remove(i.Launcher());
             if (::mknod(i.Launcher().c_str(), S_IFCHR | 0644, ::makedev(1, 5)) != 0)
                 fs::create_symlink("/dev/zero", i.Launcher());
         },
         "ruko is not a regular file"},
        {"link to /dev/zero for the launcher",
         [](const FakeInstallation& i) { fs::remove(i.Launcher()); fs::create_symlink("/dev/zero", i.Launcher()); },
         "leads to /dev/zero, not a regular file"},
        {"dangling link for the library",
         [](const FakeInstallation& i) { fs::remove(i.Library()); fs::create_symlink("gone", i.Library()); },
         "cannot follow the link"},
        {"the editor a link to the launcher",
         [](const FakeInstallation& i) { fs::remove(i.Editor()); fs::create_symlink("../install/ruko", i.Editor()); },
         "are one file"},
        {"the library a link to the launcher",
         [](const FakeInstallation& i) { fs::remove(i.Library()); fs::create_symlink("ruko", i.Library()); },
         "are one file"},
        {"the editor a second name of the launcher",
         [](const FakeInstallation& i) { fs::remove(i.Editor()); fs::create_hard_link(i.Launcher(), i.Editor()); },
         "are one file"},
        {"the library with a second name elsewhere",
         [](const FakeInstallation& i) { fs::create_hard_link(i.Library(), i.Root() + "/libRuko.so.copy"); },
         "libRuko.so has 2 names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstallation install;
        install.WriteStandardSettings();
        install.InstallOld(kOld, kOld, kOld);
        c.make(install);
        CarriedCopies carried;
        const auto before = Snapshot(install.Root());
        CPatchUpdater updater(true);
        EXPECT_EQ(updater.Run(), kExitErrorBase + kPatchNoVersion);
        EXPECT_NE(updater.LastFailure()->reason.find(c.reason), std::string::npos) << updater.LastFailure()->reason;
        EXPECT_EQ(Snapshot(install.Root()), before);
    }
}

// The settings file in any of its forms: a byte-order mark, two groups of
// the name (the first counts, wholly), a FIFO or a device in its place (not
// waited on: not installed), relative folders (refused: not installed).
TEST(PatchInputs, SettingsFiles)
{
    struct Case {
        const char* name;
        std::function<std::string(const FakeInstallation&)> text;  // empty: made by special
        std::function<void(const std::string&)> special;
        int status;
    };
    auto standard = [](const FakeInstallation& i) {
        return "InstPath=" + i.InstallFolder() + "\nEditPath=" + i.EditorFolder() + "\n";
    };
    const Case cases[] = {
        {"byte-order mark", [&](const FakeInstallation& i) { return "\xEF\xBB\xBF[Path]\r\n" + standard(i); }, nullptr,
         kExitApplied},
        {"two groups",
         [&](const FakeInstallation& i) {
             return "[Path]\n" + standard(i) + "[Path]\nEditPath=" + i.Root() + "/other\nInstPath=" + i.Root() +
                    "/other\n";
         },
         nullptr, kExitApplied},
        {"FIFO", nullptr, [](const std::string& path) { ::mkfifo(path.c_str(), 0644); },
         kExitErrorBase + kPatchNotInstalled},
        {"link to /dev/zero", nullptr, [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         kExitErrorBase + kPatchNotInstalled},
        {"relative editor folder",
         [](const FakeInstallation& i) { return "[Path]\nInstPath=" + i.InstallFolder() + "\nEditPath=editor\n"; },
         nullptr, kExitErrorBase + kPatchNotInstalled},
        {"relative installation folder",
         [](const FakeInstallation& i) { return "[Path]\nInstPath=install\nEditPath=" + i.EditorFolder() + "\n"; },
         nullptr, kExitErrorBase + kPatchNotInstalled},
    };
    const fs::path before = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstallation install;
        install.InstallOld(kOld, kOld, kOld);
        WriteBytes(install.Root() + "/other/vako", FakeInstallation::OldBytes("vako", kOld), 0755);
        WriteBytes(install.Root() + "/other/ruko", FakeInstallation::OldBytes("ruko", kOld), 0755);
        WriteBytes(install.Root() + "/other/libRuko.so", FakeInstallation::OldBytes("libRuko.so", kOld));
        const std::string file = install.Root() + "/machine/Korvane Belstraden/Ruko.conf";
        fs::create_directories(fs::path(file).parent_path());
        if (c.text)
            WriteBytes(file, c.text(install));
        else
            c.special(file);
        CarriedCopies carried;
        fs::current_path(install.Root());
        CPatchUpdater updater(true);
        EXPECT_EQ(updater.Run(), c.status);
        fs::current_path(before);
        if (c.status == kExitApplied) {
            ExpectNew(install.Editor(), "vako");
            ExpectNew(install.Library(), "libRuko.so");
        } else {
            EXPECT_EQ(ReadBytes(install.Editor()), FakeInstallation::OldBytes("vako", kOld));
            EXPECT_EQ(ReadBytes(install.Library()), FakeInstallation::OldBytes("libRuko.so", kOld));
        }
        EXPECT_EQ(ReadBytes(install.Root() + "/other/vako"), FakeInstallation::OldBytes("vako", kOld));
        EXPECT_EQ(ReadBytes(install.Root() + "/other/libRuko.so"), FakeInstallation::OldBytes("libRuko.so", kOld));
    }
}

// Folder names the program's code page cannot write are used as they are.
TEST(PatchInputs, FolderNamesOutsideTheProgramsCodePage)
{
    FakeInstallation install;
    const std::string editor = install.Root() + "/caf\xC3\xA9", library = install.Root() + "/\xF0\x9F\x93\x9A";
    install.WriteSettings("machine", {{"InstPath", library}, {"EditPath", editor}});
    WriteBytes(editor + "/vako", FakeInstallation::OldBytes("vako", kOld), 0755);
    WriteBytes(library + "/ruko", FakeInstallation::OldBytes("ruko", kOld), 0755);
    WriteBytes(library + "/libRuko.so", FakeInstallation::OldBytes("libRuko.so", kOld));
    CarriedCopies carried;
    EXPECT_EQ(CPatchUpdater(true).Run(), kExitApplied);
    ExpectNew(editor + "/vako", "vako");
    ExpectNew(library + "/ruko", "ruko");
    ExpectNew(library + "/libRuko.so", "libRuko.so");
    EXPECT_EQ(FolderNames(editor), (std::set<std::string>{"vako"}));
}

// Run as root, a new file keeps the old one's owner, group and extended
// attributes (here a user attribute and file capabilities).
TEST(PatchInputs, NewFilesKeepTheOldOwnerAndAttributes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give files to other users";
    FakeInstallation install;
    install.WriteStandardSettings();
    install.InstallOld(kOld, kOld, kOld);
    ASSERT_EQ(::chown(install.Launcher().c_str(), 65534, 65533), 0);
    ASSERT_EQ(::chmod(install.Launcher().c_str(), 04750), 0);
    ASSERT_EQ(::setxattr(install.Launcher().c_str(), "user.origin", "kept", 4, 0), 0);
    // cap_net_bind_service=ep, revision 2
    const unsigned char capability[20] = {0, 0, 0, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool capabilities = ::setxattr(install.Launcher().c_str(), "security.capability", capability, sizeof capability, 0) == 0;
    CarriedCopies carried;
    EXPECT_EQ(CPatchUpdater(true).Run(), kExitApplied);
    ExpectNew(install.Launcher(), "ruko");
    struct stat info {};
    ASSERT_EQ(::stat(install.Launcher().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65533u);
    EXPECT_EQ(info.st_mode & 07777, 04750u);
    char value[32] = {};
    EXPECT_EQ(::getxattr(install.Launcher().c_str(), "user.origin", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
    if (capabilities) {
        unsigned char copied[20] = {};
        EXPECT_EQ(::getxattr(install.Launcher().c_str(), "security.capability", copied, sizeof copied), 20);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(copied), 20), std::string(reinterpret_cast<const char*>(capability), 20));
    }
}

} // namespace
