// A worksheet with pictures saved as an HTML page (名前を付けて保存, type
// HTML) into a folder others can write (mode 1777, as a shared folder is),
// where the user nobody made the page's picture folder first: a folder of
// nobody's holding links to a file of the teacher's in a folder only the
// teacher can enter, or a link in the folder's place to that folder. The
// save refuses the folder before anything is written, says why, and
// touches nothing of the teacher's or of nobody's. A link nobody left in
// the teacher's own picture folder is replaced by the picture, never
// written through.
#include "OpenedWorksheets.h"
#include "SaveWays.h"
#include "ViewCommandFixture.h"

#include "platform/CodePage.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/PlantedSideFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// The unity batch this file is compiled in holds other test files with
// helpers of the same names.
namespace html_picture_folder_tests {

using namespace editor_test;
namespace fs = std::filesystem;

namespace {

class HtmlPictureFolder : public ViewCommands {
protected:
    HtmlPictureFolder()
    {
        fs::create_directories(m_shared);
        fs::permissions(m_shared, fs::perms(01777));
        fs::create_directories(m_private);
        fs::permissions(m_private, fs::perms(0700));
        std::ofstream(m_grades, std::ios::binary) << "the teacher's grades";
    }

    // The names the page's pictures take, from a save of the page into a
    // folder of the teacher's own.
    std::vector<std::string> PictureNames()
    {
        const fs::path own = m_home / "own" / "out.htm";
        fs::create_directories(own.parent_path());
        EXPECT_TRUE(AsHtml(*Document(), own.string()));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(own.parent_path() / "out.files"))
            names.push_back(entry.path().filename().string());
        EXPECT_FALSE(names.empty());
        m_boxes.Clear();
        return names;
    }

    const fs::path m_shared = m_home / "shared";
    const fs::path m_private = m_home / "private";
    const fs::path m_grades = m_private / "grades.xlsx";
};

} // namespace

TEST_F(HtmlPictureFolder, AnotherUsersFolderOrLinkIsRefusedBeforeAnythingIsWritten)
{
    StartOnFile(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
    const std::vector<std::string> names = PictureNames();
    const fs::path page = m_shared / "out.htm", folder = m_shared / "out.files";
    const struct {
        PlantedSideFolder planted;
        const char* cause;
    } cases[] = {
        {PlantedSideFolder::OthersFolderOfLinks, "ほかのユーザーのフォルダーです"},
        {PlantedSideFolder::LinkInItsPlace, "リンクです"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        if (!PlantSideFolder(c.planted, folder, names, m_grades))
            GTEST_SKIP() << "no other user to plant the folder as (the test must run as root)";
        const auto before = FolderSnapshot(m_shared, m_private);

        EXPECT_FALSE(AsHtml(*Document(), page.string()));
        EXPECT_EQ(FolderSnapshot(m_shared, m_private), before);
        EXPECT_FALSE(fs::exists(fs::symlink_status(page)));
        const std::string said = Said();
        EXPECT_NE(said.find(AnsiToUtf8(std::string("画像のフォルダーを使えないため、保存しませんでした（") + c.cause +
                                       "）。\n") +
                            page.string() + AnsiToUtf8(" の画像のフォルダー「out.files」\n")),
                  std::string::npos)
            << said;
        m_boxes.Clear();
        fs::remove_all(folder);
    }
}

TEST_F(HtmlPictureFolder, ALinkInTheTeachersOwnFolderIsReplacedNotWrittenThrough)
{
    StartOnFile(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
    const std::vector<std::string> names = PictureNames();
    // The teacher's own picture folder, which others may write into.
    const fs::path folder = m_shared / "out.files";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(0777));
    for (const std::string& name : names) {
        fs::create_symlink(m_grades, folder / name);
        if (::lchown((folder / name).c_str(), kOtherUser, kOtherUser) != 0)
            GTEST_SKIP() << "no other user to plant the links as (the test must run as root)";
    }
    const auto teachers = FolderSnapshot(m_private);

    EXPECT_TRUE(AsHtml(*Document(), (m_shared / "out.htm").string())) << Said();
    EXPECT_EQ(FolderSnapshot(m_private), teachers);
    for (const std::string& name : names) {
        struct stat info {};
        ASSERT_EQ(::lstat((folder / name).c_str(), &info), 0) << name;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
        EXPECT_EQ(info.st_uid, ::geteuid()) << name;
    }
}

} // namespace html_picture_folder_tests

namespace html_picture_folder_tests {

// A folder of the teacher's own standing in the picture folder under a
// picture's name: the save stops there, says that a folder stands under
// that name and which, and leaves the picture folder as it was: neither a
// picture it wrote before nor an old picture replaced.
TEST_F(HtmlPictureFolder, AFolderUnderAPicturesNameStopsTheSaveAndLeavesTheOldPictures)
{
    StartOnFile(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
    std::vector<std::string> names = PictureNames();
    std::sort(names.begin(), names.end());
    const fs::path page = m_private / "out.htm", folder = m_private / "out.files";
    fs::create_directory(folder);
    for (const std::string& name : names)
        std::ofstream(folder / name, std::ios::binary) << "the old picture";
    const std::string blocked = names.back();
    fs::remove(folder / blocked);
    fs::create_directory(folder / blocked);
    std::ofstream(folder / blocked / "kept.txt") << "the teacher's note";
    const auto before = FolderSnapshot(m_private);

    EXPECT_FALSE(AsHtml(*Document(), page.string()));
    EXPECT_EQ(FolderSnapshot(m_private), before);
    const std::string said = Said();
    EXPECT_NE(said.find(AnsiToUtf8("画像と同じ名前のフォルダーがあるため、保存しませんでした。\n") + page.string() +
                        AnsiToUtf8(" の画像「out.files/") + blocked + AnsiToUtf8("」")),
              std::string::npos)
        << said;
}

// An object whose data file is empty (0 bytes) is drawn as its frame, as
// the print and the documents draw it: the page is written with the
// object's picture, and no box names the exporter's work copy.
TEST_F(HtmlPictureFolder, AnObjectWithAnEmptyFileIsWrittenAsItsFrame)
{
    const fs::path samples = fs::path(opened_worksheets::ProjectFile("samples/prints/editor.qvp")).parent_path();
    const fs::path in = m_home / "in";
    fs::create_directories(in);
    for (const char* name : {"editor.qvp", "editor-01.png", "editor-02.png"})
        fs::copy_file(samples / name, in / name);
    std::ofstream(in / "editor-01.bin", std::ios::binary).flush();
    StartOnCopy((in / "editor.qvp").string());
    const fs::path page = m_home / "own" / "out.htm";
    fs::create_directories(page.parent_path());

    EXPECT_TRUE(AsHtml(*Document(), page.string())) << Said();
    EXPECT_TRUE(fs::is_regular_file(page));
    EXPECT_TRUE(fs::is_regular_file(page.parent_path() / "out.files" / "out-01o.png"));
    EXPECT_EQ(Said().find("vako-"), std::string::npos) << Said();
}

} // namespace html_picture_folder_tests
