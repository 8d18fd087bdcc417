// The bytes of a carried copy as the file it replaces will hold them. The
// build carries a copy gzip-compressed where that makes it smaller, and as
// it is otherwise; a stream's own check sum proves it whole.
#pragma once

#include <cstddef>
#include <string>

// The file's bytes from the carried bytes: a gzip stream unpacked, anything
// else (an ELF file starts otherwise) as it stands. A damaged or cut stream
// throws PatchFailure kPatchResourceUnreadable naming the copy (name).
std::string UnpackCarriedCopy(const std::string& name, const void* data, std::size_t size);
