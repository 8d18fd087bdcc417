// Saves into a shared folder (mode 1777) that another user, nobody, owns,
// while nobody's program swaps each name the save makes there for a link to
// a file or folder of the teacher's elsewhere (NameSwapper.h): every way
// the window saves the worksheet (Ctrl+S of a worksheet with pictures and
// an object, the package, the HTML page, the text, the Word and Ichitaro
// documents) and the conversions of the command line (-wq, -tq). Nothing of
// the teacher's outside the folder is written: the save either says that a
// name was swapped under it and fails, or is whole under names that hold
// what it wrote. Each save is made a few times, as a swap may come before
// or after a given step. Last, nobody's link in that folder as $TMPDIR.
#include "OpenedWorksheets.h"
#include "SaveWays.h"
#include "ViewCommandFixture.h"

#include "platform/CodePage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EntriesMade.h"
#include "tests/support/FileOpens.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/NameSwapper.h"
#include "tests/support/OtherUser.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The unity batch this file is compiled in holds other test files with
// helpers of the same names.
namespace swapped_names_tests {

using namespace editor_test;
namespace fs = std::filesystem;

namespace {

constexpr int kSaves = 3;

// What a save that found a name swapped under it says, in UTF-8.
std::string SwapTold()
{
    return AnsiToUtf8("ほかのユーザーによって別のもの（リンクなど）に置き換えられたため、保存しませんでした。");
}

// The conversions of the command line. Written whole, or with parts of
// the worksheet left out (the sample's object has no picture), counts as
// written.
const struct Conversion {
    const char* verb;
    const char* name;
    int partsLeftOut;
} kConversions[] = {{"-wq", "out.docx", 11}, {"-tq", "out.odt", 21}};

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pictures a Word or Ichitaro document holds.
int PicturesIn(const fs::path& document)
{
    int error = 0;
    zip_t* archive = zip_open(document.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return -1;
    int pictures = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const std::string name = zip_get_name(archive, zip_uint64_t(i), 0);
        for (const std::string folder : {"word/media/", "Pictures/"})
            pictures += name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0;
    }
    zip_close(archive);
    return pictures;
}

class SwappedNames : public ViewCommands {
protected:
    SwappedNames()
    {
        // nobody reaches the shared folder, never the private one.
        fs::permissions(m_home, fs::perms(0711));
        fs::create_directories(m_docs);
        fs::permissions(m_private, fs::perms(0700));
        std::ofstream(m_grades, std::ios::binary) << "the teacher's grades";
        for (const char* name : {"out-01.png", "out-02.png", "out-01.bin", "out-01o.png"})
            std::ofstream(m_docs / name, std::ios::binary) << "the teacher's document";
    }

    // A fresh shared folder of nobody's.
    void RenewShared()
    {
        fs::remove_all(m_shared);
        fs::create_directory(m_shared);
    }

