// A print the search wizard hands over lies alone with its side files (the
// pictures of its questions) in a private folder the wizard made for it:
// "qvp" and six characters, in the temporary folder (TemporaryFolderBase),
// the print itself named "qvp", six characters and ".tmp".
// The editor deletes such a print once it has read it, and every side file
// goes with it, read or not (a picture the editor does not read would
// otherwise stay behind); the folder, empty then, goes too.
#pragma once

#include <string>

namespace vako {

// Removes the file (UTF-8 path); when it is a handed-over print, also the
// other files of its hand-over folder and the folder. Failures are passed
// over: a file that stays is no loss.
void RemoveHandedOverFile(const std::string& path);

} // namespace vako
