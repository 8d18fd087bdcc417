// Folders that settings name (installation, editor, data and disc folders)
// are used only when absolute: a relative one would be looked up from
// whatever folder the program was started in, and code or data loaded from
// there.
#pragma once

#include <string>
#include <string_view>

namespace vako {

// Empty when the value names an absolute folder; otherwise why it cannot be
// used ("empty", "relative"), for a message.
std::string FolderSettingFault(std::string_view value);

// "the setting <name> (<value>) names no absolute folder: it is <fault>"
// for a message (UTF-8).
std::string FolderSettingRefusal(std::string_view name, std::string_view value);

} // namespace vako
