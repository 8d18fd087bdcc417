// The editor program started where nobody can see its windows: without a
// display it ends with its message and status 2, where it waited for ever
// behind windows drawn off screen, stopped in the toolkit (an X display
// named but gone, a Wayland platform the toolkit has no plug-in for) or
// waited for ever on an X display that never answers. The conversions
// need no display, a conversion whose input cannot be opened names the
// input, and the print verb with no printer ends with its message and
// status 30, where it ended 0 having printed nothing. Each run has a time
// limit so that a hang fails the case instead of the whole test.
#include "tests/support/ChildProcess.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/RefusingXDisplay.h"
#include "tests/support/SilentXDisplay.h"
#include "tests/support/Occurrences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// An X display no server of the tests' answers on.
constexpr char kDeadDisplay[] = ":4093";

class ProgramWithoutDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-nodisplay-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::copy_file(VAKO_MINIMAL_PRINT, m_root + "/print.qvp");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Where the windows would go (an empty value leaves the variable unset).
    struct Screen {
        std::string display;
        std::string wayland;
        std::string platform;
    };

    // Bounded by seconds: a run that would wait for ever ends with 124.
    ChildOutcome Run(const Screen& screen, std::vector<std::string> args, const char* seconds = "60")
    {
        args.insert(args.begin(), {"-k", "5", seconds, VAKO_EDITOR_PROGRAM});
        return RunChild("/usr/bin/timeout", args,
            {{"QT_QPA_PLATFORM", screen.platform}, {"DISPLAY", screen.display}, {"WAYLAND_DISPLAY", screen.wayland},
             {"HOME", m_root}, {"XDG_CONFIG_HOME", m_root + "/config"},
             // No printer, whatever the machine has.
             {"CUPS_SERVER", m_root + "/no-cups.sock"}});
    }
    ChildOutcome Run(const std::string& display, std::vector<std::string> args, const char* seconds = "60")
    {
        return Run(Screen{display, "", ""}, std::move(args), seconds);
    }
    // A Wayland display where no compositor listens.
    std::string DeadWayland() const { return m_root + "/no-compositor"; }

    std::string m_root;
};

// Each at once. A Wayland display the toolkit cannot use gives way to
// DISPLAY, and there is none here.
TEST_F(ProgramWithoutDisplay, AWindowRunEndsWithItsMessage)
{
    struct Case {
        Screen screen;
        std::string reason;
    };
    const std::string noX = ", and no X display is named (DISPLAY is not set)";
    const Case cases[] = {
        {{"", "", ""}, ": neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {{kDeadDisplay, "", ""}, ": the X display :4093 does not answer"},
        {{"", DeadWayland(), ""}, noX},
        {{"", DeadWayland(), "wayland"}, noX},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& args : {std::vector<std::string>{}, {m_root + "/print.qvp"}}) {
            SCOPED_TRACE(c.screen.display + " " + c.screen.wayland + " " + c.screen.platform +
                         (args.empty() ? " new" : " open"));
            ChildOutcome outcome = Run(c.screen, args);
            EXPECT_EQ(outcome.status, 2) << outcome.standardError;
            EXPECT_EQ(outcome.standardError.rfind("vako: no display to show its windows on", 0), 0u)
                << outcome.standardError;
            EXPECT_NE(outcome.standardError.find(c.reason + "\n"), std::string::npos) << outcome.standardError;
        }
    }
}

// A display whose server never greets is waited for as long as a busy or
// restarting one may take to greet, half a minute, and then given up, the
// message saying how long it waited.
TEST_F(ProgramWithoutDisplay, ADisplayThatNeverGreetsIsGivenUpAfterHalfAMinute)
{
    const SilentXDisplay silent;
    ASSERT_FALSE(silent.Name().empty());
    const ChildOutcome outcome = Run(silent.Name(), {}, "90");
    EXPECT_EQ(outcome.status, 2) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("vako: no display to show its windows on: the X display " + silent.Name() +
                                         " does not answer within 30 s\n"),
              std::string::npos)
        << outcome.standardError;
    EXPECT_GE(outcome.seconds, 30.0);
}

