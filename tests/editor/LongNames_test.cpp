// A worksheet saved under a name as long as the file system takes (a
// Japanese name of 82 characters, 250 bytes; 255 bytes): every type saves,
// with its pictures, and leaves nothing behind, neither beside it nor in
// the temporary folder, and the saved worksheets open whole. A name whose
// picture files the file system cannot take is refused before anything is
// written, for that cause.
#include "OpenedWorksheets.h"
#include "SaveWays.h"
#include "ViewCommandFixture.h"

#include "editor/CTovikDoc.h"
#include "platform/CodePage.h"
#include "tests/support/SavedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The unity batch this file is compiled in holds other test files with
// helpers of the same names.
namespace long_names_tests {

using namespace editor_test;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// No box tells of a file or picture that could not be written or read
// (the sample's embedded object, which has no picture, may be told of).
void ExpectNoFileOrPictureNamed(const std::vector<std::string>& shown)
{
    for (const std::string& text : shown) {
        if (text.find("枠で示しました") != std::string::npos)
            continue;
        for (const char* word : {"ファイル", "画像"}) {
            EXPECT_EQ(text.find(word), std::string::npos) << AnsiToUtf8(text);
        }
    }
}

class LongNames : public ViewCommands {
protected:
    LongNames() : m_environment({"TMPDIR"})
    {
        fs::create_directories(m_temporary);
        fs::create_directories(m_folder);
        setenv("TMPDIR", m_temporary.c_str(), 1);
    }

    SavedEnvironment m_environment;
    const fs::path m_temporary = m_home / "tmp";
    const fs::path m_folder = m_home / "sheets";
};

} // namespace

TEST_F(LongNames, EveryTypeSavesAWorksheetOfANameTheFileSystemTakes)
{
    const struct {
        std::string name;
        std::function<BOOL(CTovikDoc&, const std::string&)> save;
        std::vector<std::string> beside; // what the save writes beside the file
        bool reopened;                   // the saved file is opened again
    } cases[] = {
        {LongJapaneseName(82, ".qvp"), CtrlS,
         {LongJapaneseName(82, "-01.bin"), LongJapaneseName(82, "-01.png"), LongJapaneseName(82, "-02.png")},
         true},
        {LongJapaneseName(82, ".qvb"), AsPackage, {}, true},
        {LongJapaneseName(83, "ab.qvb"), AsPackage, {}, true},
        {LongJapaneseName(82, ".htm"), AsHtml, {LongJapaneseName(82, ".files")}, false},
        {LongJapaneseName(82, ".txt"), AsText, {}, false},
        {LongJapaneseName(83, "ab.txt"), AsText, {}, false},
        {LongJapaneseName(82, ".docx"), AsWord, {}, false},
        {LongJapaneseName(82, ".odt"), AsTaro, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.name.size()) + " bytes: " + c.name);
        StartOnFile(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
        const fs::path path = m_folder / c.name;

        EXPECT_TRUE(c.save(*Document(), path.string()));
        ExpectNoFileOrPictureNamed(Messages());
        std::vector<std::string> written{c.name};
        written.insert(written.end(), c.beside.begin(), c.beside.end());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(Names(m_folder), written);
        EXPECT_TRUE(Names(m_temporary).empty()) << Names(m_temporary).front();
        if (c.reopened) {
            m_boxes.Clear();
            ASSERT_TRUE(Start({path.string()}));
            EXPECT_EQ(Document()->GetPathName().str(), Utf8ToAnsiPath(path.string()));
            // No picture is missing.
            ExpectNoFileOrPictureNamed(Messages());
        }
        TearDownApp();
        m_boxes.Clear();
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
}

// 255 bytes: the names of a print file's pictures ("-01.png") and of an
// HTML page's picture folder (".files") would be longer than the file
// system takes. The save writes nothing, not even a temporary file, and
// says that the name is too long, naming the file it cannot make.
TEST_F(LongNames, ANameItsPicturesCannotTakeIsRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char* what;
        std::string name;
        std::function<BOOL(CTovikDoc&, const std::string&)> save;
        std::string named; // in the box
    } cases[] = {
        {"a print file", LongJapaneseName(83, "ab.qvp"), CtrlS, LongJapaneseName(83, "ab-01.")},
        {"an HTML page", LongJapaneseName(83, "ab.htm"), AsHtml, LongJapaneseName(83, "ab.files")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOnFile(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
        const fs::path path = m_folder / c.name;
        ASSERT_EQ(path.filename().string().size(), 255u);

        EXPECT_FALSE(c.save(*Document(), path.string()));
        EXPECT_TRUE(Names(m_folder).empty()) << Names(m_folder).front();
        EXPECT_TRUE(Names(m_temporary).empty()) << Names(m_temporary).front();
        ASSERT_FALSE(Messages().empty());
        const std::string said = Messages().back();
        EXPECT_NE(said.find("長すぎます"), std::string::npos) << AnsiToUtf8(said);
        EXPECT_NE(said.find(Utf8ToAnsiPath(c.named)), std::string::npos) << AnsiToUtf8(said);
        // Refused before, not after, the files were written.
        EXPECT_EQ(said.find("書き込んだファイルを保存先に置けませんでした"), std::string::npos) << AnsiToUtf8(said);
        TearDownApp();
        m_boxes.Clear();
    }
}

} // namespace long_names_tests
