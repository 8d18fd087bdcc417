// The conversions themselves: the editor started by its full path with an
// argument list, waited for within a time limit while the windows keep
// painting, and believed only when the document was really written; the
// HTML converter library loaded by its full path; several prints one
// after another with the first failure stopping the rest.
#include "ConvertFixture.h"

#include "platform/CodePage.h"
#include "search/convert/QvpConvertManager.h"
#include "search/convert/QvpConverter.h"
#include "search/printgen/QvpConvertAssist.h"
#include "tests/support/FileOpens.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/NameSwapper.h"
#include "tests/support/OtherUser.h"
#include "tests/support/PlantedSideFolder.h"

#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>

#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// The names held by each folder of the teacher's in folder, whatever its
// own name.
std::vector<std::set<std::string>> TeachersFoldersIn(const std::filesystem::path& folder)
{
    std::vector<std::set<std::string>> held;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        held.emplace_back();
        for (const auto& inside : std::filesystem::directory_iterator(entry.path()))
            held.back().insert(inside.path().filename().string());
    }
    return held;
}

class FixedAssist : public QvpConvertAssistForProduct {
public:
    FixedAssist(std::string editorFolder, std::string installFolder)
        : m_editor(std::move(editorFolder)), m_install(std::move(installFolder))
    {
    }
    CString GetEditorFolder() const override { return m_editor.c_str(); }
    CString GetEditorExeName() const override { return "vako"; }
    CString GetInstallFolder() const override { return m_install.c_str(); }

private:
    std::string m_editor;
    std::string m_install;
};

} // namespace

