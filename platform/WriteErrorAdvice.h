// What a teacher reads when a file could not be written: the trouble of
// the place the system's error number (errno) tells, and what to try
// there, as one or two Japanese sentences in the program's code page.
#pragma once

#include <string>

namespace vako {

std::string WriteErrorAdvice(int error);

} // namespace vako
