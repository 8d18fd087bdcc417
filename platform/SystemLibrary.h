// A library of the system loaded by its file name when a command first
// needs it (cabinets, office packages), so that the program starts without
// mapping and relocating it and the libraries it stands on. The name is
// looked up as the program's own dependencies are (the loader's paths,
// never the current folder), and the library stays loaded for the rest of
// the process: the objects it made and the types it registered live on.
#pragma once

#include <string>

namespace vako {

class CSystemLibrary {
public:
    // fileName: the library's versioned file name, without a folder
    // ("libzip.so.4").
    explicit CSystemLibrary(const char* fileName);
    CSystemLibrary(const CSystemLibrary&) = delete;
    CSystemLibrary& operator=(const CSystemLibrary&) = delete;

    // Whether the library is loaded; when not, Error says why.
    bool IsLoaded() const { return m_handle != nullptr; }
    const std::string& Error() const { return m_error; }

    // Points function at the library's exported function name; false (and
    // Error set) when the library or the name is missing.
    template <typename Function> bool Bind(Function*& function, const char* name)
    {
        function = reinterpret_cast<Function*>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name);

    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace vako
