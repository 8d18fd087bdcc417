// Removing a handed-over file: only a plain file of the user, reached
// without a link, directly inside an allowed folder, and only while its
// name still names the file that was checked.
#include "platform/OwnFileRemoval.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class OwnFileRemoval : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-removal-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        root = pattern;
        fs::create_directories(root + "/allowed/sub");
        fs::create_directories(root + "/other");
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& path, const std::string& text = "x") { std::ofstream(path) << text; }
    bool PathExists(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
    std::string root;
};

} // namespace

TEST_F(OwnFileRemoval, OnlyAPlainFileDirectlyInAnAllowedFolderGoes)
{
    const std::string allowed = root + "/allowed";
    Write(root + "/other/target.txt");
    Write(allowed + "/sub/deeper.txt");
    fs::create_symlink(root + "/other/target.txt", allowed + "/link.txt");
    fs::create_symlink(allowed, root + "/other/alias");
    ASSERT_EQ(mkfifo((allowed + "/pipe").c_str(), 0600), 0);
    Write(allowed + "/plain.txt");
    Write(allowed + "/via-alias.txt");
    struct Case {
        std::string path;
        bool removed;
        std::string stays;  // a file that must still be there
    };
    const Case cases[] = {
        {allowed + "/link.txt", false, root + "/other/target.txt"},  // a link: neither it nor its target
        {allowed + "/pipe", false, allowed + "/pipe"},                // not a regular file, and no hang
        {allowed + "/sub/deeper.txt", false, allowed + "/sub/deeper.txt"},
        {root + "/other/target.txt", false, root + "/other/target.txt"},
        {allowed + "/missing.txt", false, ""},
        {allowed + "/", false, allowed},
        {"plain.txt", false, allowed + "/plain.txt"},                 // no folder part
        {allowed + "/plain.txt", true, ""},
        {root + "/other/alias/via-alias.txt", true, ""},             // the same folder by another name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(vako::RemoveOwnRegularFile(c.path, {allowed + "/"}), c.removed);
        if (c.removed) {
            EXPECT_FALSE(PathExists(c.path));
        }
        if (!c.stays.empty()) {
            EXPECT_TRUE(PathExists(c.stays));
        }
    }
    EXPECT_TRUE(PathExists(allowed + "/link.txt"));
}

TEST_F(OwnFileRemoval, ANameThatNowNamesAnotherFileIsLeft)
{
    // Checked, then replaced under the same name before the removal.
    const std::string folderPath = root + "/allowed";
    Write(folderPath + "/info.txt", "checked");
    Write(folderPath + "/swap.txt", "someone else's");
    const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    struct stat checked;
    ASSERT_EQ(fstatat(folder, "info.txt", &checked, AT_SYMLINK_NOFOLLOW), 0);
    fs::rename(folderPath + "/swap.txt", folderPath + "/info.txt");
    EXPECT_FALSE(vako::UnlinkIfStillSame(folder, "info.txt", checked));
    EXPECT_TRUE(PathExists(folderPath + "/info.txt"));

    // Still the same file: removed.
    ASSERT_EQ(fstatat(folder, "info.txt", &checked, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_TRUE(vako::UnlinkIfStillSame(folder, "info.txt", checked));
    EXPECT_FALSE(PathExists(folderPath + "/info.txt"));
    close(folder);
}
