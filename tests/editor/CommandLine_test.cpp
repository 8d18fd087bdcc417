#include "editor/CTovikApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    int mode;
    std::string word;
    std::string taro;
    std::string file;
    int shellCommand;
};

Parsed Parse(std::vector<std::string> arguments)
{
    CTovikApp app;
    arguments.insert(arguments.begin(), "vako");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    app.SetArguments(int(argv.size()), argv.data());
    CTovikCommandLineInfo info(&app);
    app.ParseCommandLine(info);
    return {app.m_nRunMode, app.m_strWordOutputPath.str(), app.m_strTaroOutputPath.str(), info.m_strFileName.str(),
            info.m_nShellCommand};
}

TEST(CommandLine, SwitchesAndPlainArguments)
{
    struct Case {
        std::vector<std::string> arguments;
        Parsed expected;
    } cases[] = {
        {{}, {0, "", "", "", CCommandLineInfo::FileNew}},
        {{"a.qvb"}, {0, "", "", "a.qvb", CCommandLineInfo::FileOpen}},
        {{"-k1", "a.qvb"}, {1, "", "", "a.qvb", CCommandLineInfo::FileOpen}},
        {{"/w", "in.qvb", "out.doc"}, {2, "out.doc", "", "in.qvb", CCommandLineInfo::FileOpen}},
        {{"-wq", "in.qvb", "out.doc"}, {10, "out.doc", "", "in.qvb", CCommandLineInfo::FileOpen}},
        {{"-t", "in.qvb", "out.jtd"}, {4, "", "out.jtd", "in.qvb", CCommandLineInfo::FileOpen}},
        {{"/tq", "in.qvb", "out.jtd"}, {12, "", "out.jtd", "in.qvb", CCommandLineInfo::FileOpen}},
        // The switch resets the count: the argument after it is its first.
        {{"in.qvb", "-w", "out.doc"}, {2, "", "", "in.qvb", CCommandLineInfo::FileOpen}},
        // The last switch decides; an unknown one keeps the mode.
        {{"-t", "-w", "in", "out"}, {2, "out", "", "in", CCommandLineInfo::FileOpen}},
        {{"-w", "-x", "in", "out"}, {2, "out", "", "in", CCommandLineInfo::FileOpen}},
        // Case matters.
        {{"-W", "in", "out"}, {0, "", "", "in", CCommandLineInfo::FileOpen}},
        // A path at the root is a file, not a switch; a known switch after
        // "/" stays one (the editor's and the framework's).
        {{"-wq", "/in.qvp", "o.docx"}, {10, "o.docx", "", "/in.qvp", CCommandLineInfo::FileOpen}},
        {{"/wq", "/in.qvp", "/o.docx"}, {10, "/o.docx", "", "/in.qvp", CCommandLineInfo::FileOpen}},
        {{"/p", "/in.qvp"}, {0, "", "", "/in.qvp", CCommandLineInfo::FilePrint}},
        {{"/x", "/in.qvp"}, {0, "", "", "/x", CCommandLineInfo::FileOpen}},
    };
    for (const Case& c : cases) {
        Parsed parsed = Parse(c.arguments);
        std::string label;
        for (const std::string& argument : c.arguments)
            label += argument + " ";
        EXPECT_EQ(parsed.mode, c.expected.mode) << label;
        EXPECT_EQ(parsed.word, c.expected.word) << label;
        EXPECT_EQ(parsed.taro, c.expected.taro) << label;
        EXPECT_EQ(parsed.file, c.expected.file) << label;
        EXPECT_EQ(parsed.shellCommand, c.expected.shellCommand) << label;
    }
}

} // namespace
