#include "editor/HandOverFolder.h"

#include <filesystem>

#include <unistd.h>

namespace vako {

namespace fs = std::filesystem;

namespace {

// "qvp" and six characters, as mkdtemp and mkstemps fill them in.
bool IsHandOverName(const std::string& name, const std::string& extension)
{
    return name.size() == 9 + extension.size() && name.compare(0, 3, "qvp") == 0 &&
           name.compare(9, std::string::npos, extension) == 0;
}

// Only a print laid out as the wizard lays it out: a file the user named,
// or a folder of the user's own, never loses its neighbours.
bool IsHandedOverPrint(const fs::path& print)
{
    const fs::path folder = print.parent_path();
    return IsHandOverName(print.filename().string(), ".tmp") && IsHandOverName(folder.filename().string(), "") &&
           folder.parent_path().filename().string() == "ruko-" + std::to_string(getuid());
}

// The files beside the print; a folder inside is none of the wizard's.
void RemoveSideFiles(const fs::path& folder)
{
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (!entry->is_directory(ignored))
            fs::remove(entry->path(), ignored);
    }
}

} // namespace

void RemoveHandedOverFile(const std::string& path)
{
    if (path.empty())
        return;
    const fs::path file(path);
    std::error_code ignored;
    fs::remove(file, ignored);
    const fs::path folder = file.parent_path();
    if (!IsHandedOverPrint(file))
        return;
    RemoveSideFiles(folder);
    // remove() takes a folder only when it is empty.
    fs::remove(folder, ignored);
}

} // namespace vako
