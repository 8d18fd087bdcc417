// A print server that answers every question but never the job itself: a
// relay on a socket of the test's own in front of the test's scheduler
// (OwnPrintSystem.h), passing each request to it and its answer back,
// except a job's document (Print-Job, Send-Document), which it takes in
// whole and never answers; the connection stays open, as the scheduler
// keeps it.
#pragma once

#include "tests/support/UnixSocketServer.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace own_print_system {

class JobSilentServer {
public:
    JobSilentServer(const std::filesystem::path& folder, const std::string& scheduler)
        : m_socket((folder / "job-silent.sock").string()), m_scheduler(scheduler)
    {
        m_listener = test_support::ListenAtUnixSocket(m_socket);
        if (m_listener < 0)
            return;
        m_server = std::thread([this] { Serve(); });
    }
    ~JobSilentServer()
    {
        m_stop = true;
        if (m_server.joinable())
            m_server.join();
        for (std::thread& client : m_clients)
            client.join();
        close(m_listener);
        unlink(m_socket.c_str());
    }
    JobSilentServer(const JobSilentServer&) = delete;
    JobSilentServer& operator=(const JobSilentServer&) = delete;

    const std::string& Socket() const { return m_socket; }
    // Whether a job's document came and was left unanswered.
    bool HeldAJob() const { return m_heldJobs > 0; }
    // From now on the IPP operation given is never answered either.
    void AlsoHold(int operation) { m_alsoHeld = operation; }
    // Closes every connection made so far (count of them), once taken, and
    // returns once they are closed (a minute at most).
    void DropConnections(int count)
    {
        for (int turn = 0; turn < 6000 && m_taken < count; ++turn)
            poll(nullptr, 0, 10);
        ++m_generation;
        for (int turn = 0; turn < 6000 && m_relaying > 0; ++turn)
            poll(nullptr, 0, 10);
    }

private:
    void Serve()
    {
        while (!m_stop) {
            const int client = test_support::AcceptWithinATurn(m_listener);
            if (client >= 0)
                m_clients.emplace_back([this, client] { Relay(client); });
        }
    }

    // Reads what fd has into text; false once it has closed.
    static bool ReadInto(int fd, std::string& text)
    {
        char buffer[65536];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        text.append(buffer, size_t(n));
        return true;
    }

    static bool SendAll(int fd, const std::string& text)
    {
        for (size_t sent = 0; sent < text.size();) {
            const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

    // The IPP operation of the body that starts at body (chunked or not):
    // its third and fourth bytes; -1 until they have come.
    static int Operation(const std::string& text, size_t body, bool chunked)
    {
        if (chunked) {
            const size_t line = text.find("\r\n", body);
            if (line == std::string::npos)
                return -1;
            body = line + 2;
        }
        if (text.size() < body + 4)
            return -1;
        return (std::uint8_t(text[body + 2]) << 8) | std::uint8_t(text[body + 3]);
    }

    static size_t ContentLength(const std::string& head)
    {
        for (const char* name : {"Content-Length:", "content-length:"}) {
            if (const size_t at = head.find(name); at != std::string::npos)
                return size_t(std::strtoull(head.c_str() + at + std::strlen(name), nullptr, 10));
        }
        return 0;
    }

    // What the relay does with the client's bytes.
    enum class Passing { Requests, Everything, Nothing };

    // Passes the requests in pending on to upstream, each whole, until one
    // is not whole yet; a job's document switches to taking everything in
    // and passing nothing, another chunked request to passing everything.
    void PassRequests(std::string& pending, size_t& bodyLeft, Passing& passing, int upstream)
    {
        while (!pending.empty() && passing == Passing::Requests) {
            if (bodyLeft > 0) {
                const size_t n = std::min(bodyLeft, pending.size());
                SendAll(upstream, pending.substr(0, n));
                pending.erase(0, n);
                bodyLeft -= n;
                continue;
            }
            const size_t headEnd = pending.find("\r\n\r\n");
            if (headEnd == std::string::npos)
                return;
            const std::string head = pending.substr(0, headEnd);
            const bool chunked = head.find("chunked") != std::string::npos;
            // A request other than a POST (a printer's PPD file) has no IPP
            // body.
            const int operation = pending.rfind("POST ", 0) == 0 ? Operation(pending, headEnd + 4, chunked) : 0;
            if (operation < 0)
                return;
            constexpr int kPrintJob = 0x0002;
            constexpr int kSendDocument = 0x0006;
            if (operation == kPrintJob || operation == kSendDocument) {
                ++m_heldJobs;
                passing = Passing::Nothing;
            } else if (operation == m_alsoHeld) {
                passing = Passing::Nothing;
            } else if (chunked) {
                passing = Passing::Everything;
            } else {
                bodyLeft = headEnd + 4 + ContentLength(head);
            }
        }
    }

    void Relay(int client)
    {
        const int upstream = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = test_support::UnixSocketAddress(m_scheduler);
        std::string pending; // the client's bytes not passed on yet
        size_t bodyLeft = 0; // of the request being passed on
        Passing passing = Passing::Requests;
        const int generation = m_generation;
        ++m_relaying;
        ++m_taken;
        bool open = connect(upstream, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        while (open && !m_stop && generation == m_generation) {
            pollfd both[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
            if (poll(both, 2, 100) <= 0)
                continue;
            if (both[1].revents != 0) {
                std::string answer;
                open = ReadInto(upstream, answer) && SendAll(client, answer);
            }
            if (open && both[0].revents != 0)
                open = ReadInto(client, pending);
            PassRequests(pending, bodyLeft, passing, upstream);
            if (passing == Passing::Everything)
                SendAll(upstream, pending);
            if (passing != Passing::Requests)
                pending.clear();
        }
        close(upstream);
        close(client);
        --m_relaying;
    }

    std::string m_socket;
    std::string m_scheduler;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_heldJobs{0};
    std::atomic<int> m_alsoHeld{-1};
    std::atomic<int> m_generation{0};
    std::atomic<int> m_relaying{0};
    std::atomic<int> m_taken{0};
    std::thread m_server;
    std::list<std::thread> m_clients;
};

} // namespace own_print_system
