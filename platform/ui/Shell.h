// Opening files with the desktop's programs.
#pragma once

#include <functional>
#include <string>

namespace vako::ui {
// Opens a file (UTF-8 path) with the program the desktop chooses for it
// (a page in the browser); false when none could be started.
bool ShellOpenFile(const std::string& path);
// Opens an address (a web page) with the desktop's opener, started with
// the address as its one argument (no shell reads it); false when it could
// not be started.
bool ShellOpenAddress(const std::string& address);
// Tests: what opens addresses in place of the desktop's opener (null
// restores it).
void SetAddressOpener(std::function<bool(const std::string&)> opener);
}
