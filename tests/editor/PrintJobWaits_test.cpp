// A print server that answers every question but never the job itself
// (JobSilentServer.h in front of the test's own scheduler): the print verb
// waits for the job no longer than for any question to the print system,
// and ends saying that the print system does not answer. The toolkit's
// connection, made again after the server dropped it, waits no longer
// either.
#include "platform/ui/PrintSystem.h"
#include "tests/editor/JobSilentServer.h"
#include "tests/editor/OwnPrintSystem.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <string>

namespace print_job_wait_tests {

namespace {

const std::string kWorksheet = std::string(VAKO_SAMPLES_DIR) + "/prints/editor.qvp";

class PrintJobWaits : public own_print_system::OwnPrintSystemTest {};

TEST_F(PrintJobWaits, AJobLeftUnansweredEndsThePrintVerbAsASilentPrintSystem)
{
    m_scheduler->AddQueues({"EDGES"}, "lpadmin -d EDGES");
    const own_print_system::JobSilentServer server(m_root, m_scheduler->Socket());
    for (const auto& args : {std::vector<std::string>{"-p", kWorksheet}, {"-pt", kWorksheet, "EDGES"}}) {
        SCOPED_TRACE(args.front());
        const ChildOutcome outcome = RunVako(args, {}, server.Socket());
        EXPECT_TRUE(server.HeldAJob()) << "the job never reached the server";
        EXPECT_EQ(outcome.status, 30) << outcome.standardError;
        EXPECT_NE(outcome.standardError.find("vako: " + kWorksheet + " は印刷されませんでした。印刷システム（CUPS）が応答しません。"),
                  std::string::npos)
            << outcome.standardError;
        EXPECT_EQ(outcome.standardError.find("内部でエラー"), std::string::npos) << outcome.standardError;
    }
}

// The print dialog stands open (a gate on an answering print system) while
// the server drops its connections, the toolkit's idle one among them, and
// then stops answering a printer's attributes. A key in the dialog asks the
// print system again (answered); the toolkit's next question, on the
// connection the library makes anew, waits no longer than the program's
// (not the library's minute) and makes the silence the gate's answer.
TEST_F(PrintJobWaits, TheToolkitsConnectionMadeAgainWaitsNoLonger)
{
    m_scheduler->AddQueues({"EDGES"}, "lpadmin -d EDGES");
    own_print_system::JobSilentServer server(m_root, m_scheduler->Socket());
    cupsSetServer(server.Socket().c_str());
    {
        const vako::ui::PrintSystemGate gate;
        ASSERT_TRUE(gate.Refusal().IsEmpty()) << gate.Refusal().cause;
        // The gate's question, and the toolkit's connection.
        server.DropConnections(2);
        constexpr int kGetPrinterAttributes = 0x000B;
        server.AlsoHold(kGetPrinterAttributes);
        vako::ui::PrintSystemGate::AskAgain();
        ASSERT_TRUE(gate.Refusal().IsEmpty()) << gate.Refusal().cause;
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, "EDGES", nullptr);
        cupsFreeDests(dest ? 1 : 0, dest);
        EXPECT_EQ(gate.Refusal().cause, "印刷システム（CUPS）が応答しません。");
    }
    cupsSetServer(nullptr);
}

} // namespace

} // namespace print_job_wait_tests
