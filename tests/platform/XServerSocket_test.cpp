// Whether an X server listens where libxcb connects, for each form of
// display name: the display check asks a display again only where one
// does, so a form read wrongly makes a server that dropped a connection
// (an SSH-forwarded display, a socket named by path) look like no server.
#include "platform/XServerSocket.h"

#include "platform/TempFiles.h"
#include "tests/support/SilentXDisplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vako;

namespace {

// A socket of the test's: listening, or only bound where listen is false.
class TestSocket {
public:
    TestSocket(const TestSocket&) = delete;
    TestSocket& operator=(const TestSocket&) = delete;
    ~TestSocket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    // A socket file at path.
    static TestSocket AtPath(const std::string& path, bool listen = true)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return TestSocket(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address, listen);
    }
    // TCP port 6000 + N of 127.0.0.1 for the first N from 4800 whose port
    // is free (beyond the numbers the stand-in X servers of the tests take
    // abstract names for); Number() tells N (-1 when none was).
    static TestSocket OnXTcpPort(bool listen = true)
    {
        for (int number = 4800; number < 5200; ++number) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            TestSocket socket(AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address, listen);
            if (socket.m_fd >= 0) {
                socket.m_number = number;
                return socket;
            }
        }
        return TestSocket();
    }
    int Number() const { return m_number; }

    TestSocket(TestSocket&& other) noexcept : m_fd(other.m_fd), m_number(other.m_number) { other.m_fd = -1; }

private:
    TestSocket() = default;
    TestSocket(int family, const sockaddr* address, socklen_t length, bool listen)
    {
        const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bind(fd, address, length) == 0 && (!listen || ::listen(fd, 8) == 0))
            m_fd = fd;
        else
            close(fd);
    }

    int m_fd = -1;
    int m_number = -1;
};

} // namespace

TEST(XServerListens, EachFormOfDisplayNameIsAskedWhereLibxcbConnects)
{
    CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string listening = folder.FileUtf8("x-listening");
    const std::string boundOnly = folder.FileUtf8("x-bound");
    const TestSocket file = TestSocket::AtPath(listening);
    const TestSocket silentFile = TestSocket::AtPath(boundOnly, false);
    const SilentXDisplay abstract;
    ASSERT_FALSE(abstract.Name().empty());
    const TestSocket tcp = TestSocket::OnXTcpPort();
    ASSERT_GE(tcp.Number(), 0);
    const std::string tcpNumber = std::to_string(tcp.Number());
    // A display number with nothing behind it, on no socket of any form.
    const std::string nothing = "4093";

    const struct {
        std::string display;
        bool listens;
    } cases[] = {
        {abstract.Name(), true},
        {abstract.Name() + ".0", true},
        {"unix/" + abstract.Name(), true},
        {":" + tcpNumber, true}, // libxcb's last try for ":N": TCP on this machine
        {"localhost:" + tcpNumber + ".1", true},
        {"127.0.0.1:" + tcpNumber, true},
        {"tcp/127.0.0.1:" + tcpNumber, true},
        {"[::1]:" + tcpNumber, false}, // the server listens on IPv4 only
        {"unix/:" + tcpNumber, false}, // local sockets only
        {listening, true},
        {listening + ".2", true},
        {"unix:" + listening, true},
        {boundOnly, false},
        {":" + nothing, false},
        {"localhost:" + nothing, false},
        {folder.FileUtf8("no-socket"), false},
        {"", false},
        {"nonsense", false},
        {":x", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(XServerListens(each.display), each.listens) << "DISPLAY=" << each.display;
}
