// Adding the parts of a document package to a libzip archive.
#pragma once

#include "platform/SharedLibrary.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace officeserver {

// libzip (and the compression and crypto libraries under it) is loaded when
// a package is first written: only the Word and Ichitaro exports need it,
// and the editor would otherwise map it at every start.
struct ZipCalls {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_close) close = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_source_buffer) sourceBuffer = nullptr;
    decltype(&zip_source_free) sourceFree = nullptr;
    decltype(&zip_file_add) fileAdd = nullptr;
    decltype(&zip_set_file_compression) setFileCompression = nullptr;
    std::string error; // empty when every call is there
};

inline ZipCalls LoadZip()
{
    ZipCalls calls;
    vako::CSharedLibrary library;
    const bool bound = library.LoadSystem("libzip.so.4") && library.Bind(calls.open, "zip_open") && library.Bind(calls.close, "zip_close") &&
                       library.Bind(calls.discard, "zip_discard") &&
                       library.Bind(calls.sourceBuffer, "zip_source_buffer") &&
                       library.Bind(calls.sourceFree, "zip_source_free") &&
                       library.Bind(calls.fileAdd, "zip_file_add") &&
                       library.Bind(calls.setFileCompression, "zip_set_file_compression");
    if (!bound)
        calls.error = "the package library cannot be used: " + library.Error();
    return calls;
}

inline const ZipCalls& Zip()
{
    static const ZipCalls calls = LoadZip();
    return calls;
}

// Adds a copy of bytes to the archive under name; stored uncompressed when
// asked (a package's media type).
inline bool AddZipEntry(zip_t* archive, const std::string& name, const void* bytes, size_t size, bool stored = false)
{
    const ZipCalls& zip = Zip();
    void* copy = std::malloc(size ? size : 1);
    if (!copy)
        return false;
    std::memcpy(copy, bytes, size);
    zip_source_t* source = zip.sourceBuffer(archive, copy, size, 1);
    if (!source) {
        std::free(copy);
        return false;
    }
    const zip_int64_t index = zip.fileAdd(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip.sourceFree(source);
        return false;
    }
    // The fastest deflate: a document part of a few megabytes of repeated
    // markup shrinks almost as far at a fraction of the default's time.
    return zip.setFileCompression(archive, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                  stored ? 0 : 1) == 0;
}

inline bool AddZipText(zip_t* archive, const std::string& name, const std::string& text, bool stored = false)
{
    return AddZipEntry(archive, name, text.data(), text.size(), stored);
}

} // namespace officeserver
