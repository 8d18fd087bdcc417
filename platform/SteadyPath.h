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

// Opens path (absolute, or from the current folder) with open's flags and
// O_NOFOLLOW, walking it one name at a time as the kernel would, but
// following a link only where no other user could have put it there or
// point it elsewhere: a link of the user's own or the system's in a folder
// nobody else may move entries in. Folders and files of other users are
// passed through as the kernel passes them; any other link refuses the
// path. Returns the descriptor, or -1 with errno set (EACCES for a refused
// link, as a folder closed to the user refuses it). linkRefused, when
// given, tells a refused link from a folder or file closed to the user:
// the caller that leaves such a file out needs no second look, which
// would have to go through the link.
int OpenThroughSteadyLinks(const std::string& path, int flags, bool* linkRefused = nullptr);

} // namespace vako
