// An X display that accepts connections and never answers them: a socket
// listening where libxcb looks first for display :N (the abstract name
// "/tmp/.X11-unix/XN"), whose connections are never read. A client waiting
// for the server's greeting there waits for ever. No file is made; the
// number is one no other socket holds.
#pragma once

#include "tests/support/AbstractXSocket.h"

#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class SilentXDisplay {
public:
    SilentXDisplay()
    {
        m_fd = ListenAsXDisplay(4000, 4400, m_name);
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
