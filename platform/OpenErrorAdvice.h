// What a teacher reads when a file could not be opened for reading: the
// trouble the system's error number (errno) tells, and what to try, as one
// or two Japanese sentences in the program's code page.
#pragma once

#include <string>

namespace vako {

std::string OpenErrorAdvice(int error);

} // namespace vako
