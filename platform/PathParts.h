// Paths in the program's code page taken apart the way the C run-time's
// _splitpath does: drive, folder, name and extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PathParts {
    std::string drive;     // "C:" when the path starts with a drive letter, else empty
    std::string directory; // up to and including the last separator
    std::string name;      // the file name without its extension
    std::string extension; // from the last "." of the file name, with the dot
};

// Both "/" and "\" separate folders; a Shift-JIS trail byte equal to "\"
// is part of its character.
PathParts SplitPathParts(const std::string& ansiPath);

// A folder path with a separator at its end ("/" added when it has none);
// an empty folder stays empty.
std::string WithTrailingSeparator(const std::string& ansiFolder);

// The names a path passes through, in order, split at "/" (never a byte
// of a two-byte character, so any code page's names split there): empty
// names and "." left out, as the system leaves them out, ".." kept.
std::vector<std::string> PathNamesOf(const std::string& path);

// The path as the program keeps a document's: a relative one put under the
// current folder, "." parts and doubled separators left out; ".." parts
// stay, since a link before one makes "a/.." another folder than the one
// that holds a. An empty path, or one when the current folder is gone,
// stays as it is.
std::string FullPathOf(const std::string& ansiPath);

// Whether a name can safely name a file inside a given folder: not empty,
// not "." or "..", and free of separators ("/", "\") and control
// characters.
bool IsBareFileName(std::u16string_view name);
