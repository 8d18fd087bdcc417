// The socket side of the stand-in servers the print tests run on a socket
// of their own: listening at a path, and taking a connection without
// waiting longer than a turn of the server's loop, so that it sees its
// stop flag.
#pragma once

#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace test_support {

inline sockaddr_un UnixSocketAddress(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// A socket bound at path and listening; -1 when it cannot be.
inline int ListenAtUnixSocket(const std::string& path, int backlog = 16)
{
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = UnixSocketAddress(path);
    if (listener >= 0 && bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(listener, backlog) == 0)
        return listener;
    if (listener >= 0)
        close(listener);
    return -1;
}

// A connection taken within 100 ms; -1 when none came.
inline int AcceptWithinATurn(int listener)
{
    pollfd waiting{listener, POLLIN, 0};
    if (poll(&waiting, 1, 100) <= 0)
        return -1;
    return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

} // namespace test_support
