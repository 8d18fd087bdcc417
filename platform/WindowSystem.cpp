#include "platform/WindowSystem.h"

#include "platform/ListeningSocket.h"
#include "platform/XDisplayConnection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace vako {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The first platform of a QT_QPA_PLATFORM list, without its options.
std::string FirstPlatform(const std::string& platforms)
{
    return platforms.substr(0, platforms.find_first_of(";:"));
}

bool IsWaylandPlatform(const std::string& platform) { return platform.rfind("wayland", 0) == 0; }

// The folders the toolkit takes platform plug-ins from: those the
// environment adds, and its own.
std::vector<std::string> PlatformPluginFolders()
{
    std::vector<std::string> folders;
    if (const std::string named = Environment("QT_QPA_PLATFORM_PLUGIN_PATH"); !named.empty())
        folders.push_back(named);
    const std::string paths = Environment("QT_PLUGIN_PATH");
    for (size_t start = 0; start < paths.size();) {
        const size_t end = std::min(paths.find(':', start), paths.size());
        if (end > start)
            folders.push_back(paths.substr(start, end - start) + "/platforms");
        start = end + 1;
    }
    folders.push_back(VAKO_TOOLKIT_PLATFORM_PLUGINS);
    return folders;
}

bool ToolkitHasWaylandPlugin()
{
    for (const std::string& folder : PlatformPluginFolders()) {
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            if (name.rfind("libqwayland", 0) == 0 && name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0)
                return true;
        }
    }
    return false;
}

// Whether a compositor accepts connections on the Wayland display's socket
// (named as libwayland names it: a path, or a name in XDG_RUNTIME_DIR).
bool WaylandCompositorAccepts(const std::string& display)
{
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (display[0] != '/' && runtime.empty())
        return false;
    return LocalSocketListens(display[0] == '/' ? display : runtime + "/" + display);
}

// Why the toolkit cannot show windows on the Wayland display; empty when
// it can.
std::string WaylandFault()
{
    std::string display = Environment("WAYLAND_DISPLAY");
    if (display.empty())
        display = "wayland-0";
    if (!ToolkitHasWaylandPlugin())
        return "the toolkit has no Wayland plug-in for the Wayland display " + display;
    if (!WaylandCompositorAccepts(display))
        return "the Wayland display " + display + " does not answer";
    return {};
}

DisplayChoice AskXDisplay(const std::string& display, int boundSeconds)
{
    if (display.empty())
        return {"", "no X display is named (DISPLAY is not set)"};
    std::string fault = ConnectXDisplay(display, boundSeconds);
    return fault.empty() ? DisplayChoice{"xcb", ""} : DisplayChoice{"", std::move(fault)};
}

DisplayChoice Choose(int boundSeconds)
{
    const std::string named = Environment("QT_QPA_PLATFORM");
    const std::string first = FirstPlatform(named);
    if (first == "xcb")
        return AskXDisplay(Environment("DISPLAY"), boundSeconds);
    if (!named.empty() && !IsWaylandPlatform(first))
        return {named, ""};
    const std::string display = Environment("DISPLAY");
    const bool wayland = IsWaylandPlatform(first) || (display.empty() && !Environment("WAYLAND_DISPLAY").empty());
    if (!wayland)
        return display.empty() ? DisplayChoice{"", "neither DISPLAY nor WAYLAND_DISPLAY is set"}
                               : AskXDisplay(display, boundSeconds);
    const std::string fault = WaylandFault();
    if (fault.empty())
        return {named.empty() ? "wayland" : named, ""};
    if (display.empty())
        return {"", fault + ", and no X display is named (DISPLAY is not set)"};
    return AskXDisplay(display, boundSeconds);
}

void StartOnPlatform(const std::string& platform) { setenv("QT_QPA_PLATFORM", platform.c_str(), 1); }

// The display's answer, asked once a process, within the bound of the
// first call.
const DisplayChoice& ChoiceWithin(int boundSeconds)
{
    static std::once_flag asked;
    static DisplayChoice choice;
    std::call_once(asked, [boundSeconds] { choice = Choose(boundSeconds); });
    return choice;
}

} // namespace

const DisplayChoice& ChosenDisplay() { return ChoiceWithin(kDisplayAnswerSeconds); }

bool RequireDisplay()
{
    const DisplayChoice& choice = ChosenDisplay();
    if (choice.missingReason.empty()) {
        StartOnPlatform(choice.platform);
        return true;
    }
    std::fprintf(stderr, "%s: no display to show its windows on: %s\n", program_invocation_short_name,
                 choice.missingReason.c_str());
    return false;
}

void SettleToolkitPlatform()
{
    const std::string named = Environment("QT_QPA_PLATFORM");
    if (!named.empty() && !(IsWaylandPlatform(FirstPlatform(named)) && !ToolkitHasWaylandPlugin()))
        return;
    const DisplayChoice& choice = ChoiceWithin(kDrawingDisplayAnswerSeconds);
    StartOnPlatform(choice.missingReason.empty() ? choice.platform : "offscreen");
}

bool DrawsOffScreenByChoice()
{
    const std::string first = FirstPlatform(Environment("QT_QPA_PLATFORM"));
    return first == "offscreen" || first == "minimal";
}

} // namespace vako
