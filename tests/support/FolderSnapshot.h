// Everything under a folder as it stands: each path (relative to the
// folder) with its kind, owner, permissions and content (a link's target,
// never followed; a FIFO or device is not opened), to compare before and
// after a step that must leave the folder as it was.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <sys/stat.h>

inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        std::string shown = std::to_string(info.st_uid) + " " + std::to_string(info.st_mode) + " ";
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(path, std::ios::binary);
            shown += "file " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (S_ISLNK(info.st_mode)) {
            shown += "link " + fs::read_symlink(path).string();
        } else {
            shown += S_ISDIR(info.st_mode) ? "folder" : "other";
        }
        entries[fs::relative(path, folder).string()] = shown;
    }
    return entries;
}

// A shared folder and a private one of the teacher's as they stand, the
// private one's paths under "private/".
inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& shared,
                                                         const std::filesystem::path& teachers)
{
    std::map<std::string, std::string> both = FolderSnapshot(shared);
    for (const auto& [name, shown] : FolderSnapshot(teachers))
        both["private/" + name] = shown;
    return both;
}