    // The save's outcome as the teacher meets it: whole, with the name
    // holding a file of the teacher's own, or refused saying why.
    void ExpectWholeOrTold(bool saved, const fs::path& target, const std::string& said)
    {
        struct stat info {};
        if (saved) {
            ASSERT_EQ(::lstat(target.c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) << target;
        } else {
            EXPECT_NE(said.find(SwapTold()), std::string::npos) << said;
        }
    }

    // Runs the conversion of print into output as the teacher, with
    // $TMPDIR when given (else the test's own); true when it wrote the
    // document.
    bool Convert(const Conversion& conversion, const std::string& print, const fs::path& output,
                 ChildOutcome& outcome, const std::string& tmpdir = {})
    {
        std::vector<std::pair<std::string, std::string>> env{
            {"QT_QPA_PLATFORM", "offscreen"}, {"HOME", m_home.string()}, {"DISPLAY", ""}};
        if (!tmpdir.empty())
            env.emplace_back("TMPDIR", tmpdir);
        outcome = RunChild("/usr/bin/timeout",
                           {"-k", "5", "60", VAKO_EDITOR_PROGRAM, conversion.verb, print, output.string()}, env);
        return outcome.status == 0 || outcome.status == conversion.partsLeftOut;
    }

    const fs::path m_shared = m_home / "shared";
    const fs::path m_private = m_home / "private";
    const fs::path m_docs = m_private / "docs";
    const fs::path m_grades = m_private / "grades.xlsx";
};

} // namespace

TEST_F(SwappedNames, NoWayTheWindowSavesWritesThroughASwappedName)
{
    const struct {
        const char* name;
        std::function<BOOL(CTovikDoc&, const std::string&)> save;
    } ways[] = {
        {"out.qvp", CtrlS}, {"out.qvb", AsPackage}, {"out.htm", AsHtml},
        {"out.txt", AsText}, {"out.docx", AsWord},  {"out.odt", AsTaro},
    };
    for (const auto& way : ways) {
        for (int save = 0; save < kSaves; ++save) {
            SCOPED_TRACE(std::string(way.name) + " save " + std::to_string(save));
            StartOnFile(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
            RenewShared();
            NameSwapper swapper(m_shared, m_grades);
            if (!swapper.IsRunning())
                GTEST_SKIP() << "no other user to swap the names as (the test must run as root)";
            const auto teachers = FolderSnapshot(m_private);

            const bool saved = way.save(*Document(), (m_shared / way.name).string());
            swapper.Stop();
            EXPECT_EQ(FolderSnapshot(m_private), teachers);
            ExpectWholeOrTold(saved, m_shared / way.name, Said());
            m_boxes.Clear();
        }
    }
}

// The page's picture folder renamed away the moment the save makes it, and
// a link to the teacher's folder put in its place.
TEST_F(SwappedNames, TheWindowsHtmlSaveNeverFollowsASwappedPictureFolder)
{
    for (int save = 0; save < kSaves; ++save) {
        SCOPED_TRACE(save);
        StartOnFile(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
        RenewShared();
        NameSwapper swapper(m_shared, {}, {{"out.files", m_docs}});
        if (!swapper.IsRunning())
            GTEST_SKIP() << "no other user to swap the names as (the test must run as root)";
        const auto teachers = FolderSnapshot(m_private);

        const bool saved = AsHtml(*Document(), (m_shared / "out.htm").string());
        swapper.Stop();
        EXPECT_EQ(FolderSnapshot(m_private), teachers);
        // A swap that comes only after the save is over is the folder
        // owner's to make: the pictures went into the folder made.
        const std::string said = Said();
        if (said.find(AnsiToUtf8("画像のフォルダーを使えないため、保存しませんでした（リンクです）")) == std::string::npos)
            ExpectWholeOrTold(saved, m_shared / "out.htm", said);
        m_boxes.Clear();
    }
}

TEST_F(SwappedNames, TheCommandLineConversionsNeverWriteThroughASwappedName)
{
    const std::string print = CopyPrint(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
    for (const Conversion& conversion : kConversions) {
        for (int save = 0; save < kSaves; ++save) {
            SCOPED_TRACE(std::string(conversion.verb) + " save " + std::to_string(save));
            RenewShared();
            NameSwapper swapper(m_shared, m_grades);
            if (!swapper.IsRunning())
                GTEST_SKIP() << "no other user to swap the names as (the test must run as root)";
            const auto teachers = FolderSnapshot(m_private);

            ChildOutcome outcome;
            const bool written = Convert(conversion, print, m_shared / conversion.name, outcome);
            swapper.Stop();
            EXPECT_EQ(FolderSnapshot(m_private), teachers);
            ExpectWholeOrTold(written, m_shared / conversion.name, outcome.standardError);
        }
    }
}

// The Japanese lines among what was said (the boxes' texts, or a program's
// standard error with its "vako: " lines) that name a part, "vako: " taken
// off: the program's detail for scripts is English, and a Japanese line
// starts or ends with a Japanese character (it may start with a path).
std::vector<std::string> ToldOf(const std::string& said, const std::string& part)
{
    std::vector<std::string> told;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("vako: ", 0) == 0)
            line.erase(0, 6);
        const bool japanese = !line.empty() && (static_cast<unsigned char>(line.front()) >= 0x80 ||
                                                static_cast<unsigned char>(line.back()) >= 0x80);
        if (japanese && line.find(part) != std::string::npos)
            told.push_back(line);
    }
    return told;
}

// A worksheet in nobody's shared folder whose second picture or whose
// object is nobody's link to the teacher's private file (0600 in a 0700
// folder): nobody chose where it leads, so the window, the conversions and
// the print leave the part out, each telling it once and all in the same
// words, and nothing of it reaches what they write beside the worksheet;
// the file is not even opened. The same parts as nobody's own files there
// are read (a colleague's worksheet opens whole).
TEST_F(SwappedNames, APartThatIsAnotherUsersLinkIsLeftOutAndToldAlikeOnEveryRoute)
{
    const fs::path sample = opened_worksheets::ProjectFile("samples/prints/editor.qvp");
    std::map<std::string, std::string> privateBytes;
    for (const char* name : {"editor-02.png", "editor-01.bin"}) {
        fs::copy_file(sample.parent_path() / name, m_private / name);
        fs::permissions(m_private / name, fs::perms(0600));
        privateBytes[name] = Bytes(m_private / name);
    }
    const struct {
        const char* what;
        const char* part;  // the part looked at
        bool link;         // it is nobody's link to the teacher's file of its name
        std::string told;  // of it, UTF-8
        const char* saved; // its copy beside the worksheet saved there
        int pictures;      // in the documents written (the object's picture too)
    } cases[] = {
        {"nobody's link to the teacher's picture", "editor-02.png", true,
         AnsiToUtf8("画像「editor-02.png」を読み込めないため、省きました。"), "saved-02.png", 2},
        {"nobody's link to the teacher's object", "editor-01.bin", true,
         (m_shared / "editor-01.bin").string() + AnsiToUtf8(" にアクセスできません。"), "saved-01.bin", 2},
        {"nobody's own files", "editor-02.png", false, "", "saved-02.png", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RenewShared();
        if (!MakeOtherUsersSharedFolder(m_shared))
            GTEST_SKIP() << "no other user to own the folder (the test must run as root)";
        ASSERT_TRUE(CopyAsOtherUser(sample.parent_path(), m_shared,
                                    {"editor.qvp", "editor-01.png", "editor-01.bin", "editor-02.png"},
                                    c.link ? c.part : "", (m_private / c.part).string()));
        FileOpens picture((m_private / "editor-02.png").string()), data((m_private / "editor-01.bin").string());
        ASSERT_TRUE(picture.IsWatching() && data.IsWatching());
        const std::string print = (m_shared / "editor.qvp").string();
        const std::vector<std::string> told = c.told.empty() ? std::vector<std::string>{} : std::vector{c.told};
        for (const Conversion& conversion : kConversions) {
            SCOPED_TRACE(conversion.verb);
            ChildOutcome outcome;
            ASSERT_TRUE(Convert(conversion, print, m_shared / conversion.name, outcome)) << outcome.standardError;
            EXPECT_EQ(ToldOf(outcome.standardError, c.part), told) << outcome.standardError;
            EXPECT_EQ(outcome.status, conversion.partsLeftOut);
            EXPECT_EQ(PicturesIn(m_shared / conversion.name), c.pictures);
        }
        // The print, with no printer to print on, reads the worksheet first.
        const ChildOutcome printed = RunChild(
            "/usr/bin/timeout", {"-k", "5", "60", VAKO_EDITOR_PROGRAM, "-p", print},
            {{"QT_QPA_PLATFORM", "offscreen"}, {"HOME", m_home.string()}, {"DISPLAY", ""},
             {"CUPS_SERVER", (m_home / "no-cups.sock").string()}});
        EXPECT_EQ(ToldOf(printed.standardError, c.part), told) << printed.standardError;
        ASSERT_TRUE(Start({print}));
        EXPECT_EQ(ToldOf(Said(), c.part), told) << Said();
        m_boxes.Clear();
        // Saved there, the worksheet takes no copy of the teacher's file.
        ASSERT_TRUE(CtrlS(*Document(), (m_shared / "saved.qvp").string())) << Said();
        for (const fs::directory_entry& entry : fs::directory_iterator(m_shared)) {
            struct stat info {};
            ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
            const bool teachers = S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
            EXPECT_FALSE(c.link && teachers && Bytes(entry.path()) == privateBytes[c.part]) << entry.path();
        }
        EXPECT_EQ(fs::exists(m_shared / c.saved), !c.link);
        EXPECT_EQ(picture.Count() + data.Count(), 0);
        Document()->SetModifiedFlag(FALSE);
        m_boxes.Clear();
    }
}

// $TMPDIR a link of nobody's in nobody's shared folder to the teacher's
// folder of documents: nobody may point it elsewhere at any moment, so the
// conversions make no work folder through it (they work in /tmp), and
// still write the document.
TEST_F(SwappedNames, TheCommandLineConversionsMakeNoWorkFolderThroughAnotherUsersLink)
{
    const std::string print = CopyPrint(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
    RenewShared();
    if (::geteuid() != 0 || ::chown(m_shared.c_str(), kOtherUser, kOtherUser) != 0 ||
        ::chmod(m_shared.c_str(), 01777) != 0 || !MakeLinkAsOtherUser(m_shared, "tmp", m_docs))
        GTEST_SKIP() << "no other user to own the link (the test must run as root)";
    const auto teachers = FolderSnapshot(m_private);
    for (const Conversion& conversion : kConversions) {
        SCOPED_TRACE(conversion.verb);
        EntriesMade made(m_docs.string());
        ASSERT_TRUE(made.IsWatching());
        ChildOutcome outcome;
        EXPECT_TRUE(Convert(conversion, print, m_home / conversion.name, outcome, (m_shared / "tmp").string()))
            << outcome.standardError;
        EXPECT_EQ(made.Names(), std::vector<std::string>());
    }
    EXPECT_EQ(FolderSnapshot(m_private), teachers);
}

} // namespace swapped_names_tests
