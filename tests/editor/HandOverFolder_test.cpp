// What goes when the editor has read a handed-over print: the print with
// every side file of its hand-over folder (the user's own, directly in the
// temporary folder), read or not, and the folder; beside a print of any
// other place, nothing but the print.
#include "editor/HandOverFolder.h"

#include "platform/TempFiles.h"
#include "tests/support/SavedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace hand_over_folder_tests {

namespace {

namespace fs = std::filesystem;

TEST(HandOverFolder, TheWizardsFolderGoesWithThePrintAndNothingElseDoes)
{
    struct Case {
        const char* name;
        std::string folder;  // the print's folder, below the temporary folder
        const char* print;
        bool folderGoes;
        uid_t owner;  // 0: the user's own
    };
    const Case cases[] = {
        {"the wizard's hand-over", "qvpA1b2C3", "qvpX9y8Z7.tmp", true, 0},
        {"another user's folder", "qvpA1b2C3", "qvpX9y8Z7.tmp", false, 65534},
        {"a folder named like one deeper down", "work/qvpA1b2C3", "qvpX9y8Z7.tmp", false, 0},
        {"a folder of the search's old place", "ruko-" + std::to_string(getuid()) + "/qvpA1b2C3", "qvpX9y8Z7.tmp",
         false, 0},
        {"a print the user named", "qvpA1b2C3", "test.qvp", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vako::CPrivateTempFolder root;
        ASSERT_TRUE(root.IsValid());
        SavedEnvironment saved({"TMPDIR"});
        setenv("TMPDIR", root.PathUtf8().c_str(), 1);
        const fs::path folder = fs::path(root.PathUtf8()) / c.folder;
        fs::create_directories(folder);
        const fs::path print = folder / c.print;
        // A sub-question's second picture, which the editor does not read.
        for (const fs::path& file : {print, folder / "5011-1-01.bmp", folder / "5011-1-02.bmp"})
            std::ofstream(file) << "bytes";
        // The temporary folder's other files stay where they are.
        std::ofstream(folder.parent_path() / "qvp000001.tmp") << "work";
        if (c.owner != 0 && ::chown(folder.c_str(), c.owner, c.owner) != 0)
            GTEST_SKIP() << "not root: no folder of another user";

        vako::RemoveHandedOverFile(print.string());
        EXPECT_FALSE(fs::exists(print));
        EXPECT_EQ(fs::exists(folder), !c.folderGoes);
        EXPECT_EQ(fs::exists(folder / "5011-1-02.bmp"), !c.folderGoes);
        EXPECT_TRUE(fs::exists(folder.parent_path() / "qvp000001.tmp"));
    }
}

} // namespace

} // namespace hand_over_folder_tests
