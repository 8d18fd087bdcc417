// Whether another user of the machine could make a path lead somewhere
// else: rename a folder on the way and put one of its own or a link in its
// place, or change where a link on the way points.
#pragma once

#include <string>

namespace vako {

// True when the absolute path, followed as the kernel follows it (links
// resolved where they stand, "." and ".." as written), passes only through
// folders where nobody but their owner may move entries (written by nobody
// else, or sticky, where only an entry's owner renames it) and only
// through folders and links of the user's own or the system's (root's).
// Another user's link anywhere on the way makes it false, as does a link of
// the user's in a folder another user may move its entries in: either can
// be pointed elsewhere at any moment. False too when the path cannot be
// followed to its end, or follows more links than the kernel would. The
// root folder itself is not judged: every path lies under it.
bool IsSteadyPath(const std::string& path);

} // namespace vako
