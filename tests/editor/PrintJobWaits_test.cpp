// A print server that answers every question but never the job itself
// (JobSilentServer.h in front of the test's own scheduler): the print verb
// waits for the job no longer than for any question to the print system,
// and ends saying that the print system does not answer.
#include "tests/editor/JobSilentServer.h"
#include "tests/editor/OwnPrintSystem.h"

#include <gtest/gtest.h>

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

} // namespace

} // namespace print_job_wait_tests
