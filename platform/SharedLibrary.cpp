#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace vako {

bool CSharedLibrary::Load(const std::string& path, Unload unload)
{
    Free();
    if (path.empty() || path[0] != '/') {
        m_error = "not an absolute path: " + path;
        return false;
    }
    return Open(path, unload == Unload::KeepMapped ? RTLD_NODELETE : 0);
}

bool CSharedLibrary::LoadSystem(const std::string& fileName)
{
    Free();
    // A bare file name only: a path would let the caller's text choose
    // which file is loaded.
    if (fileName.empty() || fileName.find('/') != std::string::npos) {
        m_error = "not a library file name: " + fileName;
        return false;
    }
    return Open(fileName, RTLD_NODELETE);
}

bool CSharedLibrary::Open(const std::string& file, int flags)
{
    // RTLD_LOCAL: the library's own layers stay apart from the caller's.
    m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | flags);
    if (!m_handle) {
        const char* why = dlerror();
        m_error = why ? why : "cannot load " + file;
        return false;
    }
    m_error.clear();
    return true;
}

void* CSharedLibrary::Symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

void CSharedLibrary::Free()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

} // namespace vako
