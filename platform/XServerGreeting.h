// How the X server of this machine greets a client: whether it accepts the
// client or refuses it (with its reason), read from the server's own
// answer. A connection libxcb lost tells nothing of which: libxcb prints a
// refusal's reason and leaves the same error as for a connection the
// server dropped before its greeting (as one does while it resets). The
// client greets as libxcb does, with the authorisation libxcb would bring:
// the authority file's entry for this host and the display (libXau's
// choice among the two kinds libxcb knows), so that the server refuses it
// exactly when it refuses libxcb.
#pragma once

#include <string>

namespace vako {

class XServerGreeting {
public:
    // Greets the server of display (as DISPLAY names it) and waits for its
    // answer up to waitMilliseconds. Neither accepted nor refused when the display
    // is not one of this machine's sockets (":N", "unix:N", "unix/:N"),
    // when no server takes the connection or it is dropped before the
    // greeting, when the answer does not come in time, or when the
    // authorisation libxcb would bring cannot be made here (libXau missing,
    // an entry of the kind that needs encryption).
    XServerGreeting(const std::string& display, long waitMilliseconds);
    // An accepted connection stays open until then: a server that resets
    // when its last client leaves keeps running while it is held.
    ~XServerGreeting();
    XServerGreeting(const XServerGreeting&) = delete;
    XServerGreeting& operator=(const XServerGreeting&) = delete;

    bool Accepted() const { return m_outcome == Outcome::Accepted; }
    bool Refused() const { return m_outcome == Outcome::Refused; }
    // The server's reason for a refusal, as it gave it.
    const std::string& Reason() const { return m_reason; }

private:
    enum class Outcome { None, Accepted, Refused };

    int m_fd = -1;
    Outcome m_outcome = Outcome::None;
    std::string m_reason;
};

} // namespace vako
