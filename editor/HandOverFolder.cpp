#include "editor/HandOverFolder.h"

#include "platform/TempFiles.h"

#include <filesystem>

#include <sys/stat.h>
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

// The folder is the user's own, reached without a link, directly in the
// temporary folder (the same folder, not a name like it).
bool IsOwnFolderInTemporaryFolder(const fs::path& folder)
{
    struct stat own {}, parent {}, temporary {};
    return ::lstat(folder.c_str(), &own) == 0 && WhyNotOwnEntry(own, S_IFDIR) == OwnEntryRefusal::None &&
           ::stat(folder.parent_path().c_str(), &parent) == 0 &&
           ::stat(TemporaryFolderBase().c_str(), &temporary) == 0 && parent.st_dev == temporary.st_dev &&
           parent.st_ino == temporary.st_ino;
}

// Only a print laid out as the wizard lays it out: a file the user named,
// or a folder of another place, never loses its neighbours.
bool IsHandedOverPrint(const fs::path& print)
{
    const fs::path folder = print.parent_path();
    return IsHandOverName(print.filename().string(), ".tmp") && IsHandOverName(folder.filename().string(), "") &&
           IsOwnFolderInTemporaryFolder(folder);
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
