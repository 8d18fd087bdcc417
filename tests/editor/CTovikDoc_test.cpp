#include "editor/CTovikDoc.h"

#include "model/CEditPrint.h"
#include "platform/CodePage.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/MessageBox.h"
#include "printfile/CabinetPackage.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/OtherUserIds.h"
#include "tests/support/SavedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace c_tovik_doc_tests {

namespace {

namespace fs = std::filesystem;

const char* const kLoadFailed = "ファイルの読込に失敗しました。";

std::string Fixture(const std::string& name)
{
    const std::string data = VAKO_TEST_DATA_DIR; // tests/editor/data
    const std::string tests = data.substr(0, data.rfind('/', data.rfind('/') - 1));
    return tests + "/printfile/fixtures/" + name;
}

// What each open of editor.qvp says: its picture editor-03.png is missing.
std::vector<std::string> EditorFixtureMessages(size_t opens)
{
    return std::vector<std::string>(opens, Utf16ToAnsi(u"画像「editor-03.png」がないため、省きました。"));
}

class TovikDocOpen : public ::testing::Test {
protected:
    TovikDocOpen() { vako::qt::InstallPictureCodec(); }
    ~TovikDocOpen() override { fs::remove_all(m_dir); }

    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        fs::create_directories(m_dir);
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : m_boxes.Shown())
            texts.push_back(shown.text);
        return texts;
    }

    fs::path m_dir = fs::temp_directory_path() / ("vako-doc-" + std::to_string(::getpid()));
    vako::ui::CScriptedMessageBox m_boxes;
    CTovikDoc m_doc;
};

TEST_F(TovikDocOpen, PlainPrintFileOpens)
{
    ASSERT_TRUE(m_doc.OnOpenDocument(Fixture("editor.qvp").c_str()));
    ASSERT_NE(m_doc.GetPrint(), nullptr);
    // The heap room of the open stays for the first layout, which ends it.
    EXPECT_TRUE(m_doc.HoldsOpenBurst());
    EXPECT_EQ(m_doc.GetPrint()->GetChildCount(), 15);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.IsPackage());
    EXPECT_EQ(m_doc.GetPrint()->GetUndoHistory(), &m_doc.GetUndoHistory());
    EXPECT_EQ(Messages(), EditorFixtureMessages(1));
    m_doc.DeleteContents();
    EXPECT_EQ(m_doc.GetPrint(), nullptr);
    EXPECT_TRUE(m_doc.IsPackage());
}

// Every print file the product ships opens as it is, without a message:
// a teacher's first look at a sample is the worksheet, not a picture that
// is missing. The missing picture is the editor fixture's own.
TEST_F(TovikDocOpen, EverySamplePrintOpensWithoutAMessage)
{
    int opened = 0;
    for (const auto& entry : fs::recursive_directory_iterator(VAKO_SAMPLES_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".qvp" && extension != ".qvb")
            continue;
        SCOPED_TRACE(entry.path().string());
        m_boxes.Clear();
        CTovikDoc document;
        ASSERT_TRUE(document.OnOpenDocument(entry.path().c_str()));
        EXPECT_EQ(Messages(), std::vector<std::string>());
        EXPECT_TRUE(document.GetPrint()->GetPicturesLeftOut().empty());
        EXPECT_EQ(document.GetPrint()->GetObjectsLeftOut(), 0);
        ++opened;
    }
    EXPECT_GE(opened, 2);
}

