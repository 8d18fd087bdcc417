// Registration of the print package with the desktop: a desktop entry for
// the editor and a shared-mime-info package for "*.qvb" files (magic
// "MSCF") in the user's data folder, and the editor as the package's
// default program unless another program already is.
#pragma once

#include <string>

struct ShellRegistrationPaths {
    std::string dataHome;    // XDG data folder (applications/, mime/)
    std::string configHome;  // XDG config folder (mimeapps.list)
};

// The folders of the environment (XDG_DATA_HOME, XDG_CONFIG_HOME or their
// defaults under HOME).
ShellRegistrationPaths DefaultShellRegistrationPaths();

// Writes the entries for the program at programPath (UTF-8) titled title
// (UTF-8); false when a file could not be written.
bool RegisterPrintPackageType(const ShellRegistrationPaths& paths, const std::string& programPath,
                              const std::string& title);

constexpr const char* kPrintPackageMimeType = "application/x-vako-print-package";
constexpr const char* kDesktopEntryName = "Vako.Document.desktop";
