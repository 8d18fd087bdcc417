// ostrel [/s]
// The patch updater: replaces the installed editor, launcher and search
// library by the copies it carries. With /s it shows nothing and tells the
// outcome by its exit status: 0 applied, 1 nothing to do, 10 + the error's
// code on failure (the message on standard error). A silent run starts no
// window system at all, so it needs no display. Without /s and without a
// display nobody could answer its boxes, and with a display that cannot be
// reached none could be shown: it says so on standard error and ends as if
// cancelled, touching nothing.
#include "patch/COstrelApp.h"
#include "patch/PatchUpdater.h"
#include "platform/WindowSystem.h"

#include <cstdio>
#include <cstdlib>
#include <string>

COstrelApp theApp;

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Nothing to show boxes on: no window system named at all, or a platform
// named that only draws in memory.
bool NoDisplayNamed()
{
    return vako::DrawsOffScreenByChoice() ||
           (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"));
}

} // namespace

int main(int argc, char** argv)
{
    bool silent = IsSilentSwitch(argc, argv);
    theApp.SetSilent(silent);
    if (!silent && NoDisplayNamed()) {
        std::fprintf(stderr, "ostrel: no display to ask for confirmation on: nothing was changed; "
                             "\"ostrel /s\" patches without asking\n");
        return kExitCancelled;
    }
    if (!silent) {
        // Asked once, here, before the toolkit, which would end the program
        // on a display it cannot reach; the windows go to the display that
        // answered.
        const std::string unreachable = vako::ChosenDisplay().missingReason;
        if (!unreachable.empty()) {
            std::fprintf(stderr,
                         "ostrel: the display cannot be reached to ask for confirmation on (%s): nothing was "
                         "changed; \"ostrel /s\" patches without asking\n",
                         unreachable.c_str());
            return kExitCancelled;
        }
        return AfxWinMain(argc, argv);
    }
    theApp.SetArguments(argc, argv);
    theApp.InitInstance();
    return theApp.ExitInstance();
}
