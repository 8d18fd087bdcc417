// ruko
// Starts the question search: loads libRuko.so from the installation folder
// the settings name (else from this program's folder; a relative folder in
// the settings is refused), runs the wizard once
// and exits with the library's result, a search that failed as 255. Without
// a display to show the wizard on it says so and exits 2 (kExitNoDisplay)
// before loading anything.
#include "SearchLibraryLauncher.h"

#include "platform/WindowSystem.h"

#include <cstdio>

namespace {
// The status when the library could not be run at all, apart from any
// result the library itself returns.
constexpr int kLaunchFailed = 125;
// The library answers 0 after a failure it has shown the user (a bank it
// cannot open) and -1 when its wizard cannot be made. To the shell 0 is a
// success, so both leave as the status -1 already gives.
constexpr int kSearchFailed = 255;
}

int main(int argc, char** argv)
{
    if (argc > 1) {
        std::fprintf(stderr, "usage: %s\n", argv[0]);
        return kLaunchFailed;
    }
    if (!vako::RequireDisplay())
        return vako::kExitNoDisplay;
    vako::launcher::FolderChoice install = vako::launcher::InstallFolder();
    if (!install.refusal.empty()) {
        std::fprintf(stderr, "ruko: %s\n", install.refusal.c_str());
        return kLaunchFailed;
    }
    std::string library = install.folder + "/" + vako::launcher::kSearchLibraryName;
    vako::launcher::LaunchResult outcome = vako::launcher::RunSearchLibrary(library);
    if (!outcome.ran) {
        std::fprintf(stderr, "ruko: %s\n", outcome.error.c_str());
        return kLaunchFailed;
    }
    return outcome.result == 0 || outcome.result == -1 ? kSearchFailed : outcome.result;
}
