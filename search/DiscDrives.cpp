#include "search/DiscDrives.h"

#include "platform/CodePage.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

bool IsOpticalFileSystem(const std::string& type)
{
    return type == "iso9660" || type == "udf";
}

bool IsNetworkFileSystem(const std::string& type)
{
    static const char* const kTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "fuse.sshfs",
        "davfs", "fuse.davfs2", "glusterfs", "ceph"};
    for (const char* known : kTypes) {
        if (type == known)
            return true;
    }
    return false;
}

std::string Unescape(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            int value = 0;
            bool octal = true;
            for (size_t k = 1; k <= 3; ++k) {
                char c = field[i + k];
                octal = octal && c >= '0' && c <= '7';
                value = value * 8 + (c - '0');
            }
            if (octal) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

CString DiscDrivesWithoutTrailingSlash(CString folder)
{
    while (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/')
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

} // namespace

std::vector<DiscDrive> ListDiscDrives(const CString& mountTable, const CString& configuredFolder)
{
    std::vector<DiscDrive> drives;
    if (!configuredFolder.IsEmpty())
        drives.push_back({DiscDrivesWithoutTrailingSlash(configuredFolder), kDriveCdRom});
    std::vector<DiscDrive> optical, remote;
    std::ifstream in(AnsiToUtf8(mountTable.str()));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type))
            continue;
        CString folder(Utf8ToAnsiPath(Unescape(mountPoint)));
        if (IsOpticalFileSystem(type))
            optical.push_back({DiscDrivesWithoutTrailingSlash(folder), kDriveCdRom});
        else if (IsNetworkFileSystem(type))
            remote.push_back({DiscDrivesWithoutTrailingSlash(folder), kDriveRemote});
    }
    drives.insert(drives.end(), optical.begin(), optical.end());
    drives.insert(drives.end(), remote.begin(), remote.end());
    return drives;
}
