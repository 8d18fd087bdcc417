// Paths of the file system as the program's UTF-8 text holds them, taken
// apart and put together at their "/" separators.
#pragma once

#include <string>

namespace vako {

// The folder that holds path: "." for a bare name, "/" for a name in the
// root.
std::string FolderOfPath(const std::string& path);
// The last part of path, after its last "/".
std::string BaseNameOfPath(const std::string& path);
// name in folder, with one "/" between them.
std::string PathInFolder(const std::string& folder, const std::string& name);

} // namespace vako
