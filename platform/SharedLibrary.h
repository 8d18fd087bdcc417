// A shared library loaded at run time: by its full path (a relative or
// empty path is refused, so the library can never be taken from the
// current folder or the loader's search path; only a regular file is
// loaded, so a FIFO or a device there fails at once), or a library of the system
// by its file name when a command first needs it.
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
    // not absolute, names no regular file or the loader refuses it (Error
    // says why). A library
    // already loaded is freed first.
    bool Load(const std::string& path, Unload unload = Unload::Unmap);
    // Loads a library of the system by its versioned file name, without a
    // folder ("libzip.so.4"), looked up as the program's own dependencies
    // are (never the current folder): the program starts without mapping
    // and relocating it and the libraries it stands on. It stays mapped for
    // the rest of the process, so the objects it made and the types it
    // registered live on. False when the name holds a folder or the loader
    // refuses it (Error says why).
    bool LoadSystem(const std::string& fileName);
    // The address of an exported symbol; null when there is none.
    void* Symbol(const char* name) const;
    // Points function at the library's exported function name; false (and
    // Error set) when the library or the name is missing.
    template <typename Function> bool Bind(Function*& function, const char* name)
    {
        function = reinterpret_cast<Function*>(Symbol(name));
        if (!function && m_handle)
            m_error = std::string("missing function ") + name;
        return function != nullptr;
    }
    void Free();
    bool IsLoaded() const { return m_handle != nullptr; }
    const std::string& Error() const { return m_error; }

private:
    bool Open(const std::string& file, int flags);

    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace vako
