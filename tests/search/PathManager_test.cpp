#include "SearchTestSupport.h"

#include "platform/CodePage.h"
#include "platform/TempFiles.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder the search made for one call: "ruko-" and six letters or digits
// directly in the temporary folder base, with its trailing separator.
bool IsSearchFolderIn(const std::string& base, const std::string& folder)
{
    const std::string start = base + "/ruko-";
    return folder.size() == start.size() + 7 && folder.rfind(start, 0) == 0 && folder.back() == '/' &&
           folder.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", start.size()) ==
               folder.size() - 1;
}

TEST_F(Installation, InitReadsFoldersFromSettings)
{
    TestPathManager paths;
    ASSERT_EQ(InitFails(paths), -1);
    EXPECT_EQ(paths.GetInstallFolder(), CString((m_root + "/inst").c_str()));  // trailing "/" removed
    EXPECT_EQ(paths.GetEditorFolder(), CString((m_root + "/editor").c_str()));
    EXPECT_EQ(paths.GetKeyDbPath(), CString((SampleBank() + "/RukoKEY.mdb").c_str()));
    EXPECT_EQ(paths.GetDataDbPath(), CString((SampleBank() + "/RukoDAT.mdb").c_str()));
    EXPECT_EQ(paths.GetImageFolder(), CString((SampleBank() + "/IMAGE/").c_str()));
    EXPECT_FALSE(paths.GetProgramFolder().IsEmpty());
    EXPECT_EQ(paths.GetCdDrive(), "");
    EXPECT_EQ(paths.GetFileVersion(), "2, 10, 0, 0");
    EXPECT_FALSE(paths.GetCopyright().IsEmpty());
}

TEST_F(Installation, MdbPathIsUsedAsStored)
{
    WriteMachineSettings("InstPath=" + m_root + "/inst\nEditPath=/e\nMdbPath=" + SampleBank() + "/\n");
    TestPathManager paths;
    ASSERT_EQ(InitFails(paths), -1);
    EXPECT_EQ(paths.GetKeyDbPath(), CString((SampleBank() + "//RukoKEY.mdb").c_str()));
}

TEST_F(Installation, StartUpFailuresCarryTheirCodes)
{
    struct Case {
        std::string machine;
        int code;
    } cases[] = {
        {"EditPath=/e\nMdbPath=" + SampleBank() + "\n", PathManagerException::kRegistryValueMissing},
        {"InstPath=" + m_root + "/inst\nEditPath=/e\n", PathManagerException::kRegistryValueMissing},
        {"InstPath=" + m_root + "/inst\nMdbPath=" + SampleBank() + "\n", PathManagerException::kEditorNotInstalled},
        {"InstPath=" + m_root + "/inst\nEditPath=/e\nMdbPath=" + m_root + "\n", PathManagerException::kDataFileNotFound},
    };
    for (const Case& c : cases) {
        WriteMachineSettings(c.machine);
        TestPathManager paths;
        EXPECT_EQ(InitFails(paths), c.code) << c.machine;
    }
    PathManagerException(PathManagerException::kEditorNotInstalled).ShowMessage();
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "エディタがインストールされていません。");
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_ICONMASK, MB_ICONSTOP);
}

TEST_F(Installation, SettingsFallBackToTheUserAndTheEditorKey)
{
    WriteMachineSettings("InstPath=\nMdbPath=" + SampleBank() + "\n");
    WriteUserSettings("Ruko.conf", "[Path]\nInstPath=" + m_root + "/inst\nEditPath=\n");
    WriteUserSettings("Vako.conf", "[Settings]\nInstPath=/opt/vako/\n");
    TestPathManager paths;
    ASSERT_EQ(InitFails(paths), -1);
    EXPECT_EQ(paths.GetInstallFolder(), CString((m_root + "/inst").c_str()));
    EXPECT_EQ(paths.GetEditorFolder(), "/opt/vako");
}

