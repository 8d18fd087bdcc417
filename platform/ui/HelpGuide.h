// The user guide: HTML pages in "share/vako/help" beside the programs'
// folder (installed: <prefix>/bin and <prefix>/share/vako/help; in the build
// tree the pages are copied to <build>/share/vako/help). It is found by
// going up from the running program's folder, so a program or library run
// from anywhere in the tree or the installation finds it. The pages open in
// the desktop's browser.
#pragma once

#include <string>

namespace vako::ui {

// The guide's folder (UTF-8, no trailing "/") found from a program folder,
// or empty.
std::string FindHelpFolder(const std::string& programFolder);
// The same from the running program's folder.
std::string HelpFolder();
// The address of a page ("wizard-output.html", or with "#section"):
// "file://" and the page's path; empty when the guide or the page is missing.
std::string HelpPageAddress(const std::string& page);
// Opens the page in the desktop's browser (through the desktop's opener).
// False when the page is missing or nothing could be started: the caller
// tells the user.
bool OpenHelpPage(const std::string& page);

} // namespace vako::ui
