// An X display that accepts connections and never answers them: a socket
// listening where libxcb looks first for display :N (the abstract name
// "/tmp/.X11-unix/XN"), whose connections are never read. A client waiting
// for the server's greeting there waits for ever. No file is made; the
// number is one no other socket holds.
#pragma once

#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class SilentXDisplay {
public:
    SilentXDisplay()
    {
        for (int number = 4000; number < 4400 && m_fd < 0; ++number) {
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 128) == 0) {
                m_fd = fd;
                m_name = ":" + std::to_string(number);
            } else {
                close(fd);
            }
        }
    }
    ~SilentXDisplay()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    SilentXDisplay(const SilentXDisplay&) = delete;
    SilentXDisplay& operator=(const SilentXDisplay&) = delete;

    // ":N", as DISPLAY names it; empty when no socket could be made.
    const std::string& Name() const { return m_name; }

private:
    int m_fd = -1;
    std::string m_name;
};
