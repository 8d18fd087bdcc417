// The files a document names beside itself (OpenDocumentPart): a link on
// the way is followed only where no other user could have put it there or
// point it elsewhere; other users' own files and folders are read.
#include "platform/RegularFile.h"
#include "platform/TempFiles.h"

#include "tests/support/OtherUserIds.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vako;

namespace document_part_tests {

// A teacher's private picture (0600 in a 0700 folder), another user's
// shared folder (1777) and the teacher's own folders, each holding links
// of the kind a worksheet's picture name may meet.
TEST(DocumentPart, ALinkAnotherUserMayChangeIsNotFollowedTheTeachersOwnAre)
{
    CPrivateTempFolder base;
    ASSERT_TRUE(base.IsValid());
    ASSERT_EQ(chmod(base.PathUtf8().c_str(), 0711), 0);
    const auto at = [&](const std::string& name) { return base.FileUtf8(name); };
    ASSERT_EQ(mkdir(at("private").c_str(), 0700), 0);
    std::ofstream(at("private/picture.png")) << "the teacher's private picture";
    ASSERT_EQ(chmod(at("private/picture.png").c_str(), 0600), 0);
    for (const auto& [name, mode] : {std::pair{"shared", 01777}, {"own-sticky", 01777}, {"open", 0777}, {"own", 0755}}) {
        ASSERT_EQ(mkdir(at(name).c_str(), 0700), 0);
        ASSERT_EQ(chmod(at(name).c_str(), mode_t(mode)), 0);
    }
    std::ofstream(at("shared/theirs.png")) << "their picture";
    const std::string picture = at("private/picture.png");
    for (const char* name : {"shared/others-link", "shared/own-link", "open/own-link", "own-sticky/own-link",
                             "own/own-link", "own/others-link"})
        ASSERT_EQ(symlink(picture.c_str(), at(name).c_str()), 0) << name;
    ASSERT_EQ(symlink("../shared", at("own/to-shared").c_str()), 0);
    ASSERT_EQ(symlink("others-link", at("shared/to-others-link").c_str()), 0);
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root: no folder or link of another user";
    const uid_t other = EffectiveOtherUser::kNobody;
    ASSERT_EQ(chown(at("shared").c_str(), other, other), 0);
    ASSERT_EQ(chown(at("shared/theirs.png").c_str(), other, other), 0);
    for (const char* name : {"shared/others-link", "own/others-link", "shared/to-others-link"})
        ASSERT_EQ(lchown(at(name).c_str(), other, other), 0) << name;

    const struct {
        const char* what;
        std::string path;
        const char* read; // nullptr: refused
    } cases[] = {
        {"another user's link in that user's shared folder", at("shared/others-link"), nullptr},
        {"the teacher's link in another user's folder", at("shared/own-link"), nullptr},
        {"the teacher's link in a folder others write without the sticky bit", at("open/own-link"), nullptr},
        {"another user's link in the teacher's folder", at("own/others-link"), nullptr},
        {"another user's link to a link", at("shared/to-others-link"), nullptr},
        {"a link reached through the teacher's link to that folder", at("own/to-shared/others-link"), nullptr},
        {"the teacher's link in the teacher's folder", at("own/own-link"), "the teacher's private picture"},
        {"the teacher's link in the teacher's sticky folder", at("own-sticky/own-link"),
         "the teacher's private picture"},
        {"another user's own picture in that user's folder", at("shared/theirs.png"), "their picture"},
        {"the same through the teacher's link to the folder", at("own/to-shared/theirs.png"), "their picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int error = 0;
        const std::optional<std::string> bytes = ReadDocumentPart(c.path, 1024, &error);
        // A caller that leaves a refused part out is told so, and needs no
        // second look through the link.
        bool refused = !c.read;
        const int fd = OpenDocumentPart(c.path, &refused);
        EXPECT_EQ(refused, !c.read);
        if (fd >= 0)
            ::close(fd);
        if (c.read) {
            EXPECT_EQ(bytes.value_or("(refused)"), c.read);
        } else {
            EXPECT_FALSE(bytes.has_value());
            EXPECT_EQ(error, EACCES);
            // The copy makes nothing for a refused part.
            EXPECT_FALSE(CopyDocumentPartContents(c.path, at("copy")));
            struct stat info {};
            EXPECT_NE(lstat(at("copy").c_str(), &info), 0);
        }
    }
    // What is no regular file, or is not there, is told as before, and as
    // no refused link.
    ASSERT_EQ(mkfifo(at("own/fifo").c_str(), 0600), 0);
    for (const auto& [name, cause] : {std::pair{"own/fifo", EINVAL}, {"own", EINVAL}, {"own/gone.png", ENOENT}}) {
        bool refused = true;
        EXPECT_EQ(OpenDocumentPart(at(name), &refused), -1) << name;
        EXPECT_EQ(errno, cause) << name;
        EXPECT_FALSE(refused) << name;
    }
}

} // namespace document_part_tests
