// A print the print system does not make is said, with the printer, the
// cause and what to do: in the window (a message box) and by the print verb
// (status 30 and the cause on standard error, in Japanese). Each case runs
// on a CUPS scheduler of its own (tests/support/PrivateCups.sh), which the
// toolkit in this process and the program started by the test reach through
// CUPS_SERVER; the machine's print system is never used. Skipped where CUPS
// is not installed.
#include "editor/CTovikDoc.h"
#include "editor/CTovikView.h"
#include "model/CEditPrint.h"
#include "platform/CodePage.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "tests/editor/RepeatingCall.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ShellOutput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include <cups/cups.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace print_refusal_tests {

namespace {

namespace fs = std::filesystem;

const std::string kSupport = [] {
    const std::string data = VAKO_TEST_DATA_DIR; // tests/editor/data
    return data.substr(0, data.rfind('/', data.rfind('/') - 1)) + "/support";
}();

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A scheduler of the test's own in folder, reached through CUPS_SERVER by
// this process and its children.
class PrivateScheduler {
public:
    explicit PrivateScheduler(const fs::path& folder) : m_folder(folder)
    {
        const std::string pid = ShellOutput("bash -c " + Quoted("source " + kSupport + "/WaitFor.sh && source " +
                                                                kSupport + "/PrivateCups.sh && start_private_cups " +
                                                                folder.string() + " >&2 && echo $private_cups_pid"));
        m_pid = std::atoi(pid.c_str());
        m_socket = (folder / "cups.sock").string();
        setenv("CUPS_SERVER", m_socket.c_str(), 1);
        // The print system's library keeps the server it first read.
        cupsSetServer(m_socket.c_str());
    }
    ~PrivateScheduler() { Stop(); }

    bool Running() const { return m_pid > 0 && fs::exists(m_socket); }
    const std::string& Socket() const { return m_socket; }

    // Shell commands on the scheduler (lpadmin, cupsreject ...).
    std::string Run(const std::string& commands) const
    {
        return ShellOutput("CUPS_SERVER=" + Quoted(m_socket) + " PATH=/usr/sbin:$PATH bash -c " + Quoted(commands) +
                           " 2>&1");
    }
    // Adds the queues named, then runs then (shell commands).
    void AddQueues(const std::vector<std::string>& names, const std::string& then = "true") const
    {
        std::string commands = "source " + kSupport + "/PrivateCups.sh";
        for (const std::string& name : names)
            commands += " && add_private_queue " + name;
        Run(commands + " && " + then);
    }
    // The jobs the scheduler was given, done or not: one a line, each
    // starting with its queue's name and a "-".
    std::string Jobs() const { return Run("lpstat -W all -o 2>/dev/null || true"); }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 100 && Alive(m_pid); ++i)
            usleep(50000);
        m_pid = 0;
    }

private:
    // The scheduler is not this process's child: once it has ended it may
    // wait a while for whoever adopted it to take its exit status.
    static bool Alive(int pid)
    {
        if (kill(pid, 0) != 0)
            return false;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t end = line.rfind(')');
        return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z';
    }

    fs::path m_folder;
    std::string m_socket;
    int m_pid = 0;
};

class PrintRefusals : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists("/usr/sbin/cupsd") || ShellOutput("command -v lpstat").empty())
            GTEST_SKIP() << "CUPS is not installed";
        char pattern[] = "/tmp/vako-print-refusals-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "home");
        m_scheduler = std::make_unique<PrivateScheduler>(m_root / "cups");
        ASSERT_TRUE(m_scheduler->Running()) << "the test's own print scheduler did not start";
    }
    void TearDown() override
    {
        m_scheduler.reset();
        cupsSetServer(nullptr);
        unsetenv("CUPS_SERVER");
        if (!m_root.empty())
            fs::remove_all(m_root);
    }

    // vako with args, on the test's scheduler, its own home folder.
    ChildOutcome RunVako(const std::vector<std::string>& args)
    {
        std::vector<std::string> all{"-k", "5", "60", VAKO_EDITOR_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        return RunChild("/usr/bin/timeout", all,
                        {{"QT_QPA_PLATFORM", "offscreen"}, {"CUPS_SERVER", m_scheduler->Socket()},
                         {"HOME", (m_root / "home").string()}, {"XDG_CONFIG_HOME", (m_root / "home/config").string()},
                         {"XDG_RUNTIME_DIR", ""}, {"PRINTER", ""}, {"LPDEST", ""}});
    }

    fs::path m_root;
    std::unique_ptr<PrivateScheduler> m_scheduler;
};