// Folders the settings name are used only when absolute: relative ones
// would be found from the current folder, here one that holds all of them.
TEST_F(Installation, RelativeFoldersInTheSettingsAreRefused)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(m_root + "/editor");
    std::filesystem::create_directories(m_root + "/disc");
    std::filesystem::create_symlink(SampleBank(), m_root + "/bank");
    std::filesystem::current_path(m_root);
    const std::string inst = "InstPath=" + m_root + "/inst\n", edit = "EditPath=" + m_root + "/editor\n",
                      mdb = "MdbPath=" + SampleBank() + "\n";
    struct Case {
        std::string machine;
        int code;
    } cases[] = {
        {"InstPath=inst\n" + edit + mdb, PathManagerException::kRegistryValueMissing},
        {"InstPath=.\n" + edit + mdb, PathManagerException::kRegistryValueMissing},
        {inst + "EditPath=editor\n" + mdb, PathManagerException::kEditorNotInstalled},
        {inst + edit + "MdbPath=bank\n", PathManagerException::kRegistryValueMissing},
        {inst + edit + "MdbPath=\"  \"\n", PathManagerException::kRegistryValueMissing},
    };
    // A relative EditPath is not passed over for the editor's own setting.
    WriteUserSettings("Vako.conf", "[Settings]\nInstPath=/opt/vako\n");
    for (const Case& c : cases) {
        WriteMachineSettings(c.machine);
        TestPathManager paths;
        EXPECT_EQ(InitFails(paths), c.code) << c.machine;
    }
    // A relative disc folder is not used; the mounts are looked at instead.
    WriteMachineSettings(m_settings + "DiscPath=disc\n");
    TestPathManager paths;
    ASSERT_EQ(InitFails(paths), -1);
    EXPECT_EQ(paths.GetCdDrive(), "");
    std::filesystem::current_path(before);
}

