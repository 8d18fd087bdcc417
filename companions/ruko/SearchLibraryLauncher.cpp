#include "SearchLibraryLauncher.h"

#include "platform/FolderSetting.h"
#include "platform/Registry.h"
#include "platform/SharedLibrary.h"
#include "search/SearchProcBlocks.h"

#include <climits>
#include <unistd.h>
#include <vector>

namespace vako::launcher {

namespace {

typedef int (*SearchProcA20Function)(SEARCH_PROC_INPUT20*, SEARCH_PROC_OUTPUT*);

std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string OwnFolder()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string file(path, static_cast<size_t>(length));
    return file.substr(0, file.rfind('/'));
}

FolderChoice InstallFolder()
{
    const char key[] = "Software\\Korvane Belstraden\\Ruko\\Path";
    std::string folder = registry::ReadValueUtf8(HKEY_LOCAL_MACHINE, key, "InstPath");
    if (folder.empty())
        folder = registry::ReadValueUtf8(HKEY_CURRENT_USER, key, "InstPath");
    if (folder.empty())
        return {OwnFolder(), {}};
    if (!FolderSettingFault(folder).empty())
        return {{}, FolderSettingRefusal("InstPath", folder)};
    return {WithoutTrailingSlash(folder), {}};
}

LaunchResult RunSearchLibrary(const std::string& libraryPath)
{
    LaunchResult outcome;
    // The library brings the toolkit with it, whose process-long caches
    // (fonts, shaping, text codecs) live behind static pointers: unmapping
    // the library would unmap the toolkit too and strand them, while the
    // process ends right after the one call anyway. Its image therefore
    // stays mapped until the process ends.
    CSharedLibrary library;
    if (!library.Load(libraryPath, CSharedLibrary::Unload::KeepMapped)) {
        outcome.error = libraryPath.empty() || libraryPath.front() != '/'
            ? "the search library " + libraryPath + " is not named by an absolute path"
            : "cannot load the search library " + libraryPath + ": " + library.Error();
        return outcome;
    }
    auto entry = reinterpret_cast<SearchProcA20Function>(library.Symbol(kSearchEntryPoint));
    if (!entry) {
        outcome.error = "the search library " + libraryPath + " has no entry point " + kSearchEntryPoint;
        return outcome;
    }
    outcome.result = entry(nullptr, nullptr);
    outcome.ran = true;
    return outcome;
}

} // namespace vako::launcher
