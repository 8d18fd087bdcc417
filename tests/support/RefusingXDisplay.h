// An X display whose server refuses every client, as one that requires an
// authorisation the client does not bring: a socket listening where libxcb
// looks first for display :N (the abstract name "/tmp/.X11-unix/XN"), whose
// server reads each client's setup request and answers it with the
// setup's Failed status and the reason X servers give then. No file is
// made; the number is one no other socket holds, from a range of its own:
// the silent stand-in takes 4000 to 4399 and the display-name test counts
// on 4800 and up having no local socket.
#pragma once

#include "tests/support/AbstractXSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

class RefusingXDisplay {
public:
    static constexpr char kReason[] = "Authorization required, but no authorization protocol specified";

    RefusingXDisplay()
    {
        m_fd = ListenAsXDisplay(4400, 4800, m_name);
        if (m_fd >= 0 && pipe2(m_stop, O_CLOEXEC) == 0)
            m_server = std::thread([this] { Serve(); });
    }
    ~RefusingXDisplay()
    {
        if (m_server.joinable()) {
            close(m_stop[1]);
            m_server.join();
            close(m_stop[0]);
        }
        if (m_fd >= 0)
            close(m_fd);
    }
    RefusingXDisplay(const RefusingXDisplay&) = delete;
    RefusingXDisplay& operator=(const RefusingXDisplay&) = delete;

    // ":N", as DISPLAY names it; empty when no socket could be made.
    const std::string& Name() const { return m_name; }
    // The clients refused so far.
    int Refused() const { return m_refused; }

private:
    void Serve()
    {
        for (;;) {
            pollfd ready[2] = {{m_fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (poll(ready, 2, -1) < 0 || ready[1].revents)
                return;
            const int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            Refuse(client);
            close(client);
        }
    }

    // Reads the setup request (its 12 bytes, then the authorisation's name
    // and data, each padded to 4 bytes) and answers Failed.
    void Refuse(int client)
    {
        unsigned char head[12];
        if (!ReadAll(client, head, sizeof head))
            return;
        const auto padded = [](size_t length) { return (length + 3) / 4 * 4; };
        const size_t rest = padded(head[6] | head[7] << 8) + padded(head[8] | head[9] << 8);
        std::string ignored(rest, '\0');
        if (rest && !ReadAll(client, reinterpret_cast<unsigned char*>(ignored.data()), rest))
            return;
        const size_t length = sizeof kReason - 1;
        std::string reply = {0, static_cast<char>(length), 11, 0, 0, 0, static_cast<char>(padded(length) / 4), 0};
        reply.append(kReason, length);
        reply.append(padded(length) - length, '\0');
        // Counted before the client can read it, so that a client that ends
        // on it has been counted when it ends.
        ++m_refused;
        send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    static bool ReadAll(int fd, unsigned char* into, size_t size)
    {
        for (size_t got = 0; got < size;) {
            pollfd readable{fd, POLLIN, 0};
            if (poll(&readable, 1, 5000) <= 0)
                return false;
            const ssize_t n = read(fd, into + got, size - got);
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

    int m_fd = -1;
    int m_stop[2] = {-1, -1};
    std::string m_name;
    std::atomic<int> m_refused{0};
    std::thread m_server;
};