// The installation's folders as the file system names them, characters
// code page 932 lacks or gives back changed among them: each found by that
// name, the bank opened, the library's record read, temporary files made.
TEST_F(Installation, FoldersKeepEveryCharacterOfTheirNames)
{
    // café, 😀, 〜¥100 (back from the code page as ～\100) and 表 (whose
    // second byte there is "\") with a backslash, as UTF-8.
    for (const std::string name : {"caf\xC3\xA9", "\xF0\x9F\x98\x80", "\xE3\x80\x9C\xC2\xA5" "100", "\xE8\xA1\xA8\\"}) {
        SCOPED_TRACE(name);
        const std::string bank = m_root + "/r" + name + "/bank", inst = m_root + "/inst" + name,
                          temporary = m_root + "/tmp" + name;
        std::filesystem::create_directories(bank);
        std::filesystem::create_directories(inst);
        std::filesystem::create_directories(temporary);
        for (const char* file : {"/RukoKEY.mdb", "/RukoDAT.mdb"})
            std::filesystem::copy_file(SampleBank() + file, bank + file);
        std::filesystem::copy_file(VAKO_RUKO_LIBRARY, inst + "/libRuko.so");
        WriteMachineSettings("InstPath=" + inst + "\nEditPath=" + inst + "\nMdbPath=" + bank + "\n");
        setenv("TMPDIR", temporary.c_str(), 1);

        CPathManager* paths = CPathManager::GetInstance();
        ASSERT_EQ(InitFails(*paths), -1);
        EXPECT_EQ(AnsiToUtf8(paths->GetKeyDbPath().str()), bank + "/RukoKEY.mdb");
        EXPECT_EQ(AnsiToUtf8(paths->GetInstallFolder().str()), inst);
        EXPECT_EQ(paths->GetFileVersion(), "2, 10, 0, 0");
        EXPECT_TRUE(IsSearchFolderIn(temporary, AnsiToUtf8(paths->GetTempFolder().str())));
        EXPECT_EQ(CMdbController::GetInstance()->Open(), 1);
        const std::string made = AnsiToUtf8(paths->CreateTempFile(true).str());
        EXPECT_EQ(made.rfind(temporary + "/ruko-", 0), 0u) << made;
        EXPECT_TRUE(std::filesystem::is_regular_file(made)) << made;
        paths->DeleteTempFiles();
        EXPECT_FALSE(std::filesystem::exists(made)) << made;
        CMdbController::Release();
        CPathManager::Release();
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// $TMPDIR as the editor takes it: a relative folder, bytes that are no
// text, a missing folder or a file are not used; /tmp is.
TEST_F(Installation, TemporaryFolderFallsBackAsTheEditorsDoes)
{
    struct Case {
        std::string tmpdir;
        std::string base;
    } cases[] = {
        {"tmp", "/tmp"},
        {m_root + "/bad\xff", "/tmp"},
        {m_root + "/missing", "/tmp"},
        {m_root + "/file", "/tmp"},
        {m_root + "/tmp//", m_root + "/tmp"},
    };
    std::filesystem::create_directories(m_root + "/bad\xff");
    WriteText(m_root + "/file", "not a folder");
    for (const Case& c : cases) {
        setenv("TMPDIR", c.tmpdir.c_str(), 1);
        TestPathManager paths;
        ASSERT_EQ(InitFails(paths), -1) << c.tmpdir;
        EXPECT_TRUE(IsSearchFolderIn(c.base, AnsiToUtf8(paths.GetTempFolder().str()))) << c.tmpdir;
        EXPECT_EQ(vako::TemporaryFolderBase(), c.base) << c.tmpdir;
    }
}

TEST(VersionText, FormatsTheFileVersion)
{
    struct Case {
        const char* version;
        const char* text;
    } cases[] = {
        {"2, 1, 0, 0", "2.010000"},
        {"1, 0, 12, 3", "1.001203"},
        {"2, 10, 0, 0", "2.100000"},
        {"2, 1", "2.010000"},
        {"", "0.000000"},
        {"x", "0.000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionManager::FormatVersion(c.version), c.text) << c.version;
}

TEST_F(Installation, VersionManagerReadsTheLibraryRecord)
{
    ASSERT_EQ(InitFails(*CPathManager::GetInstance()), -1);
    VersionManager version;
    EXPECT_EQ(version.GetVersionText(), "2.100000");
    EXPECT_EQ(version.GetString("ProductName"), "Ruko");
}

TEST_F(Installation, TemporaryFilesAreMadeInAPrivateFolderAndDeleted)
{
    std::string folder;
    {
        TestPathManager paths;
        ASSERT_EQ(InitFails(paths), -1);
        folder = AnsiToUtf8(paths.GetTempFolder().str());
        EXPECT_TRUE(IsSearchFolderIn(m_root + "/tmp", folder)) << folder;
        struct stat info;
        ASSERT_EQ(lstat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);

        CString kept = paths.CreateTempFile(false);
        CString registered = paths.CreateTempFile(true);
        EXPECT_NE(kept, registered);
        EXPECT_EQ(kept.Left(folder.size() + 3), CString((folder + "qvp").c_str()));
        paths.DeleteTempFiles();
        EXPECT_EQ(access(kept, F_OK), 0);
        EXPECT_NE(access(registered, F_OK), 0);
    }
    // The call's folder goes with it, with what was left in it.
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}

// Another user of the machine cannot keep the search from starting by
// taking its temporary folder's name first, whatever they put there (a
// folder, a link to one of the teacher's folders, a file): each search
// makes a folder of its own under a new name. What another user made is
// left as it is; a folder a killed search of the user left goes, a live
// search's stays.
TEST_F(Installation, ANameAnotherUserTookFirstKeepsNoSearchFromStarting)
{
    const std::string tmp = m_root + "/tmp";
    std::filesystem::create_directories(m_root + "/teacher");
    WriteText(m_root + "/teacher/kept", "the teacher's");
    enum Kind { kFolder, kLink, kFile };
    struct Case {
        const char* what;
        Kind kind;
    } cases[] = {{"a folder", kFolder}, {"a link", kLink}, {"a file", kFile}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(tmp);
        std::filesystem::create_directories(tmp);
        // The fixed name the search used, and one of the form it uses now.
        std::vector<std::string> planted;
        for (const std::string& name : {"ruko-" + std::to_string(getuid()), std::string("ruko-Xy12Zw")}) {
            const std::string path = tmp + "/" + name;
            if (c.kind == kFolder)
                ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
            else if (c.kind == kLink)
                ASSERT_EQ(symlink((m_root + "/teacher").c_str(), path.c_str()), 0);
            else
                WriteText(path, "another user's");
            // Only root makes another user's entry; the user's own is taken
            // as the user's folder otherwise would be.
            if (lchown(path.c_str(), 65534, 65534) != 0)
                GTEST_SKIP() << "not root: no entry of another user";
            planted.push_back(path);
        }
        // A folder a killed search left, and a live search's.
        const std::string abandoned = tmp + "/ruko-Ab12Cd";
        ASSERT_EQ(mkdir(abandoned.c_str(), 0700), 0);
        WriteText(abandoned + "/qvp000001.tmp", "left");
        TestPathManager live;
        ASSERT_EQ(InitFails(live), -1);
        const std::string liveFolder = AnsiToUtf8(live.GetTempFolder().str());

        TestPathManager paths;
        ASSERT_EQ(InitFails(paths), -1);
        const std::string folder = AnsiToUtf8(paths.GetTempFolder().str());
        EXPECT_TRUE(IsSearchFolderIn(tmp, folder)) << folder;
        struct stat info;
        ASSERT_EQ(lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, getuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        const std::string made = AnsiToUtf8(paths.CreateTempFile(true).str());
        EXPECT_EQ(made.rfind(folder, 0), 0u) << made;
        for (const std::string& path : planted) {
            EXPECT_NE(folder, path + "/");
            ASSERT_EQ(lstat(path.c_str(), &info), 0) << path;
            EXPECT_EQ(info.st_uid, 65534u) << path;
        }
        EXPECT_FALSE(std::filesystem::exists(abandoned));
        EXPECT_NE(folder, liveFolder);
        EXPECT_TRUE(std::filesystem::is_directory(liveFolder));
        std::ifstream kept(m_root + "/teacher/kept");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the teacher's");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_root + "/teacher"),
                                std::filesystem::directory_iterator()),
                  1);
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(Installation, DiscFolderComesFromSettingsThenOpticalThenNetworkMounts)
{
    WriteText(m_root + "/mounts", "/dev/sda1 / ext4 rw 0 0\nserver:/x /net/share nfs4 rw 0 0\n"
                                  "/dev/sr0 /media/cd\\040rom iso9660 ro 0 0\n");
    TestPathManager paths;
    paths.mountTable = m_root + "/mounts";
    ASSERT_EQ(InitFails(paths), -1);
    EXPECT_EQ(paths.GetCdDrive(), "/media/cd rom/");

    WriteText(m_root + "/mounts", "server:/x /net/share nfs4 rw 0 0\n");
    TestPathManager network;
    network.mountTable = m_root + "/mounts";
    ASSERT_EQ(InitFails(network), -1);
    EXPECT_EQ(network.GetCdDrive(), "/net/share/");

    WriteMachineSettings(m_settings + "DiscPath=" + SampleBank() + "/disc/\n");
    TestPathManager configured;
    configured.mountTable = m_root + "/mounts";
    ASSERT_EQ(InitFails(configured), -1);
    EXPECT_EQ(configured.GetCdDrive(), CString((SampleBank() + "/disc/").c_str()));
}

TEST_F(Installation, FindDataDiscReadsTheMarker)
{
    WriteMachineSettings(m_settings + "DiscPath=" + SampleBank() + "/disc\n");
    for (int number : {kSampleDiscNumber, -1}) {
        TestPathManager paths;
        ASSERT_EQ(InitFails(paths), -1);
        ASSERT_EQ(paths.FindDataDisc(number, "title"), 1) << number;
        EXPECT_EQ(paths.GetDiscNumber(), kSampleDiscNumber);
        EXPECT_EQ(paths.GetDiscDataDbPath(), CString((SampleBank() + "/disc/DATA/RukoDAT.mdb").c_str()));
        EXPECT_EQ(paths.GetDiscImageFolder(), CString((SampleBank() + "/disc/DATA/IMAGE/").c_str()));
    }
}

TEST_F(Installation, MissingDiscAsksUntilFoundOrCancelled)
{
    ScriptedDiscDialogs dialogs;
    WriteText(m_root + "/mounts", "/dev/sr0 /media/empty iso9660 ro 0 0\n");
    std::string disc = SampleBank() + "/disc";
    WriteText(m_root + "/mounts2", "/dev/sr0 /media/empty iso9660 ro 0 0\nsrv:/d " + disc + " nfs rw 0 0\n");
    TestPathManager paths;
    paths.mountTable = m_root + "/mounts2";
    ASSERT_EQ(InitFails(paths), -1);
    ASSERT_EQ(paths.GetCdDrive(), "/media/empty/");

    // Cancelled at once.
    EXPECT_EQ(paths.FindDataDisc(kSampleDiscNumber, "Disc Title"), 0);
    ASSERT_EQ(dialogs.insertMessages.size(), 1u);
    EXPECT_EQ(dialogs.insertMessages[0], "ドライブ /media/empty に\n\n「Disc Title」\n\nをセットしてください。");

    // The user changes the drive to the network folder, then presses OK.
    dialogs.insertSteps.push_back([&](CMDlgInsertCD& dialog) {
        dialogs.selectSteps.push_back([&](CMDlgSelCDDrive& chooser) {
            EXPECT_EQ(chooser.GetEntries().size(), 2u);
            EXPECT_EQ(chooser.GetEntries()[0], "[/media/empty] CD-ROM");
            EXPECT_EQ(chooser.GetSelection(), 0);
            chooser.SetSelection(1);
            chooser.OnOK();
            return IDOK;
        });
        dialog.ChangeDrive();
        EXPECT_EQ(dialog.GetDrive(), CString(disc.c_str()));
        EXPECT_NE(dialog.GetMessage().Find(disc.c_str()), -1);
        return IDOK;
    });
    EXPECT_EQ(paths.FindDataDisc(kSampleDiscNumber, "Disc Title"), 1);
    EXPECT_EQ(paths.GetCdDrive(), CString((disc + "/").c_str()));

    // Disc 7 is not there: the user gives up with an empty drive.
    dialogs.insertSteps.push_back([](CMDlgInsertCD& dialog) {
        dialog.SetDrive("");
        return IDOK;
    });
    EXPECT_EQ(paths.FindDataDisc(7, "Other"), 0);
}

TEST_F(Installation, MarkerLineLeavingTheDiscIsRefused)
{
    struct Case {
        const char* line;
        bool accepted;
    } cases[] = {
        {"DATA\\", true}, {"", true}, {"a/b/", true}, {"..\\..\\etc\\", false}, {"DATA/../../x/", false},
        {"/etc/", false}, {"\\\\server\\share\\", false}, {"C:\\DATA\\", false},
    };
    std::string disc = m_root + "/disc";
    WriteMachineSettings(m_settings + "DiscPath=" + disc + "\n");
    for (const Case& c : cases) {
        EXPECT_EQ(CPathManagerBase::IsPlainRelativeFolder(c.line), c.accepted) << c.line;
        WriteText(disc + "/CDINFQ71.003", std::string(c.line) + "\r\n");
        TestPathManager paths;
        ASSERT_EQ(InitFails(paths), -1);
        m_boxes.Clear();
        EXPECT_EQ(paths.FindDataDisc(3, "t"), c.accepted ? 1 : 0) << c.line;
        EXPECT_EQ(m_boxes.Shown().size(), c.accepted ? 0u : 1u) << c.line;
        if (!c.accepted) {
            EXPECT_TRUE(paths.GetDiscDataDbPath().IsEmpty());
        }
    }
}

} // namespace
