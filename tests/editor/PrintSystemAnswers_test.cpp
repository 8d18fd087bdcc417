// A print system that cannot be used as the teacher meets it: a hung print
// server, an address where no print system answers, the user's own default
// naming a printer that is gone, a refusal worded by the scheduler in
// another language. Nothing waits for ever, and each says its own cause in
// Japanese: by the print verb (status 30, one line on standard error) and
// in the window (the print dialog says that no printer can be reached, its
// PDF file output kept). The hung server is the test's own scheduler
// stopped with SIGSTOP: it still takes connections and answers none
// (tests/editor/OwnPrintSystem.h).
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "model/CEditPrint.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintSystemAsking.h"
#include "tests/editor/JobSilentServer.h"
#include "tests/editor/OwnPrintSystem.h"
#include "tests/editor/RepeatingCall.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace print_system_answer_tests {

namespace {

using own_print_system::NotAScheduler;
using own_print_system::PrivateScheduler;
namespace fs = std::filesystem;

class PrintSystemAnswers : public own_print_system::OwnPrintSystemTest {
protected:
    // Points this process's print system library at server.
    static void UseServer(const std::string& server)
    {
        setenv("CUPS_SERVER", server.c_str(), 1);
        cupsSetServer(server.c_str());
    }
};

const std::string kWorksheet = std::string(VAKO_SAMPLES_DIR) + "/prints/editor.qvp";
const std::string kSilent = "印刷システム（CUPS）が応答しません。";
const std::string kUnreachable = "印刷システム（CUPS）に接続できません。";

// The lines of text that begin with prefix.
std::vector<std::string> LinesBeginning(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// The print verb ends, with 30 and one line of the program's on standard
// error naming the cause, and nothing reaches the queue.
TEST_F(PrintSystemAnswers, ThePrintVerbEndsAndSaysTheCause)
{
    const NotAScheduler web(m_root);
    struct Case {
        const char* name;
        // Shell commands on the scheduler, whose queue EDGES is the
        // default, before the print.
        std::string setup;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        bool hung = false;          // the scheduler stopped before the print
        bool notAScheduler = false; // the print system's address is a web server's
        std::vector<std::string> said;
    };
    const std::string gone = "プリンタ「GONE」が見つかりません。";
    const Case cases[] = {
        {"a print server that does not answer", "true", {"-p", kWorksheet}, {}, true, false, {kSilent}},
        {"a print server that does not answer, the printer named", "true", {"-pt", kWorksheet, "EDGES"}, {}, true,
         false, {kSilent}},
        {"no print system at the address", "true", {"-p", kWorksheet}, {}, false, true, {kUnreachable}},
        {"no print system at the address, a printer named", "true", {"-pt", kWorksheet, "EDGES"}, {}, false, true,
         {kUnreachable}},
        {"LPDEST names a printer that is gone", "true", {"-p", kWorksheet}, {{"LPDEST", "GONE"}}, false, false,
         {gone, "別のプリンタ"}},
        {"the user's options name a printer that is gone",
         "mkdir -p " + (m_root / "home/.cups").string() + " && echo Default GONE > " +
             (m_root / "home/.cups/lpoptions").string(),
         {"-p", kWorksheet},
         {},
         false,
         false,
         {gone}},
        // The scheduler words its reason in the client's language.
        {"a quota reached, in no Japanese locale",
         "lpadmin -p EDGES -o job-quota-period=86400 -o job-k-limit=1 && lp -d EDGES " + kWorksheet +
             " >/dev/null && cancel -a EDGES",
         {"-p", kWorksheet},
         {{"LC_ALL", "C.UTF-8"}, {"LANG", "C"}, {"LANGUAGE", ""}},
         false,
         false,
         {"プリンタ「EDGES」が印刷を受け付けませんでした", "上限"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scheduler->AddQueues({"EDGES"}, "lpadmin -d EDGES && " + c.setup);
        const std::string jobsBefore = m_scheduler->Jobs();
        if (c.hung)
            m_scheduler->Hang();
        const ChildOutcome outcome = RunVako(c.args, c.env, c.notAScheduler ? web.Socket() : std::string());
        m_scheduler->Resume();
        EXPECT_EQ(outcome.status, 30) << outcome.standardError;
        const std::vector<std::string> lines = LinesBeginning(outcome.standardError, "vako: ");
        EXPECT_EQ(lines.size(), 1u) << outcome.standardError;
        const std::string line = lines.empty() ? std::string() : lines.front();
        EXPECT_NE(line.find("editor.qvp は印刷されませんでした。"), std::string::npos) << line;
        for (const std::string& text : c.said)
            EXPECT_NE(line.find(text), std::string::npos) << line;
        // Japanese alone: no word of the scheduler's.
        for (const char* english : {"Quota", "limit", "printer", "destination", "Not Found"})
            EXPECT_EQ(outcome.standardError.find(english), std::string::npos) << outcome.standardError;
        EXPECT_EQ(m_scheduler->Jobs(), jobsBefore);
        m_scheduler->Run("cancel -a -x EDGES; lpadmin -x EDGES; rm -rf " + (m_root / "home/.cups").string());
    }
}

// Every line the editor writes on standard error begins alike, whichever
// way it was written (a message box without a window among them, its
// lines each), and says its cause in Japanese.
TEST_F(PrintSystemAnswers, TheEditorsLinesOnStandardErrorBeginWithItsName)
{
    const std::string missing = (m_root / "missing.qvp").string();
    const std::string notAWorksheet = (m_root / "notes.qvp").string();
    std::ofstream(notAWorksheet) << "a note, not a worksheet\n";
    struct Case {
        std::string file;
        std::vector<std::string> said; // whole lines
    };
    const Case cases[] = {
        {missing,
         {"vako: ドキュメントを開けませんでした。", "vako: ファイル: " + missing,
          "vako: 原因: ファイルが見つかりません。名前を変えたり、移したり、削除したりしていないかを確かめてください。"}},
        {notAWorksheet,
         {"vako: XML Parsing Error: Code=0xc00ce004 Source=Line:1; Char:1 Error Description=XML "
          "の文書として読み取れません（開始タグがないか、ファイルが空です）。",
          "vako: ファイルの読込に失敗しました。"}},
    };
    // The toolkit's own warning of a missing runtime folder is none of the
    // editor's.
    const fs::path runtime = m_root / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ChildOutcome outcome = RunVako({"-p", c.file}, {{"XDG_RUNTIME_DIR", runtime.string()}});
        EXPECT_EQ(outcome.status, 30) << outcome.standardError;
        const std::vector<std::string> lines = LinesBeginning(outcome.standardError, "");
        EXPECT_EQ(LinesBeginning(outcome.standardError, "vako: "), lines) << outcome.standardError;
        for (const std::string& line : c.said)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << outcome.standardError;
        EXPECT_NE(outcome.standardError.find("vako: " + c.file + " は印刷されませんでした。"), std::string::npos)
            << outcome.standardError;
        // The parser's own English nowhere.
        for (const char* english : {"expected", "not found", "Start tag"})
            EXPECT_EQ(outcome.standardError.find(english), std::string::npos) << outcome.standardError;
    }
}

// Print-to without a printer's name is a mistake in the command, said
// without asking the print system anything (one that does not answer
// would hold the answer back).
TEST_F(PrintSystemAnswers, PrintToWithoutAPrinterSaysSoWithoutAskingThePrintSystem)
{
    const NotAScheduler web(m_root);
    const ChildOutcome outcome = RunVako({"-pt", kWorksheet}, {}, web.Socket());
    EXPECT_EQ(outcome.status, 30) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("印刷するプリンタの名前が指定されていません。"), std::string::npos)
        << outcome.standardError;
    EXPECT_EQ(web.Connections(), 0);
}

// What the window's print dialog showed.
struct DialogSeen {
    bool shown = false;
    std::string notice;                // what it says of the print system
    std::string goneDefault;           // what it says of the user's own default
    std::vector<std::string> printers; // its printer list
    std::string printer;               // the printer it opened on
    int printed = 0;                   // what the print gave back
};

// The text of the labels of the dialog's part named, newlines as blanks.
std::string LabelsOf(QWidget* dialog, const char* name)
{
    QString text;
    if (QWidget* part = dialog->findChild<QWidget*>(name)) {
        for (const QLabel* label : part->findChildren<QLabel*>())
            text += label->text();
    }
    return text.replace('\n', ' ').toStdString();
}

// Ctrl+P: what the print dialog shows; then 印刷 when print, else
// キャンセル. With onceAnswered, as the window asks: the print system away
// from this thread first, then onceAnswered, then the print.
DialogSeen SeeThePrintDialog(CTovikView& view, bool print = false, std::function<void()> onceAnswered = {})
{
    DialogSeen seen;
    CRepeatingCall answer([&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || seen.shown)
            return;
        seen.shown = true;
        seen.notice = LabelsOf(dialog, "printSystemNotice");
        seen.goneDefault = LabelsOf(dialog, "goneDefaultNotice");
        if (auto* printers = dialog->findChild<QComboBox*>("printers")) {
            for (int i = 0; i < printers->count(); ++i)
                seen.printers.push_back(printers->itemText(i).toStdString());
            seen.printer = printers->currentText().toStdString();
        }
        if (print)
            dialog->accept();
        else
            dialog->reject();
    });
    if (!onceAnswered) {
        seen.printed = view.OnFilePrint(FALSE);
        return seen;
    }
    bool done = false;
    vako::ui::AfterPrintSystemAnswers(&view, [&] {
        onceAnswered();
        seen.printed = view.OnFilePrint(FALSE);
        done = true;
    });
    for (int turn = 0; turn < 6000 && !done; ++turn)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return seen;
}

// Ctrl+P with the print system out of use (after a print dialog on its
// queue): the print dialog opens, says why no printer can be reached and
// keeps its PDF file output alone; once the print system answers again,
// the next print dialog offers its printers.
TEST_F(PrintSystemAnswers, ThePrintDialogSaysThatNoPrinterCanBeReached)
{
    vako::qt::InstallScreenDC();
    vako::qt::InstallPictureCodec();
    std::unique_ptr<NotAScheduler> web;
    struct Case {
        const char* name;
        std::function<void()> outOfUse; // before Ctrl+P
        std::function<void()> back;     // the print system answers again
        std::string said;
    };
    const Case cases[] = {
        {"the scheduler has stopped", [&] { m_scheduler->Stop(); },
         [&] {
             m_scheduler = std::make_unique<PrivateScheduler>(m_root / "cups-again");
             m_scheduler->AddQueues({"EDGES"}, "lpadmin -d EDGES");
         },
         kUnreachable},
        {"no print system at the address",
         [&] {
             web = std::make_unique<NotAScheduler>(m_root);
             UseServer(web->Socket());
         },
         [&] { UseServer(m_scheduler->Socket()); }, kUnreachable},
        {"the print server does not answer", [&] { m_scheduler->Hang(); }, [&] { m_scheduler->Resume(); }, kSilent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_scheduler->Running())
            m_scheduler->AddQueues({"EDGES"}, "lpadmin -d EDGES");
        CWinApp app("Vako");
        own_print_system::PrintableWorksheet worksheet(kWorksheet);
        ASSERT_TRUE(worksheet.opened);
        vako::ui::CScriptedMessageBox boxes;
        // The toolkit's printer made on the queue first.
        const DialogSeen before = SeeThePrintDialog(worksheet.view);
        EXPECT_NE(std::find(before.printers.begin(), before.printers.end(), "EDGES"), before.printers.end());
        c.outOfUse();
        const DialogSeen outOfUse = SeeThePrintDialog(worksheet.view);
        c.back();
        EXPECT_TRUE(outOfUse.shown);
        EXPECT_NE(outOfUse.notice.find(c.said), std::string::npos) << outOfUse.notice;
        EXPECT_NE(outOfUse.notice.find("プリンタには印刷できません"), std::string::npos) << outOfUse.notice;
        EXPECT_NE(outOfUse.notice.find("PDF ファイルには出力できます"), std::string::npos) << outOfUse.notice;
        EXPECT_EQ(outOfUse.printers.size(), 1u) << "the PDF file output alone";
        const DialogSeen back = SeeThePrintDialog(worksheet.view);
        EXPECT_EQ(back.notice, "");
        EXPECT_EQ(back.goneDefault, "") << "no default of the user's own";
        EXPECT_NE(std::find(back.printers.begin(), back.printers.end(), "EDGES"), back.printers.end());
        EXPECT_TRUE(boxes.Shown().empty());
        m_scheduler->Run("lpadmin -x EDGES");
    }
}

// Runs the window's print in a process of its own: the print system's
// library reads the user's options file from the home folder it found
// when first used.
constexpr char kGoneDefaultWorker[] = "VAKO_GONE_DEFAULT_WORKER";
// The worker's way: asked as the window asks, through a relay that stops
// answering the scheduler's default once asked; the dialog is cancelled.
constexpr char kSilentAfter[] = "silent-after";

// The user's own default names a printer the print system does not have:
// the window's print dialog says so, opens on the scheduler's default (not
// on the first printer by name), and 印刷 prints there.
TEST_F(PrintSystemAnswers, ThePrintDialogSaysTheUsersOwnDefaultIsGone)
{
    const fs::path home = m_root / "home";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        const char* options; // the user's options file
    };
    const Case cases[] = {
        {"LPDEST", {{"LPDEST", "GONE"}}, ""},
        {"PRINTER", {{"PRINTER", "GONE"}}, ""},
        {"the user's options file", {}, "Default GONE\n"},
        // Asked on another thread, the scheduler then leaves its default
        // unanswered (the worker's relay): the window does not ask again.
        {"the scheduler silent after the answer", {{"LPDEST", "GONE"}, {kGoneDefaultWorker, kSilentAfter}}, ""},
    };
    std::error_code error;
    const std::string self = fs::read_symlink("/proc/self/exe", error).string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scheduler->AddQueues({"AAA", "EDGES"}, "lpadmin -d EDGES");
        fs::create_directories(home / ".cups");
        std::ofstream(home / ".cups/lpoptions") << c.options;
        std::vector<std::pair<std::string, std::string>> env{{kGoneDefaultWorker, "1"},
                                                             {"QT_QPA_PLATFORM", "offscreen"},
                                                             {"CUPS_SERVER", m_scheduler->Socket()},
                                                             {"HOME", home.string()},
                                                             {"LPDEST", ""},
                                                             {"PRINTER", ""}};
        for (const auto& variable : c.env) {
            std::erase_if(env, [&](const auto& set) { return set.first == variable.first; });
            env.push_back(variable);
        }
        const bool printed = std::none_of(c.env.begin(), c.env.end(),
                                          [](const auto& variable) { return variable.second == kSilentAfter; });
        const ChildOutcome outcome =
            RunChild("/usr/bin/timeout", {"-k", "5", "120", self, "--gtest_filter=GoneDefaultWorker.*"}, env);
        EXPECT_EQ(outcome.status, 0) << outcome.standardError;
        const std::vector<std::string> printer = LinesBeginning(outcome.standardError, "printer: ");
        const std::vector<std::string> notice = LinesBeginning(outcome.standardError, "notice: ");
        EXPECT_EQ(printer, std::vector<std::string>{"printer: EDGES"}) << outcome.standardError;
        ASSERT_EQ(notice.size(), 1u) << outcome.standardError;
        EXPECT_NE(notice[0].find("プリンタ「GONE」が見つかりません。"), std::string::npos) << notice[0];
        EXPECT_NE(notice[0].find("「EDGES」を選んでいます"), std::string::npos) << notice[0];
        const std::string jobs = m_scheduler->Jobs();
        EXPECT_EQ(jobs.find("EDGES-") != std::string::npos, printed) << jobs;
        EXPECT_EQ(jobs.find("AAA-"), std::string::npos) << jobs;
        m_scheduler->Run("cancel -a -x AAA EDGES; lpadmin -x AAA; lpadmin -x EDGES");
    }
}