class Converters : public ConvertTest {
protected:
    // A print file to convert, with the side files beside it (its content
    // matters only to the HTML converter).
    std::string Source()
    {
        const std::filesystem::path sample(VAKO_SAMPLE_PRINT);
        for (const auto& entry : std::filesystem::directory_iterator(sample.parent_path())) {
            if (entry.path().stem().string().rfind(sample.stem().string(), 0) == 0)
                std::filesystem::copy_file(entry.path(), m_root + "/" + entry.path().filename().string(),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        return m_root + "/" + sample.filename().string();
    }
};

TEST_F(Converters, TheEditorGetsItsSwitchAndBothPathsAsArgumentsOfTheirOwn)
{
    const std::string editor = InstallEditor("printf 'document' > \"$3\"");
    const std::string source = Source();
    const std::string destination = m_root + "/out put/\"quoted\" -name.docx";
    std::filesystem::create_directories(m_root + "/out put");
    struct Case {
        bool word;
        bool show;
        const char* option;
    };
    for (const Case& c : {Case{true, false, "-wq"}, Case{true, true, "-w"}, Case{false, false, "-tq"},
                          Case{false, true, "-t"}}) {
        std::filesystem::remove(m_root + "/editor.log");
        std::filesystem::remove(destination);
        std::unique_ptr<QvpConverterImpl> impl;
        if (c.word)
            impl = std::make_unique<QvpConverterImplWord>(editor.c_str());
        else
            impl = std::make_unique<QvpConverterImplTaro>(editor.c_str());
        const BOOL converted = c.show ? impl->ConvertAndShow(source.c_str(), destination.c_str())
                                      : impl->Convert(source.c_str(), destination.c_str());
        EXPECT_TRUE(converted) << c.option << ": " << impl->GetFailure().str();
        EXPECT_EQ(EditorLog(), (std::vector<std::string>{c.option, source, destination}));
        EXPECT_EQ(Read(destination), "document");
    }
}

TEST_F(Converters, AnEditorRunCountsOnlyWhenTheDocumentWasWritten)
{
    const std::string source = Source();
    const std::string destination = m_root + "/result.docx";
    struct Case {
        const char* body;
        bool converted;
        const char* failure; // the start of the failure text
    };
    const Case cases[] = {
        {"printf 'doc' > \"$3\"", true, ""},
        // Exit status 0 alone proves nothing.
        {"exit 0", false, "変換結果のファイルが作成されませんでした。"},
        {": > \"$3\"", false, "変換結果のファイルが作成されませんでした。"},
        {"printf 'doc' > \"$3\"; exit 10", false, "問題作成エディタが変換に失敗しました（終了コード 10）。"},
        {"exit 20", false, "問題作成エディタが変換に失敗しました（終了コード 20）。"},
        // Written with parts of the worksheet left out: the document is the
        // user's; the status alone still proves nothing.
        {"printf 'doc' > \"$3\"; exit 11", true, ""},
        {"exit 11", false, "変換結果のファイルが作成されませんでした。"},
        // Ichitaro's status from a Word conversion is no answer.
        {"printf 'doc' > \"$3\"; exit 21", false, "問題作成エディタが変換に失敗しました（終了コード 21）。"},
        {"kill -9 $$", false, "問題作成エディタが変換の途中で終了しました。"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(destination);
        QvpConverterImplWord word(InstallEditor(c.body).c_str());
        EXPECT_EQ(word.Convert(source.c_str(), destination.c_str()) != FALSE, c.converted) << c.body;
        EXPECT_EQ(word.GetFailure().str().rfind(c.failure, 0), 0u) << c.body << ": " << word.GetFailure().str();
    }
    // A document left from before the start is not this conversion's.
    Write(destination, "stale");
    const timeval anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimes(destination.c_str(), anHourAgo), 0);
    QvpConverterImplWord word(InstallEditor("exit 0").c_str());
    EXPECT_FALSE(word.Convert(source.c_str(), destination.c_str()));
}

// A conversion that fails says what the editor said of it: its Japanese
// messages, which name the cause and what to try, without the detail it
// writes for scripts; an editor that said nothing leaves its status and
// the places to look at.
TEST_F(Converters, AFailedConversionNamesTheCauseTheEditorGave)
{
    const std::string source = Source();
    const std::string cause = "文書を保存できません。保存先のディスクがいっぱいです。不要なファイルを削除するか、別の保存先を選んでください。";
    const struct {
        std::string body;
        std::string failure;
    } cases[] = {
        {"echo '" + AnsiToUtf8("vako: " + cause) + "\n/out/result.docx' >&2\n"
         "echo 'vako: 2 parts of the worksheet could not be written into /out/result.docx' >&2\nexit 10",
         "問題作成エディタが変換に失敗しました。\n" + cause + "\n/out/result.docx"},
        {"exit 10",
         "問題作成エディタが変換に失敗しました（終了コード 10）。保存先のフォルダーに書き込めるか、ディスクに空きがあるかを"
         "確かめてから、もう一度お試しください。"},
        {"echo '" + AnsiToUtf8("vako: ワードが起動できません。") + "' >&2",
         "変換結果のファイルが作成されませんでした。\n" + m_root + "/result.docx\nワードが起動できません。"},
    };
    for (const auto& c : cases) {
        QvpConverterImplWord word(InstallEditor(c.body).c_str());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(word.Convert(source.c_str(), (m_root + "/result.docx").c_str())) << c.body;
        const std::string passedOn = testing::internal::GetCapturedStderr();
        EXPECT_EQ(word.GetFailure().str(), c.failure) << c.body;
        // Everything the editor wrote still reaches standard error.
        if (c.body.find(">&2") != std::string::npos) {
            EXPECT_NE(passedOn.find("vako: "), std::string::npos) << c.body;
        }
    }
}

// What the editor told of the parts it left out reaches the wizard's
// message with every name as the editor wrote it: 𠮷, é, 〜 and ¥, which
// code page 932 lacks or gives back changed, and 表, whose second byte
// there is "\\".
TEST_F(Converters, TheEditorsNotesKeepTheNamesTheyGive)
{
    const std::string source = Source();
    const std::string told = Utf16ToUtf8(u"画像「\U00020BB7田-03.png」「café」「〜¥100」「表」がないため、省きました。");
    QvpConverterImplWord word(InstallEditor("echo 'vako: " + told + "' >&2\nprintf doc > \"$3\"\nexit 11").c_str());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(word.Convert(source.c_str(), (m_root + "/result.docx").c_str())) << word.GetFailure().str();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(AnsiToUtf8(word.GetNotes().str()), told);
}

// The editor itself, asked to write into a folder it cannot write to.
TEST_F(Converters, TheEditorsOwnCauseReachesTheFailure)
{
    const std::string source = Source();
    QvpConverterImplWord word(VAKO_EDITOR_PROGRAM);
    EXPECT_FALSE(word.Convert(source.c_str(), (m_root + "/missing/result.docx").c_str()));
    const std::string failure = word.GetFailure().str();
    // The editor's other messages on the way (the sample's name box in two
    // columns, an object without its picture) come with it, in order.
    EXPECT_EQ(failure.rfind("問題作成エディタが変換に失敗しました。\n", 0), 0u) << AnsiToUtf8(failure);
    EXPECT_NE(failure.find("\n文書を保存できません。保存先のフォルダーが見つかりません。"), std::string::npos)
        << AnsiToUtf8(failure);
    EXPECT_EQ(failure.find("終了コード"), std::string::npos) << AnsiToUtf8(failure);
}

TEST_F(Converters, AnEditorThatOverrunsIsEndedWhileTheWindowsKeepPainting)
{
    const std::string source = Source();
    const std::string destination = m_root + "/late.docx";
    QvpConverterImplWord word(InstallEditor("echo $$ > \"" + m_root + "/pid\"\nexec sleep 30").c_str());
    // The owner takes no clicks meanwhile, and takes them again after.
    CWnd owner;
    ASSERT_TRUE(owner.Create(nullptr, "owner", WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
    word.SetOwner(&owner);
    int pumped = 0;
    bool enabledMeanwhile = false;
    QvpConverterImpl::SetPump([&] {
        ++pumped;
        enabledMeanwhile = enabledMeanwhile || owner.IsWindowEnabled();
    });
    QvpConverterImpl::SetTimeoutMs(400);
    const time_t start = time(nullptr);
    EXPECT_FALSE(word.Convert(source.c_str(), destination.c_str()));
    EXPECT_LT(time(nullptr) - start, 10);
    EXPECT_EQ(word.GetFailure().str(), "変換が時間内に終わらなかったため中止しました。");
    EXPECT_GT(pumped, 5);
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
    const pid_t pid = std::stoi(Read(m_root + "/pid"));
    EXPECT_NE(kill(pid, 0), 0) << "the editor still runs";
}

TEST_F(Converters, TheEditorAndTheLibraryComeOnlyFromAbsoluteFolders)
{
    struct Case {
        const char* folder;
        const char* editor;
        const char* library;
    };
    const Case cases[] = {
        {"", "", ""},
        {"relative/dir", "", ""},
        {"/opt/ruko", "/opt/ruko/vako", "/opt/ruko/libQvpCnv.so"},
        {"/opt/ruko/", "/opt/ruko/vako", "/opt/ruko/libQvpCnv.so"},
    };
    for (const Case& c : cases) {
        FixedAssist assist(c.folder, c.folder);
        EXPECT_EQ(assist.GetEditorExePath().str(), c.editor) << c.folder;
        EXPECT_EQ(assist.GetConverterPath().str(), c.library) << c.folder;
    }
    // No program by an empty or relative path is ever started.
    const std::string source = Source();
    for (const char* path : {"", "vako", "./vako"}) {
        QvpConverterImplWord word(path);
        EXPECT_FALSE(word.Convert(source.c_str(), (m_root + "/x.docx").c_str())) << path;
        EXPECT_FALSE(word.GetFailure().IsEmpty());
    }
    // A library that is missing, named relatively or without the two
    // entries is refused at Init.
    for (const std::string& path : {std::string(), std::string("libQvpCnv.so"), m_root + "/libQvpCnv.so",
                                    std::string(VAKO_OTHER_LIBRARY)}) {
        QvpConverterImplHtml html(path.c_str());
        EXPECT_FALSE(html.Init()) << path;
        EXPECT_EQ(html.GetFailure().str().rfind("HTML変換ライブラリを読み込めませんでした。", 0), 0u) << path;
        EXPECT_FALSE(html.Convert(Source().c_str(), (m_root + "/x.htm").c_str())) << path;
    }
}

TEST_F(Converters, TheHtmlLibraryWritesThePageAndKeepsThePrint)
{
    const std::string source = Source();
    const std::string destination = m_root + "/page.htm";
    QvpConverterImplHtml html(VAKO_QVPCNV_LIBRARY);
    QvpConverter converter(&html);
    ASSERT_TRUE(converter.Init());
    EXPECT_TRUE(html.Convert(source.c_str(), destination.c_str())) << html.GetFailure().str();
    EXPECT_TRUE(converter.Terminate());
    ASSERT_TRUE(std::filesystem::exists(destination));
    EXPECT_EQ(Read(destination).substr(0, 2), "\xFF\xFE");
    EXPECT_GT(std::filesystem::file_size(destination), 1000u);
    // The converter never deletes the print: the wizard owns it.
    EXPECT_TRUE(std::filesystem::exists(source));

    // Something that is no print file gives no page, and says so.
    const std::string broken = m_root + "/broken.qvp";
    Write(broken, "not a print");
    ASSERT_TRUE(html.Init());
    EXPECT_FALSE(html.Convert(broken.c_str(), (m_root + "/broken.htm").c_str()));
    EXPECT_FALSE(std::filesystem::exists(m_root + "/broken.htm"));
    EXPECT_EQ(html.GetFailure().str(), "HTMLへの変換に失敗しました。");
    html.Terminate();
}

// The page written into a folder others can write (mode 1777), where the
// user nobody made its picture folder first, to send the pictures into a
// folder of the teacher's that only the teacher can enter: the conversion
// fails saying why, and nothing of the teacher's or of nobody's is touched.
TEST_F(Converters, TheHtmlLibraryRefusesAPictureFolderAnotherUserPlanted)
{
    const std::string source = Source();
    const std::string shared = m_root + "/shared", teachers = m_root + "/private", own = m_root + "/own";
    for (const auto& [folder, mode] : {std::pair{shared, 01777}, std::pair{teachers, 0700}, std::pair{own, 0700}}) {
        std::filesystem::create_directory(folder);
        std::filesystem::permissions(folder, std::filesystem::perms(mode));
    }
    Write(teachers + "/grades.xlsx", "the teacher's grades");
    QvpConverterImplHtml html(VAKO_QVPCNV_LIBRARY);
    ASSERT_TRUE(html.Init());
    // The names the page's pictures take, from a page in the teacher's own
    // folder.
    ASSERT_TRUE(html.Convert(source.c_str(), (own + "/out.htm").c_str())) << html.GetFailure().str();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(own + "/out.files"))
        names.push_back(entry.path().filename().string());
    ASSERT_FALSE(names.empty());

    for (const PlantedSideFolder planted : {PlantedSideFolder::OthersFolderOfLinks, PlantedSideFolder::LinkInItsPlace}) {
        SCOPED_TRACE(int(planted));
        if (!PlantSideFolder(planted, shared + "/out.files", names, teachers + "/grades.xlsx"))
            GTEST_SKIP() << "no other user to plant the folder as (the test must run as root)";
        const auto sharedBefore = FolderSnapshot(shared), teachersBefore = FolderSnapshot(teachers);

        EXPECT_FALSE(html.Convert(source.c_str(), (shared + "/out.htm").c_str()));
        EXPECT_EQ(FolderSnapshot(shared), sharedBefore);
        EXPECT_EQ(FolderSnapshot(teachers), teachersBefore);
        // The wizard shows the failure: it names the folder and why.
        const std::string failure = html.GetFailure().str();
        EXPECT_EQ(failure.rfind("HTMLへの変換に失敗しました。\n画像のフォルダーを使えないため、保存しませんでした（", 0),
                  0u)
            << AnsiToUtf8(failure);
        EXPECT_NE(failure.find(Utf8ToAnsiPath(shared) + "/out.htm の画像のフォルダー「out.files」\n"), std::string::npos)
            << AnsiToUtf8(failure);
        std::filesystem::remove_all(shared + "/out.files");
    }
    html.Terminate();
}

// The page written into a shared folder of the user nobody's (mode 1777),
// where nobody's program swaps each name the save makes there for a link
// to the teacher's file or folder elsewhere: the page's temporary file
// (every name starting with "."), or the picture folder the save has just
// made. Whichever save it catches, nothing of the teacher's is written:
// the save either refuses and says why, or is whole under names that hold
// what it wrote.
TEST_F(Converters, TheHtmlLibraryNeverWritesThroughANameSwappedWhileItSaves)
{
    namespace fs = std::filesystem;
    const std::string source = Source();
    const fs::path shared = m_root + "/shared", teachers = m_root + "/private", docs = teachers / "docs";
    // The other user reaches the shared folder, never the private one.
    fs::permissions(m_root, fs::perms(0711));
    fs::create_directories(docs);
    fs::permissions(teachers, fs::perms(0700));
    Write((teachers / "grades.xlsx").string(), "the teacher's grades");
    QvpConverterImplHtml html(VAKO_QVPCNV_LIBRARY);
    ASSERT_TRUE(html.Init());
    // The teacher's own files under the names the page's pictures take.
    ASSERT_TRUE(html.Convert(source.c_str(), (docs / "out.htm").c_str())) << html.GetFailure().str();
    std::set<std::string> pictures;
    for (const auto& entry : fs::directory_iterator(docs / "out.files")) {
        pictures.insert(entry.path().filename().string());
        Write((docs / entry.path().filename()).string(), "the teacher's document");
    }
    fs::remove_all(docs / "out.files");
    fs::remove(docs / "out.htm");

    const struct {
        const char* swapped;
        std::vector<std::pair<std::string, fs::path>> named;
        fs::path dotLink;
    } cases[] = {
        {"the page's temporary file", {}, teachers / "grades.xlsx"},
        {"the picture folder", {{"out.files", docs}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swapped);
        for (int save = 0; save < 3; ++save) {
            SCOPED_TRACE(save);
            fs::remove_all(shared);
            fs::create_directory(shared);
            NameSwapper swapper(shared, c.dotLink, c.named);
            if (!swapper.IsRunning())
                GTEST_SKIP() << "no other user to swap the names as (the test must run as root)";
            const auto teachersBefore = FolderSnapshot(teachers);

            const bool written = html.Convert(source.c_str(), (shared / "out.htm").c_str());
            swapper.Stop();
            EXPECT_EQ(FolderSnapshot(teachers), teachersBefore);
            struct stat page {};
            if (written) {
                ASSERT_EQ(::lstat((shared / "out.htm").c_str(), &page), 0);
                EXPECT_TRUE(S_ISREG(page.st_mode) && page.st_uid == ::geteuid());
                // The folder's owner may rename the finished picture folder
                // and put a link in its place once the save is over: the
                // save answers for the folder it made, under whatever name
                // it now has, holding every picture.
                EXPECT_EQ(TeachersFoldersIn(shared), std::vector<std::set<std::string>>{pictures});
            } else {
                const std::string failure = html.GetFailure().str();
                const bool said = failure.find("ほかのユーザーによって別のもの（リンクなど）に置き換えられた") !=
                                      std::string::npos ||
                                  failure.find("画像のフォルダーを使えないため、保存しませんでした（") !=
                                      std::string::npos;
                EXPECT_TRUE(said) << AnsiToUtf8(failure);
            }
        }
    }
    html.Terminate();
    fs::remove_all(shared);
}

// A print in a shared folder of nobody's (mode 1777) whose second picture
// or whose object is nobody's link to a private file of the teacher's
// (0600 in a 0700 folder): the page is written with that part left out,
// its place kept empty, and says so in the words the editor's own
// conversion of the print uses; nothing of the file goes into the page's
// folder, where nobody reads it, and the file is not even opened to look.
// The same parts as nobody's own files there are converted (a colleague's
// print converts whole).
TEST_F(Converters, TheHtmlLibraryLeavesOutAPartThatIsAnotherUsersLinkAndSaysSo)
{
    namespace fs = std::filesystem;
    const fs::path sample(VAKO_SAMPLE_PRINT);
    const fs::path shared = m_root + "/shared", teachers = m_root + "/private";
    fs::permissions(m_root, fs::perms(0711));
    fs::create_directories(teachers);
    fs::permissions(teachers, fs::perms(0700));
    std::map<std::string, std::string> privateBytes;
    for (const char* name : {"editor-02.png", "editor-01.bin"}) {
        fs::copy_file(sample.parent_path() / name, teachers / name);
        fs::permissions(teachers / name, fs::perms(0600));
        privateBytes[name] = Read((teachers / name).string());
    }
    const std::string object = Utf8ToAnsiPath((shared / "editor-01.bin").string());
    const struct {
        const char* what;
        const char* linked; // the part that is nobody's link to the teacher's file of its name
        std::string told;   // what the conversion says of it (code page 932)
        int pictures;       // in the page's folder
    } cases[] = {
        {"nobody's link to the teacher's picture", "editor-02.png", "画像「editor-02.png」を読み込めないため、省きました。",
         2},
        {"nobody's link to the teacher's object", "editor-01.bin", object + " にアクセスできません。", 2},
        {"nobody's own files", "", "", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(shared);
        fs::create_directory(shared);
        if (!MakeOtherUsersSharedFolder(shared))
            GTEST_SKIP() << "no other user to own the folder (the test must run as root)";
        ASSERT_TRUE(CopyAsOtherUser(sample.parent_path(), shared,
                                    {"editor.qvp", "editor-01.png", "editor-01.bin", "editor-02.png"}, c.linked,
                                    (teachers / c.linked).string()));
        FileOpens picture((teachers / "editor-02.png").string()), data((teachers / "editor-01.bin").string());
        ASSERT_TRUE(picture.IsWatching() && data.IsWatching());

        // A converter tells what all its conversions left out: one each.
        QvpConverterImplHtml html(VAKO_QVPCNV_LIBRARY);
        ASSERT_TRUE(html.Init());
        ASSERT_TRUE(html.Convert((shared / "editor.qvp").c_str(), (shared / "out.htm").c_str()))
            << AnsiToUtf8(html.GetFailure().str());
        EXPECT_EQ(AnsiToUtf8(html.GetNotes().str()), AnsiToUtf8(c.told));
        EXPECT_EQ(picture.Count() + data.Count(), 0);
        int pictures = 0;
        for (const auto& entry : fs::directory_iterator(shared / "out.files")) {
            ++pictures;
            EXPECT_FALSE(*c.linked && Read(entry.path().string()) == privateBytes[c.linked]) << entry.path();
        }
        EXPECT_EQ(pictures, c.pictures);

        // The editor's conversion of the same print says the same of it.
        QvpConverterImplWord word(VAKO_EDITOR_PROGRAM);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(word.Convert((shared / "editor.qvp").c_str(), (shared / "out.docx").c_str()))
            << AnsiToUtf8(word.GetFailure().str());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(picture.Count() + data.Count(), 0);
        std::vector<std::string> naming;
        std::istringstream notes(word.GetNotes().str());
        for (std::string line; std::getline(notes, line);)
            if (*c.linked && line.find(c.linked) != std::string::npos)
                naming.push_back(AnsiToUtf8(line));
        EXPECT_EQ(naming, c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{AnsiToUtf8(c.told)});
    }
    fs::remove_all(shared);
}

TEST_F(Converters, SeveralPrintsAreConvertedQuietlyUntilTheFirstFailure)
{
    InstallEditor("case \"$2\" in *second*) exit 10;; esac\nprintf 'doc' > \"$3\"");
    FixedAssist assist(m_root + "/editor dir", m_root);
    std::vector<CString> sources;
    for (const char* name : {"first", "second", "third"}) {
        Write(m_root + "/" + name + ".qvp", "print");
        sources.push_back((m_root + "/" + name + ".qvp").c_str());
    }
    QvpConvertManager manager(&assist, nullptr);
    m_files.QueueAnswer(m_root + "/test.docx");
    EXPECT_FALSE(manager.ConvertMultiple(sources, 3, 1));
    EXPECT_EQ(manager.GetFailure().str().rfind("問題作成エディタが変換に失敗しました（終了コード 10）。", 0), 0u);
    // The first stays converted, the third was never started.
    EXPECT_TRUE(std::filesystem::exists(m_root + "/test_01.docx"));
    EXPECT_FALSE(std::filesystem::exists(m_root + "/test_02.docx"));
    EXPECT_FALSE(std::filesystem::exists(m_root + "/test_03.docx"));
    const std::vector<std::string> log = EditorLog();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0], "-wq");
    EXPECT_EQ(log[3], "-wq");
    EXPECT_EQ(log[5], m_root + "/test_02.docx");

    // Without failures all three are written; one print is shown instead.
    InstallEditor("printf 'doc' > \"$3\"");
    std::filesystem::remove(m_root + "/editor.log");
    std::filesystem::remove(m_root + "/test_01.docx");
    m_files.QueueAnswer(m_root + "/test.odt");
    EXPECT_TRUE(manager.ConvertMultiple(sources, 3, 2)) << manager.GetFailure().str();
    for (const char* name : {"/test_01.odt", "/test_02.odt", "/test_03.odt"})
        EXPECT_EQ(Read(m_root + name), "doc") << name;
    std::filesystem::remove(m_root + "/editor.log");
    m_files.QueueAnswer(m_root + "/single.odt");
    EXPECT_TRUE(manager.ConvertMultiple(sources, 1, 2));
    EXPECT_EQ(EditorLog().front(), "-t");
    EXPECT_TRUE(manager.GetFailure().IsEmpty());

    // The user who gives up is told nothing; an unknown kind does nothing.
    m_files.QueueAnswer("");
    EXPECT_FALSE(manager.ConvertSingle(sources[0], 1));
    EXPECT_TRUE(manager.GetFailure().IsEmpty());
    EXPECT_FALSE(manager.ConvertSingle(sources[0], 3));
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(Converters, OnePrintToHtmlIsWrittenFromTheLibraryOfTheInstallation)
{
    std::filesystem::create_directories(m_root + "/inst");
    std::filesystem::copy_file(VAKO_QVPCNV_LIBRARY, m_root + "/inst/libQvpCnv.so");
    FixedAssist assist(m_root + "/editor dir", m_root + "/inst");
    QvpConvertManager manager(&assist, nullptr);
    m_files.QueueAnswer(m_root + "/single.htm");
    EXPECT_TRUE(manager.ConvertSingle(Source().c_str(), 0)) << manager.GetFailure().str();
    EXPECT_GT(std::filesystem::file_size(m_root + "/single.htm"), 1000u);
    EXPECT_TRUE(m_files.Shown()[0].fileName.ends_with("/無題.htm"));
    // Without the library in the installation the user is told why.
    FixedAssist bare(m_root + "/editor dir", m_root + "/bare");
    QvpConvertManager without(&bare, nullptr);
    m_files.QueueAnswer(m_root + "/again.htm");
    EXPECT_FALSE(without.ConvertSingle(Source().c_str(), 0));
    EXPECT_EQ(without.GetFailure().str(), "HTML変換ライブラリを読み込めませんでした。\n" + m_root + "/bare/libQvpCnv.so");
    EXPECT_FALSE(std::filesystem::exists(m_root + "/again.htm"));
}
