// Opening files with the desktop's programs, starting programs.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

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
// Starts a program by its full path, without arguments, and does not wait
// for it; the process id, or -1 when it could not be started. When it
// ends, a thread of its own that waits for that child alone reaps it: the
// process's other children and their exit statuses stay untouched.
pid_t StartProgram(const std::string& path);
}
