// What a teacher reads when a file could not be opened for reading: the
// trouble the system's error number (errno) tells, and what to try, as one
// or two Japanese sentences in the program's code page. EINVAL and ENODATA
// are taken as OpenDocumentForReading gives them (RegularFile.h).
#pragma once

#include <string>

namespace vako {

std::string OpenErrorAdvice(int error);

} // namespace vako
