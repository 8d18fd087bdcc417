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

    // Loads the library at path (UTF-8, absolute); false when the path is
    // not absolute or the loader refuses it (Error says why). A library
    // already loaded is freed first.
    bool Load(const std::string& path);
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
