// Reading files whose names come from outside (settings, journals, the
// pictures and objects a worksheet names, the files a teacher chooses):
// the one way a file is opened for reading. Only a regular file is read,
// and only up to a size, so that a FIFO, a socket, a device or an endless
// file in its place neither blocks the program nor fills its memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace vako {

// Opens path for reading when it is a regular file, without waiting on
// whatever else stands there. Returns the descriptor, or -1 with errno set
// (EINVAL for something other than a regular file: a folder, a FIFO, a
// device, a socket). followLink false refuses a symbolic link at path.
int OpenRegularFile(const std::string& path, bool followLink = true);

// OpenRegularFile as a stream for reading ("rb"); null with errno set.
std::FILE* OpenRegularFileStream(const std::string& path);

// OpenRegularFile for a file a document names beside itself (a
// worksheet's pictures and object data, a question's pictures in a
// bank): in a folder another user may change, that user could have put
// a link under the name to a file of the user's, which would then be
// copied into what is written beside the document. So a link on the way
// is followed only where nobody else could have put it or point it
// elsewhere (OpenThroughSteadyLinks); any other link refuses the file
// with EACCES. Other users' regular files and folders are read as before.
// linkRefused, when given, tells that refusal from any other failure
// (OpenThroughSteadyLinks).
int OpenDocumentPart(const std::string& path, bool* linkRefused = nullptr);

// OpenDocumentPart as a stream for reading ("rb"); null with errno set.
std::FILE* OpenDocumentPartStream(const std::string& path, bool* linkRefused = nullptr);

// Opens path for reading as a document the user named: a regular file
// that holds something, found without waiting on whatever else stands
// there. Returns the descriptor, or -1 with errno set: EISDIR for a folder,
// EINVAL for anything else but a regular file (a FIFO, a device, a
// socket), ENODATA for an empty file.
int OpenDocumentForReading(const std::string& path);

// The whole content of a regular file of at most limit bytes; nothing
// otherwise, with the reason in error when given (an errno value as
// OpenRegularFile gives it; EFBIG for a larger file).
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, int* error = nullptr,
                                           bool followLink = true);

// ReadRegularFile of a file opened by OpenDocumentPart.
std::optional<std::string> ReadDocumentPart(const std::string& path, std::size_t limit, int* error = nullptr);

} // namespace vako