TEST_F(TovikDocOpen, RefusedFilesLeaveTheDocumentEmpty)
{
    struct Case {
        std::string path;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        // Four bytes are too short, even with the package signature.
        {WriteFile("four.qvp", "MSCF"), {kLoadFailed}},
        // Five bytes with the signature are a package, which cannot be
        // unpacked.
        {WriteFile("five.qvb", "MSCF!"), {kLoadFailed}},
        {(m_dir / "missing.qvp").string(),
         {"ドキュメントを開けませんでした。\n\nファイル: " + (m_dir / "missing.qvp").string() +
          "\n原因: ファイルが見つかりません。名前を変えたり、移したり、削除したりしていないかを確かめてください。"}},
        {Fixture("broken-no-stylesheet.qvp"), {kLoadFailed}},
    };
    ASSERT_TRUE(m_doc.OnOpenDocument(Fixture("minimal.qvp").c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_boxes.Clear();
        EXPECT_FALSE(m_doc.OnOpenDocument(c.path.c_str()));
        EXPECT_EQ(Messages(), c.messages);
    }
    // A failed read keeps no half-built worksheet that a save could write,
    // and, as no layout follows it, no heap room of its open either.
    EXPECT_EQ(m_doc.GetPrint(), nullptr);
    EXPECT_FALSE(m_doc.HoldsOpenBurst());
}

// What stands under a worksheet's name but is no file to read is refused
// with its cause, a package's name as a print file's: a folder aborted the
// program, a device was read without end, a socket was told by its error
// number, an empty file was refused without a cause.
TEST_F(TovikDocOpen, AFolderADeviceOrAnEmptyFileIsRefusedWithItsCause)
{
    const std::string notOpened = "ドキュメントを開けませんでした。";
    struct Case {
        const char* name;
        void (*make)(const fs::path& path);
        std::string headline;
        std::string cause;
    };
    const Case cases[] = {
        {"folder.qvp", [](const fs::path& path) { fs::create_directories(path / "inner"); }, notOpened,
         "フォルダーは開けません。フォルダーの中のプリントファイルを選んでください。"},
        {"folder.qvb", [](const fs::path& path) { fs::create_directory(path); }, notOpened,
         "フォルダーは開けません。フォルダーの中のプリントファイルを選んでください。"},
        {"device.qvp", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, notOpened,
         "通常のファイルではありません（名前付きパイプや装置などです）。プリントファイルを選んでください。"},
        {"socket.qvp", [](const fs::path& path) { MakeSocketAt(path.string()); }, notOpened,
         "通常のファイルではありません（名前付きパイプや装置などです）。プリントファイルを選んでください。"},
        {"empty.qvp", [](const fs::path& path) { std::ofstream{path}; }, kLoadFailed,
         "ファイルが空です（0 バイト）。中身のあるプリントファイルを選んでください。"},
        {"empty.qvb", [](const fs::path& path) { std::ofstream{path}; }, kLoadFailed,
         "ファイルが空です（0 バイト）。中身のあるプリントファイルを選んでください。"},
    };
    fs::create_directories(m_dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_doc.OnOpenDocument(Fixture("minimal.qvp").c_str()));
        const fs::path path = m_dir / c.name;
        c.make(path);
        m_boxes.Clear();
        EXPECT_FALSE(m_doc.OnOpenDocument(path.c_str()));
        const std::string said = c.headline + "\n\nファイル: " + path.string() + "\n原因: " + c.cause;
        EXPECT_EQ(Messages(), std::vector<std::string>{said});
    }
}

// A picture or an object the worksheet names, where something else than a
// regular file stands (in a folder others can write, anyone may put it
// there), is left out at once with what is said for a folder there: the
// open of a FIFO waited for ever (the alarm ends such a wait).
TEST_F(TovikDocOpen, APictureOrObjectThatIsNoFileToReadIsLeftOutAsAFolderIs)
{
    const fs::path samples = fs::path(VAKO_SAMPLES_DIR) / "prints";
    const std::string sheet = (m_dir / "editor.qvp").string();
    const auto opened = [&](const char* part, void (*make)(const std::string&)) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const char* name : {"editor.qvp", "editor-01.png", "editor-02.png", "editor-01.bin"})
            if (std::string(name) != part)
                fs::copy_file(samples / name, m_dir / name);
        make((m_dir / part).string());
        m_boxes.Clear();
        CTovikDoc document;
        ::alarm(30);
        EXPECT_TRUE(document.OnOpenDocument(sheet.c_str()));
        ::alarm(0);
        return Messages();
    };
    const auto folder = [](const std::string& path) { fs::create_directory(path); };
    const std::vector<std::string> pictureLeftOut{Utf16ToAnsi(u"画像「editor-02.png」を読み込めないため、省きました。")};
    ASSERT_EQ(opened("editor-02.png", folder), pictureLeftOut);
    const std::vector<std::string> objectLeftOut = opened("editor-01.bin", folder);
    ASSERT_EQ(objectLeftOut.size(), 1u);
    EXPECT_NE(objectLeftOut[0].find((m_dir / "editor-01.bin").string()), std::string::npos) << objectLeftOut[0];
    for (const NonRegularFile& other : NonRegularFiles()) {
        SCOPED_TRACE(other.name);
        EXPECT_EQ(opened("editor-02.png", other.make), pictureLeftOut);
        EXPECT_EQ(opened("editor-01.bin", other.make), objectLeftOut);
    }
}

