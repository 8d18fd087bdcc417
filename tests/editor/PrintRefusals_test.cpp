// A print the print system does not make is said, with the printer, the
// cause and what to do: in the window (a message box) and by the print verb
// (status 30 and the cause on standard error, in Japanese). Each case runs
// on a CUPS scheduler of its own (tests/support/PrivateCups.sh), which the
// toolkit in this process and the program started by the test reach through
// CUPS_SERVER (tests/editor/OwnPrintSystem.h). Skipped where CUPS is not
// installed.
#include "editor/CTovikApp.h"
#include "model/CEditPrint.h"
#include "platform/CodePage.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "tests/editor/OwnPrintSystem.h"
#include "tests/editor/RepeatingCall.h"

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
#include <sstream>
#include <string>
#include <vector>

namespace print_refusal_tests {

namespace {

using own_print_system::PrivateScheduler;

class PrintRefusals : public own_print_system::OwnPrintSystemTest {};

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
// print dialog is open; 印刷 then says, in a message box bearing the
// editor's title, on which printer the print was not made, why, and what
// to do. A queue that holds the job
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
        CTovikApp app;
        own_print_system::PrintableWorksheet worksheet(kWorksheet);
        ASSERT_TRUE(worksheet.opened);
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
        const int printed = worksheet.view.OnFilePrint(FALSE);
        EXPECT_EQ(printer, "EDGES");
        std::string shown;
        for (const vako::ui::MessageBoxRequest& box : boxes.Shown())
            shown += AnsiToUtf8(box.text) + "\n";
        if (c.said.empty()) {
            EXPECT_EQ(printed, worksheet.document.GetPrint()->GetPageCount());
            EXPECT_EQ(shown, "");
            EXPECT_NE(m_scheduler->Jobs().find("EDGES-"), std::string::npos);
        } else {
            EXPECT_EQ(printed, -1);
            ASSERT_EQ(boxes.Shown().size(), 1u) << shown;
            // The framework's caption, the application's name, as every
            // box shown through AfxMessageBox bears.
            EXPECT_EQ(boxes.Shown()[0].caption, std::string(app.m_pszAppName));
            for (const std::string& text : c.said)
                EXPECT_NE(shown.find(text), std::string::npos) << shown;
            if (m_scheduler->Running()) {
                EXPECT_EQ(m_scheduler->Jobs(), "");
            }
        }
        m_scheduler->Run("cancel -a -x EDGES; lpadmin -x EDGES");
    }
}

// A test's scheduler never outlives it: killed with the test that owns it
// (a test past its time-out runs no destructor), also while the test,
// killed, lies unreaped (its parent busy: the process is gone but its
// number still answers kill -0), and stopped at once when the test ends
// while it hangs.
TEST(PrivateSchedulerLifetime, EndsWithItsOwnerAndWhenStoppedHung)
{
    if (!std::filesystem::exists("/usr/sbin/cupsd"))
        GTEST_SKIP() << "CUPS is not installed";
    char pattern[] = "/tmp/vako-print-lifetime-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    // Three schedulers: one whose owner is killed, one stopped while it
    // hangs, one whose owner is killed and left unreaped by its parent (a
    // sleep, which never reaps).
    const char* script = R"(set -e
source "$1/WaitFor.sh"
source "$1/PrivateCups.sh"
sleep 600 </dev/null >/dev/null 2>&1 &
owner=$!
start_private_cups "$2/owned" $owner >&2
owned=$private_cups_pid
start_private_cups "$2/hung" >&2
hung=$private_cups_pid
kill -STOP $hung
kill $owner
stop_private_cups
bash -c 'sleep 600 </dev/null >/dev/null 2>&1 & echo $! > "$1"; exec sleep 120' parent "$2/unreaped-owner" \
  </dev/null >/dev/null 2>&1 &
parent=$!
wait_for "the unreaped owner" file_written "$2/unreaped-owner"
unreaped=$(<"$2/unreaped-owner")
start_private_cups "$2/unreaped" $unreaped >&2
kill -KILL $unreaped
echo $owned $hung $private_cups_pid $unreaped $parent
)";
    std::ofstream(root / "lifetime.sh") << script;
    using own_print_system::Quoted;
    std::istringstream pids(ShellOutput("bash " + Quoted((root / "lifetime.sh").string()) + " " +
                                        Quoted(own_print_system::SupportFolder()) + " " + Quoted(root.string())));
    int owned = 0;
    int hung = 0;
    int ownedByUnreaped = 0;
    int unreaped = 0;
    int parent = 0;
    pids >> owned >> hung >> ownedByUnreaped >> unreaped >> parent;
    ASSERT_GT(parent, 0);
    EXPECT_FALSE(own_print_system::ProcessAlive(hung)) << "a hung scheduler outlived its stop";
    EXPECT_TRUE(own_print_system::EndsWithin(owned, 200)) << "a scheduler outlived the test that owned it";
    EXPECT_EQ(kill(unreaped, 0), 0) << "the killed owner was reaped: nothing is shown";
    // A kill is delivered, not done, when kill returns: the owner may take a
    // moment to become the zombie its parent leaves.
    EXPECT_TRUE(own_print_system::EndsWithin(unreaped, 200)) << "the owner was not killed";
    EXPECT_TRUE(own_print_system::EndsWithin(ownedByUnreaped, 200))
        << "a scheduler outlived its owner for 10 s while the owner lay unreaped";
    for (const int pid : {owned, ownedByUnreaped, parent})
        kill(pid, SIGKILL);
    std::filesystem::remove_all(root);
}

} // namespace

} // namespace print_refusal_tests