// A display whose server answers with a refusal (as one that requires an
// authorisation the program cannot give) is not asked again: the program
// ends with its message, the server's reason said once, where it asked
// again and again until the bound, the reason printed at each refusal, and
// said the display did not answer. The server sees libxcb's connection and
// the one that read its answer.
TEST_F(ProgramWithoutDisplay, ADisplayThatRefusesIsAskedNoMore)
{
    const RefusingXDisplay refusing;
    ASSERT_FALSE(refusing.Name().empty());
    const ChildOutcome outcome = Run(refusing.Name(), {});
    EXPECT_EQ(outcome.status, 2) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("vako: no display to show its windows on: the X display " + refusing.Name() +
                                         " refused the connection\n"),
              std::string::npos)
        << outcome.standardError;
    EXPECT_EQ(Occurrences(outcome.standardError, RefusingXDisplay::kReason), 1u) << outcome.standardError;
    EXPECT_EQ(refusing.Refused(), 2);
}

TEST_F(ProgramWithoutDisplay, ConversionsNeedNone)
{
    const SilentXDisplay silent;
    ASSERT_FALSE(silent.Name().empty());
    for (const Screen& screen : {Screen{"", "", ""}, Screen{kDeadDisplay, "", ""}, Screen{silent.Name(), "", ""},
                                 Screen{"", DeadWayland(), "wayland"}}) {
        SCOPED_TRACE(screen.display + " " + screen.wayland + " " + screen.platform);
        const std::string word = m_root + "/out.docx";
        const std::string taro = m_root + "/out.odt";
        fs::remove(word);
        fs::remove(taro);
        ChildOutcome outcome = Run(screen, {"-wq", m_root + "/print.qvp", word});
        EXPECT_EQ(outcome.status, 0) << outcome.standardError;
        EXPECT_TRUE(fs::is_regular_file(word));
        outcome = Run(screen, {"-tq", m_root + "/print.qvp", taro});
        EXPECT_EQ(outcome.status, 0) << outcome.standardError;
        EXPECT_TRUE(fs::is_regular_file(taro));
    }
}

TEST_F(ProgramWithoutDisplay, AConversionOfAMissingInputNamesIt)
{
    struct Case {
        const char* mode;
        std::string input;
        int status;
    };
    // An input path of one part, at the root, as well as a deeper one.
    const Case cases[] = {{"-wq", "/vako-no-such-input.qvp", 10},
                          {"-tq", "/vako-no-such-input.qvp", 20},
                          {"-wq", m_root + "/missing.qvp", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.input);
        ASSERT_FALSE(fs::exists(c.input));
        const std::string output = m_root + "/out.docx";
        ChildOutcome outcome = Run("", {c.mode, c.input, output});
        EXPECT_EQ(outcome.status, c.status) << outcome.standardError;
        EXPECT_NE(outcome.standardError.find("vako: " + c.input + " could not be opened; nothing was converted"),
                  std::string::npos)
            << outcome.standardError;
        EXPECT_FALSE(fs::exists(output));
    }
}

