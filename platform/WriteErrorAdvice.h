// What a teacher reads when a file could not be written: the trouble of
// the place the system's error number (errno) tells, and what to try
// there, as one or two Japanese sentences in the program's code page.
#pragma once

#include <string>

#include <cerrno>

namespace vako {

// The error a save gives when a name it made in the folder (its temporary
// file, the file put in place, a folder it made) no longer holds what it
// made: someone renamed it away and put something else, a link most
// likely, in its place. No file call gives this number, so the advice can
// tell it from every real cause.
inline constexpr int kNameTakenOver = ENOTUNIQ;

std::string WriteErrorAdvice(int error);

} // namespace vako