const std::string kWorksheet = std::string(VAKO_SAMPLES_DIR) + "/prints/editor.qvp";

// The print verb: a print that is not made ends with 30 and its cause in
// Japanese, and nothing reaches any queue; a job the queue holds (a stopped
// queue) is a print made.
TEST_F(PrintRefusals, ThePrintVerbSaysWhyNothingWasPrinted)
{
    struct Case {
        const char* name;
        // What the print system is like: shell commands on the scheduler,
        // which has the queues EDGES and OTHER and no default.
        const char* setup;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> said; // on standard error
        const char* printedOn;         // the queue that got the job, if any
    };
    const Case cases[] = {
        {"the default queue", "lpadmin -d EDGES", {"-p", kWorksheet}, 0, {}, "EDGES"},
        {"the queue named", "lpadmin -d EDGES", {"-pt", kWorksheet, "OTHER"}, 0, {}, "OTHER"},
        {"a queue rejecting jobs",
         "lpadmin -d EDGES && cupsreject EDGES",
         {"-p", kWorksheet},
         30,
         {"は印刷されませんでした", "プリンタ「EDGES」は印刷を受け付けていません", "受け付けを再開"},
         nullptr},
        {"a queue refusing the job",
         "lpadmin -d EDGES && lpadmin -p EDGES -u allow:vako-nobody",
         {"-p", kWorksheet},
         30,
         {"プリンタ「EDGES」で印刷する権限がありません", "管理者"},
         nullptr},
        {"no default among two queues",
         "true",
         {"-p", kWorksheet},
         30,
         {"既定のプリンタが設定されていません", "vako -pt"},
         nullptr},
        {"no printer named to print-to",
         "lpadmin -d EDGES",
         {"-pt", kWorksheet},
         30,
         {"印刷するプリンタの名前が指定されていません"},
         nullptr},
        {"a printer that is not there",
         "lpadmin -d EDGES",
         {"-pt", kWorksheet, "NOSUCH"},
         30,
         {"プリンタ「NOSUCH」が見つかりません", "別のプリンタ"},
         nullptr},
        {"no queue at all", "lpadmin -x EDGES && lpadmin -x OTHER", {"-p", kWorksheet}, 30,
         {"プリンタが1台も設定されていません"}, nullptr},
        {"a document that does not open",
         "lpadmin -d EDGES",
         {"-p", (m_root / "missing.qvp").string()},
         30,
         {"missing.qvp は印刷されませんでした", "ドキュメントを開けませんでした"},
         nullptr},
        {"a stopped queue holds the job", "lpadmin -d EDGES && cupsdisable EDGES", {"-p", kWorksheet}, 0, {}, "EDGES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scheduler->AddQueues({"EDGES", "OTHER"}, c.setup);
        const ChildOutcome outcome = RunVako(c.args);
        EXPECT_EQ(outcome.status, c.status) << outcome.standardError;
        for (const std::string& text : c.said)
            EXPECT_NE(outcome.standardError.find(text), std::string::npos) << outcome.standardError;
        // Nothing in English beside it.
        EXPECT_EQ(outcome.standardError.find("not printed"), std::string::npos) << outcome.standardError;
        const std::string jobs = m_scheduler->Jobs();
        for (const char* queue : {"EDGES", "OTHER"}) {
            const bool printedHere = c.printedOn && std::string(c.printedOn) == queue;
            EXPECT_EQ(jobs.find(std::string(queue) + "-") == std::string::npos, !printedHere) << queue << ": " << jobs;
        }
        m_scheduler->Run("cancel -a -x EDGES OTHER; lpadmin -x EDGES; lpadmin -x OTHER");
    }
}

TEST_F(PrintRefusals, ThePrintVerbWithTheSchedulerGoneSaysSo)
{
    m_scheduler->Stop();
    const ChildOutcome outcome = RunVako({"-p", kWorksheet});
    EXPECT_EQ(outcome.status, 30) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("印刷システム（CUPS）に接続できません"), std::string::npos)
        << outcome.standardError;
}