// Names as a Japanese desktop allows them, in and out, in a folder named
// so: the document written is the one named, and nothing else is written.
TEST_F(ProgramWithoutDisplay, ConversionsKeepEveryCharacterOfTheirNames)
{
    const std::string folder = m_root + "/\xF0\x9F\x98\x80";
    fs::create_directories(folder);
    const struct {
        const char* mode;
        std::string input;
        std::string output;
    } cases[] = {
        {"-wq", "in\xF0\x9F\x98\x80.qvp", "out\xF0\x9F\x98\x80.docx"},
        {"-tq", "\xF0\xA0\xAE\xB7\xE7\x94\xB0.qvp", "\xF0\xA0\xAE\xB7\xE7\x94\xB0.odt"},
        {"-w", "caf\xC3\xA9.qvp", "caf\xC3\xA9.docx"},
        {"-t", "a\xE3\x80\x9C" "b.qvp", "y\xF0\x9F\x98\x80z.odt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.input + " " + c.output);
        fs::copy_file(m_root + "/print.qvp", folder + "/" + c.input);
        const ChildOutcome outcome = Run("", {c.mode, folder + "/" + c.input, folder + "/" + c.output});
        EXPECT_EQ(outcome.status, 0) << outcome.standardError;
        EXPECT_TRUE(fs::is_regular_file(folder + "/" + c.output));
        fs::remove(folder + "/" + c.input);
        fs::remove(folder + "/" + c.output);
        EXPECT_TRUE(fs::is_empty(folder)) << "written under another name: "
                                          << fs::directory_iterator(folder)->path().filename().string();
    }
    // An input that is not there is named as it was given.
    const std::string missing = folder + "/gone\xF0\x9F\x98\x80.qvp";
    const ChildOutcome outcome = Run("", {"-wq", missing, folder + "/out.docx"});
    EXPECT_EQ(outcome.status, 10) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("vako: " + missing + " could not be opened; nothing was converted"),
              std::string::npos)
        << outcome.standardError;
}

TEST_F(ProgramWithoutDisplay, ThePrintVerbWithoutAPrinterFails)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {"print", {"-p", m_root + "/print.qvp"}, "print.qvp は印刷されませんでした。印刷システム（CUPS）に接続できません。"},
        {"print to", {"-pt", m_root + "/print.qvp", "Nowhere"}, "print.qvp は印刷されませんでした。印刷システム（CUPS）に接続できません。"},
        {"print of nothing", {"-p", m_root + "/missing.qvp"}, "missing.qvp は印刷されませんでした。ドキュメントを開けませんでした。"},
    };
    for (const Case& c : cases) {
        for (const char* display : {"", kDeadDisplay}) {
            SCOPED_TRACE(std::string(c.name) + " " + display);
            ChildOutcome outcome = Run(display, c.args);
            EXPECT_EQ(outcome.status, 30) << outcome.standardError;
            EXPECT_NE(outcome.standardError.find(c.said), std::string::npos) << outcome.standardError;
            EXPECT_FALSE(fs::exists(m_root + "/print.pdf"));
        }
    }
}

// A folder, a FIFO or an empty file given as the worksheet is refused at
// once by every switch, with its cause in Japanese and the status of the
// run's kind: a folder aborted the program (status 134), a FIFO held it for
// ever, a socket was told by its error number, an empty file was refused
// without a cause.
TEST_F(ProgramWithoutDisplay, AWorksheetThatIsNoFileToReadIsRefusedAtOnce)
{
    struct Kind {
        const char* name;
        void (*make)(const std::string& path);
        const char* cause;
    };
    const Kind kinds[] = {
        {"folder", [](const std::string& path) { fs::create_directory(path); },
         "vako: 原因: フォルダーは開けません。"},
        {"FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
         "vako: 原因: 通常のファイルではありません（名前付きパイプや装置などです）。"},
        {"socket", MakeSocketAt, "vako: 原因: 通常のファイルではありません（名前付きパイプや装置などです）。"},
        {"empty file", [](const std::string& path) { std::ofstream{path}; },
         "vako: 原因: ファイルが空です（0 バイト）。"},
    };
    struct Switch {
        std::vector<std::string> before, after;
        int status;
        const char* said;
    };
    const char* const notPrinted = " は印刷されませんでした。ドキュメントを開けませんでした。";
    const char* const notConverted = " could not be opened; nothing was converted";
    const Switch switches[] = {
        {{"-p"}, {}, 30, notPrinted},
        {{"-pt"}, {"Nowhere"}, 30, notPrinted},
        {{"-wq"}, {m_root + "/out.docx"}, 10, notConverted},
        {{"-w"}, {m_root + "/out.docx"}, 10, notConverted},
        {{"-tq"}, {m_root + "/out.odt"}, 20, notConverted},
        {{"-t"}, {m_root + "/out.odt"}, 20, notConverted},
    };
    for (const Kind& kind : kinds) {
        const std::string sheet = m_root + "/" + kind.name + ".qvp";
        kind.make(sheet);
        for (const Switch& s : switches) {
            SCOPED_TRACE(std::string(kind.name) + " " + s.before.front());
            std::vector<std::string> args = s.before;
            args.push_back(sheet);
            args.insert(args.end(), s.after.begin(), s.after.end());
            const ChildOutcome outcome = Run("", args, "20");
            EXPECT_EQ(outcome.status, s.status) << outcome.standardError;
            EXPECT_NE(outcome.standardError.find(std::string(kind.cause)), std::string::npos) << outcome.standardError;
            EXPECT_NE(outcome.standardError.find(sheet + s.said), std::string::npos) << outcome.standardError;
            EXPECT_FALSE(fs::exists(m_root + "/out.docx") || fs::exists(m_root + "/out.odt"));
        }
    }
}

