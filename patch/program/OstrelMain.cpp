// ostrel [/s]
// The patch updater: replaces the installed editor, launcher and search
// library by the copies it carries. With /s it shows nothing and tells the
// outcome by its exit status: 0 applied, 1 nothing to do, 10 + the error's
// code on failure (the message on standard error). A silent run starts no
// window system at all, so it needs no display.
#include "patch/COstrelApp.h"
#include "patch/PatchUpdater.h"

COstrelApp theApp;

int main(int argc, char** argv)
{
    bool silent = IsSilentSwitch(argc, argv);
    theApp.SetSilent(silent);
    if (!silent)
        return AfxWinMain(argc, argv);
    theApp.SetArguments(argc, argv);
    theApp.InitInstance();
    return theApp.ExitInstance();
}
