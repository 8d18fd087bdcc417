// Registration of the print package with the desktop: a desktop entry for
// the editor and a shared-mime-info package for "*.qvb" files (a kind of
// cabinet, known by its name: other cabinets keep their own type) in the
// user's data folder, and the editor as the package's
// default program unless another program already is. An installation's own
// entry of the same name that starts this program already registers it: the
// user's folder is then left without one, which would only hide it.
#pragma once

#include <string>
#include <vector>

struct ShellRegistrationPaths {
    std::string dataHome;    // XDG data folder (applications/, mime/)
    std::string configHome;  // XDG config folder (mimeapps.list)
    std::vector<std::string> dataDirs = {};  // the system's data folders (installed entries)
};

// The folders of the environment (XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_DATA_DIRS or their defaults).
ShellRegistrationPaths DefaultShellRegistrationPaths();

// Writes the entries for the program at programPath (UTF-8) titled title
// (UTF-8); false when a file could not be written.
bool RegisterPrintPackageType(const ShellRegistrationPaths& paths, const std::string& programPath,
                              const std::string& title);

constexpr const char* kPrintPackageMimeType = "application/x-vako-print-package";
constexpr const char* kDesktopEntryName = "Vako.Document.desktop";
