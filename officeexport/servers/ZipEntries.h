// Adding the parts of a document package to a libzip archive.
#pragma once

#include "platform/SharedLibrary.h"
#include "platform/TempFiles.h"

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
    decltype(&zip_source_buffer_create) sourceBufferCreate = nullptr;
    decltype(&zip_open_from_source) openFromSource = nullptr;
    decltype(&zip_source_keep) sourceKeep = nullptr;
    decltype(&zip_source_open) sourceOpen = nullptr;
    decltype(&zip_source_read) sourceRead = nullptr;
    decltype(&zip_source_close) sourceClose = nullptr;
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
                       library.Bind(calls.setFileCompression, "zip_set_file_compression") &&
                       library.Bind(calls.sourceBufferCreate, "zip_source_buffer_create") &&
                       library.Bind(calls.openFromSource, "zip_open_from_source") &&
                       library.Bind(calls.sourceKeep, "zip_source_keep") &&
                       library.Bind(calls.sourceOpen, "zip_source_open") &&
                       library.Bind(calls.sourceRead, "zip_source_read") &&
                       library.Bind(calls.sourceClose, "zip_source_close");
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

// A package built in memory, then written into the staged file through its
// descriptor: the zip library writing to a path would make a file of its
// own beside it and rename that over the path, by name, in a folder where
// another user may swap any name. Zip() must have loaded.
class CArchiveInMemory {
public:
    CArchiveInMemory()
    {
        const ZipCalls& zip = Zip();
        zip_error_t error;
        m_buffer = zip.sourceBufferCreate(nullptr, 0, 0, &error);
        if (!m_buffer)
            return;
        // The bytes outlive the archive's close, to be read back.
        zip.sourceKeep(m_buffer);
        m_archive = zip.openFromSource(m_buffer, ZIP_TRUNCATE, &error);
        if (!m_archive)
            zip.sourceFree(m_buffer);
    }
    ~CArchiveInMemory()
    {
        if (m_archive)
            Zip().discard(m_archive);
        if (m_buffer)
            Zip().sourceFree(m_buffer);
    }
    CArchiveInMemory(const CArchiveInMemory&) = delete;
    CArchiveInMemory& operator=(const CArchiveInMemory&) = delete;

    // Null (errno ENOMEM) when the archive could not be opened.
    zip_t* Archive() const
    {
        if (!m_archive)
            errno = ENOMEM;
        return m_archive;
    }

    // Completes the archive and writes its bytes into the file; false
    // (errno set) when either fails.
    bool CloseInto(vako::CStagedFile& staged)
    {
        const ZipCalls& zip = Zip();
        if (!m_archive || zip.close(m_archive) != 0)
            return false;
        m_archive = nullptr;
        if (zip.sourceOpen(m_buffer) != 0) {
            errno = ENOMEM;
            return false;
        }
        char chunk[1 << 16];
        bool ok = true;
        for (zip_int64_t got; ok && (got = zip.sourceRead(m_buffer, chunk, sizeof chunk)) != 0;)
            ok = got > 0 && staged.Write(chunk, size_t(got));
        zip.sourceClose(m_buffer);
        return ok;
    }

private:
    zip_source_t* m_buffer = nullptr;
    zip_t* m_archive = nullptr;
};

} // namespace officeserver
