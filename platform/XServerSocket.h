// Whether an X server listens where libxcb connects for a display name,
// asked of the sockets themselves. A connection libxcb made there and lost
// before the server's greeting tells nothing certain of why (libxcb leaves
// no reliable cause behind); whether the socket has a server behind it
// does: a server that listens dropped the connection (as one does while it
// resets), where nothing listening means there is no server at all.
#pragma once

#include <string>

namespace vako {

// For display as DISPLAY names it (a screen number ".S" may follow), the
// sockets libxcb tries for it: for ":N" the abstract name
// "/tmp/.X11-unix/XN", the socket file of that name, then TCP port
// 6000 + N of this machine ("unix/:N" the first two only);
// for "HOST:N" (or "tcp/HOST:N", "inet/HOST:N", "inet6/HOST:N") TCP port
// 6000 + N of HOST; for "/PATH" or "unix:/PATH" the socket file PATH.
// False for a name that is none of these.
bool XServerListens(const std::string& display);

} // namespace vako