// A worksheet named with characters code page 932 lacks, in a folder named
// so, opens under its own name; one that cannot be opened is named, every
// character kept, with the cause.
TEST_F(TovikDocOpen, NamesOutsideTheCodePageOpenAndFailuresNameFileAndCause)
{
    const fs::path folder = m_dir / u8"\U0001F600";
    fs::create_directories(folder);
    for (const char8_t* name : {u8"\U00020BB7田.qvp", u8"caf\u00e9.qvp", u8"y\U0001F600z.qvp"}) {
        SCOPED_TRACE(reinterpret_cast<const char*>(name));
        const fs::path path = folder / name;
        fs::copy_file(Fixture("minimal.qvp"), path);
        m_boxes.Clear();
        EXPECT_TRUE(m_doc.OnOpenDocument(Utf8ToAnsiPath(path.string()).c_str()));
        EXPECT_EQ(Messages(), std::vector<std::string>());
        ASSERT_NE(m_doc.GetPrint(), nullptr);
        EXPECT_EQ(AnsiToUtf8(m_doc.GetPrint()->GetFilePath().str()), path.string());
    }
    const struct {
        fs::path path;
        const char* cause;
    } failures[] = {
        {folder / u8"\U00020BB7田-gone.qvp", "ファイルが見つかりません。"},
        {folder / (std::string(300, 'a') + ".qvp"), "フォルダー名かファイル名が長すぎます。"},
    };
    for (const auto& failure : failures) {
        m_boxes.Clear();
        EXPECT_FALSE(m_doc.OnOpenDocument(Utf8ToAnsiPath(failure.path.string()).c_str()));
        ASSERT_EQ(Messages().size(), 1u);
        const std::string shown = AnsiToUtf8(Messages().front());
        const std::string expected = AnsiToUtf8("ドキュメントを開けませんでした。\n\nファイル: ") +
                                     failure.path.string() + AnsiToUtf8("\n原因: ") + AnsiToUtf8(failure.cause);
        EXPECT_EQ(shown.rfind(expected, 0), 0u) << shown;
    }
}

TEST_F(TovikDocOpen, PackageOpensAndLeavesNoExtractedFiles)
{
    fs::create_directories(m_dir);
    const std::string files[] = {Fixture("editor.qvp"), Fixture("editor-01.png"), Fixture("editor-02.bin")};
    const char* entries[] = {files[0].c_str(), files[1].c_str(), files[2].c_str()};
    ASSERT_EQ(PackCabinet(3, entries, (m_dir.string() + "/").c_str(), "editor.qvb"), 1);
    const std::string package = (m_dir / "editor.qvb").string();
    ASSERT_TRUE(m_doc.OnOpenDocument(package.c_str()));
    EXPECT_TRUE(m_doc.IsPackage());
    EXPECT_EQ(Messages(), EditorFixtureMessages(1));
    ASSERT_NE(m_doc.GetPrint(), nullptr);
    EXPECT_EQ(m_doc.GetPrint()->GetChildCount(), 15);
    // Both side files were read from the package, and are gone again.
    ASSERT_EQ(m_doc.GetPrint()->GetLoadedTempFiles().size(), 2u);
    for (const CString& path : m_doc.GetPrint()->GetLoadedTempFiles())
        EXPECT_FALSE(fs::exists(static_cast<const char*>(path)));
    EXPECT_FALSE(fs::exists(GetUnpackedFirstFileUtf8()));
    EXPECT_TRUE(fs::exists(package));
}

