// Handing a print to the editor: the editor's arguments, an editor that
// ends at once with an error, refused paths and what is left of the print.
#include "search/printgen/EditorHandOver.h"

#include "platform/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EditorHandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_print = m_folder.FileUtf8("print with spaces 'and quotes'.qvp");
        std::ofstream(m_print) << "print";
        for (const char* side : {"12-1-01.png", "12-1-02.png"})
            std::ofstream(m_folder.FileUtf8(side)) << "picture";
        std::ofstream(m_folder.FileUtf8("other.png")) << "not ours";
    }

    // An editor stand-in: a script that records its arguments, one a line,
    // and then runs body.
    std::string Editor(const std::string& body)
    {
        const std::string path = m_folder.FileUtf8("editor");
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << m_folder.FileUtf8("args")
                            << "\"\n" << body << "\n";
        chmod(path.c_str(), 0700);
        return path;
    }

    bool PrintLeft() const
    {
        return Exists(m_print) || Exists(m_folder.FileUtf8("12-1-01.png")) || Exists(m_folder.FileUtf8("12-1-02.png"));
    }

    vako::CPrivateTempFolder m_folder;
    std::string m_print;
    std::vector<std::string> m_sideFiles{"12-1-01.png", "12-1-02.png", "../escape.png"};
    EditorHandOverOptions m_options{300, [] {}};
};

} // namespace

TEST_F(EditorHandOver, TheEditorGetsTheSwitchAndThePrintAsTheyStand)
{
    struct Case {
        const char* body;
    } cases[] = {{"sleep 2"}, {"exit 0"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(HandPrintToEditor(Editor(c.body).c_str(), m_print.c_str(), m_sideFiles, m_options)) << c.body;
        EXPECT_EQ(Read(m_folder.FileUtf8("args")), "-k1\n" + m_print + "\n") << c.body;
        // The editor deletes the print once it has read it.
        EXPECT_TRUE(Exists(m_print)) << c.body;
    }
}

TEST_F(EditorHandOver, AFailedHandOverDeletesThePrintAndItsSideFiles)
{
    struct Case {
        const char* name;
        std::string editor;
    } cases[] = {
        {"ends at once with an error", "error"},
        {"killed at once", "kill"},
        {"missing program", m_folder.FileUtf8("no-such-editor")},
        {"empty path", ""},
        {"relative path", "vako"},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string editor = c.editor;
        if (editor == "error")
            editor = Editor("exit 2");
        else if (editor == "kill")
            editor = Editor("kill -9 $$");
        EXPECT_FALSE(HandPrintToEditor(editor.c_str(), m_print.c_str(), m_sideFiles, m_options)) << c.name;
        EXPECT_FALSE(PrintLeft()) << c.name;
        EXPECT_TRUE(Exists(m_folder.FileUtf8("other.png"))) << c.name;
    }
}

// The wizard's hand-over folder holds nothing but the print and its side
// files: a failed hand-over leaves no empty folder either.
TEST_F(EditorHandOver, AFailedHandOverTakesTheWizardsFolderToo)
{
    const std::string folder = m_folder.FileUtf8("qvpA1b2C3");
    std::filesystem::create_directories(folder);
    const std::string print = folder + "/qvpX9y8Z7.tmp";
    std::ofstream(print) << "print";
    std::ofstream(folder + "/12-1-01.png") << "picture";
    EXPECT_FALSE(HandPrintToEditor(Editor("exit 2").c_str(), print.c_str(), {"12-1-01.png"}, m_options));
    EXPECT_FALSE(Exists(folder));
}

// The hand-over ends when the editor has taken the print, not when a fixed
// time has passed: the next print of a run follows at once. The pump
// counts its calls after the print went; an editor still waited for by
// then is ended, which makes the hand-over fail.
TEST_F(EditorHandOver, EndsOnceTheEditorHasTakenThePrint)
{
    const std::string pidFile = m_folder.FileUtf8("editor.pid");
    const std::string editor = Editor("echo $$ > \"" + pidFile + "\"\nrm -f \"$2\"\nexec sleep 30");
    auto endEditor = [&] {
        const std::string pid = Read(pidFile);
        if (!pid.empty())
            kill(std::stoi(pid), SIGKILL);
    };
    int callsAfterTheTakeOver = 0;
    EditorHandOverOptions options{60000, [&] {
        if (!Exists(m_print) && ++callsAfterTheTakeOver == 50)
            endEditor();
    }};
    EXPECT_TRUE(HandPrintToEditor(editor.c_str(), m_print.c_str(), m_sideFiles, options));
    EXPECT_LT(callsAfterTheTakeOver, 50);
    endEditor();
}
