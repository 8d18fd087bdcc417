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

// A connection to the X server of this machine that display names by its
// number alone (":N", "unix:N", "unix/:N", a screen number may follow),
// made at the first of the sockets libxcb tries first that takes it (the
// abstract name, then the socket file) and left open; -1 for a name of
// another form, or when neither takes it. number is set to N.
int ConnectLocalXServer(const std::string& display, unsigned long& number);

} // namespace vako