// The window's print: the queue changes (or the scheduler goes) while the
// print dialog is open; 印刷 then says, in a message box, on which printer
// the print was not made, why, and what to do. A queue that holds the job
// takes it without a word.
TEST_F(PrintRefusals, ThePrintDialogsPrintSaysWhyNothingWasPrinted)
{
    vako::qt::InstallScreenDC();
    vako::qt::InstallPictureCodec();
    struct Case {
        const char* name;
        // What happens while the dialog is open.
        std::function<void(PrivateScheduler&)> meanwhile;
        std::vector<std::string> said; // empty: the print is made
    };
    const Case cases[] = {
        {"the queue is a stopped one", [](PrivateScheduler& s) { s.Run("cupsdisable EDGES"); }, {}},
        {"the queue stops taking jobs",
         [](PrivateScheduler& s) { s.Run("cupsreject EDGES"); },
         {"プリンタ「EDGES」で印刷できませんでした。", "プリンタ「EDGES」は印刷を受け付けていません。", "受け付けを再開"}},
        {"the queue refuses the job",
         [](PrivateScheduler& s) { s.Run("lpadmin -p EDGES -u allow:vako-nobody"); },
         {"プリンタ「EDGES」で印刷できませんでした。", "印刷する権限がありません"}},
        {"the printer is deleted",
         [](PrivateScheduler& s) { s.Run("lpadmin -x EDGES"); },
         {"プリンタ「EDGES」で印刷できませんでした。", "プリンタ「EDGES」が見つかりません。", "別のプリンタを選んで"}},
        {"the scheduler stops",
         [](PrivateScheduler& s) { s.Stop(); },
         {"プリンタ「EDGES」で印刷できませんでした。", "印刷システム（CUPS）に接続できません。",
          "印刷システムが動いているか確かめて"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_scheduler->Running())
            m_scheduler = std::make_unique<PrivateScheduler>(m_root / c.name);
        m_scheduler->AddQueues({"EDGES"}, "lpadmin -d EDGES");
        CWinApp app("Vako");
        CTovikDoc document;
        ASSERT_TRUE(document.OnOpenDocument(kWorksheet.c_str()));
        CTovikView view;
        view.SetTovikDocument(&document);
        view.ResetEditState();
        view.LayoutDocument();
        vako::ui::CScriptedMessageBox boxes;
        std::string printer;
        CRepeatingCall answer([&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !printer.empty())
                return;
            printer = dialog->printer()->printerName().toStdString();
            c.meanwhile(*m_scheduler);
            dialog->accept();
        });
        const int printed = view.OnFilePrint(FALSE);
        EXPECT_EQ(printer, "EDGES");
        std::string shown;
        for (const vako::ui::MessageBoxRequest& box : boxes.Shown())
            shown += AnsiToUtf8(box.text) + "\n";
        if (c.said.empty()) {
            EXPECT_EQ(printed, document.GetPrint()->GetPageCount());
            EXPECT_EQ(shown, "");
            EXPECT_NE(m_scheduler->Jobs().find("EDGES-"), std::string::npos);
        } else {
            EXPECT_EQ(printed, -1);
            ASSERT_EQ(boxes.Shown().size(), 1u) << shown;
            for (const std::string& text : c.said)
                EXPECT_NE(shown.find(text), std::string::npos) << shown;
            if (m_scheduler->Running())
                EXPECT_EQ(m_scheduler->Jobs(), "");
        }
        m_scheduler->Run("cancel -a -x EDGES; lpadmin -x EDGES");
        document.DeleteContents();
    }
}

} // namespace

} // namespace print_refusal_tests
