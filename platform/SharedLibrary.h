// A shared library loaded at run time by its full path: a relative or
// empty path is refused, so the library can never be taken from the
// current folder or the loader's search path.
#pragma once

#include <string>

namespace vako {

class CSharedLibrary {
public:
    CSharedLibrary() = default;
    ~CSharedLibrary() { Free(); }
    CSharedLibrary(const CSharedLibrary&) = delete;
    CSharedLibrary& operator=(const CSharedLibrary&) = delete;

    // What freeing the library does to its image.
    enum class Unload {
        Unmap,
        // The image stays mapped for the rest of the process: for a library
        // that keeps process-long caches (fonts, glyphs) behind static
        // pointers, which unmapping would strand on every load and free.
        // A later load finds the same image and its caches again.
        KeepMapped,
    };
    // Loads the library at path (UTF-8, absolute); false when the path is
    // not absolute or the loader refuses it (Error says why). A library
    // already loaded is freed first.
    bool Load(const std::string& path, Unload unload = Unload::Unmap);
    // The address of an exported symbol; null when there is none.
    void* Symbol(const char* name) const;
    void Free();
    bool IsLoaded() const { return m_handle != nullptr; }
    const std::string& Error() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace vako
