// Settings files: read only when they are regular files of settings size
// (RegularFile.h), so that a FIFO, a device or an endless file in their
// place neither blocks the program nor fills its memory. A file that is
// there but cannot be read is passed over, and standard error says which
// and why: the program then runs on other settings than the ones the user
// or the machine's administrator wrote, and nothing else would tell them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vako {

// Settings files are a few lines; anything larger is not one of ours.
inline constexpr std::size_t kLargestSettingsFile = 1 << 20;

// The content of the settings file at path; nothing when it is absent
// (silently) or cannot be read (said on standard error).
std::optional<std::string> ReadSettingsFile(const std::string& path);

// For a reader that opens the file itself: true when the file is absent or
// a regular file of settings size that can be opened; false otherwise,
// said on standard error.
bool SettingsFileUsable(const std::string& path);

} // namespace vako
