// What another user (OtherUser.h) leaves under the name of a page's picture
// folder ("out.files") in a shared folder before the teacher saves the page
// there, to send the pictures into a folder of the teacher's that only the
// teacher can enter. Made by root and handed to that user, as only root
// can.
#pragma once

#include "tests/support/OtherUser.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

enum class PlantedSideFolder {
    // A folder of the other user's holding, under each name the page's
    // pictures take, a link to the teacher's file.
    OthersFolderOfLinks,
    // A link in the folder's place, to the teacher's folder.
    LinkInItsPlace,
};

// Plants the folder at folder; teacherFile is the file the links name, its
// folder the one the link in the folder's place names. False when the
// entries could not be made or given to the other user (not root).
inline bool PlantSideFolder(PlantedSideFolder kind, const std::filesystem::path& folder,
                            const std::vector<std::string>& pictureNames, const std::filesystem::path& teacherFile)
{
    namespace fs = std::filesystem;
    const auto giveAway = [](const fs::path& path) { return ::lchown(path.c_str(), kOtherUser, kOtherUser) == 0; };
    std::error_code error;
    if (kind == PlantedSideFolder::LinkInItsPlace) {
        fs::create_directory_symlink(teacherFile.parent_path(), folder, error);
        return !error && giveAway(folder);
    }
    if (!fs::create_directory(folder, error) || !giveAway(folder))
        return false;
    for (const std::string& name : pictureNames) {
        fs::create_symlink(teacherFile, folder / name, error);
        if (error || !giveAway(folder / name))
            return false;
    }
    return true;
}