TEST_F(TovikDocOpen, PackageSavedAndOpenedAgain)
{
    ASSERT_TRUE(m_doc.OnOpenDocument(Fixture("editor.qvp").c_str()));
    m_doc.SetPackage(TRUE);
    m_doc.SetModifiedFlag(TRUE);
    fs::create_directories(m_dir);
    const std::string package = (m_dir / "saved.qvb").string();
    ASSERT_TRUE(m_doc.OnSaveDocument(package.c_str()));
    EXPECT_FALSE(m_doc.IsModified());
    // Only the package is left: the print file and side files went with
    // their temporary folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
    for (const CString& path : m_doc.GetPrint()->GetSavedSideFiles())
        EXPECT_FALSE(fs::exists(static_cast<const char*>(path)));
    CTovikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(package.c_str()));
    EXPECT_EQ(reopened.GetPrint()->GetChildCount(), m_doc.GetPrint()->GetChildCount());
    EXPECT_EQ(reopened.GetPrint()->GetLoadedTempFiles().size(), 2u);
    EXPECT_EQ(Messages(), EditorFixtureMessages(2)); // the first open and the reopening
}

// A $TMPDIR the saves cannot use (missing, a file, a folder the user cannot
// write) is passed over for /tmp, as an unset one is: the HTML page keeps
// its pictures, the text and the package are written, the package holds
// the pictures. No save is refused or left without its parts.
TEST_F(TovikDocOpen, SavesPassOverATemporaryFolderThatCannotBeUsed)
{
    ASSERT_TRUE(m_doc.OnOpenDocument(Fixture("library.qvp").c_str()));
    fs::create_directories(m_dir);
    WriteFile("file", "not a folder");
    fs::create_directories(m_dir / "read-only");
    fs::permissions(m_dir / "read-only", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        const char* what;
        fs::path tmpdir;
        bool asOtherUser;
    };
    const Case cases[] = {
        {"missing", m_dir / "missing", false},
        {"a file", m_dir / "file", false},
        {"a folder the user cannot write", m_dir / "read-only", true},
    };
    SavedEnvironment saved({"TMPDIR"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("TMPDIR", c.tmpdir.c_str(), 1);
        const fs::path out = m_dir / ("out-" + std::to_string(&c - cases));
        fs::create_directories(out);
        // The other user writes the documents there.
        fs::permissions(out, fs::perms::all);
        {
            EffectiveOtherUser user(c.asOtherUser);
            EXPECT_EQ(m_doc.SaveAsHtml("page.htm", (out / "page.htm").c_str()), 1);
            EXPECT_EQ(m_doc.SaveAsText("page.txt", (out / "page.txt").c_str()), 1);
            m_doc.SetPackage(TRUE);
            EXPECT_TRUE(m_doc.OnSaveDocument((out / "saved.qvb").c_str()));
        }
        EXPECT_TRUE(fs::is_regular_file(out / "page.htm"));
        EXPECT_TRUE(fs::is_regular_file(out / "page.txt"));
        size_t shown = 0;
        for (const auto& entry : fs::directory_iterator(out / "page.files"))
            shown += entry.path().extension() == ".png" || entry.path().extension() == ".bmp";
        EXPECT_GE(shown, 3u) << "the page's pictures";
        CTovikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument((out / "saved.qvb").c_str()));
        EXPECT_EQ(reopened.GetPrint()->GetLoadedTempFiles().size(), 3u);
    }
    EXPECT_TRUE(Messages().empty());
}

} // namespace

} // namespace c_tovik_doc_tests
