#include "platform/XServerSocket.h"

#include "platform/ListeningSocket.h"

#include <optional>
#include <string>

namespace vako {

namespace {

// Where X servers of this machine listen, a socket per display number.
constexpr char kLocalSocketBase[] = "/tmp/.X11-unix/X";
constexpr unsigned long kFirstXTcpPort = 6000;
constexpr unsigned long kLastXTcpPort = 65535;

bool AllDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "/PATH" with or without a screen number: the file itself when it takes
// connections, else the path without the ".S" that ends it.
bool SocketFileListens(const std::string& path)
{
    if (LocalSocketListens(path))
        return true;
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && dot > path.rfind('/') && AllDigits(path.substr(dot + 1)) &&
           LocalSocketListens(path.substr(0, dot));
}

// "[PROTOCOL/]HOST:N[.S]" read apart.
struct XDisplayName {
    std::string protocol;
    std::string host;
    unsigned long number = 0;

    bool IsLocal() const { return (protocol.empty() || protocol == "unix") && (host.empty() || host == "unix"); }
    bool HasTcpPort() const { return number <= kLastXTcpPort - kFirstXTcpPort; }
    unsigned short TcpPort() const { return static_cast<unsigned short>(kFirstXTcpPort + number); }
};

std::optional<XDisplayName> ReadDisplayName(std::string display)
{
    XDisplayName name;
    if (const size_t slash = display.rfind('/'); slash != std::string::npos) {
        name.protocol = display.substr(0, slash);
        display.erase(0, slash + 1);
    }
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return std::nullopt;
    name.host = display.substr(0, colon);
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (!AllDigits(number) || number.size() > 9)
        return std::nullopt;
    name.number = std::stoul(number);
    return name;
}

// Where libxcb looks for a server of this machine: the abstract name, the
// socket file, then (for ":N" alone) TCP.
bool LocalServerListens(const XDisplayName& name)
{
    const std::string socket = kLocalSocketBase + std::to_string(name.number);
    return LocalSocketListens(socket, true) || LocalSocketListens(socket) ||
           (name.protocol.empty() && name.host.empty() && name.HasTcpPort() &&
            TcpPortListens("localhost", name.TcpPort()));
}

bool TcpServerListens(const XDisplayName& name)
{
    const bool tcp = name.protocol.empty() || name.protocol == "tcp" || name.protocol == "inet" ||
                     name.protocol == "inet6";
    return tcp && name.HasTcpPort() && TcpPortListens(name.host, name.TcpPort());
}

} // namespace

int ConnectLocalXServer(const std::string& display, unsigned long& number)
{
    const std::optional<XDisplayName> name = ReadDisplayName(display);
    if (!name || !name->IsLocal())
        return -1;
    number = name->number;
    const std::string socket = kLocalSocketBase + std::to_string(name->number);
    const int fd = ConnectLocalSocket(socket, true);
    return fd >= 0 ? fd : ConnectLocalSocket(socket);
}

bool XServerListens(const std::string& display)
{
    if (display.rfind('/', 0) == 0)
        return SocketFileListens(display);
    if (display.rfind("unix:/", 0) == 0)
        return SocketFileListens(display.substr(5));
    const std::optional<XDisplayName> name = ReadDisplayName(display);
    return name && (name->IsLocal() ? LocalServerListens(*name) : TcpServerListens(*name));
}

} // namespace vako