// The lines of a run's standard error that name one of the worksheet's
// side files.
std::vector<std::string> LinesNaming(const std::string& text, const std::string& name)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(name) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// A picture or an object of the worksheet under whose name stands no
// regular file (in a folder others can write, anyone may put one there):
// the conversions and the print end at once with that part left out, said
// as for a folder in its place, with the same status; a FIFO held each of
// them for ever.
TEST_F(ProgramWithoutDisplay, APictureOrObjectThatIsNoFileToReadIsLeftOutAtOnce)
{
    const fs::path samples = fs::path(VAKO_SAMPLES_DIR) / "prints";
    const std::string sheet = m_root + "/in/editor.qvp";
    const std::vector<std::vector<std::string>> runs = {
        {"-wq", sheet, m_root + "/out.docx"}, {"-tq", sheet, m_root + "/out.odt"}, {"-p", sheet}};
    const auto run = [&](const char* part, void (*make)(const std::string&), const std::vector<std::string>& args) {
        fs::remove_all(m_root + "/in");
        fs::create_directory(m_root + "/in");
        for (const char* name : {"editor.qvp", "editor-01.png", "editor-02.png", "editor-01.bin"})
            if (std::string(name) != part)
                fs::copy_file(samples / name, m_root + "/in/" + name);
        make(m_root + "/in/" + part);
        return Run("", args, "20");
    };
    const auto folder = [](const std::string& path) { fs::create_directory(path); };
    for (const char* part : {"editor-02.png", "editor-01.bin"}) {
        for (const std::vector<std::string>& args : runs) {
            const ChildOutcome asForAFolder = run(part, folder, args);
            const std::vector<std::string> said = LinesNaming(asForAFolder.standardError, part);
            ASSERT_FALSE(said.empty()) << asForAFolder.standardError;
            for (const NonRegularFile& other : NonRegularFiles()) {
                SCOPED_TRACE(std::string(other.name) + " as " + part + " " + args.front());
                const ChildOutcome outcome = run(part, other.make, args);
                EXPECT_EQ(outcome.status, asForAFolder.status) << outcome.standardError;
                EXPECT_EQ(LinesNaming(outcome.standardError, part), said) << outcome.standardError;
            }
        }
    }
    const ChildOutcome picture = run("editor-02.png", folder, runs.front());
    EXPECT_NE(picture.standardError.find("vako: 画像「editor-02.png」を読み込めないため、省きました。"), std::string::npos)
        << picture.standardError;
    // An object's data file is said to be no regular file, as the worksheet
    // itself would be.
    const ChildOutcome object = run("editor-01.bin", folder, runs.front());
    EXPECT_NE(object.standardError.find("editor-01.bin は通常のファイルではありません（名前付きパイプや装置などです）。"),
              std::string::npos)
        << object.standardError;
}

} // namespace
