#include "editor/HandOverFolder.h"

#include <filesystem>

namespace vako {

namespace {

bool IsHandOverFolderName(const std::string& name)
{
    return name.size() == 9 && name.compare(0, 3, "qvp") == 0;
}

} // namespace

void RemoveHandedOverFile(const std::string& path)
{
    if (path.empty())
        return;
    const std::filesystem::path file(path);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    const std::filesystem::path folder = file.parent_path();
    // remove() takes a folder only when it is empty.
    if (IsHandOverFolderName(folder.filename().string()))
        std::filesystem::remove(folder, ignored);
}

} // namespace vako
