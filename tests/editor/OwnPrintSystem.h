// A print system of the test's own for the tests of printing: a CUPS
// scheduler per test (tests/support/PrivateCups.sh), which the toolkit in
// this process and the programs the test starts reach through CUPS_SERVER;
// the machine's print system is never used. The fixture skips where CUPS
// is not installed.
#pragma once

#include "editor/CTovikDoc.h"
#include "editor/CTovikView.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ShellOutput.h"
#include "tests/support/UnixSocketServer.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace own_print_system {

namespace fs = std::filesystem;

inline const std::string& SupportFolder()
{
    static const std::string folder = [] {
        const std::string data = VAKO_TEST_DATA_DIR; // tests/editor/data
        return data.substr(0, data.rfind('/', data.rfind('/') - 1)) + "/support";
    }();
    return folder;
}

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Whether a process runs. The scheduler is not this process's child: once
// it has ended it may wait a while for whoever adopted it to take its exit
// status.
inline bool ProcessAlive(int pid)
{
    if (kill(pid, 0) != 0)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z';
}

// Waits up to steps × 50 ms for the process to end.
inline bool EndsWithin(int pid, int steps)
{
    for (int i = 0; i < steps && ProcessAlive(pid); ++i)
        usleep(50000);
    return !ProcessAlive(pid);
}

// A scheduler of the test's own in folder, reached through CUPS_SERVER by
// this process and its children.
class PrivateScheduler {
public:
    explicit PrivateScheduler(const fs::path& folder) : m_folder(folder)
    {
        const std::string& support = SupportFolder();
        const std::string pid = ShellOutput("bash -c " + Quoted("source " + support + "/WaitFor.sh && source " +
                                                                support + "/PrivateCups.sh && start_private_cups " +
                                                                folder.string() + " " + std::to_string(getpid()) +
                                                                " >&2 && echo $private_cups_pid"));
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
        std::string commands = "source " + SupportFolder() + "/PrivateCups.sh";
        for (const std::string& name : names)
            commands += " && add_private_queue " + name;
        Run(commands + " && " + then);
    }
    // The jobs the scheduler was given, done or not: one a line, each
    // starting with its queue's name and a "-".
    std::string Jobs() const { return Run("lpstat -W all -o 2>/dev/null || true"); }

    // A hung print server: the scheduler still takes connections (the
    // system does, for it) and answers none.
    void Hang() const { kill(m_pid, SIGSTOP); }
    void Resume() const { kill(m_pid, SIGCONT); }

    // Ends the scheduler for certain: asked to end, then killed when it
    // has not ended within the wait (a busy machine may keep it that
    // long), so that it never outlives its test holding files of it.
    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        Resume();
        if (!EndsWithin(m_pid, 100)) {
            kill(m_pid, SIGKILL);
            Resume();
            EndsWithin(m_pid, 200);
        }
        m_pid = 0;
    }

private:
    fs::path m_folder;
    std::string m_socket;
    int m_pid = 0;
};

// A server at a print system's address that is no print system: a web
// server on a socket in folder, answering every request "404 Not Found".
class NotAScheduler {
public:
    explicit NotAScheduler(const fs::path& folder) : m_socket((folder / "web.sock").string())
    {
        m_listener = test_support::ListenAtUnixSocket(m_socket, 8);
        if (m_listener < 0)
            return;
        m_server = std::thread([this] { Serve(); });
    }
    ~NotAScheduler()
    {
        m_stop = true;
        if (m_server.joinable())
            m_server.join();
        close(m_listener);
        unlink(m_socket.c_str());
    }
    NotAScheduler(const NotAScheduler&) = delete;
    NotAScheduler& operator=(const NotAScheduler&) = delete;

    const std::string& Socket() const { return m_socket; }
    // How many connections it took.
    int Connections() const { return m_connections; }

private:
    void Serve()
    {
        while (!m_stop) {
            const int client = test_support::AcceptWithinATurn(m_listener);
            if (client < 0)
                continue;
            ++m_connections;
            // The request's head, then the answer, whatever was asked.
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd reading{client, POLLIN, 0};
                if (poll(&reading, 1, 1000) <= 0)
                    break;
                const ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                request.append(buffer, size_t(n));
            }
            const std::string answer =
                "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 10\r\nConnection: close\r\n\r\n"
                "not here.\n";
            // A client gone before the answer is no signal to this process.
            [[maybe_unused]] const ssize_t sent = send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    std::string m_socket;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_server;
};

// A worksheet open in a view of its own, laid out, as the window prints it
// (the application is made before).
struct PrintableWorksheet {
    explicit PrintableWorksheet(const std::string& path) : opened(document.OnOpenDocument(path.c_str()))
    {
        view.SetTovikDocument(&document);
        view.ResetEditState();
        view.LayoutDocument();
    }
    ~PrintableWorksheet() { document.DeleteContents(); }
    PrintableWorksheet(const PrintableWorksheet&) = delete;
    PrintableWorksheet& operator=(const PrintableWorksheet&) = delete;

    CTovikDoc document;
    bool opened;
    CTovikView view;
};

// Each test on a scheduler of its own, in a folder of its own with a home
// folder for the programs it starts.
class OwnPrintSystemTest : public ::testing::Test {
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

    // vako with args, on server (the test's scheduler unless given), its
    // own home folder; env adds to the child's environment.
    ChildOutcome RunVako(const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env = {},
                         const std::string& server = {})
    {
        std::vector<std::string> all{"-k", "5", "60", VAKO_EDITOR_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<std::pair<std::string, std::string>> childEnv{
            {"QT_QPA_PLATFORM", "offscreen"},
            {"CUPS_SERVER", server.empty() ? m_scheduler->Socket() : server},
            {"HOME", (m_root / "home").string()},
            {"XDG_CONFIG_HOME", (m_root / "home/config").string()},
            {"XDG_RUNTIME_DIR", ""},
            {"PRINTER", ""},
            {"LPDEST", ""}};
        childEnv.insert(childEnv.end(), env.begin(), env.end());
        return RunChild("/usr/bin/timeout", all, childEnv);
    }

    fs::path m_root;
    std::unique_ptr<PrivateScheduler> m_scheduler;
};

} // namespace own_print_system