// The window's print of the test above: what the print dialog opened on
// and said, a line each on standard error; then 印刷.
TEST(GoneDefaultWorker, PrintsFromTheDialog)
{
    if (!std::getenv(kGoneDefaultWorker))
        GTEST_SKIP() << "runs only as the worker of PrintSystemAnswers";
    vako::qt::InstallScreenDC();
    vako::qt::InstallPictureCodec();
    CWinApp app("Vako");
    own_print_system::PrintableWorksheet worksheet(kWorksheet);
    ASSERT_TRUE(worksheet.opened);
    vako::ui::CScriptedMessageBox boxes;
    DialogSeen seen;
    if (std::string(std::getenv(kGoneDefaultWorker)) == kSilentAfter) {
        own_print_system::JobSilentServer relay(std::getenv("HOME"), std::getenv("CUPS_SERVER"));
        cupsSetServer(relay.Socket().c_str());
        constexpr int kCupsGetDefault = 0x4001;
        seen = SeeThePrintDialog(worksheet.view, false, [&] { relay.AlsoHold(kCupsGetDefault); });
    } else {
        seen = SeeThePrintDialog(worksheet.view, true);
        EXPECT_EQ(seen.printed, worksheet.document.GetPrint()->GetPageCount());
    }
    std::fprintf(stderr, "printer: %s\n", seen.printer.c_str());
    if (!seen.goneDefault.empty())
        std::fprintf(stderr, "notice: %s\n", seen.goneDefault.c_str());
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace

} // namespace print_system_answer_tests
