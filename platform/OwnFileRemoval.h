// Removing a file that another program handed over for deletion, without
// following links and without a window between the check and the removal:
// the file is opened without following a link, the open file is checked,
// and the name is unlinked only while it still names that same file.
#pragma once

#include <string>
#include <sys/stat.h>
#include <vector>

namespace vako {

// Removes path when it is a regular file of the running user, reached
// without a link in its last part, directly inside one of the folders
// (compared as the same folder, not by name). True when it was removed.
bool RemoveOwnRegularFile(const std::string& path, const std::vector<std::string>& folders);

// Unlinks name inside the open folder only while it still names the file
// described by opened (device and inode). True when it was removed.
bool UnlinkIfStillSame(int folder, const char* name, const struct stat& opened);

} // namespace vako
