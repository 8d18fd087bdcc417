// Adding the parts of a document package to a libzip archive.
#pragma once

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace officeserver {

// Adds a copy of bytes to the archive under name; stored uncompressed when
// asked (a package's media type).
inline bool AddZipEntry(zip_t* archive, const std::string& name, const void* bytes, size_t size, bool stored = false)
{
    void* copy = std::malloc(size ? size : 1);
    if (!copy)
        return false;
    std::memcpy(copy, bytes, size);
    zip_source_t* source = zip_source_buffer(archive, copy, size, 1);
    if (!source) {
        std::free(copy);
        return false;
    }
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    // The fastest deflate: a document part of a few megabytes of repeated
    // markup shrinks almost as far at a fraction of the default's time.
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                    stored ? 0 : 1) == 0;
}

inline bool AddZipText(zip_t* archive, const std::string& name, const std::string& text, bool stored = false)
{
    return AddZipEntry(archive, name, text.data(), text.size(), stored);
}

} // namespace officeserver
