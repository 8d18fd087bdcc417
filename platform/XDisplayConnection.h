// Whether an X display answers, asked once and within a time bound, as the
// toolkit's X platform would connect (the same library, libxcb, loaded by
// its system name). A server that never answers after accepting the
// connection would otherwise hold the program for ever.
//
// The connection that answered stays open for the rest of the process: an
// X server resets when its last client leaves, and a program that
// disconnected before the toolkit connected could meet the server in that
// reset and fail to connect although the display had just answered.
#pragma once

#include <string>

namespace vako {

// Connects to the X display named display (as DISPLAY names it). Empty
// when the server answered (or when libxcb cannot be loaded, leaving the
// question to the toolkit, which needs it too); otherwise why not, in
// English for standard error. A server that listens on the display's
// socket but drops the connection before its greeting (as one does while
// it resets) is asked again until the bound (in seconds); a display where
// nothing listens is answered at once, and so is a server that refuses
// the connection (as one that requires an authorisation the program
// cannot give; libxcb prints its reason once). A write on a connection
// the server has closed fails the attempt and never ends the program.
std::string ConnectXDisplay(const std::string& display, int boundSeconds);

} // namespace vako
