// A print the search wizard hands over lies alone in a private folder the
// wizard made for it ("qvp" and six characters, in the temporary folder).
// The editor deletes such a print once it has read it; the folder, empty
// then, goes with it.
#pragma once

#include <string>

namespace vako {

// Removes the file (UTF-8 path), then its folder when that is a hand-over
// folder left empty. Failures are passed over: a file that stays is no
// loss.
void RemoveHandedOverFile(const std::string& path);

} // namespace vako
