#include "platform/XServerGreeting.h"

#include "platform/SharedLibrary.h"
#include "platform/XServerSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <poll.h>
#include <time.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vako {

namespace {

// Milliseconds of the system's monotonic clock.
long long MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// libXau's record of an authority file entry (X11/Xauth.h).
struct Xauth {
    unsigned short family;
    unsigned short address_length;
    char* address;
    unsigned short number_length;
    char* number;
    unsigned short name_length;
    char* name;
    unsigned short data_length;
    char* data;
};
using XauGetBestAuthByAddr = Xauth*(unsigned short, unsigned short, const char*, unsigned short, const char*, int,
                                    char**, int*);
using XauDisposeAuth = void(Xauth*);

// An entry for a connection over a local socket: the host's name stands
// for it.
constexpr unsigned short kFamilyLocal = 256;
// The kinds libxcb asks libXau for, in its order of preference. The first
// needs encryption this greeting does not make.
constexpr char kXdmAuthorisation[] = "XDM-AUTHORIZATION-1";
constexpr char kMagicCookie[] = "MIT-MAGIC-COOKIE-1";

// The setup answer's first byte.
constexpr unsigned char kFailed = 0;
constexpr unsigned char kSuccess = 1;
constexpr unsigned char kAuthenticate = 2;

struct Authorisation {
    std::string name;
    std::string data;
};

// What libxcb would send to the server of display number: the best entry
// of the authority file, none when there is none; nothing when it cannot
// be had or made here.
std::optional<Authorisation> AuthorisationFor(unsigned long number)
{
    static XauGetBestAuthByAddr* getBest = nullptr;
    static XauDisposeAuth* dispose = nullptr;
    static const bool loaded = [] {
        CSharedLibrary xau;
        return xau.LoadSystem("libXau.so.6") && xau.Bind(getBest, "XauGetBestAuthByAddr") &&
               xau.Bind(dispose, "XauDisposeAuth");
    }();
    if (!loaded)
        return std::nullopt;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return std::nullopt;
    const std::string display = std::to_string(number);
    char* names[] = {const_cast<char*>(kXdmAuthorisation), const_cast<char*>(kMagicCookie)};
    int lengths[] = {int(sizeof kXdmAuthorisation - 1), int(sizeof kMagicCookie - 1)};
    Xauth* best = getBest(kFamilyLocal, static_cast<unsigned short>(std::strlen(host)), host,
                          static_cast<unsigned short>(display.size()), display.c_str(), 2, names, lengths);
    if (!best)
        return Authorisation{};
    Authorisation found{std::string(best->name, best->name_length), std::string(best->data, best->data_length)};
    dispose(best);
    if (found.name != kMagicCookie)
        return std::nullopt;
    return found;
}

void AppendPadded(std::string& request, const std::string& part)
{
    request += part;
    request.append((4 - part.size() % 4) % 4, '\0');
}

// The client's setup request, least significant byte first, protocol 11.0.
std::string SetupRequest(const Authorisation& authorisation)
{
    std::string request = {'l', 0, 11, 0, 0, 0};
    for (size_t length : {authorisation.name.size(), authorisation.data.size()}) {
        request += static_cast<char>(length & 0xFF);
        request += static_cast<char>(length >> 8);
    }
    request.append(2, '\0');
    AppendPadded(request, authorisation.name);
    AppendPadded(request, authorisation.data);
    return request;
}

bool SendAll(int fd, const std::string& bytes)
{
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Exactly size bytes, or false when the connection ends or the deadline
// passes first.
bool ReceiveAll(int fd, unsigned char* into, size_t size, long long deadline)
{
    for (size_t received = 0; received < size;) {
        const long long left = deadline - MonotonicMilliseconds();
        if (left <= 0)
            return false;
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = recv(fd, into + received, size - received, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        received += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

XServerGreeting::XServerGreeting(const std::string& display, long waitMilliseconds)
{
    const long long deadline = MonotonicMilliseconds() + waitMilliseconds;
    unsigned long number = 0;
    m_fd = ConnectLocalXServer(display, number);
    if (m_fd < 0)
        return;
    const std::optional<Authorisation> authorisation = AuthorisationFor(number);
    unsigned char head[8];
    if (!authorisation || !SendAll(m_fd, SetupRequest(*authorisation)) || !ReceiveAll(m_fd, head, sizeof head, deadline))
        return;
    if (head[0] == kSuccess) {
        m_outcome = Outcome::Accepted;
        return;
    }
    if (head[0] != kFailed && head[0] != kAuthenticate)
        return;
    m_outcome = Outcome::Refused;
    // A failure gives the reason's length; a request for more
    // authentication gives its reason padded to the answer's length.
    std::vector<unsigned char> rest(static_cast<size_t>(head[6] | head[7] << 8) * 4);
    if (!rest.empty() && ReceiveAll(m_fd, rest.data(), rest.size(), deadline)) {
        const size_t length = head[0] == kFailed ? std::min<size_t>(head[1], rest.size()) : rest.size();
        m_reason.assign(rest.begin(), rest.begin() + static_cast<long>(length));
        m_reason.erase(m_reason.find_last_not_of('\0') + 1);
    }
}

XServerGreeting::~XServerGreeting()
{
    if (m_fd >= 0)
        close(m_fd);
}

} // namespace vako
