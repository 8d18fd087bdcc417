// Opening files with the desktop's programs.
#pragma once

#include <string>

namespace vako::ui {
// Opens a file (UTF-8 path) with the program the desktop chooses for it
// (a page in the browser); false when none could be started.
bool ShellOpenFile(const std::string& path);
}
