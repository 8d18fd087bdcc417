#include "platform/XServerSocket.h"

#include "platform/ListeningSocket.h"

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

} // namespace

bool XServerListens(const std::string& display)
{
    if (display.rfind('/', 0) == 0)
        return SocketFileListens(display);
    if (display.rfind("unix:/", 0) == 0)
        return SocketFileListens(display.substr(5));
    std::string name = display;
    std::string protocol;
    if (const size_t slash = name.rfind('/'); slash != std::string::npos) {
        protocol = name.substr(0, slash);
        name = name.substr(slash + 1);
    }
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = name.substr(0, colon);
    const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
    if (!AllDigits(number) || number.size() > 9)
        return false;
    const unsigned long value = std::stoul(number);
    const bool hasPort = value <= kLastXTcpPort - kFirstXTcpPort;
    const auto port = static_cast<unsigned short>(kFirstXTcpPort + (hasPort ? value : 0));
    const bool local = (protocol.empty() || protocol == "unix") && (host.empty() || host == "unix");
    if (!local)
        return (protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6") && hasPort &&
               TcpPortListens(host, port);
    const std::string socket = kLocalSocketBase + std::to_string(value);
    return LocalSocketListens(socket, true) || LocalSocketListens(socket) ||
           (protocol.empty() && host.empty() && hasPort && TcpPortListens("localhost", port));
}

} // namespace vako
