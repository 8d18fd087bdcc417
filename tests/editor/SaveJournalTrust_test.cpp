// A save journal the teacher's editor did not write, beside a worksheet in
// a folder others can write (mode 1777, as a shared folder is): the user
// nobody writes it in the journal's own form, naming files of another
// folder of the teacher's and one of them with a file of nobody's as its
// replacement. Opening the worksheet in the window, saving it with Ctrl+S
// while it is open, or converting it (a package too) touches none of
// those files and leaves the journal as it is; one line says that the
// recovery file was not used and why. A FIFO or a link to a device in the
// journal's place is passed over: the conversion ends (within its own time
// limit) with its document written.
#include "OpenedWorksheets.h"
#include "SaveWays.h"
#include "ViewCommandFixture.h"

#include "editor/CTovikDoc.h"
#include "platform/CodePage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/OtherUser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The unity batch this file is compiled in holds other test files with
// helpers of the same names.
namespace save_journal_trust_tests {

using namespace editor_test;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class SaveJournalTrust : public ViewCommands {
protected:
    SaveJournalTrust()
    {
        fs::permissions(m_home, fs::perms(0755));
        fs::create_directories(m_shared);
        fs::permissions(m_shared, fs::perms(01777));
        fs::create_directories(m_private);
        fs::permissions(m_private, fs::perms(0700));
        for (const char* name : {"grades.xlsx", "report.docx", "config"})
            Write(m_private / name, std::string("the teacher's ") + name);
        for (const char* name : {"editor.qvp", "editor-01.png", "editor-01.bin", "editor-02.png"})
            fs::copy_file(opened_worksheets::ProjectFile(std::string("samples/prints/") + name), m_shared / name);
    }

    // The journal's path beside the worksheet.
    fs::path JournalOf(const fs::path& worksheet) const
    {
        return worksheet.parent_path() / ("." + worksheet.filename().string() + ".vako-save");
    }

    // The journal nobody plants beside the worksheet, with nobody's file
    // to replace the teacher's configuration; false where no other user
    // can be had.
    bool PlantJournal(const fs::path& worksheet)
    {
        const std::string folder = worksheet.parent_path().string(), other = m_private.string();
        std::string text;
        for (const std::string& field :
             {std::string("vako-save 1"), worksheet.string(), folder + "/." + worksheet.filename().string() + ".vako-Print1",
              std::string(), other + "/config", other + "/grades.xlsx", folder + "/planted", std::string(),
              other + "/ws-02.png", other + "/report.docx", std::string(), std::string()})
            text += field + '\0';
        return WriteFileAsOtherUser(folder + "/planted", "nobody's configuration") &&
               WriteFileAsOtherUser(JournalOf(worksheet).string(), text);
    }

    // Both folders as they stand.
    std::map<std::string, std::string> Folders() const { return FolderSnapshot(m_shared, m_private); }

    // vako -wq worksheet out.docx, ended after a minute whatever happens.
    // The sample's embedded object has no picture: the document is written
    // without it (kExitWordPartsLeftOut).
    ChildOutcome ConvertToWord(const fs::path& worksheet)
    {
        fs::create_directories(m_out);
        return RunChild("/usr/bin/timeout", {"-k", "5", "60", VAKO_EDITOR_PROGRAM, "-wq", worksheet.string(),
                                             (m_out / "out.docx").string()},
                        {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"HOME", m_home.string()}});
    }

    const fs::path m_shared = m_home / "shared";
    const fs::path m_private = m_home / "private";
    const fs::path m_out = m_home / "out";
};

} // namespace

TEST_F(SaveJournalTrust, AJournalAnotherUserPlantedIsLeftAloneAndSaid)
{
    // The package beside the print file, saved before anything is planted.
    ASSERT_TRUE(Start({(m_shared / "editor.qvp").string()}));
    ASSERT_TRUE(AsPackage(*Document(), (m_shared / "ws.qvb").string()));
    TearDownApp();
    const struct {
        const char* what;
        const char* worksheet;
        // Opens or saves the worksheet; what it says, in UTF-8.
        std::function<std::string(const fs::path&)> take;
    } cases[] = {
        {"opened in the window", "editor.qvp",
         [this](const fs::path& worksheet) {
             EXPECT_TRUE(Start({worksheet.string()}));
             EXPECT_EQ(Document()->GetPathName().str(), worksheet.string());
             return Said();
         }},
        {"opened in the window, a package", "ws.qvb",
         [this](const fs::path& worksheet) {
             EXPECT_TRUE(Start({worksheet.string()}));
             return Said();
         }},
        {"Ctrl+S on the worksheet already open", "editor.qvp",
         [this](const fs::path& worksheet) {
             // Another user's journal stands where the save's own goes: the
             // save is not made, and the box says why.
             EXPECT_FALSE(CtrlS(*Document(), worksheet.string()));
             return Said();
         }},
        {"converted with vako -wq", "editor.qvp",
         [this](const fs::path& worksheet) {
             const ChildOutcome outcome = ConvertToWord(worksheet);
             EXPECT_EQ(outcome.status, kExitWordPartsLeftOut) << outcome.standardError;
             EXPECT_TRUE(fs::is_regular_file(m_out / "out.docx"));
             return outcome.standardError;
         }},
        {"a package converted with vako -wq", "ws.qvb",
         [this](const fs::path& worksheet) {
             const ChildOutcome outcome = ConvertToWord(worksheet);
             EXPECT_EQ(outcome.status, kExitWordPartsLeftOut) << outcome.standardError;
             return outcome.standardError;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path worksheet = m_shared / c.worksheet;
        if (std::string(c.what).find("already open") != std::string::npos) {
            ASSERT_TRUE(Start({worksheet.string()}));
        }
        m_boxes.Clear();
        if (!PlantJournal(worksheet))
            GTEST_SKIP() << "no other user to plant the journal as (the test must run as root)";
        const auto before = Folders();

        const std::string said = c.take(worksheet);
        EXPECT_EQ(Folders(), before);
        EXPECT_NE(said.find(AnsiToUtf8("保存の回復用ファイル「") + JournalOf(worksheet).string() +
                            AnsiToUtf8("」は使いませんでした（ほかのユーザーのファイルです）")),
                  std::string::npos)
            << said;
        TearDownApp();
        fs::remove(JournalOf(worksheet));
        fs::remove(m_shared / "planted");
        fs::remove_all(m_out);
    }
}

TEST_F(SaveJournalTrust, AFifoOrDeviceInTheJournalsPlaceIsPassedOver)
{
    const fs::path worksheet = m_shared / "editor.qvp";
    for (const NonRegularFile& file : NonRegularFiles()) {
        SCOPED_TRACE(file.name);
        file.make(JournalOf(worksheet).string());
        const auto before = Folders();

        const ChildOutcome outcome = ConvertToWord(worksheet);
        EXPECT_EQ(outcome.status, kExitWordPartsLeftOut) << outcome.standardError;
        EXPECT_TRUE(fs::is_regular_file(m_out / "out.docx"));
        EXPECT_NE(outcome.standardError.find(AnsiToUtf8("」は使いませんでした（")), std::string::npos) << outcome.standardError;
        EXPECT_EQ(Folders(), before);
        fs::remove_all(JournalOf(worksheet));
        fs::remove_all(m_out);
    }
}

} // namespace save_journal_trust_tests
