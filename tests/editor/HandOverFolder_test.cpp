// What goes when the editor has read a handed-over print: the print with
// every side file of its hand-over folder, read or not, and the folder;
// beside a print of any other place, nothing but the print.
#include "editor/HandOverFolder.h"

#include "platform/TempFiles.h"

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
        std::string folder;  // the print's folder, below the test's own
        const char* print;
        bool folderGoes;
    };
    const std::string search = "ruko-" + std::to_string(getuid());
    const Case cases[] = {
        {"the wizard's hand-over", search + "/qvpA1b2C3", "qvpX9y8Z7.tmp", true},
        {"another user's search folder", "ruko-" + std::to_string(getuid() + 1) + "/qvpA1b2C3", "qvpX9y8Z7.tmp",
         false},
        {"a folder named like one elsewhere", "work/qvpA1b2C3", "qvpX9y8Z7.tmp", false},
        {"a print the user named", search + "/qvpA1b2C3", "test.qvp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vako::CPrivateTempFolder root;
        ASSERT_TRUE(root.IsValid());
        const fs::path folder = fs::path(root.PathUtf8()) / c.folder;
        fs::create_directories(folder);
        const fs::path print = folder / c.print;
        // A sub-question's second picture, which the editor does not read.
        for (const fs::path& file : {print, folder / "5011-1-01.bmp", folder / "5011-1-02.bmp"})
            std::ofstream(file) << "bytes";
        // The search's other work files stay where they are.
        std::ofstream(folder.parent_path() / "qvp000001.tmp") << "work";

        vako::RemoveHandedOverFile(print.string());
        EXPECT_FALSE(fs::exists(print));
        EXPECT_EQ(fs::exists(folder), !c.folderGoes);
        EXPECT_EQ(fs::exists(folder / "5011-1-02.bmp"), !c.folderGoes);
        EXPECT_TRUE(fs::exists(folder.parent_path() / "qvp000001.tmp"));
    }
}

} // namespace

} // namespace hand_over_folder_tests
