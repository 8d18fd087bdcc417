#include "platform/WindowSystem.h"

#include "platform/SharedLibrary.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vako {

namespace {

struct xcb_connection_t;
using XcbConnect = xcb_connection_t*(const char*, int*);
using XcbHasError = int(xcb_connection_t*);
using XcbDisconnect = void(xcb_connection_t*);

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Connects to the X display as the toolkit's X platform would (the same
// library, loaded by its system name): a display that refuses us (no
// server, no permission) refuses the toolkit too.
std::string XDisplayFault(const std::string& display)
{
    if (display.empty())
        return "no X display is named (DISPLAY is not set)";
    CSharedLibrary xcb;
    XcbConnect* connect = nullptr;
    XcbHasError* hasError = nullptr;
    XcbDisconnect* disconnect = nullptr;
    if (!xcb.LoadSystem("libxcb.so.1") || !xcb.Bind(connect, "xcb_connect") ||
        !xcb.Bind(hasError, "xcb_connection_has_error") || !xcb.Bind(disconnect, "xcb_disconnect"))
        return {};  // the toolkit finds out for itself
    xcb_connection_t* connection = connect(display.c_str(), nullptr);
    const bool answers = connection && hasError(connection) == 0;
    if (connection)
        disconnect(connection);
    return answers ? std::string() : "the X display " + display + " does not answer";
}

// The first platform of a QT_QPA_PLATFORM list, without its options.
std::string FirstPlatform(const std::string& platforms)
{
    return platforms.substr(0, platforms.find_first_of(";:"));
}

} // namespace

std::string MissingDisplayReason()
{
    const std::string chosen = Environment("QT_QPA_PLATFORM");
    if (!chosen.empty())
        return FirstPlatform(chosen) == "xcb" ? XDisplayFault(Environment("DISPLAY")) : std::string();
    const std::string display = Environment("DISPLAY");
    if (display.empty() && !Environment("WAYLAND_DISPLAY").empty())
        return {};
    if (display.empty())
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return XDisplayFault(display);
}

bool RequireDisplay()
{
    const std::string reason = MissingDisplayReason();
    if (reason.empty())
        return true;
    std::fprintf(stderr, "%s: no display to show its windows on: %s\n", program_invocation_short_name,
                 reason.c_str());
    return false;
}

} // namespace vako
