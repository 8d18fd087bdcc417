// The re-search library the editor loads from its program folder. Its entry
// points hand the editor's blocks through to the search library's own: the
// search library "libRuko.so" is loaded by its full path from the
// installation folder the settings name (InstPath under the search
// library's key, the local machine's value first, then the current
// user's), and stays loaded for the rest of the process, since the windows
// it made may outlive a call.
#include "platform/FolderSetting.h"
#include "platform/Registry.h"
#include "platform/SharedLibrary.h"
#include "search/SearchProcBlocks.h"

#include <string>

namespace {

typedef int (*SearchEntry)(const void* input, void* output);

constexpr char kSettingsKey[] = "Software\\Korvane Belstraden\\Ruko\\Path";
constexpr char kSearchLibraryName[] = "libRuko.so";

// The search library's full path; empty when the settings name no
// absolute folder (nothing is then looked for along a search path or in
// the working folder).
std::string SearchLibraryPath()
{
    std::string folder = vako::registry::ReadValueUtf8(HKEY_LOCAL_MACHINE, kSettingsKey, "InstPath");
    if (folder.empty())
        folder = vako::registry::ReadValueUtf8(HKEY_CURRENT_USER, kSettingsKey, "InstPath");
    if (!vako::FolderSettingFault(folder).empty())
        return {};
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/" + kSearchLibraryName;
}

SearchEntry FindEntry(const char* name)
{
    // Only a regular file is loaded: a FIFO in its place would hold the
    // editor in the loader's open for ever.
    static vako::CSharedLibrary library;
    if (!library.IsLoaded()) {
        const std::string path = SearchLibraryPath();
        if (path.empty() || !library.Load(path, vako::CSharedLibrary::Unload::KeepMapped))
            return nullptr;
    }
    return reinterpret_cast<SearchEntry>(library.Symbol(name));
}

int PassThrough(const char* name, const void* input, void* output)
{
    SearchEntry entry = FindEntry(name);
    return entry ? entry(input, output) : 0;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int SearchProc20(const void* input, void* output)
{
    return PassThrough("SearchProcA20", input, output);
}

__attribute__((visibility("default"))) int SearchProc2(const void* input, void* output)
{
    return PassThrough("SearchProcA2", input, output);
}

__attribute__((visibility("default"))) int SearchProc(const void* input, void* output)
{
    return PassThrough("SearchProcA", input, output);
}

} // extern "C"
