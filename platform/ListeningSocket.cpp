#include "platform/ListeningSocket.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vako {

namespace {

// The address of a local socket: an abstract name starts with a zero byte
// and is as long as it is, without a terminating zero; a path ends with
// one. A length of 0 for a name that does not fit.
socklen_t LocalAddress(const std::string& name, bool abstract, sockaddr_un& address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    const size_t start = abstract ? 1 : 0;
    if (name.empty() || start + name.size() >= sizeof(address.sun_path))
        return 0;
    std::memcpy(address.sun_path + start, name.data(), name.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + start + name.size() + (abstract ? 0 : 1));
}

} // namespace

bool LocalSocketListens(const std::string& name, bool abstract)
{
    sockaddr_un address;
    const socklen_t length = LocalAddress(name, abstract, address);
    if (length == 0)
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const bool listens = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 || errno == EAGAIN;
    close(fd);
    return listens;
}

int ConnectLocalSocket(const std::string& name, bool abstract)
{
    sockaddr_un address;
    const socklen_t length = LocalAddress(name, abstract, address);
    if (length == 0)
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool TcpPortListens(std::string host, unsigned short port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        hints.ai_family = AF_INET6;
        hints.ai_flags |= AI_NUMERICHOST;
    }
    addrinfo* addresses = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0)
        return false;
    bool listens = false;
    for (const addrinfo* address = addresses; address && !listens; address = address->ai_next) {
        const int fd = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0)
            continue;
        listens = connect(fd, address->ai_addr, address->ai_addrlen) == 0;
        close(fd);
    }
    freeaddrinfo(addresses);
    return listens;
}

} // namespace vako
