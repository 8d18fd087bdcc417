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
    // RTLD_LOCAL: the library's own layers stay apart from the caller's.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (unload == Unload::KeepMapped ? RTLD_NODELETE : 0));
    if (!m_handle) {
        const char* why = dlerror();
        m_error = why ? why : path;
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
