// Where a data disc can be: a "drive" is a folder. The folders are, in this
// order, the one the settings name, the mounted optical discs, the network
// mounts, as the mount table lists them.
#pragma once

#include "platform/AnsiString.h"

#include <vector>

enum DiscDriveType {
    kDriveCdRom = 5,   // optical disc, or the folder the settings name
    kDriveRemote = 4,  // network mount
};

struct DiscDrive {
    CString folder;  // program code page, without a trailing "/"
    int type = kDriveCdRom;
};

// Reads a mount table in the form of /proc/self/mounts (octal escapes such
// as "\040" in the mount points undone); the configured folder, when not
// empty, comes first.
std::vector<DiscDrive> ListDiscDrives(const CString& mountTable, const CString& configuredFolder);
