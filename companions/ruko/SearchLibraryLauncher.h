// Finds the installed search library and runs one search call in it: the
// library is loaded by its full path, its entry point SearchProcA20 is
// called once with two null blocks (a fresh start of the wizard); the
// library supports one call per load, and the process ends after it.
#pragma once

#include <string>

namespace vako::launcher {

// The file name of the search library in the installation folder.
inline constexpr char kSearchLibraryName[] = "libRuko.so";
// The entry point the launcher calls.
inline constexpr char kSearchEntryPoint[] = "SearchProcA20";

struct FolderChoice {
    std::string folder;   // UTF-8, no trailing slash; empty when refused
    std::string refusal;  // why the settings' folder cannot be used (UTF-8)
};

// The installation folder: the value "InstPath" of the key
// Software\Korvane Belstraden\Ruko\Path, from the local machine's settings
// and, when empty there, from the current user's; when neither has it, the
// folder of the running program. A value that names no absolute folder is
// refused, not looked up from the current folder.
FolderChoice InstallFolder();

// The folder of the running program's file (UTF-8, no trailing slash).
std::string OwnFolder();

struct LaunchResult {
    bool ran = false;   // the entry point was found and called
    int result = 0;     // what it returned
    std::string error;  // why it could not run (UTF-8)
};

// Loads the library at libraryPath (absolute: nothing else is loaded) and
// calls its entry point once with two null blocks. The library's image
// stays mapped for the rest of the process; its destructors run at exit.
LaunchResult RunSearchLibrary(const std::string& libraryPath);

} // namespace vako::launcher
